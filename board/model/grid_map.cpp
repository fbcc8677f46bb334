#include "board/model/grid_map.h"

#include <algorithm>

bool GridMap::Reset(int layers, int rows, int cols) {
  layers_ = std::max(layers, 0);
  rows_ = std::max(rows, 0);
  cols_ = std::max(cols, 0);
  // Checked step by step: the product of three ints can wrap even in 64 bits.
  size_t cells = static_cast<size_t>(layers_);
  bool fits = true;
  for (int n : {rows_, cols_}) {
    if (n != 0 && cells > MaxCells / static_cast<size_t>(n)) fits = false;
    cells *= static_cast<size_t>(n);
  }
  if (!fits || cells > MaxCells) {
    layers_ = rows_ = cols_ = 0;
    cells_.clear();
    return false;
  }
  cells_.assign(cells, nullptr);
  return true;
}

void GridMap::Clear() { std::fill(cells_.begin(), cells_.end(), nullptr); }
