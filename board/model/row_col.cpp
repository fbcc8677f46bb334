/*
 * Logs a cell's row and column, and maps its three fields to JSON keys of the same spelling.
 */
#include "board/model/row_col.h"

#include "engine/json_mapper.h"
#include "engine/log.h"

void RowCol::Dump() const {
  engine::Log::I("row:{0}", row);
  engine::Log::I("col:{0}", col);
}

void RowCol::Map(engine::JsonMapper& m) {
  m.Field("row", row);
  m.Field("col", col);
  m.Field("Order", Order);
}
