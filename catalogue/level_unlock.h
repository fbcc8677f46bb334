#pragma once
// The unlock rules of the package catalogue (progress from the player profile).
//   A package is open when its UnlockStar is 0 or less or the player's total stars reach it.
//   Within a package, with m the highest stored LevelNum (-1 when none), level 0 is always open and
//   level n > 0 is open when n <= m + 1.
// The debug switches (catalogue/d_debug_manager.h) open everything when set.
#include <cstdint>
#include <string>

struct DPackageConfigure;

class LevelUnlock {
 public:
  static bool IsPackageOpen(const DPackageConfigure& package);
  static bool IsPackageOpen(int32_t unlockStar, int32_t totalStar);
  // The text a locked package shows: UnlockStar followed by " to unlock".
  static std::string LockText(const DPackageConfigure& package);

  static bool IsLevelOpen(const std::string& packageID, int32_t levelNum);
  static bool IsLevelOpen(int32_t levelNum, int32_t maxStoredLevelNum);
};
