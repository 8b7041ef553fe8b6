// A millisecond clock for the pacing tests: it returns scripted readings
// (the last one forever) and counts how often it was read, as the headless
// runner's virtual clock has only milliseconds too.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "Backend.h"

class ScriptedClock : public vplat::Clock {
public:
    std::vector<uint32_t> readings;
    size_t reads = 0;
    uint32_t Milliseconds() override {
        const uint32_t v = readings[reads < readings.size() ? reads : readings.size() - 1];
        ++reads;
        return v;
    }
};
