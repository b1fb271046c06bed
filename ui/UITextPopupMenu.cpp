/*
 * Fills one shared popup with either plain text or the crown rule, then passes on to the stored
 * page when it is dismissed.
 */
#include "ui/UITextPopupMenu.h"

#include "platform/runtime/GameObject.h"
#include "ui/QVText.h"

void UITextPopupMenu::Awake() {
    instance = this;
    UIPage::Awake();
}

void UITextPopupMenu::ShowText(const std::string& sText, const std::string& buttonText, UIPage* nextPage) {
    if (QVText* t = m_popupText.Get()) t->SetText(sText);
    if (QVText* t = m_buttonText.Get()) t->SetText(buttonText);
    Enable(true);
    // Overwritten on each showing, so a null here also drops the page left by an earlier one.
    m_nextPage = nextPage;
    // An earlier ShowCrownRule leaves the crown object active; without this it would appear beside
    // the text.
    if (Engine::GameObject* crown = m_crownRule.Get()) crown->SetActive(false);
}

void UITextPopupMenu::ShowCrownRule(UIPage* nextPage) {
    if (QVText* t = m_popupText.Get()) t->SetText("");
    if (QVText* t = m_buttonText.Get()) t->SetText(GOT_IT_TEXT);
    Enable(true);
    if (Engine::GameObject* crown = m_crownRule.Get()) crown->SetActive(true);
    m_nextPage = nextPage;
}

void UITextPopupMenu::OnButtonClicked(Engine::Button* button) {
    UIPage::OnButtonClicked(button);
    if (!IsName(button, "GotItButton")) return;
    Enable(false);
    Show(false);
    if (UIPage* next = m_nextPage.Get()) next->Enable(true);
}
