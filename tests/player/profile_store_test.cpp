// The profile across a restart of the program, and a stored document that does not read.
#include <gtest/gtest.h>

#include <filesystem>
#include <random>

#include "catalogue/level_stage_data.h"
#include "player_fixture.h"

namespace {

namespace fs = std::filesystem;

class ProfileStoreTest : public PlayerTest {
 protected:
  void SetUp() override {
    PlayerTest::SetUp();
    // A random number in the name keeps test programs that run at the same time out of each
    // other's folder.
    folder_ = fs::temp_directory_path() / ("player_test_" + std::to_string(std::random_device{}()));
    fs::remove_all(folder_);
  }
  void TearDown() override {
    // The store is closed before the base class resets it and before its folder is deleted.
    engine::Preferences::Close();
    PlayerTest::TearDown();
    fs::remove_all(folder_);
  }
  // Everything in memory goes; only the file stays.
  void Restart() {
    engine::Preferences::Close();
    StoringData::Data.reset();
    // The star total is a static beside the record and would survive the reset of Data. Set to 0
    // here, it can read 2 after the restart only if LoadData counts the stored levels again.
    StoringData::TotalStar = 0;
    engine::Preferences::ResetForTests();
    // A failed ASSERT leaves only this helper. The calling test runs on and reports its own
    // failures as well.
    ASSERT_TRUE(engine::Preferences::Open(folder_.string()));
    StoringData::LoadData();
  }
  fs::path folder_;
};

}  // namespace

TEST_F(ProfileStoreTest, EverythingIsBackAfterARestart) {
  ASSERT_TRUE(engine::Preferences::Open(folder_.string()));
  StoringData::LoadData();
  StoringData::ChangeCoin(250, true);
  StoringData::SetValue<int32_t>("Hint", 1, true);
  StoringData::SetValue<int32_t>("Bomb", 0, true);
  // The untouched stock reads as 3, so this makes 3 + 4 = 7. It is stored under "ToolShuffle",
  // which is why the plain "Shuffle" still gives the fallback -1 after the restart.
  StoringData::ChangeToolValue(EObjectType::Shuffle, 4);
  StoringData::SetSettingValue(false, "Music");
  StoringData::SetValue<bool>("first", false, true);
  StoringData::CompleteGuie(1);
  LevelStageData r;
  r.StageID = "pkg2";
  r.LevelNum = 3;
  r.StarNum = 2;
  // 48.75 has an exact binary form, so the comparison after the restart can ask for equality.
  r.LevelTime = 48.75f;
  StoringData::SaveLevelStageData(r);
  StoringData::RecordDailyAdsReward();
  StoringData::RecordToolAdsPerDay(EObjectType::Hint);
  StoringData::RecordToolAdsPerDay(EObjectType::Hint);

  Restart();

  EXPECT_EQ(StoringData::GetCoin(), 250);
  // The fallbacks differ from the stored values, so a lost key shows up. "Bomb" matters most: a
  // stored 0 must come back as 0 and not count as missing.
  EXPECT_EQ(StoringData::GetValue<int32_t>("Hint", 3), 1);
  EXPECT_EQ(StoringData::GetValue<int32_t>("Bomb", 3), 0);
  EXPECT_EQ(StoringData::GetValue<int32_t>("Shuffle", -1), -1);  // never set: nothing stored
  EXPECT_EQ(StoringData::GetToolValue(EObjectType::Shuffle), 7);
  EXPECT_FALSE(StoringData::GetValue<bool>("Music", true));
  EXPECT_FALSE(StoringData::GetValue<bool>("Sound", false));  // never set: nothing stored
  EXPECT_FALSE(StoringData::GetValue<bool>("first", true));
  EXPECT_TRUE(StoringData::IsCompleteGuide(1));
  auto level = StoringData::GetLevelStageData("pkg2", 3);
  ASSERT_NE(level, nullptr);
  EXPECT_EQ(level->StarNum, 2);
  EXPECT_EQ(level->LevelTime, 48.75f);
  EXPECT_EQ(StoringData::GetTotalStar(), 2);
  EXPECT_EQ(StoringData::GetDailyAdsReward().Value, 1);
  // The injected clock has not moved since the reward was recorded, so the stored time equals the
  // present second.
  EXPECT_EQ(StoringData::GetDailyAdsReward().Time, NowSeconds());
  EXPECT_EQ(StoringData::GetToolAdsPerDay(EObjectType::Hint)->Value, 2);
}

TEST_F(ProfileStoreTest, UnreadableDocumentIsKeptAndANewRecordStarts) {
  // The text breaks off inside a key. The 5000 coins before the break are readable, yet the
  // balance must be 0 after loading: nothing is taken over from part of a document.
  const std::string broken = R"({"Int_Keys":["Gold"],"Int_Values":[5000],"List_Stage_Level_Save_Data":[{"StarNu)";
  ASSERT_TRUE(engine::Preferences::Open(folder_.string()));
  engine::Preferences::SetString("MKey", broken);
  // Restart keeps nothing but the file, so the broken text has to be written there first.
  engine::Preferences::Save();

  engine::LogCapture log;
  Restart();
  EXPECT_EQ(log.Texts('E').size(), 1u);
  EXPECT_EQ(log.Count("MKey_Broken", 'E'), 1);
  EXPECT_EQ(StoringData::GetCoin(), 0);
  EXPECT_EQ(engine::Preferences::GetString("MKey_Broken"), broken);

  // The new record is saved over "MKey"; the kept text survives that and the next restart.
  StoringData::ChangeCoin(10, true);
  Restart();
  EXPECT_EQ(StoringData::GetCoin(), 10);
  EXPECT_EQ(engine::Preferences::GetString("MKey_Broken"), broken);
}

TEST_F(ProfileStoreTest, ASecondFailureDoesNotOverwriteTheFirstBackup) {
  // Three ways to be unreadable: the root is an array, a list field holds text, and a level entry
  // is null. The last two are valid JSON objects and fail only when their fields are read.
  const std::string shapes[] = {"[1,2,3]", R"({"IntData":{"Keys":[],"Values":[]},"Int_Values":"lots"})",
                                R"({"List_Stage_Level_Save_Data":[null]})"};
  engine::LogCapture log;
  for (const std::string& text : shapes) {
    engine::Preferences::SetString("MKey", text);
    StoringData::LoadData();
    EXPECT_EQ(StoringData::GetCoin(), 0);
  }
  // The first free name is taken each time: "MKey_Broken", then the same name with 1, then with 2.
  // Each failure logs one error, so three rounds give three.
  EXPECT_EQ(engine::Preferences::GetString("MKey_Broken"), shapes[0]);
  EXPECT_EQ(engine::Preferences::GetString("MKey_Broken1"), shapes[1]);
  EXPECT_EQ(engine::Preferences::GetString("MKey_Broken2"), shapes[2]);
  EXPECT_EQ(log.Texts('E').size(), 3u);
}

TEST_F(ProfileStoreTest, EmptyOrMissingDocumentIsANewRecordWithoutComplaint) {
  engine::LogCapture log;
  StoringData::LoadData();
  engine::Preferences::SetString("MKey", "");
  StoringData::LoadData();
  EXPECT_TRUE(log.Texts('E').empty());
  EXPECT_FALSE(engine::Preferences::HasKey("MKey_Broken"));
  // Both loads start a new record, so each of the two lines is logged once per load.
  EXPECT_EQ(log.Count("#######StoringData LoadData#######"), 2);
  EXPECT_EQ(log.Count("MData Init"), 2);
}
