#pragma once
// The download queue: fetches one task at a time through the web downloader.
#include <cstdint>
#include <list>
#include <set>
#include <string>

#include "support/t_singleton.h"

class IDownloadTask {
 public:
  virtual ~IDownloadTask() = default;
  virtual std::string localResPath() const = 0;
  virtual bool needDownload() const = 0;
  virtual std::string url() const = 0;
  virtual int32_t fileSize() const = 0;
  virtual void SetDownloadProgress(int32_t totalSize, int32_t download) = 0;
  virtual void DeleteOldResFile() = 0;
  virtual void OnDownLoadResult(bool result) = 0;
};

class ResDownloader : public TSingleton<ResDownloader> {
 public:
  void AddDownloadTask(IDownloadTask* task);
  void RemoveDownloadTask(IDownloadTask* task);
  bool HasDownloadTask(IDownloadTask* task) const { return m_AllDownloadTaskMap.count(task) > 0; }
  IDownloadTask* downloadingTask() const { return m_DownloadingTask; }
  // Forgets every task without telling them (a scene that closes takes its downloader along).
  void Clear();

 private:
  void TryStartNextTask();
  void OnDownloadProgress(int32_t download, int32_t totalFileLength);
  void OnDownloadError(const std::string& msg);
  void OnDownloadFinished(const std::string& fileName, int32_t download, int32_t totalFileLength);

  std::set<IDownloadTask*> m_AllDownloadTaskMap;
  std::list<IDownloadTask*> m_WaitDownloadList;
  IDownloadTask* m_DownloadingTask = nullptr;
};
