#pragma once
// String-to-value conversions of the comma-separated data. A text that is not a value of the
// asked type is a data error: the Try forms return none, and the caller reports it.
//
// Two copies exist, as the readers of the catalogue (Vornik) and of the face table (VeduzevOrovo)
// expect; they differ only in ConvertToBoolean.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "board/model/mah_jong_tile.h"
#include "board/model/mah_jong_type.h"
#include "catalogue/e_object_type.h"

namespace Vornik {

class StringHelper {
 public:
  // defaultValue for exactly ""; otherwise an optional sign and digits of base fromBase (2..36)
  // within the signed 32-bit range; none for any other text.
  static std::optional<int32_t> ConvertToInt(std::string_view str, int fromBase, int32_t defaultValue);
  // The same for the unsigned 32-bit range ("-0" is 0; any other negative is an error).
  static std::optional<uint32_t> ConvertToUInt32(std::string_view str, int fromBase, uint32_t defaultValue);
  // "1" true, "0" false, otherwise "True" / "False" in any letter case.
  static std::optional<bool> ConvertToBoolean(std::string_view str);
  // A 32-bit float in decimal or exponent notation, surrounding blanks allowed.
  static std::optional<float> ConvertToFloat(std::string_view str);
  // Line feeds become blanks, tabs and carriage returns are removed, the text is split at
  // separator (empty pieces kept) and each piece read as a float. None when a piece is no float.
  static std::optional<std::vector<float>> ConvertOffsetData(std::string_view datastr, char separator);
  // The member of the enumeration named exactly str. Overloads exist for each enumeration the
  // data names (EObjectType here, the tile suits and faces in the face-table copy).
  template <class T>
  static std::optional<T> ConvertToEnum(std::string_view str);
};

template <>
std::optional<EObjectType> StringHelper::ConvertToEnum<EObjectType>(std::string_view str);
template <>
std::optional<VeduzevOrovo::MahJongType> StringHelper::ConvertToEnum<VeduzevOrovo::MahJongType>(std::string_view str);
template <>
std::optional<VeduzevOrovo::MahJongTile> StringHelper::ConvertToEnum<VeduzevOrovo::MahJongTile>(std::string_view str);

}  // namespace Vornik

namespace VeduzevOrovo {

class StringHelper : public Vornik::StringHelper {
 public:
  // Only "True" / "False" in any letter case.
  static std::optional<bool> ConvertToBoolean(std::string_view str);
  template <class T>
  static std::optional<T> ConvertToEnum(std::string_view str) {
    return Vornik::StringHelper::ConvertToEnum<T>(str);
  }
};

}  // namespace VeduzevOrovo
