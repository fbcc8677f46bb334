#include "services/local_analytics_sdk.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <nlohmann/json.hpp>

#include "engine/log.h"
#include "services/local_ad_sdk.h"
#include "support/qz_helper.h"

namespace {

struct Sink {
  std::string path;
  int fd = -1;
  std::vector<std::string> lines;  // every line of this run
  size_t written = 0;              // lines[0..written) are in the file
};

struct State {
  bool initialized = false;
  bool connected = false;
  Sink events, impressions;
};

State& S() {
  static State s;
  return s;
}

// Cuts a last line that has no line end (torn by a power loss), so every line in the file is whole.
void CutTornTail(int fd) {
  struct stat st {};
  if (fstat(fd, &st) != 0 || st.st_size == 0) return;
  off_t end = st.st_size;
  char c = 0;
  if (pread(fd, &c, 1, end - 1) == 1 && c == '\n') return;
  off_t keep = 0;
  char buf[4096];
  for (off_t pos = end; pos > 0 && keep == 0;) {
    const off_t start = pos > static_cast<off_t>(sizeof buf) ? pos - static_cast<off_t>(sizeof buf) : 0;
    const ssize_t n = pread(fd, buf, static_cast<size_t>(pos - start), start);
    if (n <= 0) break;
    for (ssize_t i = n - 1; i >= 0; --i) {
      if (buf[i] == '\n') {
        keep = start + i + 1;
        break;
      }
    }
    pos = start;
  }
  if (ftruncate(fd, keep) == 0) engine::Log::W("Analytics: cut a torn last line of {0} bytes", end - keep);
}

bool Open(Sink& sink, const std::string& path) {
  sink.path = path;
  sink.fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0644);
  if (sink.fd < 0) {
    engine::Log::E("Analytics: cannot open {0}: {1}", path, std::strerror(errno));
    return false;
  }
  // O_APPEND ignores the file offset for writes; the repair reads and truncates by position.
  int rd = ::open(path.c_str(), O_RDWR | O_CLOEXEC);
  if (rd >= 0) {
    CutTornTail(rd);
    ::close(rd);
  }
  return true;
}

// Writes the waiting lines, each with one write call so that no line is ever split in the file.
void Flush(Sink& sink) {
  if (sink.fd < 0) return;
  while (sink.written < sink.lines.size()) {
    const std::string line = sink.lines[sink.written] + "\n";
    const ssize_t n = ::write(sink.fd, line.data(), line.size());
    if (n != static_cast<ssize_t>(line.size())) {
      engine::Log::E("Analytics: writing {0} failed: {1}", sink.path, n < 0 ? std::strerror(errno) : "short write");
      if (n > 0) {
        // A short write left part of a line: end it so the next line starts clean; it is cut on
        // the next open anyway if this fails too.
        ssize_t ignored = ::write(sink.fd, "\n", 1);
        (void)ignored;
      }
      ::close(sink.fd);
      sink.fd = -1;
      return;
    }
    ++sink.written;
  }
}

void Add(Sink& sink, std::string line) {
  sink.lines.push_back(std::move(line));
  if (S().initialized) Flush(sink);
}

}  // namespace

bool LocalAnalyticsSdk::Initialize(const std::string& folder) {
  State& s = S();
  if (s.initialized) return true;
  s.initialized = true;
  bool ok = true;
  if (!folder.empty()) {
    std::error_code ec;
    std::filesystem::create_directories(folder, ec);
    const std::filesystem::path dir(folder);
    ok = Open(s.events, (dir / "analytics_events.jsonl").string()) &&
         Open(s.impressions, (dir / "analytics_impressions.jsonl").string());
  }
  Flush(s.events);
  Flush(s.impressions);
  engine::Log::I("Analytics initialised ({0})", folder.empty() ? std::string("memory only") : folder);
  return ok;
}

bool LocalAnalyticsSdk::IsInitialized() { return S().initialized; }

void LocalAnalyticsSdk::LogCustomEvent(const std::string& name, const Fields* fields) {
  nlohmann::ordered_json line;
  line["name"] = name;
  nlohmann::ordered_json f = nlohmann::ordered_json::object();
  if (fields)
    for (const auto& [k, v] : *fields) f[k] = v;
  line["fields"] = std::move(f);
  line["time"] = QZHelper::GetDateTime();
  // Invalid UTF-8 in a field is replaced rather than dropping the whole event.
  Add(S().events, line.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace));
}

void LocalAnalyticsSdk::ConnectAdImpressions() {
  State& s = S();
  if (s.connected) return;
  s.connected = true;
  LocalAdSdk::OnImpression().AddListener([](const LocalAdInfo& info) {
    if (!S().connected) return;
    nlohmann::ordered_json line;
    line["ad_unit"] = info.AdUnitIdentifier;
    line["network"] = info.NetworkName;
    line["revenue"] = info.Revenue;
    line["time"] = QZHelper::GetDateTime();
    Add(S().impressions, line.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace));
  });
}

const std::vector<std::string>& LocalAnalyticsSdk::EventLines() { return S().events.lines; }
const std::vector<std::string>& LocalAnalyticsSdk::ImpressionLines() { return S().impressions.lines; }
std::string LocalAnalyticsSdk::EventsPath() { return S().events.path; }
std::string LocalAnalyticsSdk::ImpressionsPath() { return S().impressions.path; }

void LocalAnalyticsSdk::Reset() {
  State& s = S();
  if (s.events.fd >= 0) ::close(s.events.fd);
  if (s.impressions.fd >= 0) ::close(s.impressions.fd);
  s = State{};
}
