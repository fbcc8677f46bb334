/*
 * Moves a resource between waiting, loading and ready; a failed load returns it to waiting.
 * Success and failure both go through NotifyResEvent, which calls each listener once and forgets
 * it. Dependencies are looked up by name in the manager, and their references are taken and given
 * back as a group, so each HoldDependRes needs one UnHoldDependRes.
 */
#include "resources/abstract_res.h"

#include "resources/res_loader.h"
#include "resources/res_mgr.h"

// Here this is passed as an IRes*; a subclass repeats the body so that the call sees its own type.
void IRes::AcceptLoaderStrategySync(ResLoader& loader, IResLoaderStrategy& strategy) { strategy.OnSyncLoadFinish(loader, this); }
void IRes::AcceptLoaderStrategyAsync(ResLoader& loader, IResLoaderStrategy& strategy) { strategy.OnAsyncLoadFinish(loader, this); }

void AbstractRes::resState(eResState state) {
  m_ResState = state;
  if (state == eResState::kReady) NotifyResEvent(true);
}

float AbstractRes::progress() const {
  switch (m_ResState) {
    case eResState::kLoading: return CalculateProgress();
    case eResState::kReady: return 1.0f;
    default: return 0.0f;
  }
}

int AbstractRes::RegisteResListener(ResListener listener) {
  if (!listener) return 0;
  int id = m_NextListenerId++;
  m_ResListener.emplace_back(id, std::move(listener));
  return id;
}

void AbstractRes::UnRegisteResListener(int id) {
  for (auto it = m_ResListener.begin(); it != m_ResListener.end(); ++it) {
    if (it->first == id) {
      m_ResListener.erase(it);
      return;
    }
  }
}

void AbstractRes::NotifyResEvent(bool result) {
  // Taken out first: a listener may register again or release this resource.
  auto listeners = std::move(m_ResListener);
  m_ResListener.clear();
  for (auto& [id, l] : listeners) l(result, this);
  // The loader's listener runs after the others, and its slot is emptied first so that the call
  // can set a new one.
  ResListener loader = std::move(m_LoaderListener);
  m_LoaderListener = nullptr;
  if (loader) loader(result, this);
}

void AbstractRes::OnResLoadFaild() {
  m_ResState = eResState::kWaiting;
  NotifyResEvent(false);
}

void AbstractRes::HoldDependRes() {
  ResMgr* mgr = ResMgr::Existing();
  if (!mgr) return;
  for (const auto& d : GetDependResList()) {
    if (IRes* r = mgr->GetRes(d)) r->AddRef();
  }
}

void AbstractRes::UnHoldDependRes() {
  ResMgr* mgr = ResMgr::Existing();
  if (!mgr) return;
  for (const auto& d : GetDependResList()) {
    if (IRes* r = mgr->GetRes(d)) r->SubRef();
  }
}

bool AbstractRes::IsDependResLoadFinish() {
  auto deps = GetDependResList();
  if (deps.empty()) return true;
  ResMgr* mgr = ResMgr::Existing();
  if (!mgr) return false;
  for (const auto& d : deps) {
    IRes* r = mgr->GetRes(d);
    // A dependency the manager does not know counts as not loaded.
    if (!r || !isReady(r->resState())) return false;
  }
  return true;
}

bool AbstractRes::ReleaseRes() {
  m_ResListener.clear();
  m_LoaderListener = nullptr;
  // A running load cannot be released, yet its listeners are already gone by this point.
  if (m_ResState == eResState::kLoading) return false;
  if (m_ResState == eResState::kReady) {
    OnReleaseRes();
    m_ResState = eResState::kWaiting;
  }
  return true;
}

void AbstractRes::OnZeroRef() {
  // Calling ReleaseRes during a load would drop the listeners, and the end of that load would
  // reach nobody.
  if (m_ResState != eResState::kLoading) ReleaseRes();
}

void AbstractRes::OnCacheReset() {
  m_Name.clear();
  m_ResListener.clear();
  m_LoaderListener = nullptr;
  m_Asset.reset();
  m_ResState = eResState::kWaiting;
  m_RefCount = 0;
}

engine::Routine AbstractRes::DoLoadAsync() { co_return; }

engine::Routine AbstractRes::StartRoutineTask(std::function<void()> finishCallback) {
  co_await DoLoadAsync();
  // Runs after a failed load too, so the callback means finished, not loaded.
  if (finishCallback) finishCallback();
}
