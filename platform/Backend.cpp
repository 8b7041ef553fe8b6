// The one installed back end, and the components' calls through it.
#include "Backend.h"

namespace vplat {

namespace {
Backend current;
}

void SetBackend(const Backend& b) { current = b; }
Backend& CurrentBackend() { return current; }

}  // namespace vplat
