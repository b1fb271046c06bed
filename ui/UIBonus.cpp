/*
 * OnEnable marks the cash offer as due; when the timer passes PP_DELAY, Update clears the mark
 * before its checks, so it is tried once per opening.
 */
#include "ui/UIBonus.h"

#include "progress/UIPPAdd.h"
#include "progress/UserData.h"

void UIBonus::OnEnable() {
    UIEarnedCoinsPage::OnEnable();
    ShowEarnedCoins();
    m_showPP = true;
}

void UIBonus::Update() {
    UIPage::Update();
    if (!m_showPP || m_timer <= PP_DELAY) return;
    m_showPP = false;
    if (!UserData::ShouldShowPaypal()) return;
    const float usd = UserData::GetBonusUSD();
    if (usd > 0.0f) UIPPAdd::ShowPPUI(usd);
}

bool UIBonus::IsBusyAfterClaim() const {
    const UIPPAdd* cash = UIPPAdd::I.Get();
    return cash && cash->IsEnabled();
}
