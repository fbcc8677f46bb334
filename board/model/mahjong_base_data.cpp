/*
 * Adds links between tiles without repeats, logs a record and maps its own fields.
 */
#include "board/model/mahjong_base_data.h"

#include <string>

#include "engine/format.h"
#include "engine/json_mapper.h"
#include "engine/log.h"

// A neighbour can fill several of the scanned cells and so be offered more than once; the search
// keeps its first entry, and the list stays in order of arrival.
void MahjongBaseData::SetNear(NearList& list, MahjongBaseData* data) {
  if (!data) return;
  for (const MahjongBaseData* p : list)
    if (p->IsSameTile(*data)) return;
  list.push_back(data);
}

void MahjongBaseData::Dump() const {
  std::string line = engine::Format("ID:{0}, ", ID);
  line += engine::Format("Layer:{0}, ", LayerIndex);
  line += engine::Format("IsNeedLock:{0}, ", IsNeedLock);
  line += engine::Format("Row:{0}, ", CurRC.row);
  line += engine::Format("Col:{0}", CurRC.col);
  engine::Log::Plain('I', line);
  engine::Log::Plain('I', "///////////////////////////");
}

void MahjongBaseData::Map(engine::JsonMapper& m) {
  m.Field("ID", ID);
  m.Field("LayerIndex", LayerIndex);
  m.Field("OrderInLayer", OrderInLayer);
  m.Field("IsNeedLock", IsNeedLock);
  m.Field("CurRC", CurRC);
}
