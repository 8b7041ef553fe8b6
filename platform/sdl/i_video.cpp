// The main window: a 640 x 480 picture streamed into a texture and shown
// stretched over the client area (window) or letterboxed at 4:3 (full
// screen), plus the window's events.
#include <cstdio>

#include "Application.h"
#include "i_local.h"

namespace vplat::sdl {
namespace {

// Open builds the window, its renderer and a streaming texture in that order, and Close takes them
// down in reverse. Present copies each frame into the texture and draws it, while PollEvent turns
// SDL's queue into the game's events and passes joystick and pad events on to the input code. All
// of this state sits in one static object, reached through the functions at the end. Open gives up
// early if starting SDL's video has already failed.
constexpr int kWindowX = 79;
constexpr int kWindowY = 40;

class SdlVideo final : public Video {
public:
    bool Open(const char* caption, int width, int height, char* why, size_t whyLen) override;
    void Close() override;
    void Present(const uint32_t* pixels, int width, int height) override;
    void SetFullScreen(bool on) override;
    void SetClientSize(int width, int height) override;
    void HideCursor() override { SDL_ShowCursor(SDL_DISABLE); }
    bool PollEvent(Event& ev) override;

    // Null while closed, which Open, SetFullScreen and SetClientSize test; public so that
    // MainWindow can hand it out.
    SDL_Window* window = nullptr;

private:
    bool MakeTexture(int width, int height);
    SDL_Rect Letterbox(int width, int height) const;

    SDL_Renderer* renderer_ = nullptr;
    SDL_Texture* texture_ = nullptr;
    // Size of the current texture, or 0 x 0 without one.
    int texW_ = 0, texH_ = 0;
    bool fullScreen_ = false;
};

SdlVideo theVideo;

void Fail(char* why, size_t whyLen, const char* what) {
    if (why && whyLen) std::snprintf(why, whyLen, "%s: %s", what, SDL_GetError());
}

bool SdlVideo::Open(const char* caption, int width, int height, char* why, size_t whyLen) {
    // A second Open keeps the existing window and ignores the new caption and size.
    if (window) return true;
    if (*VideoInitError()) {
        if (why && whyLen) std::snprintf(why, whyLen, "no display: %s", VideoInitError());
        return false;
    }
    // Blocky pixels when stretched, as the picture was drawn.
    SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "nearest");
    window = SDL_CreateWindow(caption, kWindowX, kWindowY, width, height, SDL_WINDOW_RESIZABLE);
    if (!window) {
        Fail(why, whyLen, "no display");
        return false;
    }
    renderer_ = SDL_CreateRenderer(window, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC);
    if (!renderer_)  // no GL (or a driver that only has the software one)
        renderer_ = SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE | SDL_RENDERER_PRESENTVSYNC);
    if (!renderer_ || !MakeTexture(width, height)) {
        // The message is taken before Close, whose own SDL calls could replace the error text.
        Fail(why, whyLen, "no renderer");
        Close();
        return false;
    }
    // The colour SDL_RenderClear uses, so the bars in full screen are black.
    SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
    return true;
}

bool SdlVideo::MakeTexture(int width, int height) {
    if (texture_) SDL_DestroyTexture(texture_);
    texture_ = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_RGB888, SDL_TEXTUREACCESS_STREAMING,
                                 width, height);
    // After a failure the size is 0 x 0, which matches no valid frame, so the next Present tries
    // again.
    texW_ = texture_ ? width : 0;
    texH_ = texture_ ? height : 0;
    return texture_ != nullptr;
}

void SdlVideo::Close() {
    // The texture belongs to the renderer and the renderer to the window, hence this order. The
    // null checks let Open call this half-way through.
    if (texture_) SDL_DestroyTexture(texture_);
    if (renderer_) SDL_DestroyRenderer(renderer_);
    if (window) SDL_DestroyWindow(window);
    texture_ = nullptr;
    renderer_ = nullptr;
    window = nullptr;
    texW_ = texH_ = 0;
    fullScreen_ = false;
}

// The largest rectangle of the picture's shape centred in the output.
SDL_Rect SdlVideo::Letterbox(int width, int height) const {
    int outW = 0, outH = 0;
    SDL_GetRendererOutputSize(renderer_, &outW, &outH);
    SDL_Rect r{0, 0, outW, outH};
    // Compares the two shapes by cross-multiplying, in 64 bits so that large sizes don't overflow.
    // For 640 x 480 on 1920 x 1080, 921600 > 691200, so the width becomes 1440 with bars of 240 at
    // each side.
    if (int64_t(outW) * height > int64_t(outH) * width) {
        r.w = int(int64_t(outH) * width / height);
        r.x = (outW - r.w) / 2;
    } else {
        // On 1280 x 1024 the height becomes 960, with bars of 32 above and below.
        r.h = int(int64_t(outW) * height / width);
        r.y = (outH - r.h) / 2;
    }
    return r;
}

void SdlVideo::Present(const uint32_t* pixels, int width, int height) {
    // The size check also keeps Letterbox from dividing by zero.
    if (!renderer_ || !pixels || width <= 0 || height <= 0) return;
    if ((width != texW_ || height != texH_) && !MakeTexture(width, height)) return;
    // The pitch is in bytes: 640 pixels make 2560.
    SDL_UpdateTexture(texture_, nullptr, pixels, width * int(sizeof(uint32_t)));
    SDL_RenderClear(renderer_);
    if (fullScreen_) {
        const SDL_Rect dst = Letterbox(width, height);
        SDL_RenderCopy(renderer_, texture_, nullptr, &dst);
    } else {
        SDL_RenderCopy(renderer_, texture_, nullptr, nullptr);
    }
    SDL_RenderPresent(renderer_);  // waits for the vertical blank
}

void SdlVideo::SetFullScreen(bool on) {
    if (!window) return;
    // This mode keeps the desktop's resolution, so Present has to letterbox. The flag changes only
    // if SDL agrees, and so matches what is on screen.
    if (SDL_SetWindowFullscreen(window, on ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0) == 0) fullScreen_ = on;
}

void SdlVideo::SetClientSize(int width, int height) {
    // A size asked for in full screen is dropped, not kept for later.
    if (window && !fullScreen_) SDL_SetWindowSize(window, width, height);
}

// Windows virtual-key code of an SDL key, 0 for keys the game has no code for.
int VirtualKey(SDL_Keycode k) {
    // SDL's letter codes are lower-case ASCII, virtual keys upper-case: SDLK_c gives 67, 'C'.
    if (k >= SDLK_a && k <= SDLK_z) return 'A' + (k - SDLK_a);
    if (k >= SDLK_0 && k <= SDLK_9) return '0' + (k - SDLK_0);
    if (k >= SDLK_F1 && k <= SDLK_F12) return 112 + (k - SDLK_F1);
    // SDL numbers keypad 0 after keypad 9, so it falls outside this range and has its own case
    // below.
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

bool SdlVideo::PollEvent(Event& ev) {
    // Checked before the queue, so a hang-up goes ahead of any waiting events.
    if (TakeHangUp()) {
        ev.type = Event::Quit;
        ev.vk = 0;
        return true;
    }
    SDL_Event e;
    // Events that mean nothing to the game are consumed here; false comes back only once the queue
    // is empty.
    while (SDL_PollEvent(&e)) {
        switch (e.type) {
            case SDL_QUIT:
                ev.type = Event::Quit;
                ev.vk = 0;
                return true;
            case SDL_KEYDOWN:
                // Auto-repeat is dropped, so a held key gives one KeyDown. The break leaves the
                // switch, and the loop goes on to the next event.
                if (e.key.repeat) break;
                if (const int vk = VirtualKey(e.key.keysym.sym)) {
                    ev.type = Event::KeyDown;
                    ev.vk = vk;
                    return true;
                }
                break;
            case SDL_JOYDEVICEADDED:
            case SDL_JOYDEVICEREMOVED:
                HandleJoystickEvent(e);
                break;
            case SDL_CONTROLLERBUTTONDOWN:
                if (HandlePadButton(e.cbutton)) {  // the pad's Back is the Esc key
                    ev.type = Event::KeyDown;
                    ev.vk = VK_ESCAPE;
                    return true;
                }
                break;
            default:  // focus, resizing, exposure: SDL keeps track itself
                break;
        }
    }
    return false;
}

}  // namespace

Video& TheVideo() { return theVideo; }
SDL_Window* MainWindow() { return theVideo.window; }
void ShutDownVideo() { theVideo.Close(); }

}  // namespace vplat::sdl
