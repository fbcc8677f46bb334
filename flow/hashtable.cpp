/*
 * Looks payload values up by key and builds the error texts for missing or mistyped ones.
 */
#include "flow/hashtable.h"

bool Hashtable::Remove(std::string_view key) {
  auto it = values_.find(key);
  if (it == values_.end()) return false;
  values_.erase(it);
  return true;
}

std::vector<std::string> Hashtable::Keys() const {
  std::vector<std::string> keys;
  keys.reserve(values_.size());
  // Keys come in the map's unspecified order, not the order of insertion.
  for (const auto& [key, value] : values_) keys.push_back(key);
  return keys;
}

// The pointer leads into the map and is valid until the key is removed or the table cleared.
const std::any* Hashtable::Find(std::string_view key) const {
  auto it = values_.find(key);
  return it == values_.end() ? nullptr : &it->second;
}

void Hashtable::ThrowMissing(std::string_view key) {
  throw HashtableError("Hashtable: key \"" + std::string(key) + "\" is missing");
}

void Hashtable::ThrowWrongType(std::string_view key, const char* held, const char* wanted) {
  throw HashtableError("Hashtable: key \"" + std::string(key) + "\" holds " + held + ", not " + wanted);
}
