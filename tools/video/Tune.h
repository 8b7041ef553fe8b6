// The tune rendered offline by FluidSynth, sample for sample, so that a
// video has the same music on every machine with the same soundfont.
#pragma once

#include <cstdint>
#include <string>

struct _fluid_hashtable_t;
struct _fluid_synth_t;
struct _fluid_player_t;

namespace video {

struct FluidSynthCalls;

class Tune {
public:
    Tune() = default;
    Tune(const Tune&) = delete;
    Tune& operator=(const Tune&) = delete;
    ~Tune();

    // Loads the soundfont and keeps the Standard MIDI File's bytes; false
    // with the reason in `why`.
    bool Open(const std::string& midi, const std::string& soundFont, std::string& why);
    // Starts the tune from its beginning; notes still sounding keep ringing.
    void Start();
    // Whether the file still has events to play.
    bool Playing() const;
    // Adds `frames` stereo frames of the synthesiser's output to `mix`.
    void AddTo(int32_t* mix, int frames);

private:
    const FluidSynthCalls* fs_ = nullptr;  // set by Open
    _fluid_hashtable_t* settings_ = nullptr;
    _fluid_synth_t* synth_ = nullptr;
    _fluid_player_t* player_ = nullptr;
    std::string midi_;
};

}  // namespace video
