// Fuzz target: the settings file's reader and writer.
// sources: host/options/SettingsFile.cpp host/options/OptionTable.cpp platform/Bindings.cpp host/options/OptionValues.cpp
//
// Any input gives complaints of one line each, naming the file and a line
// that exists; and whatever it set writes out as a file that reads back
// without a complaint to the very same settings.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "SettingsFile.h"

namespace {

// Names a player might mistype are refused, as SDL refuses unknown ones.
bool KnownName(const std::string& name) { return name.find('?') == std::string::npos; }

const vplat::BindingNames Names{KnownName, KnownName};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const std::string path = "/cfg/vantorel.ini";
    vplat::HostOptions options;
    std::vector<std::string> complaints;
    vplat::ReadSettingsText(text, path, Names, options, complaints);

    std::size_t lines = 1;
    for (char c : text) lines += c == '\n';
    for (const std::string& complaint : complaints) {
        if (complaint.find('\n') != std::string::npos) std::abort();
        if (complaint.compare(0, path.size() + 1, path + ":") != 0) std::abort();
        const std::size_t number = std::strtoul(complaint.c_str() + path.size() + 1, nullptr, 10);
        if (number < 1 || number > lines) std::abort();
        if (complaint.size() > 300) std::abort();
    }

    const std::string written = vplat::SettingsText(options);
    vplat::HostOptions back;
    complaints.clear();
    vplat::ReadSettingsText(written, path, Names, back, complaints);
    if (!complaints.empty()) std::abort();
    if (vplat::SettingsText(back) != written) std::abort();
    return 0;
}
