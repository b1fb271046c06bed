#pragma once
// Keeps playing sources moving and owns the backend. One per runtime; `Audio::System()`
// finds it or adds it, so nothing needs wiring.
#include "platform/audio/AudioBackend.h"
#include "platform/runtime/Object.h"
#include "platform/runtime/Subsystem.h"

#include <memory>
#include <vector>

namespace Engine {

class AudioSource;

class AudioSystem final : public Subsystem {
public:
    AudioSystem();
    void SetBackend(std::unique_ptr<AudioBackend> backend);
    AudioBackend& backend() { return *m_backend; }

    void Register(AudioSource* source);
    void Unregister(AudioSource* source);
    void BeginFrame() override;

private:
    std::unique_ptr<AudioBackend> m_backend;
    std::vector<Ref<AudioSource>> m_playing;
    std::vector<Ref<AudioSource>> m_walk; // the frame's copy of m_playing, its memory kept
};

namespace Audio {
AudioSystem& System();
} // namespace Audio

// The pause and master volume of the current runtime, as game settings switch them.
class AudioListener {
public:
    static bool pause();
    static void SetPause(bool paused);
    static float volume();
    static void SetVolume(float volume);
};

} // namespace Engine
