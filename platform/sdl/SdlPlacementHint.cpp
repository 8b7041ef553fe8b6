// The window's placement hint under X11.  SDL writes the place a window is
// created at into WM_NORMAL_HINTS as a user-specified position and never
// updates it when the window is moved; a window manager that places the
// window again (when it is shown again, say) would use that stale place.
// Once the window is where it belongs, the hint names that place.
// Declared in SdlLocal.h, which is not included here: Xlib's macros (KeyPress,
// Bool, ...) would clash with the back end's own names.
#include <SDL.h>
#include <SDL_syswm.h>

#if defined(SDL_VIDEO_DRIVER_X11)
#include <X11/Xutil.h>
#endif

namespace vplat::sdl {

void HintWindowPlace(SDL_Window* window, int frameX, int frameY);

void HintWindowPlace(SDL_Window* window, int frameX, int frameY) {
#if defined(SDL_VIDEO_DRIVER_X11)
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (!SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11) return;
    XSizeHints* hints = XAllocSizeHints();
    if (!hints) return;
    long supplied = 0;
    if (XGetWMNormalHints(info.info.x11.display, info.info.x11.window, hints, &supplied)) {
        // With the default north-west gravity the place is the frame's corner.
        hints->x = frameX;
        hints->y = frameY;
        hints->flags |= USPosition;
        XSetWMNormalHints(info.info.x11.display, info.info.x11.window, hints);
        XFlush(info.info.x11.display);
    }
    XFree(hints);
#else
    (void)window;
    (void)frameX;
    (void)frameY;
#endif
}

}  // namespace vplat::sdl
