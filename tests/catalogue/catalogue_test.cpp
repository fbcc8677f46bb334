/*
 * Drives the static catalogue held by DDataManager from small data folders and checks what
 * start-up builds, what the lookups return and how stored player results show up in it. A typical
 * test points the resource root at a folder, optionally stores results, and then calls Init,
 * because Init consults both the texts and the player store. The catalogue, the resource root and
 * the preferences are process-wide, so the fixture puts them back around each test. The last two
 * tests work on single level records and never call Init.
 */
#include <gtest/gtest.h>

#include <string>

#include <nlohmann/json.hpp>

#include "board/model/d_map_data.h"
#include "catalogue/d_data_manager.h"
#include "catalogue/global_data.h"
#include "catalogue/level_stage_data.h"
#include "engine/json_mapper.h"
#include "engine/log.h"
#include "engine/preferences.h"
#include "engine/resources.h"
#include "flow/gv_notification_delegate_center.h"
#include "player/storing_data.h"

namespace {

// Isolates the tests from each other through shared state alone: there are no members, and
// whatever a test builds lives in statics that SetUp and TearDown reset. GlobalData is not among
// them, so a test that touches it has to reset it itself.
class CatalogueTest : public ::testing::Test {
 protected:
  void SetUp() override {
    engine::Log::SetStderr(false);
    engine::Preferences::ResetForTests();
    // A catalogue left by an earlier test would break the checks that run before Init and expect
    // every lookup to come back empty.
    DDataManager::Data.reset();
  }
  void TearDown() override {
    DDataManager::Data.reset();
    // Later suites in the same process may not choose a folder, so the root goes back to the
    // default instead of staying on a test folder.
    engine::Resources::SetRoot(MAHJONG_DEFAULT_DATA_DIR);
    engine::Preferences::ResetForTests();
  }
  // Has to run before Init or LoadMapData, since resource names such as Levels/p1 are resolved
  // against the root in force at the time of the call.
  static void UseData(const std::string& folder) {
    engine::Resources::SetRoot(std::string(MAHJONG_TEST_DATA_DIR) + "/" + folder);
  }
  // A stored level result, as the result screen would have left it in the player document.
  static void StoreResult(const std::string& stage, int level, int stars, float time) {
    // Loading on each call means that a second StoreResult works only because the first save
    // survives a reload. It also has to come before the save, which needs a loaded store to write
    // into.
    StoringData::LoadData();
    LevelStageData d;
    d.StageID = stage;
    d.LevelNum = level;
    d.StarNum = stars;
    d.LevelTime = time;
    StoringData::SaveLevelStageData(d);
  }
};

// Follows one package list through to its level records. LevelNum is the position counted from 0
// while the map names count from 1, so position 0 pairs with Map1 and position 2 with Map3.
TEST_F(CatalogueTest, StartUpBuildsPackagesAndLevelsFromTheTexts) {
  UseData("basic");
  engine::LogCapture log;
  DDataManager::Init();
  EXPECT_EQ(log.Count("#######DDataManager Init#######"), 1);
  ASSERT_NE(DDataManager::Data, nullptr);
  DLevel* levels = DDataManager::GetData<DLevel*>("LevelData", nullptr);
  ASSERT_NE(levels, nullptr);
  ASSERT_EQ(levels->ListLevels.size(), 3u) << "the document's own LevelData is discarded";
  const DPackageConfigure& p1 = *levels->ListLevels[0];
  EXPECT_EQ(p1.ID, "p1");
  EXPECT_EQ(p1.LevelName, "Spring");
  EXPECT_EQ(p1.ConfigurePath, "Levels/p1");
  EXPECT_EQ(p1.UnlockStar, 0) << "an empty cell reads as 0";
  EXPECT_EQ(levels->ListLevels[1]->UnlockStar, 30);
  EXPECT_EQ(levels->ListLevels[1]->UnlockPrice, 100);
  EXPECT_TRUE(levels->ListLevels[2]->ListStageLevel.empty()) << "a missing level list: no levels";
  ASSERT_EQ(p1.ListStageLevel.size(), 3u);
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(p1.ListStageLevel[i]->LevelNum, i);
    EXPECT_EQ(p1.ListStageLevel[i]->StageID, "p1");
    EXPECT_EQ(p1.ListStageLevel[i]->ConfigurePath, "Map" + std::to_string(i + 1));
    EXPECT_EQ(p1.ListStageLevel[i]->MapData, nullptr) << "maps are loaded on demand";
  }
  // An empty search text matches every error line, so this also shows that p3 with its missing
  // level list is accepted silently.
  EXPECT_EQ(log.Count("", 'E'), 0);
}

// CurrentPackageData points at a package owned by the catalogue, so it has to become null when
// that package is destroyed. Both ways of rebuilding are tried: reloading the levels inside the
// existing catalogue, and a complete second Init.
TEST_F(CatalogueTest, RebuildingTheCatalogueLetsGoOfTheCurrentPackage) {
  UseData("basic");
  // The fixture leaves GlobalData alone, so this test resets it at both ends to keep the package
  // pointer from reaching another test.
  GlobalData::ResetForTests();
  GlobalData& global = GlobalData::SharedInstance();
  DDataManager::Init();
  global.CurrentPackageData = DDataManager::GetStageLevelConfigure("p2");
  DDataManager::Data->LoadAllLevelConfigure();
  EXPECT_EQ(global.CurrentPackageData, nullptr) << "the old package is gone";
  global.CurrentPackageData = DDataManager::GetStageLevelConfigure("p1");
  DDataManager::Init();
  EXPECT_EQ(global.CurrentPackageData, nullptr);
  global.CurrentPackageData = DDataManager::GetStageLevelConfigure("p1");
  // The list holds p1, p2 and p3, so this destroys p3 while the current package p1 stays alive and
  // must remain set.
  DDataManager::Data->LevelData->ListLevels.pop_back();  // another package going does not matter
  EXPECT_EQ(global.CurrentPackageData, DDataManager::GetStageLevelConfigure("p1"));
  GlobalData::ResetForTests();
}

TEST_F(CatalogueTest, LfOnlyLevelListIsOneLevel) {
  UseData("basic");
  DDataManager::Init();
  // Levels/p2 is "1,Map1\n2,Map2\n": one row whose map path is the second cell.
  DPackageConfigure* p2 = DDataManager::GetStageLevelConfigure("p2");
  ASSERT_NE(p2, nullptr);
  ASSERT_EQ(p2->ListStageLevel.size(), 1u);
  // Only CR or CR LF ends a row, so the whole text is a single row of three cells: 1, then Map1 LF
  // 2, then Map2 LF. The second cell becomes the path and the third is not used.
  EXPECT_EQ(p2->ListStageLevel[0]->ConfigurePath, "Map1\n2");
}

// Separates three outcomes of a lookup by field name: no catalogue at all, a field that exists,
// and a name that is unknown. The fallbacks differ from the loaded values wherever a field exists,
// so the two cannot be confused.
TEST_F(CatalogueTest, GetDataWithAndWithoutConfiguration) {
  struct Case {
    const char* key;
    int32_t fallback, loaded;
  } cases[] = {{"Bomb_AutoPairCount", 6, 8},       {"Level_Common_Reward_Gold", 3, 5},
               {"DailyAdsRewardMaxCount", 3, 4},   {"DailyAdsRewardInterval", 10, 30},
               {"NoMatch_CoinCost", 60, 75},       {"ToolAdsGetCountPerDay", 9, 3},
               {"NoSuchField", 42, 42}};
  // Without a catalogue the result is the zero of the requested type and not the fallback:
  // Bomb_AutoPairCount with fallback 6 gives 0. The fallback counts only once a catalogue exists,
  // as NoSuchField shows with 42.
  for (const Case& c : cases) EXPECT_EQ(DDataManager::GetData<int32_t>(c.key, c.fallback), 0) << c.key;
  EXPECT_EQ(DDataManager::GetData<DLevel*>("LevelData", nullptr), nullptr);
  EXPECT_EQ(DDataManager::GetFirstLevel(), nullptr);
  EXPECT_EQ(DDataManager::GetStageLevelConfigure("p1"), nullptr);
  EXPECT_EQ(DDataManager::GetObjectConfigure(EObjectType::Gold), nullptr);

  UseData("basic");
  DDataManager::Init();
  for (const Case& c : cases) EXPECT_EQ(DDataManager::GetData<int32_t>(c.key, c.fallback), c.loaded) << c.key;
  // An integer field may be requested as a float: the stored 8 is converted to 8.0, and the
  // fallback 1.5 is not used.
  EXPECT_EQ(DDataManager::GetData<float>("Bomb_AutoPairCount", 1.5f), 8.0f);
  const EObjectConfigure* hint = DDataManager::GetObjectConfigure(EObjectType::Hint);
  ASSERT_NE(hint, nullptr);
  EXPECT_EQ(hint->ObjectSprite, "UI/hint") << "the first entry of the type";
  EXPECT_EQ(DDataManager::GetObjectConfigure(EObjectType::Bomb), nullptr);
}

// A failed start-up leaves the catalogue null rather than half built, so the lookups have to cope
// with a null catalogue. The error is reported exactly once.
TEST_F(CatalogueTest, MissingConfigurationStopsStartUpWithTheCatalogueEmpty) {
  UseData("faces");  // a data folder without Data/Data
  engine::LogCapture log;
  DDataManager::Init();
  EXPECT_EQ(DDataManager::Data, nullptr);
  EXPECT_EQ(log.Count("Data/Data", 'E'), 1);
  ASSERT_NE(StoringData::Data, nullptr) << "the player store is loaded before the configuration";
  // A default record is enough here, because without a catalogue there is no package for it to be
  // found in.
  LevelStageData level;
  EXPECT_EQ(DDataManager::GetNextLevel(level), nullptr);
  EXPECT_EQ(DDataManager::GetPackgeDataFromLevelData(level), nullptr);
}

TEST_F(CatalogueTest, StartUpEmptiesTheStaticEventCentre) {
  UseData("basic");
  // The listener is registered under this address, and static storage keeps it valid even if the
  // registration were to outlive the test body.
  static int owner = 0;
  Vornik::GVNotificationDelegateCenter::addEventListener(
      "Key_UpdateCoin", Vornik::GVOnNotificationDelegate(&owner, "OnCoin", [](const Vornik::Notification&) {}));
  // Without this check the final expectation could pass simply because the listener had never been
  // registered.
  ASSERT_TRUE(Vornik::GVNotificationDelegateCenter::hasEventListener("Key_UpdateCoin"));
  DDataManager::Init();
  EXPECT_FALSE(Vornik::GVNotificationDelegateCenter::hasEventListener("Key_UpdateCoin"));
}

// Differs from a missing configuration: the catalogue exists and holds an empty list, so
// GetFirstLevel must check for an empty list as well as for a null catalogue.
TEST_F(CatalogueTest, HeaderOnlyPackageListIsAnEmptyCatalogue) {
  UseData("header_only");
  DDataManager::Init();
  ASSERT_NE(DDataManager::Data, nullptr);
  EXPECT_TRUE(DDataManager::GetData<DLevel*>("LevelData", nullptr)->ListLevels.empty());
  EXPECT_EQ(DDataManager::GetFirstLevel(), nullptr);
}

// A bad row costs only itself, and reading goes on with the next one. The packages p1 and p4 on
// either side of the three bad rows both survive, in file order.
TEST_F(CatalogueTest, BrokenRowsAreSkippedWithOneErrorLineEach) {
  UseData("broken");
  engine::LogCapture log;
  DDataManager::Init();
  DLevel* levels = DDataManager::GetData<DLevel*>("LevelData", nullptr);
  ASSERT_NE(levels, nullptr);
  ASSERT_EQ(levels->ListLevels.size(), 2u);
  EXPECT_EQ(levels->ListLevels[0]->ID, "p1");
  EXPECT_EQ(levels->ListLevels[1]->ID, "p4");
  EXPECT_EQ(log.Count("Package list Data/PackageList, row 3", 'E'), 1);  // too few cells
  EXPECT_EQ(log.Count("Package list Data/PackageList, row 4", 'E'), 1);  // UnlockStar "lots"
  EXPECT_EQ(log.Count("Package list Data/PackageList, row 5", 'E'), 1);  // UnlockPrice "x9"
  // The level list starts with a header, has an empty line, a one-cell row and a word for a number.
  const DPackageConfigure& p1 = *levels->ListLevels[0];
  ASSERT_EQ(p1.ListStageLevel.size(), 2u);
  EXPECT_EQ(p1.ListStageLevel[0]->ConfigurePath, "MapA");
  EXPECT_EQ(p1.ListStageLevel[1]->ConfigurePath, "MapE");
  EXPECT_EQ(p1.ListStageLevel[1]->LevelNum, 1) << "positions close up over skipped rows";
  // Rows are counted from 1. A level list gets no allowance for a header, so its header line is
  // read as data and reported as row 1.
  for (int row : {1, 3, 4, 5}) EXPECT_EQ(log.Count("Level list Levels/p1, row " + std::to_string(row), 'E'), 1) << row;
  // Three package rows and four level rows make 7, which leaves no room for a second message about
  // the same row or for errors from p4.
  EXPECT_EQ(log.Count("", 'E'), 7);
  EXPECT_EQ(levels->ListLevels[1]->ListStageLevel.size(), 1u);
}

// Lookups identify a level by StageID and LevelNum. Package p1 holds positions 0 to 2, so the
// successor of position 2 would be 3, which does not exist, and the answer is null even though p2
// comes next in the list.
TEST_F(CatalogueTest, LookupsFindLevelsAndStopAtThePackageEnd) {
  UseData("basic");
  DDataManager::Init();
  LevelStageData* first = DDataManager::GetFirstLevel();
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(first->StageID, "p1");
  EXPECT_EQ(first->LevelNum, 0);
  LevelStageData* second = DDataManager::GetNextLevel(*first);
  ASSERT_NE(second, nullptr);
  EXPECT_EQ(second->LevelNum, 1);
  LevelStageData* last = DDataManager::GetLevel("p1", 2);
  ASSERT_NE(last, nullptr);
  EXPECT_EQ(DDataManager::GetNextLevel(*last), nullptr) << "the next package is never entered";
  EXPECT_EQ(DDataManager::GetLevel("p1", 3), nullptr);
  EXPECT_EQ(DDataManager::GetLevel("nope", 0), nullptr);
  EXPECT_EQ(DDataManager::GetPackgeDataFromLevelData(*last), DDataManager::GetStageLevelConfigure("p1"));
  EXPECT_TRUE(DDataManager::GetStageLevelConfigure("p1")->ContainLevel(*last));
  EXPECT_FALSE(DDataManager::GetStageLevelConfigure("p2")->ContainLevel(*last));
}

TEST_F(CatalogueTest, StoredResultsAreSharedWithTheCatalogue) {
  UseData("basic");
  // The result has to be stored before Init, because start-up is when stored records are joined to
  // the levels of the catalogue.
  StoreResult("p1", 1, 2, 80.5f);
  DDataManager::Init();
  std::shared_ptr<LevelStageData> stored = StoringData::GetLevelStageData("p1", 1);
  ASSERT_NE(stored, nullptr);
  // Comparing addresses rather than values shows that there is one record, so a change made
  // through the store is visible through the catalogue as well.
  EXPECT_EQ(DDataManager::GetLevel("p1", 1), stored.get()) << "the very same record";
  EXPECT_EQ(stored->StarNum, 2);
  EXPECT_FLOAT_EQ(stored->LevelTime, 80.5f);
  // StoreResult left the path empty, so the value can only have come from the level list during
  // start-up: LevelNum 1 is the second row, Map2.
  EXPECT_EQ(stored->ConfigurePath, "Map2");
  // A level without a result gets a record in the catalogue but none in the store. Adding one
  // there would make an unplayed level look played to code that counts stored records.
  EXPECT_EQ(StoringData::GetLevelStageData("p1", 0), nullptr);
  EXPECT_NE(DDataManager::GetLevel("p1", 0), nullptr);
}

// Three levels at three stars each give a total of 9. Level 0 contributes its one star, and level
// 2 was stored with none, so it adds nothing to the stars or to the completed share, which is 1 of
// 3.
TEST_F(CatalogueTest, StarsAndCompletionCountStoredResults) {
  UseData("basic");
  StoreResult("p1", 0, 1, 100);
  StoreResult("p1", 2, 0, 100);  // a failed play: stored, no stars
  DDataManager::Init();
  const DPackageConfigure* p1 = DDataManager::GetStageLevelConfigure("p1");
  EXPECT_EQ(p1->GetLevelTotalStar(), 9);
  EXPECT_EQ(p1->GetLevelGetStar(), 1);
  EXPECT_NEAR(p1->GetStageCompleted(), 1.0f / 3, 1e-6);
  const DPackageConfigure* empty = DDataManager::GetStageLevelConfigure("p3");
  EXPECT_EQ(empty->GetLevelTotalStar(), 0);
  EXPECT_EQ(empty->GetStageCompleted(), 0.0f) << "no levels: 0, not a division by zero";
}

TEST_F(CatalogueTest, LevelRecordDocumentFormAndMapLoading) {
  UseData("basic");
  LevelStageData level;
  level.ConfigurePath = "Map1";
  level.StageID = "p1";
  level.LevelNum = 4;
  level.StarNum = 3;
  level.LevelTime = 61.5f;
  level.IsLock = true;
  level.useToolCount = 2;
  level.Reward = true;
  // Written before LoadMapData is called, so MapData is still null and the document shows the form
  // used for a missing map.
  const std::string text = engine::WriteJson(level);
  // The keys in order, ConfigurePath left out, and the never-loaded map as an object of empty values.
  const nlohmann::ordered_json doc = nlohmann::ordered_json::parse(text);
  // The ordered JSON type keeps keys in document order, whereas the default type sorts them, which
  // would hide a change in the order of writing.
  std::vector<std::string> keys;
  for (auto it = doc.begin(); it != doc.end(); ++it) keys.push_back(it.key());
  EXPECT_EQ(keys, (std::vector<std::string>{"MapData", "LevelTime", "StageID", "LevelNum", "StarNum", "IsLock",
                                            "useToolCount", "Reward"}));
  EXPECT_EQ(doc["MapData"], nlohmann::ordered_json::parse(
                                "{\"MapName\":\"\",\"ListLayerData\":[],\"ListMahJongTypes\":[],\"MaxRow\":0,"
                                "\"MaxCol\":0,\"SecondStar\":0,\"ThreeStar\":0,\"LockMiddle\":false}"));
  EXPECT_EQ(doc["LevelTime"], 61.5);
  EXPECT_EQ(doc["StageID"], "p1");
  EXPECT_EQ(doc["IsLock"], true);
  EXPECT_EQ(doc["useToolCount"], 2);
  LevelStageData back;
  ASSERT_TRUE(engine::ReadJson(text, back).ok());
  EXPECT_EQ(back.MapData, nullptr) << "the empty form reads back as no map";
  // The path is not part of the document, so a record read back cannot load its map until
  // something fills the path in again.
  EXPECT_EQ(back.ConfigurePath, "");
  EXPECT_EQ(back.StarNum, 3);
  EXPECT_TRUE(back.Reward);

  ASSERT_TRUE(level.LoadMapData());
  ASSERT_NE(level.MapData, nullptr);
  EXPECT_EQ(level.MapData->MapName, "one");
  EXPECT_EQ(level.MapData->MaxRow, 4);
  // Once a map is loaded it travels inside the document, so the copy gets its layers and star
  // limits without calling LoadMapData.
  LevelStageData withMap;
  ASSERT_TRUE(engine::ReadJson(engine::WriteJson(level), withMap).ok());
  ASSERT_NE(withMap.MapData, nullptr);
  EXPECT_EQ(withMap.MapData->ListLayerData.size(), 1u);
  EXPECT_FLOAT_EQ(withMap.MapData->ThreeStar, 90);

  // The record still holds the map from Map1 at this point. A failed load must drop it, or the
  // record would show the map of a different level.
  level.ConfigurePath = "Missing";
  engine::LogCapture log;
  EXPECT_FALSE(level.LoadMapData());
  EXPECT_EQ(level.MapData, nullptr);
}

TEST_F(CatalogueTest, CopyTakesFourFieldsAndDumpWritesOneLine) {
  LevelStageData src;
  src.LevelTime = 12.5f;
  src.StageID = "s";
  src.LevelNum = 7;
  src.StarNum = 2;
  src.IsLock = true;
  src.Reward = true;
  src.useToolCount = 4;
  src.ConfigurePath = "M";
  LevelStageData dst;
  dst.Copy(src);
  EXPECT_FLOAT_EQ(dst.LevelTime, 12.5f);
  EXPECT_EQ(dst.StageID, "s");
  EXPECT_EQ(dst.LevelNum, 7);
  EXPECT_EQ(dst.StarNum, 2);
  // The source holds non-default values in these four fields, so finding defaults here shows that
  // Copy does not carry them over.
  EXPECT_FALSE(dst.IsLock);
  EXPECT_FALSE(dst.Reward);
  EXPECT_EQ(dst.useToolCount, 0);
  EXPECT_EQ(dst.ConfigurePath, "");
  // Capturing starts right before Dump, so the comparison with a one-element list also proves that
  // nothing else is logged at this level.
  engine::LogCapture log;
  src.Dump();
  EXPECT_EQ(log.Texts('I'), (std::vector<std::string>{"LevelStageData StageID:s LevelNum:7 StarNum:2 LevelTime:12.5"}));
}

}  // namespace
