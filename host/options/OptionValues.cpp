// The words of the host options, both ways.
#include "OptionValues.h"

#include <cctype>
#include <string>

namespace vplat {

namespace {

// Turns the words of the host options into values and back. Each enum has one table of names,
// searched by Find when reading and by NameOf when writing, so both directions share one spelling.
// Window scale and volume go through ParseWholeNumber with their own upper limits. A parser
// answers nullopt for a word it does not take and leaves the complaint to its caller.
template <typename Enum>
struct NamedValue {
    const char* name;
    Enum value;
};

constexpr NamedValue<Pacing> Pacings[] = {{"sleep", Pacing::Sleep}, {"spin", Pacing::Spin}};
constexpr NamedValue<Scaling> Scalings[] = {{"sharp", Scaling::Sharp},
                                                {"integer", Scaling::Integer},
                                                {"nearest", Scaling::Nearest},
                                                {"smooth", Scaling::Smooth}};

template <typename Enum, std::size_t N>
std::optional<Enum> Find(const NamedValue<Enum> (&table)[N], std::string_view word) {
    for (const auto& entry : table)
        if (word == entry.name) return entry.value;
    return std::nullopt;
}

template <typename Enum, std::size_t N>
const char* NameOf(const NamedValue<Enum> (&table)[N], Enum value) {
    for (const auto& entry : table)
        if (entry.value == value) return entry.name;
    // A value without an entry gets the first name, so the result is never nullptr. A new enum
    // value therefore needs its entry, or a pacing would be written as "sleep".
    return table[0].name;
}

}  // namespace

std::optional<int> ParseWholeNumber(std::string_view word, int largest) {
    // Nine digits reach 999999999 at most, so the sum below cannot overflow a 32-bit int. Leading
    // zeros count towards the nine.
    if (word.empty() || word.size() > 9) return std::nullopt;
    int value = 0;
    for (char c : word) {
        if (c < '0' || c > '9') return std::nullopt;
        value = value * 10 + (c - '0');
    }
    if (value > largest) return std::nullopt;
    return value;
}

std::optional<Pacing> ParsePacing(std::string_view word) { return Find(Pacings, word); }

std::optional<Scaling> ParseScaling(std::string_view word) { return Find(Scalings, word); }

std::optional<int> ParseWindowScale(std::string_view word) {
    if (word == "auto") return 0;
    auto scale = ParseWholeNumber(word, LargestWindowScale);
    // A written "0" is refused, because 0 is the stored form of "auto".
    if (!scale || *scale == 0) return std::nullopt;
    return scale;
}

std::optional<int> ParseVolume(std::string_view word) { return ParseWholeNumber(word, LargestVolume); }

std::optional<bool> ParseSwitch(std::string_view word) {
    std::string lower(word);
    // The cast matters: std::tolower is undefined for negative values other than EOF, and a plain
    // char may be negative.
    for (char& c : lower) c = char(std::tolower(static_cast<unsigned char>(c)));
    for (const char* yes : {"yes", "y", "on", "true", "t", "1"})
        if (lower == yes) return true;
    for (const char* no : {"no", "n", "off", "false", "f", "0"})
        if (lower == no) return false;
    return std::nullopt;
}

const char* PacingName(Pacing pacing) { return NameOf(Pacings, pacing); }
const char* ScalingName(Scaling scaling) { return NameOf(Scalings, scaling); }
std::string WindowScaleName(int scale) { return scale == 0 ? "auto" : std::to_string(scale); }

}  // namespace vplat
