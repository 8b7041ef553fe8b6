// The game's session recorded: the recorder attached, saved at every game
// over and at exit.  See Session.h.
#include "Session.h"

#include <cstring>
#include <memory>
#include <string>

#include "Recorder.h"
#include "ReplayStore.h"
#include "sprsystem.h"
#include "template.h"
#include "os/FileRead.h"
#include "os/Folders.h"
#include "os/NoWriteSession.h"
#include "template_ranking.h"

namespace replay {

namespace {

Recorder recorder;
std::unique_ptr<ReplaySaver> saver;

void AfterFrame() { recorder.AfterFrame(); }
// In the frame a ranking entry was made (after the ranking's own save) and
// in the frame a game ended: a session killed on its GAME OVER screen
// keeps the replay of the game its ranking holds.
void SaveNow() { saver->Save(recorder.Text()); }

// The player's tables as ranking.txt holds them now; false when they are
// not known: the file cannot be read or is broken, or a broken one was set
// aside beside it (the player's real tables may be in that one).
bool PlayersTables(int32_t tables[90]) {
    std::string target, why;
    if (!vplat::RealPath("ranking.txt", target, why)) return false;
    const vplat::FileContents file = vplat::ReadWholeFile(target, vplat::FileKind::Ranking);
    if (file.status != vplat::ReadStatus::Read) return false;
    const char* text = reinterpret_cast<const char*>(file.bytes.data());
    bool lineMissing = false;
    if (ParseRankingText(text, file.bytes.size(), tables, &lineMissing) != 0) return false;
    std::string folder = target, name = target;
    const size_t slash = folder.rfind('/');
    folder.resize(slash == 0 ? 1 : slash);
    const std::string setAside = name.substr(slash + 1) + ".broken";
    for (const std::string& entry : vplat::FolderEntries(folder))
        if (entry.compare(0, setAside.size(), setAside) == 0) return false;
    return true;
}

}  // namespace

void StartRecording(vplat::Backend& backend) {
    const SessionStart start = Now();
    saver = std::make_unique<ReplaySaver>(ReplayFolder(), start.stem);
    recorder.Attach(backend, start.written);
    recorder.onSaveDue = SaveNow;
    FrameServicedHook = AfterFrame;
    if (!ReplayFolder().empty() && !vplat::NoWriteSessionReason()) RemoveStaleTemporaries(ReplayFolder());
}

void EndRecording() {
    recorder.Finish();
    FrameServicedHook = nullptr;
}

void SaveRecording() {
    if (!saver) return;
    if (!saver->Save(recorder.Text())) return;
    int32_t tables[90];
    const bool known = PlayersTables(tables);
    PruneReplays(ReplayFolder(), known ? tables : nullptr, saver->Path());
}

}  // namespace replay
