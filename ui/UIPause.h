#pragma once
// The pause box of a race: Esc (the phone's back key) while the race screen is the only page
// up, or the window losing focus, stops the game clock and the sound; the box resumes the race
// or goes home. It runs on the real clock, since the game clock stands still while it shows.
#include "ui/UIPage.h"

namespace Engine {
class RichText;
}

class UIPause : public UIPage {
public:
    static constexpr const char* RESUME_BUTTON = "ResumeButton";
    static constexpr const char* HOME_BUTTON = "HomeButton";
    static constexpr const char* SOUND_BUTTON = "SoundButton";
    static constexpr const char* MUSIC_BUTTON = "MusicButton";

    // The switches' labels ("SOUND: ON" and so on), refreshed when the box opens.
    Engine::Ref<Engine::RichText> m_soundText;
    Engine::Ref<Engine::RichText> m_musicText;

    // Called every frame of a running race: opens the box when the player asks for it.
    static void WatchRace();
    static bool IsPaused();

    void Update() override;
    void Enable(bool bEnable) override;
    void OnButtonClicked(Engine::Button* button) override;
    void OnBackButtonDown() override;

    void Resume();
    void GoHome();

private:
    void RefreshSwitches();
    float m_timeScaleBefore = 1.0f;
    bool m_paused = false;
};
