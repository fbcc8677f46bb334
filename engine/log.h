#pragma once
// The game's log: three levels, composite format strings (see engine/format.h), lines to stderr and
// to a file in the profile folder. Tests hold a LogCapture to read the lines written meanwhile.
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/format.h"

namespace engine {

enum class LogLevel { None = 0, Exception = 1, Error = 2, Warning = 3, Normal = 4, Max = 5 };

struct LogLine {
  char level;  // 'I', 'W' or 'E'
  std::string text;
};

class Log {
 public:
  template <class... Args>
  static void I(std::string_view fmt, const Args&... args) {
    if (Enabled('I')) Write('I', Format(fmt, args...));
  }
  template <class... Args>
  static void W(std::string_view fmt, const Args&... args) {
    if (Enabled('W')) Write('W', Format(fmt, args...));
  }
  template <class... Args>
  static void E(std::string_view fmt, const Args&... args) {
    if (Enabled('E')) Write('E', Format(fmt, args...));
  }
  // Writes the text as it stands (no format holes are read).
  static void Plain(char level, std::string_view text);

  static void SetLevel(LogLevel level);
  static LogLevel Level();
  // Also append every line to this file ("" stops writing to a file). Returns false if it can't be opened.
  static bool SetFile(const std::string& path);
  static void SetStderr(bool on);

  static bool Enabled(char level);
  static void Write(char level, const std::string& text);

  using Sink = std::function<void(const LogLine&)>;
  static int AddSink(Sink sink);
  static void RemoveSink(int id);
};

// Collects every line written while it lives.
class LogCapture {
 public:
  LogCapture();
  ~LogCapture();
  LogCapture(const LogCapture&) = delete;
  LogCapture& operator=(const LogCapture&) = delete;

  const std::vector<LogLine>& Lines() const { return lines_; }
  std::vector<std::string> Texts(char level = 0) const;
  // Number of lines of the level (0: any) that contain the fragment.
  int Count(std::string_view fragment, char level = 0) const;
  bool Contains(std::string_view fragment, char level = 0) const { return Count(fragment, level) > 0; }
  void Clear() { lines_.clear(); }

 private:
  int id_;
  std::vector<LogLine> lines_;
};

}  // namespace engine
