/*
 * Keeps one prize per box and shows it on opening. Which kind it is rests on m_ppBonus alone:
 * above zero means cash, and SetCoins puts it back to -1. The setters hide the prize text, Open
 * colours and shows it, and HideBox then switches off the animated object, which OnEnable brings
 * back for the next round.
 */
#include "progress/UIBoxNode.h"

#include "platform/anim/Animator.h"
#include "platform/runtime/GameObject.h"
#include "progress/MoneyText.h"
#include "ui/QVText.h"

namespace {
const glm::vec4 kRewardGreen{0.35f, 0.95f, 0.4f, 1.0f};
} // namespace

std::string UIBoxNode::CoinText(int coins) {
    return MoneyText::Format(COIN_FORMAT, {"+", std::to_string(coins)});
}

Engine::GameObject* UIBoxNode::AnimatedObject() const {
    return m_animator ? m_animator->gameObject() : nullptr;
}

void UIBoxNode::OnEnable() {
    if (Engine::GameObject* box = AnimatedObject()) box->SetActive(true);
    m_isOpened = false;
}

void UIBoxNode::SetCoins(int coins) {
    m_coins = coins;
    m_ppBonus = -1.0f;
    if (QVText* t = m_coinsText.Get()) {
        t->SetText(CoinText(coins));
        t->gameObject()->SetActive(false);
    }
}

void UIBoxNode::SetPP(float ppBonus) {
    m_ppBonus = ppBonus;
    m_coins = 0;
    if (QVText* t = m_coinsText.Get()) {
        t->SetText(PP_TEXT);
        t->gameObject()->SetActive(false);
    }
}

void UIBoxNode::Swap(UIBoxNode* other) {
    if (!other || other == this) return;
    // Both prizes are copied out first, because each setter overwrites the amount and the bonus
    // that the other box still needs.
    const bool minePP = IsPP(), theirsPP = other->IsPP();
    const int myCoins = m_coins, theirCoins = other->m_coins;
    const float myPP = m_ppBonus, theirPP = other->m_ppBonus;
    if (theirsPP)
        SetPP(theirPP);
    else
        SetCoins(theirCoins);
    if (minePP)
        other->SetPP(myPP);
    else
        other->SetCoins(myCoins);
}

void UIBoxNode::Open(bool isReward) {
    if (m_isOpened) return;
    m_isOpened = true;
    if (Engine::Animator* anim = m_animator.Get()) anim->CrossFade("OPEN", 0.1f);
    if (QVText* t = m_coinsText.Get()) {
        t->SetColor(isReward ? kRewardGreen : glm::vec4(1.0f));
        t->gameObject()->SetActive(true);
    }
    // A coroutine needs an active object to run on; a box opened while hidden skips the delayed
    // hide.
    if (gameObject()->activeInHierarchy()) StartCoroutine(HideBox());
}

Engine::Routine UIBoxNode::HideBox() {
    co_await Engine::WaitForSeconds{HIDE_DELAY};
    if (Engine::GameObject* box = AnimatedObject()) box->SetActive(false);
}
