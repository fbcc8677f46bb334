// Undo and redo through the board's own controls: matches by pointer presses, the bomb and the
// shuffle tools, the keys.
#include <algorithm>
#include <tuple>

#include "board/board_history.h"
#include "catalogue/level_stage_data.h"
#include "engine/input.h"
#include "screens/ui_game_result.h"
#include "tests/board/board_fixture.h"

namespace boardtest {
namespace {

// Faces and cells of the board, in an order of their own, with each node's place checked against
// its cell: what the player sees.
using Seen = std::vector<std::tuple<int, int, int, int, bool>>;

// Gives the board a LevelStageData of its own, so the tests can read how many tools were counted.
class BoardHistoryTest : public BoardFixture {
 protected:
  void SetUp() override {
    BoardFixture::SetUp();
    history = parts.history;
    ASSERT_NE(history, nullptr);
    board->m_LevelData = &level;
  }
  void TearDown() override {
    // The level is a member of this fixture, so the board lets go of it before the base class
    // tears the rest down.
    board->m_LevelData = nullptr;
    BoardFixture::TearDown();
  }

  // 16 tiles on two layers: 12 below, 4 lying across them.
  std::shared_ptr<DMapData> TwoLayers() {
    std::vector<TileAt> tiles = Row(6, 0);
    for (TileAt t : Row(6, 2)) tiles.push_back(t);
    for (TileAt t : std::vector<TileAt>{{1, 0, 2}, {1, 0, 6}, {1, 2, 2}, {1, 2, 6}}) tiles.push_back(t);
    return MakeMap(tiles);
  }

  // Checks that every tile stands at canvas origin + tile size * cell + layer offset * layer, then
  // returns the board as comparable values. Including IsFree means a rebuilt board with wrong
  // neighbours compares unequal even when faces and cells match.
  Seen Look() {
    Seen seen;
    for (MahjongElement* t : board->TileUsedList) {
      engine::Vec3 p = t->GetNode().LocalPosition();
      float x = board->CanvasBeginX + board->TileWidth * t->CurRC.col + board->TileLayerOffsetX * t->LayerIndex;
      float y = board->CanvasBeginY + board->TileHeight * t->CurRC.row + board->TileLayerOffsetY * t->LayerIndex;
      EXPECT_NEAR(p.x, x, 1e-4f);
      EXPECT_NEAR(p.y, y, 1e-4f);
      seen.emplace_back(t->LayerIndex, t->CurRC.row, t->CurRC.col, t->ID, IsFree(t));
    }
    // Undo may rebuild the tiles in another list order; sorting makes two equal boards compare
    // equal regardless.
    std::sort(seen.begin(), seen.end());
    return seen;
  }
  // HasPending matters here: an undo asked for during a removal is accepted at once but carried
  // out later, so the other conditions alone could hold too early.
  bool Idle() {
    return board->GameStarted() && !board->IsShuffling() && !board->IsBombing() && board->EliminatingCount == 0 &&
           !history->HasPending();
  }
  // A failed ASSERT in a helper returns from the helper only; the calling test carries on with the
  // failure recorded.
  void Settle() { ASSERT_TRUE(StepUntil([&] { return Idle(); }, 10)); }
  void MatchByPresses() {
    auto [a, b] = FreePair();
    ASSERT_TRUE(a && b);
    Press(a);
    Press(b);
    ASSERT_TRUE(StepUntil([&] { return board->EliminatingCount == 0; }, 10));  // the last one ends the game
  }
  // Holds all the keys down together for one step, so Ctrl and a letter arrive as a chord. The
  // second step lets the release be seen before the next call presses again.
  void Keys(std::initializer_list<int> keys) {
    engine::Input& in = scene.GetInput();
    for (int k : keys) in.PressKey(k);
    scene.Step(kStep);
    for (int k : keys) in.ReleaseKey(k);
    scene.Step(kStep);
  }

  BoardHistory* history = nullptr;
  LevelStageData level;
};

TEST_F(BoardHistoryTest, UndoAndRedoAcrossAMatchAShuffleAndABombGiveBackTheRecordedBoards) {
  StoringData::SetValue<int32_t>("Shuffle", 1, true);
  StoringData::SetValue<int32_t>("Bomb", 1, true);
  Play(TwoLayers());
  // The index into seen equals the history cursor: 0 is the deal, 1 the match, 2 the shuffle, 3
  // the bomb. The tile counts run 16, 14, 14, 2.
  std::vector<Seen> seen{Look()};
  EXPECT_FALSE(history->CanUndo());

  MatchByPresses();
  seen.push_back(Look());
  board->OnClickShuffle();
  Settle();
  seen.push_back(Look());
  board->OnClickBomb();
  Settle();
  seen.push_back(Look());
  ASSERT_EQ(seen[1].size(), 14u);
  ASSERT_EQ(seen[3].size(), 2u) << "a bomb of six pairs leaves one pair of sixteen tiles less two";
  ASSERT_EQ(history->States().size(), 4u) << "a bomb is one step";
  EXPECT_EQ(level.useToolCount, 2);

  for (int k = 2; k >= 0; --k) {
    ASSERT_TRUE(history->Undo());
    Settle();
    EXPECT_EQ(Look(), seen[k]) << "undo to step " << k;
  }
  EXPECT_FALSE(history->Undo()) << "nothing before the deal";
  EXPECT_EQ(history->UndoCount(), 3);
  // The shuffle and the bomb made 2, and three undos bring it to 5.
  EXPECT_EQ(level.useToolCount, 5) << "each undo counts as a tool";
  for (int k = 1; k <= 3; ++k) {
    ASSERT_TRUE(history->Redo());
    Settle();
    EXPECT_EQ(Look(), seen[k]) << "redo to step " << k << ": the board the step made, never a new deal";
  }
  EXPECT_FALSE(history->Redo());
  EXPECT_EQ(StoringData::GetValue<int32_t>("Shuffle", 9), 0) << "undo gives no stock back";
  EXPECT_EQ(StoringData::GetValue<int32_t>("Bomb", 9), 0);
}

TEST_F(BoardHistoryTest, TheBoardAfterAnUndoPlaysOnAndANewStepDropsTheRedo) {
  Play(TwoLayers());
  Seen dealt = Look();
  MatchByPresses();
  MatchByPresses();
  // Ctrl+Z twice: back to the deal; the rebuilt tiles answer to presses with the right neighbours.
  Keys({engine::KeyCtrl, 'z'});
  Settle();
  Keys({engine::KeyCtrl, 'z'});
  Settle();
  EXPECT_EQ(Look(), dealt);
  EXPECT_TRUE(TouchOn());
  Keys({engine::KeyCtrl, 'y'});
  Settle();
  // Two matches put the cursor at 2, two undos at 0, and one redo at 1, with one more step still
  // open to redo.
  EXPECT_EQ(history->Cursor(), 1u);
  Keys({'z'});
  EXPECT_EQ(history->Cursor(), 1u) << "z alone is no undo";
  MatchByPresses();
  EXPECT_FALSE(history->CanRedo()) << "a new step replaces what could have been redone";
  while (!Won() && FreePair().first) MatchByPresses();
  EXPECT_TRUE(Won()) << "the board rebuilt by undo is played out to the end";
  EXPECT_FALSE(UIGameResult::GradeStars(true, level.useToolCount, 1, 100)[1]) << "won with undo: no 'no tool' star";
}

TEST_F(BoardHistoryTest, AnUndoAskedDuringARemovalWaitsAndIsRefusedDuringAShuffle) {
  Play(TwoLayers());
  Seen dealt = Look();
  auto [a, b] = FreePair();
  Press(a);
  Press(b);
  // Makes sure the pair is still on its way out, so that the undo below really is the delayed
  // kind.
  ASSERT_GT(board->EliminatingCount, 0);
  EXPECT_TRUE(history->Undo());
  Settle();
  EXPECT_EQ(Look(), dealt) << "taken once the pair had gone";

  board->Shuffle();
  ASSERT_TRUE(board->IsShuffling());
  EXPECT_FALSE(history->Undo());
  Settle();
  // The undo went back to the deal, so the shuffle replaced the undone match as step 1: two
  // states, the deal and the shuffled board.
  EXPECT_EQ(history->States().size(), 2u);
  EXPECT_EQ(history->Cursor(), 1u);
}

TEST_F(BoardHistoryTest, TheHistoryIsBoundedAndANewDealStartsAfresh) {
  Play(TwoLayers());
  // Five steps more than the history holds, so the oldest ones must drop out.
  for (size_t i = 0; i < BoardHistory::MaxSteps + 5; ++i) {
    board->Shuffle();
    Settle();
  }
  // There is one state more than there are steps, since the board before the first kept step is
  // needed to undo it.
  EXPECT_EQ(history->States().size(), BoardHistory::MaxSteps + 1);
  int undos = 0;
  while (history->Undo()) {
    Settle();
    ++undos;
  }
  EXPECT_EQ(undos, static_cast<int>(BoardHistory::MaxSteps));
  // After the loop every kept step could be redone, so this deal has something to clear.
  Play(TwoLayers());
  EXPECT_EQ(history->States().size(), 1u);
  EXPECT_FALSE(history->CanRedo());
}

}  // namespace
}  // namespace boardtest
