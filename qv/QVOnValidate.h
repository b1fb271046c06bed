#pragma once
// Base of components that refill their references when the editor validates them: the
// check answers true once, the first time after the flag was set.
#include "platform/runtime/Behaviour.h"

class QVOnValidate : public Engine::Behaviour {
public:
    bool m_validate = true;

    bool OnValidate() {
        if (!m_validate) return false;
        m_validate = false;
        return true;
    }
};
