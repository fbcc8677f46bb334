/*
 * Checks MDictData, a dictionary spread over several preference keys. StoreKey holds the list of
 * names, and each entry has a key of its own made of StoreKey plus the name. SaveData writes to
 * both places, while InitData follows ListKey to fill Dict_Data, so a name has to be in the list
 * before its entry can be read.
 */
#include <gtest/gtest.h>

#include "engine/json_mapper.h"
#include "player/d_tool_ads_per_day.h"
#include "player/m_dict_data.h"
#include "player_fixture.h"

namespace {
class MDictDataTest : public PlayerTest {};

DToolAdsPerDay Entry(EObjectType t, int32_t v, int64_t time) {
  DToolAdsPerDay e;
  e.ObjectType = t;
  e.Value = v;
  e.Time = time;
  return e;
}
}  // namespace

TEST_F(MDictDataTest, FirstSaveOfAKeyWritesListAndEntryLaterOnlyTheEntry) {
  MDictData<DToolAdsPerDay> dict("ToolAdsPerDay");
  dict.SaveData("Hint", Entry(EObjectType::Hint, 1, 100));
  EXPECT_EQ(engine::Preferences::GetString("ToolAdsPerDay"), R"({"ListKey":["Hint"],"StoreKey":"ToolAdsPerDay"})");
  EXPECT_EQ(engine::Preferences::GetString("ToolAdsPerDayHint"), R"({"ObjectType":2,"Value":1,"Time":100})");

  // Removing the list makes a second write of it visible: if saving a known name stored the list
  // again, the key would be back.
  engine::Preferences::DeleteKey("ToolAdsPerDay");
  dict.SaveData("Hint", Entry(EObjectType::Hint, 2, 200));
  EXPECT_FALSE(engine::Preferences::HasKey("ToolAdsPerDay"));
  EXPECT_EQ(engine::Preferences::GetString("ToolAdsPerDayHint"), R"({"ObjectType":2,"Value":2,"Time":200})");
  ASSERT_NE(dict.GetData("Hint"), nullptr);
  EXPECT_EQ(dict.GetData("Hint")->Value, 2);
  EXPECT_EQ(dict.ListKey, (std::vector<std::string>{"Hint"}));
}

TEST_F(MDictDataTest, InitDataReadsListedEntriesAndSkipsMissingOnes) {
  engine::Preferences::SetString("ToolAdsPerDayHint", R"({"ObjectType":2,"Value":3,"Time":5})");
  // Bomb has an empty string and Shuffle gets no key here. Both are left out of the dictionary,
  // and neither stops the entries around it from loading.
  engine::Preferences::SetString("ToolAdsPerDayBomb", "");
  engine::Preferences::SetString("ToolAdsPerDayGold", R"({"ObjectType":1,"Value":9,"Time":5})");  // not listed
  MDictData<DToolAdsPerDay> dict("ToolAdsPerDay");
  dict.ListKey = {"Hint", "Bomb", "Shuffle"};
  dict.InitData();
  ASSERT_NE(dict.GetData("Hint"), nullptr);
  EXPECT_EQ(dict.GetData("Hint")->Value, 3);
  EXPECT_EQ(dict.GetData("Bomb"), nullptr);
  EXPECT_EQ(dict.GetData("Shuffle"), nullptr);
  EXPECT_EQ(dict.GetData("Gold"), nullptr);
  EXPECT_EQ(dict.Dict_Data.size(), 1u);
}

TEST_F(MDictDataTest, LoadDataOfAnEmptyKeyGivesANewDictionary) {
  auto fresh = MDictData<DToolAdsPerDay>::LoadData("Prefix");
  // With nothing stored there, the new dictionary takes the requested key as its StoreKey, so
  // later saves go to the right place.
  EXPECT_EQ(fresh.StoreKey, "Prefix");
  EXPECT_TRUE(fresh.ListKey.empty());
  engine::Preferences::SetString("Prefix", R"({"ListKey":["a","b"],"StoreKey":"Prefix"})");
  auto read = MDictData<DToolAdsPerDay>::LoadData("Prefix");
  EXPECT_EQ(read.ListKey, (std::vector<std::string>{"a", "b"}));
}

TEST_F(MDictDataTest, DumpLogsTypeThenOneLinePerEntry) {
  MDictData<DToolAdsPerDay> dict("T");
  dict.SaveData("Hint", Entry(EObjectType::Hint, 1, 7));
  dict.ListKey.push_back("Bomb");  // listed without an entry: no line
  engine::LogCapture log;
  dict.Dump();
  // The heading names the entry type, not the StoreKey "T". The missing Bomb shows that a listed
  // name alone does not produce a line.
  EXPECT_EQ(log.Texts(), (std::vector<std::string>{"Dump DToolAdsPerDay", R"(Hint {"ObjectType":2,"Value":1,"Time":7})"}));
}
