#pragma once
// Brings one package up to date: downloads its remote configuration, lists the bundles that are
// new or newer, downloads them (each checked against the configuration's size and checksum) into a
// staging folder, records each finished file, and installs the whole update at once when every file
// has arrived. Files that fail are tried again in further rounds, at most s_MaxUpdateRounds rounds in
// all; the package then ends as failed and the installed configuration stays in use.
#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "resources/ab_unit.h"
#include "resources/asset_data_package.h"
#include "resources/res_package.h"
#include "resources/res_update_record.h"

class ResLoader;

class ResPackageHandler {
 public:
  using Callback = std::function<void(ResPackageHandler&)>;
  static inline int s_MaxUpdateRounds = 3;

  explicit ResPackageHandler(ResPackage package);
  ~ResPackageHandler();
  ResPackageHandler(const ResPackageHandler&) = delete;
  ResPackageHandler& operator=(const ResPackageHandler&) = delete;

  // False when the handler is busy (logged "Package Handler is Working."); the callback then never
  // comes. Otherwise the callback comes once, maybe at once.
  bool CheckUpdateList(Callback callBack);
  bool StartUpdate(Callback callBack);
  bool DownloadPackage(Callback callback);
  bool UnZipPackage(Callback callback);
  void ApplyUpdateRecord();
  // Installs the downloaded configuration with every recorded bundle (see resources/res_update_installer.h).
  bool MoveABConfig2Use();
  std::vector<DAdodaDuda::ABUnit> CalculateDeleteList(const DAdodaDuda::AssetDataPackage* local, const DAdodaDuda::AssetDataPackage* remote) const;
  void Dump() const;

  static std::string AssetName2ResName(const std::string& assetName) { return "HotUpdateRes:" + assetName; }

  bool updateResult() const { return m_UpdateResult; }
  // Whether the last check got the remote configuration.
  bool checkResult() const { return m_CheckResult; }
  const ResPackage& package() const { return m_Package; }
  ResPackage& package() { return m_Package; }
  bool needUpdate() const { return !m_NeedUpdateFileList.empty(); }
  bool isWorking() const { return m_Loader != nullptr; }
  const std::vector<DAdodaDuda::ABUnit>& needUpdateFileList() const { return m_NeedUpdateFileList; }
  int32_t needUpdateFileCount() const { return m_NeedUpdateFileCount; }
  float needUpdateFileSize() const { return m_NeedUpdateFileSize; }
  int32_t alreadyUpdateFileCount() const { return m_AlreadyUpdateFileCount; }
  float alreadyUpdateFileSize() const { return m_AlreadyUpdateFileSize; }
  // Bytes of the file being downloaded now, by its progress.
  int64_t currentFileDownloadedBytes() const;
  std::string currentUpdateFile() const;
  int rounds() const { return m_Round; }

  // Where a bundle waits between its download and the install.
  std::string StagedPath(const std::string& abName) const;
  std::string InstalledPath(const std::string& abName) const;
  std::string DownloadedConfigPath() const;
  std::string InstalledConfigPath() const;

 private:
  void DownloadRound(std::vector<DAdodaDuda::ABUnit> files);
  void OnFileFinished(bool ok, const std::string& resName);
  void OnRoundFinished();
  void GiveLoaderBack();
  void Report(Callback& cb);

  bool m_UpdateResult = false;
  bool m_CheckResult = false;
  ResPackage m_Package;
  std::vector<DAdodaDuda::ABUnit> m_NeedUpdateFileList;
  std::map<std::string, DAdodaDuda::ABUnit> m_UpdateUnitMap;
  ResLoader* m_Loader = nullptr;
  Callback m_CheckListener, m_DownloadListener, m_UpdateListener;
  ResUpdateRecord m_Record;
  std::vector<DAdodaDuda::ABUnit> m_UpdateFailedList;
  float m_NeedUpdateFileSize = 0;
  int32_t m_NeedUpdateFileCount = 0;
  float m_AlreadyUpdateFileSize = 0;
  int32_t m_AlreadyUpdateFileCount = 0;
  int m_Round = 0;
};
