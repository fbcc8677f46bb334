/*
 * Builds text from a format string in one left-to-right pass: literal characters are copied, and
 * each numbered hole has its argument append itself to the same output string. The argument's
 * stored kind picks the branch, and for numbers the specifier's letter and digits choose decimal,
 * hexadecimal or fixed form. Malformed holes come out as written instead of failing.
 */
#include "engine/format.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace engine {

namespace {

// The width counts digits, not the sign: -7 at width 3 becomes -007.
std::string Pad(std::string digits, size_t width) {
  bool negative = !digits.empty() && digits[0] == '-';
  if (negative) digits.erase(0, 1);
  if (digits.size() < width) digits.insert(0, width - digits.size(), '0');
  return negative ? "-" + digits : digits;
}

constexpr size_t kMaxWidth = 999;

// printf "%.Nf" of any size (a double's fixed form can run to hundreds of digits).
std::string Fixed(double v, int decimals) {
  // The first call only measures; the buffer has one more byte for the terminator, which the
  // resize then drops.
  int n = std::snprintf(nullptr, 0, "%.*f", decimals, v);
  if (n <= 0) return {};
  std::string out(static_cast<size_t>(n) + 1, '\0');
  std::snprintf(out.data(), out.size(), "%.*f", decimals, v);
  out.resize(static_cast<size_t>(n));
  return out;
}

}  // namespace

std::string FloatToString(float v) {
  char buf[64];
  // to_chars writes no terminator, so the end comes from res.ptr; the shortest form fits 64
  // characters with room to spare.
  auto res = std::to_chars(buf, buf + sizeof buf, v);
  return std::string(buf, res.ptr);
}

std::string DoubleToString(double v) {
  char buf[64];
  auto res = std::to_chars(buf, buf + sizeof buf, v);
  return std::string(buf, res.ptr);
}

void FormatArg::AppendTo(std::string& out, std::string_view specifier) const {
  char letter = specifier.empty() ? '\0' : specifier[0];
  // The digits after the letter; anything else ("D-3", "Fx") means no width. Widths are capped so
  // an odd format cannot ask for gigabytes of zeros.
  size_t width = 0;
  bool has_width = specifier.size() > 1;
  // With no digits to read, the view starts at its end and is empty; a fixed start of 1 would
  // throw on an empty specifier.
  for (char d : specifier.substr(has_width ? 1 : specifier.size())) {
    if (d < '0' || d > '9') {
      has_width = false;
      width = 0;
      break;
    }
    width = std::min<size_t>(width * 10 + static_cast<size_t>(d - '0'), kMaxWidth);
  }

  switch (kind_) {
    case Kind::Bool:
      out += i_ ? "True" : "False";
      return;
    case Kind::Text:
      out += text_;
      return;
    case Kind::Int:
    case Kind::UInt: {
      std::string digits = kind_ == Kind::Int ? std::to_string(i_) : std::to_string(u_);
      if (letter == 'D' || letter == 'd') {
        out += Pad(digits, width);
      } else if (letter == 'X' || letter == 'x') {
        char buf[32];
        // Negative numbers print as their 64-bit two's complement, so -1 gives sixteen F digits,
        // even from a narrower type.
        std::snprintf(buf, sizeof buf, letter == 'X' ? "%llX" : "%llx",
                      static_cast<unsigned long long>(kind_ == Kind::Int ? static_cast<uint64_t>(i_) : u_));
        out += Pad(buf, width);
      } else if (letter == 'F' || letter == 'f') {
        // F alone means two decimals, while F0 means none; has_width tells them apart.
        out += Fixed(kind_ == Kind::Int ? static_cast<double>(i_) : static_cast<double>(u_),
                     has_width ? static_cast<int>(width) : 2);
      } else {
        out += digits;
      }
      return;
    }
    case Kind::Float: {
      if (letter == 'F' || letter == 'f') {
        out += Fixed(f_, has_width ? static_cast<int>(width) : 2);
      } else if ((letter == 'D' || letter == 'd') && std::isfinite(f_)) {
        // Whole part, toward zero; through printf, as a long long cannot hold every double.
        out += Pad(Fixed(std::trunc(f_) + 0.0, 0), width);  // + 0.0: no "-0"
      } else {
        // Narrowed back first: 0.1f held as a double would print as 0.10000000149011612.
        out += single_ ? FloatToString(static_cast<float>(f_)) : DoubleToString(f_);
      }
      return;
    }
  }
}

std::string FormatList(std::string_view fmt, std::initializer_list<FormatArg> args) {
  std::string out;
  out.reserve(fmt.size() + 16);
  for (size_t i = 0; i < fmt.size(); ++i) {
    char c = fmt[i];
    if (c == '{') {
      if (i + 1 < fmt.size() && fmt[i + 1] == '{') {
        out += '{';
        ++i;
        continue;
      }
      size_t close = fmt.find('}', i);
      if (close == std::string_view::npos) {
        // An unclosed brace: the rest is copied as it stands and the pass ends.
        out.append(fmt.substr(i));
        break;
      }
      std::string_view hole = fmt.substr(i + 1, close - i - 1);
      std::string_view specifier;
      size_t colon = hole.find(':');
      if (colon != std::string_view::npos) {
        specifier = hole.substr(colon + 1);
        hole = hole.substr(0, colon);
      }
      size_t index = 0;
      bool numeric = !hole.empty();
      for (char d : hole) {
        if (d < '0' || d > '9') {
          numeric = false;
          break;
        }
        index = index * 10 + static_cast<size_t>(d - '0');
        if (index > args.size()) {  // no such argument; stop before the number wraps round
          numeric = false;
          break;
        }
      }
      // An index equal to the count gets past the check above and is refused here: with two
      // arguments, {2} stays as written.
      if (numeric && index < args.size()) {
        (args.begin() + index)->AppendTo(out, specifier);
      } else {
        // A hole without an argument stays as written, so a wrong format is visible, not fatal.
        out.append(fmt.substr(i, close - i + 1));
      }
      i = close;
    } else if (c == '}' && i + 1 < fmt.size() && fmt[i + 1] == '}') {
      out += '}';
      ++i;
    } else {
      // A lone closing brace lands here too and is copied unchanged.
      out += c;
    }
  }
  return out;
}

}  // namespace engine
