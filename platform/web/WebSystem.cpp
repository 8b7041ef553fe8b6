// Start-up of the page's back end and its notices.
#include <emscripten/emscripten.h>

#include <cstdio>

#include "WebBackend.h"
#include "WebLocal.h"

// Gathers the page's shared components into one Backend of pointers, and sends notices both to
// stderr and to the page.
EM_JS(void, vantorel_notice, (const char* text), { Module.vantorelPage.notice(UTF8ToString(text)); });

namespace vplat::web {

Backend MakeWebBackend() {
    // Resolves the bindings before TheVideo registers the key handlers that look them up.
    SetUpInput();
    Backend b;
    b.clock = &TheClock();
    b.video = &TheVideo();
    b.input = &TheInput();
    b.audio = &TheAudio();
    b.music = &TheMusic();
    return b;
}

void ShowNotice(const char* text) {
    std::fprintf(stderr, "%s\n", text);
    vantorel_notice(text);
}

}  // namespace vplat::web
