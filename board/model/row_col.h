#pragma once
// A cell coordinate with a drawing order: the anchor (lowest row and column) of a tile's 2 x 2 block.
#include <cstdint>

namespace engine {
class JsonMapper;
}

struct RowCol {
  int32_t row = 0;
  int32_t col = 0;
  int32_t Order = 0;  // drawing order within the layer

  RowCol() = default;
  RowCol(int32_t row_, int32_t col_) : row(row_), col(col_) {}

  // Changes row and column; Order stays.
  void Set(int32_t row_, int32_t col_) {
    row = row_;
    col = col_;
  }
  // Same row and column; Order is not compared.
  bool CompareTo(const RowCol& other) const { return row == other.row && col == other.col; }

  // Info lines "row:" and "col:".
  void Dump() const;
  void Map(engine::JsonMapper& m);
};
