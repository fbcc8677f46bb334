// The board that knows whether it can still be won: the notice on a board made unwinnable, and the
// safe hint followed by pointer presses to a win on the shipped levels.
#include "board/board_history.h"
#include "board/board_winnable_watch.h"
#include "catalogue/d_data_configure.h"
#include "catalogue/d_level.h"
#include "catalogue/d_package_configure.h"
#include "catalogue/level_stage_data.h"
#include "screens/u_board_extras.h"
#include "tests/board/board_fixture.h"

namespace boardtest {
namespace {

class BoardWatchTest : public BoardFixture {
 protected:
  void SetUp() override {
    BoardFixture::SetUp();
    watch = parts.watch;
    ASSERT_NE(watch, nullptr);
    notice = UUnwinnableNotice::Build(*scene.CreateNode("Overlays"));
  }
  bool Answered() { return watch->Current() != BoardWinnableWatch::Answer::Pending; }
  bool Idle() {
    return board->GameStarted() && !board->IsShuffling() && !board->IsBombing() && board->EliminatingCount == 0 &&
           !parts.history->HasPending();
  }

  BoardWinnableWatch* watch = nullptr;
  UUnwinnableNotice* notice = nullptr;
};

TEST_F(BoardWatchTest, ABoardThatCanNoLongerBeWonShowsTheNoticeAndUndoTakesItAway) {
  // A pair lying on itself can never be matched; two free pairs beside it keep moves on the board.
  Play(MakeMap({{0, 0, 0}, {1, 0, 0}, {0, 0, 4}, {0, 0, 8}, {0, 0, 12}, {0, 0, 16}}, true, 4, 20));
  MahjongElement* under = FindTile(0, 0, 0);
  MahjongElement* over = FindTile(1, 0, 0);
  MahjongElement *b1 = FindTile(0, 0, 4), *b2 = FindTile(0, 0, 8), *c1 = FindTile(0, 0, 12), *c2 = FindTile(0, 0, 16);
  ASSERT_TRUE(under && over && b1 && b2 && c1 && c2);
  // Faces of our own: the solver goes by the id, the matching rule by suit and face.
  auto face = [](MahjongElement* t, int32_t id, VeduzevOrovo::MahJongTile tile) {
    t->ID = id;
    t->_MahjongType = VeduzevOrovo::MahJongType::Bamboo;
    t->_MahjongTile = tile;
  };
  face(under, 9001, VeduzevOrovo::MahJongTile::Tile1);
  face(over, 9001, VeduzevOrovo::MahJongTile::Tile1);
  face(b1, 9002, VeduzevOrovo::MahJongTile::Tile2);
  face(b2, 9002, VeduzevOrovo::MahJongTile::Tile2);
  face(c1, 9003, VeduzevOrovo::MahJongTile::Tile3);
  face(c2, 9003, VeduzevOrovo::MahJongTile::Tile3);

  engine::LogCapture log;
  Press(b1);
  Press(b2);
  ASSERT_TRUE(StepUntil([&] { return Idle() && Answered(); }, 10));
  EXPECT_EQ(watch->Current(), BoardWinnableWatch::Answer::NotWinnable);
  Steps(1);
  EXPECT_TRUE(notice->IsShown()) << "shown as soon as the answer is known";
  EXPECT_TRUE(log.Contains("BoardWatch: the board can no longer be won", 'I'));
  MahjongElement *x = nullptr, *y = nullptr;
  EXPECT_FALSE(watch->SafePair(x, y)) << "no safe pair on a lost board";
  notice->Hide();
  Steps(2);
  EXPECT_FALSE(notice->IsShown()) << "closed, it stays closed for this board";
  notice->Show();
  board->GetNode().SetActive(false);  // the player went home
  Steps(1);
  EXPECT_FALSE(notice->IsShown()) << "the notice goes with the board";
  board->GetNode().SetActive(true);
  Steps(1);

  notice->OnClickUndo();
  EXPECT_FALSE(notice->IsShown());
  ASSERT_TRUE(StepUntil([&] { return Idle(); }, 5));
  EXPECT_EQ(board->TileUsedList.size(), 6u) << "the undo brought the pair back";
  // Undo rebuilt the tiles from their recorded ids; ids outside the face table keep the pool's face,
  // so only the count is compared here.
}

TEST_F(BoardWatchTest, TheSafeHintFollowedByPressesWinsEveryLevelOfTheFirstTwoPackages) {
  StoringData::SetValue<int32_t>("Hint", 100000, true);
  std::vector<LevelStageData*> levels;
  ASSERT_TRUE(DDataManager::Data && DDataManager::Data->LevelData);
  const auto& packages = DDataManager::Data->LevelData->ListLevels;  // in play order
  ASSERT_GE(packages.size(), 2u);
  for (size_t p = 0; p < 2; ++p)
    for (const auto& level : packages[p]->ListStageLevel) levels.push_back(level.get());
  ASSERT_GE(levels.size(), 26u) << "two packages";
  int safeHints = 0, fallbacks = 0;
  for (LevelStageData* level : levels) {
    ASSERT_TRUE(level->LoadMapData()) << level->ConfigurePath;
    board->PlayGame(level);
    ASSERT_TRUE(StepUntil([&] { return board->GameStarted(); }, 20)) << level->ConfigurePath;
    while (!Won()) {
      ASSERT_TRUE(StepUntil([&] { return Idle() && Answered(); }, 30)) << level->ConfigurePath;
      ASSERT_NE(watch->Current(), BoardWinnableWatch::Answer::NotWinnable) << level->ConfigurePath;
      MahjongElement *a = nullptr, *b = nullptr;
      const bool safe = watch->SafePair(a, b);
      safe ? ++safeHints : ++fallbacks;
      board->OnClickTips();
      ASSERT_EQ(board->SelectedList.size(), 2u) << level->ConfigurePath;
      if (safe) EXPECT_TRUE(board->SelectedList[0] == a && board->SelectedList[1] == b);
      MahjongElement* h0 = board->SelectedList[0];
      MahjongElement* h1 = board->SelectedList[1];
      board->CleanSelect(0);
      Press(h0);
      Press(h1);
      ASSERT_TRUE(StepUntil([&] { return board->EliminatingCount == 0; }, 5));
    }
  }
  EXPECT_EQ(fallbacks, 0) << "every position of these levels is decided within the budget";
  EXPECT_GT(safeHints, 0);
}

}  // namespace
}  // namespace boardtest
