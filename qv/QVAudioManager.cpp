#include "qv/QVAudioManager.h"

#include "platform/audio/AudioSource.h"
#include "platform/runtime/GameObject.h"
#include "platform/runtime/Random.h"

#include <algorithm>
#include <cfloat>
#include <cstdio>

namespace {
bool Tracked(const std::vector<SoundDesc*>& list, const SoundDesc* d) {
    return std::find(list.begin(), list.end(), d) != list.end();
}
void StopAndForget(std::vector<SoundDesc*>& list, size_t i) {
    if (Engine::AudioSource* src = list[i]->source.Get()) src->Stop();
    list.erase(list.begin() + static_cast<std::ptrdiff_t>(i));
}
} // namespace

void SoundDesc::Play(Engine::AudioSource* channel, float factor, float delay, bool loop) {
    if (!channel || channel->volume <= FLT_TRUE_MIN) return;
    source = channel;
    channel->volume =
        volume * (1.0f + Engine::Random::Range(-volumeVariance / 2.0f, volumeVariance / 2.0f)) * factor;
    channel->clip = clip;
    channel->pitch = pitch * (1.0f + Engine::Random::Range(-pitchVariance / 2.0f, pitchVariance / 2.0f));
    channel->loop = loop;
    if (delay <= 0.0f)
        channel->Play();
    else
        channel->PlayDelayed(delay);
}

SoundDesc* QVAudioManager::PlayInternal(const std::string& sound, float factor, float delay, bool loop) {
    if (!SoundIsOn()) return nullptr;
    auto it = std::find_if(sounds.begin(), sounds.end(), [&](const SoundDesc& d) { return d.name == sound; });
    if (it == sounds.end() || m_audioSources.empty()) return nullptr;
    Engine::AudioSource* channel =
        m_audioSources[static_cast<size_t>(m_audioSourceIndex) % m_audioSources.size()].Get();
    m_audioSourceIndex = (m_audioSourceIndex + 1) % static_cast<int>(m_audioSources.size());
    it->Play(channel, m_volumeFactor * factor, delay, loop);
    if (loop) m_loopAudios.push_back(&*it);
    return &*it;
}

void QVAudioManager::Play(const std::string& sound, float factor, float delay, bool loop) {
    if (SoundIsOn() && instance) instance->PlayInternal(sound, factor, delay, loop);
}

void QVAudioManager::PlayAndSave(const std::string& sound, float factor, float delay, bool loop) {
    if (!SoundIsOn() || !instance) return;
    if (SoundDesc* d = instance->PlayInternal(sound, factor, delay, loop))
        if (!Tracked(instance->m_playingAudios, d)) instance->m_playingAudios.push_back(d);
}

void QVAudioManager::PlayRandom(const std::string& sound, int count, float factor, float delay, bool loop) {
    if (count <= 0) return;
    const int k = Engine::Random::Range(0, 1000000) % count;
    char digits[16];
    std::snprintf(digits, sizeof digits, "%02d", k + 1);
    Play(sound + digits, factor, delay, loop);
}

std::string QVAudioManager::Random(const std::string& sound, int count) {
    return sound + std::to_string(Engine::Random::Range(1, count + 1));
}

void QVAudioManager::StopLoopSound(const std::string& s) {
    if (!instance) return;
    auto& loops = instance->m_loopAudios;
    for (size_t i = 0; i < loops.size(); ++i)
        if (loops[i]->name == s) {
            StopAndForget(loops, i);
            return;
        }
}

void QVAudioManager::StopSound(const std::string& s, bool isContains) {
    if (!instance) return;
    auto matches = [&](const SoundDesc* d) {
        return isContains ? d->name.find(s) != std::string::npos : d->name == s;
    };
    for (auto* list : {&instance->m_playingAudios, &instance->m_loopAudios})
        for (size_t i = 0; i < list->size(); ++i)
            if (matches((*list)[i])) {
                StopAndForget(*list, i);
                return;
            }
}

void QVAudioManager::StopAllSounds() {
    if (!instance) return;
    auto& loops = instance->m_loopAudios;
    while (!loops.empty())
        StopAndForget(loops, loops.size() - 1);
}

void QVAudioManager::Awake() {
    if (instance && instance.Get() != this) {
        Engine::Object::Destroy(gameObject());
        return;
    }
    instance = this;
    Engine::Object::DontDestroyOnLoad(gameObject());
}

void QVAudioManager::Start() {
    instance = this;
    for (int i = 0; i < kChannelCount; ++i)
        m_audioSources.emplace_back(gameObject()->AddComponent<Engine::AudioSource>());
    m_playingAudios.clear();
}

void QVAudioManager::Update() {
    for (size_t i = m_playingAudios.size(); i-- > 0;) {
        Engine::AudioSource* src = m_playingAudios[i]->source.Get();
        if (!src || !src->isPlaying())
            m_playingAudios.erase(m_playingAudios.begin() + static_cast<std::ptrdiff_t>(i));
    }
}

void QVAudioManager::OnDestroy() {
    if (instance.Get() != this) return;
    StopAllSounds();
    instance = nullptr;
}
