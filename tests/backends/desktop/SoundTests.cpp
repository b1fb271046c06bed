// The synthesised sound bank, and OpenAL playing it (OpenAL Soft's null driver stands in for
// a sound device in the tests: ALSOFT_DRIVERS=null).
#include "backends/desktop/OpenALBackend.h"
#include "platform/audio/AudioSource.h"
#include "platform/audio/AudioSystem.h"
#include "platform/audio/SoundBank.h"
#include "platform/runtime/GameObject.h"
#include "platform/runtime/Runtime.h"

#include <cmath>
#include <gtest/gtest.h>
#include <set>

using namespace Engine;

TEST(SoundBank, MakesEveryEffectTheGamePlays) {
    struct Case {
        const char* name;
        float minSeconds, maxSeconds;
    };
    const Case cases[] = {{"click", 0.02f, 0.1f}, {"Click", 0.02f, 0.1f},  {"Coins", 0.1f, 0.5f},
                          {"Crash", 0.2f, 1.0f},  {"Success", 0.3f, 1.0f}, {"Whoosh", 0.2f, 0.6f},
                          {"Tick", 0.01f, 0.1f},  {"Jingle", 0.5f, 1.2f},  {"Correct", 0.2f, 0.6f},
                          {"Wrong", 0.2f, 0.6f},  {"Coin", 0.05f, 0.2f},   {"Finish", 0.8f, 2.0f},
                          {"Lose", 0.6f, 1.5f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const AudioClipPtr clip = SoundBank::Find(c.name);
        ASSERT_TRUE(clip);
        EXPECT_EQ(clip->sampleRate, SoundBank::kSampleRate);
        EXPECT_GE(clip->length(), c.minSeconds);
        EXPECT_LE(clip->length(), c.maxSeconds);
        const size_t promised = clip->sampleCount();
        EXPECT_EQ(clip->samples().size(), promised); // the length played before they were made
        float peak = 0.0f;
        for (float s : clip->samples()) {
            ASSERT_TRUE(std::isfinite(s));
            peak = std::max(peak, std::fabs(s));
        }
        EXPECT_LE(peak, 1.0f);
        EXPECT_GT(peak, 0.3f); // audible
        // No click at either end.
        EXPECT_LT(std::fabs(clip->samples().front()), 0.01f);
        EXPECT_LT(std::fabs(clip->samples().back()), 0.01f);
    }
    EXPECT_EQ(SoundBank::All().size(), std::size(cases));
    EXPECT_EQ(SoundBank::Find("Coins"), SoundBank::Find("Coins")); // made once
    EXPECT_FALSE(SoundBank::Find("coins"));                        // names are exact
}

namespace {
// The strongest frequency of a clip's opening, by brute force over a band (Goertzel).
float Loudness(const AudioClip& clip, float hz, size_t n) {
    const float w = 2.0f * 3.14159265f * hz / static_cast<float>(clip.sampleRate);
    float s1 = 0.0f, s2 = 0.0f;
    for (size_t i = 0; i < std::min(n, clip.samples().size()); ++i) {
        const float s0 = clip.samples()[i] + 2.0f * std::cos(w) * s1 - s2;
        s2 = s1;
        s1 = s0;
    }
    return std::sqrt(s1 * s1 + s2 * s2 - 2.0f * std::cos(w) * s1 * s2);
}
} // namespace

TEST(SoundBank, RightAndWrongAnswersSoundApart) {
    // A bright chime against a low buzz: most of the chime's energy sits far above the buzz's.
    const AudioClipPtr right = SoundBank::Find("Correct"), wrong = SoundBank::Find("Wrong");
    ASSERT_TRUE(right && wrong);
    const size_t n = 4096;
    EXPECT_GT(Loudness(*right, 1046.5f, n), 10.0f * Loudness(*right, 165.0f, n));
    EXPECT_GT(Loudness(*wrong, 165.0f, n), 10.0f * Loudness(*wrong, 1046.5f, n));
}

TEST(SoundBank, MusicLoopsAreMadeOnDemandAndLoopWithoutASeam) {
    ASSERT_EQ(SoundBank::MusicNames().size(), 2u);
    for (const char* name : SoundBank::MusicNames()) {
        SCOPED_TRACE(name);
        const AudioClipPtr clip = SoundBank::Find(name);
        ASSERT_TRUE(clip);
        EXPECT_EQ(clip, SoundBank::Find(name)) << "made once";
        for (const AudioClipPtr& effect : SoundBank::All())
            EXPECT_NE(effect->name, clip->name) << "not built with the effects at start-up";
        EXPECT_EQ(clip->sampleRate, SoundBank::kMusicSampleRate);
        EXPECT_GE(clip->length(), 5.0f);
        EXPECT_LE(clip->length(), 15.0f);
        float peak = 0.0f, jump = 0.0f, quietest = 1.0f;
        for (size_t i = 0; i < clip->samples().size(); ++i) {
            const float s = clip->samples()[i];
            ASSERT_TRUE(std::isfinite(s));
            peak = std::max(peak, std::fabs(s));
            if (i > 0) jump = std::max(jump, std::fabs(s - clip->samples()[i - 1]));
        }
        // Loud in every second, so the loop never drops out.
        const size_t second = static_cast<size_t>(clip->sampleRate);
        for (size_t at = 0; at + second <= clip->samples().size(); at += second) {
            float loud = 0.0f;
            for (size_t i = at; i < at + second; ++i)
                loud = std::max(loud, std::fabs(clip->samples()[i]));
            quietest = std::min(quietest, loud);
        }
        EXPECT_LE(peak, 1.0f);
        EXPECT_GT(quietest, 0.1f);
        // Notes ringing past the end carry on at the start: the step round the seam is as
        // small as a step between neighbours inside the loop.
        EXPECT_LT(std::fabs(clip->samples().front() - clip->samples().back()), 0.05f)
            << "largest inside " << jump;
    }
    EXPECT_FALSE(SoundBank::Find("Music"));
}

namespace {
std::unique_ptr<Desktop::OpenALBackend> OpenOrSkip(std::string& reason) {
    return Desktop::OpenALBackend::Open(&reason);
}
} // namespace

TEST(OpenAL, PlaysStopsAndPausesVoices) {
    std::string reason;
    auto al = OpenOrSkip(reason);
    if (!al) GTEST_SKIP() << reason << " (the tests set ALSOFT_DRIVERS=null)";
    const AudioClipPtr crash = SoundBank::Find("Crash");
    EXPECT_EQ(al->Start(nullptr, 1.0f, 1.0f, false), 0u);
    EXPECT_EQ(al->Start(std::make_shared<AudioClip>(), 1.0f, 1.0f, false), 0u); // no samples

    const uint32_t a = al->Start(crash, 1.0f, 1.0f, true);
    const uint32_t b = al->Start(crash, 0.5f, 1.5f, false);
    ASSERT_NE(a, 0u);
    ASSERT_NE(b, 0u);
    EXPECT_NE(a, b);
    EXPECT_EQ(al->PlayingVoices(), 2);
    al->SetPaused(true);
    EXPECT_EQ(al->PlayingVoices(), 2); // paused voices are kept
    al->SetPaused(false);
    al->Stop(a);
    EXPECT_EQ(al->PlayingVoices(), 1);
    al->Stop(a); // twice, and unknown voices, are harmless
    al->Stop(9999);
    al->SetVolume(9999, 0.5f);
    al->SetMasterVolume(NAN);
    al->Stop(b);
    EXPECT_EQ(al->PlayingVoices(), 0);
}

TEST(OpenAL, TheOldestVoiceMakesWayWhenAllAreBusy) {
    std::string reason;
    auto al = OpenOrSkip(reason);
    if (!al) GTEST_SKIP() << reason;
    const AudioClipPtr loop = SoundBank::Find("Whoosh");
    std::set<uint32_t> ids;
    uint32_t first = 0;
    for (int i = 0; i < Desktop::OpenALBackend::kMaxVoices + 5; ++i) {
        const uint32_t v = al->Start(loop, 1.0f, 1.0f, true);
        ASSERT_NE(v, 0u);
        if (i == 0) first = v;
        ids.insert(v);
    }
    EXPECT_EQ(ids.size(), static_cast<size_t>(Desktop::OpenALBackend::kMaxVoices + 5));
    EXPECT_EQ(al->PlayingVoices(), Desktop::OpenALBackend::kMaxVoices);
    al->SetVolume(first, 0.0f); // its source plays something else now; the old id is dead
    al->Stop(first);
    EXPECT_EQ(al->PlayingVoices(), Desktop::OpenALBackend::kMaxVoices);
}

TEST(OpenAL, SourcesPlayThroughTheAudioSystem) {
    std::string reason;
    auto al = OpenOrSkip(reason);
    if (!al) GTEST_SKIP() << reason;
    Desktop::OpenALBackend* raw = al.get();
    Runtime runtime;
    Audio::System().SetBackend(std::move(al));
    EXPECT_STREQ(Audio::System().backend().Name(), "openal");
    GameObject* go = GameObject::Create("Speaker");
    auto* source = go->AddComponent<AudioSource>();
    source->clip = SoundBank::Find("Success");
    source->loop = true;
    source->Play();
    EXPECT_EQ(raw->PlayingVoices(), 1);
    go->SetActive(false); // a disabled source stops its voice
    EXPECT_EQ(raw->PlayingVoices(), 0);
}
