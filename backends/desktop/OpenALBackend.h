#pragma once
// Sound through OpenAL: each voice is an OpenAL source playing the clip's samples, kept as
// one buffer per clip. Voices are flat (no 3D position): the game's sounds are all UI and
// effects heard at the listener.
#include "platform/audio/AudioBackend.h"

#include <memory>
#include <string>

namespace Desktop {

class OpenALBackend final : public Engine::AudioBackend {
public:
    static constexpr int kMaxVoices = 32;

    // Null with a reason when there is no sound device.
    static std::unique_ptr<OpenALBackend> Open(std::string* reason);
    ~OpenALBackend() override;

    uint32_t Start(const Engine::AudioClipPtr& clip, float volume, float pitch, bool loop) override;
    void Stop(uint32_t voice) override;
    void SetVolume(uint32_t voice, float volume) override;
    void SetPaused(bool paused) override;
    void SetMasterVolume(float volume) override;
    const char* Name() const override { return "openal"; }

    // Voices still sounding (finished ones are counted out).
    int PlayingVoices();
    std::string DeviceName() const;

private:
    OpenALBackend();
    struct Impl;
    std::unique_ptr<Impl> m;
};

} // namespace Desktop
