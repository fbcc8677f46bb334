#pragma once
// Debug switches of the level lists: open every package, open every level. Both are off unless a
// DDebugManager in the scene has them set.
#include "engine/component.h"

class DDebugManager : public engine::Component {
 public:
  static inline DDebugManager* Instance = nullptr;

  bool Unlock_All_Package = false;
  bool Unlock_All_Level = false;

  DDebugManager() = default;
  DDebugManager(bool unlockAllPackage, bool unlockAllLevel)
      : Unlock_All_Package(unlockAllPackage), Unlock_All_Level(unlockAllLevel) {}

  static bool UnlockAllPackage() { return Instance && Instance->Unlock_All_Package; }
  static bool UnlockAllLevel() { return Instance && Instance->Unlock_All_Level; }

  void Awake() override { Instance = this; }
  void OnDestroy() override {
    if (Instance == this) Instance = nullptr;
  }
};
