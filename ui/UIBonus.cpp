#include "ui/UIBonus.h"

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
    if (usd > 0.0f) {
    }
}

bool UIBonus::IsBusyAfterClaim() const { return false; }
