// The game's session recorded: the recorder attached, saved at every game
// over and at exit.  See Session.h.
#include "Session.h"

#include <memory>

#include "Recorder.h"
#include "ReplayStore.h"
#include "sprsystem.h"
#include "template.h"

namespace replay {

namespace {

Recorder recorder;
std::unique_ptr<ReplaySaver> saver;

void AfterFrame() { recorder.AfterFrame(); }
void SaveAtGameOver() { saver->Save(recorder.Text()); }

}  // namespace

void StartRecording(vplat::Backend& backend) {
    const SessionStart start = Now();
    saver = std::make_unique<ReplaySaver>(ReplayFolder(), start.stem);
    recorder.Attach(backend, start.written);
    recorder.onGameOver = SaveAtGameOver;
    FrameServicedHook = AfterFrame;
}

void EndRecording() {
    recorder.Finish();
    FrameServicedHook = nullptr;
}

void SaveRecording() {
    if (!saver) return;
    if (saver->Save(recorder.Text())) PruneReplays(ReplayFolder(), RankingTable);
}

}  // namespace replay
