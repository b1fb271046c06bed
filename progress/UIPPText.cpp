/*
 * Formats cash amounts and keeps two widgets in step with the stored data by polling each frame.
 * The balance text is rewritten only when the store differs from m_usd, and the button group is
 * switched only when its state changes.
 */
#include "progress/UIPPText.h"

#include "platform/runtime/GameObject.h"
#include "progress/MoneyText.h"
#include "progress/UserData.h"
#include "ui/QVText.h"

// ---- UIPPText ----

std::string UIPPText::GetUSDText(float usd) {
    return MoneyText::Format(USD_FORMAT, {MoneyText::TwoDecimals(usd)});
}
std::string UIPPText::GetUSDPlusText(float usd) {
    return MoneyText::Format(USD_PLUS_FORMAT, {MoneyText::TwoDecimals(usd)});
}
std::string UIPPText::GetUSDText2(float usd) {
    return MoneyText::Format(USD_FORMAT_2, {MoneyText::TwoDecimals(usd)});
}
std::string UIPPText::GetPPCardText(float usd) { return MoneyText::TwoDecimals(usd); }

void UIPPText::ResetMe() {
    m_usd = UserData::GetUSD();
    if (QVText* t = m_text.Get()) t->SetText(GetUSDText(m_usd));
}

// m_usd is left alone, so Update does not write the stored balance over this value until that
// balance changes.
void UIPPText::SetUSD(float usd) {
    if (QVText* t = m_text.Get()) t->SetText(GetUSDText(usd));
}

// The -1 differs from a real balance, so the next Update redraws the text.
void UIPPText::OnEnable() { m_usd = -1.0f; }

void UIPPText::Update() {
    if (UserData::GetUSD() != m_usd) ResetMe();
}

// ---- PPHandler ----

void PPHandler::Awake() {
    if (Engine::GameObject* h = m_holder.Get()) h->SetActive(false);
}

void PPHandler::Update() {
    Engine::GameObject* h = m_holder.Get();
    if (!h) return;
    const bool show = UserData::ShouldShowPaypal();
    if (h->activeSelf() != show) h->SetActive(show);
}
