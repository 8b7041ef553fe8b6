// The host's face in force.  See HostFace.h.
#include "HostFace.h"

namespace vplat {

namespace {
HostFace* currentFace = nullptr;
}

void SetHostFace(HostFace* face) { currentFace = face; }
HostFace* CurrentHostFace() { return currentFace; }

}  // namespace vplat
