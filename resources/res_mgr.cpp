/*
 * Resources are looked up through m_ResDictionary and owned by m_ResList, and the two must change
 * together. Creation returns the existing object of a name before asking the factory for a new
 * one. Loads are posted as tasks and run as routines within a limit, each finished one starting
 * the next. Update sweeps unreferenced resources only after someone has marked the map dirty. The
 * asset table is filled on initialisation, in an order on which the new-install check depends.
 */
#include "resources/res_mgr.h"

#include <algorithm>
#include <filesystem>

#include "engine/preferences.h"
#include "resources/asset_data_table.h"
#include "resources/file_mgr.h"
#include "resources/file_path.h"
#include "resources/log.h"
#include "resources/path_helper.h"
#include "resources/project_path_config.h"
#include "resources/res_factory.h"
#include "resources/res_update_installer.h"
#include "resources/res_util.h"

using DAdodaDuda::AssetDataTable;
using DAdodaDuda::Log;

void ResLoaderForgetAll();

// Loaders keep plain pointers to the resources. The destructor body runs before m_ResList is
// destroyed, so they drop those pointers while the objects still exist.
ResMgr::~ResMgr() { ResLoaderForgetAll(); }

void ResMgr::OnSingletonInit() {
  // InitResMgr comes through here as well; the flag keeps the tables from being read a second
  // time.
  if (m_Initialised) return;
  m_Initialised = true;
  ReloadABTable();
}

void ResMgr::InitResMgr() {
  Log::I("Init[ResMgr]");
  OnSingletonInit();
}

// Queued tasks are dropped, and with m_IsWorking off no further task starts and Update releases
// nothing.
void ResMgr::OnDestroy() {
  m_RoutineTaskStack.clear();
  m_IsWorking = false;
}

bool ResMgr::IsNewInstall(const std::string& storedKey, int32_t storedBuild, const AssetDataTable& shipped) {
  if (storedKey.empty()) return true;
  for (DAdodaDuda::AssetDataPackage* p : shipped.allAssetDataPackages()) {
    if (p->key() != storedKey) continue;
    // Only the low 32 bits were stored, so only they are compared, in 64-bit arithmetic that
    // cannot overflow. A build time of 0x100000005 becomes 5: stored values 4 to 6 pass as the
    // same installation, while 7 gives -2 and counts as new.
    int64_t low = static_cast<int32_t>(static_cast<uint32_t>(static_cast<uint64_t>(p->buildTime()) & 0xFFFFFFFFu));
    int64_t diff = low - static_cast<int64_t>(storedBuild);
    return diff < -1 || diff > 1;
  }
  return true;
}

void ResMgr::CheckNewInstall() {
  AssetDataTable& shipped = AssetDataTable::Instance();
  std::string key = engine::Preferences::GetString(INNER_RES_PACKAGE, "");
  int32_t build = engine::Preferences::GetInt(INNER_RES_BUILDTIME, 0);
  bool isNew = IsNewInstall(key, build, shipped);
  Log::I(std::string("Check Is New Install:") + (isNew ? "True" : "False"));
  if (!isNew) return;
  const std::string configName = ProjectPathConfig::abConfigfileName();
  // The persistent packages go into a separate table, so that the shared one still describes only
  // what was shipped when the two are compared.
  AssetDataTable persistent;
  std::vector<std::string> files;
  FilePath::GetFileInFolder(FilePath::persistentDataPath4Res(), configName, files);
  for (const auto& f : files) persistent.LoadPackageFromFile(f);
  // Downloaded bundles that the new installation ships in a newer form go.
  std::string folder = FilePath::persistentDataPath4Res() + ProjectPathConfig::abRelativePath();
  for (const DAdodaDuda::ABUnit& u : DAdodaDuda::ABUnitHelper::CalculateLateList(&persistent, &shipped, false)) {
    std::string path = PathHelper::SafeJoin(folder, u.abName);
    if (path.empty()) {
      Log::E("Refused Bundle Name:" + u.abName);
      continue;
    }
    // With an error code, a bundle that cannot be removed does not throw, and the loop goes on to
    // the next.
    std::error_code ec;
    std::filesystem::remove(path, ec);
  }
  auto all = shipped.allAssetDataPackages();
  // Only the first package's key and build time are remembered. With no shipped package nothing is
  // stored, and the next start counts as a new installation again.
  if (!all.empty()) {
    engine::Preferences::SetString(INNER_RES_PACKAGE, all.front()->key());
    engine::Preferences::SetInt(INNER_RES_BUILDTIME,
                                static_cast<int32_t>(static_cast<uint32_t>(static_cast<uint64_t>(all.front()->buildTime()) & 0xFFFFFFFFu)));
    engine::Preferences::Save();
  }
}

void ResMgr::ReloadABTable() {
  AssetDataTable& table = AssetDataTable::Instance();
  table.Reset();
  // An update that a stopped program left half-installed is finished before anything is read.
  ResUpdateInstaller::RecoverAll();
  const std::string configName = ProjectPathConfig::abConfigfileName();
  std::vector<std::string> inner;
  FileMgr::Instance().GetFileInInner(configName, inner);
  for (const auto& f : inner) table.LoadPackageFromFile(f);
  // This has to run while the table holds the shipped packages alone, because the check reads the
  // shared table as the shipped state.
  CheckNewInstall();
  std::vector<std::string> persistent;
  FilePath::GetFileInFolder(FilePath::persistentDataPath4Res(), configName, persistent);
  for (const auto& f : persistent) table.LoadPackageFromFile(f);
  table.SwitchLanguage("cn");
}

IRes* ResMgr::AddRes(ResPtr res) {
  if (!res) return nullptr;
  IRes* p = res.get();
  m_ResDictionary[p->name()] = p;
  m_ResList.push_back(std::move(res));
  return p;
}

IRes* ResMgr::CreateRes(const std::string& name, eResType type, bool createNew) {
  // An existing resource is returned whatever its type; the type matters only for a new one.
  if (IRes* r = GetRes(name)) return r;
  if (!createNew) return nullptr;
  return AddRes(ResFactory::Create(name, type));
}

IRes* ResMgr::CreateRes(const std::string& name, bool createNew) {
  if (IRes* r = GetRes(name)) return r;
  if (!createNew) return nullptr;
  return AddRes(ResFactory::Create(name));
}

IRes* ResMgr::GetRes(const std::string& name) const {
  auto it = m_ResDictionary.find(ResUtil::GetOriginResNameByString(name));
  return it == m_ResDictionary.end() ? nullptr : it->second;
}

void ResMgr::PostRoutineTask(IRoutineTask* task) {
  if (!task) return;
  m_RoutineTaskStack.push_back(task);
  TryStartNextRoutineTask();
}

engine::Routine ResMgr::RunTask(IRoutineTask* task) {
  co_await task->StartRoutineTask(nullptr);
  // The slot is held until the task's routine has ended, and only then can a queued task take it.
  --m_CurrentRoutineCount;
  TryStartNextRoutineTask();
}

void ResMgr::TryStartNextRoutineTask() {
  while (m_IsWorking && m_CurrentRoutineCount < m_MaxRoutineCount && !m_RoutineTaskStack.empty()) {
    IRoutineTask* task = m_RoutineTaskStack.front();
    m_RoutineTaskStack.pop_front();
    ++m_CurrentRoutineCount;
    StartRoutine(RunTask(task));
  }
}

void ResMgr::Update() {
  if (!m_IsWorking || !m_IsResMapDirty) return;
  // Clearing the flag before the sweep means that a mark set during it leads to another sweep next
  // frame. A resource skipped below because it is loading or refuses release waits for the next
  // mark.
  m_IsResMapDirty = false;
  // Going from the back, an erase shifts only entries that were already visited.
  for (size_t i = m_ResList.size(); i-- > 0;) {
    IRes* r = m_ResList[i].get();
    if (r->refCount() > 0 || r->resState() == eResState::kLoading) continue;
    if (!r->ReleaseRes()) continue;
    auto it = m_ResDictionary.find(r->name());
    // The dictionary entry goes only if it still points to this object, and before the list entry,
    // whose removal gives up the object.
    if (it != m_ResDictionary.end() && it->second == r) m_ResDictionary.erase(it);
    m_ResList.erase(m_ResList.begin() + static_cast<std::ptrdiff_t>(i));
  }
}

void ResMgr::Dump() const {
  Log::I("## BEGIN DUMP ResMgr, Count:" + std::to_string(m_ResList.size()));
  for (const auto& r : m_ResList) {
    Log::I(engine::Format("  {0} State:{1} Ref:{2}", r->name(), static_cast<int>(r->resState()), r->refCount()));
  }
  Log::I("## END DUMP ResMgr");
}
