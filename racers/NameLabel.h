#pragma once
// The name bar over a runner's head: the name, and the label that draws it in the world.
#include "platform/runtime/Behaviour.h"

#include <string>

namespace Engine {
class TextBase;
}

class NameLabel : public Engine::Behaviour {
public:
    Engine::Ref<Engine::TextBase> m_label; // optional: the world-space text showing the name

    void SetText(const std::string& text);
    // The name always faces the camera, whichever way the body turns.
    void LateUpdate() override;
    const std::string& GetText() const { return m_text; }

private:
    std::string m_text;
};
