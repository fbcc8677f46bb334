#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <memory>

#include "board/model/mahjong_solution.h"
#include "board/model/reference/reference_deal.h"
#include "board_test_support.h"
#include "engine/log.h"
#include "engine/random.h"

using board_test::FakeBoard;
using board_test::Faces;
using board_test::Layers;

namespace {

class ShuffleTest : public ::testing::Test {
 protected:
  void SetUp() override { engine::Log::SetStderr(false); }
  void TearDown() override { engine::Log::SetStderr(true); }
  engine::LogCapture log;
};

std::map<int32_t, int> Counts(const PresentedTileList& tiles) {
  std::map<int32_t, int> counts;
  for (const PresentedTile* t : tiles) ++counts[t->TileID()];
  return counts;
}

// A dealt pyramid with the first `removed` pairs of its clearing order taken off.
FakeBoard PartlyPlayedPyramid(uint64_t seed, int removedPairs) {
  auto map = board_test::LoadFixtureMap("pyramid144");
  std::vector<LayerData> data = map->ListLayerData;
  engine::Random::Seed(seed);
  MahjongBaseDataList dealt;
  EXPECT_TRUE(MahjongSolution::GenerateData(dealt, data, Faces(42), 99, 99, 1, true));
  std::vector<bool> keep(dealt.size(), true);
  const auto& order = MahjongSolution::LastRemovalOrder();
  for (int k = 0; k < 2 * removedPairs; ++k) keep[order[k]] = false;
  return FakeBoard::From(dealt, &keep);
}

TEST_F(ShuffleTest, FaceListHoldsOneEntryPerPair) {
  FakeBoard board;
  int ids[] = {5, 3, 5, 3, 3, 3, 8};  // 8 has no pair
  for (int i = 0; i < 7; ++i) board.Add(ids[i], 0, 2, 2 + 2 * i);
  std::vector<int32_t> list;
  MahjongSolution::GetMahjongIDList(board.list, list);
  // Walking from the last tile: 8, then 3, then 5.
  EXPECT_EQ(list, (std::vector<int32_t>{3, 3, 5}));
}

TEST_F(ShuffleTest, KeepsTheFacesOfASmallBoard) {
  FakeBoard board;
  int ids[] = {1, 1, 2, 2, 2, 2};
  for (int i = 0; i < 6; ++i) board.Add(ids[i], 0, 2, 2 + 2 * i);
  for (uint64_t seed = 1; seed <= 30; ++seed) {
    engine::Random::Seed(seed);
    MahjongBaseDataList shuffled;
    ASSERT_TRUE(MahjongSolution::NormalShuffle(board.list, shuffled, 1, 99, 99));
    EXPECT_EQ(board_test::FaceCounts(shuffled), (std::map<int32_t, int>{{1, 2}, {2, 4}}));
    ASSERT_TRUE(board_test::ReplayClears(shuffled, MahjongSolution::LastRemovalOrder()));
    // Record i belongs to presented tile size - 1 - i.
    for (size_t i = 0; i < shuffled.size(); ++i)
      EXPECT_TRUE(shuffled[i].CurRC.CompareTo(board.list[board.list.size() - 1 - i]->TileCell()));
  }
}

TEST_F(ShuffleTest, ReshuffledBoardsStaySolvablePairForPair) {
  for (uint64_t seed = 1; seed <= 60; ++seed) {
    FakeBoard board = PartlyPlayedPyramid(seed, static_cast<int>(seed % 50));
    auto before = Counts(board.list);
    MahjongBaseDataList shuffled;
    ASSERT_TRUE(MahjongSolution::NormalShuffle(board.list, shuffled, 5, 99, 99)) << seed;
    ASSERT_EQ(board_test::FaceCounts(shuffled), before) << seed;
    ASSERT_TRUE(board_test::ReplayClears(shuffled, MahjongSolution::LastRemovalOrder())) << seed;
  }
}

TEST_F(ShuffleTest, FastReshuffleMatchesTheRecordByRecordOne) {
  for (uint64_t seed = 1; seed <= 20; ++seed) {
    FakeBoard a = PartlyPlayedPyramid(seed, 10), b = PartlyPlayedPyramid(seed, 10);
    MahjongBaseDataList fast, slow;
    engine::Random::Seed(seed * 7);
    ASSERT_TRUE(MahjongSolution::NormalShuffle(a.list, fast, 5, 99, 99));
    engine::Random::Seed(seed * 7);
    ASSERT_TRUE(ReferenceDeal::NormalShuffle(b.list, slow, 5, 99, 99));
    ASSERT_TRUE(board_test::SameGraph(fast, slow)) << seed;
  }
}

TEST_F(ShuffleTest, RepeatedReshufflesFollowTheirBoard) {
  // The board is reshuffled again and again, as a player does, with boards of other sizes and
  // deals in between: every reshuffle is the one the record-by-record form makes of the board as it
  // now is, faces included.
  const int removedPairs[] = {10, 10, 11, 3, 30};
  uint64_t seed = 0;
  for (int removed : removedPairs) {
    ++seed;
    FakeBoard a = PartlyPlayedPyramid(seed, removed), b = PartlyPlayedPyramid(seed, removed);
    for (int round = 0; round < 3; ++round) {
      MahjongBaseDataList fast, slow;
      engine::Random::Seed(seed * 10 + round);
      ASSERT_TRUE(MahjongSolution::NormalShuffle(a.list, fast, 5, 99, 99));
      engine::Random::Seed(seed * 10 + round);
      ASSERT_TRUE(ReferenceDeal::NormalShuffle(b.list, slow, 5, 99, 99));
      ASSERT_TRUE(board_test::SameGraph(fast, slow)) << removed << " round " << round;
      ASSERT_TRUE(board_test::ReplayClears(fast, MahjongSolution::LastRemovalOrder())) << removed;
      // The board shows the new faces: record i belongs to presented tile size - 1 - i.
      const size_t n = a.list.size();
      for (size_t i = 0; i < n; ++i) {
        a.owned[n - 1 - i]->SetID(fast[i].ID);
        b.owned[n - 1 - i]->SetID(slow[i].ID);
      }
    }
  }
}

TEST_F(ShuffleTest, UnreachedTilesKeepTheirFaces) {
  // Face 9 has one tile only: the face list holds one pair fewer than the board, and the tile the
  // play does not reach keeps the face it had.
  FakeBoard board;
  board.Add(4, 0, 2, 2);
  board.Add(4, 0, 2, 8);
  board.Add(9, 0, 2, 14);
  board.Add(6, 0, 2, 20);
  for (uint64_t seed = 1; seed <= 10; ++seed) {
    engine::Random::Seed(seed);
    MahjongBaseDataList shuffled;
    ASSERT_TRUE(MahjongSolution::NormalShuffle(board.list, shuffled, 1, 99, 99));
    const auto& order = MahjongSolution::LastRemovalOrder();
    ASSERT_EQ(order.size(), 2u);
    for (size_t i = 0; i < shuffled.size(); ++i) {
      bool reached = std::find(order.begin(), order.end(), static_cast<int32_t>(i)) != order.end();
      int32_t had = board.list[board.list.size() - 1 - i]->TileID();
      EXPECT_EQ(shuffled[i].ID, reached ? 4 : had) << seed;
    }
  }
}

TEST_F(ShuffleTest, RepairMovesTheTopTileBeyondTheLayout) {
  // Two tiles stacked exactly: the top one moves two rows or columns beyond the anchors' bounds.
  for (uint64_t seed = 1; seed <= 12; ++seed) {
    FakeBoard board;
    board.Add(3, 0, 10, 10);
    board.Add(3, 1, 10, 10);
    engine::Random::Seed(seed);
    MahjongBaseDataList shuffled;
    ASSERT_TRUE(MahjongSolution::NormalShuffle(board.list, shuffled, 2, 99, 99));
    EXPECT_EQ(MahjongSolution::LastStats().repairs, 1);
    const RowCol& moved = board.list[1]->TileCell();
    const RowCol& stayed = board.list[0]->TileCell();
    EXPECT_TRUE(stayed.CompareTo(RowCol(10, 10)));
    bool expected = moved.CompareTo(RowCol(10, 12)) || moved.CompareTo(RowCol(10, 8)) ||
                    moved.CompareTo(RowCol(8, 10)) || moved.CompareTo(RowCol(12, 10));
    EXPECT_TRUE(expected) << moved.row << "," << moved.col;
    EXPECT_EQ(shuffled[0].ID, 3);
    EXPECT_EQ(shuffled[1].ID, 3);
  }
}

// Three tiles half a row apart, two across them, one on top: only the top tile is free. The
// anchors span columns 2..6 and rows 2..4, so every side of the bounds is a different cell.
const int kFunnel[][3] = {{0, 2, 2}, {0, 3, 4}, {0, 4, 6}, {1, 2, 3}, {1, 3, 5}, {2, 3, 4}};

TEST_F(ShuffleTest, RepairChoosesTheLastTileWithNothingOnIt) {
  // Record cells (layer, row, col); which of them have a tile on them decides the choice: the last
  // record with nothing on it, else the first record.
  const int cells[][3] = {{0, 6, 2}, {1, 2, 8}, {0, 4, 12}, {0, 10, 4}};
  struct Case {
    const char* covered;  // '1' where the record has a tile on it
    int chosen;
  } cases[] = {{"1001", 2}, {"0000", 3}, {"1111", 0}, {"0111", 0}, {"1101", 2}};
  for (const Case& c : cases) {
    MahjongBaseDataList records;
    records.reserve(4);
    for (auto& cell : cells) {
      MahjongBaseData& r = records.Emplace();
      r.LayerIndex = cell[0];
      r.CurRC.Set(cell[1], cell[2]);
    }
    for (int i = 0; i < 4; ++i)
      if (c.covered[i] == '1') records[i].NearUp.push_back(&records[(i + 1) % 4]);
    int layer = -9, row = -9, col = -9;
    AnchorBounds bounds;
    MahjongSolution::GetTopElement(records, layer, row, col, bounds);
    EXPECT_EQ(layer, cells[c.chosen][0]) << c.covered;
    EXPECT_EQ(row, cells[c.chosen][1]) << c.covered;
    EXPECT_EQ(col, cells[c.chosen][2]) << c.covered;
    EXPECT_EQ(bounds.xMin, 2);
    EXPECT_EQ(bounds.xMax, 12);
    EXPECT_EQ(bounds.yMin, 2);
    EXPECT_EQ(bounds.yMax, 10);
  }
  int layer = 0, row = 0, col = 0;
  AnchorBounds bounds;
  MahjongSolution::GetTopElement(MahjongBaseDataList{}, layer, row, col, bounds);
  EXPECT_EQ(layer, -1);
  EXPECT_TRUE(bounds.Empty());
}

TEST_F(ShuffleTest, RepairMovesByTheDrawnSide) {
  // Draw 0: right of the largest anchor column; 1: left of the smallest; 2: above the smallest
  // anchor row; 3: below the largest. The other coordinate stays.
  const RowCol sides[] = {RowCol(3, 8), RowCol(3, 0), RowCol(0, 4), RowCol(6, 4)};
  bool seen[4] = {};
  for (uint64_t seed = 1; seed <= 40; ++seed) {
    engine::Random::Seed(seed);
    const int draw = engine::Random::Range(0, 4);  // the repair's is the first draw of the reshuffle
    seen[draw] = true;
    FakeBoard board;
    int face = 0;
    for (auto& c : kFunnel) board.Add(1 + face++ / 2, c[0], c[1], c[2]);
    engine::Random::Seed(seed);
    MahjongBaseDataList shuffled;
    ASSERT_TRUE(MahjongSolution::NormalShuffle(board.list, shuffled, 3, 99, 99));
    EXPECT_EQ(MahjongSolution::LastStats().repairs, 1);
    for (size_t i = 0; i + 1 < board.list.size(); ++i)
      EXPECT_TRUE(board.list[i]->TileCell().CompareTo(RowCol(kFunnel[i][1], kFunnel[i][2]))) << i;
    const RowCol& moved = board.list.back()->TileCell();
    EXPECT_TRUE(moved.CompareTo(sides[draw])) << "draw " << draw << ": " << moved.row << "," << moved.col;
    EXPECT_TRUE(board_test::ReplayClears(shuffled, MahjongSolution::LastRemovalOrder()));
  }
  for (int d = 0; d < 4; ++d) EXPECT_TRUE(seen[d]) << d;

  // A new deal always moves the tile left of the smallest anchor column, in its layer and row.
  std::vector<std::vector<std::pair<int, int>>> bottomFirst(3);
  for (auto& c : kFunnel) bottomFirst[c[0]].push_back({c[1], c[2]});
  std::vector<LayerData> data = board_test::Layers(bottomFirst);
  MahjongBaseDataList dealt;
  ASSERT_TRUE(MahjongSolution::GenerateData(dealt, data, Faces(3), 99, 99, 1, true));
  EXPECT_EQ(MahjongSolution::LastStats().repairs, 1);
  EXPECT_TRUE(data[0].ListRowCell[0].CompareTo(RowCol(3, 0)));
  EXPECT_TRUE(data[1].ListRowCell[0].CompareTo(RowCol(2, 3)));
}

TEST_F(ShuffleTest, RecordsCarryOrderAndLockOfTheirTiles) {
  // Record i is presented tile size - 1 - i, with its drawing order and lock flag, whatever the
  // play does with the faces.
  auto map = board_test::LoadFixtureMap("pyramid144");
  std::vector<LayerData> data = map->ListLayerData;
  engine::Random::Seed(4);
  MahjongBaseDataList dealt;
  ASSERT_TRUE(MahjongSolution::GenerateData(dealt, data, Faces(42), 99, 99, 1, true));
  std::vector<std::unique_ptr<board_test::FakeTile>> owned;
  PresentedTileList tiles;
  for (size_t i = 0; i < dealt.size(); ++i) {
    const MahjongBaseData& d = dealt[i];
    owned.push_back(std::make_unique<board_test::FakeTile>(d.ID, d.LayerIndex, d.CurRC.row, d.CurRC.col,
                                                           static_cast<int>(1000 + 7 * i), i % 3 != 0));
    tiles.push_back(owned.back().get());
  }
  for (auto shuffle : {&MahjongSolution::NormalShuffle, &ReferenceDeal::NormalShuffle}) {
    engine::Random::Seed(8);
    MahjongBaseDataList shuffled;
    ASSERT_TRUE(shuffle(tiles, shuffled, 5, 99, 99));
    ASSERT_EQ(shuffled.size(), tiles.size());
    for (size_t i = 0; i < shuffled.size(); ++i) {
      const PresentedTile& t = *tiles[tiles.size() - 1 - i];
      ASSERT_EQ(shuffled[i].OrderInLayer, t.TileOrderInLayer()) << i;
      ASSERT_EQ(shuffled[i].IsNeedLock, t.TileIsNeedLock()) << i;
      ASSERT_EQ(shuffled[i].LayerIndex, t.TileLayerIndex()) << i;
    }
  }
}

TEST_F(ShuffleTest, TilesThatCanNeverBeFreeFailTheReshuffle) {
  // The top layer's second tile overlaps the first so that it keeps cells but loses its anchor:
  // the play runs out of free tiles with faces left, which must not pass for a reshuffle.
  FakeBoard board;
  const int cells[][3] = {{0, 2, 2}, {0, 8, 8}, {0, 8, 12}, {0, 8, 16}, {1, 1, 2}, {1, 2, 2}};
  int face = 0;
  for (auto& c : cells) board.Add(1 + face++ / 2, c[0], c[1], c[2]);
  for (uint64_t seed = 1; seed <= 5; ++seed) {
    log.Clear();
    engine::Random::Seed(seed);
    MahjongBaseDataList shuffled;
    EXPECT_FALSE(MahjongSolution::NormalShuffle(board.list, shuffled, 2, 99, 99));
    EXPECT_TRUE(shuffled.empty());
    EXPECT_EQ(log.Count("", 'E'), 1);
    EXPECT_EQ(log.Count("can never become free", 'E'), 1);
  }
}

TEST_F(ShuffleTest, RepairThatWouldLeaveTheGridFails) {
  // In a 2 x 2 grid there is no cell beyond the layout.
  FakeBoard board;
  board.Add(3, 0, 0, 0);
  board.Add(3, 1, 0, 0);
  MahjongBaseDataList shuffled;
  EXPECT_FALSE(MahjongSolution::NormalShuffle(board.list, shuffled, 2, 2, 2));
  EXPECT_TRUE(shuffled.empty());
  EXPECT_EQ(log.Count("", 'E'), 1);
  EXPECT_EQ(log.Count("cannot be reshuffled", 'E'), 1);
  EXPECT_TRUE(board.list[1]->TileCell().CompareTo(RowCol(0, 0)));

  // A tile outside the grid is refused before anything is built.
  log.Clear();
  FakeBoard outside;
  outside.Add(1, 0, 2, 2);
  outside.Add(1, 0, 2, 98);
  EXPECT_FALSE(MahjongSolution::NormalShuffle(outside.list, shuffled, 1, 99, 99));
  EXPECT_EQ(log.Count("", 'E'), 1);
}

TEST_F(ShuffleTest, HopelessBoardStopsAtTheBound) {
  FakeBoard board;
  board.Add(1, 0, 4, 4);
  board.Add(1, 1, 4, 4);
  board.Add(2, 2, 4, 4);
  board.Add(2, 0, 4, 12);
  MahjongBaseDataList shuffled;
  EXPECT_FALSE(MahjongSolution::NormalShuffle(board.list, shuffled, 3, 99, 99));
  EXPECT_EQ(MahjongSolution::LastStats().attempts, MahjongSolution::MaxAttempts);
  EXPECT_EQ(log.Count("", 'E'), 1);
}

}  // namespace
