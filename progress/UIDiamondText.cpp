/*
 * Polls the wallet every frame and brings the shown number in line with it. In UIDiamondText,
 * m_diamond is the target and m_currCoins the number on screen: a change in the wallet sets the
 * target, and later frames step the shown value towards it. CoinText has no such steps and
 * rewrites its text whenever the wallet differs from the last value it saw.
 */
#include "progress/UIDiamondText.h"

#include "platform/runtime/GameObject.h"
#include "platform/runtime/Time.h"
#include "platform/ui/Image.h"
#include "progress/MoneyText.h"
#include "progress/UserData.h"
#include "qv/CombineEffect.h"
#include "qv/QVAudioManager.h"
#include "qv/QVScaleOnEnable.h"
#include "ui/QVText.h"

#include <cstdlib>

// ---- UIDiamondText ----

std::string UIDiamondText::GetPriceText(int price, const std::string& prefix) {
    return MoneyText::Format(DIAMOND_PREFIX, {prefix, MoneyText::Grouped(price)});
}

std::string UIDiamondText::GetDiamondText(int price, bool noSpace) {
    return MoneyText::Format(noSpace ? DIAMOND_FORMAT_NO_SPACE : DIAMOND_FORMAT, {MoneyText::Grouped(price)});
}

Engine::Transform* UIDiamondText::GetTarget() const {
    // Falls back to this object's own transform when neither marker nor icon is set, so the result
    // is never null.
    if (Engine::Transform* m = m_diamondMarker.Get()) return m;
    if (Engine::Image* icon = m_diamondIcon.Get()) return icon->transform();
    return transform();
}

void UIDiamondText::OnEnable() {
    // A negative time means no change seen since enabling. The clock stands still in that state,
    // so the first change makes no sound.
    m_timeSinceChanged = -1.0f;
    m_currCoins = UserData::GetCoins();
    Refresh();
    if (CombineEffect* e = m_effect.Get()) e->Stop(true);
}

void UIDiamondText::Update() {
    const int wallet = UserData::GetCoins();
    if (wallet != m_diamond) {
        const bool first = m_diamond < 0;
        const bool dropped = !first && wallet < m_diamond;
        m_diamond = wallet;
        // The first reading and any drop skip the counting: the shown value jumps to the wallet.
        if (first || dropped) {
            m_currCoins = wallet;
            Refresh();
        }
        // The sound needs more than half a second since the last change. Coins landing in quick
        // succession keep resetting the clock, so a burst plays it once at most, at its start.
        if (!dropped && m_timeSinceChanged > 0.5f) QVAudioManager::Play("Coins");
        if (m_dontCount) {
            m_currCoins = wallet;
            Refresh();
        }
        ReplayAppear();
        // Just above zero, so that the clock starts running on the next frame.
        m_timeSinceChanged = 1e-4f;
        return;
    }
    if (m_timeSinceChanged >= 0.0f) m_timeSinceChanged += Engine::Time::deltaTime();
    if (m_currCoins == m_diamond) return;
    // Widened before subtracting, so two far-apart int values cannot overflow.
    const long long gap = static_cast<long long>(m_diamond) - m_currCoins;
    // A gap of 25 takes one step of 10, leaving 15, and then fifteen steps of 1: 16 frames in all.
    const int step = std::llabs(gap) < SMALL_STEP_BELOW ? 1 : 10;
    if (gap > 0)
        m_currCoins = gap < step ? m_diamond : m_currCoins + step;
    else
        m_currCoins = -gap < step ? m_diamond : m_currCoins - step;
    Refresh();
    if (CombineEffect* e = m_effect.Get()) {
        // Stopped first so that the effect restarts with every step of the count.
        e->Stop(true);
        e->Play();
    }
}

void UIDiamondText::Refresh() {
    if (QVText* t = m_text.Get()) t->SetText(GetDiamondText(m_currCoins, m_isNoSpace));
}

void UIDiamondText::ReplayAppear() {
    QVText* t = m_text.Get();
    if (!t) return;
    // A text object without this component just changes its number, with no replay.
    if (auto* pop = t->gameObject()->GetComponent<QVScaleOnEnable>()) pop->SetTimer(0.0f);
}

// ---- CoinText ----

std::string CoinText::GetCoinText(int coins) {
    return MoneyText::Format(COIN_FORMAT, {std::to_string(coins)});
}

void CoinText::Update() {
    const int wallet = UserData::GetCoins();
    // m_coins starts at -1, so even an empty wallet is written on the first update.
    if (wallet == m_coins) return;
    m_coins = wallet;
    if (QVText* t = m_text.Get()) t->SetText(GetCoinText(wallet));
}
