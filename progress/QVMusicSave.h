#pragma once
// The sound and music switches, kept as two plain settings (1 on, 0 off; on by default).
// Sound off also pauses all engine audio, music included; Init hands both switches to the
// audio manager, which plays music only while the music switch is on.

class QVMusicSave {
public:
    static constexpr const char* SOUND_ON = "SOUND_ON";
    static constexpr const char* MUSIC_ON = "MUSIC_ON";

    static inline bool SoundIsOn = true;
    static inline bool MusicIsOn = true;

    static void Init();
    static void ToggleSound();
    static void ToggleMusic();
};
