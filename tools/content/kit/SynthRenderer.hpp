#pragma once
// Renders a Score offline with FluidSynth and the General MIDI sound font: no audio driver, no
// shell, events applied at exact sample positions, so the output is the same on every run.
#include <string>

#include "OggWriter.hpp"
#include "Score.hpp"

namespace content {

constexpr const char* SOUND_FONT = "/usr/share/sounds/sf2/FluidR3_GM.sf2";

// Returns false (and logs) when FluidSynth or the sound font cannot be set up.
bool renderScore(const Score& score, StereoBuffer& out, double gain = 0.6);

}  // namespace content
