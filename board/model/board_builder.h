#pragma once
// Internal to the deal: builds the neighbour graph and the free list of a layout in one pass over
// the tiles instead of over the grid, by index, together with the compact form the deal's play
// runs on and the table the result records' links are written from.
//
// The result is the one InitGridMap and ScanNeighbours give on the whole grid: later tiles
// overwrite earlier ones' cells, only tiles whose anchor cell is still theirs are scanned, every
// list is in the order a scan of the cells finds its tiles, and the free list is in scan order
// (layers from the top, rows and columns ascending). It keeps cells only around the tiles.
//
// The graph depends on the tiles' cells and the grid's layer and column counts only, so the
// builder keeps the last one: building the same layout again costs a comparison of the cells.
#include <cstdint>
#include <vector>

#include "board/model/mahjong_solution.h"

class BoardBuilder {
 public:
  // The cell of one tile of the list.
  struct Cell {
    int32_t layer, row, col;
    bool operator==(const Cell&) const = default;
  };
  // Links of one tile by index. The scan finds at most two tiles in the two cells beside a tile
  // and four in the four cells above it.
  struct Links {
    uint8_t left = 0, right = 0, up = 0;
    int32_t leftOf[2];
    int32_t rightOf[2];
    int32_t upOf[4];
  };
  // A tile's counters in one word, as the play keeps them: the number of tiles on it (bits 0-7),
  // beside it on the left (8-15) and on the right (16-23); bits 24-31 are the play's own.
  static constexpr uint32_t kUpOne = 1, kLeftOne = 1u << 8, kRightOne = 1u << 16;
  // A neighbour that removing a tile offers to the free list, and what its counters lose (0 when
  // none of its lists holds the removed tile: overlapping tiles can make the lists one-sided).
  struct Touch {
    int32_t tile;
    uint32_t drop;
  };

  // The graph of the tiles at these cells, in list order; every block lies inside the grid of
  // `layers` layers and `cols` columns. Nothing is done when the cells and counts are those of
  // the graph already built.
  void Build(const std::vector<Cell>& cells, int layers, int cols);
  // Build for a deal that writes its records: for a layout other than the last one built, with
  // no two tiles of a layer on one cell, the records of the tiles are written in the same pass
  // as the graph (records.clear() first, then tile i with faces 0, layer and cell from cells[i],
  // order orders[i], lock, and its four neighbour lists) and the answer is true. Otherwise the
  // graph is built as Build does, the records are left as they were, and the answer is false.
  // The records' link table is not made in the first case: a later Build of the same layout
  // makes it (and keeps it), so only a layout dealt again pays for it.
  bool BuildWithRecords(const std::vector<Cell>& cells, const std::vector<int32_t>& orders, int layers, int cols,
                        bool lock, MahjongBaseDataList& records);
  // Changes whenever Build makes a new graph.
  uint64_t Generation() const { return generation_; }

  // Sets the four neighbour lists of record i, tile i of a list that starts at base. The record
  // is a new one: its lists hold nothing yet.
  void WriteLinks(MahjongBaseData& record, MahjongBaseData* base, size_t i) const;

  // WriteLinks for a loop over the records: a copy of what it reads, which stores into the
  // records cannot change, so it stays in registers.
  class LinkWriter;
  LinkWriter Writer() const;

 private:
  struct Image;

 public:
  // The links of tile i as the scan found them.
  Links LinksOf(size_t i) const {
    const Image& m = images_[i];
    constexpr int64_t kSize = static_cast<int64_t>(sizeof(MahjongBaseData));
    Links k;
    k.left = static_cast<uint8_t>(m.count[0]);
    k.right = static_cast<uint8_t>(m.count[1]);
    k.up = static_cast<uint8_t>(m.count[2]);
    for (int j = 0; j < 2; ++j) {
      k.leftOf[j] = j < k.left ? static_cast<int32_t>(m.offset[j] / kSize) : -1;
      k.rightOf[j] = j < k.right ? static_cast<int32_t>(m.offset[4 + j] / kSize) : -1;
    }
    for (int j = 0; j < 4; ++j) k.upOf[j] = j < k.up ? static_cast<int32_t>(m.offset[8 + j] / kSize) : -1;
    return k;
  }
  // NearDown of tile i: down_[downBegin_[i] .. downBegin_[i + 1]).
  const std::vector<int32_t>& DownBegin() const { return downBegin_; }
  const std::vector<int32_t>& Down() const { return down_; }
  // Free tiles in scan order.
  const std::vector<int32_t>& Free() const { return free_; }
  // The counters of every tile before anything is removed.
  const std::vector<uint32_t>& Counters() const { return counters_; }
  // What removing tile e offers, in the record form's order (the tiles below it, then left, then
  // right; the tiles above are gone by then): touch_[touchBegin_[e] .. touchBegin_[e + 1]).
  const std::vector<int32_t>& TouchBegin() const { return touchBegin_; }
  const std::vector<Touch>& Touches() const { return touch_; }

 private:
  // The window of cells the builds work in (see grid_).
  struct Window {
    int r0 = 0, c0 = 0, w = 0, layerSize = 0, layers = 0;
    int At(const Cell& p) const { return (p.layer + 1) * layerSize + (p.row - r0) * w + (p.col - c0); }
    // The order the scan meets anchors in: layers from the top, then rows and columns, as the
    // position of the anchor in a window whose layers are turned over.
    int32_t ScanKey(int layer, int at) const { return (layers - 2 - 2 * layer) * layerSize + at; }
    int CellOfKey(int32_t key) const { return (layers - key / layerSize) * layerSize + key % layerSize; }
  };
  bool IsLast(const std::vector<Cell>& cells, int layers, int cols) const;
  Window WindowOf(const std::vector<Cell>& cells, int layers);
  // free_ from scanKey_, while the window still holds the tiles.
  void FreeInScanOrder(const Window& window);

  // The layout the graph was built from, and whether its records' link table was made.
  bool built_ = false;
  bool linksBuilt_ = false;
  uint64_t generation_ = 0;
  int layers_ = 0, cols_ = 0;
  std::vector<Cell> cells_;

  std::vector<int32_t> anchor_;  // index of tile i's anchor cell in grid_
  // [layer][row][col] of a window around the tiles with an empty column on either side and an
  // empty layer below and on top, so that the scan needs no bounds; -1 when empty. Every cell is -1
  // between builds (a build empties the cells it wrote), so a new window needs no clearing.
  std::vector<int32_t> grid_;
  std::vector<int32_t> scanKey_;  // free tiles' scan positions, for sorting
  std::vector<int32_t> fill_;
  std::vector<int32_t> downBegin_;
  std::vector<int32_t> down_;
  std::vector<int32_t> free_;
  std::vector<uint32_t> counters_;
  std::vector<int32_t> touchBegin_;
  std::vector<Touch> touch_;
  // The four lists of each tile as byte offsets into the record list, four slots a list (the
  // slots past a list's count are left as they were); a tile with more than four below it takes
  // the list form above for NearDown.
  struct Image {
    int64_t offset[16];
    uint32_t count[4];
  };
  std::vector<Image> images_;
};

class BoardBuilder::LinkWriter {
 public:
  void Write(MahjongBaseData& record, MahjongBaseData* base, size_t i) const {
    const Image& m = images[i];
    // Every slot written from the padded table, whatever the counts: no branch on them. Slots
    // past a list's count are not part of the list and may hold anything.
    char* at = reinterpret_cast<char*>(base);
    record.NearLeft.AssignFour(at, m.offset + 0, m.count[0]);
    record.NearRight.AssignFour(at, m.offset + 4, m.count[1]);
    record.NearUp.AssignFour(at, m.offset + 8, m.count[2]);
    if (m.count[3] <= 4) {
      record.NearDown.AssignFour(at, m.offset + 12, m.count[3]);
      return;
    }
    record.NearDown.Assign(base, down + downBegin[i],
                           static_cast<uint32_t>(downBegin[i + 1] - downBegin[i]));
  }

  const Image* images;
  const int32_t* downBegin;
  const int32_t* down;
};

inline BoardBuilder::LinkWriter BoardBuilder::Writer() const {
  return {images_.data(), downBegin_.data(), down_.data()};
}

inline void BoardBuilder::WriteLinks(MahjongBaseData& record, MahjongBaseData* base, size_t i) const {
  Writer().Write(record, base, i);
}
