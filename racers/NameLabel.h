#pragma once
// The name bar over a runner's head. The renderer draws the text facing the camera.
#include "platform/runtime/Behaviour.h"

#include <string>

class NameLabel : public Engine::Behaviour {
public:
    void SetText(const std::string& text) { m_text = text; }
    const std::string& GetText() const { return m_text; }

private:
    std::string m_text;
};
