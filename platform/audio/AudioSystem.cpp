/*
 * Holds the sources that are waiting or playing and advances them once a frame, while the backend
 * makes the sound. Pause and master volume live in per-runtime listener state rather than in the
 * system, and are pushed to the backend when they change and again when the backend is replaced.
 */
#include "platform/audio/AudioSystem.h"

#include "platform/audio/AudioSource.h"
#include "platform/runtime/Runtime.h"
#include "platform/runtime/RuntimeLocal.h"
#include "platform/runtime/Time.h"

#include <algorithm>

namespace Engine {
namespace {
struct ListenerState {
    bool paused = false;
    float volume = 1.0f;
};
// Per runtime, like the audio system it feeds: a muted game does not mute the next one.
RuntimeLocal<ListenerState> g_listener;
} // namespace

AudioSystem::AudioSystem() : m_backend(std::make_unique<SilentAudioBackend>()) {}

void AudioSystem::SetBackend(std::unique_ptr<AudioBackend> backend) {
    // Null falls back to the silent backend, so backend() has an object to return.
    m_backend = backend ? std::move(backend) : std::make_unique<SilentAudioBackend>();
    m_backend->SetPaused(g_listener->paused);
    m_backend->SetMasterVolume(g_listener->volume);
}

void AudioSystem::Register(AudioSource* source) {
    // A delayed source registers when it starts waiting and again when its voice starts; a second
    // entry would advance it twice a frame.
    for (const auto& r : m_playing)
        if (r.Get() == source) return;
    m_playing.emplace_back(source);
}

void AudioSystem::Unregister(AudioSource* source) {
    m_playing.erase(std::remove_if(m_playing.begin(), m_playing.end(),
                                   [source](const Ref<AudioSource>& r) { return !r || r.Get() == source; }),
                    m_playing.end());
}

void AudioSystem::BeginFrame() {
    if (m_playing.empty()) return;
    const float dt = Time::unscaledDeltaTime();
    // Stop() erases from m_playing in the middle of the walk, which would break iteration over the
    // list itself. A source added during the walk is first advanced next frame.
    m_walk.assign(m_playing.begin(), m_playing.end()); // a source may stop or start another
    for (const auto& r : m_walk)
        if (AudioSource* s = r.Get()) s->Advance(dt);
    m_playing.erase(
        std::remove_if(m_playing.begin(), m_playing.end(), [](const Ref<AudioSource>& r) { return !r; }),
        m_playing.end());
}

AudioSystem& Audio::System() {
    Runtime* rt = Runtime::Current();
    static AudioSystem detached; // used only when no runtime runs
    if (!rt) return detached;
    if (auto* s = rt->GetSubsystem<AudioSystem>()) return *s;
    return *rt->AddSubsystem<AudioSystem>();
}

bool AudioListener::pause() { return g_listener->paused; }
void AudioListener::SetPause(bool paused) {
    g_listener->paused = paused;
    if (Runtime::Current()) Audio::System().backend().SetPaused(paused);
}
float AudioListener::volume() { return g_listener->volume; }
void AudioListener::SetVolume(float volume) {
    const float v = std::clamp(volume, 0.0f, 1.0f);
    g_listener->volume = v;
    if (Runtime::Current()) Audio::System().backend().SetMasterVolume(v);
}

} // namespace Engine
