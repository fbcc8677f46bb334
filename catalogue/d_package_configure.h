#pragma once
// One package (stage) of the catalogue with its levels in list order.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

struct LevelStageData;

struct DPackageConfigure {
  std::string ID;             // levels refer to their package by it
  std::string LevelName;      // display name; also names the picture "packagethumnail/" + LevelName
  std::string ConfigurePath;  // resource path of the level list text
  int32_t UnlockStar = 0;     // total stars needed; <= 0 means always open
  int32_t UnlockPrice = 0;    // only read and dumped
  std::vector<std::shared_ptr<LevelStageData>> ListStageLevel;

  // Reads the level list text at ConfigurePath, joining each level to its stored result.
  void LoadAllStageLevel();
  // First level whose LevelNum equals levelNum, else null.
  LevelStageData* GetLevel(int32_t levelNum) const;
  std::shared_ptr<LevelStageData> GetLevelShared(int32_t levelNum) const;
  bool ContainLevel(const LevelStageData& level) const;
  // 3 x number of levels.
  int32_t GetLevelTotalStar() const;
  // Sum of the stored results' StarNum over this package's levels.
  int32_t GetLevelGetStar() const;
  // Share of levels whose stored result has at least one star, 0..1; 0 for a package without levels.
  float GetStageCompleted() const;
  void Dump() const;
};
