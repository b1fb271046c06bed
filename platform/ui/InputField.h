#pragma once
// A single-line text field. Pressing it selects it and starts editing; typed text goes in at
// the end (backspace removes the last character), Return or a press elsewhere ends editing.
// Every change of the text calls onValueChanged with the new text.
#include "platform/ui/Button.h"

#include <string>

namespace Engine {

class TextBase;

class InputField : public Selectable {
public:
    UIEvent<const std::string&> onValueChanged;
    UIEvent<const std::string&> onEndEdit;
    Ref<TextBase> textComponent; // shows the text
    Ref<TextBase> placeholder;   // shown while the text is empty
    int characterLimit = 0;      // in characters; 0 for none

    const std::string& text() const { return m_text; }
    // Notifies listeners when the text changes.
    void SetText(std::string text);
    void SetTextWithoutNotify(std::string text);
    bool isFocused() const { return m_focused; }
    void ActivateInputField();
    void DeactivateInputField();

    void OnSelect() override;
    void OnDeselect() override;
    void OnDisable() override;
    void Update() override;

private:
    void Apply(std::string text, bool notify);
    void RefreshLabels();

    std::string m_text;
    bool m_focused = false;
};

} // namespace Engine
