#pragma once
// The sound player: a bank of named sounds played round robin over ten channels on the
// manager's own object, with looping sounds and tracked sounds that can be stopped by name.
// Music is one loop at a time on a channel of its own, so a burst of effects never cuts it
// off; it follows the music switch and picks up again when the switch comes back on.
// Volume and pitch variance draw from the player's own generator: how a sound is played never
// moves the engine's seeded random source, so a race runs the same with or without sound.
#include "platform/audio/AudioClip.h"
#include "platform/runtime/Behaviour.h"

#include <string>
#include <vector>

namespace Engine {
class AudioSource;
}

struct SoundDesc {
    std::string name;
    Engine::AudioClipPtr clip;
    float volume = 1.0f;
    float volumeVariance = 0.0f;
    float pitch = 1.0f;
    float pitchVariance = 0.0f;
    Engine::Ref<Engine::AudioSource> source; // the channel it last played on

    void Play(Engine::AudioSource* channel, float factor, float delay, bool loop);
};

class QVAudioManager : public Engine::Behaviour {
public:
    static constexpr int kChannelCount = 10;

    std::vector<SoundDesc> sounds;
    std::vector<Engine::Ref<Engine::AudioSource>> m_audioSources;
    std::vector<SoundDesc*> m_loopAudios;
    std::vector<SoundDesc*> m_playingAudios;
    int m_audioSourceIndex = 0;

    static inline Engine::Ref<QVAudioManager> instance;
    static inline float m_volumeFactor = 1.0f;
    static float VolumeFactor() { return m_volumeFactor; }
    static void SetVolumeFactor(float f) { m_volumeFactor = f; }

    // The game's sound switch lives above this library, so the game hands it in at start-up;
    // until then sound is on.
    static inline bool (*_soundIsOn)() = nullptr;
    static void SetSoundSwitch(bool (*isOn)()) { _soundIsOn = isOn; }
    static bool SoundIsOn() { return !_soundIsOn || _soundIsOn(); }

    // The music switch, handed in like the sound switch; until then music is on.
    static inline bool (*_musicIsOn)() = nullptr;
    static void SetMusicSwitch(bool (*isOn)()) { _musicIsOn = isOn; }
    static bool MusicIsOn() { return !_musicIsOn || _musicIsOn(); }

    static constexpr float kMusicVolume = 0.45f;
    // The loop asked for last ("" for none); kept while the switch is off.
    static inline std::string s_music;
    Engine::Ref<Engine::AudioSource> m_musicSource;

    // Starts the named loop from the bank (or the synthesised music) unless it already plays.
    static void PlayMusic(const std::string& music);
    static void StopMusic();
    // Starts or stops the music after the music switch flipped.
    static void RefreshMusic();
    static bool MusicIsPlaying();

    // The countdown pip for each of the last `lastSeconds` whole seconds: call every frame
    // with the seconds left after this frame and the frame's step.
    static void PlayCountdown(float remaining, float dt, int lastSeconds = 3);

    static void Play(const std::string& sound, float factor = 1.0f, float delay = 0.0f, bool loop = false);
    static void PlayAndSave(const std::string& sound, float factor = 1.0f, float delay = 0.0f,
                            bool loop = false);
    static void PlayRandom(const std::string& sound, int count, float factor = 1.0f, float delay = 0.0f,
                           bool loop = false);
    static std::string Random(const std::string& sound, int count);
    static void StopLoopSound(const std::string& s);
    static void StopSound(const std::string& s, bool isContains);
    static void StopAllSounds();
    static void ButtonClicked() { Play("click", 1.0f, 0.0f, false); }

    SoundDesc* PlayInternal(const std::string& sound, float factor, float delay, bool loop);
    Engine::AudioSource* MusicChannel();
    void StartMusic();

    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;
};

class QVSoundManager {
public:
    static void Click() { QVAudioManager::Play("Click", 1.0f, 0.0f, false); }
};
