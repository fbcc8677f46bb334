/*
 * Runs one blocking libcurl transfer on its own thread. The worker gathers bytes in OnWrite,
 * updates the atomic counters and sets m_Done last. Error, bytes and status are plain members, so
 * another thread may read them only after isDone gives true. Abort just sets a flag, which the two
 * callbacks turn into an end of the transfer.
 */
#include "resources/web_request.h"

#include <curl/curl.h>

#include <mutex>

void WebRequest::GlobalInit() {
  static std::once_flag once;
  std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

WebRequest::WebRequest(std::string url) : m_Url(std::move(url)) { GlobalInit(); }

WebRequest::~WebRequest() {
  // Without the abort, the join would wait for the whole download.
  Abort();
  if (m_Thread.joinable()) m_Thread.join();
}

void WebRequest::Start() {
  // The thread stays joinable until the destructor joins it, so a second Start does nothing, even
  // after the request is done.
  if (m_Thread.joinable()) return;
  m_Thread = std::thread([this] { Run(); });
}

void WebRequest::Abort() { m_Abort = true; }

float WebRequest::progress() const {
  int64_t total = m_Expected.load();
  // Success counts as 1 even if the length was never known; before that, 250 of 1000 bytes gives
  // 0.25.
  if (isDone() && m_Error.empty()) return 1.0f;
  return total > 0 ? static_cast<float>(m_Downloaded.load()) / static_cast<float>(total) : 0.0f;
}

size_t WebRequest::OnWrite(char* data, size_t size, size_t n, void* self) {
  auto* r = static_cast<WebRequest*>(self);
  // Taking fewer bytes than offered makes libcurl end the transfer with a write error.
  if (r->m_Abort) return 0;
  r->m_Bytes.insert(r->m_Bytes.end(), data, data + size * n);
  r->m_Downloaded = static_cast<int64_t>(r->m_Bytes.size());
  return size * n;
}

int WebRequest::OnProgress(void* self, int64_t total, int64_t, int64_t, int64_t) {
  auto* r = static_cast<WebRequest*>(self);
  if (total > 0) r->m_Expected = total;
  return r->m_Abort ? 1 : 0;
}

void WebRequest::Run() {
  CURL* curl = curl_easy_init();
  if (!curl) {
    m_Error = "cannot start a request";
    m_Done = true;
    return;
  }
  char errbuf[CURL_ERROR_SIZE] = {0};
  curl_easy_setopt(curl, CURLOPT_URL, m_Url.c_str());
  curl_easy_setopt(curl, CURLOPT_PROTOCOLS_STR, "http,https");
  curl_easy_setopt(curl, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
  curl_easy_setopt(curl, CURLOPT_FOLLOWLOCATION, 1L);
  curl_easy_setopt(curl, CURLOPT_MAXREDIRS, 5L);
  // Makes HTTP statuses of 400 and above fail, so an error page is not taken for the wanted
  // content.
  curl_easy_setopt(curl, CURLOPT_FAILONERROR, 1L);
  curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
  curl_easy_setopt(curl, CURLOPT_CONNECTTIMEOUT, 30L);
  curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, &WebRequest::OnWrite);
  curl_easy_setopt(curl, CURLOPT_WRITEDATA, this);
  curl_easy_setopt(curl, CURLOPT_XFERINFOFUNCTION, &WebRequest::OnProgress);
  curl_easy_setopt(curl, CURLOPT_XFERINFODATA, this);
  // libcurl calls the progress function only when this is 0, and a stalled transfer needs that
  // call to notice an abort.
  curl_easy_setopt(curl, CURLOPT_NOPROGRESS, 0L);
  curl_easy_setopt(curl, CURLOPT_ERRORBUFFER, errbuf);
  CURLcode rc = curl_easy_perform(curl);
  curl_easy_getinfo(curl, CURLINFO_RESPONSE_CODE, &m_Status);
  if (rc != CURLE_OK) {
    m_Error = m_Abort ? "aborted" : (errbuf[0] ? errbuf : curl_easy_strerror(rc));
    m_Bytes.clear();
  }
  curl_easy_cleanup(curl);
  m_Done = true;
}
