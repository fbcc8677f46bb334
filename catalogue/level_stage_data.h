#pragma once
// One level of a package, and at the same time the stored per-level result of the player profile.
//
// Sharing: a level that already had a stored result when the catalogue was built is the very same
// object in the catalogue (DPackageConfigure::ListStageLevel) and in the player record's list, so
// both hold it through std::shared_ptr.
//
// Document form (Map): the keys "MapData", "LevelTime", "StageID", "LevelNum", "StarNum", "IsLock",
// "useToolCount", "Reward" in that order; ConfigurePath is never written nor read. A level whose map
// was never loaded writes "MapData" as an object of empty values (empty name, empty arrays, zero
// numbers, false); reading that empty form back leaves MapData null ("not loaded"). A StarNum
// outside 0..3 reads as the nearest of them.
#include <cstdint>
#include <memory>
#include <string>

#include "board/model/d_map_data.h"

namespace engine {
class JsonMapper;
}

struct LevelStageData {
  std::string ConfigurePath;          // map path: the map document is "Map/" + ConfigurePath
  std::shared_ptr<DMapData> MapData;  // null until LoadMapData
  float LevelTime = 0;                // best completion time in seconds, 0 = none yet
  std::string StageID;                // ID of the package
  int32_t LevelNum = 0;               // 0-based position in the package
  int32_t StarNum = 0;                // best stars, 0..3
  bool IsLock = false;
  int32_t useToolCount = 0;           // tools used during the current play
  bool Reward = false;                // the level's coin reward has been paid

  // Reads and parses "Map/" + ConfigurePath into MapData. On failure MapData becomes null (the
  // map reader has logged why) and false is returned.
  bool LoadMapData();
  // Copies exactly LevelTime, StageID, LevelNum and StarNum from src.
  void Copy(const LevelStageData& src);
  void Dump() const;

  void Map(engine::JsonMapper& m);
};
