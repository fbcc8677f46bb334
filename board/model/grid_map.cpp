#include "board/model/grid_map.h"

#include <algorithm>

void GridMap::Reset(int layers, int rows, int cols) {
  layers_ = std::max(layers, 0);
  rows_ = std::max(rows, 0);
  cols_ = std::max(cols, 0);
  cells_.assign(static_cast<size_t>(layers_) * static_cast<size_t>(rows_) * static_cast<size_t>(cols_), nullptr);
}

void GridMap::Clear() { std::fill(cells_.begin(), cells_.end(), nullptr); }
