/*
 * Keeps the catalogue's packages in one owning list and answers lookups by walking it from the
 * front, so with equal IDs the package added first wins. Callers receive raw pointers that hold as
 * long as the list keeps the package: growth of the vector moves the unique_ptrs, not the
 * packages.
 */
#include "catalogue/d_level.h"

#include "catalogue/d_package_configure.h"
#include "catalogue/global_data.h"
#include "catalogue/level_stage_data.h"

// Defaulted here rather than in the header, where DPackageConfigure is only forward-declared:
// destroying a unique_ptr to it needs the complete type.
DLevel::DLevel() = default;
DLevel::~DLevel() = default;
DLevel::DLevel(DLevel&&) noexcept = default;
DLevel& DLevel::operator=(DLevel&&) noexcept = default;

void DLevel::Clear() {
  // The packages go: the shared state must not keep pointing at one of them.
  for (const auto& p : ListLevels) GlobalData::ForgetPackage(p.get());
  ListLevels.clear();
}

DPackageConfigure* DLevel::AddConfigure(std::unique_ptr<DPackageConfigure> package) {
  if (!package) return nullptr;
  ListLevels.push_back(std::move(package));
  return ListLevels.back().get();
}

DPackageConfigure* DLevel::GetStageLevelConfigure(const std::string& StageID) const {
  for (const auto& p : ListLevels)
    if (p->ID == StageID) return p.get();
  return nullptr;
}

LevelStageData* DLevel::GetFirstLevel() const {
  if (ListLevels.empty() || ListLevels.front()->ListStageLevel.empty()) return nullptr;
  return ListLevels.front()->ListStageLevel.front().get();
}

DPackageConfigure* DLevel::GetPackageDataFromLevelData(const LevelStageData& level) const {
  return GetStageLevelConfigure(level.StageID);
}

void DLevel::Dump() const {
  for (const auto& p : ListLevels) p->Dump();
}
