// The soundfont search.  A font is only looked at (os/): the synthesiser
// reads it itself.
#include "SoundFonts.h"

#include "os/FileStatus.h"
#include "os/SoundFontFile.h"

namespace vplat {

namespace {

// Small and always there with the mixer's recommended Debian packages
// first, so the tune sounds the same on most machines; the large General
// MIDI fonts of the distributions after.
constexpr const char* StandardPlaces[] = {
    "/usr/share/sounds/sf2/TimGM6mb.sf2",       // Debian, Ubuntu
    "/usr/share/sounds/sf2/default-GM.sf2",     // Debian's default link
    "/usr/share/sounds/sf2/FluidR3_GM.sf2",     // Debian, Ubuntu
    "/usr/share/soundfonts/default.sf2",        // Fedora, Arch (link)
    "/usr/share/soundfonts/FluidR3_GM.sf2",     // Fedora, Arch
    "/usr/share/soundfonts/FluidR3_GM2-2.sf2",  // Fedora
    "/usr/share/sounds/sf2/FluidR3_GM2-2.sf2",  // Debian
};

}  // namespace

std::vector<std::string> SoundFontCandidates(const std::string& chosen) {
    std::vector<std::string> out;
    if (!chosen.empty()) out.push_back(chosen);
    for (const char* p : StandardPlaces) out.emplace_back(p);
    return out;
}

std::string FindSoundFont(const std::string& chosen, std::vector<std::string>& complaints) {
    complaints.clear();
    for (const std::string& path : SoundFontCandidates(chosen)) {
        // A standard place that holds nothing is not worth a word.
        if (path != chosen && !StampOf(path.c_str()).exists) continue;
        const std::string bad = UnusableSoundFont(path);
        if (bad.empty()) return path;
        complaints.push_back("soundfont " + path + " cannot be used (" + bad + "); trying the next");
    }
    return "";
}

}  // namespace vplat
