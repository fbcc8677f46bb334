// Data files that no reader can hold: the configuration record and maps are reported as
// unreadable, never thrown out of start-up.
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include <gtest/gtest.h>

#include "catalogue/d_data_manager.h"
#include "catalogue/level_stage_data.h"
#include "engine/log.h"
#include "engine/preferences.h"
#include "engine/resources.h"
#include "player/storing_data.h"

namespace {

namespace fs = std::filesystem;

// Gives each test an empty resource root on disk, so that texts too extreme to keep as data files
// can be generated by the test itself. TearDown restores the default root before deleting the
// folder, so the root never names a folder that is gone.
class DamagedDataTest : public ::testing::Test {
 protected:
  void SetUp() override {
    engine::Log::SetStderr(false);
    engine::Preferences::ResetForTests();
    DDataManager::Data.reset();
    // The process id keeps test programs running at the same time out of each other's folder.
    dir_ = fs::temp_directory_path() / ("damaged_data_" + std::to_string(getpid()));
    fs::remove_all(dir_);
    // Opening an output stream does not create folders, so without these two calls the writes
    // would fail silently.
    fs::create_directories(dir_ / "Data");
    fs::create_directories(dir_ / "Map");
    engine::Resources::SetRoot(dir_.string());
  }
  void TearDown() override {
    DDataManager::Data.reset();
    StoringData::Data.reset();
    engine::Resources::SetRoot(MAHJONG_DEFAULT_DATA_DIR);
    engine::Preferences::ResetForTests();
    fs::remove_all(dir_);
  }
  // The stream is a temporary, so the file is flushed and closed at the end of the statement,
  // before any reader opens it.
  void Write(const std::string& path, const std::string& text) { std::ofstream(dir_ / path, std::ios::binary) << text; }
  fs::path dir_;
};

}  // namespace

TEST_F(DamagedDataTest, ConfigurationThatCannotBeHeldIsUnreadable) {
  // The value 1e400 lies beyond the double range of about 1.8e308, and the third text nests 5000
  // arrays. One such value makes the whole record unreadable, even where the other fields are
  // fine.
  const std::string cases[] = {
      R"({"Path_AllLevelConfigure":"Levels/All","Bomb_AutoPairCount":1e400})",
      R"({"Level_Common_Reward_Gold":-1e400,"Path_AllLevelConfigure":"Levels/All"})",
      R"({"LevelData":)" + std::string(5000, '[') + std::string(5000, ']') + R"(,"Bomb_AutoPairCount":2})",
  };
  for (const std::string& text : cases) {
    SCOPED_TRACE(text.substr(0, 80));
    Write("Data/Data.json", text);
    engine::LogCapture log;
    ASSERT_NO_THROW(DDataManager::Init());
    EXPECT_EQ(DDataManager::Data, nullptr);
    EXPECT_EQ(log.Count("configuration record Data/Data does not read", 'E'), 1);
    ASSERT_NE(StoringData::Data, nullptr) << "the player store is loaded all the same";
    EXPECT_EQ(DDataManager::GetData<int32_t>("Bomb_AutoPairCount", 6), 0);
  }
}

TEST_F(DamagedDataTest, MapThatCannotBeHeldDoesNotLoad) {
  Write("Map/Huge.json", R"({"MapName":"huge","MaxRow":1e400,"MaxCol":8})");
  Write("Map/Deep.json", R"({"ListLayerData":)" + std::string(5000, '[') + std::string(5000, ']') + R"(,"MaxRow":4})");
  for (const char* path : {"Huge", "Deep"}) {
    SCOPED_TRACE(path);
    LevelStageData level;
    level.ConfigurePath = path;
    engine::LogCapture log;
    // Starts as true so that a false afterwards can only come from the call.
    bool loaded = true;
    ASSERT_NO_THROW(loaded = level.LoadMapData());
    EXPECT_FALSE(loaded);
    EXPECT_EQ(level.MapData, nullptr);
  }
}
