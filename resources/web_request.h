#pragma once
// A web request that downloads one address into memory on a worker thread (libcurl). The main
// thread polls isDone / progress; the result is read once done. Only http and https addresses are
// fetched (redirects are followed within those).
#include <atomic>
#include <cstdint>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

class WebRequest {
 public:
  explicit WebRequest(std::string url);
  ~WebRequest();
  WebRequest(const WebRequest&) = delete;
  WebRequest& operator=(const WebRequest&) = delete;

  void Start();
  void Abort();

  const std::string& url() const { return m_Url; }
  bool isDone() const { return m_Done.load(); }
  // Downloaded / expected bytes (0 while the length is unknown).
  float progress() const;
  int64_t downloadedBytes() const { return m_Downloaded.load(); }
  int64_t expectedBytes() const { return m_Expected.load(); }
  // Valid once done.
  const std::string& error() const { return m_Error; }
  const std::vector<uint8_t>& bytes() const { return m_Bytes; }
  std::vector<uint8_t> TakeBytes() { return std::move(m_Bytes); }
  long statusCode() const { return m_Status; }

  // Process-wide libcurl set-up (safe to call many times).
  static void GlobalInit();

 private:
  void Run();
  static size_t OnWrite(char* data, size_t size, size_t n, void* self);
  static int OnProgress(void* self, int64_t total, int64_t now, int64_t, int64_t);

  std::string m_Url;
  std::thread m_Thread;
  std::atomic<bool> m_Done{false};
  std::atomic<bool> m_Abort{false};
  std::atomic<int64_t> m_Downloaded{0};
  std::atomic<int64_t> m_Expected{0};
  std::string m_Error;
  std::vector<uint8_t> m_Bytes;
  long m_Status = 0;
};
