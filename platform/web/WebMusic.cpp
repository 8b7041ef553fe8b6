// The tune: music.mid rendered at build time with the desktop's soundfont
// and streamed by the page's audio element.  As on the desktop, the tune
// counts as stopped once as much of it has played as the MIDI file lasts
// (the rendering's release tail is not waited for), and Play always starts
// it from the beginning.
#include <emscripten/emscripten.h>

#include <cstdio>

#include "os/FileRead.h"
#include "HostOptions.h"
#include "MidiLength.h"
#include "WebLocal.h"

EM_JS(int, vantorel_tune_open, (double volume), { return Module.vantorelPage.tuneOpen(volume); });
EM_JS(int, vantorel_tune_play, (), { return Module.vantorelPage.tunePlay(); });
EM_JS(int, vantorel_tune_playing, (double seconds), { return Module.vantorelPage.tunePlaying(seconds); });
EM_JS(void, vantorel_tune_pause, (int paused), { Module.vantorelPage.tunePause(paused); });

namespace vplat::web {
namespace {

class WebMusic final : public Music {
public:
    bool Open(const char* path) override {
        // The game names its MIDI file; the page plays that file's rendering.
        const FileContents file = ReadWholeFile(path, FileKind::Tune);
        if (file.status != ReadStatus::Read) {
            std::fprintf(stderr, "vantorel: cannot load music %s; no music\n", FailureText(file).c_str());
            return false;
        }
        seconds_ = MidiFileSeconds(file.bytes.data(), file.bytes.size());
        const HostOptions& o = Options();
        open_ = vantorel_tune_open(o.mute ? 0.0 : o.musicVolume / 100.0) != 0;
        if (!open_) std::fprintf(stderr, "vantorel: this browser cannot play the tune; no music\n");
        return open_;
    }
    bool Play() override { return open_ && vantorel_tune_play() != 0; }
    bool Rewind() override { return open_; }
    bool Status(char* mode, size_t len) override {
        if (!open_ || !mode || len == 0) return false;
        std::snprintf(mode, len, "%s", vantorel_tune_playing(seconds_) ? "playing" : "stopped");
        return true;
    }
    void SetPaused(bool paused) override {
        if (open_) vantorel_tune_pause(paused ? 1 : 0);
    }

private:
    bool open_ = false;
    double seconds_ = -1.0;
};

WebMusic theMusic;

}  // namespace

Music& TheMusic() { return theMusic; }

}  // namespace vplat::web
