/*
 * Filters log lines by level and passes the accepted ones to stderr, an optional file and
 * registered sinks. The static calls share one state behind one mutex. The level test is made
 * before Write, in Plain and the header's templates, so Write puts out whatever it is given.
 * LogCapture is an ordinary sink, registered in its constructor and removed in its destructor.
 */
#include "engine/log.h"

#include <cstdio>
#include <map>
#include <mutex>

namespace engine {

namespace {

struct LogState {
  std::mutex mutex;
  LogLevel level = LogLevel::Normal;
  bool to_stderr = true;
  std::FILE* file = nullptr;
  int next_sink = 1;
  std::map<int, Log::Sink> sinks;
};

LogState& State() {
  // Built on first use, so code that logs during static initialisation still finds it ready.
  static LogState state;
  return state;
}

// The lowest level at which a line of this letter is written: at Error (2), 'W' needs 3 and is
// dropped. Unknown letters count as errors.
int Threshold(char level) {
  switch (level) {
    case 'I':
      return static_cast<int>(LogLevel::Normal);
    case 'W':
      return static_cast<int>(LogLevel::Warning);
    default:
      return static_cast<int>(LogLevel::Error);
  }
}

}  // namespace

void Log::SetLevel(LogLevel level) {
  std::lock_guard lock(State().mutex);
  State().level = level;
}

LogLevel Log::Level() {
  std::lock_guard lock(State().mutex);
  return State().level;
}

bool Log::Enabled(char level) {
  // Level() releases the lock before returning, as std::mutex is not recursive and Write locks it
  // again.
  return static_cast<int>(Level()) >= Threshold(level);
}

bool Log::SetFile(const std::string& path) {
  auto& s = State();
  std::lock_guard lock(s.mutex);
  if (s.file) {
    std::fclose(s.file);
    s.file = nullptr;
  }
  if (path.empty()) return true;
  s.file = std::fopen(path.c_str(), "a");
  return s.file != nullptr;
}

void Log::SetStderr(bool on) {
  std::lock_guard lock(State().mutex);
  State().to_stderr = on;
}

void Log::Plain(char level, std::string_view text) {
  if (Enabled(level)) Write(level, std::string(text));
}

void Log::Write(char level, const std::string& text) {
  auto& s = State();
  std::map<int, Sink> sinks;
  {
    std::lock_guard lock(s.mutex);
    if (s.to_stderr) std::fprintf(stderr, "[%c] %s\n", level, text.c_str());
    if (s.file) {
      std::fprintf(s.file, "[%c] %s\n", level, text.c_str());
      std::fflush(s.file);
    }
    // The copy fixes who receives this line: a sink added or removed by a callback counts from the
    // next one.
    sinks = s.sinks;
  }
  // Sinks run outside the lock so that one may log or remove itself.
  LogLine line{level, text};
  for (auto& [id, sink] : sinks) sink(line);
}

int Log::AddSink(Sink sink) {
  auto& s = State();
  std::lock_guard lock(s.mutex);
  // Ids are not reused, and the map's order makes sinks run in order of registration.
  int id = s.next_sink++;
  s.sinks.emplace(id, std::move(sink));
  return id;
}

void Log::RemoveSink(int id) {
  auto& s = State();
  std::lock_guard lock(s.mutex);
  s.sinks.erase(id);
}

LogCapture::LogCapture() {
  id_ = Log::AddSink([this](const LogLine& line) { lines_.push_back(line); });
}

LogCapture::~LogCapture() { Log::RemoveSink(id_); }

std::vector<std::string> LogCapture::Texts(char level) const {
  std::vector<std::string> out;
  for (auto& l : lines_)
    if (level == 0 || l.level == level) out.push_back(l.text);
  return out;
}

// An empty fragment is found in any text, so it counts all lines of the level.
int LogCapture::Count(std::string_view fragment, char level) const {
  int n = 0;
  for (auto& l : lines_)
    if ((level == 0 || l.level == level) && l.text.find(fragment) != std::string::npos) ++n;
  return n;
}

}  // namespace engine
