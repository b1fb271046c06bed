/*
 * A source is stopped, waiting or playing, and keeps its own clock: the position grows from the
 * frame delta and is not read back from the backend. Starting registers it with the audio system,
 * whose frame walk calls Advance; stopping ends the voice and takes it off that list.
 */
#include "platform/audio/AudioSource.h"

#include "platform/audio/AudioSystem.h"
#include "platform/runtime/GameObject.h"

#include <algorithm>
#include <cmath>

namespace Engine {

void AudioSource::Awake() {
    if (playOnAwake && clip) Play();
}

void AudioSource::Play() {
    Stop();
    if (!clip || !enabled() || !gameObject() || !gameObject()->activeInHierarchy()) return;
    m_position = 0.0f;
    StartVoice();
}

void AudioSource::PlayDelayed(float seconds) {
    if (seconds <= 0.0f) {
        Play();
        return;
    }
    Stop();
    if (!clip || !enabled() || !gameObject() || !gameObject()->activeInHierarchy()) return;
    m_state = State::Waiting;
    m_position = -seconds;
    Audio::System().Register(this);
}

void AudioSource::StartVoice() {
    AudioSystem& sys = Audio::System();
    // A muted source gets voice 0, meaning none, yet its clock still runs and ends it on time.
    m_voice = mute ? 0 : sys.backend().Start(clip, volume, pitch, loop);
    m_state = State::Playing;
    sys.Register(this);
}

void AudioSource::Stop() {
    if (m_state == State::Stopped) return;
    if (m_voice) Audio::System().backend().Stop(m_voice);
    m_voice = 0;
    m_state = State::Stopped;
    m_position = 0.0f;
    Audio::System().Unregister(this);
}

void AudioSource::OnDisable() { Stop(); }
void AudioSource::OnDestroy() { Stop(); }

void AudioSource::Advance(float dt) {
    if (m_state == State::Stopped) return;
    if (AudioListener::pause()) return;
    // A delay counts plain seconds up from -seconds to 0, whatever the pitch. Playing scales by
    // pitch, with a negative one held at 0.
    m_position += dt * (m_state == State::Playing ? std::max(pitch, 0.0f) : 1.0f);
    if (m_state == State::Waiting) {
        if (m_position < 0.0f) return;
        m_position = 0.0f;
        StartVoice();
        return;
    }
    const float len = clip ? clip->length() : 0.0f;
    if (len <= 0.0f) {
        if (!loop) Stop();
        return;
    }
    if (m_position >= len) {
        // The overshoot is kept: 2.5 s into a 2 s loop goes on from 0.5.
        if (loop)
            m_position = std::fmod(m_position, len);
        else
            Stop();
    }
}

} // namespace Engine
