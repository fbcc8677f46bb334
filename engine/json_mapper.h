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
//
// Limits of every reader (ReadJson, json_detail::Parse): a text longer than kJsonMaxBytes or nested
// deeper than kJsonMaxDepth objects and arrays is refused as unreadable before it is parsed, and so
// is any number the parser cannot hold (1e400); none of these throws. Objects read in time linear
// in their number of keys (a repeated key keeps its first place and takes the last value).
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

inline constexpr int kJsonMaxDepth = 64;
inline constexpr size_t kJsonMaxBytes = size_t{64} << 20;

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
size_t ObjectSize(const Node& n);
const std::string& KeyAt(const Node& n, size_t i);
Node& MemberAt(Node& n, size_t i);

// The size and nesting limits alone: empty when the text keeps them, otherwise the reason, with the
// byte offset of the fault in *offset.
std::string CheckLimits(std::string_view text, size_t* offset = nullptr);
// Parses a whole document under the limits above. False: `error` says why ("the text is not valid
// JSON: ..."), `*offset` (when given) is the byte offset of the fault, and `out` is unspecified.
bool Parse(std::string_view text, Node& out, std::string& error, size_t* offset = nullptr);
}  // namespace json_detail

namespace json_detail {
// The streaming writer's scalars: the same text nlohmann's one-line dump gives for the same value.
void Append(std::string& out, bool v);
void Append(std::string& out, int64_t v);
void Append(std::string& out, uint64_t v);
void Append(std::string& out, float v);
void Append(std::string& out, double v);
void Append(std::string& out, std::string_view v);
}  // namespace json_detail

class JsonMapper {
 public:
  JsonMapper(json_detail::Context& context, bool reading, json_detail::Node& object)
      : context_(&context), reading_(reading), object_(&object) {}
  // Writing straight into text, without building a tree (WriteJsonText).
  explicit JsonMapper(std::string& out) : out_(&out) {}

  bool Reading() const { return reading_; }
  bool Writing() const { return !reading_; }

  template <class T>
  void Field(std::string_view key, T& value) {
    if (out_) {
      if (!first_) *out_ += ',';
      first_ = false;
      json_detail::Append(*out_, key);
      *out_ += ':';
      StreamValue(*out_, value);
      return;
    }
    json_detail::Context& context = *context_;
    if (reading_) {
      json_detail::Node* n = json_detail::Member(*object_, key);
      if (!n) return;
      context.path.emplace_back(key);
      MapValue(context, true, *n, value);
      context.path.pop_back();
    } else {
      context.path.emplace_back(key);
      MapValue(context, false, json_detail::AddMember(*object_, key), value);
      context.path.pop_back();
    }
  }

  // Writing a const record goes through the same Map.
  template <class T>
  void Field(std::string_view key, const T& value) {
    Field(key, const_cast<T&>(value));
  }

  template <class T>
  static void MapValue(json_detail::Context& c, bool reading, json_detail::Node& n, T& v);
  template <class T>
  static void StreamValue(std::string& out, T& v);

 private:
  json_detail::Context* context_ = nullptr;
  bool reading_ = false;
  json_detail::Node* object_ = nullptr;
  std::string* out_ = nullptr;
  bool first_ = true;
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
      for (size_t i = 0, size = ObjectSize(n); i < size; ++i) {
        const std::string& key = KeyAt(n, i);
        c.path.push_back(key);
        MapValue(c, true, MemberAt(n, i), result[key]);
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

template <class T>
void JsonMapper::StreamValue(std::string& out, T& v) {
  using namespace json_detail;
  if constexpr (std::is_enum_v<T>) {
    using U = std::underlying_type_t<T>;
    if constexpr (std::is_signed_v<U>)
      Append(out, static_cast<int64_t>(v));
    else
      Append(out, static_cast<uint64_t>(v));
  } else if constexpr (JsonRecord<T>) {
    out += '{';
    JsonMapper m(out);
    v.Map(m);
    out += '}';
  } else if constexpr (IsVector<T>::value) {
    out += '[';
    bool first = true;
    for (auto&& e : v) {
      if (!first) out += ',';
      first = false;
      if constexpr (std::is_same_v<typename T::value_type, bool>) {
        Append(out, static_cast<bool>(e));
      } else {
        StreamValue(out, e);
      }
    }
    out += ']';
  } else if constexpr (IsStringMap<T>::value) {
    out += '{';
    bool first = true;
    for (auto& [key, e] : v) {
      if (!first) out += ',';
      first = false;
      Append(out, std::string_view(key));
      out += ':';
      StreamValue(out, e);
    }
    out += '}';
  } else if constexpr (IsPointer<T>::value) {
    if (!v)
      out += "null";
    else
      StreamValue(out, *v);
  } else if constexpr (std::is_same_v<T, bool>) {
    Append(out, v);
  } else if constexpr (std::is_integral_v<T>) {
    if constexpr (std::is_signed_v<T>)
      Append(out, static_cast<int64_t>(v));
    else
      Append(out, static_cast<uint64_t>(v));
  } else if constexpr (std::is_same_v<T, std::string>) {
    Append(out, std::string_view(v));
  } else {
    Append(out, v);  // float, double
  }
}

// The record as one line of JSON text, written straight out without building a tree: the very
// text WriteJson(record) gives, at a fraction of its cost.
template <class T>
std::string WriteJsonText(const T& record) {
  std::string out;
  JsonMapper::StreamValue(out, const_cast<T&>(record));
  return out;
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
