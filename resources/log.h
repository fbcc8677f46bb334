#pragma once
// The resource framework's own log, a thin filter over the game's log (engine/log.h) with its own
// level. A call with arguments reads the message as a composite format ("{0}"); a call with the
// message alone writes it as it stands, so names with braces in them pass through unharmed.
#include <exception>
#include <string>
#include <string_view>

#include "engine/format.h"

namespace DAdodaDuda {

enum class LogLevel { None = 0, Exception = 1, Error = 2, Warning = 3, Normal = 4, Max = 5 };

class Log {
 public:
  static inline LogLevel mLogLevel = LogLevel::Normal;

  static void I(std::string_view msg) { Write('I', LogLevel::Normal, std::string(msg)); }
  static void W(std::string_view msg) { Write('W', LogLevel::Warning, std::string(msg)); }
  static void E(std::string_view msg) { Write('E', LogLevel::Error, std::string(msg)); }
  static void E(const std::exception& e);

  template <class... Args>
    requires(sizeof...(Args) > 0)
  static void I(std::string_view fmt, const Args&... args) {
    if (mLogLevel >= LogLevel::Normal) Write('I', LogLevel::Normal, engine::Format(fmt, args...));
  }
  template <class... Args>
    requires(sizeof...(Args) > 0)
  static void W(std::string_view fmt, const Args&... args) {
    if (mLogLevel >= LogLevel::Warning) Write('W', LogLevel::Warning, engine::Format(fmt, args...));
  }
  template <class... Args>
    requires(sizeof...(Args) > 0)
  static void E(std::string_view fmt, const Args&... args) {
    if (mLogLevel >= LogLevel::Error) Write('E', LogLevel::Error, engine::Format(fmt, args...));
  }

 private:
  static void Write(char level, LogLevel needed, const std::string& text);
};

}  // namespace DAdodaDuda
