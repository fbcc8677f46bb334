#pragma once
// The typed key-value store of the player record: one table per value type (bool, int32, string,
// float, double). The same key may live independently in several tables.
//
// Document form: each table is written twice, as the nested object "BoolData" {"Keys", "Values"}
// and as the flat mirror pair "Bool_Keys" / "Bool_Values" (likewise Float, Double, Int, String), in
// that field order. On reading, the mirrors win: each table is rebuilt from its mirror pair and the
// nested objects are discarded. The mirrors hold no state of their own in memory; the document
// writer takes them from the tables (see player/player_document.h).
#include <cstdint>
#include <string>
#include <type_traits>

#include "player/key_data.h"

class GVData {
 public:
  KeyData<bool> BoolData;
  KeyData<float> FloatData;
  KeyData<double> DoubleData;
  KeyData<int32_t> IntData;
  KeyData<std::string> StringData;

  virtual ~GVData() = default;

  // The table of T's type; any other T reads as zero / empty and stores nothing.
  template <class T>
  T GetKeyValue(const std::string& key, T defaultValue) const {
    if constexpr (std::is_same_v<T, bool>)
      return BoolData.GetKeysValue(key, defaultValue);
    else if constexpr (std::is_same_v<T, int32_t>)
      return IntData.GetKeysValue(key, defaultValue);
    else if constexpr (std::is_same_v<T, std::string>)
      return StringData.GetKeysValue(key, std::move(defaultValue));
    else if constexpr (std::is_same_v<T, float>)
      return FloatData.GetKeysValue(key, defaultValue);
    else if constexpr (std::is_same_v<T, double>)
      return DoubleData.GetKeysValue(key, defaultValue);
    else
      return T{};
  }

  template <class T>
  void SetKeyValue(const std::string& key, T value) {
    if constexpr (std::is_same_v<T, bool>)
      BoolData.SetKeysValue(key, value);
    else if constexpr (std::is_same_v<T, int32_t>)
      IntData.SetKeysValue(key, value);
    else if constexpr (std::is_same_v<T, std::string>)
      StringData.SetKeysValue(key, std::move(value));
    else if constexpr (std::is_same_v<T, float>)
      FloatData.SetKeysValue(key, value);
    else if constexpr (std::is_same_v<T, double>)
      DoubleData.SetKeysValue(key, value);
  }
};
