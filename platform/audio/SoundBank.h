#pragma once
// The game's short sound effects, synthesised, so no sound files ship and the headless game
// holds the same clips (and so the same play lengths) as the window. Each clip's samples are
// made the first time a sound device reads them, so the silent backend never makes any:
//   click, Click   a soft UI tick (the game plays both spellings)
//   Coins          two bright coin pings
//   Crash          a noisy thump
//   Success        a rising major arpeggio
//   Whoosh         a swept breath of noise
//   Tick           the countdown pip
//   Jingle         the logo's three rising bell notes
//   Correct        a bright two-note chime for a right answer
//   Wrong          a low falling buzz for a wrong one
//   Coin           one short ping, for each coin landing in the counter
//   Finish         a short brass-like fanfare for a won race
//   Lose           three falling notes for a lost one
// and two music loops, which take longer to make:
//   MusicHome      a relaxed loop for the home page
//   MusicRace      a brisker loop with a beat for the race
// The noise comes from the bank's own generator, never the engine's seeded random source.
#include "platform/audio/AudioClip.h"

#include <string_view>
#include <vector>

namespace Engine {

class SoundBank {
public:
    static constexpr int kSampleRate = 44100;
    static constexpr int kMusicSampleRate = 22050; // soft synth music needs no more

    // Every effect, made once per process.
    static const std::vector<AudioClipPtr>& All();
    // The music loops by name; each made on first use, once per process.
    static const std::vector<const char*>& MusicNames();
    // By exact name, effects and music; null when the bank has no such sound.
    static AudioClipPtr Find(std::string_view name);
};

} // namespace Engine
