// vantorel-sim's run: the command line, the script, the start-up, the
// trace and the screenshots after every frame, and the shutdown.
#include "SimRun.h"

#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <iostream>
#include <iterator>
#include <fstream>
#include <string>
#include <vector>

#include "../../platform/FileRead.h"
#include "../../platform/MCI.h"
#include "InProcessGame.h"
#include "PngWriter.h"
#include "SimScript.h"
#include "Trace.h"
#include "VideoRecorder.h"
#include "template.h"

namespace sim {

namespace {

struct Shot {
    int64_t frame;
    std::string path;
};

struct Options {
    std::string data, input, trace;
    int64_t frames = -1;
    std::vector<Shot> shots;
    std::string video;
    int64_t videoScale = 2;
};

// State the per-frame hook needs.
struct RunState {
    vplat::HeadlessBackend* backend = nullptr;
    TraceWriter* trace = nullptr;
    std::vector<std::string> mci;
    const std::vector<Shot>* shots = nullptr;
    video::VideoRecorder* video = nullptr;
    std::string traceName;
    bool failed = false;
};
RunState run;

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

// Returns an empty string on success, else the complaint.
std::string ParseOptions(int argc, char** argv, Options& o) {
    for (int i = 1; i < argc; ++i) {
        const std::string opt = argv[i];
        const bool takes = opt == "--data" || opt == "--input" || opt == "--frames" ||
                           opt == "--trace" || opt == "--shot" || opt == "--video" ||
                           opt == "--video-scale";
        if (!takes) return "unknown option " + opt;
        if (i + 1 >= argc) return opt + " needs a value";
        const std::string val = argv[++i];
        if (opt == "--data") o.data = val;
        else if (opt == "--input") o.input = val;
        else if (opt == "--trace") o.trace = val;
        else if (opt == "--video") o.video = val;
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
    return "";
}

bool ReadScript(const std::string& path, std::string& text) {
    if (path == "-") {
        text.assign(std::istreambuf_iterator<char>(std::cin), std::istreambuf_iterator<char>());
        return true;
    }
    std::ifstream f(path, std::ios::binary);
    if (!f) return false;
    text.assign(std::istreambuf_iterator<char>(f), std::istreambuf_iterator<char>());
    return !f.bad();
}

void ObserveMci(const char* command) { run.mci.emplace_back(command); }

void TakeShots() {
    for (const Shot& s : *run.shots) {
        if (s.frame != FrameCount) continue;
        std::string why;
        if (!WritePng(s.path, Form1->DDDD1->Back(), 640, 480, why)) {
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

void AfterFrame() {
    int channels[32];
    const int n = run.backend->TakeStartedChannels(channels);
    if (run.trace && !run.trace->WriteLine(channels, n, run.mci, false)) TraceFailed();
    run.mci.clear();
    TakeShots();
    if (run.video && !run.failed) {
        video::StartedChannels started = 0;
        for (int i = 0; i < n; ++i)
            if (channels[i] < video::kChannels) started |= video::StartedChannels{1} << channels[i];
        if (!run.video->Frame(FrameCount, Form1->DDDD1->Back(), started)) {
            std::fprintf(stderr, "vantorel-sim: --video: the encoder stopped taking pictures\n");
            run.failed = true;
        }
    }
}

// The files the run's sound came from, as the game found them.
video::SoundSources SoundSourcesOf(const vplat::HeadlessBackend& backend) {
    video::SoundSources s;
    for (int c = 0; c < video::kChannels; ++c) s.channelWaves[c] = backend.WaveOnChannel(c);
    if (MusicPresent) s.tune = "music.mid";
    return s;
}

}  // namespace

int RunSim(int argc, char** argv) {
    Options o;
    if (const std::string bad = ParseOptions(argc, argv, o); !bad.empty()) return Usage(bad);

    vplat::Script script;
    if (!o.input.empty()) {
        std::string text, error;
        if (!ReadScript(o.input, text))
            return Usage("--input " + o.input + ": cannot read: " + std::strerror(errno));
        if (!ParseScript(text, script, error)) return Usage("--input " + o.input + ": " + error);
    }
    script.frameLimit = o.frames;

    FILE* traceFile = nullptr;
    if (!o.trace.empty()) {
        traceFile = o.trace == "-" ? stdout : std::fopen(o.trace.c_str(), "wb");
        if (!traceFile)
            return Usage("--trace " + o.trace + ": cannot create: " + std::strerror(errno));
    }
    // Every path on the command line is relative to the folder the sim was
    // started in; --data only moves the game.
    for (Shot& s : o.shots) s.path = vplat::FullPath(s.path);
    if (!o.data.empty() && chdir(o.data.c_str()) != 0)
        return Usage("--data " + o.data + ": " + std::strerror(errno));

    video::VideoRecorder recorder;
    if (!o.video.empty()) {
        video::VideoOptions vo;
        // Taken from the current folder, which --data changes.
        vo.path = vplat::FullPath(o.video);
        vo.scale = static_cast<int>(o.videoScale);
        vo.totalFrames = o.frames >= 0 ? o.frames : script.totalPolls;
        std::string why;
        if (!recorder.Begin(vo, why)) {
            std::fprintf(stderr, "vantorel-sim: --video %s: %s\n", o.video.c_str(), why.c_str());
            return 1;
        }
        run.video = &recorder;
    }

    TraceWriter trace(traceFile ? traceFile : stdout);
    run.trace = traceFile ? &trace : nullptr;
    run.traceName = o.trace;
    run.shots = &o.shots;
    vplat::SetMciObserver(ObserveMci);
    FrameServicedHook = AfterFrame;

    vplat::HeadlessBackend& backend = StartGame(script);
    run.backend = &backend;
    if (run.trace && !run.trace->WriteLine(nullptr, 0, run.mci, true)) TraceFailed();
    run.mci.clear();
    int ignored[32];
    backend.TakeStartedChannels(ignored);  // start-up starts no sound; keep the record clean
    vplat::Application.Run();
    StopGame();

    if (run.video) {
        std::string why;
        if (run.failed || !recorder.Finish(SoundSourcesOf(backend), why)) {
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
    return run.failed ? 1 : 0;
}

}  // namespace sim
