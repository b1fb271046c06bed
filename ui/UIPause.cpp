#include "ui/UIPause.h"

#include "platform/audio/AudioSystem.h"
#include "platform/input/Input.h"
#include "platform/runtime/RuntimeLocal.h"
#include "platform/runtime/Time.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Text.h"
#include "progress/QVMusicSave.h"
#include "race/LevelManager.h"
#include "ui/UIHandler.h"
#include "ui/UIHud.h"

#include <algorithm>

using namespace Engine;

namespace {
// The focus seen last frame, per runtime: only a focus that goes away pauses.
RuntimeLocal<bool> g_wasFocused{true};
// The frame the box last closed: the Esc that closed it must not open it again.
RuntimeLocal<uint64_t> g_closedFrame{0};

// Nothing but the race screen takes input: no result page, no popup, no ad.
bool OnlyTheRaceScreenIsUp(const UIHandler& ui) {
    const auto& open = ui.ActivedMenus();
    return std::all_of(open.begin(), open.end(), [](const Ref<UIPage>& p) {
        return !p || dynamic_cast<const UIHud*>(p.Get()) != nullptr;
    });
}
} // namespace

void UIPause::WatchRace() {
    const bool focused = Application::isFocused();
    const bool focusLost = g_wasFocused && !focused;
    g_wasFocused = focused;
    UIHandler* ui = UIHandler::I.Get();
    if (!ui || IsPaused()) return;
    const bool back = Input::GetKeyDown(KeyCode::Escape) && g_closedFrame != Time::frameCount() &&
                      OnlyTheRaceScreenIsUp(*ui);
    // Over the race screen, off the page stack: resuming must not reopen the home page.
    if (back || focusLost)
        if (UIPause* page = ui->GetMenu<UIPause>()) page->Enable(true);
}

bool UIPause::IsPaused() {
    const UIHandler* ui = UIHandler::I.Get();
    const UIPause* page = ui ? ui->GetMenu<UIPause>() : nullptr;
    return page && page->m_paused;
}

void UIPause::Enable(bool bEnable) {
    UIPage::Enable(bEnable);
    if (bEnable && !m_paused) {
        m_paused = true;
        m_timeScaleBefore = Time::timeScale();
        Time::SetTimeScale(0.0f);
        AudioListener::SetPause(true);
        RefreshSwitches();
    } else if (!bEnable && m_paused) {
        m_paused = false;
        g_closedFrame = Time::frameCount();
        Time::SetTimeScale(m_timeScaleBefore);
        AudioListener::SetPause(!QVMusicSave::SoundIsOn); // the sound switch decides, not the box
    }
}

void UIPause::Update() {
    // The page fades on the real clock: the game clock is stopped.
    const float dt = Time::unscaledDeltaTime();
    m_fTransitionFactor = std::clamp(m_fTransitionFactor + (IsEnabled() ? 8.0f : -8.0f) * dt, 0.0f, 1.0f);
    if (CanvasGroup* g = m_canvasGroup.Get()) g->alpha = m_fTransitionFactor;
    if (!IsEnabled() && m_fTransitionFactor <= 0.0f) Show(false);
    // The Esc that opened the box must not close it in the same frame.
    if (IsEnabled() && m_timer > 0.0f && Input::GetKeyDown(KeyCode::Escape)) OnBackButtonDown();
    m_timer += dt;
}

void UIPause::OnButtonClicked(Button* button) {
    UIPage::OnButtonClicked(button);
    if (IsName(button, RESUME_BUTTON)) {
        Resume();
    } else if (IsName(button, HOME_BUTTON)) {
        GoHome();
    } else if (IsName(button, SOUND_BUTTON)) {
        QVMusicSave::ToggleSound();
        AudioListener::SetPause(true); // still paused: the switch is heard once the race goes on
        RefreshSwitches();
    } else if (IsName(button, MUSIC_BUTTON)) {
        QVMusicSave::ToggleMusic();
        RefreshSwitches();
    }
}

void UIPause::OnBackButtonDown() {
    UIPage::OnBackButtonDown();
    Resume();
}

void UIPause::RefreshSwitches() {
    if (RichText* t = m_soundText.Get()) t->SetText(QVMusicSave::SoundIsOn ? "SOUND: ON" : "SOUND: OFF");
    if (RichText* t = m_musicText.Get()) t->SetText(QVMusicSave::MusicIsOn ? "MUSIC: ON" : "MUSIC: OFF");
}

void UIPause::Resume() {
    if (!IsEnabled()) return;
    m_timer = 0.0f;
    Enable(false);
}

void UIPause::GoHome() {
    if (!IsEnabled()) return;
    m_timer = 0.0f;
    Enable(false);
    // The race is left as it stands: nothing is recorded, and the same round waits at home.
    LevelManager::LoadGame(false);
}
