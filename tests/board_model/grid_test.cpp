#include <gtest/gtest.h>

#include <algorithm>
#include <utility>

#include "board/model/mahjong_solution.h"
#include "board_test_support.h"
#include "engine/log.h"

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

TEST(GridTest, NeighboursAtTheEdgesOfTheGrid) {
  // Column 0 has nothing on its left; a tile whose column + 2 reaches MaxCol nothing on its right;
  // the top layer nothing above.
  auto data = Layers({{{0, 0}, {0, 2}, {0, 8}}, {{0, 2}}});
  MahjongBaseDataList tiles = Build(data, 10, 10);
  MahjongBaseData* left = At(tiles, 0, 0, 0);
  MahjongBaseData* middle = At(tiles, 0, 0, 2);
  MahjongBaseData* right = At(tiles, 0, 0, 8);
  MahjongBaseData* top = At(tiles, 1, 0, 2);
  EXPECT_TRUE(left->NearLeft.empty());
  EXPECT_TRUE(Holds(left->NearRight, middle));
  EXPECT_TRUE(Holds(middle->NearLeft, left));
  EXPECT_TRUE(right->NearRight.empty());
  EXPECT_TRUE(right->NearLeft.empty());
  EXPECT_TRUE(top->NearUp.empty());
  EXPECT_TRUE(Holds(middle->NearUp, top));
  EXPECT_TRUE(Holds(top->NearDown, middle));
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

TEST(GridTest, SideNeighbourHalfARowOffCountsOnce) {
  // The right tile stands one cell lower; the left tile's rows r..r+1 still meet it, and a tile
  // covering both visited cells is listed once.
  auto data = Layers({{{2, 2}, {3, 4}, {2, 6}}});
  MahjongBaseDataList tiles = Build(data);
  MahjongBaseData* a = At(tiles, 0, 2, 2);
  MahjongBaseData* b = At(tiles, 0, 3, 4);
  MahjongBaseData* c = At(tiles, 0, 2, 6);
  EXPECT_EQ(a->NearRight.size(), 1u);
  EXPECT_TRUE(Holds(a->NearRight, b));
  EXPECT_TRUE(Holds(b->NearLeft, a));
  EXPECT_TRUE(Holds(b->NearRight, c));
  EXPECT_TRUE(Holds(c->NearLeft, b));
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
