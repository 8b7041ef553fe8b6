// Reading and writing the settings file's lines: the settings are the rows
// of the option table that have a comment, the bindings come from theirs.
#include "SettingsFile.h"

#include <optional>

#include "Bindings.h"
#include "OptionTable.h"

namespace vplat {

namespace {

// Converts between HostOptions and the text of the settings file. When reading, ReadSettingsText
// splits the text into lines and hands each name and value to StoreSetting, which tries the option
// table first and then the bindings; an empty string back means the line was good. When writing,
// SettingsText makes a whole commented file, while UpdatedSettingsText renews the lines of given
// names and copies the others. Reader and writers build binding names alike, from "key-" or "pad-"
// and the action's name.
const char* const KeyComments[KeyActionCount] = {
    "Move up", "Move down", "Move left", "Move right",
    "Shoot (hold); choose in menus", "Bomb; also cancels in menus", "Slow movement (hold)",
    "The fourth button (the game does not use it)",
};
// Indexed by HostKey, as KeyComments is by KeyAction and PadComments by PadAction, so entries must
// keep the order of the enum. A missing entry would still compile but leave a nullptr, which
// SettingsText must not add to a string.
const char* const HostKeyComments[HostKeyCount] = {
    "Pause and resume, with the menu", "Save a screenshot", "Window or full screen",
};
const char* const PadComments[PadActionCount] = {
    "Shoot (hold); choose in menus", "Bomb; also cancels in menus", "Slow movement (hold)",
    "The fourth button (the game does not use it)", "Pause and resume", "The same as the Esc key",
};

// The result is a view into the caller's text, not a copy. Counting '\r' as blank lets files with
// Windows line ends read the same.
std::string_view Trimmed(std::string_view s) {
    const auto blank = [](char c) { return c == ' ' || c == '\t' || c == '\r'; };
    while (!s.empty() && blank(s.front())) s.remove_prefix(1);
    while (!s.empty() && blank(s.back())) s.remove_suffix(1);
    return s;
}

// A player's text inside a complaint: control bytes shown as '?', and cut
// short, so one bad line stays one readable line.
std::string Quoted(std::string_view s) {
    constexpr std::size_t LongestLine = 60;
    std::string out = "'";
    // The cast is needed because a plain char may be negative: without it, bytes from 0x80 up, as
    // in UTF-8 letters, would count as control bytes.
    for (std::size_t i = 0; i < s.size() && i < LongestLine; ++i)
        out += static_cast<unsigned char>(s[i]) < 0x20 || s[i] == 0x7f ? '?' : s[i];
    if (s.size() > LongestLine) out += "...";
    return out + "'";
}

// Splits "A, Keypad 8 ,B" into trimmed names, leaving out empty ones.
std::vector<std::string> NameList(std::string_view value) {
    std::vector<std::string> names;
    for (;;) {
        const auto comma = value.find(',');
        // Without a comma, substr takes all that is left, so the last name is stored before the
        // loop returns. "A,,B," gives just A and B.
        const std::string_view name = Trimmed(value.substr(0, comma));
        if (!name.empty()) names.emplace_back(name);
        if (comma == std::string_view::npos) return names;
        value.remove_prefix(comma + 1);
    }
}

// Stores a binding line; only a name that is not known is dropped (and
// said), the rest of the list is kept.  "" when all was good, else what is
// wrong.  A list left with no name, or one refused (`refused`, see
// Bindings.h), is ignored whole.
std::string StoreBinding(std::string_view value, bool (*known)(const std::string&), const char* what,
                         const char* (*refused)(int, const std::vector<std::string>&), int action,
                         std::vector<std::string>& into) {
    // A complaint names the first few unknown names and counts the rest,
    // so that a line of many stays one readable line.
    constexpr int NamedAtMost = 3;
    // Names are gathered here and moved to `into` only at the end, so a line that is ignored
    // leaves the earlier binding in force.
    std::vector<std::string> names;
    std::string wrong;
    int unknown = 0;
    // With no `known` function every name is accepted. Unknown names are all counted but only the
    // first three are quoted: five of them give three names "and 2 more".
    for (const std::string& name : NameList(value)) {
        if (!known || known(name)) names.push_back(name);
        else if (++unknown <= NamedAtMost)
            wrong += (wrong.empty() ? std::string("unknown ") + what + " name " : ", ") + Quoted(name);
    }
    if (unknown > NamedAtMost) wrong += " and " + std::to_string(unknown - NamedAtMost) + " more";
    // No usable name has two causes: the value held none at all, or all were unknown.
    // ReadSettingsText recognises the endings "; the line is ignored" and " left out", so their
    // wording must stay the same in both places.
    if (names.empty()) return wrong.empty() ? std::string("expected a comma-separated list of ") + what + " names" : wrong + "; the line is ignored";
    // The check sees only the known names. When it refuses them, its reason replaces any complaint
    // about unknown ones.
    if (const char* why = refused(action, names)) return std::string("refused: ") + why + "; the line is ignored";
    into = std::move(names);
    return wrong.empty() ? "" : wrong + " left out";
}

// Stores one `name = value`; "" when it was good, else what is wrong.
std::string StoreSetting(std::string_view name, std::string_view value, const BindingNames& names,
                         HostOptions& options) {
    // The test for a comment keeps command-line-only rows out: a line "help = yes" falls through
    // the binding loops and ends as an unknown setting.
    if (const OptionRow* row = FindOption(name); row && row->comment) {
        // A store function needs both targets, but the rows with a comment write only to the host
        // options, so this one can be thrown away.
        LaunchRequest ignored;
        OptionTargets to{options, ignored};
        // For example, "scale = 9" gives "scale: '9' is not auto or a whole number from 1 to 8".
        return row->store(value, to) ? "" : std::string(row->name) + ": " + Quoted(value) + " is not " + row->expected;
    }
    // These three adapters turn the plain index into the right enum, so that StoreBinding can
    // serve all kinds of binding through one function type.
    const auto keys = [](int a, const std::vector<std::string>& l) { return RefusedKeys(KeyAction(a), l); };
    const auto hostKeys = [](int k, const std::vector<std::string>& l) { return RefusedHostKeys(HostKey(k), l); };
    const auto pad = [](int a, const std::vector<std::string>& l) { return RefusedPadButtons(PadAction(a), l); };
    // Key actions and host keys share the "key-" prefix and actions are tried first, so a host key
    // with the same name as an action would never be reached.
    for (int a = 0; a < KeyActionCount; ++a)
        if (name == std::string("key-") + KeyActionName(KeyAction(a)))
            return StoreBinding(value, names.isKey, "key", keys, a, options.keys[a]);
    for (int k = 0; k < HostKeyCount; ++k)
        if (name == std::string("key-") + HostKeyName(HostKey(k)))
            return StoreBinding(value, names.isKey, "key", hostKeys, k, options.hostKeys[k]);
    for (int a = 0; a < PadActionCount; ++a)
        if (name == std::string("pad-") + PadActionName(PadAction(a)))
            return StoreBinding(value, names.isPadButton, "pad button", pad, a, options.padButtons[a]);
    return "unknown setting " + Quoted(name);
}

std::string JoinedNames(const std::vector<std::string>& names) {
    std::string text;
    for (const std::string& name : names) text += (text.empty() ? "" : ", ") + name;
    return text;
}

}  // namespace

void ReadSettingsText(std::string_view text, const std::string& path, const BindingNames& names,
                      HostOptions& options, std::vector<std::string>& complaints) {
    if (text.substr(0, 3) == "\xEF\xBB\xBF") text.remove_prefix(3);  // a byte-order mark from an editor
    // Blank lines and comments are counted too, so the number in a complaint matches the line an
    // editor shows.
    for (int number = 1; !text.empty(); ++number) {
        const auto end = text.find('\n');
        const std::string_view line = Trimmed(text.substr(0, end));
        // A last line without a line end uses up all the text, which ends the loop.
        text.remove_prefix(end == std::string_view::npos ? text.size() : end + 1);
        if (line.empty() || line.front() == '#') continue;
        // The first '=' divides the line, so a value may hold another: "soundfont = a=b.sf2"
        // stores "a=b.sf2". A '#' after the name likewise belongs to the value.
        const auto equals = line.find('=');
        std::string wrong;
        if (equals == std::string_view::npos || Trimmed(line.substr(0, equals)).empty())
            wrong = "expected 'name = value', found " + Quoted(line);
        else
            wrong = StoreSetting(Trimmed(line.substr(0, equals)), Trimmed(line.substr(equals + 1)), names, options);
        if (wrong.empty()) continue;
        // A binding list says itself whether it was kept in part or ignored.
        const bool saysItself = wrong.ends_with(" left out") || wrong.ends_with("; the line is ignored");
        complaints.push_back(path + ":" + std::to_string(number) + ": " + wrong + (saysItself ? "" : "; the line is ignored"));
    }
}

// The counterpart of StoreSetting, with the same order of lookup. nullopt means the name is no
// setting, whereas an empty string is a setting whose value is empty, such as a soundfont not
// chosen.
std::optional<std::string> SettingShown(std::string_view name, const HostOptions& options) {
    if (const OptionRow* row = FindOption(name); row && row->comment) return row->show(options);
    for (int a = 0; a < KeyActionCount; ++a)
        if (name == std::string("key-") + KeyActionName(KeyAction(a)))
            return JoinedNames(BoundKeys(options, KeyAction(a)));
    for (int k = 0; k < HostKeyCount; ++k)
        if (name == std::string("key-") + HostKeyName(HostKey(k)))
            return JoinedNames(BoundHostKeys(options, HostKey(k)));
    for (int a = 0; a < PadActionCount; ++a)
        if (name == std::string("pad-") + PadActionName(PadAction(a)))
            return JoinedNames(BoundPadButtons(options, PadAction(a)));
    return std::nullopt;
}

std::string UpdatedSettingsText(std::string_view text, const HostOptions& options,
                                const std::vector<std::string>& names) {
    // Marks the names that already have a line in the text; the others are appended after the
    // loop.
    std::vector<bool> written(names.size(), false);
    std::string out;
    while (!text.empty()) {
        const auto end = text.find('\n');
        // The untrimmed line is kept for copying, so an unrelated line keeps its spacing and any
        // '\r'. Trimming serves only to recognise the name.
        const std::string_view raw = text.substr(0, end);
        text.remove_prefix(end == std::string_view::npos ? text.size() : end + 1);
        const std::string_view line = Trimmed(raw);
        const auto equals = line.find('=');
        bool replaced = false;
        // A setting behind '#' stays a comment and does not count as written, so its name still
        // gets a line of its own at the end.
        if (!line.empty() && line.front() != '#' && equals != std::string_view::npos) {
            const std::string_view name = Trimmed(line.substr(0, equals));
            for (size_t i = 0; i < names.size(); ++i) {
                if (name != names[i]) continue;
                const std::optional<std::string> value = SettingShown(name, options);
                // A name that is no setting leaves its line as it was, and the loop at the end
                // skips it as well.
                if (!value) break;
                // A name set twice: the reader takes the last line, so each gets the value.
                out += std::string(name) + " =" + (value->empty() ? "" : " " + *value) + "\n";
                written[i] = replaced = true;
                break;
            }
        }
        if (!replaced) {
            out += raw;
            // A last line without a line end gets one here, so that an appended setting starts on
            // its own line.
            out += '\n';
        }
    }
    for (size_t i = 0; i < names.size(); ++i) {
        if (written[i]) continue;
        if (const std::optional<std::string> value = SettingShown(names[i], options))
            out += names[i] + " =" + (value->empty() ? "" : " " + *value) + "\n";
    }
    return out;
}

// The same options must give the same text, because WriteSettings compares it with the file to see
// whether anything needs writing.
std::string SettingsText(const HostOptions& options) {
    const auto line = [](const std::string& name, const std::string& value) {
        // An empty value is written as "name =" with no blank after it, the same form
        // UpdatedSettingsText uses.
        return name + " =" + (value.empty() ? "" : " " + value) + "\n";
    };
    std::string text =
        "# vantorel settings, read at start-up.  Lines are 'name = value'; lines\n"
        "# starting with '#' are comments.  Options on the command line win.\n";
    // Rows without a comment are left out, so "window" and "sound" do not appear beside
    // "fullscreen" and "mute", whose fields they share.
    for (const OptionRow& row : OptionTable())
        if (row.comment) text += std::string("\n# ") + row.comment + "\n" + line(row.name, row.show(options));
    text +=
        "\n# Keys go by SDL scancode name, several separated by commas.  A scancode\n"
        "# is a key's position: Z is the key left of X whatever its label.\n";
    // Names come from BoundKeys rather than straight from `options.keys`, as in SettingShown, so
    // both writers give a binding the same value.
    for (int a = 0; a < KeyActionCount; ++a)
        text += std::string("# ") + KeyComments[a] + "\n" +
                line(std::string("key-") + KeyActionName(KeyAction(a)), JoinedNames(BoundKeys(options, KeyAction(a))));
    for (int k = 0; k < HostKeyCount; ++k)
        text += std::string("# ") + HostKeyComments[k] + "\n" +
                line(std::string("key-") + HostKeyName(HostKey(k)), JoinedNames(BoundHostKeys(options, HostKey(k))));
    text +=
        "\n# Gamepad buttons go by SDL game-controller name: a b x y back guide start\n"
        "# leftstick rightstick leftshoulder rightshoulder dpup dpdown dpleft dpright.\n";
    for (int a = 0; a < PadActionCount; ++a)
        text += std::string("# ") + PadComments[a] + "\n" +
                line(std::string("pad-") + PadActionName(PadAction(a)),
                     JoinedNames(BoundPadButtons(options, PadAction(a))));
    return text;
}

}  // namespace vplat
