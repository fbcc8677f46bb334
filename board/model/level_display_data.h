#pragma once
// One page of the level grid of the level-selection screen.
#include <memory>
#include <vector>

struct LevelStageData;

struct Level_Display_Data {
  std::vector<std::shared_ptr<LevelStageData>> ListData;

  void Clean() { ListData.clear(); }
  bool IsEmpty() const { return ListData.empty(); }
};
