#pragma once
// Internal to the deal: builds the neighbour lists and the free list of a tile list in one pass
// over the tiles instead of over the grid.
//
// The result is the one InitGridMap and ScanNeighbours give on the whole grid: later tiles
// overwrite earlier ones' cells, only tiles whose anchor cell is still theirs are scanned, every
// list is in the order a scan of the cells finds its tiles, and the free list is in scan order
// (layers from the top, rows and columns ascending). It keeps cells only around the tiles, as
// indices, and keeps the links as indices too for the backwards play.
#include <cstdint>
#include <vector>

#include "board/model/mahjong_solution.h"

class BoardBuilder {
 public:
  // Links of one tile by index. The scan finds at most two tiles in the two cells beside a tile
  // and four in the four cells above it.
  struct Links {
    uint8_t left = 0, right = 0, up = 0;
    int32_t leftOf[2];
    int32_t rightOf[2];
    int32_t upOf[4];
  };

  // The records hold their layer and cell and no links yet; every block lies inside
  // layers x rows x cols. Sets the records' lists and fills freeList.
  void Build(MahjongBaseDataList& tiles, int layers, int rows, int cols, FreeTileList& freeList);

  const std::vector<Links>& TileLinks() const { return links_; }
  // NearDown of tile i: down_[downBegin_[i] .. downBegin_[i + 1]).
  const std::vector<int32_t>& DownBegin() const { return downBegin_; }
  const std::vector<int32_t>& Down() const { return down_; }
  const std::vector<int32_t>& Free() const { return free_; }

 private:
  struct Place {
    int32_t row, col, layer;
    int32_t at;  // index of the anchor cell in cells_
  };
  std::vector<Place> places_;  // the records' cells, read once
  std::vector<int32_t> cells_;  // [layer][row][col] of the kept window, -1 when empty
  std::vector<int32_t> downFill_;
  std::vector<Links> links_;
  std::vector<int32_t> downBegin_;
  std::vector<int32_t> down_;
  std::vector<int32_t> free_;
};
