#pragma once
// The package list of the catalogue.
#include <memory>
#include <string>
#include <vector>

struct DPackageConfigure;
struct LevelStageData;

struct DLevel {
  std::vector<std::unique_ptr<DPackageConfigure>> ListLevels;

  DLevel();
  ~DLevel();
  DLevel(DLevel&&) noexcept;
  DLevel& operator=(DLevel&&) noexcept;

  // Empties the list (and clears GlobalData's current package when it was one of them).
  void Clear();
  // Appends; the list owns the package from then on. Returns it.
  DPackageConfigure* AddConfigure(std::unique_ptr<DPackageConfigure> package);
  // First package whose ID equals StageID, else null.
  DPackageConfigure* GetStageLevelConfigure(const std::string& StageID) const;
  // First level of the first package, else null.
  LevelStageData* GetFirstLevel() const;
  // First package whose ID equals level.StageID, else null.
  DPackageConfigure* GetPackageDataFromLevelData(const LevelStageData& level) const;
  void Dump() const;
};
