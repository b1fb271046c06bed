/*
 * Edits one line of UTF-8 text at its end while the field has focus. Selecting the field gives it
 * focus; deselecting, disabling or Return takes it away and reports the final text. Typed and
 * assigned text both go through Apply, the one place that writes m_text, enforces the limit and
 * updates the labels.
 */
#include "platform/ui/InputField.h"

#include "platform/input/Input.h"
#include "platform/ui/Text.h"
#include "platform/ui/TextLayout.h"

namespace Engine {
namespace {
// Skips UTF-8 continuation bytes (10xxxxxx): "é" is C3 A9, two bytes, and counts as one.
size_t CodepointCount(const std::string& s) {
    size_t n = 0;
    for (unsigned char c : s)
        if ((c & 0xC0) != 0x80) ++n;
    return n;
}
// Drops bytes from the end up to and including a lead byte, so a multi-byte character goes whole.
void PopCodepoint(std::string& s) {
    while (!s.empty()) {
        const auto c = static_cast<unsigned char>(s.back());
        s.pop_back();
        if ((c & 0xC0) != 0x80) break;
    }
}
} // namespace

void InputField::SetText(std::string text) { Apply(std::move(text), true); }
void InputField::SetTextWithoutNotify(std::string text) { Apply(std::move(text), false); }

void InputField::Apply(std::string text, bool notify) {
    // Single line: line breaks become spaces.
    for (char& c : text)
        if (c == '\n' || c == '\r') c = ' ';
    if (characterLimit > 0)
        while (CodepointCount(text) > static_cast<size_t>(characterLimit))
            PopCodepoint(text);
    // Unchanged text sends no event, but labels assigned since the last change still get it.
    if (text == m_text) {
        RefreshLabels();
        return;
    }
    m_text = std::move(text);
    RefreshLabels();
    if (notify) onValueChanged.Invoke(m_text);
}

void InputField::RefreshLabels() {
    if (TextBase* t = textComponent.Get()) t->SetText(m_text);
    if (TextBase* p = placeholder.Get()) p->SetEnabled(m_text.empty());
}

void InputField::ActivateInputField() {
    if (!isActiveAndEnabled() || !IsInteractable()) return;
    m_focused = true;
}

void InputField::DeactivateInputField() {
    if (!m_focused) return;
    // Cleared before the listeners run, so a nested call returns at the check above and onEndEdit
    // fires once.
    m_focused = false;
    onEndEdit.Invoke(m_text);
}

void InputField::OnSelect() {
    Selectable::OnSelect();
    ActivateInputField();
}

void InputField::OnDeselect() {
    Selectable::OnDeselect();
    DeactivateInputField();
}

void InputField::OnDisable() {
    Selectable::OnDisable();
    DeactivateInputField();
}

void InputField::Update() {
    if (!m_focused) return;
    const std::string& typed = Input::inputString();
    bool end = Input::GetKeyDown(KeyCode::Return);
    if (!typed.empty()) {
        // Edits gather in a copy, so several keys in one frame send one change.
        std::string next = m_text;
        for (size_t i = 0; i < typed.size();) {
            const char c = typed[i];
            if (c == '\b') {
                PopCodepoint(next);
                ++i;
            } else if (c == '\n' || c == '\r') {
                end = true;
                ++i;
            } else if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F) {
                ++i; // other control characters are not text
            } else {
                const size_t start = i;
                DecodeUtf8(typed, i);
                // Checked per character so that order counts: with limit 3 and "abc", typing d,
                // backspace, e refuses d, removes c and gives "abe".
                if (characterLimit <= 0 || CodepointCount(next) < static_cast<size_t>(characterLimit))
                    next.append(typed, start, i - start);
            }
        }
        SetText(std::move(next));
    }
    if (end) {
        DeactivateInputField();
        // Leaves the selection alone if an onEndEdit listener has already moved it elsewhere.
        if (EventSystem* es = EventSystem::current(); es && es->currentSelectedGameObject() == gameObject())
            es->SetSelectedGameObject(nullptr);
    }
}

} // namespace Engine
