#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <utility>

#include "board/model/mahjong_solution.h"
#include "board_test_support.h"
#include "engine/format.h"
#include "engine/log.h"
#include "engine/random.h"

using board_test::At;
using board_test::Build;
using board_test::Layers;

namespace {

bool Holds(const NearList& list, const MahjongBaseData* t) { return list.Contains(t); }

TEST(GridTest, LayerOrderAndTileListOrder) {
  // Map entry 0 is the top layer; the tile list runs from the bottom layer up, in file order.
  auto data = Layers({{{2, 2}, {2, 6}, {2, 4}}, {{2, 3}}});
  MahjongBaseDataList tiles = Build(data);
  ASSERT_EQ(tiles.size(), 4u);
  EXPECT_EQ(data[0].ListRowCell[0].col, 3);
  int expectCol[] = {2, 6, 4, 3};
  int expectLayer[] = {0, 0, 0, 1};
  for (int i = 0; i < 4; ++i) {
    EXPECT_EQ(tiles[i].CurRC.col, expectCol[i]);
    EXPECT_EQ(tiles[i].LayerIndex, expectLayer[i]);
    EXPECT_EQ(tiles[i].ID, 0);
    EXPECT_TRUE(tiles[i].IsNeedLock);
  }
  EXPECT_EQ(tiles[1].OrderInLayer, 1);
}

// A tile's links as text: "L[..] R[..] U[..] D[..]", each neighbour as layer,row,col.
std::string Links(const MahjongBaseData& t) {
  auto list = [](const NearList& l) {
    std::string s;
    for (const MahjongBaseData* p : l) s += engine::Format("{0},{1},{2};", p->LayerIndex, p->CurRC.row, p->CurRC.col);
    return s;
  };
  return "L[" + list(t.NearLeft) + "] R[" + list(t.NearRight) + "] U[" + list(t.NearUp) + "] D[" + list(t.NearDown) +
         "]";
}

// The same layout's links two ways: the scan over the whole grid, and the records a deal returns
// (built by the deal's own pass over the tiles).
std::vector<std::pair<const char*, MahjongBaseDataList>> BothWays(const std::vector<LayerData>& data, int rows,
                                                                  int cols) {
  std::vector<LayerData> dealData = data;
  MahjongBaseDataList dealt;
  engine::Random::Seed(1);
  EXPECT_TRUE(MahjongSolution::GenerateData(dealt, dealData, board_test::Faces(3), rows, cols, 1, true));
  std::vector<std::pair<const char*, MahjongBaseDataList>> ways;
  ways.emplace_back("scan", Build(data, rows, cols));
  ways.emplace_back("deal", std::move(dealt));
  return ways;
}

TEST(GridTest, NeighboursAtTheEdgesOfTheGrid) {
  // A grid exactly as wide as the layout: column 0 has nothing on its left and a tile whose
  // column + 2 reaches MaxCol nothing on its right, although the row before and the row after hold
  // tiles at the far end (a scan running off one row lands on the next); the top layer has
  // nothing above.
  auto data = Layers({{{0, 0}, {0, 2}, {0, 8}, {2, 0}, {2, 8}}, {{0, 2}}});
  struct Expect {
    int layer, row, col;
    const char* links;
  } expected[] = {
      {0, 0, 0, "L[] R[0,0,2;] U[] D[]"},
      {0, 0, 2, "L[0,0,0;] R[] U[1,0,2;] D[]"},
      {0, 0, 8, "L[] R[] U[] D[]"},
      {0, 2, 0, "L[] R[] U[] D[]"},
      {0, 2, 8, "L[] R[] U[] D[]"},
      {1, 0, 2, "L[] R[] U[] D[0,0,2;]"},
  };
  for (auto& [way, tiles] : BothWays(data, 4, 10)) {
    ASSERT_EQ(tiles.size(), 6u) << way;
    for (const Expect& e : expected) {
      MahjongBaseData* t = At(tiles, e.layer, e.row, e.col);
      ASSERT_NE(t, nullptr) << way;
      EXPECT_EQ(Links(*t), e.links) << way << " tile " << e.layer << "," << e.row << "," << e.col;
    }
  }
}


TEST(GridTest, TileAcrossTwoTilesIsOnBoth) {
  auto data = Layers({{{2, 2}, {2, 4}}, {{2, 3}}});
  MahjongBaseDataList tiles = Build(data);
  MahjongBaseData* a = At(tiles, 0, 2, 2);
  MahjongBaseData* b = At(tiles, 0, 2, 4);
  MahjongBaseData* up = At(tiles, 1, 2, 3);
  EXPECT_TRUE(Holds(a->NearUp, up));
  EXPECT_TRUE(Holds(b->NearUp, up));
  ASSERT_EQ(up->NearDown.size(), 2u);
  EXPECT_TRUE(Holds(up->NearDown, a));
  EXPECT_TRUE(Holds(up->NearDown, b));
}

TEST(GridTest, SideNeighbourUpToHalfARowOffCountsOnce) {
  // Rows r..r+1 are examined: a neighbour one row higher or lower counts, one in line covers both
  // examined cells and is listed once, two rows off is no neighbour.
  struct Case {
    int offset;
    bool neighbours;
  } cases[] = {{-2, false}, {-1, true}, {0, true}, {1, true}, {2, false}};
  for (const Case& c : cases) {
    auto data = Layers({{{4, 2}, {4 + c.offset, 4}}});
    for (auto& [way, tiles] : BothWays(data, 99, 99)) {
      const std::string b = engine::Format("0,{0},4;", 4 + c.offset);
      EXPECT_EQ(Links(*At(tiles, 0, 4, 2)), c.neighbours ? "L[] R[" + b + "] U[] D[]" : "L[] R[] U[] D[]")
          << way << " offset " << c.offset;
      EXPECT_EQ(Links(*At(tiles, 0, 4 + c.offset, 4)), c.neighbours ? "L[0,4,2;] R[] U[] D[]" : "L[] R[] U[] D[]")
          << way << " offset " << c.offset;
    }
  }
}

TEST(GridTest, RowWithBlockingRuleFreesFromTheEnds) {
  auto data = Layers({{{2, 2}, {2, 4}, {2, 6}, {2, 8}}});
  FreeTileList free;
  MahjongBaseDataList tiles = Build(data, 99, 99, true, &free);
  ASSERT_EQ(free.size(), 2u);
  EXPECT_EQ(free[0], At(tiles, 0, 2, 2));
  EXPECT_EQ(free[1], At(tiles, 0, 2, 8));
  EXPECT_FALSE(At(tiles, 0, 2, 4)->IsFreeInPlay());
  // Removing an end tile frees the next one.
  FreeTileList removed{free[0]};
  free.erase(free.begin());
  MahjongSolution::EliminateMahjong(free, removed, removed[0]);
  ASSERT_EQ(free.size(), 2u);
  EXPECT_EQ(free[1], At(tiles, 0, 2, 4));
  EXPECT_TRUE(At(tiles, 0, 2, 4)->IsFreeInPlay());
}

TEST(GridTest, IdentityIsTheCellObjectNotTheCoordinates) {
  MahjongBaseData a, b;
  a.CurRC = RowCol(2, 2);
  b.CurRC = RowCol(2, 2);
  EXPECT_FALSE(a.IsSameTile(b));
  EXPECT_TRUE(a.IsSameTile(a));
  NearList list;
  MahjongBaseData::SetNear(list, &a);
  MahjongBaseData::SetNear(list, &a);
  MahjongBaseData::SetNear(list, nullptr);
  MahjongBaseData::SetNear(list, &b);
  EXPECT_EQ(list.size(), 2u);
  FreeTileList free{&a};
  EXPECT_TRUE(MahjongSolution::isContainBaseData(free, &a));
  EXPECT_FALSE(MahjongSolution::isContainBaseData(free, &b));
}

TEST(GridTest, ListCopyLinksTheCopiesToEachOther) {
  auto data = Layers({{{2, 2}, {2, 4}, {2, 6}}, {{2, 3}, {2, 5}}});
  MahjongBaseDataList original = Build(data);
  MahjongBaseDataList copy = original;
  ASSERT_EQ(copy.size(), original.size());
  for (size_t i = 0; i < copy.size(); ++i) {
    EXPECT_FALSE(copy[i].IsSameTile(original[i]));
    const NearList* lists[] = {&copy[i].NearLeft, &copy[i].NearRight, &copy[i].NearUp, &copy[i].NearDown};
    const NearList* originals[] = {&original[i].NearLeft, &original[i].NearRight, &original[i].NearUp,
                                   &original[i].NearDown};
    for (int k = 0; k < 4; ++k) {
      ASSERT_EQ(lists[k]->size(), originals[k]->size());
      for (size_t j = 0; j < lists[k]->size(); ++j)
        EXPECT_EQ(copy.IndexOf((*lists[k])[j]), original.IndexOf((*originals[k])[j]));
    }
  }
  // Growing the list keeps its links.
  MahjongBaseData extra;
  for (int i = 0; i < 40; ++i) copy.Add(extra);
  EXPECT_EQ(copy.IndexOf(copy[0].NearRight[0]), 1);
  EXPECT_EQ(copy.IndexOf(copy[3].NearDown[0]), 0);
}

TEST(GridTest, ListsStayWholeWhenMovedOrGrown) {
  // A neighbour list moved away is empty, also once it had spilled past its inline entries.
  MahjongBaseData t[6];
  NearList spilled;
  for (auto& x : t) spilled.push_back(&x);
  NearList taken = std::move(spilled);
  EXPECT_EQ(taken.size(), 6u);
  EXPECT_EQ(taken[5], &t[5]);
  EXPECT_TRUE(spilled.empty());  // NOLINT(bugprone-use-after-move): the moved-from state is the point
  EXPECT_EQ(spilled.begin(), spilled.end());
  spilled.push_back(&t[0]);
  EXPECT_EQ(spilled.size(), 1u);

  // Adding one of the list's own records when the list must grow copies it with its links.
  MahjongBaseDataList tiles = Build(Layers({{{2, 2}, {2, 4}}}));
  while (tiles.size() < 16) tiles.Add(MahjongBaseData{});
  MahjongBaseData& copy = tiles.Add(tiles[0]);
  ASSERT_EQ(copy.NearRight.size(), 1u);
  EXPECT_EQ(tiles.IndexOf(copy.NearRight[0]), 1);
  EXPECT_EQ(tiles.IndexOf(tiles[1].NearLeft[0]), 0);
}

TEST(GridTest, GridTooLargeIsNotMade) {
  // Sizes whose product wraps around in 64 bits, or merely far larger than any board.
  struct Case {
    int layers, rows, cols;
  } cases[] = {{4, 2147483647, 2147483647}, {1 << 20, 1 << 22, 1 << 22}, {3, 100000, 100000}};
  for (const Case& c : cases) {
    GridMap grid;
    EXPECT_FALSE(grid.Reset(c.layers, c.rows, c.cols)) << c.layers << " " << c.rows;
    EXPECT_EQ(grid.Layers() * grid.Rows() * grid.Cols(), 0);
    MahjongBaseData t;
    EXPECT_FALSE(grid.Set(0, 0, 0, &t));
    EXPECT_FALSE(grid.Set(1, c.rows - 1, c.cols - 1, &t));
  }
  GridMap board;
  EXPECT_TRUE(board.Reset(5, 99, 99));
  EXPECT_EQ(board.Get(4, 98, 98), nullptr);
}

TEST(GridTest, InitGridMapRefusesABlockOutsideTheGridWithoutWriting) {
  engine::Log::SetStderr(false);
  engine::LogCapture log;
  for (auto [row, col] : {std::pair{-1, 2}, {2, -1}, {9, 2}, {2, 9}}) {
    log.Clear();
    auto data = Layers({{{2, 2}, {row, col}}});
    GridMap grid(1, 10, 10);
    MahjongBaseDataList tiles;
    EXPECT_FALSE(MahjongSolution::InitGridMap(data, grid, tiles, 1, 10, 10, true));
    EXPECT_TRUE(tiles.empty());
    for (int r = 0; r < 10; ++r)
      for (int c = 0; c < 10; ++c) EXPECT_EQ(grid.Get(0, r, c), nullptr);
    EXPECT_EQ(log.Count("", 'E'), 1);
    EXPECT_EQ(log.Count(engine::Format("row {0}, col {1}", row, col), 'E'), 1);
  }
  engine::Log::SetStderr(true);
}

TEST(GridTest, GetNeighboursDataIgnoresRectanglesOffTheGrid) {
  auto data = Layers({{{0, 0}}});
  MahjongBaseDataList tiles = Build(data, 4, 4);
  GridMap grid(1, 4, 4);
  MahjongSolution::FillGridMap(grid, 0, 0, 0, &tiles[0]);
  struct Case {
    int layer, row, col, width, height;
    size_t found;
  } cases[] = {
      {0, 0, 0, 2, 2, 1}, {0, -1, 0, 1, 2, 1}, {1, 0, 0, 2, 2, 0}, {-1, 0, 0, 2, 2, 0}, {0, 0, -1, 2, 2, 0},
      {0, 0, 4, 1, 2, 0}, {0, 2, 0, 2, 2, 0},
  };
  for (const Case& c : cases) {
    NearList found;
    MahjongSolution::GetNeighboursData(found, grid, 1, c.layer, 4, 4, c.row, c.col, c.width, c.height);
    EXPECT_EQ(found.size(), c.found) << c.layer << " " << c.row << " " << c.col;
  }
}

}  // namespace
