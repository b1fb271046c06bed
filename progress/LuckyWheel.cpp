/*
 * Runs one spin from hold to payout. OnEnable fills the slots through ResetMe and turns the wheel
 * to a random angle; Update speeds it up while the press lasts, slows it after release and starts
 * GiveReward at standstill. The flags m_touched, m_isStarted, m_stopped and m_gotRewarded are set
 * along the way and cleared only by ResetMe, so another spin needs that call first. FindNearest
 * picks the winner and marks it current, which SpinItem::Update shows as a larger size.
 */
#include "progress/LuckyWheel.h"

#include "platform/input/Input.h"
#include "platform/runtime/GameObject.h"
#include "platform/runtime/Mathf.h"
#include "platform/runtime/Random.h"
#include "platform/runtime/Time.h"
#include "platform/services/Haptics.h"
#include "platform/ui/Image.h"
#include "progress/MoneyText.h"
#include "progress/UIGiveCoinHandler.h"
#include "progress/UILuckySpin.h"
#include "progress/UIPPAdd.h"
#include "progress/UISupplyBox.h"
#include "progress/UserData.h"
#include "services/GameManager.h"
#include "ui/QVText.h"
#include "ui/theLocalizer.h"

#include <cmath>

using Prize = ResourcesManager::SupplyBoxItem;

// ---------------------------------------------------------------- SpinItem

std::string SpinItem::GetLabel(const Prize& item) {
    // Coins win over cash, and cash over the rest. The skin text is also the fallback: a prize
    // without coins, cash or a dance gets it even when m_skinID is -1.
    if (item.m_coins > 0) return MoneyText::Format(COIN_FORMAT, {std::to_string(item.m_coins)});
    const char* key = item.m_pp > 0.0f       ? "MENU_PP_TEXT"
                      : item.m_danceID == -1 ? "MENU_GIFT_NEW_SKIN_TEXT"
                                             : "MENU_GIFT_NEW_DANCE_TEXT";
    return theLocalizer::I()->GetText(key);
}

void SpinItem::SetReward(const Prize& item, const Engine::Sprite& icon) {
    m_rewardItem = item;
    if (item.m_coins > 0)
        m_item = Item::Coins;
    else if (item.m_skinID != -1)
        m_item = Item::Skin;
    else if (item.m_danceID != -1)
        m_item = Item::Dance;
    else
        m_item = Item::Invalid; // cash, or nothing
    if (QVText* t = m_text.Get()) t->SetText(GetLabel(item));
    if (Engine::Image* img = m_icon.Get()) {
        img->sprite = icon;
        img->SetNativeSize();
    }
}

void SpinItem::ShowLabel(bool show) {
    // The switch acts on the text's parent, so whatever else sits in the label holder goes with
    // it; IsLabelShown sees this because it asks for activity in the hierarchy.
    if (QVText* t = m_text.Get())
        if (Engine::Transform* holder = t->transform()->parent()) holder->gameObject()->SetActive(show);
}

bool SpinItem::IsLabelShown() const { return m_text && m_text->gameObject()->activeInHierarchy(); }

void SpinItem::Update() {
    Engine::Transform* holder = m_holder.Get();
    if (!holder) return;
    // The two factors multiply: a slot that is current and labelled aims at 1.5625. Each frame
    // closes a quarter of the gap, so from 1.0 towards 1.25 the scale runs 1.0625, then about
    // 1.109.
    float target = 1.0f;
    if (m_isCurrent) target *= 1.25f;
    if (IsLabelShown()) target *= 1.25f;
    const glm::vec3 s = holder->localScale();
    holder->SetLocalScale(s + (glm::vec3(target) - s) * 0.25f);
}

// ---------------------------------------------------------------- LuckyWheel

void LuckyWheel::OnEnable() {
    ResetMe();
    if (Engine::Transform* wheel = m_wheel.Get())
        wheel->SetLocalEulerAngles({0.0f, 0.0f, 360.0f * Engine::Random::value()});
}

void LuckyWheel::ResetMe() {
    // Without a game manager the flags and prizes of the last spin stay as they were.
    GameManager* gm = GameManager::I.Get();
    if (!gm) return;
    m_timer = 0.0f;
    m_isStarted = m_gotRewarded = m_touched = m_stopped = false;
    m_rotVel = 0.0f;
    const float usd = UserData::GetBonusUSD();
    // Slots 0 and 3 offer cash only when both conditions hold; otherwise they fall back to 100 and
    // 2000 coins.
    const bool cash = UserData::ShouldShowPaypal() && usd > 0.0f;

    const auto coins = [](int n) {
        Prize i;
        i.m_coins = n;
        return i;
    };
    Prize pp;
    pp.m_pp = usd;
    for (size_t i = 0; i < m_items.size(); ++i) {
        SpinItem* slot = m_items[i].Get();
        if (!slot) continue;
        slot->SetCurrent(false);
        switch (i) {
        case 0: slot->SetReward(cash ? pp : coins(100), cash ? m_paypalIcon : m_coinSmallIcon); break;
        case 1: slot->SetReward(coins(500), m_coinMediumIcon); break;
        case 2: slot->SetReward(coins(100), m_coinSmallIcon); break;
        case 3: slot->SetReward(cash ? pp : coins(2000), cash ? m_paypalIcon : m_coinBigIcon); break;
        case 4: slot->SetReward(coins(100), m_coinSmallIcon); break;
        case LUCKY_SLOT: {
            // A skin or dance not won yet stays on offer through a bought re-spin.
            const Prize& held = slot->m_rewardItem;
            const bool keep = (held.m_skinID != -1 || held.m_danceID != -1) && !held.IsUnlocked();
            if (!keep) {
                ResourcesManager* rs = gm->m_rsManager.Get();
                const std::optional<Prize> lucky = rs ? rs->GetLuckyItem() : std::nullopt;
                if (lucky)
                    slot->SetReward(*lucky, lucky->m_danceID != -1 ? m_danceIcon : m_skinIcon);
                else
                    slot->SetReward(coins(100), m_coinSmallIcon);
            } else {
                // Here held refers to the slot's own m_rewardItem, so the prize is assigned to
                // itself and the call just refreshes its label and icon.
                slot->SetReward(held, held.m_danceID != -1 ? m_danceIcon : m_skinIcon);
            }
            break;
        }
        default: slot->SetReward(Prize{}, Engine::Sprite()); break;
        }
    }
    if (m_holdToSpinText) m_holdToSpinText->SetActive(true);
    if (m_releaseToStopText) m_releaseToStopText->SetActive(false);
}

SpinItem* LuckyWheel::FindNearest() {
    SpinItem* best = nullptr;
    float bestAngle = 0.0f;
    for (const Engine::Ref<SpinItem>& ref : m_items) {
        SpinItem* slot = ref.Get();
        if (!slot || !slot->gameObject()->activeInHierarchy()) continue;
        // Wrapping to -180..180 makes the distance from upright comparable on both sides: 350
        // becomes -10 and beats a slot at 15. On a tie the earlier slot in m_items stays, because
        // the comparison is strict.
        float z = std::fmod(slot->transform()->eulerAngles().z, 360.0f);
        if (z > 180.0f) z -= 360.0f;
        if (z < -180.0f) z += 360.0f;
        if (!best || std::fabs(z) < bestAngle) {
            best = slot;
            bestAngle = std::fabs(z);
        }
    }
    // Done for every slot, inactive ones included, so at most one is current; with no candidate
    // all marks are cleared.
    for (const Engine::Ref<SpinItem>& ref : m_items)
        if (SpinItem* slot = ref.Get()) slot->SetCurrent(slot == best);
    return best;
}

void LuckyWheel::Update() {
    if (m_gotRewarded) return;
    const float dt = Engine::Time::deltaTime();
    m_timer += dt;
    if (m_timer < START_DELAY) return;
    // The down event lasts one frame, so a press begun during the start delay does not count even
    // if it is still held afterwards; the player has to press again.
    if (Engine::Input::GetMouseButtonDown(0)) m_touched = true;
    if (!m_touched) return;

    // Once m_stopped is set, pressing again cannot speed the wheel up, so a spin has a single
    // release.
    if (!m_stopped && Engine::Input::GetMouseButton(0)) {
        if (!m_isStarted) m_rotVel = Engine::Random::Range(MIN_START_SPEED, MAX_START_SPEED);
        // At 60 frames a second each held frame adds about 0.33, so even a start at 0.2 reaches
        // the limit of 2.0 in six frames.
        m_rotVel = Engine::Mathf::Clamp(m_rotVel + SPEED_UP * dt, MIN_SPEED, MAX_SPEED);
        // Drawn anew on each held frame; the last draw before release decides the slowing. From
        // 2.0 turns a second the stop takes about 2.35 s at factor 1.0 and 2.61 s at 0.9.
        m_stopVelFactor = Engine::Random::Range(MIN_STOP_FACTOR, MAX_STOP_FACTOR);
        m_isStarted = true;
        if (m_holdToSpinText) m_holdToSpinText->SetActive(false);
        if (m_releaseToStopText) m_releaseToStopText->SetActive(true);
    } else {
        m_stopped = true;
        if (m_releaseToStopText) m_releaseToStopText->SetActive(false);
        m_rotVel -= SLOW_DOWN * m_stopVelFactor * dt;
        if (m_rotVel < 0.0f) {
            m_rotVel = 0.0f;
            // Set before the coroutine starts: from the next frame Update returns at its top, so
            // the reward is given once per spin.
            m_gotRewarded = true;
            Engine::Haptics::Success();
            StartCoroutine(GiveReward());
        }
    }

    if (!m_isStarted) return;
    if (Engine::Transform* wheel = m_wheel.Get()) {
        glm::vec3 e = wheel->localEulerAngles();
        // Turns become degrees, negative for the direction of spin: 2 turns a second over 1/60 s
        // is -12 degrees. The fmod keeps the angle from growing without bound.
        e.z = std::fmod(e.z + m_rotVel * dt * -360.0f, 360.0f);
        wheel->SetLocalEulerAngles(e);
    }
    SpinItem* nearest = FindNearest();
    // One light tick for each change of the nearest slot, not for each frame.
    if (nearest != m_closetItem.Get()) {
        m_closetItem = nearest;
        Engine::Haptics::Light();
    }
}

Engine::Routine LuckyWheel::GiveReward() {
    co_await Engine::WaitForSeconds{0.1f};
    SpinItem* won = FindNearest();
    m_closetItem = won;
    if (won && won->m_isCurrent) {
        won->ShowLabel(true);
        // Drawn over its neighbours while it grows.
        Engine::Transform* t = won->transform();
        // The local position and angles are read before the reorder and written back after it, so
        // the slot keeps its place on the wheel.
        const glm::vec3 pos = t->localPosition(), angles = t->localEulerAngles();
        t->SetAsLastSibling();
        t->SetLocalPosition(pos);
        t->SetLocalEulerAngles(angles);
    }
    co_await Engine::WaitForSeconds{0.5f};

    UILuckySpin* ui = m_ui.Get();
    if (won) {
        const Prize prize = won->m_rewardItem;
        if (prize.m_coins > 0) {
            // The coins start from the slot's icon, or from the slot itself without one. With no
            // coin handler the amount is added to the wallet directly.
            UIGiveCoinHandler* fly = ui ? ui->m_coinHandler.Get() : nullptr;
            if (fly) {
                const Engine::Transform* from = won->m_icon ? won->m_icon->transform() : won->transform();
                fly->GiveDiamonds(from->position(), prize.m_coins, false);
            } else {
                UserData::AddCoins(prize.m_coins);
            }
        } else if (prize.m_pp > 0.0f) {
            UIPPAdd::ShowPPUI(prize.m_pp);
        } else if (UISupplyBox* box = UISupplyBox::I.Get()) {
            box->ShowUnlocked(prize);
        }
    }
    // The three waits cover the three ways a prize is presented. Those that do not apply pass at
    // once, and so does a missing page or handler.
    co_await Engine::WaitWhile{[] { return UISupplyBox::I && UISupplyBox::I->IsEnabled(); }};
    co_await Engine::WaitWhile{[] { return UIPPAdd::I && UIPPAdd::I->IsEnabled(); }};
    co_await Engine::WaitUntil{
        [ui = m_ui] { return !ui || !ui->m_coinHandler || ui->m_coinHandler->IsDone(); }};

    for (const Engine::Ref<SpinItem>& ref : m_items)
        if (SpinItem* slot = ref.Get()) {
            slot->SetCurrent(false);
            slot->ShowLabel(false);
        }
    // Called last, after the marks and labels are cleared, so the page moves on only when the
    // presentation is over.
    if (UILuckySpin* page = m_ui.Get()) page->OnRewardShown();
}
