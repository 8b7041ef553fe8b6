// The effects on the music, as the mixer adds them: the tune rendered by
// FluidSynth with the machine's soundfont (as the game plays it), its
// loudest bar found by the loudness meter, and the effects that one frame
// can start together laid on that bar at every sample.  Nothing may reach
// full scale, where the mixer would clip.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "Capture.h"
#include "Loudness.h"
#include "Piles.h"
#include "SoundFonts.h"
#include "Tune.h"
#include "WaveClip.h"

namespace {

const std::string DataDir = VANTOREL_DATA_DIR;

std::string ReadText(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

audiomeasure::Capture FromInterleaved(const std::vector<std::int32_t>& mix) {
  audiomeasure::Capture c;
  for (std::size_t i = 0; i + 1 < mix.size(); i += 2) {
    c.left.push_back(static_cast<float>(mix[i] / audiomeasure::FullScale));
    c.right.push_back(static_cast<float>(mix[i + 1] / audiomeasure::FullScale));
  }
  return c;
}

audiomeasure::Capture Effect(const char* file) {
  video::WaveClip clip;
  std::string why;
  if (!video::DecodeWave(ReadText(DataDir + "/wave/" + file), clip, why)) return {};
  return FromInterleaved(std::vector<std::int32_t>(clip.samples.begin(), clip.samples.end()));
}

class AudioMix : public ::testing::Test {
 protected:
  // The whole tune once, rendered once for every case.
  static void SetUpTestSuite() {
    std::string why;
    std::vector<std::string> complaints;
    const std::string font = vplat::FindSoundFont("", complaints);
    if (font.empty()) return;
    video::Tune tune;
    if (!tune.Open(ReadText(DataDir + "/music.mid"), font, why)) return;
    tune.Start();
    std::vector<std::int32_t> mix;
    constexpr int Block = 4410;
    while (tune.Playing()) {
      mix.resize(mix.size() + 2 * Block, 0);
      tune.AddTo(mix.data() + mix.size() - 2 * Block, Block);
    }
    music_ = new audiomeasure::Capture(FromInterleaved(mix));
  }
  static void TearDownTestSuite() {
    delete music_;
    music_ = nullptr;
  }
  void SetUp() override {
    if (!music_) GTEST_SKIP() << "no soundfont to render the tune with";
  }

  // The loudest 3 s by short-term loudness.
  static audiomeasure::Capture LoudestBar() {
    const std::vector<double> shortTerm = audiomeasure::ShortTerm(*music_);
    const double at = 0.1 * static_cast<double>(std::max_element(shortTerm.begin(), shortTerm.end()) -
                                                 shortTerm.begin());
    return music_->Slice(at, at + 3.0);
  }

  static audiomeasure::Capture* music_;
};

audiomeasure::Capture* AudioMix::music_ = nullptr;

TEST_F(AudioMix, LoudestEffectsOnTheTunesLoudestBarStayUnderFullScale) {
  const audiomeasure::Capture bar = LoudestBar();
  EXPECT_LE(audiomeasure::Dbfs(audiomeasure::PeakOf(*music_)), -6.0) << "the tune alone leaves no room";
  const std::vector<std::vector<const char*>> piles{
      {"laser03.wav", "slash01.wav", "guard01.wav"},  // a bomb among kills and shot hits
      {"bom04.wav", "slash01.wav", "guard01.wav"},    // the ship destroyed likewise
      {"bom03.wav", "slash01.wav", "guard01.wav"},    // the ship damaged likewise
      {"bse15.wav", "hit01.wav", "guard01.wav"},      // hyper mode starts among grazes and hits
      {"hit01.wav", "guard01.wav"},                   // grazing under fire, frame after frame
  };
  for (const auto& pile : piles) {
    SCOPED_TRACE(pile[0]);
    std::vector<audiomeasure::Capture> sounds;
    for (const char* file : pile) {
      sounds.push_back(Effect(file));
      ASSERT_FALSE(sounds.back().left.empty()) << file;
    }
    std::vector<const audiomeasure::Capture*> refs;
    for (const auto& s : sounds) refs.push_back(&s);
    // Half a decibel under full scale: the synthesiser's output differs a
    // little from one soundfont version to the next.
    EXPECT_LE(audiomeasure::Dbfs(audiomeasure::PeakOnMusic(bar, audiomeasure::SumOf(refs))), -0.5);
  }
}

// The measure itself: a sound that lands on the music's peak is found at
// that sample, even between the millisecond steps of the first scan.
TEST(AudioMixMeasure, PeakOnMusicFindsTheWorstSample) {
  audiomeasure::Capture music, sound;
  music.left.assign(44100, 0.1f);
  music.left[12345] = 0.5f;  // not on a millisecond step
  music.right = music.left;
  sound.left.assign(100, 0.0f);
  sound.left[7] = 0.4f;
  sound.right = sound.left;
  EXPECT_NEAR(audiomeasure::PeakOnMusic(music, sound), 0.9, 1e-6);
  sound.left[7] = -0.4f;  // opposite signs cancel; elsewhere it adds to 0.1
  sound.right = sound.left;
  EXPECT_NEAR(audiomeasure::PeakOnMusic(music, sound), 0.5, 1e-6);
  const audiomeasure::Capture both = audiomeasure::SumOf({&sound, &sound});
  ASSERT_EQ(both.left.size(), 100u);
  EXPECT_FLOAT_EQ(both.left[7], -0.8f);
}

}  // namespace
