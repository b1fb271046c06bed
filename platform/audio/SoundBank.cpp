#include "platform/audio/SoundBank.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

namespace Engine {
namespace {

constexpr float kTau = 6.28318530718f;
constexpr float kRate = static_cast<float>(SoundBank::kSampleRate);

// A fixed-seed generator, so every run makes the very same noise.
struct Noise {
    uint32_t state = 0x2545F491u;
    float Next() {
        state = state * 1664525u + 1013904223u;
        return static_cast<float>(state >> 8) / 8388608.0f - 1.0f;
    }
};

// `seconds` of sound from f(t), made when first heard: the ends fade (2 ms) so nothing
// clicks, and the loudest sample is scaled to `peak`.
AudioClipPtr Make(std::string name, float seconds, float peak, std::function<float(float)> f) {
    auto clip = std::make_shared<AudioClip>();
    clip->name = std::move(name);
    clip->sampleRate = SoundBank::kSampleRate;
    clip->Defer(static_cast<size_t>(seconds * kRate), [peak, f = std::move(f)](std::vector<float>& samples) {
        const size_t n = samples.size();
        float loudest = 0.0f;
        for (size_t i = 0; i < n; ++i) {
            const float s = f(static_cast<float>(i) / kRate);
            samples[i] = s;
            loudest = std::max(loudest, std::fabs(s));
        }
        const size_t fade = std::min(n / 2, static_cast<size_t>(0.002f * kRate));
        for (size_t i = 0; i < fade; ++i) {
            const float g = static_cast<float>(i) / static_cast<float>(fade);
            samples[i] *= g;
            samples[n - 1 - i] *= g;
        }
        if (loudest > 0.0f)
            for (float& s : samples)
                s *= peak / loudest;
    });
    return clip;
}

float Tone(float hz, float t) { return std::sin(kTau * hz * t); }
float Triangle(float hz, float t) {
    const float p = hz * t - std::floor(hz * t);
    return 4.0f * std::fabs(p - 0.5f) - 1.0f;
}

std::vector<AudioClipPtr> Build() {
    std::vector<AudioClipPtr> bank;
    auto click = [](float t) { return std::exp(-t * 120.0f) * (Tone(1800.0f, t) + 0.3f * Tone(3600.0f, t)); };
    bank.push_back(Make("click", 0.04f, 0.5f, click));
    bank.push_back(Make("Click", 0.04f, 0.5f, click));

    bank.push_back(Make("Coins", 0.26f, 0.6f, [](float t) {
        // B5, then E6 a little later: the classic pickup.
        const float a = Tone(988.0f, t) + 0.4f * Tone(1976.0f, t);
        const float b = t > 0.07f ? Tone(1319.0f, t) + 0.4f * Tone(2638.0f, t) : 0.0f;
        return (t < 0.07f ? a * std::exp(-t * 25.0f) : 0.0f) + b * std::exp(-(t - 0.07f) * 14.0f);
    }));

    bank.push_back(Make("Crash", 0.5f, 0.8f, [noise = Noise(), low = 0.0f](float t) mutable {
        // Low-passed noise for the smash, a falling sine for the thump.
        low += 0.25f * (noise.Next() - low);
        const float thump = Tone(90.0f - 50.0f * t, t) * std::exp(-t * 9.0f);
        return 0.8f * low * std::exp(-t * 7.0f) + thump;
    }));

    bank.push_back(Make("Success", 0.62f, 0.6f, [](float t) {
        const float notes[4] = {523.25f, 659.25f, 783.99f, 1046.5f}; // C5 E5 G5 C6
        const int k = std::min(3, static_cast<int>(t / 0.09f));
        const float start = 0.09f * static_cast<float>(k);
        const float decay = k == 3 ? 4.0f : 18.0f; // the last note rings
        return Triangle(notes[k], t) * std::exp(-(t - start) * decay);
    }));

    bank.push_back(Make("Whoosh", 0.36f, 0.5f, [noise = Noise(), low = 0.0f](float t) mutable {
        // Noise through a filter that opens and closes, under a bell-shaped swell.
        const float shape = std::sin(3.14159265f * t / 0.36f);
        low += (0.02f + 0.3f * shape) * (noise.Next() - low);
        return low * shape * shape;
    }));

    bank.push_back(Make("Tick", 0.03f, 0.5f, [](float t) {
        const float square = Tone(1000.0f, t) > 0.0f ? 1.0f : -1.0f;
        return std::exp(-t * 90.0f) * (0.6f * square + 0.4f * Tone(2000.0f, t));
    }));
    // The maker's logo jingle: three bell notes going up, the last one left to ring.
    bank.push_back(Make("Jingle", 0.9f, 0.55f, [](float t) {
        const float notes[] = {659.25f, 830.61f, 987.77f};
        float s = 0.0f;
        for (int k = 0; k < 3; ++k) {
            const float at = t - 0.14f * static_cast<float>(k);
            if (at < 0.0f) continue;
            const float ring = k == 2 ? 3.0f : 9.0f;
            s += std::exp(-at * ring) * (Tone(notes[k], at) + 0.25f * Tone(2.0f * notes[k], at));
        }
        return s;
    }));

    // A right answer: two bell notes a fourth apart, going up.
    bank.push_back(Make("Correct", 0.42f, 0.6f, [](float t) {
        float s = 0.0f;
        const float notes[2] = {1046.5f, 1396.9f}; // C6 F6
        for (int k = 0; k < 2; ++k) {
            const float at = t - 0.08f * static_cast<float>(k);
            if (at < 0.0f) continue;
            s += std::exp(-at * (k == 1 ? 7.0f : 16.0f)) *
                 (Tone(notes[k], at) + 0.3f * Tone(2.0f * notes[k], at));
        }
        return s;
    }));

    // A wrong answer: two short low buzzes, the second lower, from a few saw harmonics.
    bank.push_back(Make("Wrong", 0.44f, 0.55f, [](float t) {
        const bool second = t >= 0.2f;
        const float at = second ? t - 0.2f : t;
        if (at > 0.18f) return 0.0f;
        const float hz = second ? 138.0f : 165.0f;
        float saw = 0.0f;
        for (int h = 1; h <= 6; ++h)
            saw += Tone(hz * static_cast<float>(h), at) / static_cast<float>(h);
        const float gate = std::min(1.0f, at / 0.005f) * std::min(1.0f, (0.18f - at) / 0.02f);
        return 0.7f * saw * gate * std::exp(-at * 4.0f);
    }));

    // One coin arriving: a single short ping.
    bank.push_back(Make("Coin", 0.12f, 0.45f, [](float t) {
        return std::exp(-t * 30.0f) * (Tone(1975.5f, t) + 0.35f * Tone(3951.0f, t)); // B6
    }));

    // The fanfare: three quick notes up, then the major chord held.
    bank.push_back(Make("Finish", 1.3f, 0.65f, [](float t) {
        auto brass = [](float hz, float at) {
            float s = 0.0f;
            for (int h = 1; h <= 5; ++h)
                s += Tone(hz * static_cast<float>(h), at) / static_cast<float>(h * h);
            return s * std::min(1.0f, at / 0.015f);
        };
        const float run[3] = {392.0f, 523.25f, 659.25f}; // G4 C5 E5
        float s = 0.0f;
        for (int k = 0; k < 3; ++k) {
            const float at = t - 0.11f * static_cast<float>(k);
            if (at >= 0.0f && at < 0.11f) s += brass(run[k], at) * std::exp(-at * 6.0f);
        }
        const float at = t - 0.33f;
        if (at >= 0.0f) {
            const float chord[3] = {523.25f, 659.25f, 783.99f}; // C5 E5 G5
            const float swell = std::exp(-at * 2.2f);
            for (float hz : chord)
                s += 0.6f * brass(hz, at) * swell;
        }
        return s;
    }));

    // A lost race: three falling notes, the last one drooping.
    bank.push_back(Make("Lose", 1.1f, 0.55f, [](float t) {
        const float notes[3] = {392.0f, 369.99f, 349.23f}; // G4 F#4 F4
        const int k = std::min(2, static_cast<int>(t / 0.22f));
        const float at = t - 0.22f * static_cast<float>(k);
        const float hz = k == 2 ? notes[2] * (1.0f - 0.06f * std::min(at, 0.6f)) : notes[k];
        const float env = k == 2 ? std::exp(-at * 2.5f) : std::exp(-at * 5.0f);
        return env * (Triangle(hz, at) + 0.3f * Tone(2.0f * hz, at)) * std::min(1.0f, at / 0.01f);
    }));
    return bank;
}

// ---- music

float Midi(int note) { return 440.0f * std::pow(2.0f, static_cast<float>(note - 69) / 12.0f); }

// Notes mixed into a looping buffer: a note that runs past the end carries on at the start,
// so the loop has no seam. Oscillators are rotating phasors, cheap enough to build at once.
class Score {
public:
    enum class Voice { Pluck, Bass, Pad, Kick, Hat };

    explicit Score(std::vector<float>& samples) : m_samples(samples) {}

    void Note(float at, float length, float hz, float gain, Voice voice) {
        const float rate = static_cast<float>(SoundBank::kMusicSampleRate);
        const size_t n = m_samples.size();
        const size_t start = static_cast<size_t>(at * rate);
        const size_t count = static_cast<size_t>(length * rate);
        const float step = kTau * hz / rate;
        float c = 1.0f, s = 0.0f; // the phasor at angle 0
        const float dc = std::cos(step), ds = std::sin(step);
        float low = 0.0f;
        for (size_t i = 0; i < count; ++i) {
            const float t = static_cast<float>(i) / rate;
            const float release = std::min(1.0f, (length - t) / 0.02f);
            float v = 0.0f;
            switch (voice) {
            case Voice::Pluck:
                v = (s + 0.35f * 2.0f * s * c) * std::exp(-t * 5.0f) * std::min(1.0f, t / 0.004f);
                break;
            case Voice::Bass:
                v = (s + 0.2f * 2.0f * s * c) * std::exp(-t * 2.5f) * std::min(1.0f, t / 0.01f);
                break;
            case Voice::Pad: v = s * std::min(1.0f, t / 0.4f); break;
            case Voice::Kick: {
                // Falling pitch: the phasor is stepped by a shrinking angle below.
                v = s * std::exp(-t * 18.0f);
                break;
            }
            case Voice::Hat:
                low += 0.5f * (m_noise.Next() - low);
                v = (m_noise.Next() - low) * std::exp(-t * 70.0f);
                break;
            }
            m_samples[(start + i) % n] += gain * v * std::max(release, 0.0f);
            if (voice == Voice::Kick) {
                const float a = kTau * (50.0f + 90.0f * std::exp(-t * 30.0f)) / rate;
                const float nc = c * std::cos(a) - s * std::sin(a);
                s = s * std::cos(a) + c * std::sin(a);
                c = nc;
            } else {
                const float nc = c * dc - s * ds;
                s = s * dc + c * ds;
                c = nc;
            }
        }
    }

    void Finish(float peak) {
        float loudest = 0.0f;
        for (float v : m_samples)
            loudest = std::max(loudest, std::fabs(v));
        if (loudest > 0.0f)
            for (float& v : m_samples)
                v *= peak / loudest;
    }

private:
    std::vector<float>& m_samples;
    Noise m_noise;
};

// Four bars round a chord loop; chords as three MIDI notes.
struct Chord {
    int notes[3];
};

constexpr float kHomeBeat = 60.0f / 96.0f;
constexpr float kRaceBeat = 60.0f / 128.0f;

void ComposeHome(Score& score) {
    constexpr float kBeat = kHomeBeat;
    const Chord chords[4] = {{{60, 64, 67}}, {{57, 60, 64}}, {{53, 57, 60}}, {{55, 59, 62}}}; // C Am F G
    using V = Score::Voice;
    const int arp[8] = {0, 1, 2, 1, 0, 2, 1, 2};
    for (int bar = 0; bar < 4; ++bar) {
        const Chord& ch = chords[bar];
        const float at = 4.0f * kBeat * static_cast<float>(bar);
        for (int n : ch.notes)
            score.Note(at, 4.0f * kBeat, Midi(n), 0.07f, V::Pad);
        score.Note(at, 2.0f * kBeat, Midi(ch.notes[0] - 24), 0.45f, V::Bass);
        score.Note(at + 2.0f * kBeat, 2.0f * kBeat, Midi(ch.notes[0] - 12), 0.3f, V::Bass);
        for (int k = 0; k < 8; ++k)
            score.Note(at + 0.5f * kBeat * static_cast<float>(k), 0.9f * kBeat, Midi(ch.notes[arp[k]] + 12),
                       k % 2 == 0 ? 0.28f : 0.2f, V::Pluck);
    }
}

void ComposeRace(Score& score) {
    constexpr float kBeat = kRaceBeat;
    const Chord chords[4] = {{{57, 60, 64}}, {{53, 57, 60}}, {{60, 64, 67}}, {{55, 59, 62}}}; // Am F C G
    using V = Score::Voice;
    const int arp[8] = {0, 1, 2, 1, 2, 1, 0, 1};
    // A little hook over the chords, in steps of the scale (MIDI notes, 0 for a rest).
    const int hook[4][4] = {{76, 74, 72, 74}, {72, 0, 69, 72}, {79, 76, 74, 76}, {74, 71, 74, 0}};
    for (int bar = 0; bar < 4; ++bar) {
        const Chord& ch = chords[bar];
        const float at = 4.0f * kBeat * static_cast<float>(bar);
        for (int beat = 0; beat < 4; ++beat) {
            const float b = at + kBeat * static_cast<float>(beat);
            score.Note(b, 0.35f, 0.0f, 0.8f, V::Kick);
            score.Note(b + 0.5f * kBeat, 0.06f, 0.0f, 0.12f, V::Hat);
            if (hook[bar][beat]) score.Note(b, 0.9f * kBeat, Midi(hook[bar][beat]), 0.2f, V::Pluck);
        }
        for (int k = 0; k < 8; ++k) {
            const float e = at + 0.5f * kBeat * static_cast<float>(k);
            score.Note(e, 0.45f * kBeat, Midi(ch.notes[0] - 24), 0.4f, V::Bass);
            score.Note(e, 0.5f * kBeat, Midi(ch.notes[arp[k]] + 12), 0.12f, V::Pluck);
        }
    }
}

struct MusicEntry {
    const char* name;
    float seconds;
    void (*compose)(Score&);
};
// Each loop is four bars of four beats.
const MusicEntry kMusic[] = {{"MusicHome", 16.0f * kHomeBeat, ComposeHome},
                             {"MusicRace", 16.0f * kRaceBeat, ComposeRace}};

// A loop, composed when first heard.
AudioClipPtr MakeMusic(const MusicEntry& entry) {
    auto clip = std::make_shared<AudioClip>();
    clip->name = entry.name;
    clip->sampleRate = SoundBank::kMusicSampleRate;
    const size_t count = static_cast<size_t>(entry.seconds * static_cast<float>(SoundBank::kMusicSampleRate));
    clip->Defer(count, [compose = entry.compose](std::vector<float>& samples) {
        Score score(samples);
        compose(score);
        score.Finish(0.6f);
    });
    return clip;
}

} // namespace

const std::vector<AudioClipPtr>& SoundBank::All() {
    static const std::vector<AudioClipPtr> bank = Build();
    return bank;
}

const std::vector<const char*>& SoundBank::MusicNames() {
    static const std::vector<const char*> names = [] {
        std::vector<const char*> v;
        for (const MusicEntry& m : kMusic)
            v.push_back(m.name);
        return v;
    }();
    return names;
}

AudioClipPtr SoundBank::Find(std::string_view name) {
    for (const AudioClipPtr& c : All())
        if (c->name == name) return c;
    static AudioClipPtr made[std::size(kMusic)];
    for (size_t i = 0; i < std::size(kMusic); ++i)
        if (name == kMusic[i].name) {
            if (!made[i]) made[i] = MakeMusic(kMusic[i]);
            return made[i];
        }
    return nullptr;
}

} // namespace Engine
