/*
 * Takes one download at a time through a small set of events. AddDownloadTask starts a routine
 * that waits for the WebRequest and raises Downloaded or Error. Update reacts to Downloaded by
 * saving the bytes, which raises Finish or Error, and the following Update runs the matching
 * callback. Update also watches the byte count, to report progress and to end a stalled request.
 * These members are shared without a lock, so the calls belong on one thread.
 */
#include "resources/www_downloader.h"

#include <chrono>
#include <filesystem>
#include <fstream>
#include <system_error>

#include "resources/log.h"
#include "resources/web_request.h"

using DAdodaDuda::Log;
namespace fs = std::filesystem;

namespace {
double NowSeconds() {
  return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}
}  // namespace

bool DownloadTaskArgumentsValid(const std::string& uri, const std::string& localPath, const OnDownloadError& onError,
                                const OnDownloadFinished& onFinshed) {
  if (uri.empty()) {
    Log::E("uri is empty");
    return false;
  }
  if (localPath.empty()) {
    Log::E("LocalPath is empty");
    return false;
  }
  if (!onError || !onFinshed) {
    Log::E("onError & onFinshed should not be null!");
    return false;
  }
  return true;
}

WWWDownloader::WWWDownloader() = default;
WWWDownloader::~WWWDownloader() = default;

bool WWWDownloader::AddDownloadTask(const std::string& uri, const std::string& localPath, int32_t fileSize, OnDownloadProgress onProgress,
                                    OnDownloadError onError, OnDownloadFinished onFinshed, OnDownloadBegin onBegin) {
  if (m_IsDownloading) {
    Log::E("HttpDownloaderMgr is busy!");
    return false;
  }
  if (!DownloadTaskArgumentsValid(uri, localPath, onError, onFinshed)) return false;
  Clear();
  m_Uri = uri;
  m_SaveFile = localPath;
  m_FileSize = fileSize;
  m_OnProgress = std::move(onProgress);
  m_OnError = std::move(onError);
  m_OnFinished = std::move(onFinshed);
  m_OnDownloadBegin = std::move(onBegin);
  // Set before the routine starts, so onBegin already finds the downloader busy.
  m_IsDownloading = true;
  m_Routine = StartRoutine(StartWWW());
  return true;
}

void WWWDownloader::Clear() {
  // The routine is stopped first because it reads m_WWW. The reset below joins the worker, so this
  // call can block until the transfer notices the abort.
  if (m_Routine) StopRoutine(m_Routine);
  m_Routine = {};
  if (m_WWW) m_WWW->Abort();
  m_WWW.reset();
  m_IsDownloading = false;
  m_Event = {};
  m_EventMsg.clear();
  m_PreSize = 0;
  m_PreBytes = 0;
  m_LastChangeTime = NowSeconds();
}

void WWWDownloader::OnDestroy() {
  m_OnError = nullptr;
  m_OnFinished = nullptr;
  Clear();
}

engine::Routine WWWDownloader::StartWWW() {
  m_WWW = std::make_unique<WebRequest>(m_Uri);
  m_WWW->Start();
  m_LastChangeTime = NowSeconds();
  if (m_OnDownloadBegin) m_OnDownloadBegin(m_FileSize);
  co_await engine::WaitUntil{[this] { return m_WWW && m_WWW->isDone(); }};
  if (!m_WWW->error().empty()) {
    std::string text = engine::Format("WWWDownload :{0}, WWW Errors:{1}", m_Uri, m_WWW->error());
    Log::E(text);
    Raise(Event::Error, text);
  } else {
    Raise(Event::Downloaded);
  }
}

void WWWDownloader::Raise(Event e, std::string msg) {
  m_Event.push(e);
  if (!msg.empty()) m_EventMsg = std::move(msg);
}

float WWWDownloader::alreadyDownloadProgress() const { return m_WWW ? m_WWW->progress() : 0.0f; }

int32_t WWWDownloader::alreadyDownloadSize() const {
  // The counter is 64 bits wide, so larger values are capped at INT32_MAX instead of wrapping.
  return m_WWW ? static_cast<int32_t>(std::min<int64_t>(m_WWW->downloadedBytes(), INT32_MAX)) : 0;
}

void WWWDownloader::SaveFileFromMemory() {
  if (!m_WWW) {
    Raise(Event::Error, "SavaFileFromMemory Error");
    return;
  }
  std::error_code ec;
  fs::remove(m_SaveFile, ec);
  fs::path parent = fs::path(m_SaveFile).parent_path();
  if (!parent.empty()) fs::create_directories(parent, ec);
  // The data goes into a file beside the target and is then renamed, so the final name does not
  // show a half-written file.
  std::string tmp = m_SaveFile + ".part";
  const auto& bytes = m_WWW->bytes();
  bool ok;
  {
    std::ofstream out(tmp, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    out.flush();
    ok = static_cast<bool>(out);
  }
  if (ok) {
    fs::rename(tmp, m_SaveFile, ec);
    ok = !ec;
  }
  if (!ok) {
    fs::remove(tmp, ec);
    Log::E("cannot write " + m_SaveFile);
    Raise(Event::Error, "## Write WWW Download Data in File Error:" + m_SaveFile);
    return;
  }
  Raise(Event::Finish);
}

void WWWDownloader::Update() {
  if (m_IsDownloading && m_WWW && !m_WWW->isDone()) {
    int64_t now = m_WWW->downloadedBytes();
    double t = NowSeconds();
    // A change in the byte count restarts the stall clock. StartWWW sets it as the request starts,
    // so time spent connecting counts too.
    if (now != m_PreBytes) {
      m_PreBytes = now;
      m_PreSize = m_WWW->progress();
      m_LastChangeTime = t;
      if (m_OnProgress) {
        m_OnProgress(static_cast<int32_t>(std::min<int64_t>(now, INT32_MAX)),
                     static_cast<int32_t>(std::min<int64_t>(m_WWW->expectedBytes(), INT32_MAX)));
      }
    } else if (t - m_LastChangeTime > s_TimeOutSeconds) {
      Raise(Event::Error, "TimeOut");
    }
  }
  if (m_Event.empty()) return;
  // Only the latest event acts and older ones are dropped. The stack is emptied before the switch
  // because SaveFileFromMemory raises the event meant for the next Update.
  Event e = m_Event.top();
  m_Event = {};
  switch (e) {
    case Event::Error: {
      std::string msg = m_EventMsg;
      // The message is copied because Clear empties it, and the callback because it may add a new
      // task, which replaces m_OnError while the old function still runs. Clearing before the call
      // is what lets that new task in.
      OnDownloadError cb = m_OnError;
      Clear();
      if (cb) cb(msg);
      break;
    }
    case Event::Downloaded:
      SaveFileFromMemory();
      break;
    case Event::Finish: {
      std::string path = m_SaveFile;
      OnDownloadFinished cb = m_OnFinished;
      Clear();
      // Both sizes are passed as 0, so a listener cannot learn the length of the file here.
      if (cb) cb(path, 0, 0);
      break;
    }
    default:
      break;
  }
}
