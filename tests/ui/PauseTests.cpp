// The pause box over a running race: Esc or a lost focus stops the clock and the sound; the
// box resumes the race or goes home; nothing else opens it.
#include "platform/audio/AudioSystem.h"
#include "platform/ui/Text.h"
#include "progress/QVMusicSave.h"
#include "tests/race/RaceFixture.h"
#include "ui/UIHandler.h"
#include "ui/UIPause.h"

namespace {

// Adds the pause box and the runner's position to the race fixture. The runner's z serves as the
// evidence that the race is moving or standing still.
class PauseTest : public RaceFixture {
protected:
    UIPause* Pause() const { return UIHandler::I->GetMenu<UIPause>(); }
    float RunnerZ() const { return P()->transform()->position().z; }
    void RaceASecond() {
        Boot(3);
        StartRace();
        // The condition is never true, so this simply runs the race for one second.
        RunUntil([] { return false; }, 1.0f);
        // Without this, a runner that never left the start would also pass the "did not move while
        // paused" check.
        ASSERT_GT(RunnerZ(), 1.0f) << "the race did not get going";
    }
};

TEST_F(PauseTest, EscStopsTheClockAndTheSoundAndEscResumes) {
    RaceASecond();
    Engine::InputScript::KeyPress(Engine::KeyCode::Escape);
    Frames(2);
    ASSERT_TRUE(UIPause::IsPaused());
    EXPECT_TRUE(Pause()->IsEnabled());
    EXPECT_EQ(Engine::Time::timeScale(), 0.0f);
    EXPECT_TRUE(Engine::AudioListener::pause());
    const float z = RunnerZ();
    // Frames go on being stepped with the time scale at 0, so the exact comparison below is valid:
    // no distance at all may be added.
    Frames(30);
    EXPECT_EQ(RunnerZ(), z) << "the runner moved while paused";

    Engine::InputScript::KeyPress(Engine::KeyCode::Escape);
    Frames(2);
    EXPECT_FALSE(UIPause::IsPaused());
    EXPECT_EQ(Engine::Time::timeScale(), 1.0f);
    EXPECT_FALSE(Engine::AudioListener::pause());
    Frames(30);
    EXPECT_GT(RunnerZ(), z);
}

TEST_F(PauseTest, ALostFocusPausesAndTheResumeButtonGoesOn) {
    RaceASecond();
    Engine::Application::SetFocused(false);
    Frames(2);
    ASSERT_TRUE(UIPause::IsPaused());
    // The lost focus lasts over many frames, and a pause that toggled on each of them would show
    // up as a resumed race.
    Frames(10); // still unfocused: one pause, no flicker
    Engine::Application::SetFocused(true);
    Frames(10);
    ASSERT_TRUE(UIPause::IsPaused()) << "getting focus back does not resume by itself";
    ASSERT_TRUE(TapButton(UIPause::RESUME_BUTTON));
    Frames(2);
    EXPECT_FALSE(UIPause::IsPaused());
    EXPECT_EQ(Engine::Time::timeScale(), 1.0f);
    EXPECT_TRUE(Lm()->m_isGameStarted);
}

TEST_F(PauseTest, HomeLeavesTheRaceAndTheSameRoundWaits) {
    // Level 3 and round 1, the pair that must still be stored after going home.
    Boot(3, 1);
    StartRace();
    RunUntil([] { return false; }, 1.0f);
    Engine::InputScript::KeyPress(Engine::KeyCode::Escape);
    Frames(2);
    ASSERT_TRUE(UIPause::IsPaused());
    // Held so that the wait below can tell the new level manager from the old one. It also waits
    // for the level, since a manager may exist before its level does.
    Engine::Ref<LevelManager> old = Lm();
    ASSERT_TRUE(TapButton(UIPause::HOME_BUTTON));
    ASSERT_TRUE(RunUntil([&] { return Lm() && Lm() != old.Get() && Lm()->GetLevel(); }, 5.0f));
    Frames(5);
    EXPECT_FALSE(UIPause::IsPaused());
    EXPECT_EQ(Engine::Time::timeScale(), 1.0f);
    EXPECT_FALSE(Lm()->m_isGameStarted);
    EXPECT_EQ(UserData::GetLastLevel(), 3);
    EXPECT_EQ(UserData::GetLastRound(), 1);
}

TEST_F(PauseTest, NothingPausesBeforeTheStart) {
    Boot(3);
    Frames(5);
    Engine::InputScript::KeyPress(Engine::KeyCode::Escape);
    Engine::Application::SetFocused(false);
    Frames(3);
    // Focus is given back before the checks because it is set through a static call and would
    // carry over into later tests.
    Engine::Application::SetFocused(true);
    EXPECT_FALSE(UIPause::IsPaused());
    EXPECT_EQ(Engine::Time::timeScale(), 1.0f);
}

} // namespace

namespace {

TEST_F(PauseTest, TheBoxSwitchesSoundAndMusicAndResumingKeepsTheSoundSwitch) {
    RaceASecond();
    Engine::InputScript::KeyPress(Engine::KeyCode::Escape);
    Frames(2);
    ASSERT_TRUE(UIPause::IsPaused());
    // The box's buttons toggle, so the expected OFF texts hold only if sound starts out on.
    ASSERT_TRUE(QVMusicSave::SoundIsOn);
    EXPECT_EQ(Pause()->m_soundText->text(), "SOUND: ON");
    ASSERT_TRUE(TapButton(UIPause::SOUND_BUTTON));
    EXPECT_FALSE(QVMusicSave::SoundIsOn);
    EXPECT_EQ(Pause()->m_soundText->text(), "SOUND: OFF");
    // The listener is now paused for two reasons, the open box and the sound switch. Resuming
    // removes only the first, which the check after the resume button shows.
    EXPECT_TRUE(Engine::AudioListener::pause());
    ASSERT_TRUE(TapButton(UIPause::MUSIC_BUTTON));
    EXPECT_FALSE(QVMusicSave::MusicIsOn);
    EXPECT_EQ(Pause()->m_musicText->text(), "MUSIC: OFF");

    ASSERT_TRUE(TapButton(UIPause::RESUME_BUTTON));
    EXPECT_FALSE(UIPause::IsPaused());
    EXPECT_TRUE(Engine::AudioListener::pause()) << "sound is off: the race goes on silent";
    // Back on for the tests after this one.
    QVMusicSave::ToggleSound();
    QVMusicSave::ToggleMusic();
    // With the race already running, turning sound back on is enough to release the listener.
    EXPECT_FALSE(Engine::AudioListener::pause());
}

} // namespace
