#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "tools/artgen/sound_art.h"
#include "tools/artgen/synth.h"
#include "tools/artgen/wav_writer.h"

namespace {

std::uint32_t U32(const std::vector<std::uint8_t>& b, size_t at) {
  return b[at] | (b[at + 1] << 8) | (b[at + 2] << 16) | (static_cast<std::uint32_t>(b[at + 3]) << 24);
}
std::uint16_t U16(const std::vector<std::uint8_t>& b, size_t at) { return static_cast<std::uint16_t>(b[at] | (b[at + 1] << 8)); }
std::int16_t Sample(const std::vector<std::uint8_t>& b, size_t i) {
  return static_cast<std::int16_t>(U16(b, WavWriter::kHeaderSize + 2 * i));
}
std::string Tag(const std::vector<std::uint8_t>& b, size_t at) { return std::string(b.begin() + at, b.begin() + at + 4); }

TEST(WavWriterTest, WritesACanonicalPcmHeaderAndClampedSamples) {
  const std::vector<float> samples = {0.0f, 1.0f, -1.0f, 2.0f, -3.0f, 0.5f, -0.25f};
  std::vector<std::uint8_t> wav = WavWriter::Encode(samples, 22050);
  ASSERT_EQ(wav.size(), WavWriter::kHeaderSize + 2 * samples.size());
  EXPECT_EQ(Tag(wav, 0), "RIFF");
  EXPECT_EQ(U32(wav, 4), wav.size() - 8);
  EXPECT_EQ(Tag(wav, 8), "WAVE");
  EXPECT_EQ(Tag(wav, 12), "fmt ");
  EXPECT_EQ(U32(wav, 16), 16u);
  EXPECT_EQ(U16(wav, 20), 1);  // PCM
  EXPECT_EQ(U16(wav, 22), 1);  // mono
  EXPECT_EQ(U32(wav, 24), 22050u);
  EXPECT_EQ(U32(wav, 28), 44100u);  // bytes per second
  EXPECT_EQ(U16(wav, 32), 2);
  EXPECT_EQ(U16(wav, 34), 16);
  EXPECT_EQ(Tag(wav, 36), "data");
  EXPECT_EQ(U32(wav, 40), 2 * samples.size());
  const std::int16_t expected[] = {0, 32767, -32767, 32767, -32767, 16384, -8192};
  for (size_t i = 0; i < samples.size(); ++i) EXPECT_EQ(Sample(wav, i), expected[i]) << i;
}

TEST(WavWriterTest, EmptyClipIsAHeaderOnly) {
  std::vector<std::uint8_t> wav = WavWriter::Encode({}, 44100);
  ASSERT_EQ(wav.size(), static_cast<size_t>(WavWriter::kHeaderSize));
  EXPECT_EQ(U32(wav, 40), 0u);
}

float Peak(const std::vector<float>& s) {
  float m = 0;
  for (float v : s) m = std::max(m, std::fabs(v));
  return m;
}

TEST(SoundArtTest, EveryEffectIsShortAudibleAndStartsAndEndsSilently) {
  for (const std::string& name : SoundArt::Names()) {
    if (name == "bg1") continue;
    SoundClip clip = SoundArt::Effect(name);
    ASSERT_FALSE(clip.samples.empty()) << name;
    double seconds = static_cast<double>(clip.samples.size()) / clip.rate;
    EXPECT_LE(seconds, 3.0) << name;
    float peak = Peak(clip.samples);
    EXPECT_GT(peak, 0.3f) << name;
    EXPECT_LE(peak, 1.0f) << name;
    EXPECT_LT(std::fabs(clip.samples.front()), 0.01f) << name;
    EXPECT_LT(std::fabs(clip.samples.back()), 0.01f) << name;
  }
  EXPECT_TRUE(SoundArt::Effect("no such sound").samples.empty());
}

// How far the sample after the last one (the first, when looping) is from where the wave was going:
// the error of a linear prediction from the two samples before it.
float PredictionError(const std::vector<float>& s, size_t i) {
  size_t n = s.size();
  float a = s[(i + n - 2) % n], b = s[(i + n - 1) % n];
  return std::fabs(s[i % n] - (2 * b - a));
}

TEST(SoundArtTest, MusicLoopsWithoutASeam) {
  SoundClip music = SoundArt::Music();
  const std::vector<float>& s = music.samples;
  ASSERT_GE(s.size(), static_cast<size_t>(60 * music.rate));
  EXPECT_GT(Peak(s), 0.3f);
  // Across the seam the wave continues as smoothly as it does at a typical point inside the clip
  // (cutting the clip at other places gave errors four to a hundred times the median).
  std::vector<float> errors;
  for (size_t i = 2; i < s.size(); ++i) errors.push_back(PredictionError(s, i));
  std::nth_element(errors.begin(), errors.begin() + errors.size() / 2, errors.end());
  float median = errors[errors.size() / 2];
  for (size_t i : {0, 1, 2}) EXPECT_LE(PredictionError(s, i), 3 * median) << "sample " << i << " after the seam";
  // And the music is not silent at the seam, which would hide a cut rather than avoid one.
  float around = 0;
  for (size_t i = 0; i < 2205; ++i) around = std::max({around, std::fabs(s[i]), std::fabs(s[s.size() - 1 - i])});
  EXPECT_GT(around, 0.01f);
}

TEST(SynthTest, CircularBufferWrapsTailsToTheStart) {
  // A note started near the end of a circular buffer rings on at its start; a one-shot buffer cuts it.
  Synth loop(8000, 1.0, true), once(8000, 1.0, false);
  loop.Tone(0.9, 0.3, 440, 0.5f, {{1, 1, 0}}, 0.0f, 0.0f);
  once.Tone(0.9, 0.3, 440, 0.5f, {{1, 1, 0}}, 0.0f, 0.0f);
  float loopStart = 0, onceStart = 0;
  for (int i = 0; i < 1000; ++i) {
    loopStart = std::max(loopStart, std::fabs(loop.Samples()[i]));
    onceStart = std::max(onceStart, std::fabs(once.Samples()[i]));
  }
  EXPECT_GT(loopStart, 0.4f);
  EXPECT_EQ(onceStart, 0.0f);
}

}  // namespace
