/*
 * Checks the rules of the static profile on an in-memory store: values kept by type under text
 * keys, limits on coins and tools, merging of level results, daily counters and change hooks. Each
 * fixture test loads a new record from an empty store, so it starts without coins or levels.
 * Whether a call saved is judged by comparing the stored text before and after it, and days pass
 * by moving the injected clock. Hooks are static and are not reset by the fixture, so a test that
 * sets one clears it itself.
 */
#include <gtest/gtest.h>

#include "catalogue/level_stage_data.h"
#include "flow/hashtable.h"
#include "player/audio_setting_sink.h"
#include "player_fixture.h"

namespace {

class StoringDataTest : public PlayerTest {
 protected:
  void SetUp() override {
    // The base class has to empty the store first, or LoadData would read what an earlier test
    // saved.
    PlayerTest::SetUp();
    StoringData::LoadData();
  }
};

LevelStageData Result(const std::string& stage, int32_t num, int32_t stars, float time) {
  LevelStageData d;
  d.StageID = stage;
  d.LevelNum = num;
  d.StarNum = stars;
  d.LevelTime = time;
  // This field and the ones below get values unlike their defaults, so that a test can tell
  // whether the profile copied them.
  d.ConfigurePath = "ignored";
  d.IsLock = true;
  d.useToolCount = 4;
  d.Reward = true;
  return d;
}

// One object takes both roles, so a single list shows the order of calls across the two sinks.
struct RecordingAudio : AudioSettingSink, AudioRegistrySettingSink {
  std::vector<std::string> calls;
  void AllMusicMute(bool m) override { calls.push_back(std::string("AllMusicMute ") + (m ? "1" : "0")); }
  void AllSoundMute(bool m) override { calls.push_back(std::string("AllSoundMute ") + (m ? "1" : "0")); }
  void SetMuteMusic(bool m) override { calls.push_back(std::string("SetMuteMusic ") + (m ? "1" : "0")); }
  void SetMuteSound(bool m) override { calls.push_back(std::string("SetMuteSound ") + (m ? "1" : "0")); }
};

}  // namespace

TEST_F(StoringDataTest, NewProfileDefaults) {
  EXPECT_EQ(StoringData::GetCoin(), 0);
  // Nothing is stored for the tools, yet the stock reads as 3.
  EXPECT_EQ(StoringData::GetValue<int32_t>("Hint", -1), -1);
  EXPECT_EQ(StoringData::GetValue<int32_t>("ToolBomb", -1), -1);
  EXPECT_EQ(StoringData::GetToolValue(EObjectType::Bomb), 3);
  EXPECT_EQ(StoringData::Data->BoolData.GetCount(), 0);
  EXPECT_FALSE(StoringData::GetRemoveAds());
  EXPECT_EQ(StoringData::GetTotalStar(), 0);
  // -1 means no stored level; 0 would be a real level number.
  EXPECT_EQ(StoringData::GetPackageMaxLevelNumber("pkg"), -1);
  // Asked last on purpose: none of the reads above, GetToolValue with its 3 included, may have
  // stored anything.
  EXPECT_EQ(StoringData::Data->IntData.GetCount(), 0);
}

TEST_F(StoringDataTest, CoinBalanceIsClamped) {
  struct Case {
    int32_t start, change, expected;
  } cases[] = {{30, -50, 0}, {30, 20, 50}, {99999990, 100, 99999999}, {5, 2147483647, 99999999}, {0, 0, 0}};
  for (const Case& c : cases) {
    StoringData::SetValue<int32_t>("Gold", c.start, true);
    EXPECT_EQ(StoringData::ChangeCoin(c.change, false), c.expected) << c.start << " " << c.change;
    EXPECT_EQ(StoringData::GetCoin(), c.expected);
  }
  StoringData::ChangeCoin(99999999, false);
  // A price equal to the balance is affordable.
  EXPECT_TRUE(StoringData::CoinEnough(99999999));
  EXPECT_FALSE(StoringData::CoinEnough(100000000));
}

TEST_F(StoringDataTest, ToolStockUnderToolKeyIsClampedAndAnnounced) {
  // 3 - 5 = -2 becomes 0, and that 0 is stored: the next read must give 0 and not fall back to 3.
  // Likewise 3 + 20000 stops at 9999.
  EXPECT_EQ(StoringData::ChangeToolValue(EObjectType::Hint, -5), 0);
  EXPECT_EQ(StoringData::GetToolValue(EObjectType::Hint), 0);
  EXPECT_EQ(StoringData::ChangeToolValue(EObjectType::Shuffle, 20000), 9999);
  EXPECT_EQ(StoringData::GetValue<int32_t>("ToolShuffle", 0), 9999);
  // The shared table names the tool changed last, so "ToolShuffle" has replaced the hint's key.
  EXPECT_EQ(StoringData::table->Get<std::string>("ReflashTool"), "ToolShuffle");
  StoringData::SetValue<int32_t>("ToolBomb", 12345, true);  // written past the limit by hand
  // The limit is applied on reading as well, so an oversized stored number never reaches the
  // caller.
  EXPECT_EQ(StoringData::GetToolValue(EObjectType::Bomb), 9999);
  EXPECT_EQ(StoringData::GetValue<int32_t>("Hint", -1), -1);  // the board's plain stock is another key
}

TEST_F(StoringDataTest, SettingsAreStoredAndApplied) {
  RecordingAudio audio;
  engine::LogCapture log;
  // With no sinks set, the setting is still stored and logged. The sound reads as True because
  // nothing is stored for it.
  StoringData::SetSettingValue(false, "Music");
  EXPECT_FALSE(StoringData::GetValue<bool>("Music", true));
  EXPECT_EQ(log.Count("SetSettingValue Music False"), 1);
  EXPECT_EQ(log.Count("ReflashSetting music:False sound:True"), 1);
  EXPECT_EQ(log.Count("#####ReflashSetting Audio Music ###"), 0);  // no audio registry yet

  StoringData::AudioManagerSink = &audio;
  StoringData::AudioRegistrySink = &audio;
  StoringData::SetSettingValue(false, "Sound");
  // The sinks take mute flags, the inverse of the settings: false is sent as 1. A change to one
  // setting sends both again, the manager's two calls before the registry's.
  EXPECT_EQ(audio.calls, (std::vector<std::string>{"AllMusicMute 1", "AllSoundMute 1", "SetMuteMusic 1",
                                                   "SetMuteSound 1"}));
  EXPECT_EQ(log.Count("#####ReflashSetting Audio Music ###"), 1);
  audio.calls.clear();
  StoringData::SetSettingValue(true, "Music");
  // Music is back on and sends 0, while the sound stays off from the call before and still sends
  // 1.
  EXPECT_EQ(audio.calls, (std::vector<std::string>{"AllMusicMute 0", "AllSoundMute 1", "SetMuteMusic 0",
                                                   "SetMuteSound 1"}));
}

TEST_F(StoringDataTest, LevelMergeRaisesStarsAndLowersTimes) {
  struct Step {
    int32_t stars;
    float time;
    bool writes;
    int32_t storedStars;
    float storedTime;
  } steps[] = {
      {3, 80, true, 3, 80},      // first result: stored
      {2, 95.5f, false, 3, 80},  // worse in both: nothing written
      {3, 80, false, 3, 80},     // equal: nothing written
      {2, 70, true, 3, 70},      // faster only
      {3, 90, false, 3, 70},     // same stars, slower
  };
  // The rows build on each other. Stars and time are merged separately: 2 stars in 70 against the
  // stored 3 in 80 leaves 3 stars and 70, a mix that no single play reached.
  for (const Step& s : steps) {
    std::string before = Document();
    StoringData::SaveLevelStageData(Result("pkg", 0, s.stars, s.time));
    EXPECT_EQ(Document() != before, s.writes) << s.stars << " " << s.time;
    auto r = StoringData::GetLevelStageData("pkg", 0);
    ASSERT_NE(r, nullptr);
    EXPECT_EQ(r->StarNum, s.storedStars);
    EXPECT_EQ(r->LevelTime, s.storedTime);
  }
  // Stars rising over a stored record write the document with the new total.
  StoringData::SaveLevelStageData(Result("pkg", 1, 1, 50));
  StoringData::SaveLevelStageData(Result("pkg", 1, 2, 60));
  // Level 0 holds 3 stars and level 1 went from 1 to 2, so the total is 3 + 2 = 5. Adding the
  // whole new result to the old one would give 6.
  EXPECT_EQ(StoringData::GetTotalStar(), 5);
  EXPECT_NE(Document().find("\"StarNum\":2"), std::string::npos);
}

TEST_F(StoringDataTest, FirstStoredResultCopiesOnlyTheResultFields) {
  StoringData::SaveLevelStageData(Result("pkg", 4, 0, 20));  // a failed play still counts
  auto r = StoringData::GetLevelStageData("pkg", 4);
  ASSERT_NE(r, nullptr);
  EXPECT_EQ(r->StarNum, 0);
  EXPECT_EQ(r->LevelTime, 20);
  EXPECT_TRUE(r->ConfigurePath.empty());
  EXPECT_FALSE(r->IsLock);
  EXPECT_EQ(r->useToolCount, 0);
  EXPECT_FALSE(r->Reward);
  // A result with no stars is still a stored level, so it counts for the highest number.
  EXPECT_EQ(StoringData::GetPackageMaxLevelNumber("pkg"), 4);
}

TEST_F(StoringDataTest, SharedRecordChangesReachTheDocumentWithTheNextSave) {
  StoringData::SaveLevelStageData(Result("pkg", 0, 1, 40));
  std::shared_ptr<LevelStageData> shared = StoringData::GetLevelStageData("pkg", 0);
  shared->StarNum = 3;  // the catalogue's level is this very record
  shared->Reward = true;
  std::string before = Document();
  // The argument is the stored record itself, so the merge finds no better stars or time and does
  // not save. Changes made through the shared pointer stay in memory until something else saves
  // the whole record, here the coin change.
  StoringData::SaveLevelStageData(*shared);
  EXPECT_EQ(Document(), before);  // nothing differs from itself
  StoringData::ChangeCoin(3, true);
  EXPECT_NE(Document().find("\"Reward\":true"), std::string::npos);
}

TEST_F(StoringDataTest, PackageMaxLevelAndTotalStars) {
  StoringData::SaveLevelStageData(Result("a", 0, 3, 1));
  StoringData::SaveLevelStageData(Result("a", 2, 1, 1));
  StoringData::SaveLevelStageData(Result("b", 7, 2, 1));
  // Package "a" has levels 0 and 2: the answer is the highest number, not how many there are. The
  // gap at level 1 gives null.
  EXPECT_EQ(StoringData::GetPackageMaxLevelNumber("a"), 2);
  EXPECT_EQ(StoringData::GetPackageMaxLevelNumber("b"), 7);
  EXPECT_EQ(StoringData::GetPackageMaxLevelNumber("c"), -1);
  // The total runs over both packages: 3 + 1 + 2 = 6.
  EXPECT_EQ(StoringData::GetTotalStar(), 6);
  EXPECT_EQ(StoringData::GetLevelStageData("a", 1), nullptr);
}

TEST_F(StoringDataTest, FlagsAndGuides) {
  EXPECT_FALSE(StoringData::IsCompleteGuide(2));
  StoringData::CompleteGuie(2);
  StoringData::CompleteGuie2("Shop");
  StoringData::CompleteToolGuide("Bomb");
  StoringData::SetRedClick("7");
  EXPECT_TRUE(StoringData::IsCompleteGuide(2));
  EXPECT_TRUE(StoringData::IsCompleteGuide2("Shop"));
  EXPECT_TRUE(StoringData::IsCompleteToolGuide("Bomb"));
  EXPECT_TRUE(StoringData::GetRedClick("7"));
  // These key texts are part of the stored document. Changing a prefix would make finished guides
  // and clicked dots in existing profiles look new.
  for (const char* key : {"guide2", "guide2Shop", "TGBomb", "Red_7"})
    EXPECT_TRUE(StoringData::Data->GetKeyValue<bool>(key, false)) << key;
  StoringData::SetValue<bool>("VIP", true, true);
  EXPECT_TRUE(StoringData::GetRemoveAds());
  EXPECT_FALSE(StoringData::IsVIP());
}

TEST_F(StoringDataTest, ChangeHookIsCalledForItsTypeOnly) {
  std::vector<std::string> seen;
  // The hook holds a reference to the local list, so it is cleared before the test ends.
  StoringData::Syn_int = [&](const std::string& k, int32_t v) { seen.push_back(k + "=" + std::to_string(v)); };
  StoringData::SetValue<int32_t>("Gold", 5, true);
  StoringData::SetValue<bool>("Music", true, true);
  StoringData::SetValue<int32_t>("Gold", 6, false);
  StoringData::Syn_int = nullptr;
  // The bool goes to no int hook, and the write of 6 passes false as its last argument, which
  // keeps the hook quiet.
  EXPECT_EQ(seen, (std::vector<std::string>{"Gold=5"}));
}

TEST_F(StoringDataTest, TextLiteralsAreStringValues) {
  std::vector<std::string> seen;
  StoringData::Syn_String = [&](const std::string& k, std::string v) { seen.push_back(k + "=" + v); };
  // A literal has to be treated as std::string rather than as a bare char pointer, both when it is
  // stored and when it is the fallback.
  StoringData::SetValue("Name", "Ann", true);
  StoringData::SetKeyValue("Town", "Oslo", true);
  StoringData::Syn_String = nullptr;
  EXPECT_EQ(StoringData::GetValue("Name", "?"), "Ann");
  EXPECT_EQ(StoringData::GetKeyValue("Town", "?"), "Oslo");
  EXPECT_EQ(StoringData::GetValue("Nobody", "?"), "?");
  // Asking for "Nobody" returned the fallback without adding an entry.
  EXPECT_EQ(StoringData::Data->StringData.GetCount(), 2);
  EXPECT_EQ(seen, (std::vector<std::string>{"Name=Ann", "Town=Oslo"}));
}

TEST_F(StoringDataTest, LoginNewDay) {
  EXPECT_FALSE(StoringData::Data->LoginNewDay());  // no stored date: the default is now
  EXPECT_EQ(StoringData::Data->IntData.GetCount(), 0);
  StoringData::Data->SetKeyValue<int32_t>("LastLoginDate", NowSeconds());
  // The calendar day counts, not 24 hours: almost 14 hours after the stored login is still the
  // same day, and one second later, at midnight, a new one begins.
  SetNow({2026, 12, 23, 23, 59, 59});
  EXPECT_FALSE(StoringData::Data->LoginNewDay());
  Advance(1);
  EXPECT_TRUE(StoringData::Data->LoginNewDay());
  // The call that reports the new day also stores its date, so asking again gives false.
  EXPECT_EQ(StoringData::Data->GetKeyValue<int32_t>("LastLoginDate", 0), NowSeconds());
  EXPECT_FALSE(StoringData::Data->LoginNewDay());
}

TEST_F(StoringDataTest, DailyCoinIndexAndStamp) {
  double stamp = StoringData::Record_DailyAdsCoin();
  EXPECT_EQ(StoringData::GetDailyAdsCoinIndex(), 1);
  EXPECT_EQ(StoringData::GetDailyAdsCoinStamp(), stamp);
  StoringData::UpdateDailyAds();
  EXPECT_EQ(StoringData::GetDailyAdsCoinIndex(), 1);  // same day
  // The clock now reads ten o'clock on the next day, so the update sets both the index and the
  // stamp back to 0.
  Advance(24 * 3600);
  StoringData::UpdateDailyAds();
  EXPECT_EQ(StoringData::GetDailyAdsCoinIndex(), 0);
  EXPECT_EQ(StoringData::GetDailyAdsCoinStamp(), 0);
  StoringData::Record_DailyAdsCoin();
  StoringData::ClearDailyAdsCoinStamp();
  EXPECT_EQ(StoringData::GetDailyAdsCoinStamp(), 0);
}

TEST(StoringDataNoRecordTest, GetKeyValueWithoutRecordLogsAndGivesDefault) {
  engine::Log::SetStderr(false);
  // Earlier tests in the same program may have left a record, and this test has no fixture to
  // remove it.
  StoringData::Data.reset();
  engine::LogCapture log;
  EXPECT_EQ(StoringData::GetKeyValue<int32_t>("Gold", 4), 4);
  EXPECT_EQ(log.Count("GetKeyValue null!!!!", 'E'), 1);
}
