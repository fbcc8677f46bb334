// The board played through its touch input and its operations, over small maps built in code and
// the shipped levels.
#include <algorithm>
#include <map>

#include "board/model/mahjong_solution.h"
#include "board/no_match_tips.h"
#include "catalogue/d_package_configure.h"
#include "catalogue/level_stage_data.h"
#include "engine/render/sprite_renderer.h"
#include "flow/msg_event.h"
#include "support/pool_manager.h"
#include "tests/board/board_fixture.h"

namespace boardtest {
namespace {

using TileMapControllerTest = BoardFixture;

// Deals are random, so tests that depend on a match or a mismatch set the faces themselves after
// the deal. With the default suit, two tiles differ just by their face value.
void SetFace(MahjongElement* t, VeduzevOrovo::MahJongTile tile,
             VeduzevOrovo::MahJongType type = VeduzevOrovo::MahJongType::Dot) {
  t->_MahjongType = type;
  t->_MahjongTile = tile;
}

TEST_F(TileMapControllerTest, EntryFliesInDarkensBlockedTilesThenStartsTheGame) {
  engine::LogCapture log;
  // Row(4) lays four tiles in layer 0, row 0, at columns 0, 2, 4 and 6, because a tile spans two
  // columns. The map is kept in the fixture, so it outlives the loading call.
  map = MakeMap(Row(4));
  ASSERT_TRUE(board->LoadDataByMapData(map.get()));
  ASSERT_EQ(board->TileUsedList.size(), 4u);
  EXPECT_FALSE(TouchOn()) << "no touches while the tiles fly in";
  EXPECT_EQ(gameStarts, 0);
  // Both ends of the row are free, the two in the middle blocked.
  EXPECT_EQ(board->CurFreeTileList.size(), 2u);
  ASSERT_TRUE(StepUntil([&] { return gameStarts == 1; }, 5));
  EXPECT_TRUE(log.Contains("ColorCount:2"));
  EXPECT_TRUE(TouchOn());
  EXPECT_EQ(FindTile(0, 0, 2)->_ViewRenderer->color, MahjongElement::LockColor);
  EXPECT_EQ(FindTile(0, 0, 0)->_ViewRenderer->color, engine::Color::White());
  // Every tile is at its own cell: x from the column, y from the row, z from the layer.
  MahjongElement* last = FindTile(0, 0, 6);
  // TileWidth is the step of one column, so the fourth tile, at column 6, lies six steps from
  // CanvasBeginX. Row 0 adds nothing to y.
  EXPECT_FLOAT_EQ(last->GetNode().LocalPosition().x, board->CanvasBeginX + board->TileWidth * 6);
  EXPECT_FLOAT_EQ(last->GetNode().LocalPosition().y, board->CanvasBeginY);
  // The extra frames give a second start the time to show up, if one were still scheduled.
  Steps(120);
  EXPECT_EQ(gameStarts, 1) << "the game starts once";
}

TEST_F(TileMapControllerTest, TouchesSelectMoveAndKeepTheSelection) {
  Play(MakeMap(Row(4)));
  MahjongElement* left = FindTile(0, 0, 0);
  MahjongElement* right = FindTile(0, 0, 6);
  MahjongElement* blocked = FindTile(0, 0, 2);
  // The ends get different faces, so the second press moves the selection. Equal faces would
  // remove the pair and the checks below would fail.
  SetFace(left, VeduzevOrovo::MahJongTile::Tile1);
  SetFace(right, VeduzevOrovo::MahJongTile::Tile2);

  Press(blocked);
  EXPECT_TRUE(board->SelectedList.empty()) << "a blocked tile is not selected";
  Press(left);
  ASSERT_EQ(board->SelectedList.size(), 1u);
  EXPECT_TRUE(left->IsSelectShown());
  Press(left);
  ASSERT_EQ(board->SelectedList.size(), 1u) << "the selected tile stays selected";
  EXPECT_EQ(board->SelectedList[0], left);
  Press(right);
  ASSERT_EQ(board->SelectedList.size(), 1u);
  EXPECT_EQ(board->SelectedList[0], right);
  EXPECT_FALSE(left->IsSelectShown());
  EXPECT_EQ(board->TileUsedList.size(), 4u);
  EXPECT_EQ(GlobalData::SharedInstance().CurGameTime, 0) << "touches do not restart the game";
  EXPECT_EQ(gameStarts, 1);
}

TEST_F(TileMapControllerTest, AMatchFreesNeighboursAtOnceAndTheWinWaitsForBothAnimations) {
  // Two tiles on top of a row of two: the lower ones are free only when the upper pair has gone.
  Play(MakeMap({{0, 0, 0}, {0, 0, 2}, {1, 0, 0}, {1, 0, 2}}));
  // The top two are the only free tiles at the start, so a clearing order has to begin with them.
  // That is why the test can count on their matching without setting faces.
  MahjongElement* topA = FindTile(1, 0, 0);
  MahjongElement* topB = FindTile(1, 0, 2);
  MahjongElement* low = FindTile(0, 0, 0);
  ASSERT_TRUE(topA && topB && low);
  ASSERT_TRUE(topA->CompareTo(*topB)) << "a solvable deal gives the top pair one face";
  EXPECT_FALSE(IsFree(low));

  Press(topA);
  Press(topB);
  // The count is of tiles, not pairs: 2 for the first pair, then 4 once the second pair leaves as
  // well. The tiles drop out of TileUsedList at the match itself, not when their animation ends.
  EXPECT_EQ(board->EliminatingCount, 2);
  EXPECT_EQ(board->TileUsedList.size(), 2u);
  EXPECT_TRUE(IsFree(low)) << "the tiles below are free as soon as the pair starts leaving";
  EXPECT_EQ(low->_ViewRenderer->color, engine::Color::White());
  EXPECT_TRUE(topA->IsEliminate);
  EXPECT_FALSE(topA->IsCanSelect()) << "a tile being removed is never free";

  // No frame is stepped between the two matches, so both removals are certain to overlap.
  Press(low);
  MahjongElement* other = FindTile(0, 0, 2);
  Press(other);
  EXPECT_TRUE(board->TileUsedList.empty());
  EXPECT_EQ(board->EliminatingCount, 4);
  // An empty TileUsedList is not yet a win. The game ends when EliminatingCount is back at 0.
  EXPECT_TRUE(board->GameStarted()) << "not won while removals are still running";
  ASSERT_TRUE(StepUntil([&] { return board->EliminatingCount == 0; }, 3));
  EXPECT_TRUE(Won());
  EXPECT_FALSE(board->GameStarted());
  EXPECT_FALSE(TouchOn());
}

TEST_F(TileMapControllerTest, RemovalSwingsBothTilesToTheMeetingPointAboveEveryLayer) {
  Play(MakeMap(Row(2)));
  MahjongElement* a = FindTile(0, 0, 0);
  MahjongElement* b = FindTile(0, 0, 2);
  // The midpoint is taken before the presses, since the match moves both tiles to another parent
  // and starts to animate their positions.
  float mid = (a->GetNode().LocalPosition().x + b->GetNode().LocalPosition().x) / 2;
  Press(b);  // the tile selected first is the left one when x is equal or smaller; here b is right
  Press(a);
  // These changes come with the match, before any frame: the tile hangs under EliminateRoot and
  // its collider is off, so it takes no more presses.
  EXPECT_EQ(a->GetNode().Parent(), board->EliminateRoot);
  EXPECT_TRUE(a->_MJTrailing->ActiveSelf());
  EXPECT_FALSE(a->_Collider->ActiveSelf());
  // Mid-swing the left tile is out to the left of its landing point.
  StepSeconds(0.35f);
  // The swing first carries each tile outwards, past its landing point by more than one unit,
  // before bringing it in.
  EXPECT_LT(a->GetNode().LocalPosition().x, mid - board->TileWidth / 2 - 1.0f);
  EXPECT_GT(b->GetNode().LocalPosition().x, mid + board->TileWidth / 2 + 1.0f);
  StepSeconds(0.3f);
  // After 0.65 seconds in all, both have landed half a TileWidth either side of the midpoint,
  // which puts them side by side.
  EXPECT_NEAR(a->GetNode().LocalPosition().x, mid - board->TileWidth / 2, 1e-4);
  EXPECT_NEAR(b->GetNode().LocalPosition().x, mid + board->TileWidth / 2, 1e-4);
  EXPECT_TRUE(a->_MJBlast->ActiveSelf());
  EXPECT_FALSE(a->_ViewRenderer->Enabled()) << "the face gives way to the blast";
  ASSERT_TRUE(StepUntil([&] { return board->EliminatingCount == 0; }, 1));
  EXPECT_FALSE(a->GetNode().ActiveSelf()) << "back in the pool";
}

TEST_F(TileMapControllerTest, SoundsOfSelectionMatchRemovalAndWin) {
  Play(MakeMap(Row(4)));
  MahjongElement* left = FindTile(0, 0, 0);
  MahjongElement* right = FindTile(0, 0, 6);
  SetFace(left, VeduzevOrovo::MahJongTile::Tile3);
  SetFace(right, VeduzevOrovo::MahJongTile::Tile4);
  // The entry may have played sounds of its own; clearing here makes the counts below start with
  // the first press.
  audio->ClearPlayed();
  Press(left);
  Press(right);
  EXPECT_EQ(Played("choose"), 2) << "a selection moved to another face plays twice";
  EXPECT_EQ(Played("eliminate"), 0);
  // The ends made a pair: the one touched second lies on the left and lands with the sound.
  SetFace(left, VeduzevOrovo::MahJongTile::Tile4);
  // The right tile is still selected and the left now has its face, so this press makes a pair.
  // The match sound is expected at once, the landing sound only after the flight.
  Press(left);
  EXPECT_EQ(Played("eliminate"), 1);
  ASSERT_TRUE(StepUntil([&] { return board->EliminatingCount == 0; }, 2));
  EXPECT_EQ(Played("brick"), 1) << "one landing sound a pair, from the left tile";
  EXPECT_EQ(Played("win"), 0);
  // These two match although no face was set for them. In a row of four only the ends are free at
  // first, so a solvable deal pairs the ends with each other and leaves the middle two as a pair.
  Press(FindTile(0, 0, 2));
  Press(FindTile(0, 0, 4));
  ASSERT_TRUE(StepUntil([&] { return board->EliminatingCount == 0; }, 2));
  EXPECT_EQ(Played("brick"), 2);
  EXPECT_EQ(Played("win"), 1);
  EXPECT_TRUE(Won());
}

TEST_F(TileMapControllerTest, WithoutTheBlockingRuleEveryTileCanBeMatched) {
  Play(MakeMap({{0, 0, 0}, {0, 0, 2}, {0, 0, 4}, {1, 0, 2}}, /*lock=*/false));
  EXPECT_EQ(board->CurFreeTileList.size(), 4u);
  // This tile has neighbours on both sides and one on top, so under the blocking rule it could not
  // be chosen.
  MahjongElement* under = FindTile(0, 0, 2);
  ASSERT_NE(under, nullptr);
  MahjongElement* partner = nullptr;
  // The partner may be any of the other three tiles, as the deal is random; a solvable deal gives
  // every face an even number of tiles.
  for (MahjongElement* t : board->TileUsedList)
    if (t != under && t->CompareTo(*under)) partner = t;
  ASSERT_NE(partner, nullptr);
  Press(partner);
  board->doTouchMahjong(under, false, nullptr);  // under the top tile: the pointer would hit the top one
  EXPECT_EQ(board->EliminatingCount, 2);
  ASSERT_TRUE(StepUntil([&] { return board->EliminatingCount == 0; }, 2));
  // Neighbour lists hold plain pointers. A link left behind would point at a node that the pool
  // may lend out again for another cell.
  for (MahjongElement* t : board->TileUsedList)
    for (MahjongElement* d : t->NearDown) EXPECT_NE(d, under) << "no link to a tile back in the pool";
}

TEST_F(TileMapControllerTest, TheTopmostTileUnderThePointerIsTouched) {
  Play(MakeMap({{0, 0, 0}, {0, 0, 2}, {1, 0, 0}, {1, 0, 2}}, /*lock=*/false));
  // With the blocking rule off, the lower tile could be selected too. So it is the choice of the
  // topmost hit that decides here, not the rule about free tiles.
  MahjongElement* top = FindTile(1, 0, 0);
  Press(top);
  ASSERT_EQ(board->SelectedList.size(), 1u);
  EXPECT_EQ(board->SelectedList[0], top);
}

TEST_F(TileMapControllerTest, HintFramesAFreePairAndTheNextTouchClearsIt) {
  StoringData::SetValue<int32_t>("Hint", 2, true);
  int reflash = 0;
  center->addEventListener(MsgEvent::Msg_ReflashTool,
                           DAdodaDuda::OnNotificationDelegate(this, "tool", [&](const auto&) { ++reflash; }));
  LevelStageData level;
  // The level lives on this test's stack while the board belongs to the fixture, so the pointer is
  // set back to null at the end.
  board->m_LevelData = &level;
  std::vector<TileAt> tiles = Row(3, 0);
  for (TileAt t : Row(3, 2)) tiles.push_back(t);
  Play(MakeMap(tiles));
  // Free: the four ends. One free pair (the left ends), the right ends of other faces.
  MahjongElement* pairA = FindTile(0, 0, 0);
  MahjongElement* pairB = FindTile(0, 2, 0);
  MahjongElement* other = FindTile(0, 0, 4);
  // Rows 0 and 2 each have a blocked tile at column 2, leaving four free ends. With faces 5, 5, 6
  // and 7 there is exactly one pair that the hint can pick.
  SetFace(pairA, VeduzevOrovo::MahJongTile::Tile5);
  SetFace(pairB, VeduzevOrovo::MahJongTile::Tile5);
  SetFace(other, VeduzevOrovo::MahJongTile::Tile6);
  SetFace(FindTile(0, 2, 4), VeduzevOrovo::MahJongTile::Tile7);
  // Selecting a tile outside the pair first shows that the hint replaces an earlier selection and
  // does not add to it.
  Press(other);
  audio->ClearPlayed();
  board->OnClickTips();
  EXPECT_EQ(Played("pair"), 1);
  EXPECT_EQ(StoringData::GetValue<int32_t>("Hint", 0), 1);
  EXPECT_EQ(reflash, 1);
  EXPECT_EQ(level.useToolCount, 1);
  ASSERT_EQ(board->SelectedList.size(), 2u) << "the earlier selection gives way to the hinted pair";
  EXPECT_FALSE(other->IsSelectShown());
  MahjongElement* hinted0 = board->SelectedList[0];
  MahjongElement* hinted1 = board->SelectedList[1];
  // The order inside the hinted pair is left open, so both are accepted.
  EXPECT_TRUE((hinted0 == pairA && hinted1 == pairB) || (hinted0 == pairB && hinted1 == pairA));
  EXPECT_TRUE(hinted0->IsSelectShown() && hinted1->IsSelectShown());
  Press(other);
  ASSERT_EQ(board->SelectedList.size(), 1u);
  EXPECT_EQ(board->SelectedList[0], other);
  EXPECT_FALSE(hinted0->IsSelectShown());
  EXPECT_FALSE(hinted1->IsSelectShown());

  // The calls below must leave the counters at 1: without stock there is neither a message nor a
  // counted use.
  StoringData::SetValue<int32_t>("Hint", 0, true);
  board->OnClickTips();
  EXPECT_EQ(reflash, 1) << "an empty stock does nothing";
  EXPECT_EQ(level.useToolCount, 1);
  board->m_LevelData = nullptr;
}

// Eight tiles are four pairs, fewer than the six a bomb may take, so the bomb has to stop when the
// board runs empty and not wait for two more pairs.
TEST_F(TileMapControllerTest, BombOfSixPairsClearsAnEightTileBoardThenEnds) {
  StoringData::SetValue<int32_t>("Bomb", 1, true);
  // Covered tiles too: a bomb takes any pair.
  Play(MakeMap({{0, 0, 0}, {0, 0, 2}, {0, 0, 4}, {0, 0, 6}, {0, 2, 0}, {0, 2, 2}, {1, 0, 2}, {1, 2, 0}}));
  Press(board->CurFreeTileList[0]);  // a selection is cleared first
  board->OnClickBomb();
  EXPECT_TRUE(board->IsBombing());
  EXPECT_EQ(StoringData::GetValue<int32_t>("Bomb", 0), 0);
  // The bomb has more pairs to take, but just the first is in flight. The next ones follow as the
  // frames are stepped.
  EXPECT_EQ(board->EliminatingCount, 2) << "one pair at a time";
  ASSERT_TRUE(StepUntil([&] { return !board->IsBombing(); }, 10));
  EXPECT_TRUE(Won());
  board->OnClickBomb();
  EXPECT_FALSE(board->IsBombing()) << "no stock, no bomb";
}

TEST_F(TileMapControllerTest, ToolsWaitUntilTheTilesHaveLanded) {
  StoringData::SetValue<int32_t>("Bomb", 2, true);
  StoringData::SetValue<int32_t>("Shuffle", 2, true);
  map = MakeMap(Row(4));
  ASSERT_TRUE(board->LoadDataByMapData(map.get()));
  // A few frames in, the tiles are still flying. A tool used now would act on tiles that the entry
  // animation is moving.
  Steps(5);
  board->OnClickBomb();
  board->OnClickShuffle();
  EXPECT_FALSE(board->IsBombing() || board->IsShuffling());
  EXPECT_EQ(StoringData::GetValue<int32_t>("Bomb", 0), 2) << "nothing spent";
  EXPECT_EQ(StoringData::GetValue<int32_t>("Shuffle", 0), 2);
  // Refused tools must not disturb the entry either, or the game would never start.
  ASSERT_TRUE(StepUntil([&] { return gameStarts == 1; }, 5)) << "the entry still ends with the game start";
  EXPECT_NEAR(board->MahjongWidth, 1.4f, 1e-4) << "measured from the tile picture";
}

TEST_F(TileMapControllerTest, BombTileWithoutPartnerDrawsAmongPairedTiles) {
  Play(MakeMap(Row(4)));
  // Give one tile a face nobody else has; the bomb must still remove a real pair.
  MahjongElement* odd = board->TileUsedList[0];
  for (MahjongElement* t : board->TileUsedList)
    if (t != odd) {
      t->_MahjongType = VeduzevOrovo::MahJongType::Dot;
      t->_MahjongTile = VeduzevOrovo::MahJongTile::Tile1;
    }
  odd->_MahjongType = VeduzevOrovo::MahJongType::Wind;
  // Seven seeds vary the draw, so that the tile without a partner is likely to be drawn at some
  // point. The call must then still settle on two others.
  for (uint64_t s = 1; s < 8; ++s) {
    engine::Random::Seed(s);
    MahjongElement *a = nullptr, *b = nullptr;
    board->GetUnrestrictedPari(a, b);
    ASSERT_TRUE(a && b);
    EXPECT_TRUE(a != odd && b != odd && a != b);
  }
  // The lines below overwrite the suits of the first three tiles, `odd` being TileUsedList[0].
  // Only TileUsedList[3] keeps the value 3 given here.
  for (MahjongElement* t : board->TileUsedList) t->_MahjongType = static_cast<VeduzevOrovo::MahJongType>(3 + (t == odd));
  MahjongElement *a = nullptr, *b = nullptr;
  odd->_MahjongType = VeduzevOrovo::MahJongType::Flower;
  board->TileUsedList[1]->_MahjongType = VeduzevOrovo::MahJongType::Season;
  board->TileUsedList[2]->_MahjongType = VeduzevOrovo::MahJongType::Dragon;
  board->GetUnrestrictedPari(a, b);
  EXPECT_TRUE(!a && !b) << "no pair at all: nothing drawn";
}

// Faces on the board as a count per (suit, face).
std::map<std::pair<int, int>, int> FaceCounts(const std::vector<MahjongElement*>& tiles) {
  // Counting by face makes the comparison independent of the order of the list, which a shuffle is
  // free to change.
  std::map<std::pair<int, int>, int> counts;
  for (MahjongElement* t : tiles) ++counts[{static_cast<int>(t->_MahjongType), static_cast<int>(t->_MahjongTile)}];
  return counts;
}

TEST_F(TileMapControllerTest, ShuffleKeepsTheFacesHoldsTouchesOffAndStaysSolvable) {
  StoringData::SetValue<int32_t>("Shuffle", 1, true);
  LevelStageData level;
  board->m_LevelData = &level;
  std::vector<TileAt> tiles = Row(6, 0);
  for (TileAt t : Row(6, 2)) tiles.push_back(t);
  // Row(4, 4) supplies just the columns; the tiles go to layer 1, row 1, at columns 1, 3, 5 and 7.
  // Shifted by one cell both ways, the first covers a corner of each lower tile at rows 0 and 2,
  // columns 0 and 2. In all there are 6 + 6 + 4 = 16 tiles.
  for (TileAt t : Row(4, 4)) tiles.push_back({1, 4 - 3, t.col + 1});
  Play(MakeMap(tiles));
  auto before = FaceCounts(board->TileUsedList);
  // gameStarts keeps counting through the test and a shuffle ends with another start, so the end
  // is seen as a rise above this value.
  int starts = gameStarts;
  board->OnClickShuffle();
  EXPECT_TRUE(board->IsShuffling());
  EXPECT_FALSE(TouchOn()) << "touches are held off while the tiles fly out";
  // The default of 9 differs from the expected 0, so a missing entry could not pass for a spent
  // stock.
  EXPECT_EQ(StoringData::GetValue<int32_t>("Shuffle", 9), 0);
  EXPECT_EQ(level.useToolCount, 1);
  // This goes past the pointer input, which is off already, and shows that the operation itself
  // refuses touches during a shuffle.
  board->doTouchMahjong(board->CurFreeTileList[0], false, nullptr);
  EXPECT_TRUE(board->SelectedList.empty());
  ASSERT_TRUE(StepUntil([&] { return gameStarts > starts; }, 5));
  EXPECT_FALSE(board->IsShuffling());
  EXPECT_TRUE(TouchOn());
  EXPECT_EQ(board->TileUsedList.size(), 16u);
  EXPECT_EQ(FaceCounts(board->TileUsedList), before) << "the same faces, pair for pair";
  for (auto [face, n] : before) EXPECT_EQ(n % 2, 0);
  // Solvable: play the free pairs to the end (the reshuffle leaves a clearing order).
  for (int guard = 0; guard < 20 && !board->TileUsedList.empty(); ++guard) {
    // Eight pairs clear the 16 tiles, so 20 turns are enough, and the limit keeps a failing board
    // from looping forever.
    auto [a, b] = FreePair();
    ASSERT_TRUE(a && b) << "stuck after a shuffle";
    Press(a);
    Press(b);
    ASSERT_TRUE(StepUntil([&] { return board->EliminatingCount == 0; }, 2));
    if (board->IsShuffling()) ASSERT_TRUE(StepUntil([&] { return !board->IsShuffling(); }, 5));
  }
  board->m_LevelData = nullptr;
}

// Two pairs placed so that the free tiles never match: the upper tile of each stack covers the
// partner of the other stack's free tile.
struct NoMoveBoard {
  std::vector<TileAt> tiles{{0, 0, 0}, {1, 0, 0}, {0, 0, 4}, {1, 0, 4}};
};

void MakeNoMove(TileMapController* board) {
  // Faces: the two upper tiles differ, each matching the tile under the other.
  auto setFace = [](MahjongElement* t, int f) {
    t->_MahjongType = VeduzevOrovo::MahJongType::Dot;
    t->_MahjongTile = static_cast<VeduzevOrovo::MahJongTile>(f);
  };
  // The loop sets every tile on the board, including any outside the two stacks. Tests that add a
  // further pair must therefore give it its face after this call.
  for (MahjongElement* t : board->TileUsedList) {
    bool upper = t->LayerIndex == 1;
    bool left = t->CurRC.col == 0;
    // Upper left gets 1 and lower left 2; upper right gets 2 and lower right 1. The free upper
    // tiles show 1 and 2 and do not match, and each one's partner lies covered in the other stack.
    setFace(t, (upper == left) ? 1 : 2);
  }
}

TEST_F(TileMapControllerTest, NoMoveLeftShufflesFromStock) {
  StoringData::SetValue<int32_t>("Shuffle", 2, true);
  std::vector<TileAt> tiles = NoMoveBoard{}.tiles;
  // The extra pair in row 4 stands clear of the stacks and is the one move available. Taking it
  // leaves exactly the board without moves.
  tiles.push_back({0, 4, 0});
  tiles.push_back({0, 4, 2});
  Play(MakeMap(tiles));
  MakeNoMove(board);
  MahjongElement* a = FindTile(0, 4, 0);
  MahjongElement* b = FindTile(0, 4, 2);
  a->_MahjongType = b->_MahjongType = VeduzevOrovo::MahJongType::Wind;
  a->_MahjongTile = b->_MahjongTile = VeduzevOrovo::MahJongTile::TileEast;
  engine::LogCapture log;
  int starts = gameStarts;
  Press(a);
  Press(b);
  ASSERT_TRUE(StepUntil([&] { return board->EliminatingCount == 0; }, 2));
  // The log shows the stock before it is spent, 2, and the stored value afterwards is 1.
  EXPECT_TRUE(log.Contains("OnClickShuffle :2"));
  EXPECT_EQ(StoringData::GetValue<int32_t>("Shuffle", 0), 1);
  // The shuffle is already running when the last removal ends, with no press in between: the
  // search for moves belongs to the end of the removal.
  EXPECT_TRUE(board->IsShuffling());
  EXPECT_FALSE(TouchOn());
  ASSERT_TRUE(StepUntil([&] { return gameStarts > starts; }, 5));
  // The shuffle deals the remaining four tiles again and brings none back.
  EXPECT_EQ(board->TileUsedList.size(), 4u);
  EXPECT_TRUE(FreePair().first) << "the new deal has a free pair";
}

TEST_F(TileMapControllerTest, ABombIsNotInterruptedByTheNoMoveRule) {
  // Between its pairs the board may have no free pair; the bomb goes on and the stock is kept.
  StoringData::SetValue<int32_t>("Shuffle", 2, true);
  // The seeds vary the order in which the bomb takes its pairs. When the Wind pair goes first, the
  // two stacks remain without a free match, which is the moment this test is about.
  for (uint64_t s = 1; s <= 6; ++s) {
    // Every bomb spends one from the stock, so each turn has to refill it.
    StoringData::SetValue<int32_t>("Bomb", 1, true);
    engine::Random::Seed(s);
    std::vector<TileAt> tiles = NoMoveBoard{}.tiles;
    tiles.push_back({0, 4, 0});
    tiles.push_back({0, 4, 2});
    Play(MakeMap(tiles));
    MakeNoMove(board);
    MahjongElement* a = FindTile(0, 4, 0);
    MahjongElement* b = FindTile(0, 4, 2);
    a->_MahjongType = b->_MahjongType = VeduzevOrovo::MahJongType::Wind;
    a->_MahjongTile = b->_MahjongTile = VeduzevOrovo::MahJongTile::TileEast;
    board->OnClickBomb();
    bool shuffled = false;
    // Shuffling is noted on every check, since a shuffle that began and ended during the bomb
    // would be gone by the time the wait is over.
    ASSERT_TRUE(StepUntil([&] {
      shuffled = shuffled || board->IsShuffling();
      return !board->IsBombing();
    }, 10));
    EXPECT_FALSE(shuffled) << "seed " << s;
    // Six tiles are three pairs, within the reach of one bomb, so the board ends empty and won.
    EXPECT_TRUE(Won()) << "seed " << s;
    EXPECT_EQ(StoringData::GetValue<int32_t>("Shuffle", 0), 2) << "seed " << s;
  }
}

TEST_F(TileMapControllerTest, NoMoveLeftWithoutStockKeepsTouchesOff) {
  // The same board as in the test with stock, but now nothing can be spent when the moves run out.
  StoringData::SetValue<int32_t>("Shuffle", 0, true);
  std::vector<TileAt> tiles = NoMoveBoard{}.tiles;
  tiles.push_back({0, 4, 0});
  tiles.push_back({0, 4, 2});
  Play(MakeMap(tiles));
  MakeNoMove(board);
  MahjongElement* a = FindTile(0, 4, 0);
  MahjongElement* b = FindTile(0, 4, 2);
  a->_MahjongType = b->_MahjongType = VeduzevOrovo::MahJongType::Wind;
  a->_MahjongTile = b->_MahjongTile = VeduzevOrovo::MahJongTile::TileEast;
  Press(a);
  Press(b);
  ASSERT_TRUE(StepUntil([&] { return board->EliminatingCount == 0; }, 2));
  EXPECT_FALSE(TouchOn());
  EXPECT_FALSE(board->IsShuffling());
  EXPECT_EQ(StoringData::GetValue<int32_t>("Shuffle", 9), 0);
  // More frames pass to show that no later step turns the touches on again by itself.
  Steps(30);
  EXPECT_FALSE(TouchOn()) << "the no-moves screen decides what happens next";
}

TEST_F(TileMapControllerTest, ShowHudPostsTheLevelNumberWithThreeDigits) {
  std::string title, root;
  center->addEventListener(MsgEvent::Msg_UpdateMainPanel,
                           DAdodaDuda::OnNotificationDelegate(this, "title", [&](const DAdodaDuda::Notification& n) {
                             title = n.Get<std::string>("Title");
                             root = n.Get<std::string>("Root");
                           }));
  LevelStageData level;
  // LevelNum counts from 0 while the title counts from 1 and is padded to three digits: 6 becomes
  // 7, shown as "007".
  level.LevelNum = 6;
  board->m_LevelData = &level;
  board->ShowHUD();
  EXPECT_EQ(title, "007");
  EXPECT_EQ(root, "PlayRoot");
  board->m_LevelData = nullptr;
}

TEST_F(TileMapControllerTest, UnplayableLevelsLeaveNoBoard) {
  engine::LogCapture log;
  LevelStageData missing;
  missing.ConfigurePath = "no_such_level";
  board->PlayGame(&missing);
  EXPECT_TRUE(board->TileUsedList.empty());
  EXPECT_TRUE(log.Contains("The map of this level is missing: Map/no_such_level", 'E'));

  // Three tiles can't be split into pairs, so the load reports false and leaves no tiles behind.
  auto odd = MakeMap(Row(3));
  EXPECT_FALSE(board->LoadDataByMapData(odd.get()));
  EXPECT_TRUE(board->TileUsedList.empty());
  // Time passes to show that a refused load has not left an entry running which would start the
  // game later.
  Steps(60);
  EXPECT_EQ(gameStarts, 0);
  EXPECT_FALSE(TouchOn());
}

TEST_F(TileMapControllerTest, TheDealsRepairLeavesTheLevelsMapAsDesigned) {
  // One tile on another: the backwards play dead-ends at once and the repair moves a tile aside.
  auto stacked = MakeMap({{0, 0, 4}, {1, 0, 4}});
  // The map's text form covers all that it stores, so comparing it finds a change to any stored
  // tile.
  std::string before = stacked->ToJson();
  // The same map is loaded again each time, as when a level is replayed. A repair written into it
  // would show after the first turn and be the starting point of the next.
  for (int replay = 0; replay < 3; ++replay) {
    ASSERT_TRUE(board->LoadDataByMapData(stacked.get()));
    ASSERT_EQ(board->TileUsedList.size(), 2u);
    EXPECT_EQ(stacked->ToJson(), before) << "replay " << replay;
  }
  // Had no repair taken place, an unchanged map would prove nothing. The lower tile is covered by
  // the only other one, so there are never two free tiles to pair.
  EXPECT_GT(MahjongSolution::LastStats().repairs, 0) << "the case needs the repair";
}

TEST_F(TileMapControllerTest, PooledTilesComeBackClean) {
  Play(MakeMap(Row(2)));
  MahjongElement* a = FindTile(0, 0, 0);
  Press(a);
  Press(FindTile(0, 0, 2));
  ASSERT_TRUE(StepUntil([&] { return board->EliminatingCount == 0; }, 2));
  // A row of -1 marks a tile that has no cell, so a pooled tile can't be taken for one on the
  // board.
  EXPECT_EQ(a->CurRC.row, -1);
  // The pool may hand out a different idle tile than `a`. The checks therefore describe the state
  // any pooled tile should be in once it is switched on.
  engine::Node* again = DAdodaDuda::PoolManager::SharedInstance->GetObject("MahjongElement");
  ASSERT_NE(again, nullptr);
  again->SetActive(true);
  auto* e = again->GetComponent<MahjongElement>();
  EXPECT_TRUE(e->_ViewRenderer->Enabled());
  EXPECT_EQ(e->_ViewRenderer->color, engine::Color::White());
  EXPECT_TRUE(e->NearLeft.empty() && e->NearUp.empty() && e->NearDown.empty() && e->NearRight.empty());
  EXPECT_FALSE(e->IsEliminate);
  EXPECT_TRUE(e->_Collider->ActiveSelf());
  EXPECT_FALSE(e->_MJBlast->ActiveSelf());
  DAdodaDuda::PoolManager::SharedInstance->Recycle(again);
}

// Plays a level by pointer presses on free pairs until it is won (shuffles from stock included).
void PlayToWin(BoardFixture& f, TileMapController* board, const std::function<void(MahjongElement*)>& press,
               const std::function<bool(const std::function<bool()>&, float)>& until) {
  // The limit ends a game that makes no progress. An ASSERT that fails in here leaves just this
  // helper, so the callers still check the win themselves.
  for (int guard = 0; guard < 400 && !board->TileUsedList.empty(); ++guard) {
    // After the wait the turn starts over, because a shuffle changes the faces and a pair found
    // earlier may no longer match.
    if (board->IsShuffling() || !board->GameStarted()) {
      ASSERT_TRUE(until([&] { return board->GameStarted() && !board->IsShuffling(); }, 10));
      continue;
    }
    MahjongElement *a = nullptr, *b = nullptr;
    board->GetPair(a, b);
    // Finding no pair isn't final while removals are running, since the shuffle is decided when
    // they end. After the wait the board must be shuffling or empty; anything else is a dead end.
    if (!a) {
      ASSERT_TRUE(until([&] { return board->EliminatingCount == 0; }, 3));
      ASSERT_TRUE(board->IsShuffling() || board->TileUsedList.empty()) << "stuck without a shuffle";
      continue;
    }
    // The next pair is pressed without waiting for this one to leave, so removals overlap as they
    // would with a quick player.
    press(a);
    press(b);
  }
  // The loop ends as soon as the last pair leaves the list, but the win comes only after its
  // animation.
  ASSERT_TRUE(until([&] { return board->EliminatingCount == 0; }, 3));
  (void)f;
}

TEST_F(TileMapControllerTest, TheFirstShippedLevelIsWonByPointerPresses) {
  // Careless play can run out of moves even on a solvable deal, so the stock is filled well enough
  // for the automatic shuffles.
  StoringData::SetValue<int32_t>("Shuffle", 50, true);
  LevelStageData* first = DDataManager::GetFirstLevel();
  ASSERT_NE(first, nullptr);
  ASSERT_TRUE(first->LoadMapData());
  GlobalData::SharedInstance().CurrentPackageData = DDataManager::GetPackgeDataFromLevelData(*first);
  int before = gameStarts;
  board->PlayGame(first);
  ASSERT_TRUE(StepUntil([&] { return gameStarts > before; }, 10));
  size_t tiles = board->TileUsedList.size();
  EXPECT_GT(tiles, 0u);
  PlayToWin(*this, board, [&](MahjongElement* t) { Press(t); },
            [&](const std::function<bool()>& d, float s) { return StepUntil(d, s); });
  EXPECT_TRUE(Won());
  EXPECT_EQ(first->useToolCount, 0);
}

TEST_F(TileMapControllerTest, AutomaticPlayClearsEveryLevelOfTheFirstPackage) {
  // The stock is set once for the whole package, so it has to last through every level.
  StoringData::SetValue<int32_t>("Shuffle", 999, true);
  LevelStageData* first = DDataManager::GetFirstLevel();
  ASSERT_NE(first, nullptr);
  DPackageConfigure* package = DDataManager::GetPackgeDataFromLevelData(*first);
  ASSERT_NE(package, nullptr);
  GlobalData::SharedInstance().CurrentPackageData = package;
  // From here the board makes its own moves; the test just steps frames and waits for each win.
  board->IsAutoEliminate = true;
  for (const auto& level : package->ListStageLevel) {
    ASSERT_TRUE(level->LoadMapData()) << level->ConfigurePath;
    // A new capture for each level keeps the line about one level from satisfying the check for
    // another.
    engine::LogCapture log;
    board->PlayGame(level.get());
    ASSERT_FALSE(board->TileUsedList.empty()) << level->ConfigurePath;
    EXPECT_TRUE(StepUntil([&] { return Won() && !board->IsShuffling(); }, 600)) << level->ConfigurePath;
    // The log uses the same numbering as the title: LevelNum 0 is reported as level 001.
    EXPECT_TRUE(log.Contains("AutoEliminate: level " + engine::Format("{0:D3}", level->LevelNum + 1) + " cleared"));
  }
}

}  // namespace
}  // namespace boardtest
