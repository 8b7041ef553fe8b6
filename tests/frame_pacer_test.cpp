// The frame wait on a clock with microseconds: the sleeping pacing ends on
// the same millisecond reading as the spin, whatever the phase of the
// interval's end, across the clock's wrap and after a long frame; it never
// sleeps past the end, and a late wake-up costs no more than its lateness;
// a late wake-up is taken out of the next frame, so the frames keep their
// mean, while a stall is not made up; a clock that cannot sleep is read
// exactly as the spin reads it; a restart after a pause counts for the next
// wait only, and never for a new run; and the frame-time log.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdint>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "Application.h"
#include "Backend.h"
#include "FramePacer.h"
#include "FrameTimes.h"
#include "HostOptions.h"
#include "scripted_clock.h"

namespace {

using vplat::Pacing;

// Microsecond time that moves by `readCostUs` at each reading and jumps on
// a sleep to its target plus the wake-up latency.
class FineClock : public vplat::Clock {
public:
    uint64_t us = 0;
    uint64_t readCostUs = 3;
    uint64_t latencyUs = 0;
    int reads = 0;
    std::vector<uint64_t> sleeps;  // targets asked for

    uint32_t Milliseconds() override {
        ++reads;
        const uint32_t ms = uint32_t(us / 1000);
        us += readCostUs;
        return ms;
    }
    bool Microseconds(uint64_t& out) override {
        out = us;
        return true;
    }
    void SleepUntil(uint64_t target) override {
        sleeps.push_back(target);
        if (target > us) us = target;
        us += latencyUs;
    }
};

// Milliseconds since the epoch of the 32-bit reading: ms m of lap 1.
constexpr uint64_t Lap(uint64_t ms) { return ((uint64_t(1) << 32) + ms) * 1000; }

struct Case {
    const char* what;
    uint64_t startUs;    // time when the wait begins
    uint32_t last;       // LastTick
    uint32_t interval;
    uint32_t expected;   // reading that ends the wait
};

const Case PacingCases[] = {
    {"interval ends mid-millisecond", 1'000'437, 1000, 20, 1020},
    {"interval ends just after a step", 1'019'001, 1000, 20, 1020},
    {"interval ends one read away", 1'019'999, 1000, 20, 1020},
    {"start-up sample", 5'000'250, 5000, 1, 5001},
    {"wrap of the 32-bit reading", Lap(0) - 4'700, 0xFFFFFFFBu, 20, 15},
    {"wait that starts after the wrap", Lap(3) + 100, 0xFFFFFFF5u, 20, 9},
    {"after a long frame: no wait", 1'035'200, 1000, 20, 1035},
    {"exactly on time: no wait", 1'020'000, 1000, 20, 1020},
};

TEST(FramePacer, SleepEndsOnTheSameReadingAsTheSpin) {
    for (const Case& c : PacingCases) {
        // Wake-ups on time, within the short sleep's margin, within the long
        // one's, and late by most of a clock step.
        for (uint64_t latency : {uint64_t(0), uint64_t(vplat::FinalMarginUs - 10), uint64_t(250),
                                 uint64_t(vplat::WakeMarginUs - 10), uint64_t(900)}) {
            FineClock spin, sleep;
            spin.us = sleep.us = c.startUs;
            sleep.latencyUs = latency;
            const vplat::WaitEnd spun = vplat::PaceWait(spin, c.last, c.interval, Pacing::Spin);
            const vplat::WaitEnd slept = vplat::PaceWait(sleep, c.last, c.interval, Pacing::Sleep);
            EXPECT_EQ(spun.reading, c.expected) << c.what;
            EXPECT_EQ(spun.next, c.expected) << c.what;
            EXPECT_EQ(slept.reading, c.expected) << c.what << ", latency " << latency;
            EXPECT_EQ(slept.next, c.expected) << c.what << ", latency " << latency;
            EXPECT_TRUE(spin.sleeps.empty()) << c.what;
            // No sleep aims past the moment the reading steps.
            const uint64_t stepUs = spin.us - spin.readCostUs;
            for (uint64_t target : sleep.sleeps) EXPECT_LE(target, stepUs) << c.what;
            // Woken within the margins, the wait ends within a read of the
            // step, as the spin does; woken later, before the next step.
            if (latency < vplat::FinalMarginUs) {
                EXPECT_LE(sleep.us, spin.us + sleep.readCostUs) << c.what << ", latency " << latency;
            }
            EXPECT_LT(sleep.us, stepUs + 1000) << c.what << ", latency " << latency;
        }
    }
}

TEST(FramePacer, ALongSleepToTheMarginThenAShortOneAndLittleReading) {
    FineClock clock;
    clock.us = 1'000'437;
    EXPECT_EQ(vplat::PaceWait(clock, 1000, 20, Pacing::Sleep).reading, 1020u);
    EXPECT_EQ(clock.sleeps, (std::vector<uint64_t>{1'020'000u - vplat::WakeMarginUs,
                                                   1'020'000u - vplat::FinalMarginUs}));
    // What is left after the sleeps is read in at most margin / cost reads.
    EXPECT_LE(clock.reads, int(vplat::FinalMarginUs / clock.readCostUs) + 3);
}

TEST(FramePacer, NoSleepThatWouldEndPastItsMargin) {
    struct Case {
        const char* what;
        uint64_t startUs, latencyUs;
        std::vector<uint64_t> sleeps;
    };
    const Case cases[] = {
        {"within the long sleep's margin: only the short sleep", 1'020'000 - vplat::WakeMarginUs / 2,
         0, {1'020'000 - vplat::FinalMarginUs}},
        {"within the short sleep's margin: no sleep", 1'020'000 - vplat::FinalMarginUs / 2, 0, {}},
        {"woken inside the short sleep's margin: no second sleep", 1'000'437,
         vplat::WakeMarginUs - vplat::FinalMarginUs / 2, {1'020'000 - vplat::WakeMarginUs}},
    };
    for (const Case& c : cases) {
        FineClock clock;
        clock.us = c.startUs;
        clock.latencyUs = c.latencyUs;
        EXPECT_EQ(vplat::PaceWait(clock, 1000, 20, Pacing::Sleep).reading, 1020u) << c.what;
        EXPECT_EQ(clock.sleeps, c.sleeps) << c.what;
    }
}

// A machine that wakes sleepers late now and then: every seventh sleep wakes
// 1.5 ms late (past both margins), the others on time, and every frame's
// work takes 2 ms.  The late frames end late, but the frames after them are
// shorter by as much, so over many frames the spacing keeps its 20 ms, as
// the spin's does, with no more reading of the clock than a punctual
// machine costs.
TEST(FramePacer, LateWakeUpsAreTakenOutOfTheNextFrameSoTheMeanStays) {
    FineClock clock;
    clock.us = 1'000'437;
    uint32_t last = 1000;
    const int frames = 700;
    uint64_t firstEndUs = 0, lastEndUs = 0;
    int lateFrames = 0;
    for (int frame = 0; frame < frames; ++frame) {
        clock.latencyUs = frame % 7 == 3 ? 1500 + vplat::WakeMarginUs : 0;
        const int readsBefore = clock.reads;
        const vplat::WaitEnd end = vplat::PaceWait(clock, last, 20, Pacing::Sleep);
        EXPECT_LE(clock.reads - readsBefore, int(vplat::FinalMarginUs / clock.readCostUs) + 3) << frame;
        EXPECT_EQ(end.next, last + 20) << frame << ": measured from where the wait should have ended";
        lateFrames += end.reading != end.next;
        if (frame == 0) firstEndUs = clock.us;
        lastEndUs = clock.us;
        last = end.next;
        clock.us += 2000;  // the next frame's work
    }
    EXPECT_EQ(lateFrames, frames / 7);
    // The last frame ends on time: 20 ms a frame, to within a few reads.
    EXPECT_NEAR(double(lastEndUs - firstEndUs) / (frames - 1), 20'000.0, 0.1);
}

// A wake-up a whole interval late is a stall: the next wait is measured
// from the reading that ended it, and nothing is made up; one a little
// less late is still taken out of the next frame.  A frame whose own work
// overran is never made up, with or without sleeping.
TEST(FramePacer, AStallIsNotMadeUp) {
    const struct {
        uint64_t lateUs;
        uint32_t reading, next;
    } cases[] = {{20'000, 1040, 1040}, {19'500, 1039, 1020}, {45'000, 1065, 1065}};
    for (const auto& c : cases) {
        FineClock clock;
        clock.us = 1'000'437;
        clock.latencyUs = c.lateUs + vplat::WakeMarginUs;
        const vplat::WaitEnd end = vplat::PaceWait(clock, 1000, 20, Pacing::Sleep);
        EXPECT_EQ(end.reading, c.reading) << c.lateUs;
        EXPECT_EQ(end.next, c.next) << c.lateUs;
    }
    for (Pacing pacing : {Pacing::Sleep, Pacing::Spin}) {
        FineClock late;
        late.us = 1'035'200;
        const vplat::WaitEnd end = vplat::PaceWait(late, 1000, 20, pacing);
        EXPECT_EQ(end.reading, 1035u);
        EXPECT_EQ(end.next, 1035u);
    }
}

TEST(FramePacer, ALateWakeUpEndsOnTheFirstReadingAfterIt) {
    // The system woke us 2 ms late: the frame ends then, with no extra wait,
    // and the next one is measured from where this one should have ended.
    FineClock clock;
    clock.us = 1'000'437;
    clock.latencyUs = 2000 + vplat::WakeMarginUs;
    const vplat::WaitEnd end = vplat::PaceWait(clock, 1000, 20, Pacing::Sleep);
    EXPECT_EQ(end.reading, 1022u);
    EXPECT_EQ(end.next, 1020u);
    EXPECT_EQ(clock.reads, 2);
    EXPECT_EQ(clock.sleeps.size(), 1u);
}

TEST(FramePacer, AClockThatCannotSleepIsReadAsTheSpinReadsIt) {
    for (Pacing pacing : {Pacing::Spin, Pacing::Sleep}) {
        ScriptedClock clock;
        clock.readings = {1005, 1013, 1019, 1020, 1500};
        const vplat::WaitEnd end = vplat::PaceWait(clock, 1000, 20, pacing);
        EXPECT_EQ(end.reading, 1020u);
        EXPECT_EQ(end.next, 1020u);
        EXPECT_EQ(clock.reads, 4u);
    }
}

TEST(FramePacer, AfterARestartTheWaitIsMeasuredFromTheRestart) {
    const vplat::Backend saved = vplat::CurrentBackend();
    FineClock clock;
    vplat::Backend b = saved;
    b.clock = &clock;
    vplat::SetBackend(b);
    clock.us = 9'000'300;  // a long pause after the wait that ended at 1000
    vplat::RestartFrameClock();
    EXPECT_EQ(vplat::WaitForFrameEnd(1000, 20), 9020u);
    // Only the first wait after the restart is affected.
    clock.us = 9'030'000;
    EXPECT_EQ(vplat::WaitForFrameEnd(9020, 20), 9040u);
    vplat::SetBackend(saved);
}

// A run that ends between a resume and its next wait leaves the restart to
// no one: a new run of the loop measures its first wait from its own start.
TEST(FramePacer, ANewRunTakesNoRestartFromAnEarlierOne) {
    const vplat::Backend saved = vplat::CurrentBackend();
    FineClock clock;
    vplat::Backend b = saved;
    b.clock = &clock;
    vplat::SetBackend(b);
    clock.us = 9'000'300;
    vplat::RestartFrameClock();
    vplat::TApplication next;
    next.Initialize();
    clock.us = 9'030'000;
    EXPECT_EQ(vplat::WaitForFrameEnd(9020, 20), 9040u) << "measured from the restart, it would end at once";
    vplat::SetBackend(saved);
}

std::string Slurp(const std::string& path) {
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// A frame-time log asked for on `clock` for the guard's life, from an empty
// log; the clock, the option and the log are put back when it goes, even
// when an assertion ends the test early.
class LoggedFrameTimes {
public:
    LoggedFrameTimes(vplat::Clock& clock, const std::string& path)
        : savedBackend_(vplat::CurrentBackend()), savedPath_(vplat::Options().frameTimesPath) {
        vplat::Backend b = savedBackend_;
        b.clock = &clock;
        vplat::SetBackend(b);
        vplat::ClearFrameTimes();
        vplat::Options().frameTimesPath = path;
    }
    ~LoggedFrameTimes() {
        vplat::Options().frameTimesPath = savedPath_;
        vplat::ClearFrameTimes();
        vplat::SetBackend(savedBackend_);
    }
    LoggedFrameTimes(const LoggedFrameTimes&) = delete;
    LoggedFrameTimes& operator=(const LoggedFrameTimes&) = delete;

private:
    vplat::Backend savedBackend_;
    std::string savedPath_;
};

TEST(FrameTimes, EveryWaitIsLoggedAndWrittenAtExitWithoutReplacingAFile) {
    char dir[] = "/tmp/vantorel-frametimes.XXXXXX";
    ASSERT_NE(mkdtemp(dir), nullptr);
    const std::string path = std::string(dir) + "/times.txt";
    FineClock clock;
    const LoggedFrameTimes logged(clock, path);

    clock.us = 1'000'437;
    uint32_t last = vplat::WaitForFrameEnd(1000, 1);  // the start-up sample
    for (int frame = 0; frame < 2; ++frame) last = vplat::WaitForFrameEnd(last, 20);
    // Nothing is written before the end of the run.
    EXPECT_EQ(access(path.c_str(), F_OK), -1);
    vplat::SaveFrameTimes();
    const std::string written = Slurp(path);
    // Frame number and microseconds, within a few reads of the step that ended it.
    std::istringstream lines(written);
    const uint64_t steps[] = {1'001'000, 1'021'000, 1'041'000};
    for (uint32_t frame = 0; frame < 3; ++frame) {
        uint32_t n = 99;
        uint64_t us = 0;
        ASSERT_TRUE(lines >> n >> us) << written;
        EXPECT_EQ(n, frame);
        EXPECT_GE(us, steps[frame]);
        EXPECT_LT(us, steps[frame] + 20);
    }
    EXPECT_FALSE(lines >> last) << written;
    // A second log never replaces the first.
    vplat::SaveFrameTimes();
    EXPECT_EQ(Slurp(path), written);
    EXPECT_EQ(Slurp(path + ".1"), written);

    std::system(("rm -rf " + std::string(dir)).c_str());
}

}  // namespace
