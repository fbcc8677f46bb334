#pragma once
// Records that read and write themselves by field name.
//
//   struct RowCol { int Row = 0; int Col = 0;
//                   void Map(engine::JsonMapper& m) { m.Field("Row", Row); m.Field("Col", Col); } };
//   RowCol rc; auto r = engine::ReadJson(text, rc);      // r.ok(), r.error
//   std::string text = engine::WriteJson(rc);            // {"Row":0,"Col":0}
//
// Keys are written in the order Map names them. Reading: a missing key keeps the field's default, an
// unknown key is ignored, a value of the wrong type keeps the default and makes the result an error
// naming the field's path ("Layers[2].Row: expected an integer"); the rest of the record still reads.
// A NaN or infinite float is written as null, and a null read into a number keeps the default; a
// null read into a string gives the empty string.
// Supported fields: bool, integers, float, double, std::string, enums (as their number), records
// with Map, std::vector and std::map<std::string, T> of those, std::unique_ptr / std::shared_ptr of
// those (null as JSON null).
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include <nlohmann/json_fwd.hpp>

namespace engine {

class JsonMapper;

template <class T>
concept JsonRecord = requires(T& t, JsonMapper& m) { t.Map(m); };

struct JsonResult {
  std::string error;  // empty when everything read
  bool ok() const { return error.empty(); }
  explicit operator bool() const { return ok(); }
};

namespace json_detail {
using Node = nlohmann::ordered_json;

struct Context {
  std::string error;
  std::vector<std::string> path;
  void Fail(const std::string& what);
};

// Scalars, implemented over nlohmann in json_mapper.cpp.
void Value(Context& c, bool reading, Node& n, bool& v);
void Value(Context& c, bool reading, Node& n, int8_t& v);
void Value(Context& c, bool reading, Node& n, int16_t& v);
void Value(Context& c, bool reading, Node& n, int32_t& v);
void Value(Context& c, bool reading, Node& n, int64_t& v);
void Value(Context& c, bool reading, Node& n, uint8_t& v);
void Value(Context& c, bool reading, Node& n, uint16_t& v);
void Value(Context& c, bool reading, Node& n, uint32_t& v);
void Value(Context& c, bool reading, Node& n, uint64_t& v);
void Value(Context& c, bool reading, Node& n, float& v);
void Value(Context& c, bool reading, Node& n, double& v);
void Value(Context& c, bool reading, Node& n, std::string& v);

// Structure access.
bool IsNull(const Node& n);
void SetNull(Node& n);
bool BeginObject(Context& c, bool reading, Node& n);  // false: not an object (error recorded)
Node* Member(Node& n, std::string_view key);          // reading: nullptr when missing
Node& AddMember(Node& n, std::string_view key);       // writing
bool BeginArray(Context& c, bool reading, Node& n);
size_t ArraySize(const Node& n);
Node& Element(Node& n, size_t i);
Node& AddElement(Node& n);
std::vector<std::string> Keys(const Node& n);
}  // namespace json_detail

class JsonMapper {
 public:
  JsonMapper(json_detail::Context& context, bool reading, json_detail::Node& object)
      : context_(context), reading_(reading), object_(object) {}

  bool Reading() const { return reading_; }
  bool Writing() const { return !reading_; }

  template <class T>
  void Field(std::string_view key, T& value) {
    if (reading_) {
      json_detail::Node* n = json_detail::Member(object_, key);
      if (!n) return;
      context_.path.emplace_back(key);
      MapValue(context_, true, *n, value);
      context_.path.pop_back();
    } else {
      context_.path.emplace_back(key);
      MapValue(context_, false, json_detail::AddMember(object_, key), value);
      context_.path.pop_back();
    }
  }

  // Writing a const record goes through the same Map.
  template <class T>
  void Field(std::string_view key, const T& value) {
    Field(key, const_cast<T&>(value));
  }

  template <class T>
  static void MapValue(json_detail::Context& c, bool reading, json_detail::Node& n, T& v);

 private:
  json_detail::Context& context_;
  bool reading_;
  json_detail::Node& object_;
};

namespace json_detail {

template <class T>
struct IsVector : std::false_type {};
template <class T, class A>
struct IsVector<std::vector<T, A>> : std::true_type {};
template <class T>
struct IsStringMap : std::false_type {};
template <class T>
struct IsStringMap<std::map<std::string, T>> : std::true_type {};
template <class T>
struct IsPointer : std::false_type {};
template <class T>
struct IsPointer<std::unique_ptr<T>> : std::true_type {};
template <class T>
struct IsPointer<std::shared_ptr<T>> : std::true_type {};

}  // namespace json_detail

template <class T>
void JsonMapper::MapValue(json_detail::Context& c, bool reading, json_detail::Node& n, T& v) {
  using namespace json_detail;
  if constexpr (std::is_enum_v<T>) {
    using U = std::underlying_type_t<T>;
    U raw = static_cast<U>(v);
    Value(c, reading, n, raw);
    if (reading) v = static_cast<T>(raw);
  } else if constexpr (JsonRecord<T>) {
    if (!BeginObject(c, reading, n)) return;
    JsonMapper m(c, reading, n);
    v.Map(m);
  } else if constexpr (IsVector<T>::value) {
    if (!BeginArray(c, reading, n)) return;
    if (reading) {
      T result;
      size_t size = ArraySize(n);
      result.resize(size);
      for (size_t i = 0; i < size; ++i) {
        std::string index = "[";
        index += std::to_string(i);
        index += ']';
        c.path.push_back(std::move(index));
        MapValue(c, true, Element(n, i), result[i]);
        c.path.pop_back();
      }
      v = std::move(result);
    } else {
      for (auto& e : v) MapValue(c, false, AddElement(n), e);
    }
  } else if constexpr (IsStringMap<T>::value) {
    if (!BeginObject(c, reading, n)) return;
    if (reading) {
      T result;
      for (auto& key : Keys(n)) {
        c.path.push_back(key);
        MapValue(c, true, *Member(n, key), result[key]);
        c.path.pop_back();
      }
      v = std::move(result);
    } else {
      for (auto& [key, e] : v) MapValue(c, false, AddMember(n, key), e);
    }
  } else if constexpr (IsPointer<T>::value) {
    using E = typename T::element_type;
    if (reading) {
      if (IsNull(n)) {
        v.reset();
        return;
      }
      if (!v) {
        if constexpr (std::is_same_v<T, std::shared_ptr<E>>)
          v = std::make_shared<E>();
        else
          v = std::make_unique<E>();
      }
      MapValue(c, true, n, *v);
    } else {
      if (!v)
        SetNull(n);
      else
        MapValue(c, false, n, *v);
    }
  } else {
    Value(c, reading, n, v);
  }
}

// Parses the text and reads the record from it. A text that does not parse leaves the record as it
// was and returns the parser's message.
template <class T>
JsonResult ReadJson(std::string_view text, T& record);

// The record as JSON text; indent < 0 writes one line.
template <class T>
std::string WriteJson(const T& record, int indent = -1);

namespace json_detail {
// Type-erased entry points (json_mapper.cpp).
using MapFn = void (*)(void* record, JsonMapper& m);
JsonResult ReadErased(std::string_view text, void* record, MapFn fn);
std::string WriteErased(void* record, MapFn fn, int indent);
}  // namespace json_detail

template <class T>
JsonResult ReadJson(std::string_view text, T& record) {
  return json_detail::ReadErased(text, &record, [](void* r, JsonMapper& m) { static_cast<T*>(r)->Map(m); });
}

template <class T>
std::string WriteJson(const T& record, int indent) {
  return json_detail::WriteErased(const_cast<T*>(&record),
                                  [](void* r, JsonMapper& m) { static_cast<T*>(r)->Map(m); }, indent);
}

}  // namespace engine
