/*
 * Checks the JSON form of the player record: PlayerDocument::Write turns an MData into text and
 * Read fills an MData from it. A value table is written twice, as a nested object such as IntData
 * and as flat mirror lists such as Int_Keys and Int_Values, and on reading the mirrors decide.
 * Some tests build an MData directly; others go through StoringData, loading first, and look at
 * the document it saved. Read reports failure through its result, so ok() is checked before the
 * record is used.
 */
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "board/model/d_map_data.h"
#include "catalogue/level_stage_data.h"
#include "player/m_data.h"
#include "player/player_document.h"
#include "player_fixture.h"

namespace {

using Json = nlohmann::ordered_json;

// Gives the keys in document order. That works because ordered_json keeps the order of insertion,
// where the plain json type would sort them by name.
std::vector<std::string> KeysOf(const Json& j) {
  std::vector<std::string> keys;
  for (auto it = j.begin(); it != j.end(); ++it) keys.push_back(it.key());
  return keys;
}

class PlayerDocumentTest : public PlayerTest {};

}  // namespace

TEST_F(PlayerDocumentTest, NewRecordHasEveryKeyInOrder) {
  MData d;
  Json j = Json::parse(PlayerDocument::Write(d));
  // Comparing lists checks the order too: two swapped keys fail even when none is missing.
  EXPECT_EQ(KeysOf(j), (std::vector<std::string>{
                           "BoolData", "Bool_Keys", "Bool_Values", "FloatData", "Float_Keys", "Float_Values",
                           "DoubleData", "Double_Keys", "Double_Values", "IntData", "Int_Keys", "Int_Values",
                           "StringData", "String_Keys", "String_Values", "List_Stage_Level_Save_Data",
                           "DailyAdsReward", "DictToolAdsPerDay"}));
  for (const char* table : {"BoolData", "FloatData", "DoubleData", "IntData", "StringData"}) {
    EXPECT_EQ(KeysOf(j[table]), (std::vector<std::string>{"Keys", "Values"})) << table;
    // is_array is needed beside empty(), because the library also calls a null empty, and an
    // unused table has to be written as [].
    EXPECT_TRUE(j[table]["Keys"].is_array() && j[table]["Keys"].empty()) << table;
  }
  EXPECT_EQ(j["DailyAdsReward"], Json::parse(R"({"Value":0,"Time":0})"));
  EXPECT_EQ(j["DictToolAdsPerDay"], Json::parse(R"({"ListKey":[],"StoreKey":"ToolAdsPerDay"})"));
  EXPECT_FALSE(j.contains("Ditry"));
}

TEST_F(PlayerDocumentTest, SetValueWritesTableAndMirror) {
  StoringData::LoadData();
  StoringData::SetValue<int32_t>("Gold", 10, true);
  StoringData::SetValue<bool>("Music", false, true);
  // The quote inside the name has to be escaped on writing and come back as a plain quote after
  // parsing.
  StoringData::SetValue<std::string>("Name", std::string("p\"1"), true);
  EXPECT_EQ(StoringData::GetValue<int32_t>("Gold", 0), 10);
  Json j = Json::parse(Document());
  // Finds a key's index, or -1, so that the checks do not depend on what else the loaded record
  // holds.
  auto pos = [](const Json& keys, const std::string& k) {
    for (size_t i = 0; i < keys.size(); ++i)
      if (keys[i] == k) return static_cast<int>(i);
    return -1;
  };
  int a = pos(j["IntData"]["Keys"], "Gold");
  int b = pos(j["Int_Keys"], "Gold");
  ASSERT_GE(a, 0);
  // Table and mirror must list the key at the same index, since a value belongs to its key by
  // position alone.
  EXPECT_EQ(a, b);
  EXPECT_EQ(j["IntData"]["Values"][a], 10);
  EXPECT_EQ(j["Int_Values"][b], 10);
  EXPECT_EQ(j["Bool_Values"][pos(j["Bool_Keys"], "Music")], false);
  EXPECT_EQ(j["String_Values"][pos(j["String_Keys"], "Name")], "p\"1");
}

TEST_F(PlayerDocumentTest, ReadingADefaultLeavesTheDocumentAlone) {
  StoringData::LoadData();
  std::string before = Document();
  EXPECT_TRUE(StoringData::GetValue<bool>("Music", true));
  EXPECT_EQ(StoringData::Data->BoolData.GetCount(), 0);
  // If the read had stored its default, Music would show up in the document, in BoolData as well
  // as in Bool_Keys.
  EXPECT_EQ(Document(), before);
}

TEST_F(PlayerDocumentTest, LevelRecordsCarryTheirKeysWithoutConfigurePath) {
  MData d;
  LevelStageData level;
  // Set on purpose, so that its absence from the record's keys below proves it is left out and not
  // merely empty.
  level.ConfigurePath = "pkg1/level_001";
  level.StageID = "pkg1";
  level.LevelNum = 2;
  level.StarNum = 3;
  level.LevelTime = 61.5f;
  d.SaveLevelStageData(level);
  Json j = Json::parse(PlayerDocument::Write(d));
  ASSERT_EQ(j["List_Stage_Level_Save_Data"].size(), 1u);
  const Json& r = j["List_Stage_Level_Save_Data"][0];
  EXPECT_EQ(KeysOf(r), (std::vector<std::string>{"MapData", "LevelTime", "StageID", "LevelNum", "StarNum", "IsLock",
                                                 "useToolCount", "Reward"}));
  EXPECT_TRUE(r["MapData"].is_object());  // never loaded: an object of empty values
  EXPECT_EQ(r["StageID"], "pkg1");
  EXPECT_EQ(r["LevelNum"], 2);
  EXPECT_EQ(r["StarNum"], 3);
  EXPECT_FLOAT_EQ(r["LevelTime"].get<float>(), 61.5f);
}

TEST_F(PlayerDocumentTest, ALoadedMapTravelsWithItsLevelRecord) {
  MData d;
  LevelStageData level;
  level.StageID = "pkg1";
  d.SaveLevelStageData(level);
  auto map = std::make_shared<DMapData>();
  map->MapName = "turtle";
  LayerData layer;
  layer.AddRowCol(RowCol(4, 6));
  map->AddLayerData(layer);
  // The map goes onto the record held by d, not onto the local level, as that is the one being
  // written.
  d.List_Stage_Level_Save_Data[0]->MapData = map;
  Json j = Json::parse(PlayerDocument::Write(d));
  const Json& m = j["List_Stage_Level_Save_Data"][0]["MapData"];
  EXPECT_EQ(m["MapName"], "turtle");
  ASSERT_EQ(m["ListLayerData"].size(), 1u);
  MData back;
  // Reads a text dumped again from the parsed tree, so the map must survive the library's own
  // formatting as well as Write's.
  ASSERT_TRUE(PlayerDocument::Read(j.dump(), back).ok());
  ASSERT_NE(back.List_Stage_Level_Save_Data[0]->MapData, nullptr);
  EXPECT_EQ(back.List_Stage_Level_Save_Data[0]->MapData->MapName, "turtle");
  // RowCol takes the row first, so the 6 of RowCol(4, 6) has to come back as the column.
  EXPECT_EQ(back.List_Stage_Level_Save_Data[0]->MapData->ListLayerData[0].ListRowCell[0].col, 6);
}

TEST_F(PlayerDocumentTest, MirrorsOverrideNestedTablesOnRead) {
  // Each table is in a different state: IntData has a mirror with another value, BoolData has no
  // mirror, and FloatData has a mirror with another key. The unknown SomethingNew must not make
  // the read fail.
  const char* text = R"({
    "IntData": {"Keys": ["Gold", "Hint"], "Values": [1, 2]},
    "Int_Keys": ["Gold"], "Int_Values": [77],
    "BoolData": {"Keys": ["Music"], "Values": [false]},
    "FloatData": {"Keys": ["x"], "Values": [1.0]}, "Float_Keys": ["y"], "Float_Values": [2.5],
    "SomethingNew": 5
  })";
  MData d;
  ASSERT_TRUE(PlayerDocument::Read(text, d).ok());
  EXPECT_EQ(d.GetKeyValue<int32_t>("Gold", 0), 77);
  // Hint stands in the nested table alone and is gone: the mirror replaces the table and is not
  // merged into it. The float x is lost in the same way.
  EXPECT_EQ(d.GetKeyValue<int32_t>("Hint", -1), -1);
  EXPECT_TRUE(d.GetKeyValue<bool>("Music", true));  // no mirrors: the table starts empty
  EXPECT_EQ(d.BoolData.GetCount(), 0);
  EXPECT_EQ(d.GetKeyValue<float>("y", 0), 2.5f);
  EXPECT_EQ(d.GetKeyValue<float>("x", -1), -1);
  EXPECT_EQ(d.DictToolAdsPerDay.StoreKey, "ToolAdsPerDay");  // missing: the new record's value
}

TEST_F(PlayerDocumentTest, WriteThenReadKeepsEverything) {
  MData d;
  d.SetKeyValue<bool>("Sound", false);
  d.SetKeyValue<int32_t>("Gold", 123);
  d.SetKeyValue<float>("f", 0.1f);
  d.SetKeyValue<double>("DailyAdsCoinStamp", 1234.5);
  d.SetKeyValue<std::string>("s", std::string("äö"));
  LevelStageData level;
  level.StageID = "A";
  level.LevelNum = 1;
  level.StarNum = 2;
  level.LevelTime = 33.25f;
  d.SaveLevelStageData(level);
  d.DailyAdsReward = {2, 1766484000};
  d.DictToolAdsPerDay.ListKey = {"Hint"};
  MData back;
  ASSERT_TRUE(PlayerDocument::Read(PlayerDocument::Write(d), back).ok());
  // Comparing the two texts covers the whole record at once, but a field that Write left out would
  // be missing from both and go unnoticed. The direct checks below close that gap for some of
  // them.
  EXPECT_EQ(PlayerDocument::Write(back), PlayerDocument::Write(d));
  // 0.1f has no exact binary form, so exact equality needs enough digits in the text to find the
  // same float again.
  EXPECT_EQ(back.GetKeyValue<float>("f", 0), 0.1f);
  ASSERT_EQ(back.List_Stage_Level_Save_Data.size(), 1u);
  EXPECT_EQ(back.List_Stage_Level_Save_Data[0]->LevelTime, 33.25f);
  EXPECT_EQ(back.DailyAdsReward.Time, 1766484000);
}

TEST_F(PlayerDocumentTest, BrokenDocumentsReportAnError) {
  // Goes from text that is not JSON, through valid JSON whose root is not an object, to known keys
  // with the wrong type: a string for a list, a number among bools, a null level, a word as star
  // count and a list as the daily reward.
  const char* cases[] = {
      "{not json",
      "[1, 2]",
      "42",
      R"({"Int_Keys": "Gold"})",
      R"({"Bool_Values": [true, 1]})",
      R"({"List_Stage_Level_Save_Data": [null]})",
      R"({"List_Stage_Level_Save_Data": [{"StarNum": "three"}]})",
      R"({"DailyAdsReward": []})",
  };
  for (const char* text : cases) {
    // A new record for each text, as nothing here says what a failed Read leaves behind in the one
    // it was given.
    MData d;
    EXPECT_FALSE(PlayerDocument::Read(text, d).ok()) << text;
  }
}
