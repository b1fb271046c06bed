#pragma once
// Where sound goes. The silent backend plays nothing but keeps time, so game logic that
// asks "is it still playing?" behaves the same with or without a sound device.
#include "platform/audio/AudioClip.h"

#include <cstdint>

namespace Engine {

class AudioBackend {
public:
    virtual ~AudioBackend() = default;
    // A voice id > 0 on success, 0 when the sound could not start.
    virtual uint32_t Start(const AudioClipPtr& clip, float volume, float pitch, bool loop) = 0;
    virtual void Stop(uint32_t voice) = 0;
    virtual void SetVolume(uint32_t voice, float volume) = 0;
    virtual void SetPaused(bool paused) = 0;
    virtual void SetMasterVolume(float volume) = 0;
    virtual const char* Name() const = 0;
};

class SilentAudioBackend final : public AudioBackend {
public:
    uint32_t Start(const AudioClipPtr&, float, float, bool) override { return ++m_next; }
    void Stop(uint32_t) override {}
    void SetVolume(uint32_t, float) override {}
    void SetPaused(bool) override {}
    void SetMasterVolume(float) override {}
    const char* Name() const override { return "silent"; }

private:
    uint32_t m_next = 0;
};

} // namespace Engine
