#pragma once
// Authoring aids that put one font on every plain label (QVChangeFont) or every rich label
// (QVChangeFontTMP) in the loaded scenes, active or not.
#include "platform/runtime/Behaviour.h"

#include <memory>

namespace Engine {
class Font;
}

class QVChangeFont : public Engine::Behaviour {
public:
    std::shared_ptr<const Engine::Font> m_font;
    void ChangeFont();
};

class QVChangeFontTMP : public Engine::Behaviour {
public:
    std::shared_ptr<const Engine::Font> m_font;
    void ChangeFont();
};
