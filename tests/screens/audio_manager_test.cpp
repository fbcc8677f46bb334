/*
 * Checks how named sounds and music map onto fixed channel ranges, using a silent output. The
 * fixture builds a player with one music and four sound channels, and a manager with two pools
 * whose entries give a name, a first channel and an end channel that is not included. The tests
 * play clips by name and judge the result by the returned channel index, the state of the player's
 * sources and its count of running ramps. The pools are created only after the channel counts and
 * the pool table are set.
 */
#include "support/audio_manager.h"

#include "engine/audio_output.h"
#include "engine/resources.h"
#include "screens_fixture.h"
#include "support/audio_player.h"
#include "support/utils_helper.h"

namespace {

using namespace DAdodaDuda;

class AudioManagerTest : public ScreensTest {
 protected:
  void SetUp() override {
    ScreensTest::SetUp();
    engine::Resources::SetRoot(MAHJONG_DATA_DIR);
    output = engine::CreateSilentAudioOutput();
    scene->SetAudio(output.get());
    engine::Node* node = scene->CreateNode("Audio");
    player = node->AddComponent<AudioPlayer>();
    player->BGMCount = 1;
    player->SoundCount = 4;
    manager = node->AddComponent<AudioManager>();
    manager->startupPoolMode = StartupPoolMode::CallManually;
    manager->startupPools = {{"Music", "Sounds", {{"bg1", 0, 1}}},
                             {"Sounds", "Sounds", {{"choose", 0, 2}, {"star", 2, 3}, {"missing", 3, 4}}}};
    manager->CreateStartupAudioPools();
  }
  void TearDown() override {
    // The scene goes first because it was given a raw pointer to output, which lives on as a
    // member until after TearDown. The reset in the base TearDown then finds an empty pointer.
    scene.reset();
    ScreensTest::TearDown();
  }

  std::unique_ptr<engine::AudioOutput> output;
  AudioPlayer* player = nullptr;
  AudioManager* manager = nullptr;
};

// "choose" owns channels 0 and 1, so two plays in one frame return 0 and 1 and the third is
// refused with -1. A stepped frame makes channel 0 available again.
TEST_F(AudioManagerTest, OneSoundStartsAtMostItsChannelCountPerFrame) {
  EXPECT_EQ(manager->getChannel("choose"), 1);  // before any play: channelEnd - 1
  EXPECT_EQ(manager->PlaySound("choose", 1, 1, false), 0);
  EXPECT_EQ(manager->PlaySound("choose", 1, 1, false), 1);
  EXPECT_EQ(manager->PlaySound("choose", 1, 1, false), -1);
  EXPECT_EQ(manager->getChannel("choose"), 1);
  Step();
  EXPECT_EQ(manager->PlaySound("choose", 1, 1, false), 0);
}

TEST_F(AudioManagerTest, MusicRestartsItsOneChannel) {
  EXPECT_EQ(manager->PlayMusic("bg1", true, 1), 0);
  EXPECT_EQ(manager->PlayMusic("bg1", true, 1), 0);
  EXPECT_TRUE(player->MusicSource(0)->IsPlaying());
  EXPECT_TRUE(player->MusicSource(0)->Loop());
}

TEST_F(AudioManagerTest, UnknownAndUnloadableNamesPlayNothing) {
  EXPECT_EQ(manager->PlaySound("never", 1, 1, false), -1);
  EXPECT_EQ(manager->getChannel("never"), -1);
  EXPECT_EQ(manager->PlaySound("missing", 1, 1, false), -1);  // no such file: an empty clip
  // Both pools have "Sounds" as their second field, yet bg1 still plays afterwards: the argument
  // is matched with the pool's own name, the first field.
  manager->unloadRes("Sounds");
  EXPECT_EQ(manager->PlaySound("choose", 1, 1, false), -1);
  EXPECT_EQ(manager->PlayMusic("bg1", true, 1), 0);
}

TEST_F(AudioManagerTest, VolumeRampIsLinearAndEndsExactly) {
  // The ramp runs from 0 to 1 over 2 seconds, so one second in the volume is about 0.5. The
  // tolerance of 0.02 leaves room for a frame of offset, which is 1/120.
  const int c = manager->PlaySoundAndVolumeChange("star", 0, 1, 2, 1, true);
  ASSERT_EQ(c, 2);  // the first channel of its range
  engine::AudioSource* source = player->SoundSourceAt(c);
  StepSeconds(1);
  EXPECT_NEAR(source->Volume(), 0.5f, 0.02f);
  EXPECT_EQ(player->RampCount(), 1u);
  StepSeconds(1.05f);
  EXPECT_FLOAT_EQ(source->Volume(), 1);
  EXPECT_EQ(player->RampCount(), 0u);
}

TEST_F(AudioManagerTest, StoppingAChannelDropsOnlyItsRamp) {
  manager->PlayMusicAndVolumeChange("bg1", 0, 0, 1, 2, 1, true);
  manager->PlaySoundAndPitchChange("star", 1, 2, 2, 1, true);
  ASSERT_EQ(player->RampCount(), 2u);
  manager->StopMusic("bg1");
  EXPECT_EQ(player->RampCount(), 1u);
  EXPECT_FALSE(player->MusicSource(0)->IsPlaying());
}

TEST_F(AudioManagerTest, SettingsMuteTheChannelsAndTheSwitchDropsPlays) {
  StoringData::SetSettingValue(false, "Music");
  EXPECT_TRUE(player->MusicSource(0)->Mute());
  EXPECT_FALSE(player->SoundSourceAt(0)->Mute());
  EXPECT_EQ(manager->PlayMusic("bg1", true, 1), 0);  // still starts, muted

  // Forgets the music start above, so the two checks below count only the plays of "choose".
  output->ClearPlayed();
  GlobalData::SharedInstance().AudioState = false;
  UtilsHelper::PlaySound("choose");
  EXPECT_TRUE(output->Played().empty());
  GlobalData::SharedInstance().AudioState = true;
  UtilsHelper::PlaySound("choose");
  EXPECT_EQ(output->Played().size(), 1u);
}

}  // namespace
