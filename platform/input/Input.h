#pragma once
// Input as game code reads it: the pointer (the left mouse button, or the first touch on a
// touch screen), touches, keys and the text typed this frame. Everything is sampled once
// per frame, before Update, by the input system; backends and scripts only queue events,
// which take effect at the next sampling.
//
// Sections: key codes and touches | the read side (Input) | the feed side (InputSystem,
// InputScript)
#include "platform/runtime/Subsystem.h"

#include <array>
#include <cstdint>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <string>
#include <string_view>
#include <vector>

namespace Engine {

// ---- key codes and touches ----

enum class KeyCode : uint8_t {
    None,
    Backspace,
    Tab,
    Return,
    Escape, // also the phone's back key
    Space,
    Left,
    Right,
    Up,
    Down,
    A,
    D,
    S,
    W,
    F11,
    Count
};

enum class TouchPhase : uint8_t { Began, Moved, Stationary, Ended, Canceled };

struct Touch {
    int fingerId = 0;
    glm::vec2 position{0.0f};
    glm::vec2 deltaPosition{0.0f};
    TouchPhase phase = TouchPhase::Began;
};

// ---- the read side ----

class Input {
public:
    // Pixels from the bottom-left corner of the screen (z is always 0).
    static glm::vec3 mousePosition();
    // Button 0 is the pointer: the left mouse button or the first touch.
    static bool GetMouseButton(int button);
    static bool GetMouseButtonDown(int button);
    static bool GetMouseButtonUp(int button);

    static int touchCount();
    // A default touch for an index out of range.
    static Touch GetTouch(int index);

    static bool GetKey(KeyCode key);
    static bool GetKeyDown(KeyCode key);
    static bool GetKeyUp(KeyCode key);
    static bool anyKeyDown();

    // Text typed this frame, UTF-8; a backspace shows as '\b', Return as '\n'.
    static const std::string& inputString();
};

// ---- the feed side ----

class InputSystem final : public Subsystem {
public:
    static constexpr int kMouseButtons = 3;

    // The input system of the current runtime, added on first use (null without a runtime).
    // Not to be called from inside another subsystem's hook.
    static InputSystem* Current();
    // The one already there, if any (what the read side uses).
    static InputSystem* Find();

    void BeginFrame() override { Sample(); }
    // Applies the queued events; once per frame, later calls in the same frame do nothing.
    void Sample();

    // Backend events, in the order they happened.
    void QueueMouseMove(const glm::vec2& position);
    void QueueMouseButton(int button, bool down);
    void QueueKey(KeyCode key, bool down);
    void QueueText(std::string_view utf8);
    void QueueTouch(int fingerId, TouchPhase phase, const glm::vec2& position);

    // ---- state, as sampled ----
    glm::vec2 mousePosition() const { return m_mousePos; }
    bool mouseButton(int b) const { return Valid(b) && m_mouse[b]; }
    bool mouseButtonDown(int b) const { return Valid(b) && m_mouseDown[b]; }
    bool mouseButtonUp(int b) const { return Valid(b) && m_mouseUp[b]; }
    const std::vector<Touch>& touches() const { return m_touches; }
    bool key(KeyCode k) const { return m_keys[Index(k)]; }
    bool keyDown(KeyCode k) const { return m_keysDown[Index(k)]; }
    bool keyUp(KeyCode k) const { return m_keysUp[Index(k)]; }
    bool anyKeyDown() const { return m_anyKeyDown; }
    const std::string& inputString() const { return m_text; }

private:
    struct Event {
        enum class Kind : uint8_t { MouseMove, MouseButton, Key, Text, Touch } kind;
        int code = 0;
        bool down = false;
        TouchPhase phase = TouchPhase::Began;
        glm::vec2 position{0.0f};
        std::string text;
    };
    static bool Valid(int b) { return b >= 0 && b < kMouseButtons; }
    static size_t Index(KeyCode k) {
        return static_cast<size_t>(k) < static_cast<size_t>(KeyCode::Count) ? static_cast<size_t>(k) : 0;
    }
    void Apply(const Event& e);
    void ApplyTouch(const Event& e);

    std::vector<Event> m_queue;
    uint64_t m_sampledFrame = ~0ull;

    glm::vec2 m_mousePos{0.0f};
    std::array<bool, kMouseButtons> m_mouse{}, m_mouseDown{}, m_mouseUp{};
    static constexpr size_t kKeys = static_cast<size_t>(KeyCode::Count);
    std::array<bool, kKeys> m_keys{}, m_keysDown{}, m_keysUp{};
    bool m_anyKeyDown = false;
    std::string m_text;
    std::vector<Touch> m_touches;
    int m_primaryFinger = -1; // the touch that drives the pointer
};

// Scripted input for tests and the headless bot: the same events a backend would send,
// taking effect at the next frame's sampling.
class InputScript {
public:
    static void PointerDown(const glm::vec2& screen);
    static void PointerMove(const glm::vec2& screen);
    static void PointerUp(const glm::vec2& screen);
    static void KeyDown(KeyCode key);
    static void KeyUp(KeyCode key);
    // A key pressed and released within one frame.
    static void KeyPress(KeyCode key);
    static void Type(std::string_view utf8);
    static void TouchBegin(int fingerId, const glm::vec2& screen);
    static void TouchMove(int fingerId, const glm::vec2& screen);
    static void TouchEnd(int fingerId, const glm::vec2& screen);
};

} // namespace Engine
