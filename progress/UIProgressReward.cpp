/*
 * Shows a skin or dance being earned bit by bit and moves its meter. ShowItem dresses the preview,
 * sets the meter to the stored progress and starts FillRoutine, which stores the new step and
 * animates the meter up to it. A full meter passes the item to the supply box page; otherwise the
 * tap text appears, and Update lets a tap close the page only while that text is active.
 */
#include "progress/UIProgressReward.h"

#include "platform/input/Input.h"
#include "platform/runtime/GameObject.h"
#include "platform/runtime/Time.h"
#include "platform/ui/Image.h"
#include "progress/UIPlayer.h"
#include "progress/UISupplyBox.h"
#include "progress/UserData.h"
#include "ui/QVText.h"
#include "ui/theLocalizer.h"

#include <algorithm>
#include <cmath>

void UIProgressReward::Awake() {
    UIPage::Awake();
    I = Engine::Ref<UIProgressReward>(this);
}

void UIProgressReward::OnDestroy() {
    if (I.Get() == this) I = nullptr;
}

// The preview is a separate object, so it is switched off by hand when the page goes.
void UIProgressReward::OnDisable() { ShowPreview(false); }

void UIProgressReward::ShowPreview(bool show) {
    UIPlayer* model = m_player.Get();
    if (!model) return;
    // The parent holds the model's stage and is switched as a whole; a model without a parent is
    // switched alone.
    Engine::Transform* stage = model->transform()->parent();
    Engine::GameObject* go = stage ? stage->gameObject() : model->gameObject();
    if (go->activeSelf() != show) go->SetActive(show);
}

std::string UIProgressReward::GetPercentageText(float fill) {
    // nearbyint rounds halves to even in the default rounding mode.
    const long pct = std::lrint(std::nearbyint(static_cast<double>(fill) * 100.0));
    return std::to_string(pct) + "%";
}

void UIProgressReward::UpdatePercentage() {
    if (QVText* t = m_percentageText.Get())
        t->SetText(GetPercentageText(m_meter ? m_meter->fillAmount() : 0.0f));
}

void UIProgressReward::ShowItem(const std::optional<SupplyBoxItem>& item) {
    if (!item) return;
    Enable(true);
    if (m_tapToContinueText) m_tapToContinueText->SetActive(false);
    m_supplyBoxItem = *item;
    ShowPreview(true);
    QVText* gift = m_giftText.Get();
    UIPlayer* model = m_player.Get();
    // An item that carries both ids counts as a skin.
    if (item->m_danceID != -1 && item->m_skinID == -1) {
        if (model) {
            // The dance is shown on the player's own look. The skin comes first because setting it
            // starts an idle.
            model->SetSkinToDefault();
            model->SetWinAnim(item->m_danceID);
        }
        if (gift) gift->SetText(theLocalizer::I()->GetText("MENU_GIFT_NEW_DANCE_TEXT"));
    } else if (item->m_skinID != -1) {
        if (model) {
            model->SetSkin(item->m_skinID);
            model->SetIdle();
        }
        if (gift) gift->SetText(theLocalizer::I()->GetText("MENU_GIFT_NEW_SKIN_TEXT"));
    }
    if (Engine::Image* meter = m_meter.Get()) meter->SetFillAmount(UserData::GetProgressItemPer());
    UpdatePercentage();
    // A fill still running from an earlier showing would add its step as well.
    StopAllCoroutines();
    StartCoroutine(FillRoutine());
}

Engine::Routine UIProgressReward::FillRoutine() {
    co_await Engine::WaitForEndOfFrame{};
    co_await Engine::WaitForSeconds{1.0f};
    // The step is stored before the animation, so the meter only catches up with progress already
    // made.
    UserData::AddProgressItemPer(m_supplyBoxItem.m_skinID != -1 ? SKIN_PER_DELTA : DANCE_PER_DELTA);
    const float target = UserData::GetProgressItemPer();
    // The exact float comparison does end: min() returns the target itself on the last step. From
    // 0.2 to 0.4 at half a meter a second takes about 0.4 seconds.
    while (m_meter && m_meter->fillAmount() != target) {
        const float next = std::min(m_meter->fillAmount() + FILL_SPEED * Engine::Time::deltaTime(), target);
        // A fill that was already past the stored one (an edited save) jumps down to it.
        m_meter->SetFillAmount(m_meter->fillAmount() > target ? target : next);
        UpdatePercentage();
        co_await Engine::WaitForNextFrame{};
    }
    UpdatePercentage();
    if (QVText* t = m_percentageText.Get()) {
        t->gameObject()->SetActive(false);
        t->gameObject()->SetActive(true);
    }
    co_await Engine::WaitForSeconds{0.5f};
    // Three steps of 0.33333334 or five of 0.2 may not add up to exactly 1 in floats, so 0.99
    // counts as full.
    if (UserData::GetProgressItemPer() >= 0.99f) {
        UserData::NextProgressItem();
        if (UISupplyBox* box = UISupplyBox::I.Get()) box->ShowItem(m_supplyBoxItem);
        Enable(false);
    } else if (m_tapToContinueText) {
        m_tapToContinueText->SetActive(true);
    }
}

void UIProgressReward::Update() {
    UIPage::Update();
    if (!IsEnabled() || !m_tapToContinueText || !m_tapToContinueText->activeSelf()) return;
    if (Engine::Input::GetMouseButtonDown(0)) Enable(false);
}
