// The game's twelve sound effects, each a small recipe over the synth
// building blocks, with the peak level it should sit at in the mix.
#pragma once

#include <span>

#include "Synth.h"

namespace audiogen {

struct Effect {
  const char* file;      // name under wave/
  double peakDbfs;       // frequent small sounds sit low, big events high
  double fadeOutSeconds; // tail ramp; long sounds get a longer one
  Signal (*make)();
};

// In channel order: the game binds effect i to channel i.
std::span<const Effect> Effects();

}  // namespace audiogen
