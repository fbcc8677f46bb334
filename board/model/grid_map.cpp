#include "board/model/grid_map.h"

#include <algorithm>

void GridMap::Reset(int layers, int rows, int cols) { Reset(layers, rows, cols, Window{0, rows, 0, cols}); }

void GridMap::Reset(int layers, int rows, int cols, Window window) {
  layers_ = std::max(layers, 0);
  rows_ = std::max(rows, 0);
  cols_ = std::max(cols, 0);
  window.rowBegin = std::clamp(window.rowBegin, 0, rows_);
  window.rowEnd = std::clamp(window.rowEnd, window.rowBegin, rows_);
  window.colBegin = std::clamp(window.colBegin, 0, cols_);
  window.colEnd = std::clamp(window.colEnd, window.colBegin, cols_);
  window_ = window;
  size_t count = static_cast<size_t>(layers_) * static_cast<size_t>(window_.rowEnd - window_.rowBegin) *
                 static_cast<size_t>(window_.colEnd - window_.colBegin);
  cells_.assign(count, nullptr);
}

void GridMap::Clear() { std::fill(cells_.begin(), cells_.end(), nullptr); }
