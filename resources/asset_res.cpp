/*
 * Turns an asset's name into a bundle name through the asset table, then takes the asset out of
 * that bundle. Nothing here loads the bundle: if it is not ready yet, the load fails. LoadSync
 * does its work within the call, while LoadAsync marks the resource as loading and posts it to the
 * resource manager, leaving the work to the DoLoadAsync coroutine. Scenes reuse the lookup but
 * stop once the bundle is ready.
 */
#include "resources/asset_res.h"

#include <future>

#include "resources/ab_res.h"
#include "resources/asset_data_table.h"
#include "resources/log.h"
#include "resources/res_loader.h"
#include "resources/res_mgr.h"

using DAdodaDuda::Log;

// The list is cleared before the lookup, so a failed lookup leaves bundleName() empty, and the
// load methods then return without changing the state.
void AssetRes::InitRes(const std::string& name) {
  AbstractRes::InitRes(name);
  m_ABArray.clear();
  auto& table = DAdodaDuda::AssetDataTable::Instance();
  const DAdodaDuda::AssetData* data = table.FindAssetData(m_Name);
  if (!data) {
    Log::E("Not Find AssetData For Asset:" + m_Name);
    return;
  }
  std::string ab = table.GetABName(m_Name, data->m_AbIndex);
  if (ab.empty()) {
    Log::E("Not Find AB For Asset:{0}, AB Index:{1}", m_Name, data->m_AbIndex);
    return;
  }
  m_ABArray.push_back(ab);
}

AssetBundle* AssetRes::ReadyBundle() {
  ResMgr* mgr = ResMgr::Existing();
  IRes* ab = mgr ? mgr->GetRes(bundleName()) : nullptr;
  auto* bundle = ab && isReady(ab->resState()) ? dynamic_cast<AssetBundle*>(ab->asset()) : nullptr;
  if (!bundle) Log::E("Failed Load AssetBundle, Not Ready:" + bundleName());
  return bundle;
}

bool AssetRes::LoadSync() {
  if (!CheckLoadAble()) return isReady(m_ResState);
  if (bundleName().empty()) return false;
  AssetBundle* bundle = ReadyBundle();
  if (!bundle) {
    OnResLoadFaild();
    return false;
  }
  m_ResState = eResState::kLoading;
  HoldDependRes();
  auto obj = bundle->LoadAsset(m_Name);
  UnHoldDependRes();
  if (!obj) {
    Log::E("Failed Load Asset:" + m_Name);
    OnResLoadFaild();
    return false;
  }
  m_Asset = std::move(obj);
  resState(eResState::kReady);
  return true;
}

void AssetRes::LoadAsync() {
  if (!CheckLoadAble() || bundleName().empty()) return;
  m_ResState = eResState::kLoading;
  if (ResMgr* mgr = ResMgr::Existing()) {
    mgr->PostRoutineTask(this);
  } else {
    OnResLoadFaild();
  }
}

engine::Routine AssetRes::DoLoadAsync() {
  if (refCount() <= 0) {
    OnResLoadFaild();
    co_return;
  }
  AssetBundle* bundle = ReadyBundle();
  if (!bundle) {
    OnResLoadFaild();
    co_return;
  }
  HoldDependRes();
  // The worker thread gets its own copy of the name and so does not touch this object.
  std::string name = m_Name;
  auto request = std::async(std::launch::async, [bundle, name] { return bundle->LoadAsset(name); });
  // Polling with a zero timeout lets frames go on during the load; get() then returns without
  // waiting.
  co_await engine::WaitUntil{[&request] { return request.wait_for(std::chrono::seconds(0)) == std::future_status::ready; }};
  auto obj = request.get();
  UnHoldDependRes();
  // References may have been dropped during the wait, so the count is tested again before the
  // asset is kept.
  if (refCount() <= 0) {
    OnResLoadFaild();
    co_return;
  }
  if (!obj) {
    Log::E("Failed Load Asset:" + m_Name);
    OnResLoadFaild();
    co_return;
  }
  m_Asset = std::move(obj);
  resState(eResState::kReady);
}

void AssetRes::AcceptLoaderStrategySync(ResLoader& loader, IResLoaderStrategy& strategy) { strategy.OnSyncLoadFinish(loader, this); }
void AssetRes::AcceptLoaderStrategyAsync(ResLoader& loader, IResLoaderStrategy& strategy) { strategy.OnAsyncLoadFinish(loader, this); }

bool SceneRes::LoadSync() {
  if (!CheckLoadAble()) return isReady(m_ResState);
  if (bundleName().empty()) return false;
  if (!ReadyBundle()) {
    OnResLoadFaild();
    return false;
  }
  resState(eResState::kReady);
  return true;
}

engine::Routine SceneRes::DoLoadAsync() {
  co_await engine::NextFrame{};
  if (refCount() <= 0 || !ReadyBundle()) {
    OnResLoadFaild();
    co_return;
  }
  resState(eResState::kReady);
}
