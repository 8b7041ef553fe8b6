// The soundfont search.  Only stat() and open(): the font itself is read by
// the synthesiser.
#include "SoundFonts.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace vplat {

namespace {

// Small and always there with the mixer's recommended Debian packages
// first, so the tune sounds the same on most machines; the large General
// MIDI fonts of the distributions after.
constexpr const char* kStandardPlaces[] = {
    "/usr/share/sounds/sf2/TimGM6mb.sf2",       // Debian, Ubuntu
    "/usr/share/sounds/sf2/default-GM.sf2",     // Debian's default link
    "/usr/share/sounds/sf2/FluidR3_GM.sf2",     // Debian, Ubuntu
    "/usr/share/soundfonts/default.sf2",        // Fedora, Arch (link)
    "/usr/share/soundfonts/FluidR3_GM.sf2",     // Fedora, Arch
    "/usr/share/soundfonts/FluidR3_GM2-2.sf2",  // Fedora
    "/usr/share/sounds/sf2/FluidR3_GM2-2.sf2",  // Debian
};

// Empty when `path` is a regular file we can open, else why not.
std::string Unusable(const std::string& path) {
    struct stat st;
    if (stat(path.c_str(), &st) != 0) return std::strerror(errno);
    if (!S_ISREG(st.st_mode)) return "not a regular file";
    const int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0) return std::strerror(errno);
    close(fd);
    return "";
}

}  // namespace

std::vector<std::string> SoundFontCandidates(const std::string& chosen) {
    std::vector<std::string> out;
    if (!chosen.empty()) out.push_back(chosen);
    for (const char* p : kStandardPlaces) out.emplace_back(p);
    return out;
}

std::string FindSoundFont(const std::string& chosen, std::string& why) {
    why.clear();
    for (const std::string& path : SoundFontCandidates(chosen)) {
        const std::string bad = Unusable(path);
        if (bad.empty()) return path;
        if (path == chosen) why = "soundfont " + chosen + ": " + bad + "; using the system's";
    }
    return "";
}

}  // namespace vplat
