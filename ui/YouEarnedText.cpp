/*
 * Keeps the earned amount and its label in step and switches the claim offer on and off. The
 * owning page sets the amount, asks OnClaimButtonClicked before requesting a video, and calls
 * MoreCoins once it succeeds.
 */
#include "ui/YouEarnedText.h"

#include "platform/runtime/GameObject.h"
#include "platform/services/Haptics.h"
#include "services/QVAdsHandler.h"
#include "ui/BuyButtonBehavior.h"
#include "ui/QVText.h"

std::string YouEarnedText::CoinText(int coins) {
    std::string s = COIN_FORMAT;
    s.replace(s.find("{0}"), 3, std::to_string(coins));
    return s;
}

void YouEarnedText::OnEnable() {
    if (m_claimX3Button) m_claimX3Button->SetActive(true);
    if (m_noThanksButton) m_noThanksButton->SetActive(true);
}

void YouEarnedText::SetEarnedCoins(int coins) {
    m_earnedCoins = coins;
    if (QVText* t = m_earnedCoinsText.Get()) {
        t->gameObject()->SetActive(false); // replays its appear animation
        t->gameObject()->SetActive(true);
        t->SetText(CoinText(coins));
    }
}

int YouEarnedText::MoreCoins(int n) {
    if (n < 2) return 0;
    // Only the increase is returned, as the base was paid separately: 50 coins with n = 3 give 100
    // extra and a label of 150. The raised sum is stored, so a second call would multiply 150.
    const int extra = (n - 1) * m_earnedCoins;
    SetEarnedCoins(m_earnedCoins + extra);
    Engine::Haptics::Success();
    return extra;
}

bool YouEarnedText::OnClaimButtonClicked() {
    QVAdsHandler* ads = QVAdsHandler::Instance();
    if (!ads || !ads->IsRewardBasedVideoLoaded()) {
        if (BuyButtonBehavior* wiggle = m_videoButtonBehavior.Get()) wiggle->StartBehaviour();
        return false;
    }
    if (m_claimX3Button) m_claimX3Button->SetActive(false);
    if (m_noThanksButton) m_noThanksButton->SetActive(false);
    return true;
}
