#pragma once
// The one-button text popup (rules, notices, the crown rule): always modal, closed only by
// its "GotItButton", after which it enables the page it was given, if any.
#include "ui/UIPage.h"

namespace Engine {
class GameObject;
class Image;
} // namespace Engine
class QVText;

class UITextPopupMenu : public UIPage {
public:
    static constexpr const char* GOT_IT_TEXT = "GOT IT";

    static inline Engine::Ref<UITextPopupMenu> instance;

    Engine::Ref<QVText> m_popupText;
    Engine::Ref<QVText> m_buttonText;
    Engine::Ref<Engine::Image> m_bar;
    Engine::Ref<UIPage> m_nextPage;
    Engine::Ref<Engine::GameObject> m_crownRule;

    void Awake() override;
    bool IsModalUI() const override { return true; }
    void OnButtonClicked(Engine::Button* button) override;

    void ShowText(const std::string& sText, const std::string& buttonText, UIPage* nextPage);
    void ShowCrownRule(UIPage* nextPage);
};
