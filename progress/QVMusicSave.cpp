/*
 * Loads the two audio switches from PlayerPrefs and applies them; a toggle flips its flag, stores
 * it and applies it at once.
 */
#include "progress/QVMusicSave.h"

#include "platform/audio/AudioSystem.h"
#include "platform/storage/PlayerPrefs.h"
#include "qv/QVAudioManager.h"

using Engine::PlayerPrefs;

void QVMusicSave::Init() {
    SoundIsOn = PlayerPrefs::GetInt(SOUND_ON, 1) == 1;
    MusicIsOn = PlayerPrefs::GetInt(MUSIC_ON, 1) == 1;
    Engine::AudioListener::SetPause(!SoundIsOn);
    // Functions are handed over instead of values, so later toggles are seen without another Init;
    // both are in place before RefreshMusic runs.
    QVAudioManager::SetSoundSwitch([] { return SoundIsOn; });
    QVAudioManager::SetMusicSwitch([] { return MusicIsOn; });
    QVAudioManager::RefreshMusic();
}

void QVMusicSave::ToggleSound() {
    SoundIsOn = !SoundIsOn;
    PlayerPrefs::SetInt(SOUND_ON, SoundIsOn ? 1 : 0);
    Engine::AudioListener::SetPause(!SoundIsOn);
}

void QVMusicSave::ToggleMusic() {
    MusicIsOn = !MusicIsOn;
    PlayerPrefs::SetInt(MUSIC_ON, MusicIsOn ? 1 : 0);
    QVAudioManager::RefreshMusic(); // the loop last asked for comes back when music is on
}
