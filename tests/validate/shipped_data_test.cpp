// The game's own readers over the shipped data folder: what the validator approves is what the
// catalogue, the face table and the difficulty path table actually load.
#include <set>
#include <string>

#include <gtest/gtest.h>

#include "board/model/d_map_data.h"
#include "catalogue/d_data_configure.h"
#include "catalogue/i_read_base_configure.h"
#include "catalogue/read_level_configure.h"
#include "engine/log.h"
#include "engine/resources.h"

namespace {

class ShippedDataTest : public ::testing::Test {
 protected:
  void SetUp() override {
    engine::Log::SetStderr(false);
    // Every path in these tests, such as "Data/Data", is looked up below this folder.
    engine::Resources::SetRoot(MAHJONG_DEFAULT_DATA_DIR);
  }
  // The switch is shared by the whole process, so it is turned back on for tests that run later;
  // TearDown also runs when an ASSERT has ended the test early.
  void TearDown() override { engine::Log::SetStderr(true); }
};

TEST_F(ShippedDataTest, CatalogueLoadsEveryPackageAndEveryMap) {
  engine::LogCapture log;
  DDataConfigure config;
  auto read = engine::Resources::LoadJson("Data/Data", config);
  // Two separate failures: no result at all, and a result that carries an error text. The first
  // has to stop the test, because the next line reads through it.
  ASSERT_TRUE(read.has_value());
  ASSERT_TRUE(read->ok()) << read->error;
  // These are the shipped numbers themselves, so a deliberate change of the data has to be
  // repeated here.
  EXPECT_EQ(config.Level_Common_Reward_Gold, 3);
  EXPECT_EQ(config.Bomb_AutoPairCount, 6);
  EXPECT_EQ(config.NoMatch_CoinCost, 60);
  EXPECT_EQ(config.ToolAdsGetCountPerDay, 3);
  for (EObjectType type : {EObjectType::Gold, EObjectType::Hint, EObjectType::Bomb, EObjectType::Shuffle}) {
    const EObjectConfigure* object = config.GetObjectConfigure(type);
    ASSERT_NE(object, nullptr) << static_cast<int>(type);
  }

  config.LoadAllLevelConfigure();
  ASSERT_NE(config.LevelData, nullptr);
  const auto& packages = config.LevelData->ListLevels;
  // Must stop the test on a mismatch, because names has six entries and is indexed by p below.
  ASSERT_EQ(packages.size(), 6u);
  const char* names[] = {"Spring", "Bamboo", "Lotus", "Crane", "Jade", "Dragon"};
  // Below the first package's 0, so that the strict comparison also holds for it.
  int previousUnlock = -1;
  for (size_t p = 0; p < packages.size(); ++p) {
    const auto& package = *packages[p];
    EXPECT_EQ(package.LevelName, names[p]);
    EXPECT_GT(package.UnlockStar, previousUnlock) << package.LevelName << ": packages open by growing star totals";
    previousUnlock = package.UnlockStar;
    EXPECT_GE(package.ListStageLevel.size(), 20u) << package.LevelName;
    EXPECT_LE(package.ListStageLevel.size(), 30u) << package.LevelName;
    for (size_t i = 0; i < package.ListStageLevel.size(); ++i) {
      const auto& level = *package.ListStageLevel[i];
      // Levels are numbered from 0 within each package and in list order, without gaps.
      EXPECT_EQ(level.LevelNum, static_cast<int>(i));
      EXPECT_NE(DMapData::Load(level.ConfigurePath), nullptr) << level.ConfigurePath;
    }
  }
  EXPECT_EQ(packages[0]->UnlockStar, 0) << "the first package is open from the start";
  // The message is built only when the check fails, so [0] is not read from an empty list.
  EXPECT_TRUE(log.Texts('E').empty()) << log.Texts('E')[0];
}

TEST_F(ShippedDataTest, FirstLevelIsGentleAndLastLevelsAreFullBoards) {
  auto first = DMapData::Load("spring_01");
  ASSERT_NE(first, nullptr);
  size_t firstTiles = 0;
  // The tiles of a board are spread over its layers and have to be summed.
  for (const auto& layer : first->ListLayerData) firstTiles += layer.ListRowCell.size();
  EXPECT_LE(firstTiles, 16u);
  EXPECT_EQ(first->ListLayerData.size(), 1u);

  auto last = DMapData::Load("dragon_30");
  ASSERT_NE(last, nullptr);
  size_t lastTiles = 0;
  for (const auto& layer : last->ListLayerData) lastTiles += layer.ListRowCell.size();
  EXPECT_EQ(lastTiles, 144u);
  EXPECT_EQ(last->ListLayerData.size(), 5u);
  EXPECT_TRUE(last->LockMiddle);
}

TEST_F(ShippedDataTest, FaceTableHoldsEveryFaceOfTheSevenSuits) {
  engine::LogCapture log;
  IReadBaseConfigure faces("Config/MahjongConfigure");
  faces.ReadConfigure();
  EXPECT_TRUE(log.Texts('E').empty());
  ASSERT_EQ(faces.ListData.size(), 42u);
  // A set drops repeats: 42 rows and 42 different ids together mean that no id is used twice.
  std::set<int> ids;
  for (const auto& f : faces.ListData) ids.insert(f.ID);
  EXPECT_EQ(ids.size(), 42u);
  // Indexed by the suit's number; the counts add up to 42, the size of the table, so no face is
  // left outside these suits.
  const int perSuit[7] = {9, 9, 9, 4, 3, 4, 4};
  for (int suit = 0; suit < 7; ++suit) {
    std::vector<int32_t> list;
    faces.GetMahjongDataIDByType(list, static_cast<VeduzevOrovo::MahJongType>(suit));
    EXPECT_EQ(static_cast<int>(list.size()), perSuit[suit]) << "suit " << suit;
  }
}

TEST_F(ShippedDataTest, DifficultyListsNameShippedMaps) {
  engine::LogCapture log;
  // The order of this list sets the difficulty number: 0 is easy, 1 normal, 2 hard.
  ReadLevelConfigure table({{"Config/Level_Easy", "Map"}, {"Config/Level_Normal", "Map"}, {"Config/Level_Hard", "Map"}});
  table.ReadConfigure();
  EXPECT_TRUE(log.Texts('E').empty());
  ASSERT_EQ(table.GetDifficultyTotal(), 3);
  for (int d = 0; d < 3; ++d) {
    const auto* paths = table.GetListLevelName(d);
    ASSERT_NE(paths, nullptr) << d;
    // Needed beside the next check, since an empty list would pass it: 0 % 4 is 0.
    EXPECT_FALSE(paths->empty());
    // 12 maps make three pages; with 14 the last two would not be shown.
    EXPECT_EQ(paths->size() % 4, 0u) << "the difficulty screen shows only full pages of four";
    for (const std::string& path : *paths) EXPECT_TRUE(engine::Resources::LoadText(path).has_value()) << path;
  }
}

}  // namespace
