#pragma once
// Fetches one file over HTTP on a worker thread, resuming from the temporary file a stopped
// download left (the target + ".temp", from its last byte but one). The response and its data are
// read on the worker; the main thread handles one queued event a frame. The process-wide lock named
// "WebRequestLock" guards the start and tear-down of requests; the event list has its own lock.
//
// On a mobile data network a file of more than 1 MiB is not read: the downloader raises
// DownloadOrExit and waits for the application's decision (WorkForground() goes on with the
// download, ShowDownloadOrExitPanel() only clears the flag while the application asks the user).
#include <atomic>
#include <cstdint>
#include <cstdio>
#include <functional>
#include <list>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "resources/res_scene_singleton.h"
#include "resources/www_downloader.h"

class HttpDownloaderMgr : public ResSceneSingleton<HttpDownloaderMgr> {
 public:
  static constexpr const char* kSingletonName = "HttpDownloaderMgr";
  static constexpr int BUFFER_SIZE = 204800;
  static constexpr int TIME_OUT = 10;
  static constexpr const char* m_RequestLock = "WebRequestLock";
  static inline const std::string TimeOutError = "Time-Out";
  // Seconds without a response before "Time-Out"; TIME_OUT unless a caller (a test) lowers it.
  static inline double s_TimeOutSeconds = TIME_OUT;
  // Whether the device is on a mobile data network; desktops are not.
  static inline std::function<bool()> s_IsOnMobileNetwork = [] { return false; };
  static constexpr int64_t kMobileLimit = 1048576;

  enum class Event { Begin = 0, Error = 1, Progress = 2, Finish = 3, DownloadOrExit = 4 };

  HttpDownloaderMgr();
  ~HttpDownloaderMgr() override;

  bool AddDownloadTask(const std::string& uri, const std::string& localPath, OnDownloadProgress onProgress, OnDownloadError onError,
                       OnDownloadFinished onFinshed, OnDownloadBegin onBegin = nullptr);
  void WorkForground();
  void ShowDownloadOrExitPanel();
  void Update() override;
  void OnDestroy() override;

  int32_t alreadyDownloadByte() const { return static_cast<int32_t>(m_CurrentDownloadByte.load()); }
  const std::string& targetFile() const { return m_SaveFile; }
  bool isDownloading() const { return m_IsDownloading.load(); }
  bool isWaitDownloadOrExit() const { return m_IsWaitDownloadOrExit; }
  int32_t startPosition() const { return m_StartPosition; }

  // The lock of that name, one per process.
  static std::mutex& NamedLock(const std::string& name);

 private:
  struct Pending {
    Event type;
    std::string msg;
  };
  void StartDownload(bool allowMobile);
  void Worker(bool allowMobile);
  void RaiseEvent(Event e, std::string msg = "");
  void RaiseError(const std::string& msg);
  void StopRequest();
  static size_t OnHeader(char* data, size_t size, size_t n, void* self);
  static size_t OnWrite(char* data, size_t size, size_t n, void* self);
  static int OnProgress(void* self, int64_t, int64_t, int64_t, int64_t);
  static double Now();

  std::list<Pending> m_Event;
  std::mutex m_EventLock;
  std::string m_ErrorMsg;
  std::string m_Uri, m_SaveFile;
  OnDownloadFinished m_OnFinished;
  OnDownloadError m_OnError;
  OnDownloadProgress m_OnProgress;
  OnDownloadBegin m_OnDownloadBegin;
  std::vector<char> m_Buffer;
  void* m_Request = nullptr;  // the running request (a libcurl handle), under the lock
  std::FILE* m_FileStream = nullptr;
  std::atomic<int64_t> m_FileLength{0};
  std::atomic<int64_t> m_CurrentDownloadByte{0};
  int32_t m_StartPosition = 0;
  std::string m_TmpFile;
  std::atomic<bool> m_IsDownloading{false};
  bool m_UseWifi = true;
  int32_t m_TaskCount = 0;
  std::atomic<double> m_LastResponseTime{0};
  bool m_IsWaitDownloadOrExit = false;
  bool m_BeginReported = false;
  bool m_ResumeAfterDecision = false;

  // Worker state.
  std::thread m_Thread;
  std::atomic<bool> m_Abort{false};
  long m_Status = 0;
  std::string m_StatusDesc;
  bool m_HeadersDone = false;
  bool m_StoppedForDecision = false;
  bool m_AllowMobile = false;
};
