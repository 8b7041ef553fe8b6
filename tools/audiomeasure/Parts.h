// Each part of the tune heard alone: the Standard MIDI File cut down to its
// tempo track and one other, rendered offline by FluidSynth as the game's
// mixer plays it, so the balance of lead, bass and drums is a number.
#pragma once

#include <string>
#include <vector>

namespace audiomeasure {

struct PartLoudness {
    std::string name;  // the track's name, "whole" for the full tune
    double integratedLufs = -99, peakDbfs = -99;
    double centroidHz = 0;       // how bright it sounds
    double shortTermRange = 0;   // loudest 3 s over the quietest 10 % of them, LU
};

// The whole tune first, then every track after the first in file order.
// Empty with the reason in `why` when the file or the soundfont cannot be used.
std::vector<PartLoudness> MeasureParts(const std::string& midi, const std::string& soundFont,
                                       std::string& why);

}  // namespace audiomeasure
