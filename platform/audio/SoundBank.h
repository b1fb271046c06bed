#pragma once
// The game's short sound effects, synthesised on first use, so no sound files ship and the
// headless game holds the same clips (and so the same play lengths) as the window:
//   click, Click   a soft UI tick (the game plays both spellings)
//   Coins          two bright coin pings
//   Crash          a noisy thump
//   Success        a rising major arpeggio
//   Whoosh         a swept breath of noise
//   Tick           the countdown pip
//   Jingle         the logo's three rising bell notes
// The noise comes from the bank's own generator, never the engine's seeded random source.
#include "platform/audio/AudioClip.h"

#include <string_view>
#include <vector>

namespace Engine {

class SoundBank {
public:
    static constexpr int kSampleRate = 44100;

    // Every clip, made once per process.
    static const std::vector<AudioClipPtr>& All();
    // By exact name; null when the bank has no such sound.
    static AudioClipPtr Find(std::string_view name);
};

} // namespace Engine
