#pragma once
// One layer of a level map: one cell per tile, in file order.
#include <vector>

#include "board/model/row_col.h"

struct LayerData {
  std::vector<RowCol> ListRowCell;

  void AddRowCol(const RowCol& rc) { ListRowCell.push_back(rc); }
  // Dumps every cell.
  void Dump() const;
  void Map(engine::JsonMapper& m);
};
