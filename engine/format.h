#pragma once
// Composite formatting with numbered holes, the style every log line and key of the game uses:
// "{0}_{1}_time", "Level {0:D3}", "{0:F2}". "{{" and "}}" stand for literal braces.
// bool formats as True / False; floats in their shortest round-trip form.
#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>
#include <type_traits>

namespace engine {

class FormatArg {
 public:
  enum class Kind { Int, UInt, Float, Bool, Text };
  FormatArg(bool v) : kind_(Kind::Bool), i_(v) {}
  FormatArg(char c) : kind_(Kind::Text), text_(1, c) {}
  template <class T>
    requires(std::is_integral_v<T> && !std::is_same_v<T, bool> && !std::is_same_v<T, char>)
  FormatArg(T v) {
    if constexpr (std::is_signed_v<T>) {
      kind_ = Kind::Int;
      i_ = static_cast<int64_t>(v);
    } else {
      kind_ = Kind::UInt;
      u_ = static_cast<uint64_t>(v);
    }
  }
  template <class T>
    requires std::is_enum_v<T>
  FormatArg(T v) : FormatArg(static_cast<std::underlying_type_t<T>>(v)) {}
  FormatArg(float v) : kind_(Kind::Float), f_(v), single_(true) {}
  FormatArg(double v) : kind_(Kind::Float), f_(v) {}
  FormatArg(const char* v) : kind_(Kind::Text), text_(v ? v : "") {}
  FormatArg(std::string_view v) : kind_(Kind::Text), text_(v) {}
  FormatArg(const std::string& v) : kind_(Kind::Text), text_(v) {}

  // Appends the value with an optional format specifier ("D3", "F2", "X").
  void AppendTo(std::string& out, std::string_view specifier) const;

 private:
  Kind kind_ = Kind::Int;
  int64_t i_ = 0;
  uint64_t u_ = 0;
  double f_ = 0;
  bool single_ = false;
  std::string text_;
};

std::string FormatList(std::string_view fmt, std::initializer_list<FormatArg> args);

template <class... Args>
std::string Format(std::string_view fmt, const Args&... args) {
  return FormatList(fmt, {FormatArg(args)...});
}

// Shortest text that reads back as the same float ("0.1", "3", "1E-05" style is not used: "1e-05").
std::string FloatToString(float v);
std::string DoubleToString(double v);

}  // namespace engine
