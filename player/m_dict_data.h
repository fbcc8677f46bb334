#pragma once
// A keyed record dictionary of the player record. Its key list travels inside the player document;
// each entry is stored under its own preferences key, StoreKey + entry key, as the entry's JSON.
//
// T is a record with Map (engine/json_mapper.h) and a `static constexpr const char* TypeName`
// (the name Dump logs).
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "engine/json_mapper.h"
#include "engine/log.h"
#include "engine/preferences.h"

template <class T>
class MDictData {
 public:
  std::vector<std::string> ListKey;      // entry keys in order of first save; in the document
  std::map<std::string, T> Dict_Data;    // entries in memory; never in the document
  std::string StoreKey;                  // preferences key prefix; in the document

  MDictData() = default;
  explicit MDictData(std::string prefix) : StoreKey(std::move(prefix)) {}

  // The dictionary stored under `key`, or a new one with that prefix when nothing is stored there.
  // A text that does not read gives the new dictionary as well.
  static MDictData LoadData(const std::string& key) {
    std::string text = engine::Preferences::GetString(key, "");
    MDictData result(key);
    if (text.empty()) return result;
    MDictData read;
    if (!engine::ReadJson(text, read).ok()) return result;
    return read;
  }

  // Reads every listed entry from its own key. Listed keys whose entry is empty, absent or
  // unreadable are left out.
  void InitData() {
    for (const std::string& k : ListKey) {
      std::string text = engine::Preferences::GetString(StoreKey + k, "");
      if (text.empty()) continue;
      T entry;
      if (!engine::ReadJson(text, entry).ok()) {
        engine::Log::E("MDictData {0}: entry {1} does not read", StoreKey, k);
        continue;
      }
      Dict_Data[k] = std::move(entry);
    }
  }

  // The entry, or null when the key is not listed or has no entry.
  T* GetData(const std::string& Key) {
    if (!Contains(Key)) return nullptr;
    auto it = Dict_Data.find(Key);
    return it == Dict_Data.end() ? nullptr : &it->second;
  }

  // Adds or replaces the entry and writes it under StoreKey + Key. A key seen for the first time is
  // appended to ListKey and the dictionary's own object is written under StoreKey.
  void SaveData(const std::string& Key, const T& data) {
    if (!Contains(Key)) {
      ListKey.push_back(Key);
      engine::Preferences::SetString(StoreKey, engine::WriteJson(*this));
    }
    T copy = data;  // data may be the stored entry itself
    Dict_Data[Key] = std::move(copy);
    engine::Preferences::SetString(StoreKey + Key, engine::WriteJson(Dict_Data[Key]));
  }

  void Dump() const {
    engine::Log::I("Dump {0}", T::TypeName);
    for (const std::string& k : ListKey) {
      auto it = Dict_Data.find(k);
      if (it != Dict_Data.end()) engine::Log::I("{0} {1}", k, engine::WriteJson(it->second));
    }
  }

  void Map(engine::JsonMapper& m) {
    m.Field("ListKey", ListKey);
    m.Field("StoreKey", StoreKey);
  }

 private:
  bool Contains(const std::string& Key) const {
    for (const std::string& k : ListKey)
      if (k == Key) return true;
    return false;
  }
};
