/*
 * Plays named sounds from a bank by handing each to the next channel in a ring, and keeps one
 * music loop on a separate channel. The static calls work through `instance`, set in Awake, and
 * play nothing without it; Start adds the channels that effects need. The loop and tracked lists
 * hold pointers into `sounds`, so that vector must not reallocate while they have entries. Update
 * drops tracked sounds that have ended, while entries in the loop list stay until a stop call
 * removes them.
 */
#include "qv/QVAudioManager.h"

#include "platform/audio/AudioSource.h"
#include "platform/audio/SoundBank.h"
#include "platform/runtime/GameObject.h"

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <cstdint>
#include <cstdio>

namespace {
// The sound player's own draws (xorshift32), apart from the engine's seeded source.
uint32_t g_soundRandom = 0x9E3779B9u;
// The state must not be zero, since shifts and xors of zero give zero forever; from a non-zero
// start it never gets there.
uint32_t NextDraw() {
    g_soundRandom ^= g_soundRandom << 13;
    g_soundRandom ^= g_soundRandom >> 17;
    g_soundRandom ^= g_soundRandom << 5;
    return g_soundRandom;
}
// Uniform in [min, max].
float Draw(float min, float max) {
    // Dropping 8 bits leaves 24, which a float holds exactly; dividing by 2^24 - 1 lets both 0 and
    // 1 come up, so max can be reached.
    const float u = static_cast<float>(NextDraw() >> 8) / 16777215.0f;
    return min + (max - min) * u;
}
// Uniform in [min, max).
int Draw(int min, int max) {
    // An empty or reversed range gives min, which also keeps the modulo below from dividing by
    // zero.
    if (max <= min) return min;
    return min + static_cast<int>(NextDraw() % static_cast<uint32_t>(max - min));
}

bool Tracked(const std::vector<SoundDesc*>& list, const SoundDesc* d) {
    return std::find(list.begin(), list.end(), d) != list.end();
}
// The entry goes even when its channel no longer exists, so loops that call this until the list is
// empty do end.
void StopAndForget(std::vector<SoundDesc*>& list, size_t i) {
    if (Engine::AudioSource* src = list[i]->source.Get()) src->Stop();
    list.erase(list.begin() + static_cast<std::ptrdiff_t>(i));
}
} // namespace

void SoundDesc::Play(Engine::AudioSource* channel, float factor, float delay, bool loop) {
    if (!channel || channel->volume <= FLT_TRUE_MIN) return;
    source = channel;
    // The variance is the full width of the spread: volume 0.5 with variance 0.2 gives 0.45 to
    // 0.55 before factor is applied. Pitch works the same way.
    channel->volume = volume * (1.0f + Draw(-volumeVariance / 2.0f, volumeVariance / 2.0f)) * factor;
    channel->clip = clip;
    channel->pitch = pitch * (1.0f + Draw(-pitchVariance / 2.0f, pitchVariance / 2.0f));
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
    // The index moves on whether or not the channel is free: with ten channels, the eleventh sound
    // gets the first one again.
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
    // A sound that is already tracked is not added twice, so one entry stands for all its plays.
    if (SoundDesc* d = instance->PlayInternal(sound, factor, delay, loop))
        if (!Tracked(instance->m_playingAudios, d)) instance->m_playingAudios.push_back(d);
}

void QVAudioManager::PlayRandom(const std::string& sound, int count, float factor, float delay, bool loop) {
    if (count <= 0) return;
    // k runs from 0 to count - 1 and the names from 01, padded to two digits: "Hit" with count 3
    // plays Hit01, Hit02 or Hit03.
    const int k = Draw(0, 1000000) % count;
    char digits[16];
    std::snprintf(digits, sizeof digits, "%02d", k + 1);
    Play(sound + digits, factor, delay, loop);
}

std::string QVAudioManager::Random(const std::string& sound, int count) {
    // Unlike PlayRandom, the number is not padded: "Hit" with count 3 gives Hit1 to Hit3. A count
    // of zero or less gives Hit1.
    return sound + std::to_string(Draw(1, count + 1));
}

void QVAudioManager::PlayCountdown(float remaining, float dt, int lastSeconds) {
    if (remaining <= 0.0f || dt <= 0.0f) return;
    // A pip as the clock passes each whole second: 3, 2, 1 (not at zero, the time-out).
    const float before = std::ceil(remaining + dt), now = std::ceil(remaining);
    if (now < before && now <= static_cast<float>(lastSeconds)) Play("Tick");
}

Engine::AudioSource* QVAudioManager::MusicChannel() {
    if (!m_musicSource) m_musicSource = gameObject()->AddComponent<Engine::AudioSource>();
    return m_musicSource.Get();
}

void QVAudioManager::StartMusic() {
    Engine::AudioSource* channel = MusicChannel();
    if (!channel) return;
    // Stopping here leaves s_music alone, so a later refresh can start the same loop when the
    // switch is on again.
    if (s_music.empty() || !MusicIsOn()) {
        channel->Stop();
        return;
    }
    Engine::AudioClipPtr clip;
    // The search does not stop at the first match, so the last entry with this name decides; if it
    // has no clip, the sound bank is asked.
    for (const SoundDesc& d : sounds)
        if (d.name == s_music) clip = d.clip;
    if (!clip) clip = Engine::SoundBank::Find(s_music);
    if (!clip) {
        channel->Stop();
        return;
    }
    // Asking for the loop that already plays must not restart it from the beginning.
    if (channel->isPlaying() && channel->clip == clip) return;
    channel->clip = clip;
    channel->volume = kMusicVolume * m_volumeFactor;
    channel->pitch = 1.0f;
    channel->loop = true;
    channel->Play();
}

void QVAudioManager::PlayMusic(const std::string& music) {
    // The name is kept even when there is no manager yet; a RefreshMusic call after one exists can
    // then start it.
    s_music = music;
    if (instance) instance->StartMusic();
}

void QVAudioManager::StopMusic() {
    s_music.clear();
    if (instance) instance->StartMusic();
}

void QVAudioManager::RefreshMusic() {
    if (instance) instance->StartMusic();
}

bool QVAudioManager::MusicIsPlaying() {
    Engine::AudioSource* channel = instance ? instance->m_musicSource.Get() : nullptr;
    return channel && channel->isPlaying();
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
    // One call stops at most one sound, looking through the tracked list before the loop list.
    for (auto* list : {&instance->m_playingAudios, &instance->m_loopAudios})
        for (size_t i = 0; i < list->size(); ++i)
            if (matches((*list)[i])) {
                StopAndForget(*list, i);
                return;
            }
}

void QVAudioManager::StopAllSounds() {
    if (!instance) return;
    // Only the loop list is emptied; sounds played once run to their end.
    auto& loops = instance->m_loopAudios;
    while (!loops.empty())
        StopAndForget(loops, loops.size() - 1);
}

void QVAudioManager::Awake() {
    // The first manager stays, and a later one removes its own object.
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
    // Going backwards keeps the indexes still to be visited valid after an erase.
    for (size_t i = m_playingAudios.size(); i-- > 0;) {
        Engine::AudioSource* src = m_playingAudios[i]->source.Get();
        if (!src || !src->isPlaying())
            m_playingAudios.erase(m_playingAudios.begin() + static_cast<std::ptrdiff_t>(i));
    }
}

void QVAudioManager::OnDestroy() {
    // A surplus manager being destroyed must not silence the active one or clear its `instance`.
    if (instance.Get() != this) return;
    StopAllSounds();
    if (Engine::AudioSource* music = m_musicSource.Get()) music->Stop();
    instance = nullptr;
}
