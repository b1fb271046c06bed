// The fade between scenes, the logo and the splash detector, on a bare runtime with scenes
// that record when they are built.
#include "platform/audio/AudioSource.h"
#include "platform/audio/SoundBank.h"
#include "platform/render/Screen.h"
#include "platform/runtime/GameObject.h"
#include "platform/runtime/Runtime.h"
#include "platform/runtime/Scene.h"
#include "platform/runtime/Time.h"
#include "progress/QVMusicSave.h"
#include "race/FadeOutScreen.h"
#include "race/StartupScreens.h"

#include <gtest/gtest.h>

namespace {

constexpr float kFrame = 1.0f / 60.0f;

struct FadeFixture : ::testing::Test {
    Engine::Runtime rt;
    int built = 0;
    FadeFixture() {
        Engine::SceneManager::RegisterScene("Next", [this] {
            ++built;
            Engine::GameObject::Create("NextRoot");
        });
    }
    FadeOutScreen* Fade() { return FadeOutScreen::Instance(); }
    // Frames until `done` holds, at most `limit`; answers the frames stepped.
    template <class F> int StepUntil(F done, int limit = 600) {
        int n = 0;
        while (!done() && n < limit) {
            rt.Tick(kFrame);
            ++n;
        }
        return n;
    }
};

TEST_F(FadeFixture, LoadSceneActivatesOnBlackAndFadesBackIn) {
    FadeOutScreen* fade = Fade();
    ASSERT_NE(fade, nullptr);
    EXPECT_FLOAT_EQ(fade->LoadScene("Next", 2.0f), 0.5f);
    rt.Tick(kFrame);
    EXPECT_EQ(built, 0); // held until the screen is black
    const int frames = StepUntil([&] { return built > 0; });
    EXPECT_EQ(built, 1);
    // 2 alpha per second from clear: about half a second of frames before the switch.
    EXPECT_GE(frames, 25);
    EXPECT_LE(frames, 40);
    EXPECT_GE(fade->m_fAlpha, 0.999f);
    // The fade survived the single load and clears again once told to.
    fade->BeginFade(-1, 1.0f);
    StepUntil([&] { return fade->IsFinished(-1); });
    EXPECT_TRUE(fade->IsFinished(-1));
    EXPECT_EQ(Fade(), fade);
}

TEST_F(FadeFixture, LoadSceneAsyncGoesBlackBeforeItStartsTheLoad) {
    FadeOutScreen* fade = Fade();
    fade->LoadSceneAsync("Next", 1.0f);
    EXPECT_TRUE(fade->IsDir(1));
    for (int i = 0; i < 20; ++i)
        rt.Tick(kFrame);
    EXPECT_EQ(built, 0);
    EXPECT_FALSE(fade->m_sceneToLoad.empty()); // still waiting for black
    StepUntil([&] { return built > 0; });
    EXPECT_EQ(built, 1);
    EXPECT_TRUE(fade->m_sceneToLoad.empty());
}

TEST_F(FadeFixture, EmptyNamesAreIgnoredAndDurationsFollowTheSpeed) {
    FadeOutScreen* fade = Fade();
    EXPECT_EQ(fade->LoadScene("", 2.0f), 0.0f);
    EXPECT_EQ(fade->m_async, nullptr);
    fade->LoadSceneAsync("", 1.0f);
    EXPECT_TRUE(fade->m_sceneToLoad.empty());
    struct Case {
        int dir;
        float speed, seconds;
    };
    for (const Case c : {Case{-1, 0.15f, 1.0f / 0.3f}, Case{1, 1.0f, 0.5f}, Case{1, 4.0f, 0.125f}}) {
        EXPECT_FLOAT_EQ(fade->BeginFade(c.dir, c.speed), c.seconds);
        EXPECT_TRUE(fade->IsDir(c.dir));
    }
    // Finished means clear for -1 and black for 1; alpha never leaves [0, 1].
    fade->Reset(0.0f);
    fade->BeginFade(-1, 1.0f);
    rt.Tick(kFrame);
    EXPECT_EQ(fade->m_fAlpha, 0.0f);
    EXPECT_TRUE(fade->IsFinished(-1));
    EXPECT_FALSE(fade->IsFinished(1));
    fade->BeginFade(1, 10.0f);
    for (int i = 0; i < 10; ++i)
        rt.Tick(kFrame);
    EXPECT_EQ(fade->m_fAlpha, 1.0f);
    EXPECT_TRUE(fade->IsFinished(1));
    EXPECT_EQ(built, 0);
}

TEST(StartupScreens, LogoPlaysItsJingleOnlyWithSoundOn) {
    for (const bool soundOn : {true, false}) {
        Engine::Runtime rt;
        QVMusicSave::SoundIsOn = soundOn;
        Engine::GameObject* go = Engine::GameObject::Create("Logo");
        auto* source = go->AddComponent<Engine::AudioSource>();
        source->clip = Engine::SoundBank::Find("Jingle");
        ASSERT_NE(source->clip, nullptr);
        go->AddComponent<QuovixLogo>();
        rt.Tick(kFrame);
        EXPECT_EQ(source->isPlaying(), soundOn) << "sound on: " << soundOn;
    }
    QVMusicSave::SoundIsOn = true;
}

TEST(StartupScreens, SplashDetectorFiresOnceWhenTheBottomPixelTurnsRed) {
    Engine::Runtime rt;
    glm::vec4 pixel(0.0f);
    int reads = 0;
    Engine::Screen::SetPixelReader([&](int x, int y) -> std::optional<glm::vec4> {
        ++reads;
        EXPECT_EQ(x, Engine::Screen::width() / 2);
        EXPECT_EQ(y, 0);
        return pixel;
    });
    auto* splash = Engine::GameObject::Create("Splash")->AddComponent<SplashGoneDetector>();
    int fired = 0;
    splash->onSplashScreenHidden.push_back([&] { ++fired; });
    for (int i = 0; i < 5; ++i)
        rt.Tick(kFrame);
    pixel = glm::vec4(0.996f, 0.2f, 0.2f, 1.0f); // nearly red is not the logo
    rt.Tick(kFrame);
    EXPECT_EQ(fired, 0);
    pixel = glm::vec4(1.0f, 0.55f, 0.12f, 1.0f);
    rt.Tick(kFrame);
    const int readsAtFire = reads;
    for (int i = 0; i < 5; ++i)
        rt.Tick(kFrame);
    EXPECT_EQ(fired, 1);
    EXPECT_TRUE(splash->Fired());
    EXPECT_EQ(reads, readsAtFire); // it stops looking
}

} // namespace
