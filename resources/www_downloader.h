#pragma once
// Downloads one address into memory (a web request on a worker thread) and writes it to a local
// file; the outcome is handled on the main thread, one event a frame. A request whose progress has
// not moved for TIME_OUT seconds ends with the error "TimeOut".
#include <cstdint>
#include <functional>
#include <memory>
#include <stack>
#include <string>

#include "engine/routine.h"
#include "resources/res_scene_singleton.h"

using OnDownloadBegin = std::function<void(int32_t totalLength)>;
using OnDownloadProgress = std::function<void(int32_t download, int32_t totalFileLength)>;
using OnDownloadError = std::function<void(const std::string& msg)>;
using OnDownloadFinished = std::function<void(const std::string& fileName, int32_t download, int32_t totalFileLength)>;

class WebRequest;

// The checks both downloaders make before they take a task: an address, a local path, and the error
// and finish callbacks (each failure is one error line).
bool DownloadTaskArgumentsValid(const std::string& uri, const std::string& localPath, const OnDownloadError& onError,
                                const OnDownloadFinished& onFinshed);

class IHttpDownloader {
 public:
  virtual ~IHttpDownloader() = default;
  virtual bool AddDownloadTask(const std::string& uri, const std::string& localPath, int32_t fileSize, OnDownloadProgress onProgress,
                               OnDownloadError onError, OnDownloadFinished onFinshed, OnDownloadBegin onBegin) = 0;
};

class WWWDownloader : public ResSceneSingleton<WWWDownloader>, public IHttpDownloader {
 public:
  static constexpr const char* kSingletonName = "WWWDownloader";
  static constexpr int TIME_OUT = 10;
  // Seconds without progress before a request fails; TIME_OUT unless a caller (a test) lowers it.
  static inline double s_TimeOutSeconds = TIME_OUT;

  enum class Event { Begin = 0, Error = 1, Progress = 2, Downloaded = 3, Finish = 4, DownloadOrExit = 5 };

  WWWDownloader();
  ~WWWDownloader() override;
  bool AddDownloadTask(const std::string& uri, const std::string& localPath, int32_t fileSize, OnDownloadProgress onProgress,
                       OnDownloadError onError, OnDownloadFinished onFinshed, OnDownloadBegin onBegin = nullptr) override;
  void Clear();
  void Update() override;
  void OnDestroy() override;

  float alreadyDownloadProgress() const;
  int32_t alreadyDownloadSize() const;
  const std::string& targetFile() const { return m_SaveFile; }
  bool isDownloading() const { return m_IsDownloading; }

 private:
  engine::Routine StartWWW();
  void Raise(Event e, std::string msg = "");
  void SaveFileFromMemory();

  std::string m_Uri, m_SaveFile;
  bool m_IsDownloading = false;
  std::string m_EventMsg;
  std::stack<Event> m_Event;
  OnDownloadFinished m_OnFinished;
  OnDownloadError m_OnError;
  OnDownloadProgress m_OnProgress;
  OnDownloadBegin m_OnDownloadBegin;
  std::unique_ptr<WebRequest> m_WWW;
  float m_PreSize = 0;
  double m_LastChangeTime = 0;
  int32_t m_FileSize = 0;
  int64_t m_PreBytes = 0;
  engine::RoutineHandle m_Routine;
};
