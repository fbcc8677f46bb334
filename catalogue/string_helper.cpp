/*
 * Converts text to numbers, booleans, float lists and enumeration members, and returns an empty
 * optional for text that does not fit. The integer conversions share ParseSigned, which checks
 * form and range in one pass, and each brings its own limits and a default for empty text.
 * Enumeration names must match exactly, while True and False match in any letter case.
 */
#include "catalogue/string_helper.h"

#include <cctype>
#include <charconv>
#include <limits>
#include <string>
#include <utility>

namespace {

// The casts to unsigned char are needed because std::tolower has undefined behaviour for negative
// values other than EOF, which a plain char can hold.
bool EqualsIgnoreCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i)
    if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i]))) return false;
  return true;
}

std::optional<bool> StandardBoolean(std::string_view str) {
  if (EqualsIgnoreCase(str, "True")) return true;
  if (EqualsIgnoreCase(str, "False")) return false;
  return std::nullopt;
}

// Sign and magnitude of "[+-]digits" in the base; none for other text or a magnitude beyond limit.
bool ParseSigned(std::string_view str, int base, uint64_t limitPositive, uint64_t limitNegative, bool& negative,
                 uint64_t& magnitude) {
  // Ten digits and 26 letters can express bases up to 36.
  if (base < 2 || base > 36 || str.empty()) return false;
  size_t i = 0;
  negative = false;
  if (str[0] == '+' || str[0] == '-') {
    negative = str[0] == '-';
    i = 1;
  }
  // A sign alone, without digits, is no number.
  if (i == str.size()) return false;
  magnitude = 0;
  const uint64_t limit = negative ? limitNegative : limitPositive;
  for (; i < str.size(); ++i) {
    const char c = str[i];
    int digit;
    if (c >= '0' && c <= '9')
      digit = c - '0';
    else if (c >= 'a' && c <= 'z')
      digit = c - 'a' + 10;
    else if (c >= 'A' && c <= 'Z')
      digit = c - 'A' + 10;
    else
      return false;
    // In base 10 an "f" counts as 15 and is refused. A "0x" prefix fails even in base 16, since
    // "x" counts as 33.
    if (digit >= base) return false;
    magnitude = magnitude * static_cast<uint64_t>(base) + static_cast<uint64_t>(digit);
    // Checked after each digit, so magnitude is at most limit before the next step. With the
    // 32-bit limits passed below, limit times 36 stays far under the 64-bit maximum and the
    // product cannot wrap.
    if (magnitude > limit) return false;
  }
  return true;
}

}  // namespace

namespace Vornik {

std::optional<int32_t> StringHelper::ConvertToInt(std::string_view str, int fromBase, int32_t defaultValue) {
  if (str.empty()) return defaultValue;
  bool negative = false;
  uint64_t magnitude = 0;
  constexpr uint64_t maxPositive = std::numeric_limits<int32_t>::max();
  // The limit for negatives is one higher, as int32_t reaches one further down than up:
  // "-2147483648" is accepted, "2147483648" is not.
  if (!ParseSigned(str, fromBase, maxPositive, maxPositive + 1, negative, magnitude)) return std::nullopt;
  // Negated in 64 bits, because the magnitude 2147483648 does not fit an int32_t.
  const int64_t value = negative ? -static_cast<int64_t>(magnitude) : static_cast<int64_t>(magnitude);
  return static_cast<int32_t>(value);
}

std::optional<uint32_t> StringHelper::ConvertToUInt32(std::string_view str, int fromBase, uint32_t defaultValue) {
  if (str.empty()) return defaultValue;
  bool negative = false;
  uint64_t magnitude = 0;
  // The negative limit 0 lets "-0" through and refuses "-1", so the sign can be ignored in the
  // result.
  if (!ParseSigned(str, fromBase, std::numeric_limits<uint32_t>::max(), 0, negative, magnitude)) return std::nullopt;
  return static_cast<uint32_t>(magnitude);
}

std::optional<bool> StringHelper::ConvertToBoolean(std::string_view str) {
  if (str == "1") return true;
  if (str == "0") return false;
  return StandardBoolean(str);
}

// Surrounding whitespace and a leading plus are removed by hand, because std::from_chars accepts
// neither. Parsing does not depend on the locale: the decimal separator is the point.
std::optional<float> StringHelper::ConvertToFloat(std::string_view str) {
  while (!str.empty() && std::isspace(static_cast<unsigned char>(str.front()))) str.remove_prefix(1);
  while (!str.empty() && std::isspace(static_cast<unsigned char>(str.back()))) str.remove_suffix(1);
  bool negative = false;
  if (!str.empty() && (str[0] == '+' || str[0] == '-')) {
    negative = str[0] == '-';
    str.remove_prefix(1);
  }
  // One sign is already gone, so a second one is refused here; from_chars would otherwise accept
  // the second minus of "--1".
  if (str.empty() || str[0] == '+' || str[0] == '-') return std::nullopt;
  float value = 0;
  auto [end, ec] = std::from_chars(str.data(), str.data() + str.size(), value, std::chars_format::general);
  // The whole text must be consumed: "1.5abc" fails instead of giving 1.5. A number out of float's
  // range fails through ec.
  if (ec != std::errc() || end != str.data() + str.size()) return std::nullopt;
  return negative ? -value : value;
}

// Splits at the separator and converts each piece: "1, 2.5,3" with a comma gives 1, 2.5 and 3. One
// bad piece fails the whole text, and so does an empty piece, as in an empty text or after a
// trailing separator.
std::optional<std::vector<float>> StringHelper::ConvertOffsetData(std::string_view datastr, char separator) {
  std::string cleaned;
  cleaned.reserve(datastr.size());
  // A line break becomes a space, while tabs and carriage returns vanish. "1\t2" thus reads as 12,
  // but "1\n2" becomes "1 2", which ConvertToFloat refuses. None of the three characters can serve
  // as the separator, since they are gone before the split.
  for (char c : datastr) {
    if (c == '\n')
      cleaned += ' ';
    else if (c != '\t' && c != '\r')
      cleaned += c;
  }
  std::vector<float> values;
  size_t start = 0;
  while (true) {
    const size_t end = cleaned.find(separator, start);
    const std::string_view piece =
        std::string_view(cleaned).substr(start, end == std::string::npos ? std::string::npos : end - start);
    std::optional<float> v = ConvertToFloat(piece);
    if (!v) return std::nullopt;
    values.push_back(*v);
    if (end == std::string::npos) break;
    start = end + 1;
  }
  return values;
}

template <>
std::optional<EObjectType> StringHelper::ConvertToEnum<EObjectType>(std::string_view str) {
  return EObjectTypeFromName(str);
}

// Tries each number from Bamboo to Season against its name, so a member with a value outside that
// range would not be found.
template <>
std::optional<VeduzevOrovo::MahJongType> StringHelper::ConvertToEnum<VeduzevOrovo::MahJongType>(std::string_view str) {
  using VeduzevOrovo::MahJongType;
  for (int32_t v = static_cast<int32_t>(MahJongType::Bamboo); v <= static_cast<int32_t>(MahJongType::Season); ++v)
    if (VeduzevOrovo::MahJongTypeName(static_cast<MahJongType>(v)) == str) return static_cast<MahJongType>(v);
  return std::nullopt;
}

// Walking the runs skips the numbers between them. A face added outside these runs is found only
// once the table covers its value.
template <>
std::optional<VeduzevOrovo::MahJongTile> StringHelper::ConvertToEnum<VeduzevOrovo::MahJongTile>(std::string_view str) {
  using VeduzevOrovo::MahJongTile;
  // The faces come in runs: 1..9, then 101.., 201.., 301.., 401.. (four or three each).
  static const std::pair<int32_t, int32_t> kRuns[] = {{1, 9}, {101, 104}, {201, 204}, {301, 303}, {401, 404}};
  for (const auto& [first, last] : kRuns)
    for (int32_t v = first; v <= last; ++v)
      if (VeduzevOrovo::MahJongTileName(static_cast<MahJongTile>(v)) == str) return static_cast<MahJongTile>(v);
  return std::nullopt;
}

}  // namespace Vornik

namespace VeduzevOrovo {

// Accepts only the words; "1" and "0", which the Vornik version takes, give no value here.
std::optional<bool> StringHelper::ConvertToBoolean(std::string_view str) { return StandardBoolean(str); }

}  // namespace VeduzevOrovo
