// vantorel-sim's run: the command line, the script, the start-up, the
// trace and the screenshots after every frame, and the shutdown.
#include "SimRun.h"

#include <cerrno>
#include <csignal>
#include <climits>
#include <cstdlib>
#include <cstdio>
#include <cstring>
#include <iostream>
#include <iterator>
#include <string>
#include <vector>

#include "MCI.h"
#include "PngWriter.h"
#include "SimData.h"
#include "Trace.h"
#include "VideoRecorder.h"
#include "game/RunGame.h"
#include "headless/Headless.h"
#include "os/FileRead.h"
#include "os/FileWrite.h"
#include "os/Folders.h"
#include "replay/Claims.h"
#include "replay/GameIndex.h"
#include "replay/InputScript.h"
#include "replay/Printable.h"
#include "replay/ReplayFile.h"
#include "replay/Recorder.h"
#include "replay/ReplayRun.h"
#include "replay/ReplayStore.h"
#include "replay/StateHash.h"
#include "template.h"

namespace sim {

using replay::ParseScript;
using replay::PrepareReplay;
using replay::RemovePlayFolder;
using replay::ReplayProblem;
using replay::ReplayRun;

namespace {

struct Shot {
    int64_t frame;
    std::string path;
};

struct Options {
    std::string data, input, trace;
    std::string replay;  // --replay or --verify FILE
    std::string record;  // --record FILE: the run recorded as the game records a session
    bool verify = false;
    int64_t game = 0;
    int64_t frames = -1;
    std::vector<Shot> shots;
    std::string video;
    int64_t videoScale = 2;
    bool help = false, version = false;
    bool overwrite = false;  // --overwrite: the video may replace a file
};

// State the per-frame hook needs.
struct RunState {
    vplat::HeadlessBackend* backend = nullptr;
    TraceWriter* trace = nullptr;
    std::vector<std::string> mci;
    const std::vector<Shot>* shots = nullptr;
    video::VideoRecorder* video = nullptr;
    int64_t videoFirstFrame = 0;
    std::string traceName;
    bool failed = false;
    // A replay: the frames before firstShown are run but not written, and
    // --verify keeps the facts its header claims: the state at every
    // stored hash's frame as it passes (the run ends at the first that
    // differs), and the games played.
    int64_t firstShown = 0;
    const replay::ReplayHeader* claimed = nullptr;
    std::vector<size_t> hashOrder;
    size_t nextHash = 0;
    replay::RunFacts facts;
    replay::GameIndex* games = nullptr;
    replay::Recorder* recorder = nullptr;
    const ReplayRun* replay = nullptr;  // --verify: the replay checked
    int verdict = 0;
};
RunState run;

// SIGINT, SIGTERM and SIGHUP end the run at the next frame, so that what it
// made (the play folder, the video's partial files) is removed as at any
// failure; the sim then exits as killed by that signal.
volatile sig_atomic_t stopSignal = 0;

void NoteStop(int signal) { stopSignal = signal; }

void StopOnSignals() {
    struct sigaction action = {};
    action.sa_handler = NoteStop;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    for (int s : {SIGINT, SIGTERM, SIGHUP}) sigaction(s, &action, nullptr);
}

// After the cleanup: the exit a shell expects of a program the signal ended.
[[noreturn]] void EndAsSignalled(int signal) {
    std::signal(signal, SIG_DFL);
    std::raise(signal);
    std::_Exit(128 + signal);
}

int Usage(const std::string& why) {
    // One line, as scripts and tests expect.
    std::fprintf(stderr, "vantorel-sim: %s\n", why.c_str());
    return 2;
}

bool ParseCount(const std::string& s, int64_t& out) {
    if (s.empty() || s.size() > 12) return false;
    int64_t v = 0;
    for (char c : s) {
        if (c < '0' || c > '9') return false;
        v = v * 10 + (c - '0');
    }
    out = v;
    return true;
}

// The sim's options, in the order --help lists them: a value's name, or
// nullptr for a switch.
struct OptionRow {
    const char* name;
    const char* argument;
    const char* help;
};
const OptionRow OptionRows[] = {
    {"--data", "DIR", "play with the data in DIR (default: here, else the data found)"},
    {"--input", "SCRIPT", "the input script; - reads standard input"},
    {"--frames", "N", "run at most N frames"},
    {"--trace", "FILE", "write the state trace, a line a frame; - is standard output"},
    {"--shot", "N:FILE.png", "write the picture of frame N as a PNG (may be repeated)"},
    {"--replay", "FILE", "run a replay's input instead of a script"},
    {"--verify", "FILE", "run a replay and check it against its stored states"},
    {"--game", "N", "with --replay: only game N, from its weapon select"},
    {"--record", "FILE", "record the run as the game records a session"},
    {"--video", "FILE", "render the run as a video with its sound (through ffmpeg)"},
    {"--video-scale", "N", "the video's size, N times 640 x 480 (1 to 4; default 2)"},
    {"--overwrite", nullptr, "with --video: replace a file that is already there"},
    {"--help", nullptr, "show this help and exit"},
    {"--version", nullptr, "show the version and exit"},
};

const OptionRow* FindOption(const std::string& name) {
    for (const OptionRow& row : OptionRows)
        if (name == row.name) return &row;
    return nullptr;
}

std::string UsageText() {
    std::string text =
        "Usage: vantorel-sim [OPTION]...\n"
        "Runs vantorel's own code with no window and no sound, driven by an input\n"
        "script or a replay, and writes the state of every frame, pictures or a video.\n"
        "\n"
        "Options:\n";
    for (const OptionRow& row : OptionRows) {
        std::string left = std::string("  ") + row.name + (row.argument ? std::string(" ") + row.argument : "");
        constexpr std::size_t HelpColumn = 26;
        left.resize(left.size() < HelpColumn ? HelpColumn : left.size() + 1, ' ');
        text += left + row.help + "\n";
    }
    return text;
}

// Returns an empty string on success, else the complaint.
std::string ParseOptions(int argc, char** argv, Options& o) {
    for (int i = 1; i < argc; ++i) {
        const std::string opt = argv[i];
        const OptionRow* row = FindOption(opt);
        if (!row) return "unknown option " + opt;
        if (opt == "--help") o.help = true;
        else if (opt == "--version") o.version = true;
        else if (opt == "--overwrite") o.overwrite = true;
        if (!row->argument) continue;
        if (i + 1 >= argc) return opt + " needs a value";
        const std::string val = argv[++i];
        if (opt == "--data") o.data = val;
        else if (opt == "--input") o.input = val;
        else if (opt == "--trace") o.trace = val;
        else if (opt == "--record") o.record = val;
        else if (opt == "--replay" || opt == "--verify") {
            if (!o.replay.empty()) return "one --replay or --verify at a time";
            o.replay = val;
            o.verify = opt == "--verify";
        } else if (opt == "--game") {
            if (!ParseCount(val, o.game) || o.game < 1)
                return "--game needs a game number from 1, not " + val;
        } else if (opt == "--video") o.video = val;
        else if (opt == "--video-scale") {
            if (!ParseCount(val, o.videoScale) || o.videoScale < 1 || o.videoScale > 4)
                return "--video-scale takes 1, 2, 3 or 4, not " + val;
        }
        else if (opt == "--frames") {
            if (!ParseCount(val, o.frames)) return "--frames needs a whole number, not " + val;
        } else {
            const size_t colon = val.find(':');
            Shot s;
            if (colon == std::string::npos || !ParseCount(val.substr(0, colon), s.frame) ||
                colon + 1 >= val.size())
                return "--shot needs N:FILE.png, not " + val;
            s.path = val.substr(colon + 1);
            o.shots.push_back(s);
        }
    }
    if (!o.replay.empty() && !o.input.empty()) return "--input and --" + std::string(o.verify ? "verify" : "replay") + " exclude each other";
    if (o.game != 0 && (o.replay.empty() || o.verify)) return "--game goes with --replay";
    if (o.overwrite && o.video.empty()) return "--overwrite goes with --video";
    return "";
}

// An input script through the checked reader: a pipe or a device given as
// --input would otherwise be read until it ends, which may be never ("-"
// is the way to read a stream).
bool ReadScript(const std::string& path, std::string& text, std::string& why) {
    if (path == "-") {
        text.assign(std::istreambuf_iterator<char>(std::cin), std::istreambuf_iterator<char>());
        return true;
    }
    const vplat::FileContents file = vplat::ReadWholeFile(path, vplat::FileKind::Replay);
    if (file.status != vplat::ReadStatus::Read) {
        why = vplat::FailureText(file);
        return false;
    }
    text.assign(file.bytes.begin(), file.bytes.end());
    return true;
}

void ObserveMci(const char* command) { run.mci.emplace_back(command); }

void TakeShots() {
    for (const Shot& s : *run.shots) {
        if (s.frame != FrameCount) continue;
        std::string why;
        if (!WritePng(s.path, Form1->DDDD1->Picture(), 640, 480, why)) {
            std::fprintf(stderr, "vantorel-sim: --shot %s: %s\n", s.path.c_str(), why.c_str());
            run.failed = true;
        }
    }
}

// Says once that the trace is lost; the run goes on to its normal end
// (and its ranking save) and then exits 1.
void TraceFailed() {
    if (!run.trace) return;
    std::fprintf(stderr, "vantorel-sim: --trace %s: cannot write: %s\n", run.traceName.c_str(),
                 std::strerror(run.trace->Error()));
    run.trace = nullptr;
    run.failed = true;
}

// Whether anything looks at the picture of frame `frame`: a --shot of it,
// or the video from its first frame on.  The others are not drawn.
bool PictureWanted(int64_t frame) {
    if (run.video && frame >= run.videoFirstFrame) return true;
    for (const Shot& s : *run.shots)
        if (s.frame == frame) return true;
    return false;
}

// Keeps the state at the frame of every stored hash that names this one;
// the run ends at the first that differs.
void CheckHash() {
    if (!run.claimed) return;
    const std::vector<replay::Checkpoint>& hashes = run.claimed->hashes;
    bool taken = false;
    uint64_t now = 0;
    while (run.nextHash < run.hashOrder.size() && hashes[run.hashOrder[run.nextHash]].frame <= FrameCount) {
        const size_t i = run.hashOrder[run.nextHash++];
        if (hashes[i].frame < FrameCount) continue;
        if (!taken) now = replay::HashState();
        taken = true;
        run.facts.hashAt[i] = now;
        if (now != hashes[i].hash) vplat::Application.Terminate();
    }
}

void AfterFrame() {
    if (stopSignal != 0) {
        vplat::Application.Terminate();
        run.failed = true;
    }
    if (run.recorder) run.recorder->AfterFrame();
    if (run.games) run.games->AfterFrame(FrameCount);
    CheckHash();
    int channels[32];
    const int n = run.backend->TakeStartedChannels(channels);
    // The video hears every frame (what sounds at its first picture may
    // have started before) and shows those from its first frame on.
    if (run.video && !run.failed) {
        video::StartedChannels started = 0;
        for (int i = 0; i < n; ++i)
            if (channels[i] < video::ChannelCount) {
                started |= video::StartedChannels{1} << channels[i];
                run.video->ChannelPlays(channels[i], run.backend->WaveOnChannel(channels[i]));
            }
        if (!run.video->Frame(FrameCount, Form1->DDDD1->Picture(), started)) {
            std::fprintf(stderr, "vantorel-sim: --video: the encoder stopped taking pictures\n");
            run.failed = true;
        }
    }
    if (FrameCount < run.firstShown) {  // run at full speed, not shown
        run.mci.clear();
        run.backend->SetPictureWanted(PictureWanted(FrameCount + 1));
        return;
    }
    if (run.trace && !run.trace->WriteLine(channels, n, run.mci, FrameCount == run.firstShown && FrameCount > 0))
        TraceFailed();
    run.mci.clear();
    TakeShots();
    run.backend->SetPictureWanted(PictureWanted(FrameCount + 1));
}

// Puts the recorder between the headless back end and the game.
void AttachRecorder() {
    vplat::Backend recorded = vplat::CurrentBackend();
    run.recorder->Attach(recorded, replay::Now().written);
    vplat::SetBackend(recorded);
}

bool WriteRecording(const std::string& path, const std::string& text) {
    char why[512];
    if (vplat::ReplaceFileAtomically(path.c_str(), text.data(), text.size(), why, sizeof why))
        return true;
    std::fprintf(stderr, "vantorel-sim: --record: %s\n", why);
    return false;
}

// --verify's verdict after the run: what the run did on standard output,
// and the first claim of the header it does not bear out on standard error.
int Verdict(const ReplayRun& r) {
    replay::RunFacts& facts = run.facts;
    facts.final = replay::Checkpoint{FrameCount, replay::HashState()};
    facts.games.assign(run.games->begin(), run.games->end());
    const std::string file = replay::Printable(r.file, 4096);
    const std::string falseClaim = replay::FirstFalseClaim(r.header, facts);
    std::string scores;
    for (const replay::GameEntry& g : facts.games) {
        scores += scores.empty() ? ", scores " : " ";
        scores += std::to_string(g.score);
    }
    const size_t n = facts.games.size();
    std::printf("%s: %s %lld frames, %zu game%s%s\n%s", file.c_str(),
                falseClaim.empty() ? "verified," : "not verified; the run made",
                static_cast<long long>(facts.final.frame), n, n == 1 ? "" : "s", scores.c_str(),
                replay::DescribeRun(facts).c_str());
    if (falseClaim.empty()) return 0;
    std::fprintf(stderr, "vantorel-sim: %s: %s\n", file.c_str(), falseClaim.c_str());
    return 1;
}

// A stored replay that verified is marked so, for vantorel --replays.
void VouchIfStored(const ReplayRun& r) {
    const std::string stored = replay::ReplayFolder();
    std::string file, folder, why;
    if (stored.empty() || !vplat::RealPath(r.file, file, why) || !vplat::RealPath(stored, folder, why)) return;
    if (file.rfind(folder + "/", 0) == 0 && file.find('/', folder.size() + 1) == std::string::npos)
        replay::MarkVerified(file, r.fingerprint);
}

// The temporary play folder of a script run, gone however the run ends.
struct ScratchFolder {
    std::string path;
    ~ScratchFolder() { RemovePlayFolder(path); }
};

// Before the first frame: the start-up's state is the trace's first line
// and the replay's first stored state.
void AfterStartUp() {
    // The tune needs nothing of the run: it is rendered while the run plays.
    if (run.video && MusicPresent) run.video->StartTune("music.mid");
    run.backend->SetPictureWanted(PictureWanted(FrameCount + 1));
    CheckHash();
    if (run.trace && run.firstShown == 0 && !run.trace->WriteLine(nullptr, 0, run.mci, true))
        TraceFailed();
    run.mci.clear();
    int ignored[32];
    run.backend->TakeStartedChannels(ignored);  // start-up starts no sound; keep the record clean
}

// After the last frame, before the game's shutdown frees its state.
void AfterLastFrame() {
    if (run.replay && stopSignal == 0) run.verdict = Verdict(*run.replay);
    if (run.recorder) run.recorder->Finish();
}

}  // namespace

int RunSim(int argc, char** argv) {
    Options o;
    if (const std::string bad = ParseOptions(argc, argv, o); !bad.empty()) return Usage(bad);
    if (o.help) {
        std::fputs(UsageText().c_str(), stdout);
        return 0;
    }
    if (o.version) {
        std::printf("vantorel-sim %s\n", replay::GameVersion());
        return 0;
    }
    StopOnSignals();

    vplat::Script script;
    ReplayRun replayRun;
    replay::GameIndex verifiedGames(o.verify ? replay::MaxGames : 0);
    if (!o.replay.empty()) {
        std::string why;
        // A number is one of the stored replays, as vantorel --replays lists them.
        if (!replay::FindReplay(o.replay, replay::ReplayFolder(), o.replay, why)) {
            std::fprintf(stderr, "vantorel-sim: %s\n", why.c_str());
            return 2;
        }
        const ReplayProblem problem = PrepareReplay(o.replay, o.game, o.data, replayRun, why);
        if (problem != ReplayProblem::None) {
            std::fprintf(stderr, "vantorel-sim: %s\n", why.c_str());
            return problem == ReplayProblem::Unreadable ? 2 : 1;
        }
        script = std::move(replayRun.script);
        replayRun.script = vplat::Script{};
        o.data = replayRun.playFolder;
        run.firstShown = replayRun.firstShown;
        if (replayRun.lastFrame >= 0 && (o.frames < 0 || o.frames > replayRun.lastFrame))
            o.frames = replayRun.lastFrame;
        if (o.verify) {
            run.claimed = &replayRun.header;
            run.hashOrder = replay::HashOrder(replayRun.header);
            run.facts.hashAt.assign(replayRun.header.hashes.size(), std::nullopt);
            run.games = &verifiedGames;
        }
    } else if (!o.input.empty()) {
        std::string text, error;
        if (!ReadScript(o.input, text, error)) return Usage("--input " + error);
        if (!ParseScript(text, script, error)) return Usage("--input " + o.input + ": " + error);
    }
    script.frameLimit = o.frames;
    // Before any output is made: a run without data writes nothing.
    ScratchFolder scratch;
    if (o.replay.empty()) {
        const std::string named = o.data;
        std::string why;
        switch (ChooseScriptData(named, o.data, scratch.path, why)) {
            case DataChoice::Ready: break;
            case DataChoice::Missing:
            case DataChoice::Failed:
                std::fprintf(stderr, "vantorel-sim: %s\n", why.c_str());
                return 1;
        }
    }

    FILE* traceFile = nullptr;
    if (!o.trace.empty()) {
        traceFile = o.trace == "-" ? stdout : std::fopen(o.trace.c_str(), "wb");
        if (!traceFile)
            return Usage("--trace " + o.trace + ": cannot create: " + std::strerror(errno));
    }
    // Every path on the command line is relative to the folder the sim was
    // started in; --data only moves the game.
    for (Shot& s : o.shots) s.path = vplat::FullPath(s.path);
    const std::string recordPath = o.record.empty() ? "" : vplat::FullPath(o.record);
    const std::string videoPath = o.video.empty() ? "" : vplat::FullPath(o.video);
    if (std::string why; !o.data.empty() && !vplat::EnterFolder(o.data, why))
        return Usage("--data " + o.data + ": " + why);

    video::VideoRecorder recorder;
    if (!o.video.empty()) {
        video::VideoOptions vo;
        vo.path = videoPath;
        vo.firstFrame = run.firstShown > 0 ? run.firstShown : 1;
        vo.scale = static_cast<int>(o.videoScale);
        // A replay knows its frames; a script's last poll is followed by one
        // more frame before the window closes.
        vo.totalFrames = o.frames >= 0 ? o.frames
                         : o.replay.empty() ? script.totalPolls
                                            : replayRun.header.frames;
        vo.overwrite = o.overwrite;
        std::string why;
        if (!recorder.Begin(vo, why)) {
            std::fprintf(stderr, "vantorel-sim: --video %s: %s\n", o.video.c_str(), why.c_str());
            return 1;
        }
        run.video = &recorder;
        run.videoFirstFrame = vo.firstFrame;
    }

    TraceWriter trace(traceFile ? traceFile : stdout);
    run.trace = traceFile ? &trace : nullptr;
    run.traceName = o.trace;
    run.shots = &o.shots;
    vplat::SetMciObserver(ObserveMci);
    FrameServicedHook = AfterFrame;
    replay::Recorder sessionRecorder;
    if (!o.record.empty()) run.recorder = &sessionRecorder;

    vplat::HeadlessBackend& backend = vplat::InstallHeadlessBackend(script);
    run.backend = &backend;
    script = vplat::Script{};  // the back end plays its own copy
    if (run.recorder) AttachRecorder();
    if (o.verify) run.replay = &replayRun;
    host::GameHooks hooks;
    hooks.started = AfterStartUp;
    hooks.ended = AfterLastFrame;
    host::RunGame(hooks);
    if (run.replay && run.verdict == 0 && stopSignal == 0) VouchIfStored(replayRun);
    if (run.recorder && !WriteRecording(recordPath, run.recorder->Text())) run.failed = true;

    if (run.video) {
        std::string why;
        if (run.failed || !recorder.Finish(why)) {
            if (!why.empty())
                std::fprintf(stderr, "vantorel-sim: --video %s: %s\n", o.video.c_str(), why.c_str());
            recorder.Abandon();
            run.failed = true;
        }
        run.video = nullptr;
    }

    if (run.trace && !run.trace->Flush()) TraceFailed();
    if (traceFile && traceFile != stdout && std::fclose(traceFile) != 0 && run.trace) {
        std::fprintf(stderr, "vantorel-sim: --trace %s: cannot close: %s\n", o.trace.c_str(),
                     std::strerror(errno));
        run.failed = true;
    }
    RemovePlayFolder(replayRun.playFolder);  // the video's sound came from it
    if (stopSignal != 0) EndAsSignalled(stopSignal);
    return run.failed || run.verdict != 0 ? 1 : 0;
}

}  // namespace sim
