/*
 * Keeps the registered packages in one list, each joined to its own optional event listener and to
 * the handler that works on it. A check and an update each take one bool listener, held apart from
 * the package listeners, while the counter, the index and the flags carry state from one call to
 * the next.
 */
#pragma once
// Checks and updates every registered package, one check or update at a time.
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "resources/res_package.h"
#include "resources/res_package_handler.h"
#include "support/t_singleton.h"

class ResUpdateMgr : public TSingleton<ResUpdateMgr> {
 public:
  using PackageListener = std::function<void(const ResPackage& package, int eventId)>;
  using BoolListener = std::function<void(bool)>;

  void AddPackage(const ResPackage& package, PackageListener listener = nullptr);
  void CheckUpdate(BoolListener listener);
  void StartUpdate(BoolListener listener);
  void Clear();

  bool needUpdate() const;
  // Whether every package's last check got its remote configuration.
  bool checkSucceeded() const;
  int32_t needUpdateFileCount() const;
  int32_t alreadyUpdateFileCount() const;
  float needUpdateFileSize() const;
  int64_t alreadyUpdateFileSize() const;
  ResPackageHandler* currentUpdateHandler() const;
  bool isUpdateing() const { return m_IsUpdateing; }

 private:
  struct ResPackageWrap {
    ResPackage package;
    PackageListener listener;
    std::unique_ptr<ResPackageHandler> handler;
    // Builds the handler on first use and returns the same one after that; the wrap owns it, so
    // the reference dies with the wrap.
    ResPackageHandler& Handler() {
      if (!handler) handler = std::make_unique<ResPackageHandler>(package);
      return *handler;
    }
  };
  void OnCheckFinish();
  void UpdateNext();

  // Wraps sit behind pointers, so a reference to one stays good while the list grows.
  std::vector<std::unique_ptr<ResPackageWrap>> m_UpdatePackageList;
  BoolListener m_OnCheckUpdateListener, m_OnUpdateListener;
  int32_t m_CheckFinishCount = 0;
  int32_t m_UpdateIndex = -1;
  bool m_IsUpdateing = false;
  bool m_AnyInstalled = false;
};
