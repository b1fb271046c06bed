#pragma once
// The supply box page. Offering: the next skin or dance of the supply list, to get with a
// rewarded video, then to wear or keep. Presenting: a prize already won (from the mystery
// chest or the lucky wheel): a skin or dance, now owned, or coins that fly into the wallet
// and can be doubled with a video.
#include "platform/runtime/Coroutine.h"
#include "racers/ResourcesManager.h"
#include "ui/UIPage.h"

#include <optional>

class BuyButtonBehavior;
class QVText;
class UIGiveCoinHandler;
class UIPlayer;

class UISupplyBox : public UIPage {
public:
    using SupplyBoxItem = ResourcesManager::SupplyBoxItem;
    static constexpr const char* COIN_ADDED_FORMAT = "<color=#F8F68C>+{0}<sprite=0></color>";

    static inline Engine::Ref<UISupplyBox> I;

    Engine::Ref<UIPlayer> m_player;
    Engine::Ref<Engine::GameObject> m_surpriseBox;
    Engine::Ref<Engine::GameObject> m_useItBox;
    Engine::Ref<Engine::GameObject> m_coinBox;
    Engine::Ref<Engine::GameObject> m_3dHolder;
    Engine::Ref<BuyButtonBehavior> m_getItBehavior;
    Engine::Ref<BuyButtonBehavior> m_claimx2Behavior;
    Engine::Ref<QVText> m_giftTitleText;
    Engine::Ref<QVText> m_giftText;
    Engine::Ref<QVText> m_coinsAddedText;
    SupplyBoxItem m_supplyBoxItem;
    Engine::Ref<UIGiveCoinHandler> m_coinHandler;

    void Awake() override;
    void OnDestroy() override;
    void OnDisable() override;
    // Offers the item for a video; nothing for none.
    void ShowItem(const std::optional<SupplyBoxItem>& item);
    // Presents an item already won; nothing for none.
    void ShowUnlocked(const std::optional<SupplyBoxItem>& item);
    void OnButtonClicked(Engine::Button* button) override;

    // The coins-added text of an amount.
    static std::string CoinsText(int coins);

private:
    void Preview(const SupplyBoxItem& item, bool withTitle);
    void ShowBoxes(bool preview, bool surprise, bool useIt, bool coins);
    void ShowPreview(bool show);
    bool IsCoinItem() const;
    void RaiseIndex();
    static void RefreshRunner();
    void Close();
    Engine::Routine Exit(float delay);
    bool m_indexRaised = false; // the supply index rises once per showing
    bool m_leaving = false;
};
