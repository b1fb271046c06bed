#pragma once
// How the built-in player presses a button: by the button's object name, with a tap at the
// button's centre that goes through the input queue and the UI event system like a finger.
// A button counts as pressable only when it is on screen, interactable, and the topmost
// thing a tap at its centre would hit, so the player can press only what a person could.
#include "platform/runtime/Object.h"

#include <string>
#include <string_view>

namespace Engine {
class Button;
}

namespace Autoplay {

// The pressable button of that name on the topmost canvas, or null.
Engine::Button* FindPressable(std::string_view name);

// A tap: finger down at the button's centre, up the next frame, and one frame more for the
// release to reach the button before another tap can start.
class ButtonPresser {
public:
    // Starts a tap on the named button; false when none is pressable now.
    bool Press(std::string_view name);
    // Advances a started tap by one frame; call every frame (before the frame's input is read).
    void Step();
    bool Busy() const { return m_stage != 0; }
    // The name of the last button a tap went to.
    const std::string& LastPressed() const { return m_last; }

private:
    int m_stage = 0;
    float m_x = 0.0f, m_y = 0.0f;
    std::string m_last;
};

} // namespace Autoplay
