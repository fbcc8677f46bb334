/*
 * Drives the update handlers of a list of packages. CheckUpdate starts the checks of all packages
 * together and counts them in, while StartUpdate goes through the list one package at a time, each
 * finished one calling UpdateNext for the next. m_IsUpdateing covers both runs and keeps them from
 * overlapping. StartUpdate relies on an earlier check, as it skips packages without a handler or a
 * pending list.
 */
#include "resources/res_update_mgr.h"

#include "resources/res_mgr.h"

void ResUpdateMgr::AddPackage(const ResPackage& package, PackageListener listener) {
  // Held by pointer, so the address that callbacks keep stays valid when the list grows.
  auto wrap = std::make_unique<ResPackageWrap>();
  wrap->package = package;
  wrap->listener = std::move(listener);
  m_UpdatePackageList.push_back(std::move(wrap));
}

void ResUpdateMgr::Clear() {
  // Refused during a run, because pending callbacks still point at the wraps.
  if (m_IsUpdateing) return;
  m_UpdatePackageList.clear();
  m_OnCheckUpdateListener = nullptr;
  m_OnUpdateListener = nullptr;
  m_UpdateIndex = -1;
}

bool ResUpdateMgr::needUpdate() const {
  for (const auto& w : m_UpdatePackageList) {
    if (w->handler && w->handler->needUpdate()) return true;
  }
  return false;
}

bool ResUpdateMgr::checkSucceeded() const {
  for (const auto& w : m_UpdatePackageList) {
    if (!w->handler || !w->handler->checkResult()) return false;
  }
  // Also true for an empty list, where no check could fail.
  return true;
}

void ResUpdateMgr::CheckUpdate(BoolListener listener) {
  // A call during a run is dropped and its listener is never called.
  if (m_IsUpdateing) return;
  m_IsUpdateing = true;
  m_OnCheckUpdateListener = std::move(listener);
  m_CheckFinishCount = 0;
  if (m_UpdatePackageList.empty()) {
    // The negative count makes OnCheckFinish skip its counting and finish at once.
    m_CheckFinishCount = -1;
    OnCheckFinish();
    return;
  }
  // Copied: a callback may come at once, before the loop ends.
  std::vector<ResPackageWrap*> wraps;
  for (auto& w : m_UpdatePackageList) wraps.push_back(w.get());
  for (ResPackageWrap* w : wraps) {
    // A busy handler never calls back, so it is counted here; without that the total would not be
    // reached.
    if (!w->Handler().CheckUpdateList([this](ResPackageHandler&) { OnCheckFinish(); })) OnCheckFinish();
  }
}

void ResUpdateMgr::OnCheckFinish() {
  // With three packages the first two finishes return at 1 and 2, and the third reaches 3 and goes
  // on.
  if (m_CheckFinishCount >= 0 && ++m_CheckFinishCount < static_cast<int32_t>(m_UpdatePackageList.size())) return;
  m_IsUpdateing = false;
  // The flag is cleared and the listener taken out before the call, so the listener can start the
  // update directly.
  BoolListener l = std::move(m_OnCheckUpdateListener);
  m_OnCheckUpdateListener = nullptr;
  if (l) l(needUpdate());
}

void ResUpdateMgr::StartUpdate(BoolListener listener) {
  if (m_IsUpdateing) return;
  m_IsUpdateing = true;
  m_OnUpdateListener = std::move(listener);
  m_AnyInstalled = false;
  if (!needUpdate()) {
    m_IsUpdateing = false;
    BoolListener l = std::move(m_OnUpdateListener);
    m_OnUpdateListener = nullptr;
    if (l) l(true);
    return;
  }
  m_UpdateIndex = -1;
  UpdateNext();
}

void ResUpdateMgr::UpdateNext() {
  for (;;) {
    ++m_UpdateIndex;
    if (m_UpdateIndex >= static_cast<int32_t>(m_UpdatePackageList.size())) break;
    ResPackageWrap* w = m_UpdatePackageList[m_UpdateIndex].get();
    if (!w->handler || !w->handler->needUpdate()) continue;
    // The callback may come before StartUpdate returns. The nested UpdateNext then carries on with
    // the list, and this call just returns.
    bool started = w->handler->StartUpdate([this, w](ResPackageHandler& h) {
      if (h.updateResult()) m_AnyInstalled = true;
      if (w->listener) w->listener(w->package, 1);
      UpdateNext();
    });
    if (started) return;
  }
  m_UpdateIndex = -1;
  m_IsUpdateing = false;
  // The table follows what is installed now.
  if (m_AnyInstalled) {
    // Existing() is used so that no manager is created merely to reload its table.
    if (ResMgr* mgr = ResMgr::Existing()) mgr->ReloadABTable();
  }
  BoolListener l = std::move(m_OnUpdateListener);
  m_OnUpdateListener = nullptr;
  // A package that failed keeps its pending list, so the result is true only when no package has
  // anything left to update.
  if (l) l(!needUpdate());
}

ResPackageHandler* ResUpdateMgr::currentUpdateHandler() const {
  // The index is -1 between runs, which gives null.
  if (m_UpdateIndex < 0 || m_UpdateIndex >= static_cast<int32_t>(m_UpdatePackageList.size())) return nullptr;
  return m_UpdatePackageList[m_UpdateIndex]->handler.get();
}

int32_t ResUpdateMgr::needUpdateFileCount() const {
  int32_t n = 0;
  for (const auto& w : m_UpdatePackageList) n += w->handler ? w->handler->needUpdateFileCount() : 0;
  return n;
}

int32_t ResUpdateMgr::alreadyUpdateFileCount() const {
  int32_t n = 0;
  for (const auto& w : m_UpdatePackageList) n += w->handler ? w->handler->alreadyUpdateFileCount() : 0;
  return n;
}

float ResUpdateMgr::needUpdateFileSize() const {
  float n = 0;
  for (const auto& w : m_UpdatePackageList) n += w->handler ? w->handler->needUpdateFileSize() : 0;
  return n;
}

int64_t ResUpdateMgr::alreadyUpdateFileSize() const {
  double n = 0;
  for (const auto& w : m_UpdatePackageList) n += w->handler ? w->handler->alreadyUpdateFileSize() : 0;
  // Adds the part of the running file: 3000 bytes finished plus half of a 1000-byte file gives
  // 3500.
  if (ResPackageHandler* h = currentUpdateHandler()) n += static_cast<double>(h->currentFileDownloadedBytes());
  return static_cast<int64_t>(n);
}
