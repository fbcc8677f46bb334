#pragma once
// A file downloaded from an address to a local path through the download queue. Its target comes
// from SetUpdateInfo, not from its name ("HotUpdateRes:" + a name of the caller's choosing).
#include "resources/abstract_res.h"
#include "resources/res_downloader.h"

class HotUpdateRes : public AbstractRes, public IDownloadTask {
 public:
  static HotUpdateRes* Allocate(const std::string& name) { return AllocateFromPool<HotUpdateRes>(name); }
  void Recycle2Cache() override { DAdodaDuda::SafeObjectPool<HotUpdateRes>::Instance().Recycle(this); }
  void OnCacheReset() override;
  eResType resType() const override { return eResType::kHotUpdateRes; }

  void SetUpdateInfo(const std::string& localPath, const std::string& url, int32_t fileSize);

  bool LoadSync() override { return false; }
  void LoadAsync() override;
  float CalculateProgress() const override { return static_cast<float>(m_DownloadSize) / static_cast<float>(m_TotalSize); }
  void OnReleaseRes() override;
  bool ReleaseRes() override;

  // IDownloadTask
  std::string localResPath() const override { return m_LocalPath; }
  bool needDownload() const override { return refCount() > 0; }
  std::string url() const override { return m_Url; }
  int32_t fileSize() const override { return m_FileSize; }
  void SetDownloadProgress(int32_t totalSize, int32_t download) override;
  void DeleteOldResFile() override;
  void OnDownLoadResult(bool result) override;

 private:
  std::string m_Url;
  int32_t m_TotalSize = 1;
  int32_t m_DownloadSize = 0;
  std::string m_LocalPath;
  int32_t m_FileSize = 0;
};
