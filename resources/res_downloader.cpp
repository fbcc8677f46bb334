/*
 * Runs download tasks one at a time through WWWDownloader. The task set holds the waiting tasks
 * and the current one, which keeps duplicates out, while the wait list keeps the order. Tasks are
 * plain pointers that are not deleted here, so a task must be removed before it is destroyed.
 */
#include "resources/res_downloader.h"

#include <algorithm>

#include "resources/log.h"
#include "resources/www_downloader.h"

using DAdodaDuda::Log;

void ResDownloader::AddDownloadTask(IDownloadTask* task) {
  if (!task || m_AllDownloadTaskMap.count(task)) return;
  m_AllDownloadTaskMap.insert(task);
  m_WaitDownloadList.push_back(task);
  TryStartNextTask();
}

void ResDownloader::RemoveDownloadTask(IDownloadTask* task) {
  if (!task) return;
  m_AllDownloadTaskMap.erase(task);
  m_WaitDownloadList.remove(task);
  if (m_DownloadingTask == task) {
    m_DownloadingTask = nullptr;
    // The transfer is cleared before the next task starts; the other way round would clear the new
    // one.
    if (WWWDownloader* d = WWWDownloader::Existing()) d->Clear();
    TryStartNextTask();
  }
}

void ResDownloader::Clear() {
  m_AllDownloadTaskMap.clear();
  m_WaitDownloadList.clear();
  // With no current task, a late progress call does nothing and a late finish is only logged.
  m_DownloadingTask = nullptr;
}

void ResDownloader::TryStartNextTask() {
  // Loops so that when a start is refused, that task is told of the failure and the next one gets
  // its turn.
  while (!m_DownloadingTask && !m_WaitDownloadList.empty()) {
    IDownloadTask* task = m_WaitDownloadList.front();
    m_WaitDownloadList.pop_front();
    WWWDownloader* d = WWWDownloader::Instance();
    m_DownloadingTask = task;
    bool started = d && d->AddDownloadTask(
                            task->url(), task->localResPath(), task->fileSize(),
                            [this](int32_t download, int32_t total) { OnDownloadProgress(download, total); },
                            [this](const std::string& msg) { OnDownloadError(msg); },
                            [this](const std::string& file, int32_t download, int32_t total) { OnDownloadFinished(file, download, total); });
    if (!started) {
      m_DownloadingTask = nullptr;
      m_AllDownloadTaskMap.erase(task);
      task->OnDownLoadResult(false);
    }
  }
}

void ResDownloader::OnDownloadProgress(int32_t download, int32_t totalFileLength) {
  if (m_DownloadingTask) m_DownloadingTask->SetDownloadProgress(totalFileLength, download);
}

void ResDownloader::OnDownloadError(const std::string& msg) {
  Log::E("ResDownloader: Downloading Error:" + msg);
  IDownloadTask* task = m_DownloadingTask;
  // The slot and the set entry are released before the result call, so the task can queue itself
  // again from inside it without being taken for a duplicate.
  m_DownloadingTask = nullptr;
  if (task) {
    m_AllDownloadTaskMap.erase(task);
    task->OnDownLoadResult(false);
  }
  TryStartNextTask();
}

void ResDownloader::OnDownloadFinished(const std::string& fileName, int32_t, int32_t) {
  if (!m_DownloadingTask) {
    Log::E("ResDownloader: Error, Current Res Begin Download Is Null...");
    return;
  }
  if (fileName != m_DownloadingTask->localResPath()) {
    Log::E("ResDownloader: Error, Not Current Res Begin Download...");
    return;
  }
  IDownloadTask* task = m_DownloadingTask;
  m_DownloadingTask = nullptr;
  m_AllDownloadTaskMap.erase(task);
  task->OnDownLoadResult(true);
  TryStartNextTask();
}
