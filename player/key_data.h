#pragma once
// One table of the player record's typed key-value store: parallel key and value lists. Keys keep
// the order in which they were first written; the first matching key counts.
#include <string>
#include <utility>
#include <vector>

template <class T>
struct KeyData {
  std::vector<std::string> Keys;
  std::vector<T> Values;  // Values[i] belongs to Keys[i]

  KeyData() = default;
  KeyData(std::vector<std::string> keys, std::vector<T> values)
      : Keys(std::move(keys)), Values(std::move(values)) {}

  // Values[i] for the first i with Keys[i] == Key, as long as there is such a value; otherwise the
  // default. A key whose value is missing (lists of different lengths read from a document) also
  // reads as the default.
  T GetKeysValue(const std::string& Key, T defualtvalue) const {
    size_t i = Find(Key);
    if (i < Keys.size() && i < Values.size()) return Values[i];
    return defualtvalue;
  }

  void SetKeysValue(const std::string& Key, T Value) {
    size_t i = Find(Key);
    if (i < Keys.size() && i < Values.size()) {
      Values[i] = std::move(Value);
      return;
    }
    Keys.push_back(Key);
    Values.push_back(std::move(Value));
  }

  int GetCount() const { return static_cast<int>(Keys.size()); }

 private:
  size_t Find(const std::string& Key) const {
    for (size_t i = 0; i < Keys.size(); ++i)
      if (Keys[i] == Key) return i;
    return Keys.size();
  }
};
