// The host's face in force.  See HostFace.h.
#include "HostFace.h"

#include "Application.h"
#include "Backend.h"

namespace vplat {

namespace {
HostFace* currentFace = nullptr;
}

void SetHostFace(HostFace* face) { currentFace = face; }
HostFace* CurrentHostFace() { return currentFace; }

void AskBeforeLeaving(Event& ev) {
    if (ev.type != Event::KeyDown || ev.vk != VK_ESCAPE || Application.Paused()) return;
    if (currentFace && currentFace->AsksBeforeLeaving()) ev.type = Event::Leave;
}

}  // namespace vplat
