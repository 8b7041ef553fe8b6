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

bool EscAsks() { return currentFace && !Application.Paused() && currentFace->AsksBeforeLeaving(); }

void AskBeforeLeaving(Event& ev) {
    if (ev.type != Event::KeyDown || ev.vk != VK_ESCAPE || !currentFace) return;
    // The face is asked before it is told of the Esc: its answer depends on whether the menu's own
    // Esc is still on its way.
    if (EscAsks()) ev.type = Event::Leave;
    currentFace->EscReported();
}

}  // namespace vplat
