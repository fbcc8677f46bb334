/*
 * Passes a message on to engine::Log::Plain() only when the shared mLogLevel reaches the level the
 * message needs.
 */
#include "resources/log.h"

#include "engine/log.h"

namespace DAdodaDuda {

void Log::Write(char level, LogLevel needed, const std::string& text) {
  if (mLogLevel < needed) return;
  engine::Log::Plain(level, text);
}

void Log::E(const std::exception& e) {
  if (mLogLevel < LogLevel::Exception) return;
  engine::Log::Plain('E', std::string("Exception: ") + e.what());
}

}  // namespace DAdodaDuda
