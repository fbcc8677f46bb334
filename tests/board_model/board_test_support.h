/*
 * Turns compact cell lists into layer data, runs the grid build and neighbour scan on them, and
 * checks the resulting records. Tiles are identified by their index in a record list: removal
 * orders hold such indices, and links between records are compared through them. The checks return
 * gtest assertion results that name the first mismatch, so a caller can add its layout and seed to
 * the message. For reshuffles, dealt records are turned into simple presented tiles held by a
 * board that owns them.
 */
#pragma once
// Layouts, a fake presented tile and the replay check shared by the board model tests.
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "board/model/d_map_data.h"
#include "board/model/mahjong_base_data_list.h"
#include "board/model/mahjong_solution.h"
#include "board/model/presented_tile.h"
#include "engine/resources.h"

namespace board_test {

// Layers given bottom first (easier to read); the map stores the top first.
inline std::vector<LayerData> Layers(const std::vector<std::vector<std::pair<int, int>>>& bottomFirst) {
  std::vector<LayerData> layers;
  for (auto it = bottomFirst.rbegin(); it != bottomFirst.rend(); ++it) {
    LayerData layer;
    // Order restarts at 0 in each layer and follows the sequence the cells are written in, so {{2,
    // 8}, {2, 2}} gives column 8 order 0 and column 2 order 1.
    int order = 0;
    for (auto [row, col] : *it) {
      RowCol rc(row, col);
      rc.Order = order++;
      layer.AddRowCol(rc);
    }
    layers.push_back(layer);
  }
  return layers;
}

// The resource root is global and stays on the test data afterwards; a test that needs the shipped
// maps must set it again. Callers check the result for null.
inline std::shared_ptr<DMapData> LoadFixtureMap(const std::string& name) {
  engine::Resources::SetRoot(MAHJONG_TEST_DATA_DIR);
  return DMapData::Load(name);
}

// Numbering starts at 1 by default because ID 0 counts as a tile without a face in the replay
// check.
inline std::vector<int32_t> Faces(int count, int first = 1) {
  std::vector<int32_t> faces;
  for (int i = 0; i < count; ++i) faces.push_back(first + i);
  return faces;
}

// Tile records after the build and scan, links set.
inline MahjongBaseDataList Build(const std::vector<LayerData>& data, int rows = 99, int cols = 99,
                                 bool lock = true, FreeTileList* freeList = nullptr) {
  int layers = static_cast<int>(data.size());
  GridMap grid(layers, rows, cols);
  MahjongBaseDataList tiles;
  FreeTileList free;
  MahjongSolution::InitGridMap(data, grid, tiles, layers, rows, cols, lock);
  MahjongSolution::ScanNeighbours(grid, tiles, free, layers, rows, cols);
  if (freeList) {
    freeList->clear();
    for (MahjongBaseData* t : free) freeList->push_back(t);
  }
  return tiles;
}

// The result points into the given list, so edits through it change that record; null when no tile
// has its anchor at that cell.
inline MahjongBaseData* At(MahjongBaseDataList& tiles, int layer, int row, int col) {
  for (auto& t : tiles)
    if (t.LayerIndex == layer && t.CurRC.row == row && t.CurRC.col == col) return &t;
  return nullptr;
}

// Removes the pairs in the given order from a copy of the dealt records, checking before each
// removal that both tiles are free by the deal's rule, not yet removed and of one face.
inline ::testing::AssertionResult ReplayClears(const MahjongBaseDataList& dealt, const std::vector<int32_t>& order) {
  if (order.size() != dealt.size())
    return ::testing::AssertionFailure() << "order has " << order.size() << " tiles, board " << dealt.size();
  // Removal changes neighbours through the link pointers, so the copy's links must lead to its own
  // records; otherwise the free checks below would not see earlier removals.
  MahjongBaseDataList board = dealt;
  std::vector<bool> removed(board.size(), false);
  auto remove = [&](MahjongBaseData& e) {
    for (MahjongBaseData* u : e.NearUp) u->ClearNearDown(&e);
    for (MahjongBaseData* d : e.NearDown) d->ClearNearUp(&e);
    for (MahjongBaseData* l : e.NearLeft) l->ClearNearRight(&e);
    for (MahjongBaseData* r : e.NearRight) r->ClearNearLeft(&e);
  };
  // Indices k and k + 1 form one pair, so the messages count tiles, not pairs: a fault in the
  // second pair is reported at step 2.
  for (size_t k = 0; k + 1 < order.size(); k += 2) {
    int a = order[k], b = order[k + 1];
    if (a == b || removed[a] || removed[b]) return ::testing::AssertionFailure() << "tile reused at step " << k;
    if (board[a].ID != board[b].ID || board[a].ID == 0)
      return ::testing::AssertionFailure() << "faces differ at step " << k;
    // Both tiles are tested before either is unlinked, so a tile freed only by its partner's
    // removal fails.
    if (!board[a].isCanSelect() || !board[b].isCanSelect())
      return ::testing::AssertionFailure() << "a blocked tile is removed at step " << k;
    removed[a] = removed[b] = true;
    remove(board[a]);
    remove(board[b]);
  }
  return ::testing::AssertionSuccess();
}

inline std::map<int32_t, int> FaceCounts(const MahjongBaseDataList& tiles) {
  std::map<int32_t, int> counts;
  for (const auto& t : tiles) ++counts[t.ID];
  return counts;
}

// Same records (faces, layers, cells, orders) with the same links, by position.
inline ::testing::AssertionResult SameGraph(const MahjongBaseDataList& a, const MahjongBaseDataList& b) {
  if (a.size() != b.size()) return ::testing::AssertionFailure() << a.size() << " vs " << b.size() << " tiles";
  for (size_t i = 0; i < a.size(); ++i) {
    // IsNeedLock is left out on purpose of the comparison: a locked and an unlocked deal of one
    // seed count as the same graph.
    if (a[i].ID != b[i].ID || a[i].LayerIndex != b[i].LayerIndex || !a[i].CurRC.CompareTo(b[i].CurRC) ||
        a[i].OrderInLayer != b[i].OrderInLayer)
      return ::testing::AssertionFailure() << "record " << i << " differs";
    const NearList* la[] = {&a[i].NearLeft, &a[i].NearRight, &a[i].NearUp, &a[i].NearDown};
    const NearList* lb[] = {&b[i].NearLeft, &b[i].NearRight, &b[i].NearUp, &b[i].NearDown};
    for (int k = 0; k < 4; ++k) {
      if (la[k]->size() != lb[k]->size()) return ::testing::AssertionFailure() << "list " << k << " of " << i;
      // Pointers from two lists can never be equal, so each link is compared by the index of its
      // target. The sequence within a list counts too.
      for (size_t j = 0; j < la[k]->size(); ++j)
        if (a.IndexOf((*la[k])[j]) != b.IndexOf((*lb[k])[j]))
          return ::testing::AssertionFailure() << "link " << j << " of list " << k << " of " << i;
    }
  }
  return ::testing::AssertionSuccess();
}

class FakeTile : public PresentedTile {
 public:
  FakeTile(int id, int layer, int row, int col, int order = 0, bool lock = true)
      : id_(id), layer_(layer), order_(order), lock_(lock), cell_(row, col) {}
  int32_t TileID() const override { return id_; }
  int32_t TileLayerIndex() const override { return layer_; }
  int32_t TileOrderInLayer() const override { return order_; }
  bool TileIsNeedLock() const override { return lock_; }
  RowCol& TileCell() override { return cell_; }
  const RowCol& TileCell() const override { return cell_; }
  void SetID(int id) { id_ = id; }

 private:
  int id_, layer_, order_;
  bool lock_;
  RowCol cell_;
};

// Presented tiles for dealt records (owning storage plus the pointer list the reshuffle takes).
struct FakeBoard {
  // Each tile has its own heap allocation, so the raw pointers in list stay valid when this vector
  // grows or the board is moved.
  std::vector<std::unique_ptr<FakeTile>> owned;
  PresentedTileList list;
  void Add(int id, int layer, int row, int col) {
    owned.push_back(std::make_unique<FakeTile>(id, layer, row, col));
    list.push_back(owned.back().get());
  }
  // keep is indexed by record and needs an entry for each; null takes all. Skipped records close
  // up the list: keep {true, false, true} puts record 2 at list[1].
  static FakeBoard From(const MahjongBaseDataList& records, const std::vector<bool>* keep = nullptr) {
    FakeBoard board;
    for (size_t i = 0; i < records.size(); ++i) {
      if (keep && !(*keep)[i]) continue;
      board.Add(records[i].ID, records[i].LayerIndex, records[i].CurRC.row, records[i].CurRC.col);
    }
    return board;
  }
};

}  // namespace board_test
