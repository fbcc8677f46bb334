/*
 * Logs the cells of a layer and maps them under one key.
 */
#include "board/model/layer_data.h"

#include "engine/json_mapper.h"

void LayerData::Dump() const {
  for (const RowCol& rc : ListRowCell) rc.Dump();
}

void LayerData::Map(engine::JsonMapper& m) { m.Field("ListRowCell", ListRowCell); }
