// When a video's tune starts again: at the frame whose once-a-second poll
// first finds the tune over, over meaning (as the desktop's music player
// answers) that as much of it has played as the file lasts, however long
// the synthesiser rings on.  The restart is found in the rendered sound,
// as a sharp rise over the frame before, in tunes built here (one held
// note, ringing past the file's end) and in the game's own tune.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "MidiLength.h"
#include "SoundFonts.h"
#include "Soundtrack.h"
#include "TuneTrack.h"

namespace {

constexpr int64_t PollFrames = 50;  // the game's music poll: every 50th frame

std::string ReadBytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

void AppendBe(std::string& s, uint32_t v, int bytes) {
  for (int i = bytes - 1; i >= 0; --i) s += static_cast<char>(v >> (8 * i) & 0xff);
}

// A one-track Standard MIDI File timed in milliseconds (1000 ticks to a
// quarter at one quarter a second): the piano holding middle C from the
// start to `noteOffMs`, its track ending at `lengthMs`.  The synthesiser
// reports such a tune playing for about three seconds past its end.
std::string HeldNote(uint32_t noteOffMs, uint32_t lengthMs) {
  std::string track;
  track += std::string("\x00\xff\x51\x03", 4);
  AppendBe(track, 1000000, 3);
  track += std::string("\x00\xc0\x00\x00\x90\x3c\x7f", 7);
  auto delta = [&track](uint32_t ticks) {  // variable-length, as the file writes it
    std::string v(1, static_cast<char>(ticks & 0x7f));
    while (ticks >>= 7) v.insert(v.begin(), static_cast<char>(0x80 | (ticks & 0x7f)));
    track += v;
  };
  delta(noteOffMs);
  track += std::string("\x80\x3c\x00", 3);
  delta(lengthMs - noteOffMs);
  track += std::string("\xff\x2f\x00", 3);
  std::string file = "MThd";
  AppendBe(file, 6, 4);
  AppendBe(file, 0, 2);
  AppendBe(file, 1, 2);
  AppendBe(file, 1000, 2);
  file += "MTrk";
  AppendBe(file, static_cast<uint32_t>(track.size()), 4);
  return file + track;
}

double FileSeconds(const std::string& midi) {
  return vplat::MidiFileSeconds(reinterpret_cast<const uint8_t*>(midi.data()), midi.size());
}

// Root mean square of one frame's samples.
double FrameLevel(const int16_t* samples) {
  double sum = 0;
  for (int i = 0; i < video::SamplesPerFrame * 2; ++i) sum += double(samples[i]) * samples[i];
  return std::sqrt(sum / (video::SamplesPerFrame * 2));
}

// The frames from `from` on at which the sound rises sharply (ten times
// the frame before's level, and clearly heard): the tune starting again.
std::vector<int64_t> Restarts(const std::vector<double>& level, int64_t from = 2) {
  std::vector<int64_t> frames;
  for (size_t i = static_cast<size_t>(from - 1); i < level.size(); ++i)
    if (level[i] > 300 && level[i] > 10 * level[i - 1]) frames.push_back(static_cast<int64_t>(i) + 1);
  return frames;
}

// Each frame's level of `frames` frames of a video's tune.
std::vector<double> RenderedLevels(const std::string& midi, const std::string& font, int64_t frames) {
  video::TuneTrack track;
  std::string why;
  std::vector<double> level;
  if (!track.Begin(midi, font, frames, why)) {
    ADD_FAILURE() << why;
    return level;
  }
  for (int64_t k = 1; k <= frames; ++k) level.push_back(FrameLevel(track.FrameSamples(k)));
  return level;
}

std::string SoundFont() {
  std::vector<std::string> complaints;
  return vplat::FindSoundFont("", complaints);
}

struct HeldNoteCase {
  const char* what;
  uint32_t noteOffMs, lengthMs;
  std::vector<int64_t> restarts;
};

TEST(VideoTuneRestart, HeldNotesStartAgainAtThePollThatFindsThemOver) {
  const std::string font = SoundFont();
  if (font.empty()) GTEST_SKIP() << "no soundfont to render a tune with";
  // Frame k's poll has heard frames 1..k-1 since a start before frame 1,
  // and frames s..k-1 since a restart at frame s.
  const HeldNoteCase cases[] = {
      {"2.01 s: the poll at 100 has heard 1.98 s, at 150 2.98 s; from 150, 250 has heard 2.00 s, 300 3.00 s",
       2000, 2010, {150, 300}},
      {"3.00 s: at 150 only 2.98 s are heard, at 200 3.98 s; from 200, 350 has heard exactly 3 s, which is over",
       2000, 3000, {200, 350}},
      {"1.50 s, the note released at once: 100 has heard 1.98 s; from 100, 150 1 s and 200 2 s", 100, 1500,
       {100, 200}},
  };
  for (const HeldNoteCase& c : cases) {
    SCOPED_TRACE(c.what);
    const std::string midi = HeldNote(c.noteOffMs, c.lengthMs);
    ASSERT_DOUBLE_EQ(FileSeconds(midi), c.lengthMs / 1000.0);
    const std::vector<int64_t> found = Restarts(RenderedLevels(midi, font, c.restarts.back() + 20));
    EXPECT_EQ(found, c.restarts);
  }
}

// The first frame whose poll has heard, since a start before frame 1, as
// long as the file lasts.
int64_t FirstPollPast(double seconds) {
  int64_t k = PollFrames;
  while (double(k - 1) / video::FramesPerSecond < seconds) k += PollFrames;
  return k;
}

TEST(VideoTuneRestart, TheGamesTuneStartsAgainAtThePollAfterItsLength) {
  const std::string font = SoundFont();
  const std::string midi = ReadBytes(std::string(VANTOREL_DATA_DIR) + "/music.mid");
  if (font.empty()) GTEST_SKIP() << "no soundfont to render the tune with";
  ASSERT_FALSE(midi.empty()) << "no music.mid in the built data";
  const double seconds = FileSeconds(midi);
  ASSERT_GT(seconds, 10.0);
  const int64_t expected = FirstPollPast(seconds);
  // Looked for from the file's end, when the tail has nothing new.
  const int64_t end = static_cast<int64_t>(std::ceil(seconds * video::FramesPerSecond));
  const std::vector<int64_t> found = Restarts(RenderedLevels(midi, font, expected + 200), end);
  ASSERT_FALSE(found.empty()) << "no restart heard by frame " << expected + 200;
  EXPECT_NEAR(double(found.front()), double(expected), 1.0) << "the tune lasts " << seconds << " s";
}

}  // namespace
