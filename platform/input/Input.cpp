/*
 * Queued events become one steady snapshot per frame. Backends and scripts push to the queue,
 * Sample clears last frame's edges and text and then applies the queue in order, and the static
 * Input calls read the result. Held state carries over between frames, while down and up edges
 * last for one. The first finger also drives button 0 and the pointer position, so code written
 * for the mouse works with touch. Without an input system the reads give neutral values.
 */
#include "platform/input/Input.h"

#include "platform/runtime/Runtime.h"

#include <algorithm>

namespace Engine {

// ---- the read side ----

namespace {
// Has static lifetime because inputString() returns a reference, even when there is no input
// system to own the text.
const std::string kNoText;
}

glm::vec3 Input::mousePosition() {
    const InputSystem* s = InputSystem::Find();
    return s ? glm::vec3(s->mousePosition(), 0.0f) : glm::vec3(0.0f);
}
bool Input::GetMouseButton(int b) {
    const InputSystem* s = InputSystem::Find();
    return s && s->mouseButton(b);
}
bool Input::GetMouseButtonDown(int b) {
    const InputSystem* s = InputSystem::Find();
    return s && s->mouseButtonDown(b);
}
bool Input::GetMouseButtonUp(int b) {
    const InputSystem* s = InputSystem::Find();
    return s && s->mouseButtonUp(b);
}
int Input::touchCount() {
    const InputSystem* s = InputSystem::Find();
    return s ? static_cast<int>(s->touches().size()) : 0;
}
Touch Input::GetTouch(int index) {
    const InputSystem* s = InputSystem::Find();
    if (!s || index < 0 || index >= static_cast<int>(s->touches().size())) return {};
    return s->touches()[static_cast<size_t>(index)];
}
bool Input::GetKey(KeyCode k) {
    const InputSystem* s = InputSystem::Find();
    return s && s->key(k);
}
bool Input::GetKeyDown(KeyCode k) {
    const InputSystem* s = InputSystem::Find();
    return s && s->keyDown(k);
}
bool Input::GetKeyUp(KeyCode k) {
    const InputSystem* s = InputSystem::Find();
    return s && s->keyUp(k);
}
bool Input::anyKeyDown() {
    const InputSystem* s = InputSystem::Find();
    return s && s->anyKeyDown();
}
const std::string& Input::inputString() {
    const InputSystem* s = InputSystem::Find();
    return s ? s->inputString() : kNoText;
}

// ---- the feed side ----

InputSystem* InputSystem::Find() {
    Runtime* rt = Runtime::Current();
    return rt ? rt->GetSubsystem<InputSystem>() : nullptr;
}

InputSystem* InputSystem::Current() {
    Runtime* rt = Runtime::Current();
    if (!rt) return nullptr;
    // Looked up before adding, so backends and scripts in one runtime share a single queue.
    if (InputSystem* s = rt->GetSubsystem<InputSystem>()) return s;
    return rt->AddSubsystem<InputSystem>();
}

void InputSystem::QueueMouseMove(const glm::vec2& p) {
    // The code field carries the button, the key or the finger id, depending on the event's kind;
    // a mouse move leaves it at 0.
    m_queue.push_back({Event::Kind::MouseMove, 0, false, {}, p, {}});
}
void InputSystem::QueueMouseButton(int button, bool down) {
    m_queue.push_back({Event::Kind::MouseButton, button, down, {}, {}, {}});
}
void InputSystem::QueueKey(KeyCode key, bool down) {
    m_queue.push_back({Event::Kind::Key, static_cast<int>(key), down, {}, {}, {}});
}
void InputSystem::QueueText(std::string_view utf8) {
    if (!utf8.empty()) m_queue.push_back({Event::Kind::Text, 0, false, {}, {}, std::string(utf8)});
}
void InputSystem::QueueTouch(int fingerId, TouchPhase phase, const glm::vec2& p) {
    m_queue.push_back({Event::Kind::Touch, fingerId, false, phase, p, {}});
}

void InputSystem::Sample() {
    Runtime* rt = Runtime::Current();
    const uint64_t frame = rt ? rt->frame() : 0;
    // The stored frame starts at the largest 64-bit value, so frame 0 is still sampled. A second
    // pass in the same frame would wipe the edges before game code had read them.
    if (frame == m_sampledFrame) return;
    m_sampledFrame = frame;

    // Only the edges are cleared; m_mouse and m_keys stay, since a held button sends no further
    // events.
    m_mouseDown.fill(false);
    m_mouseUp.fill(false);
    m_keysDown.fill(false);
    m_keysUp.fill(false);
    m_anyKeyDown = false;
    m_text.clear();
    // Touches that ended last frame are gone; the rest rest until an event moves them.
    m_touches.erase(std::remove_if(m_touches.begin(), m_touches.end(),
                                   [](const Touch& t) {
                                       // An ended touch stays listed for the frame in which it
                                       // ended, so readers can see that phase, and goes at the
                                       // next sampling.
                                       return t.phase == TouchPhase::Ended || t.phase == TouchPhase::Canceled;
                                   }),
                    m_touches.end());
    for (Touch& t : m_touches) {
        t.phase = TouchPhase::Stationary;
        t.deltaPosition = glm::vec2(0.0f);
    }

    std::vector<Event> events;
    // Swapping takes the whole batch and leaves the queue empty for the events of the next
    // sampling.
    events.swap(m_queue);
    for (const Event& e : events)
        Apply(e);
}

void InputSystem::Apply(const Event& e) {
    switch (e.kind) {
    case Event::Kind::MouseMove: m_mousePos = e.position; break;
    case Event::Kind::MouseButton:
        if (!Valid(e.code)) break;
        // An edge needs a change of held state, so a repeated down gives no second one. Down and
        // up in one batch set both edges and leave the button not held.
        if (e.down && !m_mouse[e.code]) m_mouseDown[e.code] = true;
        if (!e.down && m_mouse[e.code]) m_mouseUp[e.code] = true;
        m_mouse[e.code] = e.down;
        break;
    case Event::Kind::Key: {
        const size_t i = Index(static_cast<KeyCode>(e.code));
        // Index() sends codes out of range to slot 0, which is also None. Dropping them here keeps
        // that slot false, so asking for an unknown key reads as not pressed.
        if (i == 0) break;
        if (e.down && !m_keys[i]) {
            m_keysDown[i] = true;
            m_anyKeyDown = true;
        }
        if (!e.down && m_keys[i]) m_keysUp[i] = true;
        m_keys[i] = e.down;
        break;
    }
    case Event::Kind::Text: m_text += e.text; break;
    case Event::Kind::Touch: ApplyTouch(e); break;
    }
}

void InputSystem::ApplyTouch(const Event& e) {
    auto it = std::find_if(m_touches.begin(), m_touches.end(),
                           [&](const Touch& t) { return t.fingerId == e.code; });
    if (e.phase == TouchPhase::Began) {
        if (it != m_touches.end()) return; // a finger cannot go down twice
        m_touches.push_back({e.code, e.position, glm::vec2(0.0f), TouchPhase::Began});
        // A finger takes the pointer only when no other finger has it and button 0 is up, so a
        // second finger cannot pull the pointer away from the first.
        if (m_primaryFinger < 0 && !m_mouse[0]) {
            m_primaryFinger = e.code;
            m_mousePos = e.position;
            m_mouse[0] = true;
            m_mouseDown[0] = true;
        }
        return;
    }
    // Moves and ends count only for a finger whose start was seen.
    if (it == m_touches.end()) return;
    // Moves within one frame add up: x going 10, 14, 17 gives a delta of 7. The delta must be
    // taken before the position is overwritten.
    it->deltaPosition += e.position - it->position;
    it->position = e.position;
    // A stationary event does not hide an earlier phase, so a finger that moved and then rested in
    // the same frame still reads as moved.
    it->phase = e.phase == TouchPhase::Stationary ? it->phase : e.phase;
    if (e.code != m_primaryFinger) return;
    m_mousePos = e.position;
    if (e.phase == TouchPhase::Ended || e.phase == TouchPhase::Canceled) {
        // Fingers still down do not inherit the pointer; the next one to begin can take it. The up
        // edge is set only if button 0 is still held, as a mouse release may already have cleared
        // it.
        m_primaryFinger = -1;
        if (m_mouse[0]) m_mouseUp[0] = true;
        m_mouse[0] = false;
    }
}

// ---- scripts ----

namespace {
InputSystem* Feed() { return InputSystem::Current(); }
} // namespace

void InputScript::PointerDown(const glm::vec2& p) {
    if (InputSystem* s = Feed()) {
        // The move goes first, so the press is applied with the pointer already at its new place.
        s->QueueMouseMove(p);
        s->QueueMouseButton(0, true);
    }
}
void InputScript::PointerMove(const glm::vec2& p) {
    if (InputSystem* s = Feed()) s->QueueMouseMove(p);
}
void InputScript::PointerUp(const glm::vec2& p) {
    if (InputSystem* s = Feed()) {
        s->QueueMouseMove(p);
        s->QueueMouseButton(0, false);
    }
}
void InputScript::KeyDown(KeyCode k) {
    if (InputSystem* s = Feed()) s->QueueKey(k, true);
}
void InputScript::KeyUp(KeyCode k) {
    if (InputSystem* s = Feed()) s->QueueKey(k, false);
}
void InputScript::KeyPress(KeyCode k) {
    // Both events land in the same batch, so for a key that was up, keyDown and keyUp are both
    // true that frame while key() reads false.
    KeyDown(k);
    KeyUp(k);
}
void InputScript::Type(std::string_view utf8) {
    if (InputSystem* s = Feed()) s->QueueText(utf8);
}
void InputScript::TouchBegin(int id, const glm::vec2& p) {
    if (InputSystem* s = Feed()) s->QueueTouch(id, TouchPhase::Began, p);
}
void InputScript::TouchMove(int id, const glm::vec2& p) {
    if (InputSystem* s = Feed()) s->QueueTouch(id, TouchPhase::Moved, p);
}
void InputScript::TouchEnd(int id, const glm::vec2& p) {
    if (InputSystem* s = Feed()) s->QueueTouch(id, TouchPhase::Ended, p);
}

} // namespace Engine
