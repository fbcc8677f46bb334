/*
 * Downloads one file at a time, with the work split between a worker thread and the main thread.
 * AddDownloadTask only records the task; Update starts it, and the worker then runs a libcurl
 * request whose callbacks write the temporary file and queue events. Update takes those events off
 * the queue and calls the caller's callbacks on its own thread. To stop, the main thread sets
 * flags, joins the worker and only then closes the file, since the worker may still be writing to
 * it.
 */
#include "resources/http_downloader_mgr.h"

#include <curl/curl.h>

#include <chrono>
#include <filesystem>
#include <map>
#include <system_error>

#include "resources/log.h"
#include "resources/web_request.h"

namespace fs = std::filesystem;
using DAdodaDuda::Log;

// The guard protects the map only; the caller locks the mutex it gets back. Entries are not
// removed, so the reference stays valid.
std::mutex& HttpDownloaderMgr::NamedLock(const std::string& name) {
  static std::mutex guard;
  static std::map<std::string, std::unique_ptr<std::mutex>> locks;
  std::lock_guard<std::mutex> g(guard);
  auto& l = locks[name];
  if (!l) l = std::make_unique<std::mutex>();
  return *l;
}

// The steady clock does not jump when the system time is changed, which would upset the time-out.
double HttpDownloaderMgr::Now() {
  return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

HttpDownloaderMgr::HttpDownloaderMgr() : m_Buffer(BUFFER_SIZE) { WebRequest::GlobalInit(); }

HttpDownloaderMgr::~HttpDownloaderMgr() {
  StopRequest();
  if (m_Thread.joinable()) m_Thread.join();
  if (m_FileStream) std::fclose(m_FileStream);
}

bool HttpDownloaderMgr::AddDownloadTask(const std::string& uri, const std::string& localPath, OnDownloadProgress onProgress,
                                        OnDownloadError onError, OnDownloadFinished onFinshed, OnDownloadBegin onBegin) {
  // A recorded task counts as busy even before Update starts it, so a second call in the same
  // frame returns false.
  if (m_IsDownloading || m_TaskCount > 0 || m_IsWaitDownloadOrExit || m_ResumeAfterDecision) {
    Log::E("HttpDownloaderMgr is busy!");
    return false;
  }
  if (!DownloadTaskArgumentsValid(uri, localPath, onError, onFinshed)) return false;
  m_OnProgress = std::move(onProgress);
  m_OnError = std::move(onError);
  m_OnFinished = std::move(onFinshed);
  m_OnDownloadBegin = std::move(onBegin);
  m_Uri = uri;
  m_SaveFile = localPath;
  ++m_TaskCount;
  return true;
}

void HttpDownloaderMgr::RaiseEvent(Event e, std::string msg) {
  std::lock_guard<std::mutex> lock(m_EventLock);
  if (e == Event::Progress) {
    // Only the newest progress is kept.
    m_Event.remove_if([](const Pending& p) { return p.type == Event::Progress; });
  } else if (e == Event::Finish) {
    // Progress is stale once the file is whole; a Begin not yet handled still tells the total.
    m_Event.remove_if([](const Pending& p) { return p.type != Event::Begin; });
  }
  m_Event.push_back({e, std::move(msg)});
}

// An error replaces everything still queued, so it is the next event Update handles.
void HttpDownloaderMgr::RaiseError(const std::string& msg) {
  std::lock_guard<std::mutex> lock(m_EventLock);
  m_Event.clear();
  m_Event.push_back({Event::Error, msg});
}

// This only sets flags, which the worker notices in its callbacks, so callers must join the thread
// afterwards. The lock is the one Worker holds while it tests m_IsDownloading and creates the
// request.
void HttpDownloaderMgr::StopRequest() {
  std::lock_guard<std::mutex> lock(NamedLock(m_RequestLock));
  m_IsDownloading = false;
  m_Abort = true;
}

void HttpDownloaderMgr::WorkForground() {
  m_IsWaitDownloadOrExit = false;
  if (m_ResumeAfterDecision && !m_IsDownloading) {
    m_ResumeAfterDecision = false;
    // The user chose to go on over the mobile network.
    m_IsDownloading = true;
    StartDownload(true);
  }
}

// m_ResumeAfterDecision stays set, so new tasks are still refused until WorkForground is called.
void HttpDownloaderMgr::ShowDownloadOrExitPanel() { m_IsWaitDownloadOrExit = false; }

void HttpDownloaderMgr::StartDownload(bool allowMobile) {
  // Assigning to a std::thread that is still joinable would end the program, so the previous
  // worker is joined first.
  if (m_Thread.joinable()) m_Thread.join();
  m_UseWifi = !(s_IsOnMobileNetwork && s_IsOnMobileNetwork());
  m_TmpFile = m_SaveFile + ".temp";
  m_CurrentDownloadByte = 0;
  m_FileLength = 0;
  m_BeginReported = false;
  m_Abort = false;
  std::error_code ec;
  try {
    if (fs::exists(m_TmpFile, ec)) {
      auto size = static_cast<int64_t>(fs::file_size(m_TmpFile));
      if (size > INT32_MAX) throw std::runtime_error("temporary file too large");
      // A temporary file of 5000 bytes is cut to 4999, and the request then asks for the range
      // "4999-". An empty file starts at 0.
      m_StartPosition = size > 0 ? static_cast<int32_t>(size - 1) : 0;
      // The last byte may be torn: it is fetched again.
      fs::resize_file(m_TmpFile, static_cast<uintmax_t>(m_StartPosition));
      m_FileStream = std::fopen(m_TmpFile.c_str(), "ab");
    } else {
      fs::path parent = fs::path(m_TmpFile).parent_path();
      if (!parent.empty()) fs::create_directories(parent);
      m_StartPosition = 0;
      m_FileStream = std::fopen(m_TmpFile.c_str(), "wb");
    }
    if (!m_FileStream) throw std::runtime_error("cannot open " + m_TmpFile);
  } catch (const std::exception& e) {
    Log::E(std::string("CheckLocalFile error:") + e.what());
    // No worker is started in this case; the Error branch of Update clears m_IsDownloading and
    // informs the caller.
    RaiseError("CheckLocalFile fail");
    return;
  }
  // The time-out counts from here, so a server that sends nothing at all is covered too.
  m_LastResponseTime = Now();
  m_AllowMobile = allowMobile;
  m_Thread = std::thread([this, allowMobile] { Worker(allowMobile); });
}

// libcurl calls this on the worker for each header line; returning anything but size * n ends the
// transfer.
size_t HttpDownloaderMgr::OnHeader(char* data, size_t size, size_t n, void* self) {
  auto* m = static_cast<HttpDownloaderMgr*>(self);
  std::string line(data, size * n);
  m->m_LastResponseTime = Now();
  if (line.rfind("HTTP/", 0) == 0) {
    // "HTTP/1.1 206 Partial Content": a new response (after a 100 Continue, say) starts over.
    m->m_HeadersDone = false;
    // For "HTTP/1.1 206 Partial Content" the spaces are at 8 and 12, giving status 206 and the
    // description "Partial Content".
    size_t sp1 = line.find(' ');
    size_t sp2 = sp1 == std::string::npos ? std::string::npos : line.find(' ', sp1 + 1);
    m->m_Status = sp1 == std::string::npos ? 0 : std::strtol(line.c_str() + sp1 + 1, nullptr, 10);
    m->m_StatusDesc = sp2 == std::string::npos ? "" : line.substr(sp2 + 1);
    while (!m->m_StatusDesc.empty() && (m->m_StatusDesc.back() == '\r' || m->m_StatusDesc.back() == '\n')) m->m_StatusDesc.pop_back();
    return size * n;
  }
  // A blank line ends the headers. After a 1xx status another response follows, so that blank line
  // is passed over.
  if (line != "\r\n" && line != "\n") return size * n;
  if (m->m_Status >= 100 && m->m_Status < 200) return size * n;
  m->m_HeadersDone = true;
  // Redirects end here as errors too, because the request is not told to follow them. Setting
  // m_Abort stops Worker from raising a second error for the same failure.
  if (m->m_Status >= 300) {
    Log::E("StatusCode=" + std::to_string(m->m_Status) + ", desc=" + m->m_StatusDesc);
    m->RaiseError(m->m_StatusDesc.empty() ? "HTTP " + std::to_string(m->m_Status) : m->m_StatusDesc);
    m->m_Abort = true;
    return 0;
  }
  curl_off_t length = -1;
  curl_easy_getinfo(static_cast<CURL*>(m->m_Request), CURLINFO_CONTENT_LENGTH_DOWNLOAD_T, &length);
  // The reported length covers only the part still to come: starting at 4999 with 5001 bytes left
  // gives 10000. With an unknown length the total equals the start position, which turns off the
  // length check in Worker.
  int64_t total = m->m_StartPosition + (length > 0 ? length : 0);
  m->m_FileLength = total;
  m->m_CurrentDownloadByte = m->m_StartPosition;
  m->RaiseEvent(Event::Begin);
  // A total of exactly 1048576 still passes. Returning 0 stops the request before its body is
  // read.
  if (!m->m_UseWifi && !m->m_AllowMobile && total > kMobileLimit) {
    m->m_StoppedForDecision = true;
    m->RaiseEvent(Event::DownloadOrExit);
    return 0;
  }
  return size * n;
}

size_t HttpDownloaderMgr::OnWrite(char* data, size_t size, size_t n, void* self) {
  auto* m = static_cast<HttpDownloaderMgr*>(self);
  // Accepting fewer bytes than offered makes libcurl end the transfer, which is how a stop takes
  // effect while data is flowing.
  if (m->m_Abort || !m->m_IsDownloading) return 0;
  size_t bytes = size * n;
  if (std::fwrite(data, 1, bytes, m->m_FileStream) != bytes) {
    m->RaiseError("#ReadData:cannot write " + m->m_TmpFile);
    m->m_Abort = true;
    return 0;
  }
  m->m_CurrentDownloadByte += static_cast<int64_t>(bytes);
  m->m_LastResponseTime = Now();
  m->RaiseEvent(Event::Progress);
  return bytes;
}

// A non-zero result ends the transfer. libcurl also calls this when no data arrives, so a stalled
// request can be stopped as well.
int HttpDownloaderMgr::OnProgress(void* self, int64_t, int64_t, int64_t, int64_t) {
  auto* m = static_cast<HttpDownloaderMgr*>(self);
  return m->m_Abort || !m->m_IsDownloading ? 1 : 0;
}

void HttpDownloaderMgr::Worker(bool) {
  CURL* curl = nullptr;
  {
    std::lock_guard<std::mutex> lock(NamedLock(m_RequestLock));
    // A stop may have come between the thread's start and this point; then no request is made.
    if (!m_IsDownloading) return;
    curl = curl_easy_init();
    if (!curl) {
      RaiseError("#StartHttpWebRequest:cannot make a request");
      return;
    }
    m_Request = curl;
  }
  m_Status = 0;
  m_StatusDesc.clear();
  m_HeadersDone = false;
  m_StoppedForDecision = false;
  char errbuf[CURL_ERROR_SIZE] = {0};
  curl_easy_setopt(curl, CURLOPT_URL, m_Uri.c_str());
  curl_easy_setopt(curl, CURLOPT_PROTOCOLS_STR, "http,https");
  // Keeps libcurl from using signals, which do not suit a request running on a worker thread.
  curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
  curl_easy_setopt(curl, CURLOPT_FORBID_REUSE, 1L);
  curl_easy_setopt(curl, CURLOPT_BUFFERSIZE, static_cast<long>(BUFFER_SIZE));
  curl_easy_setopt(curl, CURLOPT_CONNECTTIMEOUT, 30L);
  std::string range;
  if (m_StartPosition > 0) {
    range = std::to_string(m_StartPosition) + "-";
    curl_easy_setopt(curl, CURLOPT_RANGE, range.c_str());
  }
  // libcurl does not copy this list, so it must live until the request is done.
  curl_slist* headers = curl_slist_append(nullptr, "Connection: close");
  curl_easy_setopt(curl, CURLOPT_HTTPHEADER, headers);
  curl_easy_setopt(curl, CURLOPT_HEADERFUNCTION, &HttpDownloaderMgr::OnHeader);
  curl_easy_setopt(curl, CURLOPT_HEADERDATA, this);
  curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, &HttpDownloaderMgr::OnWrite);
  curl_easy_setopt(curl, CURLOPT_WRITEDATA, this);
  curl_easy_setopt(curl, CURLOPT_XFERINFOFUNCTION, &HttpDownloaderMgr::OnProgress);
  curl_easy_setopt(curl, CURLOPT_XFERINFODATA, this);
  // Without this, libcurl would not call the progress callback at all.
  curl_easy_setopt(curl, CURLOPT_NOPROGRESS, 0L);
  curl_easy_setopt(curl, CURLOPT_ERRORBUFFER, errbuf);
  CURLcode rc = curl_easy_perform(curl);
  {
    std::lock_guard<std::mutex> lock(NamedLock(m_RequestLock));
    m_Request = nullptr;
    curl_slist_free_all(headers);
    curl_easy_cleanup(curl);
  }
  std::fflush(m_FileStream);
  // The DownloadOrExit event is already queued, so the transfer error caused by the stop is not
  // reported.
  if (m_StoppedForDecision) return;
  if (m_Abort || !m_IsDownloading) return;  // stopped from outside, or an error already raised
  if (rc != CURLE_OK) {
    std::string msg = errbuf[0] ? errbuf : curl_easy_strerror(rc);
    RaiseError((m_HeadersDone ? "#ReadData:" : "#OnResponeCallback") + msg);
    return;
  }
  // The temporary file is kept on this error, so a later attempt can resume from it.
  if (m_FileLength > m_StartPosition && m_CurrentDownloadByte != m_FileLength) {
    RaiseError("#ReadData:the response ended early");
    return;
  }
  // The file is closed before it is renamed, so buffered data is written out first. The rename
  // resets ec, so a missing old target does not count as an error.
  std::fclose(m_FileStream);
  m_FileStream = nullptr;
  std::error_code ec;
  fs::remove(m_SaveFile, ec);
  fs::rename(m_TmpFile, m_SaveFile, ec);
  if (ec) {
    RaiseError("#OnReadCallback:" + ec.message());
    return;
  }
  // Finish is raised after the rename, so the caller's callback finds the file under its final
  // name.
  RaiseEvent(Event::Finish);
}

// Checks the time-out, starts a waiting task, then handles at most one event per call. The event
// is moved out under the lock and handled after its release, so callbacks do not hold up the
// worker.
void HttpDownloaderMgr::Update() {
  if (m_IsDownloading && Now() - m_LastResponseTime > s_TimeOutSeconds) {
    RaiseError(TimeOutError);
    // Restarting the clock keeps the same silence from being reported again at once.
    m_LastResponseTime = Now();
  }
  if (!m_IsDownloading && m_TaskCount > 0 && !m_IsWaitDownloadOrExit && !m_ResumeAfterDecision) {
    --m_TaskCount;
    m_IsDownloading = true;
    StartDownload(false);
  }
  Pending e;
  {
    std::lock_guard<std::mutex> lock(m_EventLock);
    if (m_Event.empty()) return;
    e = std::move(m_Event.front());
    m_Event.pop_front();
  }
  switch (e.type) {
    case Event::Begin:
      if (!m_BeginReported) {
        m_BeginReported = true;
        if (m_OnDownloadBegin) m_OnDownloadBegin(static_cast<int32_t>(m_FileLength.load()));
      }
      break;
    case Event::Error: {
      std::string text = e.msg + "," + m_Uri;
      Log::E(text);
      StopRequest();
      if (m_Thread.joinable()) m_Thread.join();
      if (m_FileStream) {
        std::fclose(m_FileStream);
        m_FileStream = nullptr;
      }
      {
        std::lock_guard<std::mutex> lock(m_EventLock);
        // Drops whatever the worker queued before it was joined, so no late event follows the
        // error.
        m_Event.clear();
      }
      // The state is reset by now, so the callback may add a new task. It runs from a copy because
      // AddDownloadTask replaces m_OnError.
      OnDownloadError cb = m_OnError;
      if (cb) cb(text);
      break;
    }
    case Event::Progress:
      if (m_OnProgress) m_OnProgress(static_cast<int32_t>(m_CurrentDownloadByte.load()), static_cast<int32_t>(m_FileLength.load()));
      break;
    case Event::Finish: {
      m_IsDownloading = false;
      if (m_Thread.joinable()) m_Thread.join();
      OnDownloadFinished cb = m_OnFinished;
      if (cb) cb(m_SaveFile, static_cast<int32_t>(m_CurrentDownloadByte.load()), static_cast<int32_t>(m_FileLength.load()));
      break;
    }
    case Event::DownloadOrExit:
      m_IsWaitDownloadOrExit = true;
      m_IsDownloading = false;
      if (m_Thread.joinable()) m_Thread.join();
      if (m_FileStream) {
        std::fclose(m_FileStream);
        m_FileStream = nullptr;
      }
      // Holds back both Update and AddDownloadTask until WorkForground restarts this same
      // download, which opens the temporary file anew.
      m_ResumeAfterDecision = true;
      break;
  }
}

void HttpDownloaderMgr::OnDestroy() {
  StopRequest();
  if (m_Thread.joinable()) m_Thread.join();
  if (m_FileStream) {
    std::fclose(m_FileStream);
    m_FileStream = nullptr;
  }
  // This only queues the error; the caller hears of it if Update runs again.
  RaiseError("App Quit");
}
