/*
 * Checks the ad counters that start again each day: one on the MData record itself and one per
 * tool in DictToolAdsPerDay. A count and the time of its last recording belong together, and both
 * go back to zero once that time lies on another calendar day. The first two tests ask the record
 * directly; the others go through StoringData, where the rollover happens in LoadData, and compare
 * the preference strings it saves.
 */
#include <gtest/gtest.h>

#include "player_fixture.h"

namespace {
class DailyCountersTest : public PlayerTest {};
}  // namespace

TEST_F(DailyCountersTest, CoinRecordRollsOverOnlyOnAnotherDay) {
  struct Case {
    const char* name;
    int32_t value;
    int64_t timeOffset;  // from now; INT64_MIN = Time 0
    bool changed;
    int32_t value_after;
  } cases[] = {
      {"watched earlier today", 2, -3600, false, 2},
      {"watched yesterday", 2, -24 * 3600, true, 0},
      {"count without time", 2, INT64_MIN, true, 0},
      {"never watched", 0, INT64_MIN, true, 0},
  };
  for (const Case& c : cases) {
    MData d;
    d.DailyAdsReward.Value = c.value;
    // Turns the offset into an absolute time. The -3600 case counts as today only while the
    // fixture's clock stands at 01:00 or later.
    d.DailyAdsReward.Time = c.timeOffset == INT64_MIN ? 0 : NowSeconds() + c.timeOffset;
    int64_t before = d.DailyAdsReward.Time;
    // The result tells whether the stored day differs from today, not whether the count moved: the
    // 0/0 record returns true although its numbers stay the same.
    EXPECT_EQ(d.UpdateDailyAdsReward(), c.changed) << c.name;
    EXPECT_EQ(d.DailyAdsReward.Value, c.value_after) << c.name;
    EXPECT_EQ(d.DailyAdsReward.Time, c.changed ? 0 : before) << c.name;
  }
}

TEST_F(DailyCountersTest, MidnightEndsTheDay) {
  // One second before midnight, so a single second is enough to end the day: the date decides, not
  // 24 hours passed.
  SetNow({2026, 12, 23, 23, 59, 59});
  MData d;
  d.RecordDailyAdsReward();
  EXPECT_EQ(d.DailyAdsReward.Value, 1);
  EXPECT_EQ(d.DailyAdsReward.Time, NowSeconds());
  EXPECT_FALSE(d.UpdateDailyAdsReward());
  Advance(1);  // 00:00:00 of the next day
  EXPECT_TRUE(d.UpdateDailyAdsReward());
  EXPECT_EQ(d.DailyAdsReward.Value, 0);
}

TEST_F(DailyCountersTest, GetToolAdsPerDayCreatesAndStoresTheEntry) {
  StoringData::LoadData();
  DToolAdsPerDay* e = StoringData::GetToolAdsPerDay(EObjectType::Hint);
  ASSERT_NE(e, nullptr);
  EXPECT_EQ(e->ObjectType, EObjectType::Hint);
  EXPECT_EQ(e->Value, 0);
  EXPECT_EQ(e->Time, 0);
  // The lookup alone has already written the entry. Its key ends in the tool's name, while
  // ObjectType is stored as a number, 2 for Hint.
  EXPECT_EQ(engine::Preferences::GetString("ToolAdsPerDayHint"), R"({"ObjectType":2,"Value":0,"Time":0})");
  EXPECT_EQ(StoringData::GetToolAdsPerDay(EObjectType::Hint), e);  // found again, not made twice
  EXPECT_EQ(StoringData::Data->DictToolAdsPerDay.ListKey, (std::vector<std::string>{"Hint"}));
}

TEST_F(DailyCountersTest, RecordToolAdsCountsAndSavesEntryAndDocument) {
  StoringData::LoadData();
  StoringData::RecordToolAdsPerDay(EObjectType::Bomb);
  StoringData::RecordToolAdsPerDay(EObjectType::Bomb);
  EXPECT_EQ(StoringData::GetToolAdsPerDay(EObjectType::Bomb)->Value, 2);
  EXPECT_EQ(engine::Preferences::GetString("ToolAdsPerDayBomb"),
            "{\"ObjectType\":3,\"Value\":2,\"Time\":" + std::to_string(NowSeconds()) + "}");
  // The counts live under the tool's own key and the player document lists just the name, so both
  // have to be saved.
  EXPECT_NE(Document().find(R"("ListKey":["Bomb"])"), std::string::npos);
}

TEST_F(DailyCountersTest, ALaunchOnANewDayResetsEveryCounterAndSaves) {
  StoringData::LoadData();
  StoringData::RecordDailyAdsReward();
  StoringData::RecordToolAdsPerDay(EObjectType::Hint);
  StoringData::RecordToolAdsPerDay(EObjectType::Shuffle);

  // Same day: counts survive the next launch.
  StoringData::LoadData();
  EXPECT_EQ(StoringData::GetDailyAdsReward().Value, 1);
  EXPECT_EQ(StoringData::GetToolAdsPerDay(EObjectType::Hint)->Value, 1);

  Advance(24 * 3600);
  StoringData::LoadData();
  EXPECT_EQ(StoringData::GetDailyAdsReward().Value, 0);
  EXPECT_EQ(StoringData::GetDailyAdsReward().Time, 0);
  for (EObjectType t : {EObjectType::Hint, EObjectType::Shuffle}) {
    EXPECT_EQ(StoringData::GetToolAdsPerDay(t)->Value, 0);
    // The reset has to reach the preferences as well as memory.
    EXPECT_EQ(engine::Preferences::GetString("ToolAdsPerDay" + EObjectTypeName(t)),
              "{\"ObjectType\":" + std::to_string(static_cast<int>(t)) + ",\"Value\":0,\"Time\":0}");
  }
  EXPECT_NE(Document().find(R"("DailyAdsReward":{"Value":0,"Time":0})"), std::string::npos);
}

TEST_F(DailyCountersTest, CountsStayForTheRestOfTheRunAcrossMidnight) {
  StoringData::LoadData();
  for (int i = 0; i < 3; ++i) StoringData::RecordToolAdsPerDay(EObjectType::Hint);
  Advance(24 * 3600);  // no launch in between: nothing rolls over
  EXPECT_EQ(StoringData::GetToolAdsPerDay(EObjectType::Hint)->Value, 3);
}
