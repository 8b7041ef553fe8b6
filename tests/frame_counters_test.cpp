// The counters that run every frame keep counting past 2^31 frames (about
// 497 days) as 32-bit two's-complement values, without overflow.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <limits>

#include "headless/Headless.h"
#include "game_fixture.h"
#include "template.h"

namespace {

TEST(FrameCounters, WrapFromTheLargestToTheSmallestValue) {
    StartHeadlessGame();
    vplat::Script none;
    none.frameLimit = 1000;
    vplat::InstallHeadlessBackend(none);
    const int32_t savedFrames = FrameCount;
    int32_t savedAges[sizeof SoundAge / sizeof SoundAge[0]];
    std::memcpy(savedAges, SoundAge, sizeof savedAges);

    constexpr int32_t Max = std::numeric_limits<int32_t>::max();
    constexpr int32_t Min = std::numeric_limits<int32_t>::min();
    FrameCount = Max;
    for (int32_t& age : SoundAge) age = Max;
    SoundAge[1] = -1;
    SoundRequest[4] = 1;  // its age wraps below 3: the request is dropped
    bool done = false;
    IdleLoop(done);
    EXPECT_EQ(FrameCount, Min);
    EXPECT_EQ(SoundAge[0], Min);
    EXPECT_EQ(SoundAge[1], 0);
    EXPECT_EQ(SoundAge[4], Min);
    EXPECT_EQ(SoundRequest[4], 0);
    IdleLoop(done);
    EXPECT_EQ(FrameCount, Min + 1);
    EXPECT_EQ(SoundAge[14], Min + 1);

    FrameCount = savedFrames;
    std::memcpy(SoundAge, savedAges, sizeof savedAges);
    vplat::InstallHeadlessBackend(vplat::Script{});  // the shared game's own, with no frame limit
}

}  // namespace
