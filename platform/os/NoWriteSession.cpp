// The one switch behind NoWriteSession.h: set once at start-up, read by
// every write.
#include "NoWriteSession.h"

namespace vplat {
namespace {

bool active = false;
std::string reason;

}  // namespace

void StartNoWriteSession(const std::string& why) {
    reason = why;
    active = true;
}

const char* NoWriteSessionReason() { return active ? reason.c_str() : nullptr; }

}  // namespace vplat
