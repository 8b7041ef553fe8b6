// Reading one folder out of user-dirs.dirs, as its format allows.
#include "UserDirs.h"

namespace vplat {

namespace {

std::string_view Trimmed(std::string_view s) {
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t' || s.back() == '\r')) s.remove_suffix(1);
    return s;
}

// The value of one line's quoted VALUE, or empty when the format does not
// allow it.  Inside the quotes a backslash keeps the next character.
std::string Value(std::string_view quoted, const std::string& home) {
    if (quoted.size() < 2 || quoted.front() != '"' || quoted.back() != '"') return {};
    std::string value;
    for (size_t i = 1; i + 1 < quoted.size(); ++i) {
        if (quoted[i] == '\\' && i + 2 < quoted.size()) ++i;
        value += quoted[i];
    }
    constexpr std::string_view Home = "$HOME";
    if (value.compare(0, Home.size(), Home) == 0) {
        const std::string rest = value.substr(Home.size());
        if (home.empty() || (!rest.empty() && rest.front() != '/')) return {};
        return home + rest;
    }
    return !value.empty() && value.front() == '/' ? value : std::string();
}

}  // namespace

std::string UserDirFromText(std::string_view text, std::string_view name, const std::string& home) {
    std::string found;
    while (!text.empty()) {
        const size_t end = text.find('\n');
        const std::string_view line = Trimmed(text.substr(0, end));
        text.remove_prefix(end == std::string_view::npos ? text.size() : end + 1);
        if (line.empty() || line.front() == '#') continue;
        const size_t equals = line.find('=');
        if (equals == std::string_view::npos || Trimmed(line.substr(0, equals)) != name) continue;
        // The last line that names the folder wins, as when the shell
        // reads the file; a line the format does not allow is passed over.
        if (std::string value = Value(Trimmed(line.substr(equals + 1)), home); !value.empty())
            found = std::move(value);
    }
    return found;
}

}  // namespace vplat
