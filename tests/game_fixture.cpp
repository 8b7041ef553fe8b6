// The tests' kit: the one in-process game, its scratch folders, the new-game
// set-ups, the keeper of the shared state, and runs of vantorel-sim.
#include "game_fixture.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <map>
#include <string>
#include <system_error>
#include <vector>

#include "SyokikaUnit.h"
#include "launch_state.h"
#include "sprsystem.h"
#include "template.h"
#include "template_ranking.h"

namespace fs = std::filesystem;

namespace {

// Every scratch folder a run of the tests made is removed when the run
// ends, so that runs leave nothing behind in the temporary folder; only the
// process that made them removes them (the replay tests fork children that
// run the game), and VANTOREL_KEEP_SCRATCH=1 keeps them for a look.
struct ScratchFolders {
    const pid_t owner = getpid();
    std::vector<std::string> made;
    ~ScratchFolders() {
        if (getpid() != owner || std::getenv("VANTOREL_KEEP_SCRATCH")) return;
        for (const std::string& dir : made) {
            std::error_code ignored;
            // A test may have left a folder read-only; make it removable.
            for (auto it = fs::recursive_directory_iterator(dir, ignored); it != fs::recursive_directory_iterator();
                 it.increment(ignored))
                if (it->is_directory(ignored)) fs::permissions(it->path(), fs::perms::owner_all, fs::perm_options::add, ignored);
            fs::permissions(dir, fs::perms::owner_all, fs::perm_options::add, ignored);
            fs::remove_all(dir, ignored);
        }
    }
};
ScratchFolders scratchFolders;

std::string Quote(const std::string& s) {
    std::string out = "'";
    for (char c : s) {
        if (c == '\'') out += "'\\''";
        else out += c;
    }
    return out + "'";
}

}  // namespace

std::string MakeScratchDir(const std::string& tag) {
    std::string base = (fs::temp_directory_path() / ("vantorel-test-" + tag + "-XXXXXX")).string();
    std::string buf = base;
    if (!mkdtemp(buf.data())) std::abort();
    scratchFolders.made.push_back(buf);
    return buf;
}

std::string MakeDataDir(const std::string& tag) {
    const std::string dir = MakeScratchDir(tag);
    const fs::path data = VANTOREL_DATA_DIR;
    for (const char* name : {"cg.qda", "wave", "music.mid"})
        if (fs::exists(data / name)) fs::create_symlink(data / name, fs::path(dir) / name);
    return dir;
}

const std::string& StartHeadlessGame() {
    static std::string dir;
    if (!dir.empty()) return dir;
    dir = MakeDataDir("game");
    if (chdir(dir.c_str()) != 0) std::abort();
    // A test that ran before may have changed a variable the start-up
    // takes as the program finds it.
    PutGameAsLaunched();
    sim::StartGame(vplat::Script{});
    return dir;
}

void ResetPlayWorld(uint32_t seed) {
    StartHeadlessGame();
    FreeSlots(AllSlots.first, AllSlots.Count());
    for (SlotRecord& r : SlotRecords) r = SlotRecord{};
    std::memset(SoundRequest, 0, sizeof SoundRequest);
    ResetGame();
    RandomSeed = seed;
}

void NewGame(int32_t weapon, int32_t stage, uint32_t seed) {
    ResetPlayWorld(seed);
    StartStage = stage;
    Weapon = weapon;
    PlayerBank = 0;
    JoyX = JoyY = JoyButton = OldJoyX = OldJoyY = OldJoyButton = 0;
    SetupPlay();
}

void ReadyShip() {
    MovePlayer(0, 0, 5);
    InvulnTimer = 0;
}

KeptSharedState::KeptSharedState()
    : gameState_((StartHeadlessGame(), GameState)),
      oldGameState_(OldGameState),
      frameCount_(FrameCount),
      startStage_(StartStage),
      weapon_(Weapon),
      rank_(Rank),
      creditScroll_(CreditScroll),
      rankingEntryUnsaved_(RankingEntryUnsaved) {
    std::memcpy(ranking_, RankingTable, sizeof ranking_);
}

KeptSharedState::~KeptSharedState() {
    GameState = gameState_;
    OldGameState = oldGameState_;
    FrameCount = frameCount_;
    StartStage = startStage_;
    Weapon = weapon_;
    Rank = rank_;
    CreditScroll = creditScroll_;
    std::memcpy(RankingTable, ranking_, sizeof ranking_);
    RankingEntryUnsaved = rankingEntryUnsaved_;
    JoyX = JoyY = JoyButton = OldJoyX = OldJoyY = OldJoyButton = 0;
    MenuCursorX = MenuCursorY = MenuDecision = 0;
}

std::string TextAt(int32_t x, int32_t y, SlotRange text) {
    std::map<int32_t, char> row;
    for (int32_t s = text.first; s <= text.last; ++s) {
        const vplat::TDDDDSprReg& g = Reg(s);
        if (g.Visible && g.Y == y) row[g.X] = static_cast<char>(g.IShape + 32);
    }
    std::string shown;
    for (auto it = row.find(x); it != row.end(); it = row.find(x)) {
        shown += it->second;
        x += 16;
    }
    return shown;
}

int RunSimProcess(const std::string& args, const std::string& workdir,
                  const std::string& stdoutFile, const std::string& stderrFile) {
    std::string cmd = "cd " + Quote(workdir) + " && " + Quote(std::string(VANTOREL_BIN_DIR) +
                      "/vantorel-sim") + " " + args;
    if (!stdoutFile.empty()) cmd += " >" + Quote(stdoutFile);
    if (!stderrFile.empty()) cmd += " 2>" + Quote(stderrFile);
    const int rc = std::system(cmd.c_str());
    return WIFEXITED(rc) ? WEXITSTATUS(rc) : -1;
}
