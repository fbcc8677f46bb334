#include "catalogue/level_stage_data.h"

#include <algorithm>

#include "board/model/d_map_data.h"
#include "engine/json_mapper.h"
#include "engine/log.h"

namespace {

// The document form of "no map loaded": empty name and lists, zero numbers, false.
DMapData EmptyMapForm() {
  DMapData empty;
  empty.MaxRow = 0;
  empty.MaxCol = 0;
  empty.SecondStar = 0;
  empty.ThreeStar = 0;
  empty.LockMiddle = false;
  return empty;
}

bool IsEmptyMapForm(const DMapData& map) {
  return map.ListLayerData.empty() && map.ListMahJongTypes.empty() && map.MaxRow == 0 && map.MaxCol == 0;
}

}  // namespace

bool LevelStageData::LoadMapData() {
  MapData = DMapData::Load(ConfigurePath);
  return MapData != nullptr;
}

void LevelStageData::Copy(const LevelStageData& src) {
  LevelTime = src.LevelTime;
  StageID = src.StageID;
  LevelNum = src.LevelNum;
  StarNum = src.StarNum;
}

void LevelStageData::Dump() const {
  engine::Log::I("LevelStageData StageID:{0} LevelNum:{1} StarNum:{2} LevelTime:{3}", StageID, LevelNum, StarNum,
                 LevelTime);
}

void LevelStageData::Map(engine::JsonMapper& m) {
  if (m.Writing()) {
    if (MapData) {
      m.Field("MapData", *MapData);
    } else {
      DMapData empty = EmptyMapForm();
      m.Field("MapData", empty);
    }
  } else {
    std::shared_ptr<DMapData> read;
    m.Field("MapData", read);
    MapData = read && !IsEmptyMapForm(*read) ? read : nullptr;
  }
  m.Field("LevelTime", LevelTime);
  m.Field("StageID", StageID);
  m.Field("LevelNum", LevelNum);
  m.Field("StarNum", StarNum);
  // A level earns 0 to 3 stars; a stored count outside that is damage, and summing it could
  // overflow the total.
  if (m.Reading()) StarNum = std::clamp<int32_t>(StarNum, 0, 3);
  m.Field("IsLock", IsLock);
  m.Field("useToolCount", useToolCount);
  m.Field("Reward", Reward);
}
