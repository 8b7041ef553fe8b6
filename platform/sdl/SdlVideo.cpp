// The main window: the 640 x 480 picture streamed into a texture and shown
// in its own 4:3 shape between black bars, scaled by the player's mode, in
// the window or in desktop full screen; the paused picture; the window's
// size and place, its icon, and its events.
#include <cstdio>
#include <cstring>
#include <vector>

#include "Application.h"
#include "picture/ChangedRows.h"
#include "HostFace.h"
#include "HostOptions.h"
#include "picture/PauseSign.h"
#include "picture/PictureLayout.h"
#include "picture/PngFile.h"
#include "SdlLocal.h"
#include "picture/WindowPlacement.h"

namespace vplat::sdl {
namespace {

// The game's icon, drawn for the desktop entry (generated at build time).
#include "WindowIcon.inc"

class SdlVideo final : public Video {
public:
    bool Open(const char* caption, int width, int height, char* why, size_t whyLen) override;
    void Close() override;
    void Present(const uint32_t* pixels, int width, int height, const RowStamps& rows) override;
    void SetFullScreen(bool on) override;
    void SetClientSize(int width, int height) override;
    void HideCursor() override { SDL_ShowCursor(SDL_DISABLE); }
    bool PollEvent(Event& ev) override;
    bool WaitEvent(Event& ev, int timeoutMs) override;
    void ShowPaused() override;
    const uint32_t* LastPicture(int& width, int& height) override;
    void SetOverlay(const uint32_t* argb, int width, int height) override;
    void PushEvent(int vk) override;
    void ApplyOptions() override;

    SDL_Window* window = nullptr;

private:
    bool MakeTextures(int width, int height);
    void PlaceWindow(int width, int height);
    void SetIcon();
    void Draw(SDL_Texture* picture);
    SDL_Texture* Prescaled(int width, int height);
    bool Translate(const SDL_Event& e, Event& ev);

    SDL_Renderer* renderer_ = nullptr;
    SDL_Texture* texture_ = nullptr;        // the game's picture
    SDL_Texture* pausedTexture_ = nullptr;  // the same, dimmed, with the sign
    SDL_Texture* prescaled_ = nullptr;      // the whole-factor step of "sharp"
    SDL_Texture* overlay_ = nullptr;        // the host's layer, blended over either
    bool overlayShown_ = false;
    int texW_ = 0, texH_ = 0, preW_ = 0, preH_ = 0;
    std::vector<uint32_t> last_, paused_;
    bool haveLast_ = false, pausedDrawn_ = false;
    bool textureStale_ = true;  // texture_ does not hold last_ (only changed rows are sent)
    uint64_t lastNumber_ = 0;   // the number of the picture in last_ (0: not known)
    // The window does not show last_ as it is: a picture that did not
    // change is drawn again only then (on a software renderer drawing is
    // most of a frame's work, and the title changes one frame in three).
    bool redraw_ = true;
    bool showingPaused_ = false;  // the window shows the paused picture
    bool fullScreen_ = false;
    SDL_Rect windowed_{0, 0, 0, 0};  // size and place before full screen
    bool wasMaximised_ = false;      // the window was maximised before full screen
    bool startFullScreen_ = false;   // an F5 is handed out first
};

SdlVideo theVideo;

void Fail(char* why, size_t whyLen, const char* what) {
    if (why && whyLen) std::snprintf(why, whyLen, "%s: %s", what, SDL_GetError());
}

bool SdlVideo::Open(const char* caption, int width, int height, char* why, size_t whyLen) {
    if (window) return true;
    if (*VideoInitError()) {
        if (why && whyLen) std::snprintf(why, whyLen, "no display: %s", VideoInitError());
        return false;
    }
    SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "nearest");
    // Opened at the size it will have as far as it is known without the
    // frame, so that no window larger than the desktop ever appears;
    // PlaceWindow settles size and place once the frame is known.
    SDL_Rect usable;
    const int scale = SDL_GetDisplayUsableBounds(0, &usable) == 0
                          ? vplat::PlaceWindow({usable.x, usable.y, usable.w, usable.h}, {},
                                               Options().windowScale, width, height)
                                .scale
                          : 1;
    // Made hidden and shown once its smallest size is set: on X11 setting
    // that size moves the window back to where SDL last knew it, which
    // would undo a move made since it appeared (a window manager's, or a
    // script's that puts windows side by side).
    window = SDL_CreateWindow(caption, SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width * scale,
                              height * scale, SDL_WINDOW_RESIZABLE | SDL_WINDOW_HIDDEN);
    if (!window) {
        Fail(why, whyLen, "no display");
        return false;
    }
    renderer_ = SDL_CreateRenderer(window, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC);
    if (!renderer_)  // no GL (or a driver that only has the software one)
        renderer_ = SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE | SDL_RENDERER_PRESENTVSYNC);
    if (!renderer_ || !MakeTextures(width, height)) {
        Fail(why, whyLen, "no renderer");
        Close();
        return false;
    }
    SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
    SDL_SetWindowMinimumSize(window, width / MinimumWindowDivisor, height / MinimumWindowDivisor);
    SetIcon();
    SDL_ShowWindow(window);
    PlaceWindow(width, height);
    // Through the form's F5, so that the game's own flag follows.
    startFullScreen_ = Options().fullScreen;
    return true;
}

// The window manager's frame around the window.  It is told to SDL a moment
// after the window is mapped; without a window manager there is none.
FrameSize WindowFrame(SDL_Window* window) {
    constexpr int Tries = 20, TryMs = 10;
    FrameSize f;
    for (int i = 0; i < Tries; ++i) {
        SDL_PumpEvents();
        if (SDL_GetWindowBordersSize(window, &f.top, &f.left, &f.bottom, &f.right) == 0 &&
            (f.top || f.left || f.bottom || f.right))
            return f;
        SDL_Delay(TryMs);
    }
    return FrameSize{};
}

// The player's scale (or the largest whole multiple) cut to what fits the
// desktop's usable area with the window's frame, centred there, and a
// placement hint that names where it went.
void SdlVideo::PlaceWindow(int width, int height) {
    SDL_Rect usable;
    const int display = SDL_GetWindowDisplayIndex(window);
    if (display < 0 || SDL_GetDisplayUsableBounds(display, &usable) != 0) return;
    const FrameSize frame = WindowFrame(window);
    const WindowPlacement p =
        vplat::PlaceWindow({usable.x, usable.y, usable.w, usable.h}, frame, Options().windowScale, width, height);
    if (p.cut)
        std::fprintf(stderr,
                     "vantorel: scale %d (%d x %d) does not fit the %d x %d desktop; the window opens at %dx\n",
                     Options().windowScale, width * Options().windowScale, height * Options().windowScale,
                     usable.w, usable.h, p.scale);
    // Without a window manager the window was made at this size and place
    // (and anyone who moved it since, a test's grid say, keeps their place).
    if (!(frame.top || frame.left || frame.bottom || frame.right)) return;
    SDL_SetWindowSize(window, width * p.scale, height * p.scale);
    SDL_SetWindowPosition(window, p.x, p.y);
    HintWindowPlace(window, p.frameX, p.frameY);
}

void SdlVideo::SetIcon() {
    std::vector<uint32_t> pixels;
    int w = 0, h = 0;
    if (!DecodePng(WindowIcon, sizeof WindowIcon, pixels, w, h)) {
        std::fprintf(stderr, "vantorel: the window icon cannot be read; the window has none\n");
        return;
    }
    SDL_Surface* icon = SDL_CreateRGBSurfaceWithFormatFrom(pixels.data(), w, h, 32, w * 4,
                                                           SDL_PIXELFORMAT_ARGB8888);
    if (!icon) return;
    SDL_SetWindowIcon(window, icon);  // SDL keeps its own copy
    SDL_FreeSurface(icon);
}

bool SdlVideo::MakeTextures(int width, int height) {
    if (texture_) SDL_DestroyTexture(texture_);
    if (pausedTexture_) SDL_DestroyTexture(pausedTexture_);
    texture_ = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_RGB888, SDL_TEXTUREACCESS_STREAMING,
                                 width, height);
    pausedTexture_ = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_RGB888, SDL_TEXTUREACCESS_STREAMING,
                                       width, height);
    const bool ok = texture_ && pausedTexture_;
    texW_ = ok ? width : 0;
    texH_ = ok ? height : 0;
    last_.assign(size_t(texW_) * size_t(texH_), 0);
    paused_.assign(last_.size(), 0);
    haveLast_ = pausedDrawn_ = false;
    textureStale_ = redraw_ = true;
    return ok;
}

void SdlVideo::Close() {
    for (SDL_Texture* t : {texture_, pausedTexture_, prescaled_, overlay_})
        if (t) SDL_DestroyTexture(t);
    if (renderer_) SDL_DestroyRenderer(renderer_);
    if (window) SDL_DestroyWindow(window);
    texture_ = pausedTexture_ = prescaled_ = overlay_ = nullptr;
    overlayShown_ = false;
    renderer_ = nullptr;
    window = nullptr;
    texW_ = texH_ = preW_ = preH_ = 0;
    fullScreen_ = false;
}

// The render target of the whole-factor step, made again when its size changes.
SDL_Texture* SdlVideo::Prescaled(int width, int height) {
    if (prescaled_ && preW_ == width && preH_ == height) return prescaled_;
    if (prescaled_) SDL_DestroyTexture(prescaled_);
    prescaled_ = SDL_RenderTargetSupported(renderer_)
                     ? SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_RGB888, SDL_TEXTUREACCESS_TARGET,
                                         width, height)
                     : nullptr;
    preW_ = prescaled_ ? width : 0;
    preH_ = prescaled_ ? height : 0;
    return prescaled_;
}

void SdlVideo::Draw(SDL_Texture* picture) {
    int outW = 0, outH = 0;
    SDL_GetRendererOutputSize(renderer_, &outW, &outH);
    const PictureLayout lay = LayOutPicture(outW, outH, Options().scaling, texW_, texH_);
    const SDL_Rect dst{lay.x, lay.y, lay.w, lay.h};
    // The bars are drawn by clearing; a picture that covers the whole output
    // (the window at a whole multiple) needs none, one pass less to render.
    if (lay.x > 0 || lay.y > 0 || lay.w < outW || lay.h < outH) {
        SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
        SDL_RenderClear(renderer_);
    }
    SDL_Texture* source = picture;
    SDL_Texture* overlay = overlayShown_ ? overlay_ : nullptr;
    if (lay.prescale > 1) {
        if (SDL_Texture* big = Prescaled(texW_ * lay.prescale, texH_ * lay.prescale)) {
            SDL_SetTextureScaleMode(picture, SDL_ScaleModeNearest);
            SDL_SetRenderTarget(renderer_, big);
            SDL_RenderCopy(renderer_, picture, nullptr, nullptr);
            // The overlay takes the picture's own steps, so its pixels match the picture's.
            if (overlay) {
                SDL_SetTextureScaleMode(overlay, SDL_ScaleModeNearest);
                SDL_RenderCopy(renderer_, overlay, nullptr, nullptr);
                overlay = nullptr;
            }
            SDL_SetRenderTarget(renderer_, nullptr);
            source = big;
        }
    }
    SDL_SetTextureScaleMode(source, lay.linear ? SDL_ScaleModeLinear : SDL_ScaleModeNearest);
    SDL_RenderCopy(renderer_, source, nullptr, &dst);
    if (overlay) {
        SDL_SetTextureScaleMode(overlay, lay.linear ? SDL_ScaleModeLinear : SDL_ScaleModeNearest);
        SDL_RenderCopy(renderer_, overlay, nullptr, &dst);
    }
    SDL_RenderPresent(renderer_);  // waits for the vertical blank
}

void SdlVideo::Present(const uint32_t* pixels, int width, int height, const RowStamps& rows) {
    if (!renderer_ || !pixels || width <= 0 || height <= 0) return;
    if ((width != texW_ || height != texH_) && !MakeTextures(width, height)) return;
    const int pitch = width * int(sizeof(uint32_t));
    pausedDrawn_ = false;
    if (showingPaused_) redraw_ = true;
    showingPaused_ = false;
    // last_ is kept for the screenshot, the paused picture and the next
    // frame's comparison; only the rows that changed are sent.
    if (!haveLast_ || textureStale_) {
        std::memcpy(last_.data(), pixels, last_.size() * sizeof(uint32_t));
        haveLast_ = true;
        textureStale_ = false;
        redraw_ = true;
        SDL_UpdateTexture(texture_, nullptr, pixels, pitch);
    } else {
        RowBand bands[MaxRowBands];
        const int count = TakeChangedRows(pixels, last_.data(), width, height, rows, lastNumber_, bands);
        for (int i = 0; i < count; ++i) {
            const SDL_Rect band{0, bands[i].first, width, bands[i].end - bands[i].first};
            SDL_UpdateTexture(texture_, &band, pixels + size_t(bands[i].first) * size_t(width), pitch);
        }
        redraw_ = redraw_ || count > 0;
    }
    lastNumber_ = rows.stamps ? rows.number : 0;
    if (!redraw_) return;
    redraw_ = false;
    Draw(texture_);
}

void SdlVideo::ShowPaused() {
    if (!renderer_ || !haveLast_) return;
    if (!pausedDrawn_) {
        if (overlayShown_) DimPicture(last_.data(), paused_.data(), texW_, texH_);
        else DrawPausedPicture(last_.data(), paused_.data(), texW_, texH_);
        SDL_UpdateTexture(pausedTexture_, nullptr, paused_.data(), texW_ * int(sizeof(uint32_t)));
        pausedDrawn_ = true;
        showingPaused_ = false;
    }
    // Drawn once: while nothing exposes or resizes the window, the paused
    // game only sleeps in the event wait.
    if (showingPaused_ && !redraw_) return;
    Draw(pausedTexture_);
    showingPaused_ = true;
    redraw_ = false;
}

void SdlVideo::SetOverlay(const uint32_t* argb, int width, int height) {
    if (!renderer_) return;
    const bool shown = argb && width == texW_ && height == texH_;
    if (shown && !overlay_) {
        overlay_ = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STREAMING, width, height);
        if (overlay_) SDL_SetTextureBlendMode(overlay_, SDL_BLENDMODE_BLEND);
    }
    if (shown && overlay_) SDL_UpdateTexture(overlay_, nullptr, argb, width * int(sizeof(uint32_t)));
    if (overlayShown_ != (shown && overlay_)) pausedDrawn_ = false;  // the sign comes or goes
    overlayShown_ = shown && overlay_;
    redraw_ = true;
}

// Through SDL's own queue, behind whatever the player did before.
void SdlVideo::PushEvent(int vk) {
    SDL_Event e{};
    if (vk == 0) {
        e.type = SDL_QUIT;
    } else {
        const SDL_Scancode scan = vk == VK_ESCAPE ? SDL_SCANCODE_ESCAPE : SDL_SCANCODE_F5;
        e.type = SDL_KEYDOWN;
        e.key.state = SDL_PRESSED;
        e.key.keysym.scancode = scan;
        e.key.keysym.sym = SDL_GetKeyFromScancode(scan);
        e.key.windowID = window ? SDL_GetWindowID(window) : 0;
    }
    SDL_PushEvent(&e);
}

// A new scale sizes the window again (in a window only); a new scaling
// shows at the next drawing.
void SdlVideo::ApplyOptions() {
    if (window && !fullScreen_ && Options().windowScale > 0) {
        SDL_SetWindowSize(window, texW_ * Options().windowScale, texH_ * Options().windowScale);
    }
    redraw_ = true;
}

const uint32_t* SdlVideo::LastPicture(int& width, int& height) {
    width = haveLast_ ? texW_ : 0;
    height = haveLast_ ? texH_ : 0;
    return haveLast_ ? last_.data() : nullptr;
}

// Desktop full screen (no mode change); leaving it gives the window back
// its size and place from before.
void SdlVideo::SetFullScreen(bool on) {
    if (!window || on == fullScreen_) return;
    redraw_ = true;
    if (on) {
        // A maximised window is given back maximised: the window manager
        // keeps the size it had before, for the player to restore.
        wasMaximised_ = (SDL_GetWindowFlags(window) & SDL_WINDOW_MAXIMIZED) != 0;
        SDL_GetWindowPosition(window, &windowed_.x, &windowed_.y);
        SDL_GetWindowSize(window, &windowed_.w, &windowed_.h);
        if (SDL_SetWindowFullscreen(window, SDL_WINDOW_FULLSCREEN_DESKTOP) == 0) fullScreen_ = true;
        return;
    }
    if (SDL_SetWindowFullscreen(window, 0) != 0) return;
    fullScreen_ = false;
    if (wasMaximised_) {
        // SDL's leaving takes the maximised state away, as the window
        // manager hides it while in full screen; it is asked for again.
        SDL_MaximizeWindow(window);
    } else if (windowed_.w > 0) {
        SDL_SetWindowSize(window, windowed_.w, windowed_.h);
        SDL_SetWindowPosition(window, windowed_.x, windowed_.y);
    }
}

// The form sets its client area to the picture's size after each F5; the
// window keeps the size the player gave it instead, as the picture is
// always scaled to fit (SetFullScreen gives the old size back).
void SdlVideo::SetClientSize(int, int) {}

// Windows virtual-key code of an SDL key, 0 for keys the game has no code for.
int VirtualKey(SDL_Keycode k) {
    if (k >= SDLK_a && k <= SDLK_z) return 'A' + (k - SDLK_a);
    if (k >= SDLK_0 && k <= SDLK_9) return '0' + (k - SDLK_0);
    if (k >= SDLK_F1 && k <= SDLK_F12) return 112 + (k - SDLK_F1);
    if (k >= SDLK_KP_1 && k <= SDLK_KP_9) return 97 + (k - SDLK_KP_1);
    switch (k) {
        case SDLK_ESCAPE: return 27;
        case SDLK_BACKSPACE: return 8;
        case SDLK_TAB: return 9;
        case SDLK_RETURN: case SDLK_KP_ENTER: return 13;
        case SDLK_LSHIFT: case SDLK_RSHIFT: return 16;
        case SDLK_LCTRL: case SDLK_RCTRL: return 17;
        case SDLK_LALT: case SDLK_RALT: return 18;
        case SDLK_PAUSE: return 19;
        case SDLK_SPACE: return 32;
        case SDLK_PAGEUP: return 33;
        case SDLK_PAGEDOWN: return 34;
        case SDLK_END: return 35;
        case SDLK_HOME: return 36;
        case SDLK_LEFT: return 37;
        case SDLK_UP: return 38;
        case SDLK_RIGHT: return 39;
        case SDLK_DOWN: return 40;
        case SDLK_INSERT: return 45;
        case SDLK_DELETE: return 46;
        case SDLK_KP_0: return 96;
        default: return 0;
    }
}

// The host's keys first (as bound: pause, screenshot, full screen; and
// Alt+Enter as F5), then the form's.  Every key the game has a code for goes
// out with its scancode name too, for the menu's binding by pressing.
bool KeyEvent(const SDL_KeyboardEvent& key, Event& ev) {
    if (key.repeat) return false;
    const SDL_Keycode k = key.keysym.sym;
    ev.vk = VirtualKey(k);
    ev.name = SDL_GetScancodeName(key.keysym.scancode);
    const int host = BoundHostKey(key.keysym.scancode);
    if (host == HostPause || host == HostScreenshot) {
        ev.type = host == HostPause ? Event::Pause : Event::Screenshot;
        ev.vk = 0;
    } else if (host == HostFullScreen || ((k == SDLK_RETURN || k == SDLK_KP_ENTER) && (key.keysym.mod & KMOD_ALT))) {
        ev.type = Event::KeyDown;
        ev.vk = VK_F5;
    } else if (ev.vk) {
        ev.type = Event::KeyDown;
    } else {
        return false;
    }
    return true;
}

bool SdlVideo::Translate(const SDL_Event& e, Event& ev) {
    switch (e.type) {
        case SDL_QUIT:
            ev.type = Event::Quit;
            ev.vk = 0;
            ev.name = nullptr;
            return true;
        case SDL_KEYDOWN:
            if (!KeyEvent(e.key, ev)) return false;
            AskBeforeLeaving(ev);
            return true;
        case SDL_KEYUP:
            ev.type = Event::KeyUp;
            ev.vk = VirtualKey(e.key.keysym.sym);
            ev.name = SDL_GetScancodeName(e.key.keysym.scancode);
            return true;
        case SDL_CONTROLLERBUTTONDOWN:
            // The input component knows the pad's bindings: Back is the Esc
            // key, and a pause is asked for through Input::TakePauseRequest;
            // the other buttons go out for the menu.
            switch (HandlePadButton(e.cbutton)) {
                case PadEvent::None: return false;
                case PadEvent::Back:
                    ev.type = Event::KeyDown;
                    ev.vk = VK_ESCAPE;
                    ev.name = nullptr;
                    AskBeforeLeaving(ev);
                    return true;
                case PadEvent::Button:
                    ev.type = Event::PadButton;
                    ev.vk = 0;
                    ev.name = SDL_GameControllerGetStringForButton(SDL_GameControllerButton(e.cbutton.button));
                    return true;
            }
            return false;
        case SDL_WINDOWEVENT:
            redraw_ = true;  // exposed, resized, shown again: its contents may be gone
            if (e.window.event != SDL_WINDOWEVENT_FOCUS_LOST && e.window.event != SDL_WINDOWEVENT_MINIMIZED)
                return false;
            ev.type = Event::FocusLost;
            ev.vk = 0;
            ev.name = nullptr;
            return true;
        case SDL_RENDER_TARGETS_RESET:
        case SDL_RENDER_DEVICE_RESET:
            textureStale_ = redraw_ = true;  // the driver lost the textures' contents
            pausedDrawn_ = false;
            return false;
        case SDL_JOYDEVICEADDED:
        case SDL_JOYDEVICEREMOVED:
            HandleJoystickEvent(e);
            return false;
        default:  // resizing, exposure: the next picture is drawn to the new size
            return false;
    }
}

bool SdlVideo::PollEvent(Event& ev) {
    if (TakeHangUp()) {
        ev.type = Event::Quit;
        ev.vk = 0;
        return true;
    }
    if (startFullScreen_) {
        startFullScreen_ = false;
        ev.type = Event::KeyDown;
        ev.vk = VK_F5;
        return true;
    }
    SDL_Event e;
    while (SDL_PollEvent(&e))
        if (Translate(e, ev)) return true;
    return false;
}

// With a gamepad plugged in SDL's own wait looks for events every
// millisecond; the wait then looks every PadPollMs instead, which is soon
// enough for the pad's pause button and a tenth of the wake-ups.
constexpr int PadPollMs = 10;

bool SdlVideo::WaitEvent(Event& ev, int timeoutMs) {
    SDL_Event e;
    if (SDL_NumJoysticks() == 0) return SDL_WaitEventTimeout(&e, timeoutMs) && Translate(e, ev);
    for (int waited = 0;; waited += PadPollMs) {
        if (SDL_PollEvent(&e)) return Translate(e, ev);
        if (waited >= timeoutMs) return false;
        SDL_Delay(PadPollMs);
    }
}

}  // namespace

Video& TheVideo() { return theVideo; }
SDL_Window* MainWindow() { return theVideo.window; }
void ShutDownVideo() { theVideo.Close(); }

}  // namespace vplat::sdl
