#pragma once
// The payload table of a message: string keys to values of any type. A reader asks for the type it
// expects; a missing key or a value of another type is an error naming the key, never a silent
// default (a poster always supplies the keys of its message).
//
//   auto table = std::make_shared<Hashtable>();
//   table->Set("idx", int32_t{3});
//   int32_t page = table->Get<int32_t>("idx");        // throws HashtableError when "idx" is absent
//   if (auto* t = table->TryGet<float>("time")) ...    // nullptr when absent or of another type
#include <any>
#include <cstdint>
#include <stdexcept>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeinfo>
#include <unordered_map>
#include <vector>

class HashtableError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

class Hashtable {
 public:
  // Stores a copy of the value under the key, replacing what was there. String literals are kept
  // as std::string so that readers ask for one type of text; a null C string is an empty text.
  template <class T>
  void Set(const std::string& key, T value) {
    if constexpr (std::is_pointer_v<T> && std::is_convertible_v<T, const char*>)
      values_[key] = value ? std::string(value) : std::string();
    else if constexpr (std::is_convertible_v<T, std::string_view> && !std::is_same_v<T, std::string> &&
                       !std::is_null_pointer_v<T>)
      values_[key] = std::string(std::string_view(value));
    else
      values_[key] = std::move(value);
  }

  bool ContainsKey(std::string_view key) const { return Find(key) != nullptr; }
  bool Remove(std::string_view key);
  void Clear() { values_.clear(); }
  size_t Count() const { return values_.size(); }
  std::vector<std::string> Keys() const;

  // The value under the key as a T; HashtableError when the key is missing or holds another type.
  template <class T>
  const T& Get(std::string_view key) const {
    const std::any* v = Find(key);
    if (!v) ThrowMissing(key);
    const T* typed = std::any_cast<T>(v);
    if (!typed) ThrowWrongType(key, v->type().name(), typeid(T).name());
    return *typed;
  }

  // The value under the key when it is there and is a T, otherwise nullptr.
  template <class T>
  const T* TryGet(std::string_view key) const {
    const std::any* v = Find(key);
    return v ? std::any_cast<T>(v) : nullptr;
  }

 private:
  const std::any* Find(std::string_view key) const;
  [[noreturn]] static void ThrowMissing(std::string_view key);
  [[noreturn]] static void ThrowWrongType(std::string_view key, const char* held, const char* wanted);

  struct Hash {
    using is_transparent = void;
    size_t operator()(std::string_view s) const { return std::hash<std::string_view>{}(s); }
  };
  std::unordered_map<std::string, std::any, Hash, std::equal_to<>> values_;
};
