// The SDL_mixer output on SDL's dummy sound driver (no device needed).
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "engine/app_options.h"
#include "engine/audio_output.h"
#include "engine/backend.h"
#include "engine/log.h"
#include "tests/render/wav_fixture.h"

namespace engine {
namespace {

namespace fs = std::filesystem;

TEST(SdlAudioTest, PlaysClipsOnTheMixer) {
  Log::SetStderr(false);
  setenv("SDL_VIDEODRIVER", "offscreen", 0);
  setenv("SDL_AUDIODRIVER", "dummy", 1);
  fs::path dir = fs::temp_directory_path() / ("sdl_audio_" + std::to_string(::getpid()));
  fs::create_directories(dir);
  WriteWav(dir / "tone.wav", 0.5f);
  std::string error;
  auto backend = CreateSdlBackend(AppOptions{}, &error);
  ASSERT_TRUE(backend) << error;
  AudioOutput& audio = backend->Audio();
  ASSERT_FALSE(audio.IsSilent());

  auto clip = audio.LoadClip((dir / "tone.wav").string());
  ASSERT_TRUE(clip);
  EXPECT_NEAR(clip->LengthSeconds(), 0.5f, 0.01f);  // resampled to the device rate, same length
  auto source = audio.CreateSource();
  source->SetClip(clip);
  source->SetLoop(true);
  source->Play();
  EXPECT_TRUE(source->IsPlaying());
  source->Pause();
  EXPECT_FALSE(source->IsPlaying());
  source->UnPause();
  EXPECT_TRUE(source->IsPlaying());
  source->SetPitch(2);
  source->PlayOneShot(clip, 0.5f);
  source->Play();  // restarts at the new pitch
  EXPECT_TRUE(source->IsPlaying());
  source->Stop();
  EXPECT_FALSE(source->IsPlaying());
  ASSERT_EQ(audio.Played().size(), 3u);
  EXPECT_FLOAT_EQ(audio.Played()[2].pitch, 2);
  // A paused source that is told to play again plays (as the silent output does); stopping
  // a paused source leaves it ready to play too.
  for (bool stopFirst : {false, true}) {
    source->Play();
    source->Pause();
    if (stopFirst) source->Stop();
    source->Play();
    EXPECT_TRUE(source->IsPlaying()) << "stop first: " << stopFirst;
    source->Stop();
  }
  // Looping set right after the start (the order the game's audio player uses) starts the clip
  // over looping: it keeps playing, on one channel, and counts as one play.
  source->SetLoop(false);
  size_t plays = audio.Played().size();
  source->Play();
  source->SetLoop(true);
  EXPECT_TRUE(source->IsPlaying());
  source->SetLoop(false);  // ends after the current pass
  EXPECT_TRUE(source->IsPlaying());
  EXPECT_EQ(audio.Played().size(), plays + 1);
  source->Stop();
  source->SetPitch(1);
  source->Play();
  source->Pause();
  source->SetClip(clip);  // a new clip stops the old one, pause included
  source->Play();
  EXPECT_TRUE(source->IsPlaying());
  source->Stop();

  LogCapture capture;
  EXPECT_EQ(audio.LoadClip((dir / "missing.ogg").string()), nullptr);
  EXPECT_EQ(capture.Count("missing.ogg", 'W'), 1);
  source.reset();
  backend.reset();
  fs::remove_all(dir);
}

}  // namespace
}  // namespace engine
