// Fuzz target: the input-script parser of vantorel-sim.
// sources: host/replay/InputScript.cpp host/replay/Printable.cpp host/replay/KeyNames.h
//
// Any input is either refused with a line number or gives runs whose
// counts add up and whose keys are valid.
#include <cstdint>
#include <cstdlib>
#include <string>

#include "../../host/replay/InputScript.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    vplat::Script script;
    std::string error;
    if (!replay::ParseScript(text, script, error)) {
        if (error.rfind("line ", 0) != 0) std::abort();
        return 0;
    }
    int64_t total = 0;
    for (const vplat::ScriptPoll& p : script.runs) {
        if (p.count < 1) std::abort();
        total += p.count;
        for (vplat::Key k : p.keys)
            if (k < 0 || k >= vplat::KeyCount) std::abort();
    }
    if (total != script.totalPolls) std::abort();
    return 0;
}
