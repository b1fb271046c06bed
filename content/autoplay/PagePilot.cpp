#include "content/autoplay/PagePilot.h"

#include "content/ui/AdOverlay.h"
#include "platform/runtime/GameObject.h"
#include "progress/ShopPurchase.h"
#include "progress/UIShop.h"
#include "progress/UISkinButton.h"
#include "progress/UserData.h"
#include "ui/UIHandler.h"
#include "ui/UIHud.h"
#include "ui/UIPage.h"

#include <algorithm>

namespace Autoplay {
namespace {

// Every page's object is named after its class in the UI root.
std::string PageName(const UIPage& page) { return page.gameObject()->name(); }

// The topmost page that is fully shown and takes input, leaving out the race screen.
UIPage* TopPage() {
    const UIHandler* ui = UIHandler::I.Get();
    if (!ui) return nullptr;
    UIPage* best = nullptr;
    for (const Engine::Ref<UIPage>& ref : ui->ActivedMenus()) {
        UIPage* p = ref.Get();
        if (!p || !p->IsEnabled() || Engine::ComponentCast<UIHud>(p)) continue;
        if (!best || p->GetSortingOrder() > best->GetSortingOrder()) best = p;
    }
    return best;
}

} // namespace

void PagePilot::Note(const std::string& page) { m_seen.push_back(page); }

std::vector<std::string> PagePilot::TakePagesSeen() {
    std::vector<std::string> out;
    out.swap(m_seen);
    return out;
}

// The buttons a player would press on each page, in the order tried: the first one that
// can be pressed now is the one pressed.
std::vector<std::string> PagePilot::Choices(const std::string& page, bool watch) const {
    using V = std::vector<std::string>;
    if (page == "UIHome") return m_homes % 20 == 10 ? V{"ShopButton", "PlayButton"} : V{"PlayButton"};
    if (page == "UIShop") {
        // Buys one thing it can afford on the tab it finds, then leaves.
        V shop{"ExitButton"};
        const UIShop* s = UIHandler::I ? UIHandler::I->GetMenu<UIShop>() : nullptr;
        if (!s || ShopPurchase::_coinsSpent != m_shopSpent || m_attempts > 6) return shop;
        for (const UISkinButton* b : s->AffordableButtons(UserData::GetCoins()))
            shop.insert(shop.begin(), b->gameObject()->name());
        shop.insert(shop.begin(), "BuyButton");
        return shop;
    }
    if (page == "UIWin") return watch ? V{"ClaimWithAdButton"} : V{"NoThanksButton", "ContinueButton"};
    if (page == "UILose") return watch ? V{"ReplayWithAdButton"} : V{"NoThanksButton", "ReplayButton"};
    if (page == "UITUTWin") return {"ContinueButton", "NoThanksButton"};
    if (page == "UIBonus" || page == "UIBoss")
        return watch ? V{"ClaimWithAdButton"} : V{"NoThanksButton", "ContinueButton"};
    if (page == "UIBonusRevive") return watch ? V{"ContinueButton"} : V{"NoThanksButton"};
    if (page == "UIQVRatePopup") return {"ExitButton"};
    if (page == "UIQVRateMenu") return {"BackButton"};
    if (page == "UIBetCoins") {
        if (UserData::GetCoins() >= 200) return {"BetButton"};
        return watch ? V{"GetCoinsButton"} : V{"NoThanksButton"};
    }
    if (page == "UIPPAdd") return watch ? V{"CollectWithAdButton"} : V{"CollectButton", "NoThanksButton"};
    if (page == "UIPPRedeem") return {"ExitButton"};
    if (page == "UISupplyBox")
        return watch ? V{"GetItWithAdButton", "ClaimWithAdButton", "UseItButton"} : V{"NoThanksButton"};
    if (page == "UIProgressReward") return {"TapToContinueButton"};
    if (page == "UIBoxUnlock") {
        V boxes{watch ? "MoreKeysWithAdButton" : "NoThanksButton"};
        for (int i = 1; i <= 9; ++i)
            boxes.push_back("BoxButton" + std::to_string(i));
        return boxes;
    }
    if (page == "UIMysteryChest") return watch ? V{"OpenWithAdButton"} : V{"NoThanksButton"};
    if (page == "UILuckySpin") return {watch ? "SpinWithAdButton" : "NoThanksButton", "SpinButton"};
    if (page == "UIGachaMachine") return {"NoThanksButton"};
    if (page == "UIPause") return {"ResumeButton"};
    if (page == "UITextPopupMenu") return {"GotItButton"};
    if (page == "UIShowingIAd") return {}; // it counts down by itself
    // Message boxes and rating prompts: the answer that leaves things as they are.
    return {"SecondaryButton", "TertiaryButton", "NoThanksButton", "ContinueButton",
            "ExitButton",      "CloseButton",    "GotItButton",    "PrimaryButton"};
}

bool PagePilot::Step(float now, const std::function<float()>& next01) {
    // Pages that opened this frame go on the record, in the order they opened.
    if (const UIHandler* ui = UIHandler::I.Get()) {
        std::vector<const void*>& open = m_openThisFrame; // kept, so a frame allocates nothing
        open.clear();
        for (const Engine::Ref<UIPage>& ref : ui->ActivedMenus())
            if (UIPage* p = ref.Get(); p && p->IsEnabled()) {
                open.push_back(p);
                if (std::find(m_openLastFrame.begin(), m_openLastFrame.end(), p) == m_openLastFrame.end())
                    Note(PageName(*p));
            }
        m_openLastFrame.swap(open);
    }
    if (Busy()) return true;

    // An advert covers everything: watch it to the end, or skip it.
    Content::AdOverlay* ad = Content::AdOverlay::I.Get();
    const bool advert = ad && ad->IsPresenting();
    if (advert && !m_advertUp) {
        Note("Advert");
        m_adWatch = next01() < m_watchAdToEnd;
        m_topSince = now;
    }
    if (!advert && m_advertUp) m_advertGoneAt = now;
    m_advertUp = advert;
    if (advert) {
        if (now - m_topSince < m_readSeconds || (m_lastPressAt >= 0.0f && now - m_lastPressAt < 0.5f))
            return true;
        const char* control = nullptr;
        if (!ad->IsCounting())
            control = Content::AdOverlay::CLOSE_BUTTON;
        else if (!m_adWatch)
            control = Content::AdOverlay::SKIP_BUTTON;
        if (control && m_presser.Press(control)) m_lastPressAt = now;
        return true;
    }

    UIPage* top = TopPage();
    if (!top) {
        m_topId = nullptr;
        return false;
    }
    if (top != m_topId) {
        m_topId = top;
        m_top = PageName(*top);
        if (m_top == "UIHome") ++m_homes;
        if (m_top == "UIShop") m_shopSpent = ShopPurchase::_coinsSpent;
        m_topSince = now;
        m_watch = next01() < m_watchChance;
        m_attempts = 0;
        m_lastPressAt = -1.0f;
    }
    // A look at the page, and a moment after an advert closes: the page takes its reward first.
    if (top->TransitionFactor() < 0.9f || now - m_topSince < m_readSeconds ||
        now - m_advertGoneAt < m_readSeconds)
        return true;
    // A press that left the page where it was (a refused video, a button still counting)
    // is tried again a little later, and after a few tries the other way on is taken.
    if (m_lastPressAt >= 0.0f && now - m_lastPressAt < 1.0f) return true;
    if (m_attempts >= 3 && m_watch) {
        m_watch = false;
        m_attempts = 0;
    }
    for (const std::string& name : Choices(m_top, m_watch))
        if (m_presser.Press(name)) {
            ++m_attempts;
            m_lastPressAt = now;
            return true;
        }
    // Nothing to press yet (coins still flying, a countdown running): keep looking.
    return true;
}

} // namespace Autoplay
