// Encoding tracks of timed events as a Standard MIDI File.
#include "SmfWriter.h"

#include <algorithm>
#include <cstring>

namespace audiogen {

namespace {

// Collects MIDI events as ready-made bytes stamped with absolute ticks, then serialises them into
// track chunks behind a file header. The MidiTrack methods may be called in any tick order,
// because Encode sorts a copy by tick, then by this order, then by insertion. At equal ticks setup
// therefore precedes notes, and a note ending there is released before the same key is struck
// again.
enum Order { Setup = 0, NoteOff = 1, NoteOn = 2 };

// Seven bits per byte, highest group first, with the top bit set on all but the last: 200 becomes
// 0x81 0x48. Zero still writes one byte.
void PutVarLen(std::vector<std::uint8_t>& out, std::uint32_t value) {
  std::uint8_t groups[5];
  int n = 0;
  do {
    groups[n++] = static_cast<std::uint8_t>(value & 0x7F);
    value >>= 7;
  } while (value != 0);
  while (n > 1) out.push_back(static_cast<std::uint8_t>(groups[--n] | 0x80));
  out.push_back(groups[0]);
}

// Highest byte first: 480 in two bytes is 0x01 0xE0. Bits above the requested width are dropped.
void PutBe(std::vector<std::uint8_t>& out, std::uint32_t value, int bytes) {
  for (int i = bytes - 1; i >= 0; --i) out.push_back(static_cast<std::uint8_t>(value >> (8 * i)));
}

// A data byte with its top bit set would be read as a status byte, hence the clamp.
std::uint8_t Data7(int v) { return static_cast<std::uint8_t>(std::clamp(v, 0, 127)); }

std::uint8_t Status(int kind, int channel) {
  return static_cast<std::uint8_t>(kind | (channel & 0x0F));
}

}  // namespace

void MidiTrack::Add(std::uint32_t tick, int order, std::vector<std::uint8_t> bytes) {
  // The sequence number is needed because std::sort does not keep the order of equal elements.
  events_.push_back({tick, order, static_cast<std::uint32_t>(events_.size()), std::move(bytes)});
}

void MidiTrack::Name(const char* name) {
  const auto* p = reinterpret_cast<const std::uint8_t*>(name);
  Meta(0, 0x03, std::vector<std::uint8_t>(p, p + std::strlen(name)));
}

void MidiTrack::Meta(std::uint32_t tick, std::uint8_t type, std::vector<std::uint8_t> data) {
  std::vector<std::uint8_t> bytes{0xFF, type};
  PutVarLen(bytes, static_cast<std::uint32_t>(data.size()));
  bytes.insert(bytes.end(), data.begin(), data.end());
  Add(tick, Setup, std::move(bytes));
}

void MidiTrack::Program(int channel, int program) {
  Add(0, Setup, {Status(0xC0, channel), Data7(program)});
}

void MidiTrack::Controller(int channel, int controller, int value) {
  Add(0, Setup, {Status(0xB0, channel), Data7(controller), Data7(value)});
}

void MidiTrack::ControllerAt(std::uint32_t tick, int channel, int controller, int value) {
  // Sorted as setup, so the change takes effect before notes starting on the same tick.
  Add(tick, Setup, {Status(0xB0, channel), Data7(controller), Data7(value)});
}

// The length must be at least 1: with 0 the note off would sort ahead of its own note on. Velocity
// is raised to 1 because 0 would mean a release.
void MidiTrack::Note(std::uint32_t tick, std::uint32_t length, int channel, int key, int velocity) {
  Add(tick, NoteOn, {Status(0x90, channel), Data7(key), Data7(std::max(1, velocity))});
  // A note on with velocity 0 ends the note and keeps running status going.
  Add(tick + length, NoteOff, {Status(0x90, channel), Data7(key), 0});
  end_ = std::max(end_, tick + length);
}

// Only this and Note move the end. It has to reach the last event of any kind, since Encode
// subtracts that event's tick from it unsigned.
void MidiTrack::End(std::uint32_t tick) { end_ = std::max(end_, tick); }

std::vector<std::uint8_t> MidiTrack::Encode() const {
  std::vector<Event> sorted = events_;
  std::sort(sorted.begin(), sorted.end(), [](const Event& a, const Event& b) {
    if (a.tick != b.tick) return a.tick < b.tick;
    if (a.order != b.order) return a.order < b.order;
    return a.seq < b.seq;
  });
  std::vector<std::uint8_t> body;
  std::uint32_t now = 0;
  std::uint8_t running = 0;
  for (const Event& e : sorted) {
    // Times are stored as distances from the previous event: ticks 0, 96, 96 become 0, 96, 0.
    PutVarLen(body, e.tick - now);
    now = e.tick;
    const std::uint8_t status = e.bytes[0];
    const bool channelMessage = status < 0xF0;
    // Repeated channel status bytes are left out (running status); meta
    // events cancel it.
    const std::size_t skip = channelMessage && status == running ? 1 : 0;
    body.insert(body.end(), e.bytes.begin() + static_cast<long>(skip), e.bytes.end());
    running = channelMessage ? status : 0;
  }
  PutVarLen(body, end_ - now);
  body.insert(body.end(), {0xFF, 0x2F, 0x00});

  std::vector<std::uint8_t> chunk{'M', 'T', 'r', 'k'};
  PutBe(chunk, static_cast<std::uint32_t>(body.size()), 4);
  chunk.insert(chunk.end(), body.begin(), body.end());
  return chunk;
}

std::vector<std::uint8_t> EncodeSmf(int ticksPerQuarter, const std::vector<MidiTrack>& tracks) {
  std::vector<std::uint8_t> out{'M', 'T', 'h', 'd'};
  // The header's length: three 16-bit fields follow.
  PutBe(out, 6, 4);
  PutBe(out, 1, 2);  // type 1: simultaneous tracks
  PutBe(out, static_cast<std::uint32_t>(tracks.size()), 2);
  PutBe(out, static_cast<std::uint32_t>(ticksPerQuarter), 2);
  for (const MidiTrack& t : tracks) {
    const auto chunk = t.Encode();
    out.insert(out.end(), chunk.begin(), chunk.end());
  }
  return out;
}

}  // namespace audiogen
