/*
 * Fills three text panels with the cash-out limit once, then shows one panel at a time. The
 * buttons move between the main, rules and tips panels through ShowBar. Two exits differ: the exit
 * buttons pop the menu, while the tips confirmation closes the page and starts the game.
 */
#include "progress/UIPPRedeem.h"

#include "platform/runtime/GameObject.h"
#include "progress/MoneyText.h"
#include "progress/UIPPText.h"
#include "race/LevelManager.h"
#include "ui/QVText.h"
#include "ui/UIHandler.h"
#include "ui/theLocalizer.h"

void UIPPRedeem::Awake() {
    const std::string limit = UIPPText::GetUSDText2(REDEEM_LIMIT);
    const auto fill = [&limit](QVText* t, const char* key) {
        if (t) t->SetText(MoneyText::Format(theLocalizer::I()->GetText(key), {limit}));
    };
    fill(m_needText.Get(), "MENU_PP_REDEEM_NEEDED_DESC_TEXT");
    fill(m_rulesText.Get(), "MENU_PP_REDEEM_RULES_DESC_TEXT");
    fill(m_tipsText.Get(), "MENU_PP_REDEEM_TIPS_DESC_TEXT");
    UIPage::Awake();
}

// Each showing begins on the main panel, whichever one was open last.
void UIPPRedeem::OnEnable() { ShowBar(m_mainBar.Get()); }

// Each panel is switched by comparing it with `bar`, so showing one hides the others; a null `bar`
// hides all three.
void UIPPRedeem::ShowBar(Engine::GameObject* bar) {
    for (Engine::GameObject* b : {m_mainBar.Get(), m_ruleBar.Get(), m_tipsBar.Get()})
        if (b) b->SetActive(b == bar);
}

void UIPPRedeem::OnButtonClicked(Engine::Button* button) {
    UIPage::OnButtonClicked(button);
    if (IsName(button, "ExitButton") || IsName(button, "NoThanksButton")) {
        if (UIHandler* ui = UIHandler::I.Get()) ui->PopMenu();
    } else if (IsName(button, "InfoButton")) {
        ShowBar(m_ruleBar.Get());
    } else if (IsName(button, "CashOutButton")) {
        ShowBar(m_tipsBar.Get());
    } else if (IsName(button, "RuleExitButton") || IsName(button, "TipsExitButton")) {
        ShowBar(m_mainBar.Get());
    } else if (IsName(button, "TipsGotItButton")) {
        Enable(false);
        if (LevelManager* lm = LevelManager::I.Get()) lm->OnGameStart();
    }
}
