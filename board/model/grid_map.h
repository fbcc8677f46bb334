#pragma once
// The occupancy grid of a board: one link per cell, [layer][row][column], null for an empty cell.
//
// The grid has the size of the map (layers x MaxRow x MaxCol) but may keep storage for a window of
// it only: cells outside the window read as empty and cannot be written. A deal that knows where
// its tiles are keeps a window around them instead of clearing and scanning the whole grid.
#include <cstddef>
#include <vector>

struct MahjongBaseData;

class GridMap {
 public:
  struct Window {
    int rowBegin = 0, rowEnd = 0;  // [rowBegin, rowEnd)
    int colBegin = 0, colEnd = 0;  // [colBegin, colEnd)
  };

  GridMap() = default;
  GridMap(int layers, int rows, int cols) { Reset(layers, rows, cols); }

  // The whole grid, every cell empty.
  void Reset(int layers, int rows, int cols);
  // Storage for the window only (clipped to the grid), every cell empty.
  void Reset(int layers, int rows, int cols, Window window);
  // Empties every cell kept.
  void Clear();

  int Layers() const { return layers_; }
  int Rows() const { return rows_; }
  int Cols() const { return cols_; }
  const Window& Kept() const { return window_; }
  bool InGrid(int layer, int row, int col) const {
    return layer >= 0 && layer < layers_ && row >= 0 && row < rows_ && col >= 0 && col < cols_;
  }

  // Null for an empty cell and for any cell outside the kept window.
  MahjongBaseData* Get(int layer, int row, int col) const {
    if (layer < 0 || layer >= layers_ || row < window_.rowBegin || row >= window_.rowEnd ||
        col < window_.colBegin || col >= window_.colEnd)
      return nullptr;
    return cells_[Index(layer, row, col)];
  }
  // False (and nothing written) outside the kept window.
  bool Set(int layer, int row, int col, MahjongBaseData* data) {
    if (layer < 0 || layer >= layers_ || row < window_.rowBegin || row >= window_.rowEnd ||
        col < window_.colBegin || col >= window_.colEnd)
      return false;
    cells_[Index(layer, row, col)] = data;
    return true;
  }

 private:
  size_t Index(int layer, int row, int col) const {
    size_t w = static_cast<size_t>(window_.colEnd - window_.colBegin);
    size_t h = static_cast<size_t>(window_.rowEnd - window_.rowBegin);
    return (static_cast<size_t>(layer) * h + static_cast<size_t>(row - window_.rowBegin)) * w +
           static_cast<size_t>(col - window_.colBegin);
  }

  int layers_ = 0, rows_ = 0, cols_ = 0;
  Window window_;
  std::vector<MahjongBaseData*> cells_;
};
