/*
 * Decides whether packages and levels are open. The overloads that take a package or a package ID
 * check the debug switches and fetch the player's progress, then pass plain numbers to the
 * overloads that hold the rule.
 */
#include "catalogue/level_unlock.h"

#include "catalogue/d_debug_manager.h"
#include "catalogue/d_package_configure.h"
#include "engine/format.h"
#include "player/storing_data.h"

bool LevelUnlock::IsPackageOpen(const DPackageConfigure& package) {
  return DDebugManager::UnlockAllPackage() || IsPackageOpen(package.UnlockStar, StoringData::TotalStar);
}

bool LevelUnlock::IsPackageOpen(int32_t unlockStar, int32_t totalStar) { return unlockStar <= 0 || totalStar >= unlockStar; }

std::string LevelUnlock::LockText(const DPackageConfigure& package) {
  return engine::Format("{0} to unlock", package.UnlockStar);
}

bool LevelUnlock::IsLevelOpen(const std::string& packageID, int32_t levelNum) {
  return DDebugManager::UnlockAllLevel() || IsLevelOpen(levelNum, StoringData::GetPackageMaxLevelNumber(packageID));
}

// With 4 as the highest stored level, level 5 is open and level 6 is not. With nothing stored, -1
// + 1 = 0 admits level 0 but not level 1.
bool LevelUnlock::IsLevelOpen(int32_t levelNum, int32_t maxStoredLevelNum) {
  return levelNum == 0 || levelNum <= maxStoredLevelNum + 1;
}
