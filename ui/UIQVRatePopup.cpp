/*
 * Decides when the two rating prompts appear and holds the game still while one is up. Here
 * Enable(true) is only a request: it counts calls in RateCount and may return without showing
 * anything, which is why ShowRatePopup reads IsEnabled afterwards. Stored flags carry the finished
 * steps across runs, while the count starts again with each run. LateUpdate does the per-frame
 * work, as the Update override is empty.
 */
#include "ui/UIQVRatePopup.h"

#include "platform/input/Input.h"
#include "platform/runtime/GameObject.h"
#include "platform/runtime/Mathf.h"
#include "platform/runtime/Time.h"
#include "platform/storage/PlayerPrefs.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "qv/QVHelper.h"
#include "race/QVGameLoader.h"
#include "ui/UIMovHelper.h"

using Engine::PlayerPrefs;

namespace {
void ShowBar(const Engine::Ref<Engine::GameObject>& bar, bool show) {
    if (Engine::GameObject* go = bar.Get()) go->SetActive(show);
}
} // namespace

bool UIQVRatePopup::ShowRatePopup() {
    UIQVRatePopup* popup = i();
    if (!popup) return false;
    popup->Enable(true);
    return popup->IsEnabled();
}

void UIQVRatePopup::Awake() {
    _i = this;
    UIPage::Awake();
    // The flags record that a step was shown, not what the player answered.
    m_likeShown = PlayerPrefs::GetInt(QV_GAME_DO_YOU_LIKE, 0) == 1;
    m_rateShown = PlayerPrefs::GetInt(QV_GAME_RATED, 0) == 1;
    ShowBar(m_doYouLikeBar, false);
    ShowBar(m_rateBar, false);
}

void UIQVRatePopup::Start() {
    if (Engine::Text* t = m_rateText.Get()) {
        std::string s = RATE_TEXT_FORMAT;
        // The format must keep its "{0}": without it find returns npos and replace throws
        // std::out_of_range.
        s.replace(s.find("{0}"), 3, GAME_NAME);
        t->SetText(s);
    }
    const std::string icon = QV::QVGameLoader::GameIcon();
    for (Engine::Image* img : {m_gamIcon.Get(), m_gamIconRate.Get()})
        if (img && !icon.empty()) img->sprite = Engine::Sprite(icon);
}

// The base step would scale both its delta and its smoothing time to zero in a stopped game, so it
// is used only while the clock runs. The branch below repeats its work with unscaled values and
// must be kept in line with it.
void UIQVRatePopup::LateUpdate() {
    if (Engine::Time::timeScale() > 0.0f) {
        UIPage::Update();
        return;
    }
    // The game is paused behind the popup and the scaled clock stands still, so the popup
    // fades in and out on the real one.
    const float dt = Engine::Time::unscaledDeltaTime();
    const bool enabled = IsEnabled();
    m_fTransitionFactor = Engine::Mathf::SmoothDamp(m_fTransitionFactor, enabled ? 1.0f : 0.0f, m_fVelocity,
                                                    m_fSmoothDampTime, Engine::Mathf::Infinity, dt);
    if (enabled && m_fTransitionFactor > 0.9f && !m_dontUseRaycaster &&
        Engine::Input::GetKeyDown(Engine::KeyCode::Escape))
        OnBackButtonDown();
    if (Engine::CanvasGroup* g = m_canvasGroup.Get()) g->alpha = m_fTransitionFactor;
    for (const Engine::Ref<UIMovHelper>& m : m_moveUIs)
        if (UIMovHelper* mov = m.Get()) mov->OnUpdate();
    m_timer += dt;
    if (!enabled && m_fTransitionFactor < 0.01f) Show(false);
}

void UIQVRatePopup::OnDestroy() {
    if (_i.Get() == this) _i = nullptr;
}

// With the default limits, request 1 is refused and request 2 shows the like question and resets
// the count. The next four are refused and the fifth shows the rating bar. Both limits must be
// reached within one run, since the count is not stored.
void UIQVRatePopup::Enable(bool bEnable) {
    if (!bEnable) {
        UIPage::Enable(false);
        Engine::Time::SetTimeScale(1.0f);
        return;
    }
    if (m_rateShown) return;
    // A reference, so the increments and the reset below change the shared counter itself.
    int& count = RateCount;
    if (m_likeShown) {
        ++count;
        if (count < PlayerPrefs::GetInt(PLEASE_RATE_POP_UP, PLEASE_RATE_POP_UP_DEFAULT)) return;
        m_rateShown = true;
        // Written as the bar comes up, so quitting the game without an answer still uses up this
        // step.
        PlayerPrefs::SetInt(QV_GAME_RATED, 1);
        ShowBar(m_rateBar, true);
        ShowBar(m_doYouLikeBar, false);
    } else {
        ++count;
        // The flag was set after Awake read it: take it over and let later requests count towards
        // the rating step.
        if (PlayerPrefs::GetInt(QV_GAME_DO_YOU_LIKE, 0) == 1) {
            m_likeShown = true;
            return;
        }
        if (count < PlayerPrefs::GetInt(RATING_POP_UP, RATING_POP_UP_DEFAULT)) return;
        PlayerPrefs::SetInt(QV_GAME_DO_YOU_LIKE, 1);
        m_likeShown = true;
        count = 0;
        ShowBar(m_rateBar, false);
        ShowBar(m_doYouLikeBar, true);
    }
    UIPage::Enable(true);
    // Comes after every early return, so a refused request leaves the clock alone.
    Engine::Time::SetTimeScale(0.0f); // the game waits behind the popup
}

// Sets the fields as well as the stored flags, so the prompts end in this run too and not just
// after a restart.
void UIQVRatePopup::MarkRated() {
    m_likeShown = m_rateShown = true;
    PlayerPrefs::SetInt(QV_GAME_DO_YOU_LIKE, 1);
    PlayerPrefs::SetInt(QV_GAME_RATED, 1);
}

void UIQVRatePopup::OnButtonClicked(Engine::Button* button) {
    UIPage::OnButtonClicked(button);
    if (IsName(button, "RateButton")) {
        Enable(false);
        // Hides the popup at once instead of leaving it to fade out.
        Show(false);
        QVHelper::RateUs(true);
        MarkRated();
    } else if (IsName(button, "YesButton")) {
        // Yes leaves the rating step open, unlike the other two buttons, which call MarkRated.
        Enable(false);
        Show(false);
    } else if (IsName(button, "ExitButton")) {
        Enable(false);
        Show(false);
        MarkRated();
    }
}
