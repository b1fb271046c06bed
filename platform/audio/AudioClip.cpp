/*
 * Holds a clip's samples, either given outright or made on the first call to samples(). The count
 * is known in both cases, and setting one form drops the other.
 */
#include "platform/audio/AudioClip.h"

#include "platform/runtime/Debug.h"

#include <utility>

namespace Engine {

AudioClip::AudioClip(std::string clipName, int rate, std::vector<float> samples)
    : name(std::move(clipName)), sampleRate(rate) {
    SetSamples(std::move(samples));
}

void AudioClip::SetSamples(std::vector<float> samples) {
    m_samples = std::move(samples);
    m_count = m_samples.size();
    m_make = nullptr;
}

void AudioClip::Defer(size_t count, Maker make) {
    m_samples.clear();
    m_count = count;
    m_make = std::move(make);
}

const std::vector<float>& AudioClip::samples() const {
    if (m_make) {
        const Maker make = std::move(m_make);
        // Cleared before the call, so the maker runs once and asking for the samples inside it
        // does not start it again.
        m_make = nullptr;
        // The maker gets a full-length buffer of silence to fill.
        m_samples.assign(m_count, 0.0f);
        make(m_samples);
        if (m_samples.size() != m_count) {
            // Its length was promised to the game already: keep it, padded or cut.
            Debug::LogWarning("Audio: clip '" + name + "' was made with the wrong number of samples");
            m_samples.resize(m_count, 0.0f);
        }
    }
    return m_samples;
}

} // namespace Engine
