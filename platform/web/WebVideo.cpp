// The picture in the page's canvas and the page's events.  The 640 x 480
// picture goes in through putImageData (only the rows that changed) and is
// drawn to the visible canvas in its own 4:3 shape between black bars, by
// the player's scaling mode, as the desktop window draws it; the paused
// picture is the same, dimmed, with the sign (or, while the host's menu is
// up, dimmed under its overlay).  The host's overlay is blended over the
// picture on its way into the canvas, so it is scaled exactly as the
// picture is and never enters LastPicture.  Full screen is the page's
// Fullscreen API on the picture's frame.
#include <emscripten/emscripten.h>
#include <emscripten/html5.h>

#include <cstring>
#include <vector>

#include "Application.h"
#include "picture/ChangedRows.h"
#include "HostFace.h"
#include "HostOptions.h"
#include "picture/PauseSign.h"
#include "picture/PictureLayout.h"
#include "WebLocal.h"

// The canvas side, in the page's script (web/vantorel-page.js): a picture
// canvas of the game's size and the visible one the page sizes.
EM_JS(void, vantorel_put_rows, (const uint8_t* rgba, int width, int top, int rows), {
    Module.vantorelPage.putRows(HEAPU8.subarray(rgba, rgba + width * rows * 4), width, top, rows);
});
EM_JS(void, vantorel_draw_picture, (int x, int y, int w, int h, int linear, int prescale), {
    Module.vantorelPage.draw(x, y, w, h, linear, prescale);
});
EM_JS(int, vantorel_output_width, (), { return Module.vantorelPage.outputWidth(); });
EM_JS(int, vantorel_output_height, (), { return Module.vantorelPage.outputHeight(); });
EM_JS(void, vantorel_set_full_screen, (int on), { Module.vantorelPage.setFullScreen(on); });

namespace vplat::web {
namespace {

constexpr int QueueLength = 64;

class WebVideo final : public Video {
public:
    bool Open(const char*, int width, int height, char*, size_t) override {
        width_ = width;
        height_ = height;
        shown_.assign(size_t(width) * height, 0xFF000000u);
        paused_.assign(size_t(width) * height, 0);
        last_.assign(size_t(width) * height, 0);
        // Through the form's F5, so that the game's own flag follows.
        if (Options().fullScreen) QueueEvent(Event{Event::KeyDown, VK_F5});
        return true;
    }
    void Close() override {}
    void Present(const uint32_t* pixels, int width, int height, const RowStamps& rows) override;
    void SetFullScreen(bool on) override {
        fullScreen_ = on;
        vantorel_set_full_screen(on);
    }
    // The page keeps the size the browser gives it; the picture is scaled to fit.
    void SetClientSize(int, int) override {}
    void HideCursor() override {}
    // An Esc is looked at as it is handed over, as the desktop's window
    // does: in a game it may ask first.
    bool PollEvent(Event& ev) override {
        if (head_ == tail_) return false;
        ev = queue_[head_];
        head_ = (head_ + 1) % QueueLength;
        AskBeforeLeaving(ev);
        return true;
    }
    void ShowPaused() override;
    void SetOverlay(const uint32_t* argb, int width, int height) override;
    // Behind whatever the player did before, as a key of the page's own.
    void PushEvent(int vk) override { Queue(vk == 0 ? Event{Event::Quit, 0} : Event{Event::KeyDown, vk}); }
    // A new scaling shows at once; the page has no window scale of its own
    // (the browser's window is the page's size).
    void ApplyOptions() override {
        if (haveLast_) Draw();
    }
    const uint32_t* LastPicture(int& width, int& height) override {
        width = width_;
        height = height_;
        return haveLast_ ? last_.data() : nullptr;
    }

    void Queue(const Event& ev) {
        const int next = (tail_ + 1) % QueueLength;
        if (next == head_) return;  // a page that never runs a frame: drop
        queue_[tail_] = ev;
        tail_ = next;
    }
    bool fullScreen_ = false;

private:
    void Send(const uint32_t* pixels, int top, int rows);
    void Draw();
    void MakePaused();

    int width_ = 640, height_ = 480;
    std::vector<uint32_t> last_;    // the game's last picture, 0x00RRGGBB
    std::vector<uint32_t> shown_;   // what the canvas holds, as RGBA bytes
    std::vector<uint32_t> paused_;  // the paused picture, 0x00RRGGBB
    std::vector<uint32_t> overlay_;  // the host's layer, 0xAARRGGBB
    bool overlayShown_ = false;
    bool haveLast_ = false, pausedShown_ = false;
    uint64_t lastNumber_ = 0;
    int outW_ = 0, outH_ = 0;
    Event queue_[QueueLength];
    int head_ = 0, tail_ = 0;
};

WebVideo theVideo;

// 0x00RRGGBB words to the canvas' R, G, B, A bytes (little-endian words).
uint32_t CanvasPixel(uint32_t p) {
    return 0xFF000000u | ((p & 0xFF) << 16) | (p & 0xFF00) | ((p >> 16) & 0xFF);
}

// A 0xAARRGGBB overlay pixel over a 0x00RRGGBB one, as the desktop's
// renderer blends it (not premultiplied), in canvas byte order.
uint32_t Blended(uint32_t under, uint32_t over) {
    const uint32_t a = over >> 24;
    if (a == 0) return CanvasPixel(under);
    if (a == 255) return CanvasPixel(over);
    const auto mix = [a](uint32_t u, uint32_t o) { return (o * a + u * (255 - a) + 127) / 255; };
    uint32_t p = 0;
    for (int shift = 0; shift < 24; shift += 8) p |= mix((under >> shift) & 0xFF, (over >> shift) & 0xFF) << shift;
    return CanvasPixel(p);
}

// The rows [top, top + rows) of `pixels` into the canvas, with the host's
// overlay over them when it is up.
void WebVideo::Send(const uint32_t* pixels, int top, int rows) {
    uint32_t* out = shown_.data() + size_t(top) * width_;
    const uint32_t* in = pixels + size_t(top) * width_;
    const size_t n = size_t(rows) * width_;
    if (overlayShown_) {
        const uint32_t* over = overlay_.data() + size_t(top) * width_;
        for (size_t i = 0; i < n; ++i) out[i] = Blended(in[i], over[i]);
    } else {
        for (size_t i = 0; i < n; ++i) out[i] = CanvasPixel(in[i]);
    }
    vantorel_put_rows(reinterpret_cast<const uint8_t*>(out), width_, top, rows);
}

// The paused picture: with the sign, or only dimmed under the menu.
void WebVideo::MakePaused() {
    if (overlayShown_) DimPicture(last_.data(), paused_.data(), width_, height_);
    else DrawPausedPicture(last_.data(), paused_.data(), width_, height_);
}

// The whole picture the canvas shows goes in again with the new layer; a
// paused picture is made again when the sign comes or goes.
void WebVideo::SetOverlay(const uint32_t* argb, int width, int height) {
    const bool shown = argb && width == width_ && height == height_;
    if (shown) overlay_.assign(argb, argb + size_t(width) * height);
    const bool signChanges = shown != overlayShown_;
    overlayShown_ = shown;
    if (!haveLast_) return;
    if (pausedShown_ && signChanges) MakePaused();
    Send(pausedShown_ ? paused_.data() : last_.data(), 0, height_);
    Draw();
}

void WebVideo::Draw() {
    const int w = vantorel_output_width(), h = vantorel_output_height();
    outW_ = w;
    outH_ = h;
    const PictureLayout r = LayOutPicture(w, h, Options().scaling, width_, height_);
    vantorel_draw_picture(r.x, r.y, r.w, r.h, r.linear ? 1 : 0, r.prescale);
}

void WebVideo::Present(const uint32_t* pixels, int width, int height, const RowStamps& rows) {
    if (width != width_ || height != height_ || !pixels) return;
    // Only the rows that changed since the picture the canvas holds, as the
    // desktop window sends them; after the paused picture, all of them.
    const uint64_t shownNumber = haveLast_ ? lastNumber_ : 0;
    RowBand bands[MaxRowBands];
    const int n = TakeChangedRows(pixels, last_.data(), width, height, rows, shownNumber, bands);
    if (pausedShown_) Send(last_.data(), 0, height);
    else
        for (int i = 0; i < n; ++i) Send(last_.data(), bands[i].first, bands[i].end - bands[i].first);
    const bool changed = n > 0 || pausedShown_;
    haveLast_ = true;
    pausedShown_ = false;
    lastNumber_ = rows.stamps ? rows.number : 0;
    if (changed || vantorel_output_width() != outW_ || vantorel_output_height() != outH_) Draw();
}

void WebVideo::ShowPaused() {
    if (!haveLast_) return;
    if (!pausedShown_) {
        MakePaused();
        Send(paused_.data(), 0, height_);
        pausedShown_ = true;
        Draw();
    } else if (vantorel_output_width() != outW_ || vantorel_output_height() != outH_) {
        Draw();
    }
}

// The browser's own shortcuts stay the browser's: with Ctrl or Meta, and
// F12 (its tools).  A page has no screenshot of its own: a key bound to it
// is left to the browser too.
bool BrowsersKey(const EmscriptenKeyboardEvent* e) {
    return e->ctrlKey || e->metaKey || std::strcmp(e->code, "F12") == 0 ||
           BoundHostKeyOfCode(e->code) == HostScreenshot;
}

// The host's keys first (as bound: pause, full screen; and Alt+Enter as
// F5), then the form's.  Every key goes out with the name a binding gives
// it, for the menu's binding by pressing.
EM_BOOL OnKeyDown(int, const EmscriptenKeyboardEvent* e, void*) {
    const char* code = e->code;
    if (BrowsersKey(e)) return false;
    KeyPressed(code);
    if (e->repeat) return true;
    const bool enter = std::strcmp(code, "Enter") == 0 || std::strcmp(code, "NumpadEnter") == 0;
    const int host = BoundHostKeyOfCode(code);
    const char* name = KeyNameOfCode(code);
    if (host == HostPause) {
        QueueEvent(Event{Event::Pause, 0, name});
    } else if (host == HostFullScreen || (enter && e->altKey)) {
        QueueEvent(Event{Event::KeyDown, VK_F5, name});
    } else if (const int vk = VirtualKeyOfCode(code)) {
        QueueEvent(Event{Event::KeyDown, vk, name});
    }
    return true;  // no scrolling, no reload on F5
}

// Every key let go, for the pause's resume on release.
EM_BOOL OnKeyUp(int, const EmscriptenKeyboardEvent* e, void*) {
    KeyReleased(e->code);
    if (const int vk = VirtualKeyOfCode(e->code)) QueueEvent(Event{Event::KeyUp, vk, KeyNameOfCode(e->code)});
    return !BrowsersKey(e);
}

// Set when the page's losing the focus paused the game: its return resumes.
bool pausedByBlur = false;

void PageLeft() {
    ForgetKeys();
    if (pausedByBlur) return;  // blurred and hidden: one pause
    if (!Application.Paused() && Options().pauseOnFocusLoss) pausedByBlur = true;
    QueueEvent(Event{Event::FocusLost, 0});
}

// The resume goes into the queue behind the focus loss, which a hidden tab
// (whose frames have stopped) may not have handed over yet: in that order
// the two pause and resume, whenever they are handled.
void PageBack() {
    if (pausedByBlur) QueueEvent(Event{Event::Pause, 0});
    pausedByBlur = false;
}

EM_BOOL OnBlur(int, const EmscriptenFocusEvent*, void*) {
    PageLeft();
    return false;
}

EM_BOOL OnFocus(int, const EmscriptenFocusEvent*, void*) {
    PageBack();
    return false;
}

EM_BOOL OnVisibility(int, const EmscriptenVisibilityChangeEvent* e, void*) {
    if (e->hidden) PageLeft();
    else PageBack();
    return false;
}

}  // namespace

void QueueEvent(const Event& ev) { theVideo.Queue(ev); }

// Full screen left by the browser's own means (its Esc): the form's flag follows.
void FullScreenChanged(bool on) {
    if (on != theVideo.fullScreen_) QueueEvent(Event{Event::KeyDown, VK_F5});
}

Video& TheVideo() {
    static bool handlers = false;
    if (!handlers) {
        handlers = true;
        const char* window = EMSCRIPTEN_EVENT_TARGET_WINDOW;
        emscripten_set_keydown_callback(window, nullptr, true, OnKeyDown);
        emscripten_set_keyup_callback(window, nullptr, true, OnKeyUp);
        emscripten_set_blur_callback(window, nullptr, true, OnBlur);
        emscripten_set_focus_callback(window, nullptr, true, OnFocus);
        emscripten_set_visibilitychange_callback(nullptr, true, OnVisibility);
    }
    return theVideo;
}

}  // namespace vplat::web

// Called by the page's script when the Fullscreen API reports a change.
extern "C" EMSCRIPTEN_KEEPALIVE void vantorel_full_screen_changed(int on) {
    vplat::web::FullScreenChanged(on != 0);
}
