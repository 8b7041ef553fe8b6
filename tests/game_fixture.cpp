#include "game_fixture.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>

#include "SyokikaUnit.h"
#include "headless/Headless.h"
#include "sprsystem.h"
#include "template.h"

namespace fs = std::filesystem;

namespace {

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
    vplat::Script none;
    vplat::InstallHeadlessBackend(none);
    vplat::Application.Initialize();
    vplat::Application.CreateForm(Form1);
    return dir;
}

void ResetPlayWorld(uint32_t seed) {
    StartHeadlessGame();
    FreeSlots(0, 670);
    for (int i = 0; i < SlotTotal; ++i) SlotRecords[i] = SlotRecord{};
    std::memset(SoundRequest, 0, sizeof SoundRequest);
    ResetGame();
    RandomSeed = seed;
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
