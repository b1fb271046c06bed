#include "progress/UIPPAdd.h"

#include "platform/render/Camera.h"
#include "platform/runtime/GameObject.h"
#include "platform/services/Haptics.h"
#include "platform/ui/Canvas.h"
#include "progress/UIGiveCoinHandler.h"
#include "progress/UIPPText.h"
#include "progress/UserData.h"
#include "services/GameManager.h"
#include "services/QVAdsHandler.h"
#include "ui/BuyButtonBehavior.h"
#include "ui/QVText.h"

#include <algorithm>
#include <cmath>

void UIPPAdd::ShowPPUI(float ppcardAdd) {
    UIPPAdd* page = I.Get();
    if (!UserData::ShouldShowPaypal() || !page || !(ppcardAdd > 0.0f)) return;
    page->m_payPallAdd = ppcardAdd;
    // Off and on again, so the offer is laid out afresh even over one still showing.
    page->Show(false);
    page->Enable(true);
    UserData::RemoveFreeCollectNumber();
}

int UIPPAdd::IconsFor(float usd) {
    // One icon a cent. The amounts are whole cents that a float holds a hair short
    // (2.37 is 2.3699999), so the cents are counted with that hair forgiven.
    const double cents = std::floor(static_cast<double>(usd) * 100.0 + 1e-3);
    return std::max(static_cast<int>(std::clamp(cents, 0.0, 1e6)), MIN_PP_ICONS);
}

void UIPPAdd::Awake() {
    I = this;
    UIPage::Awake();
}

void UIPPAdd::OnDestroy() {
    if (I.Get() == this) I = nullptr;
}

void UIPPAdd::OnEnable() {
    if (!IsEnabled()) return;
    if (Engine::Canvas* c = m_canvas.Get()) c->worldCamera = Engine::Camera::main();
    if (Engine::GameObject* h = m_holder.Get()) h->SetActive(true);
    if (QVText* t = m_plusText.Get()) t->SetText(UIPPText::GetUSDPlusText(m_payPallAdd));
    if (!(m_payPallAdd > 0.0f)) {
        // Nothing to offer. Closed once the enabling that runs this is through, so the
        // manager does not list a page that has already closed.
        StartCoroutine(CloseEmpty());
        return;
    }
    const bool free = UserData::GetFreeCollectNumber() > 0;
    if (Engine::GameObject* h = m_collectHolder.Get()) h->SetActive(free);
    if (Engine::GameObject* h = m_collectWithAdHolder.Get()) h->SetActive(!free);
}

void UIPPAdd::OnButtonClicked(Engine::Button* button) {
    UIPage::OnButtonClicked(button);
    if (m_payPallAdd < 0.0f) return;
    if (IsName(button, "ContinueButton") || IsName(button, "NoThanksButton")) {
        Enable(false);
    } else if (IsName(button, "CollectButton")) {
        Collect();
    } else if (IsName(button, "CollectWithAdButton")) {
        QVAdsHandler* ads = QVAdsHandler::Instance();
        GameManager* gm = GameManager::I.Get();
        const auto refuse = [this] {
            if (BuyButtonBehavior* wiggle = m_collectWithAdBehavior.Get()) wiggle->StartBehaviour();
        };
        if (!ads || !ads->IsRewardBasedVideoLoaded() || !gm) {
            refuse();
            return;
        }
        Engine::Ref<UIPPAdd> self(this);
        const bool started =
            gm->ShowVideoAds(GameManager::VideoPlace::CollectPaypal, -1, [self](bool success) {
                UIPPAdd* page = self.Get();
                // The offer may have been collected or closed meanwhile.
                if (success && page && page->m_payPallAdd > 0.0f) page->Collect();
            });
        if (!started) refuse();
    }
}

void UIPPAdd::Collect() {
    const float amount = m_payPallAdd;
    if (!(amount > 0.0f)) return;
    const float oldUSD = UserData::GetUSD();
    UserData::AddUSD(amount);
    const float newUSD = UserData::GetUSD();
    int launched = 0;
    if (UIGivePPHandler* fly = m_ppHandler.Get()) {
        const glm::vec3 from = m_plusText ? m_plusText->transform()->position() : transform()->position();
        launched = fly->GiveDiamonds(from, IconsFor(amount), false);
    }
    if (UIPPText* t = m_ppText.Get()) {
        // The new balance counts as shown, so the text does not jump to it before it climbs.
        t->m_usd = newUSD;
        t->SetUSD(oldUSD);
    }
    m_payPallAdd = -1.0f;
    if (Engine::GameObject* h = m_holder.Get()) h->SetActive(false);
    Engine::Haptics::Success();
    StartCoroutine(CountUp(oldUSD, newUSD, launched));
}

Engine::Routine UIPPAdd::CloseEmpty() {
    co_await Engine::WaitForNextFrame{};
    if (IsEnabled() && !(m_payPallAdd > 0.0f)) Enable(false);
}

Engine::Routine UIPPAdd::CountUp(float oldUSD, float newUSD, int launched) {
    // The balance climbs with the share of icons that have landed.
    while (launched > 0 && m_ppHandler && !m_ppHandler->IsDone()) {
        const float landed =
            1.0f - static_cast<float>(m_ppHandler->GetCount()) / static_cast<float>(launched);
        if (UIPPText* t = m_ppText.Get()) t->SetUSD(oldUSD + (newUSD - oldUSD) * landed);
        co_await Engine::WaitForNextFrame{};
    }
    if (UIPPText* t = m_ppText.Get()) t->ResetMe();
    co_await Engine::WaitForSeconds{0.35f};
    Enable(false);
}
