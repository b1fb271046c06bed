#pragma once
// A sound: mono float samples at a sample rate. Clips are shared read-only data.
//
// A clip can hold its samples from the start, or know only how many it has and a maker that
// fills them the first time they are read. A silent backend never reads them, so a game with
// no sound device never pays for making them, while its clips keep the very same lengths.
// Clips are read from the game's thread only.
#include <cstddef>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace Engine {

struct AudioClip {
    // Fills exactly the clip's sample count.
    using Maker = std::function<void(std::vector<float>&)>;

    std::string name;
    int sampleRate = 44100;

    AudioClip() = default;
    AudioClip(std::string clipName, int rate, std::vector<float> samples);

    void SetSamples(std::vector<float> samples);
    // `count` samples, made by `make` when first read.
    void Defer(size_t count, Maker make);

    // Mono, -1..1; a deferred clip makes them here.
    const std::vector<float>& samples() const;
    size_t sampleCount() const { return m_count; }
    bool made() const { return !m_make; }
    float length() const { return sampleRate > 0 ? static_cast<float>(m_count) / sampleRate : 0.0f; }

private:
    mutable std::vector<float> m_samples;
    size_t m_count = 0;
    mutable Maker m_make;
};

using AudioClipPtr = std::shared_ptr<const AudioClip>;

} // namespace Engine
