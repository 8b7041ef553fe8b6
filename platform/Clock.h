// The millisecond clock and the mouse cursor, as the game calls them.
#pragma once

#include <cstdint>

namespace vplat {

// Milliseconds since some fixed moment; wraps around at 2^32.
uint32_t GetTickCount();

// Shows or hides the mouse cursor over the main window.
void ShowCursor(bool show);

}  // namespace vplat
