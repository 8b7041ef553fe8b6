// vantorel-manual-options: the man page's option list, one entry per row of
// the game's option table (its tag from the row's names and argument, its
// paragraph from the row), so the manual names what the program takes.
#include <cctype>
#include <cstdio>
#include <string>
#include <string_view>

#include "options/OptionTable.h"

namespace {

// A name in troff: every hyphen a minus sign.
std::string Troff(std::string_view text) {
    std::string out;
    for (char c : text) out += c == '-' ? std::string("\\-") : std::string(1, c);
    return out;
}

// The entry's tag line: the option in bold, a value's name in italics and
// the words it takes ("yes|no") in bold.
std::string Tag(const vplat::OptionRow& row) {
    const std::string name = "\\-\\-" + Troff(row.name);
    if (!row.argument) {
        if (row.shortName) return ".BR \\-" + std::string(1, row.shortName) + " \", \" " + name;
        return ".B " + name;
    }
    const std::string_view argument = row.argument;
    const auto bar = argument.find('|');
    if (bar == std::string_view::npos) return ".BI " + name + " \" " + std::string(argument) + "\"";
    const std::string first(argument.substr(0, bar)), second(argument.substr(bar + 1));
    if (std::islower(static_cast<unsigned char>(first[0])))
        return ".BR " + name + " \" \" " + first + " | " + second;
    return ".BI " + name + " \" " + first + "\\fR|\\fP" + second + "\"";
}

}  // namespace

int main() {
    for (const vplat::OptionRow& row : vplat::OptionTable())
        std::printf(".TP\n%s\n%s\n", Tag(row).c_str(), row.manual);
    return std::fflush(stdout) == 0 ? 0 : 1;
}
