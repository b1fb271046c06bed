// Sound channels over a backend that records what it was asked: how long a clip plays (on
// the unscaled clock, faster with pitch), loops, delays, mute and pause, and what stops it.
#include "platform/audio/AudioSource.h"
#include "platform/audio/AudioSystem.h"
#include "platform/audio/SoundBank.h"
#include "platform/runtime/GameObject.h"
#include "platform/runtime/Random.h"
#include "platform/runtime/Runtime.h"
#include "platform/runtime/Template.h"
#include "platform/runtime/Time.h"

#include <gtest/gtest.h>
#include <memory>
#include <vector>

using namespace Engine;

namespace {

// One frame at 60 per second. Measured play times come in whole multiples of this, which is why
// the checks on them allow a frame or so of error.
constexpr float kStep = 1.0f / 60.0f;

// Keeps every voice it was asked to start, in order, and never removes one. A stopped voice is
// only marked, so a voice number stays a valid index for the whole test and the count of voices is
// the count of starts.
class RecordingBackend final : public AudioBackend {
public:
    struct Voice {
        AudioClipPtr clip;
        float volume, pitch;
        bool loop, stopped = false;
    };
    std::vector<Voice> voices;
    bool paused = false;
    float master = 1.0f;

    uint32_t Start(const AudioClipPtr& clip, float volume, float pitch, bool loop) override {
        voices.push_back({clip, volume, pitch, loop});
        // The number is the position plus one: the first voice gets 1, the second 2. Zero is never
        // handed out, and Stop relies on that.
        return static_cast<uint32_t>(voices.size());
    }
    void Stop(uint32_t voice) override {
        if (voice > 0 && voice <= voices.size()) voices[voice - 1].stopped = true;
    }
    void SetVolume(uint32_t, float) override {}
    void SetPaused(bool p) override { paused = p; }
    void SetMasterVolume(float v) override { master = v; }
    const char* Name() const override { return "recording"; }
    // Counts voices that were never told to stop. A clip that has run its length still counts
    // until the source calls Stop, so this shows whether voices are released.
    int Live() const {
        int n = 0;
        for (const Voice& v : voices)
            n += v.stopped ? 0 : 1;
        return n;
    }
};

AudioClipPtr Clip(float seconds) {
    auto c = std::make_shared<AudioClip>();
    c->name = "tone";
    // The sample count is seconds times the clip's own rate, cut to a whole number, so the clip's
    // length comes out as asked to within one sample. The samples hold a constant level since only
    // the length matters to the tests.
    c->SetSamples(
        std::vector<float>(static_cast<size_t>(seconds * static_cast<float>(c->sampleRate)), 0.25f));
    return c;
}

// Sets up a runtime with a recording backend. The runtime member is built before the constructor
// body runs, so it exists when the backend is installed. Pause and volume are set to known values
// first, because they are reached through static calls and not through this rig.
struct AudioRig {
    Runtime rt;
    RecordingBackend* backend = nullptr;
    AudioRig() {
        AudioListener::SetPause(false);
        AudioListener::SetVolume(1.0f);
        auto b = std::make_unique<RecordingBackend>();
        // The plain pointer must be taken before the move, which leaves b empty. It does not own
        // the backend and is good only while the audio system keeps this one installed.
        backend = b.get();
        Audio::System().SetBackend(std::move(b));
    }
    ~AudioRig() { AudioListener::SetPause(false); }
    AudioSource* Source(AudioClipPtr clip) {
        auto* s = GameObject::Create("Speaker")->AddComponent<AudioSource>();
        s->clip = std::move(clip);
        return s;
    }
    // Frames until the source stops; seconds of play (-1: still playing after `limit`).
    float PlayTime(AudioSource* s, float limit) {
        // Time is counted from the first tick, so the result includes the tick on which the source
        // was found stopped: a source that ends during the 30th tick gives about 0.5.
        for (float t = kStep; t <= limit; t += kStep) {
            rt.Tick(kStep);
            if (!s->isPlaying()) return t;
        }
        return -1.0f;
    }
};

} // namespace

// First in the file: the bank is made once per process, on first use.
TEST(SoundBank, MakingTheBankLeavesTheEngineRandomSourceAlone) {
    // A bank made from the seeded source would shift every race after the first sound.
    Random::InitState(5);
    // All four words of the state are compared afterwards, so even a single draw from the shared
    // source while clips or music are made would show.
    const Random::State before = Random::GetState();
    ASSERT_FALSE(SoundBank::All().empty());
    for (const AudioClipPtr& clip : SoundBank::All())
        ASSERT_FALSE(clip->samples().empty());
    for (const char* name : SoundBank::MusicNames())
        ASSERT_FALSE(SoundBank::Find(name)->samples().empty());
    const Random::State after = Random::GetState();
    EXPECT_EQ(before.x, after.x);
    EXPECT_EQ(before.y, after.y);
    EXPECT_EQ(before.z, after.z);
    EXPECT_EQ(before.w, after.w);
}

TEST(AudioClip, ADeferredClipKnowsItsLengthAndIsMadeOnceWhenItsSamplesAreFirstRead) {
    AudioRig rig;
    int makes = 0;
    auto clip = std::make_shared<AudioClip>();
    // The maker is handed a buffer already sized to the promised count, which is why it can fill
    // by samples.size(). With the clip's default rate, 22050 samples make half a second, known
    // before any sample exists.
    clip->Defer(22050, [&makes](std::vector<float>& samples) {
        ++makes;
        samples.assign(samples.size(), 0.5f);
    });
    EXPECT_FLOAT_EQ(clip->length(), 0.5f);
    AudioSource* s = rig.Source(clip);
    s->Play();
    EXPECT_NEAR(rig.PlayTime(s, 2.0f), 0.5f, kStep); // played out on its length alone
    // Playing needs only the length, and the recording backend never reads samples, so the maker
    // has not run yet.
    EXPECT_EQ(makes, 0);
    EXPECT_FALSE(clip->made());
    // The first read runs the maker and the reads after it use the kept result, so the count stays
    // at 1.
    EXPECT_EQ(clip->samples(), std::vector<float>(22050, 0.5f));
    EXPECT_EQ(clip->samples().size(), 22050u);
    EXPECT_EQ(makes, 1);

    // A maker that breaks its promise cannot change a length the game has already used.
    auto wrong = std::make_shared<AudioClip>();
    // The maker returns 30 samples where 100 were promised. The clip must keep its 100: index 29
    // is the last one made and index 30 the first filled with silence.
    wrong->Defer(100, [](std::vector<float>& samples) { samples.assign(30, 1.0f); });
    EXPECT_EQ(wrong->samples().size(), 100u);
    EXPECT_EQ(wrong->samples()[29], 1.0f);
    EXPECT_EQ(wrong->samples()[30], 0.0f);
}

TEST(AudioSource, PlaysItsClipForItsLengthOverPitchOnTheUnscaledClock) {
    struct Case {
        float pitch;
        bool loop;
        float timeScale;
        float seconds; // -1: never stops by itself
    };
    // Expected time is 0.5 divided by pitch: pitch 2 gives 0.25 and pitch 0.5 gives 1. The time
    // scale of 3 must not shorten that last case to a third of a second.
    const Case cases[] = {
        {1.0f, false, 1.0f, 0.5f}, {2.0f, false, 1.0f, 0.25f},
        {1.0f, false, 0.0f, 0.5f}, // a paused game still finishes its sounds
        {0.5f, false, 3.0f, 1.0f}, {1.0f, true, 1.0f, -1.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message()
                     << "pitch " << c.pitch << " loop " << c.loop << " scale " << c.timeScale);
        AudioRig rig;
        Time::SetTimeScale(c.timeScale);
        AudioSource* s = rig.Source(Clip(0.5f));
        s->pitch = c.pitch;
        s->loop = c.loop;
        s->volume = 0.7f;
        s->Play();
        ASSERT_EQ(rig.backend->voices.size(), 1u);
        EXPECT_FLOAT_EQ(rig.backend->voices[0].volume, 0.7f);
        EXPECT_FLOAT_EQ(rig.backend->voices[0].pitch, c.pitch);
        EXPECT_EQ(rig.backend->voices[0].loop, c.loop);
        const float played = rig.PlayTime(s, 3.0f);
        if (c.seconds < 0.0f) {
            // An exact comparison is right here, since PlayTime returns the literal -1 when the
            // limit runs out.
            EXPECT_EQ(played, -1.0f);
            EXPECT_GE(s->time(), 0.0f);
            EXPECT_LT(s->time(), 0.5f) << "a loop wraps round";
        } else {
            // The end is noticed only on a tick, up to a frame late, and the added-up steps round
            // a little, hence one and a half frames.
            EXPECT_NEAR(played, c.seconds, 1.5f * kStep);
            EXPECT_TRUE(rig.backend->voices[0].stopped) << "its voice is let go";
        }
        Time::SetTimeScale(1.0f);
    }
}

TEST(AudioSource, DelayedPlayWaitsThenStartsItsVoice) {
    AudioRig rig;
    AudioSource* s = rig.Source(Clip(0.2f));
    s->PlayDelayed(0.3f);
    EXPECT_TRUE(s->isPlaying());
    // While the source waits, its time is minus the delay still to run, and it already counts as
    // playing.
    EXPECT_FLOAT_EQ(s->time(), -0.3f);
    float waited = 0.0f;
    // The bound of one second ends the loop if the voice never starts, so a failure shows as a
    // wrong wait and not as a hang.
    while (rig.backend->voices.empty() && waited < 1.0f) {
        rig.rt.Tick(kStep);
        waited += kStep;
    }
    EXPECT_NEAR(waited, 0.3f, 1.5f * kStep);
    // The measurement begins only after the voice has started, so it covers the clip alone and
    // must not include the 0.3 of delay.
    EXPECT_NEAR(rig.PlayTime(s, 1.0f), 0.2f, 1.5f * kStep) << "the whole clip after the delay";

    s->PlayDelayed(0.0f); // no delay plays at once
    EXPECT_EQ(rig.backend->voices.size(), 2u);
    s->PlayDelayed(0.5f); // a new request replaces the running one
    // Index 1 is the voice started by the call with no delay. It must stop when the new request is
    // made, not when the new delay ends.
    EXPECT_TRUE(rig.backend->voices[1].stopped);
}

TEST(AudioSource, MutePauseAndSwitchingOffHoldOrStopTheSound) {
    AudioRig rig;
    AudioSource* muted = rig.Source(Clip(0.5f));
    muted->mute = true;
    muted->Play();
    EXPECT_TRUE(rig.backend->voices.empty()) << "a muted source makes no voice";
    EXPECT_NEAR(rig.PlayTime(muted, 2.0f), 0.5f, 1.5f * kStep) << "but keeps time as if it played";

    AudioSource* s = rig.Source(Clip(0.5f));
    s->Play();
    rig.rt.Tick(kStep);
    AudioListener::SetPause(true);
    EXPECT_TRUE(rig.backend->paused);
    // Sixty paused ticks would be longer than the half-second clip, so a source that went on
    // counting would have ended by then. The later comparison is exact because nothing may be
    // added at all.
    const float at = s->time();
    for (int i = 0; i < 60; ++i)
        rig.rt.Tick(kStep);
    EXPECT_EQ(s->time(), at) << "paused sound holds its place";
    AudioListener::SetPause(false);
    EXPECT_FALSE(rig.backend->paused);

    s->gameObject()->SetActive(false);
    EXPECT_FALSE(s->isPlaying());
    EXPECT_EQ(rig.backend->Live(), 0);
    s->Play();
    EXPECT_FALSE(s->isPlaying()) << "an inactive object plays nothing";
    s->gameObject()->SetActive(true);
    // Played again so that there is a live voice for the destruction to stop; the tick after it
    // gives the destruction a frame to take effect.
    s->Play();
    Object::Destroy(s->gameObject());
    rig.rt.Tick(kStep);
    EXPECT_EQ(rig.backend->Live(), 0) << "destroyed with its object";

    AudioSource* empty = rig.Source(nullptr);
    empty->Play();
    EXPECT_FALSE(empty->isPlaying());

    // Volume is clamped to 1 before it reaches the backend, so 3 arrives as 1 while 0.25 passes
    // through unchanged.
    AudioListener::SetVolume(3.0f);
    EXPECT_FLOAT_EQ(AudioListener::volume(), 1.0f);
    EXPECT_FLOAT_EQ(rig.backend->master, 1.0f);
    AudioListener::SetVolume(0.25f);
    EXPECT_FLOAT_EQ(rig.backend->master, 0.25f);
    AudioListener::SetVolume(1.0f);
}

TEST(AudioSource, PlayOnAwakeStartsAtCreation) {
    AudioRig rig;
    GameObject* go = nullptr;
    {
        BuildScope scope; // fields are set before the source wakes, as a scene builds it
        go = GameObject::Create("Speaker");
        auto* s = go->AddComponent<AudioSource>();
        s->clip = Clip(0.1f);
        s->playOnAwake = true;
    }
    // No tick has run since the scope closed, so the source must have woken and started as the
    // scope ended.
    EXPECT_TRUE(go->GetComponent<AudioSource>()->isPlaying());
    EXPECT_EQ(rig.backend->voices.size(), 1u);
}

TEST(SilentAudioBackend, HandsOutVoicesAndStandsInForNoBackend) {
    Runtime rt;
    SilentAudioBackend silent;
    const uint32_t a = silent.Start(Clip(0.1f), 1.0f, 1.0f, false);
    // A null clip still gets its own voice number, different from the first.
    const uint32_t b = silent.Start(nullptr, 1.0f, 1.0f, false);
    EXPECT_GT(a, 0u);
    EXPECT_NE(a, b);
    // Passing null must leave a usable backend installed, so callers need no check for a missing
    // one.
    Audio::System().SetBackend(nullptr);
    EXPECT_STREQ(Audio::System().backend().Name(), "silent");
    // Game logic that waits for a sound to end works the same without a device.
    auto* s = GameObject::Create("Speaker")->AddComponent<AudioSource>();
    s->clip = SoundBank::Find("Crash");
    ASSERT_TRUE(s->clip);
    s->Play();
    EXPECT_TRUE(s->isPlaying());
    // Runs a tenth of a second past the clip's length, so the last partial frame cannot leave the
    // source still playing.
    for (float t = 0.0f; t < s->clip->length() + 0.1f; t += kStep)
        rt.Tick(kStep);
    EXPECT_FALSE(s->isPlaying());
}
