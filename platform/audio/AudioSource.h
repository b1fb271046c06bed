#pragma once
// A sound channel on an object: one clip at a time, with volume, pitch and loop.
// Play position runs on the unscaled clock (sound does not slow with time scale).
#include "platform/audio/AudioClip.h"
#include "platform/runtime/Behaviour.h"

#include <cstdint>

namespace Engine {

class AudioSource : public Behaviour {
public:
    AudioClipPtr clip;
    float volume = 1.0f;
    float pitch = 1.0f;
    bool loop = false;
    bool playOnAwake = false;
    bool mute = false;

    void Play();
    void PlayDelayed(float seconds);
    void Stop();
    bool isPlaying() const { return m_state != State::Stopped; }
    // Seconds into the clip (for delayed sounds, negative until they start).
    float time() const { return m_position; }

    void Awake() override;
    void OnDisable() override;
    void OnDestroy() override;

    // Called by the audio system with the frame's unscaled delta.
    void Advance(float dt);

private:
    enum class State { Stopped, Waiting, Playing };
    void StartVoice();
    State m_state = State::Stopped;
    float m_position = 0.0f;
    uint32_t m_voice = 0;
};

} // namespace Engine
