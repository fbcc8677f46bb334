/*
 * Checks what the player keeps between sessions and what that progress opens. GlobalData reads
 * settings and per-level values from preference keys and writes them back, while LevelUnlock
 * decides from the records in StoringData, with DDebugManager able to override it. Settings are
 * read when the shared instance is first created, so a test has to write its keys before asking
 * for that instance.
 */
#include <gtest/gtest.h>

#include "catalogue/d_debug_manager.h"
#include "catalogue/d_package_configure.h"
#include "catalogue/global_data.h"
#include "catalogue/level_stage_data.h"
#include "catalogue/level_unlock.h"
#include "engine/log.h"
#include "engine/preferences.h"
#include "engine/scene.h"
#include "player/storing_data.h"

namespace {

using engine::Preferences;

// Resets the preferences and the shared instance together, since an instance that outlived its
// preferences would carry old settings into the next test.
class ProgressTest : public ::testing::Test {
 protected:
  void SetUp() override {
    engine::Log::SetStderr(false);
    Preferences::ResetForTests();
    GlobalData::ResetForTests();
  }
  void TearDown() override {
    GlobalData::ResetForTests();
    Preferences::ResetForTests();
  }
};

TEST_F(ProgressTest, FreshInstallDefaults) {
  GlobalData& g = GlobalData::SharedInstance();
  EXPECT_TRUE(g.AudioState);
  EXPECT_FALSE(g.IsRate);
  EXPECT_EQ(g.TipsCount, 3);
  EXPECT_EQ(g.ShuffleCount, 3);
  EXPECT_TRUE(g.DLevelStageData.empty());
  EXPECT_EQ(&GlobalData::SharedInstance(), &g);
}

TEST_F(ProgressTest, SettingsLoadFromTheirKeys) {
  Preferences::SetInt("AudioState", 2);  // anything but 1 is off
  Preferences::SetInt("IsRate", 1);
  Preferences::SetInt("TipsCount", 7);
  Preferences::SetInt("ShuffleCount", 0);
  GlobalData& g = GlobalData::SharedInstance();
  EXPECT_FALSE(g.AudioState);
  EXPECT_TRUE(g.IsRate);
  EXPECT_EQ(g.TipsCount, 7);
  EXPECT_EQ(g.ShuffleCount, 0);
  g.DifficultLevel = 2;
  g.LevelIndex = 5;
  g.CurStarNum = 3;
  // Calling this again returns the selected difficulty and level to 0 without disturbing the rest
  // of the state.
  g.initialized();
  EXPECT_EQ(g.DifficultLevel, 0);
  EXPECT_EQ(g.LevelIndex, 0);
  EXPECT_EQ(g.CurStarNum, 3) << "other fields keep their values";
}

TEST_F(ProgressTest, SaveDataWritesTheNamedKeyAndFlushesOnlyWhenAsked) {
  const std::string folder = ::testing::TempDir() + "global_data_prefs";
  ASSERT_TRUE(Preferences::Open(folder));
  // The folder name is fixed, so values left there by an earlier run have to be removed and the
  // removal written out before the test starts.
  Preferences::DeleteAll();
  Preferences::Save();
  GlobalData& g = GlobalData::SharedInstance();
  g.AudioState = false;
  g.SaveData(VariableKey::AudioState, false);
  EXPECT_EQ(Preferences::GetInt("AudioState", 9), 0);
  g.ShuffleCount = 5;
  // The flush covers the whole store and not just the named key, so AudioState, saved earlier
  // without a flush, reaches the file too.
  g.SaveData(VariableKey::ShuffleCount, true);
  g.IsRate = true;
  g.SaveData(VariableKey::IsRate, false);
  g.TipsCount = 1;
  g.SaveData(VariableKey::TipsCount, false);
  EXPECT_EQ(Preferences::GetInt("IsRate", 0), 1);
  EXPECT_EQ(Preferences::GetInt("TipsCount", 0), 1);
  // Read the file back: the flush carried AudioState and ShuffleCount, not what came after.
  Preferences::ResetForTests();
  engine::LogCapture log;
  ASSERT_TRUE(Preferences::Open(folder));
  // The streamed text is evaluated only when the assertion fails, and in that case there is at
  // least one error to index.
  ASSERT_EQ(log.Count("", 'E'), 0) << log.Texts('E')[0];
  EXPECT_EQ(Preferences::GetInt("AudioState", 9), 0);
  EXPECT_EQ(Preferences::GetInt("ShuffleCount", 9), 5);
  EXPECT_FALSE(Preferences::HasKey("IsRate"));
  EXPECT_FALSE(Preferences::HasKey("TipsCount"));
  Preferences::DeleteAll();
  Preferences::Save();
}

// With nothing stored, a level is locked only if both its difficulty and its number are above 0.
// So 0_3 and 2_0 are open while 1_1 is locked.
TEST_F(ProgressTest, DifficultyLocksWithoutStoredValues) {
  struct Case {
    int difficulty, level;
    bool locked;
  } cases[] = {{0, 0, false}, {0, 3, false}, {2, 0, false}, {1, 1, true}, {2, 5, true}};
  GlobalData& g = GlobalData::SharedInstance();
  for (const Case& c : cases) {
    LevelStageData d;
    g.loadLevelData(d, c.difficulty, c.level);
    EXPECT_EQ(d.IsLock, c.locked) << c.difficulty << "_" << c.level;
    EXPECT_EQ(d.LevelNum, c.level);
  }
}

// Keys are made of difficulty, level and field, as in 1_4_star. The stored lock value 0 wins over
// the default, which would have locked level 4 of difficulty 1.
TEST_F(ProgressTest, LevelKeysRoundTrip) {
  Preferences::SetFloat("1_4_time", 42.5f);
  Preferences::SetInt("1_4_star", 2);
  Preferences::SetInt("1_4_lock", 0);
  GlobalData& g = GlobalData::SharedInstance();
  LevelStageData d;
  g.loadLevelData(d, 1, 4);
  EXPECT_FLOAT_EQ(d.LevelTime, 42.5f);
  EXPECT_EQ(d.StarNum, 2);
  EXPECT_FALSE(d.IsLock);
  EXPECT_EQ(d.LevelNum, 4);

  d.LevelNum = 5;
  d.StarNum = 3;
  d.LevelTime = 30;
  d.IsLock = true;
  // Only the difficulty is passed in. The level part of the key comes from LevelNum, so this
  // writes the 2_5 keys.
  g.saveLevelData(d, 2);
  EXPECT_FLOAT_EQ(Preferences::GetFloat("2_5_time", 0), 30);
  EXPECT_EQ(Preferences::GetInt("2_5_star", 0), 3);
  EXPECT_EQ(Preferences::GetInt("2_5_lock", 0), 1);
  d.IsLock = false;
  d.LevelNum = 6;
  // Writes the lock key alone. Saving the whole record here would give an unplayed level 6 the
  // stars and time of level 5.
  g.unlockStage(d, 2);
  EXPECT_EQ(Preferences::GetInt("2_6_lock", 1), 0);
  EXPECT_FALSE(Preferences::HasKey("2_6_star"));
  EXPECT_FALSE(Preferences::HasKey("2_6_time"));
}

// Loads the player store after clearing the preferences, so each test begins with no records and
// no stars. Store then adds results directly, without building a catalogue.
class UnlockTest : public ::testing::Test {
 protected:
  void SetUp() override {
    engine::Log::SetStderr(false);
    Preferences::ResetForTests();
    StoringData::LoadData();
  }
  void TearDown() override { Preferences::ResetForTests(); }
  static void Store(const std::string& stage, int level, int stars) {
    LevelStageData d;
    d.StageID = stage;
    d.LevelNum = level;
    d.StarNum = stars;
    d.LevelTime = 50;
    StoringData::SaveLevelStageData(d);
  }
};

TEST_F(UnlockTest, PackagesOpenByTotalStars) {
  DPackageConfigure package;
  package.UnlockStar = 30;
  package.UnlockPrice = 1;
  // The first argument is the number of stars required and the second the number owned. Reaching
  // the requirement exactly is enough, and a requirement of zero or less is met from the start.
  EXPECT_FALSE(LevelUnlock::IsPackageOpen(30, 29));
  EXPECT_TRUE(LevelUnlock::IsPackageOpen(30, 30));
  EXPECT_TRUE(LevelUnlock::IsPackageOpen(0, 0));
  EXPECT_TRUE(LevelUnlock::IsPackageOpen(-4, 0));
  EXPECT_EQ(LevelUnlock::LockText(package), "30 to unlock");
  // Ten levels at three stars give 30, and TotalStar has to follow the saves without a reload.
  for (int i = 0; i < 10; ++i) Store("a", i, 3);  // 30 stars
  EXPECT_EQ(StoringData::TotalStar, 30);
  EXPECT_TRUE(LevelUnlock::IsPackageOpen(package));
  package.UnlockStar = 31;
  EXPECT_FALSE(LevelUnlock::IsPackageOpen(package));
}

// A level is open if its number is at most one above the highest stored number in the same
// package. Records 0 and 2 therefore open levels 0 to 3, including level 1, which has no record,
// and the record of the other package has no influence.
TEST_F(UnlockTest, LevelsOpenUpToOneAfterTheHighestStoredRecord) {
  EXPECT_TRUE(LevelUnlock::IsLevelOpen("p", 0));
  EXPECT_FALSE(LevelUnlock::IsLevelOpen("p", 1)) << "max stored level is -1 without records";
  Store("p", 0, 1);
  Store("p", 2, 0);  // a failed play stores a record too
  Store("other", 7, 3);
  for (int n = 0; n <= 3; ++n) EXPECT_TRUE(LevelUnlock::IsLevelOpen("p", n)) << n;
  EXPECT_FALSE(LevelUnlock::IsLevelOpen("p", 4));
}

TEST_F(UnlockTest, DebugSwitchesOpenEverythingWhileTheComponentIsThere) {
  DPackageConfigure package;
  package.UnlockStar = 500;
  {
    // The scene lives only inside this block. Its end destroys the component, and the checks
    // afterwards show that the switches go with it.
    engine::Scene scene("Debug");
    DDebugManager* debug = scene.CreateNode("Debug")->AddComponent<DDebugManager>();
    EXPECT_FALSE(LevelUnlock::IsPackageOpen(package)) << "off unless set";
    EXPECT_FALSE(LevelUnlock::IsLevelOpen("p", 9));
    debug->Unlock_All_Package = true;
    EXPECT_TRUE(LevelUnlock::IsPackageOpen(package));
    // The two switches are independent, so opening all packages leaves the levels locked.
    EXPECT_FALSE(LevelUnlock::IsLevelOpen("p", 9));
    debug->Unlock_All_Level = true;
    EXPECT_TRUE(LevelUnlock::IsLevelOpen("p", 9));
  }
  EXPECT_FALSE(DDebugManager::UnlockAllPackage());
  EXPECT_FALSE(LevelUnlock::IsLevelOpen("p", 9));
}

}  // namespace
