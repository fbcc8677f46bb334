#pragma once
// The resource manager: one resource object per name, asynchronous loads as routines on its node
// (at most m_MaxRoutineCount at once, the rest queued first in first out), and, a frame after their
// last reference went, the release of resources nobody holds. At creation it reads the asset table
// (shipped packages, the new-install check, then the persistent packages) in the language "cn".
#include <list>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "resources/abstract_res.h"
#include "resources/res_scene_singleton.h"

namespace DAdodaDuda {
class AssetDataTable;
}

class ResMgr : public ResSceneSingleton<ResMgr> {
 public:
  static constexpr const char* kSingletonName = "ResMgr";
  static constexpr const char* INNER_RES_PACKAGE = "eirp_2018012733";
  static constexpr const char* INNER_RES_BUILDTIME = "eirv_2018012733";

  ~ResMgr() override;
  void OnSingletonInit() override;
  void Update() override;
  void OnDestroy() override;

  void InitResMgr();
  void ReloadABTable();
  IRes* CreateRes(const std::string& name, eResType type, bool createNew);
  IRes* CreateRes(const std::string& name, bool createNew);
  IRes* GetRes(const std::string& name) const;
  template <class T>
  T* GetRes(const std::string& name) const {
    return dynamic_cast<T*>(GetRes(name));
  }
  ResObject* GetAsset(const std::string& name) const {
    IRes* r = GetRes(name);
    return r ? r->asset() : nullptr;
  }
  template <class T>
  T* GetAsset(const std::string& name) const {
    return dynamic_cast<T*>(GetAsset(name));
  }
  void PostRoutineTask(IRoutineTask* task);
  void SetResMapDirty() { m_IsResMapDirty = true; }
  int totalResCount() const { return static_cast<int>(m_ResList.size()); }
  int currentRoutineCount() const { return m_CurrentRoutineCount; }
  size_t queuedRoutineCount() const { return m_RoutineTaskStack.size(); }
  void Dump() const;

  // The new-install rule on its own: true when the stored package key is empty or names none of
  // the packages, or its stored build value differs from the low 32 bits of the package's build
  // time by more than 1.
  static bool IsNewInstall(const std::string& storedKey, int32_t storedBuild, const DAdodaDuda::AssetDataTable& shipped);

  int32_t m_MaxRoutineCount = 8;
  bool m_IsWorking = true;

 private:
  IRes* AddRes(ResPtr res);
  void TryStartNextRoutineTask();
  engine::Routine RunTask(IRoutineTask* task);
  void CheckNewInstall();

  std::unordered_map<std::string, IRes*> m_ResDictionary;
  std::vector<ResPtr> m_ResList;  // owned; given back to their pools when they go
  int32_t m_CurrentRoutineCount = 0;
  std::list<IRoutineTask*> m_RoutineTaskStack;
  bool m_IsResMapDirty = false;
  bool m_Initialised = false;
};
