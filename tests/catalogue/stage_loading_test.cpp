/*
 * Covers the scene components that read the face table and the level path table, and the loading
 * of stages built on them. ReadLevelConfigure turns one text per difficulty into a list of map
 * paths. GlobalConfigure then walks those lists, loads each map, merges in the stored progress and
 * leaves the records in GlobalData, indexed by difficulty and then by level.
 */
#include <gtest/gtest.h>

#include "board/model/d_map_data.h"
#include "catalogue/global_configure.h"
#include "catalogue/global_data.h"
#include "catalogue/i_read_base_configure.h"
#include "catalogue/level_stage_data.h"
#include "catalogue/read_level_configure.h"
#include "engine/log.h"
#include "engine/preferences.h"
#include "engine/resources.h"
#include "engine/scene.h"
#include "engine/time.h"

namespace {

using VeduzevOrovo::MahJongTile;
using VeduzevOrovo::MahJongType;

// The scene is a member, so the components created by a test stay alive through TearDown and are
// destroyed with the fixture.
class StageLoadingTest : public ::testing::Test {
 protected:
  void SetUp() override {
    engine::Log::SetStderr(false);
    engine::Resources::SetRoot(std::string(MAHJONG_TEST_DATA_DIR) + "/faces");
    engine::Preferences::ResetForTests();
    GlobalData::ResetForTests();
  }
  void TearDown() override {
    engine::Resources::SetRoot(MAHJONG_DEFAULT_DATA_DIR);
    GlobalData::ResetForTests();
    engine::Preferences::ResetForTests();
  }
  // The path goes to the constructor and the table is read there, so ListData can be checked
  // without stepping the scene.
  IReadBaseConfigure* Faces(const std::string& path) {
    return scene.CreateNode("Faces")->AddComponent<IReadBaseConfigure>(path);
  }
  ReadLevelConfigure* Paths() {
    // The middle entry names a text that does not exist, which shows that a gap keeps its
    // difficulty number instead of moving the later ones down.
    return scene.CreateNode("Paths")->AddComponent<ReadLevelConfigure>(std::vector<LevelConfig>{
        {"Config/Easy", "Stage/Easy"}, {"Config/Missing", "Stage/None"}, {"Config/Hard", "Stage/Hard"}});
  }
  engine::Scene scene{"Stage"};
};

TEST_F(StageLoadingTest, FaceTableReadsEveryRowAtCreation) {
  IReadBaseConfigure* faces = Faces("Config/Faces");
  ASSERT_EQ(faces->ListData.size(), 4u);
  EXPECT_EQ(faces->ListData[2].ID, 10);
  EXPECT_EQ(faces->ListData[2].mahJongType, MahJongType::Wind);
  EXPECT_EQ(faces->ListData[2].mahJongTile, MahJongTile::TileEast);
  EXPECT_EQ(faces->ListData[2].SpritePath, "Tiles/east");

  // Another rate first, so that the check sees the table's own setting rather than the default.
  engine::Time::SetTargetFrameRate(30);
  // Creating the component also registers it as the default centre and sets the frame rate, with
  // no further call.
  GlobalConfigure* global = scene.CreateNode("Global")->AddComponent<GlobalConfigure>(faces, nullptr);
  EXPECT_EQ(GlobalConfigure::DefaultCenter(), global);
  EXPECT_EQ(engine::Time::TargetFrameRate(), 60);
  ASSERT_NE(global->GetMahjongData(MahJongType::Bamboo), nullptr);
  // Two entries carry this type, with ids 1 and 2, and the lookup by type returns the first of
  // them.
  EXPECT_EQ(global->GetMahjongData(MahJongType::Bamboo)->ID, 1);
  EXPECT_EQ(global->GetMahjongDataById(11)->mahJongTile, MahJongTile::TilePlum);
  EXPECT_EQ(global->GetMahjongDataById(99), nullptr);
  EXPECT_EQ(global->GetMahjongData(MahJongType::Season), nullptr);
  // The value placed here beforehand shows that ids are appended and the caller's list is not
  // cleared.
  std::vector<int32_t> ids{77};
  global->GetMahjongDataIDListByType(ids, MahJongType::Bamboo);
  EXPECT_EQ(ids, (std::vector<int32_t>{77, 1, 2}));
  global->GetMahjongDataIDListByType(ids, MahJongType::Dragon);
  EXPECT_EQ(ids, (std::vector<int32_t>{77, 1, 2})) << "a suit without entries changes nothing";

  // With the table detached, lookups return null and the id list stays as it was.
  global->readBaseConfigure = nullptr;
  EXPECT_EQ(global->GetMahjongData(MahJongType::Bamboo), nullptr);
  global->GetMahjongDataIDListByType(ids, MahJongType::Bamboo);
  EXPECT_EQ(ids.size(), 3u);

  // A face table that is destroyed counts as detached instead of being read after its end.
  global->readBaseConfigure = faces;
  scene.DestroyImmediate(&faces->GetNode());
  EXPECT_EQ(global->GetMahjongDataById(1), nullptr);
  global->GetMahjongDataIDListByType(ids, MahJongType::Bamboo);
  EXPECT_EQ(ids.size(), 3u);
}

// Rows before the failing one are kept and the rest of the table is abandoned. A header therefore
// leaves nothing, since it fails as row 1, while a fault in row 2 leaves one entry. A text that
// does not exist gives an empty table without an error from the reader.
TEST_F(StageLoadingTest, AFailingFaceRowStopsTheReading) {
  struct Case {
    const char* path;
    size_t kept;
  } cases[] = {{"Config/FacesHeader", 0}, {"Config/FacesBadName", 1}, {"Config/FacesShort", 1}, {"Config/Nothing", 0}};
  for (const Case& c : cases) {
    engine::LogCapture log;
    IReadBaseConfigure* faces = Faces(c.path);
    EXPECT_EQ(faces->ListData.size(), c.kept) << c.path;
    EXPECT_EQ(log.Count("", 'E'), std::string(c.path) == "Config/Nothing" ? 0 : 1) << c.path;
    if (c.kept) {
      EXPECT_EQ(log.Count(std::string(c.path) + " row 2", 'E'), 1) << c.path;
    }
  }
}

TEST_F(StageLoadingTest, PathTablePerDifficulty) {
  engine::LogCapture log;
  ReadLevelConfigure* paths = Paths();
  EXPECT_EQ(paths->GetDifficultyTotal(), 3);
  ASSERT_NE(paths->GetListLevelName(0), nullptr);
  EXPECT_EQ(*paths->GetListLevelName(0), (std::vector<std::string>{"Stage/Easy/e1", "Stage/Easy/e2", "Stage/Easy/e3"}));
  EXPECT_EQ(paths->GetListLevelName(1), nullptr) << "no text: no list";
  // The difficulty has an entry whose list is absent, which explains why the difficulty total is 3
  // although only two lists can be read.
  EXPECT_TRUE(paths->DictLevelPath.contains(1));
  EXPECT_EQ(*paths->GetListLevelName(2), (std::vector<std::string>{"Stage/Hard/h1"})) << "a one-cell row stops the text";
  EXPECT_EQ(log.Count("Config/Hard row 2", 'E'), 1);
  // Adds up the lists that exist: 3 for the first difficulty, none for the second and 1 for the
  // third, which makes 4.
  EXPECT_EQ(paths->GetLevelTotal(), 4);
  EXPECT_EQ(paths->GetListLevelName(7), nullptr);

  ReadLevelConfigure::PathList list = std::vector<std::string>{"kept"};
  paths->ReadLevelPath("R", "Config/Easy", list);
  // Reading appends to a list that is already there, so one kept entry and three new ones make 4.
  EXPECT_EQ(list->size(), 4u);
  ReadLevelConfigure::PathList none;
  paths->ReadLevelPath("R", "Config/Missing", none);
  EXPECT_FALSE(none.has_value());

  ReadLevelConfigure* empty = scene.CreateNode("Empty")->AddComponent<ReadLevelConfigure>();
  EXPECT_EQ(empty->GetLevelTotal(), 0);
  // The current size serves as the next key, which numbers the three lists 0, 1 and 2.
  for (int n : {40, 40, 20}) empty->DictLevelPath[static_cast<int>(empty->DictLevelPath.size())] =
                                 std::vector<std::string>(static_cast<size_t>(n), "x");
  EXPECT_EQ(empty->GetLevelTotal(), 100);
}

// The keys written here follow the difficulty_level_field pattern, so 0_1_star belongs to the
// second level of the first difficulty, listed as e2.
TEST_F(StageLoadingTest, StageLoadingFillsTheDifficultyListsWithStoredProgress) {
  engine::Preferences::SetInt("0_1_star", 3);
  engine::Preferences::SetFloat("0_1_time", 55.5f);
  engine::Preferences::SetInt("0_2_lock", 1);
  engine::Preferences::SetInt("2_0_lock", 1);
  GlobalConfigure* global = scene.CreateNode("Global")->AddComponent<GlobalConfigure>(nullptr, Paths());
  // Five lists stand in for an earlier load. Finding three afterwards shows that old lists are
  // replaced and not added to.
  GlobalData::SharedInstance().DLevelStageData.resize(5);
  engine::LogCapture log;
  // The lists are checked straight after this call, so the loading itself must not wait for a
  // later frame.
  global->LoadStageData();
  const auto& lists = GlobalData::SharedInstance().DLevelStageData;
  ASSERT_EQ(lists.size(), 3u) << "index = difficulty";
  ASSERT_EQ(lists[0].size(), 3u);
  EXPECT_TRUE(lists[1].empty());
  ASSERT_EQ(lists[2].size(), 1u);
  const LevelStageData& e2 = *lists[0][1];
  ASSERT_NE(e2.MapData, nullptr);
  EXPECT_EQ(e2.MapData->MapName, "e2");
  EXPECT_EQ(e2.LevelNum, 1);
  EXPECT_EQ(e2.StarNum, 3);
  EXPECT_FLOAT_EQ(e2.LevelTime, 55.5f);
  EXPECT_FALSE(e2.IsLock);
  // A level whose map is missing still gets its record and its stored lock. Leaving it out would
  // shift later levels away from the numbers used in their keys.
  EXPECT_TRUE(lists[0][2]->IsLock);
  EXPECT_EQ(lists[0][2]->MapData, nullptr) << "e3 is listed but missing";
  // The first level of a difficulty is open by default, so this lock can only come from the stored
  // key.
  EXPECT_TRUE(lists[2][0]->IsLock);
  EXPECT_EQ(lists[2][0]->StageID, "");
  EXPECT_EQ(log.Count("difficulty 1 has no level list", 'E'), 1);
  EXPECT_EQ(log.Count("Stage/Easy/e3", 'E'), 1);
  scene.Step(1.0f / 60);  // the routine's closing frame
}

TEST_F(StageLoadingTest, UnlockAllStageOpensEveryLevel) {
  engine::Preferences::SetInt("0_2_lock", 1);
  // The last argument switches on the unlocking of all stages, which has to win over the lock
  // stored for 0_2.
  GlobalConfigure* global = scene.CreateNode("Global")->AddComponent<GlobalConfigure>(nullptr, Paths(), true);
  global->LoadStageData();
  for (const auto& list : GlobalData::SharedInstance().DLevelStageData)
    for (const auto& level : list) EXPECT_FALSE(level->IsLock);
  // The loop above would also pass with no levels loaded, so this confirms that there was
  // something to check.
  EXPECT_EQ(GlobalData::SharedInstance().DLevelStageData[2].size(), 1u);
}

TEST_F(StageLoadingTest, WithoutAPathTableNothingLoads) {
  GlobalConfigure* global = scene.CreateNode("Global")->AddComponent<GlobalConfigure>();
  // Two lists are put in place first, because their survival shows that the call returns before
  // clearing anything.
  GlobalData::SharedInstance().DLevelStageData.resize(2);
  global->LoadStageData();
  EXPECT_EQ(GlobalData::SharedInstance().DLevelStageData.size(), 2u);
}

}  // namespace
