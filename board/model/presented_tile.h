#pragma once
// What the reshuffle needs of a tile that is on the board: its face, layer, drawing order, lock
// flag and its own cell, which the one-free-tile repair may move. The board's presented tile
// implements it.
#include <cstdint>

#include "board/model/row_col.h"

class PresentedTile {
 public:
  virtual ~PresentedTile() = default;
  virtual int32_t TileID() const = 0;
  virtual int32_t TileLayerIndex() const = 0;
  virtual int32_t TileOrderInLayer() const = 0;
  virtual bool TileIsNeedLock() const = 0;
  // The tile's own cell; the repair changes it with Set(row, col).
  virtual RowCol& TileCell() = 0;
  virtual const RowCol& TileCell() const = 0;
};
