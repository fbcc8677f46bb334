/*
 * Hands itself to the download queue as a task and turns the queue's answer into a resource state.
 * SetUpdateInfo must come before LoadAsync, which does nothing while the path or the address is
 * empty.
 */
#include "resources/hot_update_res.h"

#include <filesystem>
#include <system_error>

void HotUpdateRes::OnCacheReset() {
  // The task leaves the queue before the fields it reports are cleared.
  ResDownloader::Instance().RemoveDownloadTask(this);
  AbstractRes::OnCacheReset();
  m_Url.clear();
  m_LocalPath.clear();
  m_TotalSize = 1;
  m_DownloadSize = 0;
  m_FileSize = 0;
}

void HotUpdateRes::SetUpdateInfo(const std::string& localPath, const std::string& url, int32_t fileSize) {
  m_LocalPath = localPath;
  m_Url = url;
  m_FileSize = fileSize;
}

void HotUpdateRes::LoadAsync() {
  if (!CheckLoadAble() || m_LocalPath.empty() || m_Url.empty()) return;
  m_ResState = eResState::kLoading;
  m_TotalSize = 1;
  m_DownloadSize = 0;
  DeleteOldResFile();
  ResDownloader::Instance().AddDownloadTask(this);
}

void HotUpdateRes::SetDownloadProgress(int32_t totalSize, int32_t download) {
  // The extra one avoids division by zero and keeps a full download just below 1: 99 of 99 bytes
  // gives 99/100.
  m_TotalSize = totalSize + 1;
  m_DownloadSize = download;
}

void HotUpdateRes::DeleteOldResFile() {
  std::error_code ec;
  std::filesystem::remove(m_LocalPath, ec);
}

void HotUpdateRes::OnDownLoadResult(bool result) {
  if (!result) {
    OnResLoadFaild();
    return;
  }
  // A finished download that nobody refers to any more counts as failed.
  if (refCount() > 0) {
    resState(eResState::kReady);
  } else {
    OnResLoadFaild();
  }
}

void HotUpdateRes::OnReleaseRes() {}

bool HotUpdateRes::ReleaseRes() {
  ResDownloader::Instance().RemoveDownloadTask(this);
  return AbstractRes::ReleaseRes();
}
