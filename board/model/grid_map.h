#pragma once
// The occupancy grid of a board: one link per cell, [layer][row][column], null for an empty cell.
// Cells outside the grid read as empty and cannot be written. A grid of more than MaxCells cells
// (only a damaged or hostile map asks for one) is not made: the grid stays empty, so every tile
// lies outside it.
#include <cstddef>
#include <vector>

struct MahjongBaseData;

class GridMap {
 public:
  static constexpr size_t MaxCells = size_t{1} << 24;

  GridMap() = default;
  GridMap(int layers, int rows, int cols) { Reset(layers, rows, cols); }

  // The size of the grid, every cell empty. False, and a grid of no cells, for more than MaxCells.
  bool Reset(int layers, int rows, int cols);
  // Empties every cell.
  void Clear();

  int Layers() const { return layers_; }
  int Rows() const { return rows_; }
  int Cols() const { return cols_; }
  bool InGrid(int layer, int row, int col) const {
    return layer >= 0 && layer < layers_ && row >= 0 && row < rows_ && col >= 0 && col < cols_;
  }

  // Null for an empty cell and for any cell outside the grid.
  MahjongBaseData* Get(int layer, int row, int col) const {
    return InGrid(layer, row, col) ? cells_[Index(layer, row, col)] : nullptr;
  }
  // False (and nothing written) outside the grid.
  bool Set(int layer, int row, int col, MahjongBaseData* data) {
    if (!InGrid(layer, row, col)) return false;
    cells_[Index(layer, row, col)] = data;
    return true;
  }

 private:
  size_t Index(int layer, int row, int col) const {
    return (static_cast<size_t>(layer) * static_cast<size_t>(rows_) + static_cast<size_t>(row)) *
               static_cast<size_t>(cols_) +
           static_cast<size_t>(col);
  }

  int layers_ = 0, rows_ = 0, cols_ = 0;
  std::vector<MahjongBaseData*> cells_;
};
