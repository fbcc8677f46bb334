#pragma once
// The levels of one page of a package's level list.
#include <vector>

struct LevelStageData;

struct Level_Display_Data {
  std::vector<LevelStageData*> ListData;  // levels of the catalogue, in package order

  bool IsEmpty() const { return ListData.empty(); }
  void Clean() { ListData.clear(); }
};
