#pragma once
// The lucky wheel: six prize slots on a wheel the player spins by holding and stops by
// letting go. Held, the wheel speeds up to two turns a second; released, it slows by about
// 0.85 turns a second per second and pays the slot under the pointer: coins fly into the
// wallet, cash opens the cash page, a skin or dance is presented by the supply box page.
//
// Sections: SpinItem | LuckyWheel
#include "platform/render/Sprite.h"
#include "platform/runtime/Behaviour.h"
#include "platform/runtime/Coroutine.h"
#include "racers/ResourcesManager.h"

#include <vector>

namespace Engine {
class Image;
}
class QVText;
class UILuckySpin;

// ---- SpinItem ----

class SpinItem : public Engine::Behaviour {
public:
    enum class Item { Invalid = -1, Coins = 0, Skin = 1, Dance = 2, FreeSpin = 3 };
    static constexpr const char* COIN_FORMAT = "<color=#F8F68C>+{0}<sprite=0></color>";

    int m_id = -1;
    Engine::Ref<Engine::Transform> m_holder; // the part that grows when current
    Engine::Ref<Engine::Image> m_icon;
    Engine::Ref<QVText> m_text; // its parent object is the label holder
    ResourcesManager::SupplyBoxItem m_rewardItem;
    Item m_item = Item::Invalid;
    bool m_isCurrent = false;

    void SetReward(const ResourcesManager::SupplyBoxItem& item, const Engine::Sprite& icon);
    void SetCurrent(bool current) { m_isCurrent = current; }
    void ShowLabel(bool show);
    bool IsLabelShown() const;
    void Update() override;
    // The slot's label for a prize.
    static std::string GetLabel(const ResourcesManager::SupplyBoxItem& item);
};

// ---- LuckyWheel ----

class LuckyWheel : public Engine::Behaviour {
public:
    static constexpr float START_DELAY = 1.0f; // presses before this are not taken
    static constexpr float MIN_START_SPEED = 0.2f, MAX_START_SPEED = 1.0f;
    static constexpr float SPEED_UP = 20.0f; // turns per second per second while held
    static constexpr float MIN_SPEED = 0.1f, MAX_SPEED = 2.0f;
    static constexpr float SLOW_DOWN = 0.85f; // times the stop factor
    static constexpr float MIN_STOP_FACTOR = 0.9f, MAX_STOP_FACTOR = 1.0f;
    static constexpr int SLOT_COUNT = 6;
    static constexpr int LUCKY_SLOT = 5;

    Engine::Ref<Engine::Transform> m_wheel;
    Engine::Ref<Engine::Transform> m_giftArrow;
    std::vector<Engine::Ref<SpinItem>> m_items;
    float m_rotVel = 0.0f; // turns per second
    float m_stopVelFactor = 1.0f;
    bool m_isStarted = false;
    bool m_gotRewarded = false;
    bool m_touched = false;
    bool m_stopped = false; // let go: slowing down
    Engine::Ref<Engine::GameObject> m_holdToSpinText;
    Engine::Ref<Engine::GameObject> m_releaseToStopText;
    float m_timer = 0.0f;
    Engine::Ref<UILuckySpin> m_ui;
    // Each drawn at its sprite's own size.
    Engine::Sprite m_coinSmallIcon, m_coinMediumIcon, m_coinBigIcon, m_skinIcon, m_danceIcon, m_paypalIcon;
    Engine::Ref<SpinItem> m_closetItem;

    void OnEnable() override;
    void Update() override;
    // New prizes for a new spin; nothing without a game manager.
    void ResetMe();
    // The slot nearest the pointer, marked current; null without slots.
    SpinItem* FindNearest();
    // Seconds from letting go at `speed` to a standstill, for a stop factor.
    static float StopTime(float speed, float stopFactor) { return speed / (SLOW_DOWN * stopFactor); }

private:
    Engine::Routine GiveReward();
};
