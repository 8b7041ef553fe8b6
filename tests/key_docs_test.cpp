// The README's key table and the man page's name every key and pad button
// the game binds by default, in the row of its action, so that they say
// what the menu's "how to play" shows for a player who changed nothing.
#include <gtest/gtest.h>

#include <cctype>
#include <fstream>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "Bindings.h"
#include "HostOptions.h"

namespace {

using Names = std::vector<std::string>;

struct Row {
    std::string action, keyboard, pad;
};

std::string Read(const std::string& path) {
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

std::string Trimmed(const std::string& s) {
    const size_t first = s.find_first_not_of(' '), last = s.find_last_not_of(' ');
    return first == std::string::npos ? "" : s.substr(first, last - first + 1);
}

Names Split(const std::string& line, char by) {
    Names cells;
    std::stringstream in(line);
    for (std::string cell; std::getline(in, cell, by);) cells.push_back(Trimmed(cell));
    return cells;
}

// "| Action | Keyboard | Gamepad |" rows under "## Controls".
std::vector<Row> ReadmeRows(const std::string& text) {
    std::vector<Row> rows;
    std::stringstream in(text.substr(text.find("\n## Controls\n")));
    std::string line;
    bool inTable = false;
    while (std::getline(in, line)) {
        if (line.rfind("|", 0) != 0) {
            if (inTable) break;
            continue;
        }
        inTable = true;
        const Names cells = Split(line, '|');  // "", action, keyboard, pad
        if (cells.size() >= 4 && cells[1] != "Action" && cells[1].rfind("---", 0) != 0) rows.push_back({cells[1], cells[2], cells[3]});
    }
    return rows;
}

// The tab-separated rows between .TS and .TE, after the header and its rule.
std::vector<Row> ManRows(const std::string& text) {
    std::vector<Row> rows;
    std::stringstream in(text.substr(text.find("\n.TS\n")));
    std::string line;
    while (std::getline(in, line) && line != ".TE") {
        const Names cells = Split(line, '\t');
        if (cells.size() == 3 && cells[0] != "Action") rows.push_back({cells[0], cells[1], cells[2]});
    }
    return rows;
}

// How the documents write a binding's name (a pattern): the keypad's
// digits as "keypad", the arrows as "arrows", the shoulders as "shoulders".
std::string Written(const std::string& name) {
    if (name == "Up" || name == "Down" || name == "Left" || name == "Right") return "arrows?";
    if (name.rfind("Keypad ", 0) == 0 && std::isdigit(static_cast<unsigned char>(name[7]))) return "keypad";
    if (name.find("shoulder") != std::string::npos) return "shoulders?";
    return name;
}

bool Mentions(const std::string& cell, const std::string& name) {
    const std::regex word("(^|[^A-Za-z0-9])" + Written(name) + "([^A-Za-z0-9]|$)", std::regex::icase);
    return std::regex_search(cell, word);
}

// The actions the documents' rows are for (found by a word of the row's
// action), and the bindings whose default names they must give.
struct Expected {
    const char* actionWord;
    Names keys, buttons;
};

std::vector<Expected> Defaults() {
    using namespace vplat;
    Names bomb;
    for (const std::string& key : DefaultKeys(ActBomb))
        if (key != "Escape") bomb.push_back(key);  // Esc has its own row: it leaves before it could bomb
    return {
        {"Move", {DefaultKeys(ActUp)[0], DefaultKeys(ActUp)[1]}, {}},
        {"Shoot", DefaultKeys(ActShoot), DefaultPadButtons(PadShoot)},
        {"Bomb", bomb, DefaultPadButtons(PadBomb)},
        {"Slow", DefaultKeys(ActSlow), DefaultPadButtons(PadSlow)},
        {"fourth button", DefaultKeys(ActButton3), DefaultPadButtons(PadButton3)},
        {"Pause", DefaultHostKeys(HostPause), DefaultPadButtons(PadPause)},
        {"title", {"Esc"}, DefaultPadButtons(PadBack)},
        {"full screen", DefaultHostKeys(HostFullScreen), {}},
        {"screenshot", DefaultHostKeys(HostScreenshot), {}},
    };
}

TEST(KeyDocs, TheReadmeAndTheManPageNameTheDefaultBindings) {
    const struct {
        const char* document;
        std::vector<Row> rows;
    } documents[] = {
        {"README.md", ReadmeRows(Read(VANTOREL_SOURCE_DIR "/README.md"))},
        {"dist/vantorel.6.in", ManRows(Read(VANTOREL_SOURCE_DIR "/dist/vantorel.6.in"))},
    };
    for (const auto& d : documents) {
        EXPECT_FALSE(d.rows.empty()) << d.document << ": its key table was not found";
        for (const Expected& e : Defaults()) {
            const Row* row = nullptr;
            for (const Row& r : d.rows)
                if (std::regex_search(r.action, std::regex(e.actionWord, std::regex::icase))) row = row ? row : &r;
            if (!row) {
                ADD_FAILURE() << d.document << ": no row for " << e.actionWord;
                continue;
            }
            for (const std::string& key : e.keys)
                EXPECT_TRUE(Mentions(row->keyboard, key)) << d.document << ", " << row->action << ": no " << key;
            for (const std::string& button : e.buttons)
                EXPECT_TRUE(Mentions(row->pad, button)) << d.document << ", " << row->action << ": no pad " << button;
        }
    }
}

}  // namespace
