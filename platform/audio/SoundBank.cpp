#include "platform/audio/SoundBank.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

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

// Fills `seconds` of sound from f(t), then fades the ends (2 ms) so nothing clicks, and
// scales the loudest sample to `peak`.
AudioClipPtr Make(std::string name, float seconds, float peak, const std::function<float(float)>& f) {
    auto clip = std::make_shared<AudioClip>();
    clip->name = std::move(name);
    clip->sampleRate = SoundBank::kSampleRate;
    const size_t n = static_cast<size_t>(seconds * kRate);
    clip->samples.resize(n);
    float loudest = 0.0f;
    for (size_t i = 0; i < n; ++i) {
        const float s = f(static_cast<float>(i) / kRate);
        clip->samples[i] = s;
        loudest = std::max(loudest, std::fabs(s));
    }
    const size_t fade = std::min(n / 2, static_cast<size_t>(0.002f * kRate));
    for (size_t i = 0; i < fade; ++i) {
        const float g = static_cast<float>(i) / static_cast<float>(fade);
        clip->samples[i] *= g;
        clip->samples[n - 1 - i] *= g;
    }
    if (loudest > 0.0f)
        for (float& s : clip->samples)
            s *= peak / loudest;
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
    return bank;
}

} // namespace

const std::vector<AudioClipPtr>& SoundBank::All() {
    static const std::vector<AudioClipPtr> bank = Build();
    return bank;
}

AudioClipPtr SoundBank::Find(std::string_view name) {
    for (const AudioClipPtr& c : All())
        if (c->name == name) return c;
    return nullptr;
}

} // namespace Engine
