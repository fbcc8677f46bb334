/*
 * Loads a bundle file either at once or on a worker thread that a routine waits for. Past
 * CheckLoadAble, both ways end in Loaded or in OnResLoadFaild, and either one tells the listeners.
 * s_ActiveCount follows m_Asset: up in Loaded, down in OnReleaseRes or OnCacheReset.
 */
#include "resources/ab_res.h"

#include <future>

#include "resources/asset_data_table.h"
#include "resources/log.h"
#include "resources/project_path_config.h"
#include "resources/res_loader.h"
#include "resources/res_mgr.h"

using DAdodaDuda::Log;

void ABRes::InitRes(const std::string& name) {
  AbstractRes::InitRes(name);
  m_DependResList = DAdodaDuda::AssetDataTable::Instance().GetAllDependenciesByUrl(m_Name);
}

void ABRes::OnCacheReset() {
  // Counted before the base reset, which empties m_Asset and would hide that a bundle was loaded.
  if (m_Asset) --s_ActiveCount;
  AbstractRes::OnCacheReset();
  m_DependResList.clear();
  m_UnloadFlag = true;
}

void ABRes::Loaded(std::unique_ptr<AssetBundle> b) {
  m_Asset = std::move(b);
  ++s_ActiveCount;
  // Comes last because it notifies listeners at once, and they may use the bundle.
  resState(eResState::kReady);
}

bool ABRes::LoadSync() {
  if (!CheckLoadAble()) return isReady(m_ResState);
  auto b = AssetBundle::LoadFromFile(ProjectPathConfig::ABName2Url(m_Name));
  m_UnloadFlag = true;
  if (!b) {
    Log::E("Failed Load AssetBundle:" + m_Name);
    OnResLoadFaild();
    return false;
  }
  Loaded(std::move(b));
  return true;
}

void ABRes::LoadAsync() {
  if (!CheckLoadAble()) return;
  m_ResState = eResState::kLoading;
  if (ResMgr* mgr = ResMgr::Existing()) {
    mgr->PostRoutineTask(this);
  } else {
    OnResLoadFaild();
  }
}

engine::Routine ABRes::DoLoadAsync() {
  // The last holder may have let go while the task was queued; the file is then not read at all.
  if (refCount() <= 0) {
    OnResLoadFaild();
    co_return;
  }
  std::string path = ProjectPathConfig::ABName2Url(m_Name);
  // The path is captured by copy, so the worker thread touches no member of this object.
  auto request = std::async(std::launch::async, [path] { return AssetBundle::LoadFromFile(path); });
  co_await engine::WaitUntil{[&request] { return request.wait_for(std::chrono::seconds(0)) == std::future_status::ready; }};
  auto b = request.get();
  m_UnloadFlag = true;
  // Checked again because references can drop during the wait. The bundle just read is then freed
  // with b and never counted.
  if (refCount() <= 0) {
    OnResLoadFaild();
    co_return;
  }
  if (!b) {
    Log::E("Failed Load AssetBundle:" + m_Name);
    OnResLoadFaild();
    co_return;
  }
  Loaded(std::move(b));
}

bool ABRes::UnloadImage(bool flag) {
  if (!m_Asset) return false;
  m_UnloadFlag = flag;
  return true;
}

void ABRes::OnReleaseRes() {
  if (m_Asset) {
    m_Asset.reset();
    --s_ActiveCount;
  }
}

void ABRes::AcceptLoaderStrategySync(ResLoader& loader, IResLoaderStrategy& strategy) { strategy.OnSyncLoadFinish(loader, this); }
void ABRes::AcceptLoaderStrategyAsync(ResLoader& loader, IResLoaderStrategy& strategy) { strategy.OnAsyncLoadFinish(loader, this); }
