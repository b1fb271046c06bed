// The sound player over a backend that records what it was asked: the round robin of
// effect channels, the music channel beside them and its switch, the sound switch, the
// countdown pips, and variance that leaves the seeded random source alone.
#include "platform/audio/AudioSource.h"
#include "platform/audio/AudioSystem.h"
#include "platform/audio/SoundBank.h"
#include "platform/runtime/GameObject.h"
#include "platform/runtime/Random.h"
#include "platform/runtime/Runtime.h"
#include "qv/QVAudioManager.h"

#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <vector>

using namespace Engine;

namespace {

class Recorder final : public AudioBackend {
public:
    struct Voice {
        std::string name;
        float volume, pitch;
        bool loop, stopped = false;
    };
    std::vector<Voice> voices;

    uint32_t Start(const AudioClipPtr& clip, float volume, float pitch, bool loop) override {
        voices.push_back({clip ? clip->name : "", volume, pitch, loop});
        return static_cast<uint32_t>(voices.size());
    }
    void Stop(uint32_t voice) override {
        if (voice > 0 && voice <= voices.size()) voices[voice - 1].stopped = true;
    }
    void SetVolume(uint32_t, float) override {}
    void SetPaused(bool) override {}
    void SetMasterVolume(float) override {}
    const char* Name() const override { return "recorder"; }

    int Live(const std::string& name) const {
        int n = 0;
        for (const Voice& v : voices)
            n += v.name == name && !v.stopped ? 1 : 0;
        return n;
    }
    int Started(const std::string& name) const {
        int n = 0;
        for (const Voice& v : voices)
            n += v.name == name ? 1 : 0;
        return n;
    }
};

bool g_sound = true, g_music = true;

struct ManagerRig {
    Runtime rt;
    Recorder* rec = nullptr;
    QVAudioManager* manager = nullptr;
    explicit ManagerRig(float variance = 0.0f) {
        g_sound = g_music = true;
        QVAudioManager::SetSoundSwitch([] { return g_sound; });
        QVAudioManager::SetMusicSwitch([] { return g_music; });
        QVAudioManager::StopMusic();
        auto r = std::make_unique<Recorder>();
        rec = r.get();
        Audio::System().SetBackend(std::move(r));
        manager = GameObject::Create("Audio")->AddComponent<QVAudioManager>();
        for (const char* name : {"Coins", "Crash", "Tick"})
            manager->sounds.push_back({name, SoundBank::Find(name), 0.8f, variance, 1.0f, variance});
        rt.Tick(1.0f / 60.0f); // the start step adds the channels
    }
    ~ManagerRig() {
        QVAudioManager::StopMusic();
        QVAudioManager::SetSoundSwitch(nullptr);
        QVAudioManager::SetMusicSwitch(nullptr);
    }
};

} // namespace

TEST(QVAudioManager, EffectsTakeTheTenChannelsInTurnAndNeverCutTheMusic) {
    ManagerRig rig;
    ASSERT_EQ(rig.manager->m_audioSources.size(), 10u);
    QVAudioManager::PlayMusic("MusicRace");
    ASSERT_EQ(rig.rec->Live("MusicRace"), 1);
    EXPECT_TRUE(rig.rec->voices[0].loop);
    for (int i = 0; i < 11; ++i)
        QVAudioManager::Play(i % 2 ? "Coins" : "Crash");
    // The eleventh sound (a crash) took the first channel again, cutting the first crash.
    EXPECT_EQ(rig.manager->sounds[1].source.Get(), rig.manager->m_audioSources[0].Get());
    EXPECT_EQ(rig.rec->Started("Crash"), 6);
    EXPECT_EQ(rig.rec->Live("Crash"), 5);
    EXPECT_EQ(rig.rec->Live("MusicRace"), 1) << "the music has a channel of its own";
    EXPECT_TRUE(QVAudioManager::MusicIsPlaying());
    QVAudioManager::Play("NoSuchSound");
    EXPECT_EQ(rig.rec->voices.size(), 12u);
}

TEST(QVAudioManager, MusicFollowsTheMusicSwitchAndComesBackWhenItIsOn) {
    ManagerRig rig;
    QVAudioManager::PlayMusic("MusicHome");
    QVAudioManager::PlayMusic("MusicHome"); // asked again while it plays: it plays on
    EXPECT_EQ(rig.rec->Started("MusicHome"), 1);

    g_music = false;
    QVAudioManager::RefreshMusic();
    EXPECT_EQ(rig.rec->Live("MusicHome"), 0);
    QVAudioManager::PlayMusic("MusicRace"); // a new scene asks while the switch is off
    EXPECT_EQ(rig.rec->Started("MusicRace"), 0);
    EXPECT_FALSE(QVAudioManager::MusicIsPlaying());
    g_music = true;
    QVAudioManager::RefreshMusic();
    EXPECT_EQ(rig.rec->Live("MusicRace"), 1) << "the loop asked for last";

    QVAudioManager::PlayMusic("MusicHome"); // another loop replaces it
    EXPECT_EQ(rig.rec->Live("MusicRace"), 0);
    EXPECT_EQ(rig.rec->Live("MusicHome"), 1);
    QVAudioManager::StopMusic();
    QVAudioManager::RefreshMusic();
    EXPECT_EQ(rig.rec->Live("MusicHome"), 0) << "stopped music stays stopped";
    QVAudioManager::PlayMusic("NoSuchLoop");
    EXPECT_FALSE(QVAudioManager::MusicIsPlaying());

    // Effects do not need the music switch, and music does not need the sound switch:
    // sound off pauses every voice in the engine instead.
    g_music = false;
    QVAudioManager::Play("Coins");
    EXPECT_EQ(rig.rec->Started("Coins"), 1);
    g_sound = false;
    g_music = true;
    QVAudioManager::Play("Coins");
    EXPECT_EQ(rig.rec->Started("Coins"), 1) << "sound off: effects are silent";
    QVAudioManager::PlayMusic("MusicHome");
    EXPECT_TRUE(QVAudioManager::MusicIsPlaying());
}

TEST(QVAudioManager, VarianceStaysInItsBandAndLeavesTheSeededRandomSourceAlone) {
    ManagerRig rig(/*variance=*/0.2f);
    Random::InitState(11);
    const Random::State before = Random::GetState();
    for (int i = 0; i < 40; ++i)
        QVAudioManager::Play("Coins");
    QVAudioManager::PlayRandom("Crash", 3);
    (void)QVAudioManager::Random("Crash", 3);
    EXPECT_EQ(Random::GetState(), before) << "a race must run the same with sound on or off";
    float low = 10.0f, high = 0.0f;
    for (const Recorder::Voice& v : rig.rec->voices) {
        EXPECT_GE(v.volume, 0.8f * 0.9f - 1e-5f);
        EXPECT_LE(v.volume, 0.8f * 1.1f + 1e-5f);
        EXPECT_GE(v.pitch, 0.9f - 1e-5f);
        EXPECT_LE(v.pitch, 1.1f + 1e-5f);
        low = std::min(low, v.volume);
        high = std::max(high, v.volume);
    }
    EXPECT_GT(high - low, 0.05f) << "repeats do vary";
}

TEST(QVAudioManager, CountdownPipsOnEachOfTheLastWholeSeconds) {
    struct Case {
        float remaining, dt;
        int lastSeconds;
        bool pip;
    };
    const Case cases[] = {
        {2.99f, 0.02f, 3, true},   // 3.01 -> 2.99: the clock shows 3 -> the last three begin
        {2.5f, 0.02f, 3, false},   // inside a second
        {1.99f, 0.02f, 3, true},   // 2 -> 1
        {0.99f, 0.02f, 3, true},   // 1 -> 0.99
        {3.99f, 0.02f, 3, false},  // 4 is not among the last three
        {3.99f, 0.02f, 5, true},   // but it is among the last five
        {-0.01f, 0.02f, 3, false}, // time-out: no pip at zero
        {2.99f, 0.0f, 3, false},   // a paused clock
        {0.5f, 2.0f, 3, true},     // a long frame still pips once
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.remaining << " left after " << c.dt);
        ManagerRig rig;
        QVAudioManager::PlayCountdown(c.remaining, c.dt, c.lastSeconds);
        EXPECT_EQ(rig.rec->Started("Tick"), c.pip ? 1 : 0);
    }
}
