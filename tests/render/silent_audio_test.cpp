/*
 * Exercises the audio output that makes no sound, checking the list of plays it records and the
 * state it keeps for each source. The fixture writes a half-second WAV into a temporary folder
 * named after the process id and makes a new output for each test, so source numbers and recorded
 * plays start afresh. Clips run out through the tests' own calls to Update, without real waiting.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "engine/audio_output.h"
#include "engine/log.h"
#include "tests/render/wav_fixture.h"

namespace engine {
namespace {

namespace fs = std::filesystem;

class SilentAudioTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Log::SetStderr(false);
    dir = fs::temp_directory_path() / ("silent_audio_" + std::to_string(::getpid()));
    fs::create_directories(dir);
    WriteWav(dir / "click.wav", 0.5f);
    audio = CreateSilentAudioOutput();
  }
  void TearDown() override { fs::remove_all(dir); }
  fs::path dir;
  std::unique_ptr<AudioOutput> audio;
};

TEST_F(SilentAudioTest, RecordsEveryPlayWithItsSettings) {
  auto clip = audio->LoadClip((dir / "click.wav").string());
  ASSERT_TRUE(clip);
  EXPECT_NEAR(clip->LengthSeconds(), 0.5f, 1e-4);
  auto music = audio->CreateSource();
  auto sfx = audio->CreateSource();
  music->SetClip(clip);
  music->SetLoop(true);
  music->SetVolume(1.5f);  // clamped
  EXPECT_FLOAT_EQ(music->Volume(), 1);
  music->Play();
  sfx->SetVolume(0.5f);
  sfx->SetPitch(1.25f);
  sfx->PlayOneShot(clip, 0.5f);
  sfx->SetMute(true);
  sfx->PlayOneShot(clip);

  const auto& played = audio->Played();
  ASSERT_EQ(played.size(), 3u);
  // Sources are numbered from 0 in order of creation: music is 0, sfx is 1.
  EXPECT_EQ(played[0].source, 0);
  EXPECT_TRUE(played[0].loop);
  EXPECT_FALSE(played[0].oneShot);
  EXPECT_EQ(played[1].source, 1);
  EXPECT_TRUE(played[1].oneShot);
  // The source's volume and the one-shot's own scale multiply: 0.5 * 0.5 = 0.25.
  EXPECT_FLOAT_EQ(played[1].volume, 0.25f);
  EXPECT_FLOAT_EQ(played[1].pitch, 1.25f);
  EXPECT_FLOAT_EQ(played[2].volume, 0);  // muted
  EXPECT_EQ(played[0].clip, (dir / "click.wav").string());
  audio->ClearPlayed();
  EXPECT_TRUE(audio->Played().empty());
}

TEST_F(SilentAudioTest, SourceStateFollowsPlayPauseStopAndTheClipsLength) {
  auto clip = audio->LoadClip((dir / "click.wav").string());
  auto source = audio->CreateSource();
  EXPECT_FALSE(source->IsPlaying());
  source->Play();  // no clip: nothing
  EXPECT_FALSE(source->IsPlaying());
  EXPECT_TRUE(audio->Played().empty());
  source->SetClip(clip);
  source->Play();
  EXPECT_TRUE(source->IsPlaying());
  source->Pause();
  EXPECT_FALSE(source->IsPlaying());
  audio->Update(1);  // paused: time does not pass for it
  source->UnPause();
  EXPECT_TRUE(source->IsPlaying());
  // If the second spent paused had counted, the half-second clip would be over here. Only after
  // the next step does the played time, 0.3 + 0.3 = 0.6, pass its end.
  audio->Update(0.3f);
  EXPECT_TRUE(source->IsPlaying());
  audio->Update(0.3f);  // past the half second
  EXPECT_FALSE(source->IsPlaying());
  source->SetLoop(true);
  source->Play();
  audio->Update(10);
  EXPECT_TRUE(source->IsPlaying());
  source->Stop();
  EXPECT_FALSE(source->IsPlaying());
}

TEST_F(SilentAudioTest, OggLengthComesFromItsLastPage) {
  // Only what the length needs: the identification header's rate and the last page's granule.
  auto page = [](uint64_t granule, const std::string& packet) {
    std::string p = "OggS";
    // Added as single characters because a "\0" literal would append nothing.
    p += '\0';
    p += '\0';
    for (int i = 0; i < 8; ++i) p += static_cast<char>((granule >> (8 * i)) & 0xff);
    p += std::string(12, '\0');  // serial, sequence, checksum
    p += '\1';
    // One length byte is enough for a packet under 255 bytes; the header packet here has 28.
    p += static_cast<char>(packet.size());
    return p + packet;
  };
  std::string id = "\x01vorbis";
  id += std::string(4, '\0');  // version
  id += '\1';                  // channels
  uint32_t rate = 22050;
  for (int i = 0; i < 4; ++i) id += static_cast<char>((rate >> (8 * i)) & 0xff);
  id += std::string(12, '\0');
  // The temporary stream closes at the end of this statement, so the file is complete before it is
  // loaded. 44100 samples at 22050 per second make the 2 seconds expected below.
  std::ofstream((dir / "music.ogg").string(), std::ios::binary) << page(0, id) << page(44100, "audio");
  auto clip = audio->LoadClip((dir / "music.ogg").string());
  ASSERT_TRUE(clip);
  EXPECT_NEAR(clip->LengthSeconds(), 2.0f, 1e-4);
}

TEST_F(SilentAudioTest, MissingClipIsNullWithAWarning) {
  LogCapture capture;
  EXPECT_EQ(audio->LoadClip((dir / "nothing.wav").string()), nullptr);
  EXPECT_EQ(capture.Count("nothing.wav", 'W'), 1);
  // A source may outlive the output that made it.
  auto source = audio->CreateSource();
  // The output goes first on purpose: Stop must still work on a source left behind.
  audio.reset();
  source->Stop();
}

}  // namespace
}  // namespace engine
