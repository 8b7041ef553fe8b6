// The millisecond clock and the mouse cursor over the installed back end.
#include "Clock.h"

#include "Backend.h"

namespace vplat {

uint32_t GetTickCount() { return CurrentBackend().clock->Milliseconds(); }

void ShowCursor(bool show) {
    if (!show && CurrentBackend().video) CurrentBackend().video->HideCursor();
}

}  // namespace vplat
