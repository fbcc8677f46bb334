/*
 * Runs a package's update as a chain of loader callbacks. CheckUpdateList fetches the remote
 * configuration and fills m_NeedUpdateFileList; StartUpdate hands that list to DownloadRound,
 * OnFileFinished checks and records each file, and OnRoundFinished either starts another round or
 * lets MoveABConfig2Use install the result. A check has to come first, since StartUpdate reports
 * success on an empty list. m_Loader doubles as the busy flag, so it is given back before a
 * listener runs or a new round starts.
 */
#include "resources/res_package_handler.h"

#include <algorithm>
#include <filesystem>
#include <set>
#include <system_error>

#include "resources/asset_data_table.h"
#include "resources/file_path.h"
#include "resources/hot_update_res.h"
#include "resources/log.h"
#include "resources/md5.h"
#include "resources/path_helper.h"
#include "resources/res_downloader.h"
#include "resources/res_loader.h"
#include "resources/res_mgr.h"
#include "resources/res_update_installer.h"
#include "resources/zip_util.h"

namespace fs = std::filesystem;
using DAdodaDuda::ABUnit;
using DAdodaDuda::AssetDataTable;
using DAdodaDuda::Log;

// The record keeps a pointer to the member m_Package, not to the argument; the handler cannot be
// copied, so that pointer stays valid for its lifetime.
ResPackageHandler::ResPackageHandler(ResPackage package) : m_Package(std::move(package)) { m_Record.SetPackage(&m_Package); }

ResPackageHandler::~ResPackageHandler() { GiveLoaderBack(); }

std::string ResPackageHandler::StagedPath(const std::string& abName) const {
  // Callers take an empty path as a refused name and must test for it before touching the disk.
  return PathHelper::SafeJoin(FilePath::persistentDownloadCachePath() + "Stage", m_Package.GetABLocalRelativePath(abName));
}

std::string ResPackageHandler::InstalledPath(const std::string& abName) const {
  return PathHelper::SafeJoin(FilePath::persistentDataPath4Res(), m_Package.GetABLocalRelativePath(abName));
}

std::string ResPackageHandler::DownloadedConfigPath() const {
  return PathHelper::SafeJoin(FilePath::persistentDownloadCachePath(), m_Package.configFile());
}

std::string ResPackageHandler::InstalledConfigPath() const {
  return PathHelper::SafeJoin(FilePath::persistentDataPath4Res(), m_Package.configFile());
}

void ResPackageHandler::GiveLoaderBack() {
  if (!m_Loader) return;
  ResLoader* l = m_Loader;
  // Cleared before the loader is recycled, so the handler already counts as idle and the loader
  // cannot be given back twice.
  m_Loader = nullptr;
  l->Recycle2Cache();
}

void ResPackageHandler::Report(Callback& cb) {
  // The listener is taken out of its member before it is called: it runs once, and it may start a
  // new operation that stores another listener in the same member.
  Callback c = std::move(cb);
  cb = nullptr;
  if (c) c(*this);
}

namespace {
// A finished download left from an earlier round is still "ready" until the manager sweeps it; it
// must load afresh.
HotUpdateRes* FreshDownload(const std::string& resName) {
  ResMgr* mgr = ResMgr::Instance();
  if (!mgr) return nullptr;
  // Only a resource that nobody references is released; one still in use is left alone.
  if (IRes* old = mgr->GetRes(resName); old && old->refCount() == 0) old->ReleaseRes();
  // Null when the resource is of another class; callers treat null as a failed download.
  return dynamic_cast<HotUpdateRes*>(mgr->CreateRes(resName, eResType::kHotUpdateRes, true));
}
}  // namespace

void ResPackageHandler::ApplyUpdateRecord() {
  m_Record.Load();
  // A recorded file that is no longer waiting in the staging folder (a cleared cache) is not
  // downloaded any more: it is fetched again rather than left out of the install.
  m_Record.RemoveIf([this](const ResUpdateRecord::RecordCell& c) {
    std::error_code ec;
    std::string staged = StagedPath(c.name);
    // The size must match as well, so a truncated staged file loses its record and is fetched
    // again.
    return staged.empty() || !fs::is_regular_file(staged, ec) || static_cast<int64_t>(fs::file_size(staged, ec)) != c.fileSize;
  });
  m_Record.ModifyAssetDataTable(AssetDataTable::Instance());
}

bool ResPackageHandler::CheckUpdateList(Callback callBack) {
  if (m_Loader) {
    Log::W("Package Handler is Working.");
    return false;
  }
  m_CheckListener = std::move(callBack);
  m_CheckResult = false;
  ApplyUpdateRecord();
  std::string config = m_Package.configFile();
  std::string target = DownloadedConfigPath();
  std::string resName = AssetName2ResName(config);
  // An empty target means the configuration path was refused, so no download is created for it.
  HotUpdateRes* res = target.empty() ? nullptr : FreshDownload(resName);
  if (!res) {
    Log::E("Download remote abConfig File Failed.");
    Report(m_CheckListener);
    // True although the check failed: it says that the callback was delivered, while checkResult()
    // holds the outcome.
    return true;
  }
  m_Loader = ResLoader::Allocate("ResPackageHolder");
  res->SetUpdateInfo(target, m_Package.GetAssetUrl(config), 0);
  m_Loader->Add2Load(resName, eResType::kHotUpdateRes, nullptr);
  m_Loader->LoadAsync([this, target] {
    // Read before GiveLoaderBack, which sets m_Loader to null.
    bool ok = m_Loader->IsAllResLoadSuccess();
    GiveLoaderBack();
    AssetDataTable remote;
    if (ok) remote.LoadPackageFromFile(target);
    // A file that arrived but yields no packages counts as a failed check too; otherwise it would
    // look like a remote side with nothing to offer.
    if (!ok || remote.allAssetDataPackages().empty()) {
      Log::E("Download remote abConfig File Failed.");
      Report(m_CheckListener);
      return;
    }
    std::vector<ABUnit> list = DAdodaDuda::ABUnitHelper::CalculateLateList(&AssetDataTable::Instance(), &remote, true);
    // Blacklisted names are matched exactly, and dropped before the count and size are added up,
    // so progress totals leave them out.
    std::set<std::string> black(m_Package.m_UpdateBlackList.begin(), m_Package.m_UpdateBlackList.end());
    list.erase(std::remove_if(list.begin(), list.end(), [&](const ABUnit& u) { return black.count(u.abName) > 0; }), list.end());
    m_NeedUpdateFileList = std::move(list);
    m_NeedUpdateFileCount = static_cast<int32_t>(m_NeedUpdateFileList.size());
    m_NeedUpdateFileSize = 0;
    for (const ABUnit& u : m_NeedUpdateFileList) m_NeedUpdateFileSize += static_cast<float>(u.fileSize);
    // Set before the report, because the listener may read checkResult() and the new list at once.
    m_CheckResult = true;
    Report(m_CheckListener);
  });
  return true;
}

bool ResPackageHandler::StartUpdate(Callback callBack) {
  if (m_Loader) {
    Log::W("Package Handler is Working.");
    return false;
  }
  m_UpdateListener = std::move(callBack);
  // With nothing to fetch, the update succeeds at once and neither the record nor the installed
  // configuration is touched.
  if (m_NeedUpdateFileList.empty()) {
    Log::I("No Update List For Update");
    m_UpdateResult = true;
    Report(m_UpdateListener);
    return true;
  }
  // Reset here and not in DownloadRound, so the totals keep growing over the retry rounds of one
  // update.
  m_AlreadyUpdateFileCount = 0;
  m_AlreadyUpdateFileSize = 0;
  m_Round = 0;
  m_UpdateFailedList.clear();
  // The list is passed as a copy; the member stays filled until the install succeeds, so
  // needUpdate() remains true after a failure.
  DownloadRound(m_NeedUpdateFileList);
  return true;
}

void ResPackageHandler::DownloadRound(std::vector<ABUnit> files) {
  if (m_Loader) {
    Log::W("Package Handler is Working.");
    return;
  }
  ++m_Round;
  m_Loader = ResLoader::Allocate("ResPackageHolder");
  // Holds the files of the current round only; OnFileFinished uses it to get from a resource name
  // back to its unit.
  m_UpdateUnitMap.clear();
  for (const ABUnit& unit : files) {
    std::string staged = StagedPath(unit.abName);
    // Both the staging and the final place must be valid before anything is downloaded, since the
    // install later moves from one to the other.
    if (!PathHelper::IsSafeRelativeName(unit.abName) || staged.empty() || InstalledPath(unit.abName).empty()) {
      // A name from the remote configuration that would leave the resource folder.
      Log::E("Refused Bundle Name:" + unit.abName);
      // A refused name fails again in each round, so the whole update ends as failed and is not
      // installed without this file.
      m_UpdateFailedList.push_back(unit);
      continue;
    }
    std::string resName = AssetName2ResName(unit.abName);
    HotUpdateRes* res = FreshDownload(resName);
    if (!res) {
      m_UpdateFailedList.push_back(unit);
      continue;
    }
    // Entered before the file is added to the loader, because OnFileFinished ignores names it does
    // not find here.
    m_UpdateUnitMap[resName] = unit;
    res->SetUpdateInfo(staged, m_Package.GetAssetUrl(unit.abName), unit.fileSize);
    m_Loader->Add2Load(resName, eResType::kHotUpdateRes, [this](bool ok, IRes* r) { OnFileFinished(ok, r->name()); });
  }
  m_Loader->LoadAsync([this] { OnRoundFinished(); });
}

void ResPackageHandler::OnFileFinished(bool ok, const std::string& resName) {
  auto it = m_UpdateUnitMap.find(resName);
  if (it == m_UpdateUnitMap.end()) return;
  const ABUnit& unit = it->second;
  std::string staged = StagedPath(unit.abName);
  if (ok) {
    // A file that is not what the configuration announces is a failed download.
    std::error_code ec;
    auto size = fs::file_size(staged, ec);
    auto md5 = ec ? std::nullopt : Md5::OfFile(staged);
    // The test on ec comes first, as size means nothing after an error. Both checksums are lowered
    // so that "AB12" and "ab12" count as equal.
    if (ec || static_cast<int64_t>(size) != unit.fileSize || !md5 || DAdodaDuda::ToLower(*md5) != DAdodaDuda::ToLower(unit.md5)) {
      Log::E(engine::Format("Update Res Check Failed:{0}, Size:{1}/{2}", unit.abName, ec ? -1 : static_cast<int64_t>(size), unit.fileSize));
      // The bad file is removed so that it cannot be taken for a finished one later.
      fs::remove(staged, ec);
      ok = false;
    }
  }
  // Recorded only after the check has passed. A file that cannot be recorded counts as failed,
  // because the install builds its moves from the records.
  if (ok && !m_Record.AddRecord(unit.abName, unit.md5, unit.fileSize, unit.buildTime)) ok = false;
  if (ok) {
    ++m_AlreadyUpdateFileCount;
    m_AlreadyUpdateFileSize += static_cast<float>(unit.fileSize);
  } else {
    Log::E("Update Res Failed:" + unit.abName);
    m_UpdateFailedList.push_back(unit);
  }
}

void ResPackageHandler::OnRoundFinished() {
  if (!m_UpdateFailedList.empty()) {
    // DownloadRound refuses to run while m_Loader is set, so the loader goes back before any
    // retry.
    GiveLoaderBack();
    // With a limit of 3, failures in rounds 1 and 2 start rounds 2 and 3; a failure in round 3
    // finds m_Round at 3 and ends the update.
    if (m_Round >= s_MaxUpdateRounds) {
      Log::E(engine::Format("## Update Failed After {0} Rounds, Package:{1}, Failed Files:{2}", m_Round, m_Package.m_PackageName,
                            m_UpdateFailedList.size()));
      m_UpdateFailedList.clear();
      m_UpdateResult = false;
      m_Record.Close();
      Report(m_UpdateListener);
      return;
    }
    Log::W("## Try Start Update Failed Res.");
    // Taken out of the member first, because the next round adds its own failures to
    // m_UpdateFailedList while it walks this list.
    std::vector<ABUnit> failed = std::move(m_UpdateFailedList);
    m_UpdateFailedList.clear();
    DownloadRound(std::move(failed));
    return;
  }
  // The loader's verdict has to be read before it is given back.
  m_UpdateResult = m_Loader && m_Loader->IsAllResLoadSuccess();
  GiveLoaderBack();
  if (m_UpdateResult) m_UpdateResult = MoveABConfig2Use();
  if (m_UpdateResult) {
    // Emptying the list makes needUpdate() false; the count and size totals are kept, so progress
    // can still be shown.
    m_NeedUpdateFileList.clear();
    m_UpdateUnitMap.clear();
  }
  Report(m_UpdateListener);
}

bool ResPackageHandler::MoveABConfig2Use() {
  // Closed and loaded again, so that the moves are built from the record as it is stored.
  m_Record.Close();
  m_Record.Load();
  std::vector<ResUpdateInstaller::Move> moves;
  std::set<std::string> seen;
  const auto& cells = m_Record.cells();
  // Walked from the newest cell back, so the latest record of a name wins: cells a, b, a give one
  // move for the last a and one for b.
  for (auto it = cells.rbegin(); it != cells.rend(); ++it) {
    if (!seen.insert(it->name).second) continue;
    std::string from = StagedPath(it->name), to = InstalledPath(it->name);
    std::error_code ec;
    if (from.empty() || to.empty() || !fs::is_regular_file(from, ec)) continue;
    moves.push_back({from, to});
  }
  std::string config = DownloadedConfigPath(), installed = InstalledConfigPath();
  if (config.empty() || installed.empty()) return false;
  // The configuration goes last, after the bundles it describes, since the moves are made in list
  // order.
  moves.push_back({config, installed});
  // The record file is deleted as part of the same install, as its entries are then in place.
  if (!ResUpdateInstaller::Install(moves, {m_Record.recordFilePath()})) return false;
  // Loaded once more so that the cells in memory follow the deleted record file.
  m_Record.Load();
  return true;
}

bool ResPackageHandler::DownloadPackage(Callback callback) {
  if (m_Loader) {
    Log::W("Package Handler is Working.");
    return false;
  }
  m_DownloadListener = std::move(callback);
  std::string zip = m_Package.zipFileName();
  std::string target = PathHelper::SafeJoin(FilePath::persistentDownloadCachePath(), m_Package.relativeLocalParentFolder() + zip);
  std::string resName = AssetName2ResName(zip);
  HotUpdateRes* res = target.empty() ? nullptr : FreshDownload(resName);
  if (!res) {
    Report(m_DownloadListener);
    return true;
  }
  m_Loader = ResLoader::Allocate("ResPackageHolder");
  res->SetUpdateInfo(target, m_Package.zipUrl(), 0);
  m_Loader->Add2Load(resName, eResType::kHotUpdateRes, nullptr);
  m_Loader->LoadAsync([this] {
    // The outcome is stored in m_UpdateResult, shared with StartUpdate and UnZipPackage, so
    // updateResult() tells of whichever ran last.
    m_UpdateResult = m_Loader->IsAllResLoadSuccess();
    GiveLoaderBack();
    Report(m_DownloadListener);
  });
  return true;
}

// Unpacks before it returns and calls the callback directly. The return value is true either way;
// success is in updateResult().
bool ResPackageHandler::UnZipPackage(Callback callback) {
  std::string zip = PathHelper::SafeJoin(FilePath::persistentDownloadCachePath(), m_Package.relativeLocalParentFolder() + m_Package.zipFileName());
  std::string folder = FilePath::persistentDataPath4Res() + m_Package.relativeLocalParentFolder();
  m_UpdateResult = !zip.empty() && ZipUtil::UnZipFile(zip, folder);
  if (callback) callback(*this);
  return true;
}

std::vector<ABUnit> ResPackageHandler::CalculateDeleteList(const DAdodaDuda::AssetDataPackage* local, const DAdodaDuda::AssetDataPackage* remote) const {
  std::vector<ABUnit> out;
  if (!local || !remote) return out;
  for (const ABUnit& u : local->GetAllABUnit()) {
    // Compared by name alone: with local a, b and remote b, c the result is a, even if b has
    // changed. A null package gives an empty list, so nothing is marked for deletion.
    if (!remote->GetABUnit(u.abName)) out.push_back(u);
  }
  return out;
}

int64_t ResPackageHandler::currentFileDownloadedBytes() const {
  auto* task = ResDownloader::Instance().downloadingTask();
  auto* res = dynamic_cast<HotUpdateRes*>(task);
  // The cast of a null task is null as well, so this also covers the case where nothing is
  // downloading.
  if (!res || !m_Loader) return 0;
  // Estimated from the progress fraction: 0.5 of a 1000-byte file gives 500.
  return static_cast<int64_t>(res->progress() * static_cast<float>(res->fileSize()));
}

std::string ResPackageHandler::currentUpdateFile() const {
  auto* task = ResDownloader::Instance().downloadingTask();
  return task ? task->localResPath() : std::string();
}

void ResPackageHandler::Dump() const {
  Log::I(engine::Format("#Package:{0} NeedUpdate:{1} Files:{2} Size:{3} Done:{4}/{5}", m_Package.m_PackageName, needUpdate(),
                        m_NeedUpdateFileCount, m_NeedUpdateFileSize, m_AlreadyUpdateFileCount, m_AlreadyUpdateFileSize));
  for (const ABUnit& u : m_NeedUpdateFileList) Log::I("  " + u.ToString());
}
