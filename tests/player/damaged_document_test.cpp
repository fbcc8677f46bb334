// Player documents that were damaged or written by someone else: the game must start, keep what it
// cannot read, and never let document content choose the keys it writes.
#include <gtest/gtest.h>

#include <climits>
#include <cmath>

#include "board/model/d_map_data.h"
#include "catalogue/level_stage_data.h"
#include "player/audio_setting_sink.h"
#include "player/player_document.h"
#include "player_fixture.h"

namespace {

class DamagedDocumentTest : public PlayerTest {};

// Puts level records into an otherwise well-formed document that also holds 12 Gold. The argument
// goes in as raw JSON, one object or several joined by commas, so a case can damage a record on
// purpose.
std::string WithLevels(const std::string& levels) {
  return R"({"Int_Keys":["Gold"],"Int_Values":[12],"List_Stage_Level_Save_Data":[)" + levels + "]}";
}

// The star count is text placed without quotes, so a case decides exactly which number is read.
// The stage is not escaped and must not contain quotes or backslashes.
std::string Level(const std::string& stage, int num, const std::string& stars) {
  return R"({"StageID":")" + stage + R"(","LevelNum":)" + std::to_string(num) + R"(,"StarNum":)" + stars + "}";
}

}  // namespace

TEST_F(DamagedDocumentTest, UnreadableDocumentsAreKeptAsideAndTheGameStarts) {
  // The brackets balance, so this is valid JSON and its depth of 5000 is the one thing wrong with
  // it.
  const std::string deep = std::string(5000, '[') + std::string(5000, ']');
  struct Case {
    const char* what;
    std::string text;
  } cases[] = {
      {"a float no double holds", R"({"Float_Keys":["v"],"Float_Values":[1e400]})"},
      {"one in a level record", WithLevels(R"({"LevelTime":-1e400})")},
      {"an integer no double holds", R"({"Int_Keys":["Gold"],"Int_Values":[1)" + std::string(400, '0') + "]}"},
      {"deep nesting, then a key", R"({"x":)" + deep + R"(,"Int_Keys":[]})"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Clears what the case before left behind, above all its MKey_Broken backup.
    engine::Preferences::ResetForTests();
    engine::Preferences::SetString("MKey", c.text);
    engine::LogCapture log;
    ASSERT_NO_THROW(StoringData::LoadData());
    ASSERT_NE(StoringData::Data, nullptr);
    // One bad number costs the whole document, not just its own record: the second case also
    // stores 12 Gold, yet the game starts with 0 coins.
    EXPECT_EQ(StoringData::GetCoin(), 0);
    // The backup is the original text byte for byte, so what could not be read is still there
    // after the game has started with a new record.
    EXPECT_EQ(engine::Preferences::GetString("MKey_Broken"), c.text);
    EXPECT_EQ(log.Count("does not read", 'E'), 1);
  }
}

TEST_F(DamagedDocumentTest, AToolEntryThatDoesNotReadIsDroppedAndRewritten) {
  engine::Preferences::SetString("MKey", R"({"DictToolAdsPerDay":{"ListKey":["Hint"],"StoreKey":"ToolAdsPerDay"}})");
  // The list names Hint and its key exists, but 1e400 is beyond the largest double, about 1.8e308,
  // so this one entry fails while the document around it reads well.
  engine::Preferences::SetString("ToolAdsPerDayHint", R"({"ObjectType":2,"Value":1e400,"Time":0})");
  engine::LogCapture log;
  ASSERT_NO_THROW(StoringData::LoadData());
  EXPECT_EQ(log.Count("entry Hint does not read", 'E'), 1);
  EXPECT_EQ(StoringData::GetToolAdsPerDay(EObjectType::Hint)->Value, 0);
  // Counts from the replacement entry's 0 to 1 and so overwrites the unreadable text under the
  // same key.
  StoringData::RecordToolAdsPerDay(EObjectType::Hint);
  EXPECT_NE(engine::Preferences::GetString("ToolAdsPerDayHint").find(R"("Value":1)"), std::string::npos);
}

TEST_F(DamagedDocumentTest, KeysWrittenFromTheDocumentAreOnlyTheTools) {
  // A document that names the backup key as its prefix and other keys as entries.
  engine::Preferences::SetString("MKey_Broken", "an earlier broken document");
  // The list mixes an empty name, a repeated Hint, the document's own key and a path that ends in
  // a real tool name. The empty name matters most: joined to this prefix it gives exactly
  // MKey_Broken, and saving it would destroy the backup.
  engine::Preferences::SetString(
      "MKey", R"({"DictToolAdsPerDay":{"ListKey":["","Hint","MKey","Hint","../Bomb"],"StoreKey":"MKey_Broken"}})");
  engine::LogCapture log;
  StoringData::LoadData();
  // One warning covers the whole cleaned list, however many names were dropped.
  EXPECT_EQ(log.Count("kept only the tools", 'W'), 1);
  StoringData::RecordToolAdsPerDay(EObjectType::Hint);
  StoringData::RecordToolAdsPerDay(EObjectType::Bomb);
  EXPECT_EQ(engine::Preferences::GetString("MKey_Broken"), "an earlier broken document");
  EXPECT_EQ(StoringData::Data->DictToolAdsPerDay.StoreKey, "ToolAdsPerDay");
  // Hint comes from the document, once despite being listed twice. Bomb is here because it was
  // recorded above, not because of "../Bomb".
  EXPECT_EQ(StoringData::Data->DictToolAdsPerDay.ListKey, (std::vector<std::string>{"Hint", "Bomb"}));
  EXPECT_TRUE(engine::Preferences::HasKey("ToolAdsPerDayHint"));
  EXPECT_TRUE(engine::Preferences::HasKey("ToolAdsPerDayBomb"));
  // These are the keys that would appear if the stored prefix were still used for saving.
  EXPECT_FALSE(engine::Preferences::HasKey("MKey_BrokenHint"));
  EXPECT_FALSE(engine::Preferences::HasKey("MKey_BrokenMKey"));
}

TEST_F(DamagedDocumentTest, StarCountsReadWithinZeroToThree) {
  // Levels 0 and 1 hold the largest int32, level 2 the smallest and level 3 a normal 2. Clamped
  // they read as 3, 3, 0 and 2, which makes the total of 8 checked below.
  engine::Preferences::SetString("MKey", WithLevels(Level("a", 0, "2147483647") + "," + Level("a", 1, "2147483647") +
                                                    "," + Level("a", 2, "-2147483648") + "," + Level("a", 3, "2")));
  StoringData::LoadData();
  ASSERT_EQ(StoringData::Data->List_Stage_Level_Save_Data.size(), 4u);
  EXPECT_EQ(StoringData::GetLevelStageData("a", 0)->StarNum, 3);
  EXPECT_EQ(StoringData::GetLevelStageData("a", 2)->StarNum, 0);
  EXPECT_EQ(StoringData::GetTotalStar(), 8);
  // A count set in memory past any sum an int holds saturates instead of wrapping.
  StoringData::GetLevelStageData("a", 0)->StarNum = INT32_MAX;
  // The recount goes over the records again and so sees the edited one: INT32_MAX + 3 + 0 + 2 is
  // past the limit, and the limit itself comes back.
  EXPECT_EQ(StoringData::ReflashTotalStar(), INT32_MAX);
}

TEST_F(DamagedDocumentTest, StoredSettingsReachTheAudioAtStartUp) {
  // Plays both audio receivers and writes their calls into one list, so the order between the two
  // is checked along with the values.
  struct Recorder : AudioSettingSink, AudioRegistrySettingSink {
    std::vector<std::string> calls;
    void AllMusicMute(bool m) override { calls.push_back(std::string("AllMusicMute ") + (m ? "1" : "0")); }
    void AllSoundMute(bool m) override { calls.push_back(std::string("AllSoundMute ") + (m ? "1" : "0")); }
    void SetMuteMusic(bool m) override { calls.push_back(std::string("SetMuteMusic ") + (m ? "1" : "0")); }
    void SetMuteSound(bool m) override { calls.push_back(std::string("SetMuteSound ") + (m ? "1" : "0")); }
  } audio;
  // The stored flags mean "on" while the sinks take "mute", so each value arrives inverted: Music
  // true gives mute 0, Sound false gives mute 1. Sound is listed first here, yet the music call
  // comes first on both sinks.
  engine::Preferences::SetString("MKey", R"({"Bool_Keys":["Sound","Music"],"Bool_Values":[false,true]})");
  // The sinks have to be in place before LoadData, because it is the load that passes the settings
  // on.
  StoringData::AudioManagerSink = &audio;
  StoringData::AudioRegistrySink = &audio;
  engine::LogCapture log;
  StoringData::LoadData();
  EXPECT_EQ(audio.calls, (std::vector<std::string>{"AllMusicMute 0", "AllSoundMute 1", "SetMuteMusic 0", "SetMuteSound 1"}));
  EXPECT_EQ(log.Count("ReflashSetting music:True sound:False"), 1);
}

TEST(DailyAdsRewardWithoutRecordTest, TheStandInIsReportedOnceAndFindable) {
  engine::Log::SetStderr(false);
  // Uses plain TEST without the fixture and empties Data itself. The Find call can answer null,
  // but the Get call returns a reference and must have something to refer to even now.
  StoringData::Data.reset();
  engine::LogCapture log;
  EXPECT_EQ(StoringData::FindDailyAdsReward(), nullptr);
  StoringData::GetDailyAdsReward().Value = 2;  // lost: nothing holds it
  EXPECT_EQ(StoringData::GetDailyAdsReward().Value, 0);
  // Two Get calls were made without a record, and the error is logged for just one of them.
  EXPECT_EQ(log.Count("no player record is loaded", 'E'), 1);
  StoringData::Data = std::make_unique<MData>();
  // Compares addresses: with a record loaded, both calls lead to the same field inside it.
  EXPECT_EQ(StoringData::FindDailyAdsReward(), &StoringData::GetDailyAdsReward());
  StoringData::Data.reset();
}

// Write and WriteTree must give the same bytes, so the record is filled with values on which two
// writers could easily differ: a negative int, floats without a short exact form, text that needs
// escapes, empty and filled maps.
TEST_F(DamagedDocumentTest, StreamedDocumentIsTheTreeWritersDocument) {
  // A profile as a long-time player has it: every table, 500 level results, half with their map.
  MData d;
  d.SetKeyValue<int32_t>("Gold", 123456);
  d.SetKeyValue<int32_t>("LastLoginDate", -7);
  d.SetKeyValue<bool>("Music", false);
  d.SetKeyValue<bool>("guide1", true);
  d.SetKeyValue<float>("Volume", 0.1f);
  // JSON has no number for NaN, so both writers have to put the same thing in its place.
  d.SetKeyValue<float>("Nan", std::nanf(""));
  d.SetKeyValue<double>("DailyAdsCoinStamp", 1766484000.123);
  d.SetKeyValue<std::string>("Name", "Zoë \"the\" \\ tab\t");
  // 0xE4 opens a three-byte UTF-8 sequence and the third byte is missing, so the writers must also
  // agree on text that is not valid UTF-8.
  d.SetKeyValue<std::string>("Cut", std::string("\xe4\xb8", 2));
  auto map = std::make_shared<DMapData>();
  map->MapName = "pyramid";
  map->MaxRow = 30;
  map->MaxCol = 40;
  for (int l = 0; l < 4; ++l) {
    LayerData layer;
    for (int i = 0; i < 36; ++i) {
      // Six tiles to a row, two cells apart, with each layer shifted by one cell both ways. Tile 8
      // of layer 1 lands on row 2 * 1 + 1 = 3, column 2 * 2 + 1 = 5.
      RowCol rc(2 * (i / 6) + l, 2 * (i % 6) + l);
      rc.Order = i;
      layer.AddRowCol(rc);
    }
    map->AddLayerData(layer);
  }
  for (int t = 0; t <= 6; ++t) map->addMahJongTypes(static_cast<VeduzevOrovo::MahJongType>(t));
  for (int i = 0; i < 500; ++i) {
    auto r = std::make_shared<LevelStageData>();
    // Makes 20 stages of 25 levels. Record 60 becomes pkg2, level 10, with 0 stars, a reward and,
    // being even, a map.
    r->StageID = "pkg" + std::to_string(i / 25);
    r->LevelNum = i % 25;
    r->StarNum = i % 4;
    r->LevelTime = 30.5f + static_cast<float>(i) / 7;
    r->Reward = i % 3 == 0;
    // All 250 even records point to the same map object, which is written out in full for each of
    // them.
    if (i % 2 == 0) r->MapData = map;
    d.List_Stage_Level_Save_Data.push_back(r);
  }
  d.DailyAdsReward = {2, 1766484000};
  d.DictToolAdsPerDay.ListKey = {"Hint", "Bomb"};
  // Compared without printing: a difference names its offset instead of two large documents.
  auto firstDifference = [](const std::string& a, const std::string& b) {
    size_t i = 0;
    while (i < a.size() && i < b.size() && a[i] == b[i]) ++i;
    // "none" needs both texts to end at the same place. If one is merely the beginning of the
    // other, the offset is the shorter length and one of the two excerpts is empty.
    return i == a.size() && i == b.size() ? std::string("none") : "at " + std::to_string(i) + ": " + a.substr(i, 40) + " | " + b.substr(i, 40);
  };
  const std::string streamed = PlayerDocument::Write(d);
  EXPECT_EQ(firstDifference(streamed, PlayerDocument::WriteTree(d)), "none");
  // Read back (the NaN becomes the default) and written again, the two writers still agree.
  MData back;
  ASSERT_TRUE(PlayerDocument::Read(streamed, back).ok());
  EXPECT_EQ(back.List_Stage_Level_Save_Data.size(), 500u);
  // The second round compares records that came out of Read, whose contents can differ from the
  // hand-built ones, as the NaN shows.
  EXPECT_EQ(firstDifference(PlayerDocument::Write(back), PlayerDocument::WriteTree(back)), "none");
}
