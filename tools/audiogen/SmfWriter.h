// Standard MIDI File writing: tracks of timed events, encoded with delta
// times and running status.
#pragma once

#include <cstdint>
#include <vector>

namespace audiogen {

class MidiTrack {
 public:
  void Name(const char* name);
  void Meta(std::uint32_t tick, std::uint8_t type, std::vector<std::uint8_t> data);
  void Program(int channel, int program);  // at tick 0
  void Controller(int channel, int controller, int value);  // at tick 0
  // A controller change later on (a swell, a fade), before the notes of its tick.
  void ControllerAt(std::uint32_t tick, int channel, int controller, int value);
  // Note on at `tick`, off `length` ticks later.
  void Note(std::uint32_t tick, std::uint32_t length, int channel, int key, int velocity);
  // The end-of-track mark; must not come before the last note off.
  void End(std::uint32_t tick);

  // The whole MTrk chunk.
  std::vector<std::uint8_t> Encode() const;

 private:
  struct Event {
    std::uint32_t tick;
    int order;  // at one tick: set-up first, then note offs, then note ons
    std::uint32_t seq;  // keeps insertion order among equals
    std::vector<std::uint8_t> bytes;
  };
  void Add(std::uint32_t tick, int order, std::vector<std::uint8_t> bytes);

  std::vector<Event> events_;
  std::uint32_t end_ = 0;
};

// A type 1 file: the first track carries tempo and metre, the rest the parts.
std::vector<std::uint8_t> EncodeSmf(int ticksPerQuarter, const std::vector<MidiTrack>& tracks);

}  // namespace audiogen
