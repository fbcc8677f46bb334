// The play test: the map as drawn is dealt on the real board, plays itself to a cleared board, and
// a saved map is one the validator and the game accept.
#include <gtest/gtest.h>

#include "board/tile_map_controller.h"
#include "editor/game_controller.h"
#include "editor_fixture.h"
#include "tests/program_run.h"

namespace editortest {
namespace {

class PlayTestTest : public EditorFixture {
 protected:
  // Ten tiles: two rows of four, and two lying across them.
  void DrawLevel() {
    for (int row : {10, 12})
      for (int col : {4, 6, 8, 10}) PlaceNewTile(row, col);
    ClickButton("AddLayer");
    PlaceNewTile(11, 5);
    PlaceNewTile(11, 9);
    ASSERT_EQ(CountText(), "10");
  }
  // Steps until `done` or `seconds` of game time have passed.
  template <class F>
  bool RunUntil(F done, float seconds) {
    for (int i = 0; i < static_cast<int>(seconds * 60); ++i) {
      if (done()) return true;
      Frame();
    }
    return done();
  }
  engine::Button* PlayButton(const std::string& name) {
    return Control("GameRoot/PlayCanvas/Root/PlayBar/" + name);
  }
};

TEST_F(PlayTestTest, TheDrawnMapPlaysItselfToAClearedBoardAndTheEditorComesBack) {
  DrawLevel();
  ASSERT_NE(built.game, nullptr);
  TileMapController* board = built.game->TileMapControllerScript;
  ASSERT_NE(board, nullptr);

  ClickButton("Play");
  EXPECT_FALSE(built.editorRoot->ActiveSelf());
  EXPECT_TRUE(built.gameRoot->ActiveSelf());
  ASSERT_TRUE(RunUntil([&] { return board->TileUsedList.size() == 10; }, 1));
  Click(PlayButton("Auto"));
  EXPECT_TRUE(board->IsAutoEliminate);
  int frames = 0;
  ASSERT_TRUE(RunUntil([&] { ++frames; return built.game->IsCleared(); }, 60));
  // Five pairs, each removed after the one before it has flown off.
  EXPECT_GT(frames, 5 * 20);
  Frame();
  EXPECT_EQ(built.game->PlayStatus->text, "Board cleared");

  Click(PlayButton("Back"));
  EXPECT_TRUE(built.editorRoot->ActiveSelf());
  EXPECT_FALSE(built.gameRoot->ActiveSelf());
  EXPECT_EQ(CountText(), "10");
}

TEST_F(PlayTestTest, LeavingWhileTheDealFliesInAndPlayingAgainStartsAFreshBoard) {
  DrawLevel();
  TileMapController* board = built.game->TileMapControllerScript;
  ClickButton("Play");
  RunUntil([] { return false; }, 0.5f);
  Click(PlayButton("Back"));
  EXPECT_TRUE(built.editorRoot->ActiveSelf());
  RunUntil([] { return false; }, 3);
  EXPECT_TRUE(board->TileUsedList.empty());

  ClickButton("Auto");  // play with automatic play from the editor's bar
  ASSERT_TRUE(RunUntil([&] { return board->TileUsedList.size() == 10; }, 1));
  EXPECT_TRUE(RunUntil([&] { return built.game->IsCleared(); }, 60));
}

TEST_F(PlayTestTest, AMapWithAnOddTileCountComesBackToTheEditorWithTheReason) {
  PlaceNewTile(10, 4);
  PlaceNewTile(10, 6);
  PlaceNewTile(10, 8);
  ClickButton("Play");
  ASSERT_TRUE(RunUntil([&] { return built.editorRoot->ActiveSelf(); }, 1));
  EXPECT_NE(ResultText().find("3 tiles"), std::string::npos) << ResultText();
  EXPECT_EQ(CountText(), "3");
}

// A copy of the shipped data whose first level is the map the editor saved.
TEST_F(PlayTestTest, ASavedMapPassesTheValidatorAndPlaysInTheGame) {
  DrawLevel();
  Type(editor->InputFileName, "Editor level");
  SaveAs("spring_01");
  ASSERT_TRUE(fs::exists(folder / "spring_01.json"));

  // A data folder of one package of one level: the map the editor saved.
  fs::path data = folder / "data";
  fs::create_directories(data / "Config");
  fs::create_directories(data / "Map");
  for (const char* dir : {"Data", "Tiles", "UI", "Sounds", "fonts", "Thumnail", "packagethumnail"})
    fs::copy(fs::path(MAHJONG_DATA_DIR) / dir, data / dir, fs::copy_options::recursive);
  fs::copy_file(fs::path(MAHJONG_DATA_DIR) / "Config" / "MahjongConfigure.csv", data / "Config" / "MahjongConfigure.csv");
  WriteFile(data / "Config" / "AllLevels.csv",
            "ID,LevelName,ConfigurePath,UnlockStar,UnlockPrice\r\n1,Spring,Config/Level_Spring,0,0\r\n");
  for (const char* list : {"Level_Spring", "Level_Easy", "Level_Normal", "Level_Hard"})
    WriteFile(data / "Config" / (std::string(list) + ".csv"), "1,spring_01\r\n");
  fs::copy_file(folder / "spring_01.json", data / "Map" / "spring_01.json");

  auto validate = testrun::RunProgram("mahjong-validate", "--data '" + data.string() + "' --quiet --tries 50");
  EXPECT_EQ(validate.exitCode, 0) << validate.output;
  EXPECT_NE(validate.output.find("1 maps checked"), std::string::npos) << validate.output;

  // The game starts it as its first level and plays it out by itself.
  auto game = testrun::RunProgram("mahjong", "--headless --autoplay --frames 3600 --seed 3 --data '" + data.string() +
                                                 "' --profile '" + (folder / "profile").string() + "'");
  EXPECT_EQ(game.exitCode, 0) << game.output;
  EXPECT_NE(game.output.find("AutoEliminate: level 001 cleared"), std::string::npos) << game.output;

  // The board reads the file the way it reads a level's map, and plays it out.
  TileMapController* board = built.game->TileMapControllerScript;
  ASSERT_NE(board, nullptr);
  built.editorRoot->SetActive(false);
  built.gameRoot->SetActive(true);
  board->IsAutoEliminate = true;
  ASSERT_TRUE(board->LoadData((data / "Map" / "spring_01.json").string()));
  EXPECT_EQ(board->TileUsedList.size(), 10u);
  EXPECT_TRUE(RunUntil([&] { return board->TileUsedList.empty() && board->EliminatingCount == 0; }, 60));
}

}  // namespace
}  // namespace editortest
