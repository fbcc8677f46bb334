#include "engine/json_mapper.h"

#include <charconv>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <unordered_map>

#include <nlohmann/json.hpp>

#include "engine/format.h"

namespace engine::json_detail {

void Context::Fail(const std::string& what) {
  if (!error.empty()) return;  // the first fault is the one worth reading
  std::string where;
  for (auto& p : path) {
    if (!where.empty() && p[0] != '[') where += '.';
    where += p;
  }
  error = where.empty() ? what : where + ": " + what;
}

namespace {

template <class I>
void IntValue(Context& c, bool reading, Node& n, I& v) {
  if (!reading) {
    n = v;
    return;
  }
  if (n.is_number_integer()) {
    if constexpr (std::is_signed_v<I>) {
      if (n.is_number_unsigned()) {
        auto u = n.get<uint64_t>();
        if (u > static_cast<uint64_t>(std::numeric_limits<I>::max())) return c.Fail("integer out of range");
        v = static_cast<I>(u);
        return;
      }
      auto s = n.get<int64_t>();
      if (s < std::numeric_limits<I>::min() || s > std::numeric_limits<I>::max())
        return c.Fail("integer out of range");
      v = static_cast<I>(s);
    } else {
      if (!n.is_number_unsigned()) return c.Fail("expected a non-negative integer");
      auto u = n.get<uint64_t>();
      if (u > std::numeric_limits<I>::max()) return c.Fail("integer out of range");
      v = static_cast<I>(u);
    }
    return;
  }
  if (n.is_number_float()) {
    // Whole numbers written as 3.0 by another writer still read.
    double d = n.get<double>();
    // max + 1 is a power of two, exact as a double; max itself rounds up to it for 64 bits.
    if (std::floor(d) == d && d >= static_cast<double>(std::numeric_limits<I>::min()) &&
        d < static_cast<double>(std::numeric_limits<I>::max()) + 1.0) {
      v = static_cast<I>(d);
      return;
    }
  }
  c.Fail("expected an integer");
}

}  // namespace

void Value(Context& c, bool reading, Node& n, bool& v) {
  if (!reading) {
    n = v;
  } else if (n.is_boolean()) {
    v = n.get<bool>();
  } else {
    c.Fail("expected true or false");
  }
}

void Value(Context& c, bool r, Node& n, int8_t& v) { IntValue(c, r, n, v); }
void Value(Context& c, bool r, Node& n, int16_t& v) { IntValue(c, r, n, v); }
void Value(Context& c, bool r, Node& n, int32_t& v) { IntValue(c, r, n, v); }
void Value(Context& c, bool r, Node& n, int64_t& v) { IntValue(c, r, n, v); }
void Value(Context& c, bool r, Node& n, uint8_t& v) { IntValue(c, r, n, v); }
void Value(Context& c, bool r, Node& n, uint16_t& v) { IntValue(c, r, n, v); }
void Value(Context& c, bool r, Node& n, uint32_t& v) { IntValue(c, r, n, v); }
void Value(Context& c, bool r, Node& n, uint64_t& v) { IntValue(c, r, n, v); }

void Value(Context& c, bool reading, Node& n, float& v) {
  if (!reading) {
    // Through the shortest text so that 0.1f is written as 0.1, not 0.10000000149011612.
    n = std::strtod(FloatToString(v).c_str(), nullptr);
  } else if (n.is_number()) {
    double d = n.get<double>();
    if (std::fabs(d) > static_cast<double>(std::numeric_limits<float>::max()))
      return c.Fail("number out of range");
    v = static_cast<float>(d);
  } else if (n.is_null()) {
    // A NaN or infinity is written as null; reading it back keeps the default rather than making
    // the whole document unreadable.
  } else {
    c.Fail("expected a number");
  }
}

void Value(Context& c, bool reading, Node& n, double& v) {
  if (!reading) {
    n = v;
  } else if (n.is_number()) {
    v = n.get<double>();
  } else if (n.is_null()) {
    // Written for NaN and infinities: keep the default (see the float case).
  } else {
    c.Fail("expected a number");
  }
}

void Value(Context& c, bool reading, Node& n, std::string& v) {
  if (!reading) {
    n = v;
  } else if (n.is_string()) {
    v = n.get<std::string>();
  } else if (n.is_null()) {
    // Other writers put null for a text that has no value.
    v.clear();
  } else {
    c.Fail("expected a string");
  }
}

void Append(std::string& out, bool v) { out += v ? "true" : "false"; }

void Append(std::string& out, int64_t v) {
  char buffer[24];
  auto end = std::to_chars(buffer, buffer + sizeof buffer, v).ptr;
  out.append(buffer, end);
}

void Append(std::string& out, uint64_t v) {
  char buffer[24];
  auto end = std::to_chars(buffer, buffer + sizeof buffer, v).ptr;
  out.append(buffer, end);
}

void Append(std::string& out, double v) {
  if (!std::isfinite(v)) {
    out += "null";
    return;
  }
  // nlohmann's own shortest round-trip form (with ".0" on whole numbers), as its dump writes it.
  char buffer[64];
  char* end = nlohmann::detail::to_chars(buffer, buffer + sizeof buffer, v);
  out.append(buffer, end);
}

void Append(std::string& out, float v) {
  // As the tree writer stores a float: through its shortest text, as a double.
  Append(out, std::strtod(FloatToString(v).c_str(), nullptr));
}

void Append(std::string& out, std::string_view v) {
  bool plain = true;
  for (unsigned char ch : v)
    if (ch < 0x20 || ch >= 0x7f || ch == '"' || ch == '\\') {
      plain = false;
      break;
    }
  if (plain) {
    out += '"';
    out.append(v);
    out += '"';
    return;
  }
  // Escapes and bytes that are not UTF-8 (written as U+FFFD) exactly as the tree writer does.
  out += Node(std::string(v)).dump(-1, ' ', false, Node::error_handler_t::replace);
}

bool IsNull(const Node& n) { return n.is_null(); }
void SetNull(Node& n) { n = nullptr; }

bool BeginObject(Context& c, bool reading, Node& n) {
  if (!reading) {
    n = Node::object();
    return true;
  }
  if (!n.is_object()) {
    c.Fail("expected an object");
    return false;
  }
  return true;
}

Node* Member(Node& n, std::string_view key) {
  auto it = n.find(key);
  return it == n.end() ? nullptr : &*it;
}

Node& AddMember(Node& n, std::string_view key) { return n[std::string(key)]; }

bool BeginArray(Context& c, bool reading, Node& n) {
  if (!reading) {
    n = Node::array();
    return true;
  }
  if (!n.is_array()) {
    c.Fail("expected an array");
    return false;
  }
  return true;
}

size_t ArraySize(const Node& n) { return n.size(); }
Node& Element(Node& n, size_t i) { return n[i]; }
Node& AddElement(Node& n) {
  n.push_back(nullptr);
  return n.back();
}

std::vector<std::string> Keys(const Node& n) {
  std::vector<std::string> keys;
  for (auto it = n.begin(); it != n.end(); ++it) keys.push_back(it.key());
  return keys;
}

namespace {
// ordered_map is a vector of pairs; reaching the vector gives index access and appending without
// its linear search for an equal key.
using Members = std::vector<std::pair<const std::string, Node>>;
Members& MembersOf(Node& n) { return static_cast<Members&>(n.get_ref<Node::object_t&>()); }
const Members& MembersOf(const Node& n) { return static_cast<const Members&>(n.get_ref<const Node::object_t&>()); }
}  // namespace

size_t ObjectSize(const Node& n) { return n.is_object() ? MembersOf(n).size() : 0; }
const std::string& KeyAt(const Node& n, size_t i) { return MembersOf(n)[i].first; }
Node& MemberAt(Node& n, size_t i) { return MembersOf(n)[i].second; }

std::string CheckLimits(std::string_view text, size_t* offset) {
  if (text.size() > kJsonMaxBytes) {
    if (offset) *offset = kJsonMaxBytes;
    return "the text is larger than " + std::to_string(kJsonMaxBytes >> 20) + " MiB";
  }
  // Brackets inside strings do not count; a string runs to the next unescaped double quote.
  int depth = 0;
  bool inString = false;
  for (size_t i = 0; i < text.size(); ++i) {
    char ch = text[i];
    if (inString) {
      if (ch == '\\') ++i;
      else if (ch == '"') inString = false;
    } else if (ch == '"') {
      inString = true;
    } else if (ch == '{' || ch == '[') {
      if (++depth > kJsonMaxDepth) {
        if (offset) *offset = i;
        return "the text nests objects and arrays deeper than " + std::to_string(kJsonMaxDepth) + " levels";
      }
    } else if (ch == '}' || ch == ']') {
      if (depth > 0) --depth;
    }
  }
  return {};
}

namespace {

// Builds the document from the parser's events. nlohmann's own builder inserts each key of an
// ordered object with a linear search for an equal key, which makes a large object quadratic; and
// its member list, whose keys are const, copies every finished value each time it grows. Here an
// open object gathers its members in a list of its own (a repeated key is found through an index
// once the object grows past a few keys) and they are moved into place when it closes.
class DocumentBuilder {
 public:
  using number_integer_t = Node::number_integer_t;
  using number_unsigned_t = Node::number_unsigned_t;
  using number_float_t = Node::number_float_t;
  using string_t = Node::string_t;
  using binary_t = Node::binary_t;

  explicit DocumentBuilder(Node& root) : root_(root) {
    // Never reallocated: values being built are reached through pointers into open frames.
    frames_.reserve(static_cast<size_t>(kJsonMaxDepth) + 1);
  }

  bool null() { return Put(nullptr); }
  bool boolean(bool v) { return Put(v); }
  bool number_integer(number_integer_t v) { return Put(v); }
  bool number_unsigned(number_unsigned_t v) { return Put(v); }
  bool number_float(number_float_t v, const string_t&) { return Put(v); }
  bool string(string_t& v) { return Put(std::move(v)); }
  bool binary(binary_t&) { return Refuse("binary values are not JSON"); }

  bool start_object(std::size_t) {
    Node* n = Put(Node::object());
    return n && Open(n);
  }
  bool key(string_t& k) {
    Frame& f = frames_.back();
    auto& members = f.members;
    size_t at = members.size();
    if (!f.index.empty()) {
      auto it = f.index.find(k);
      if (it != f.index.end()) at = it->second;
    } else {
      for (size_t i = 0; i < members.size(); ++i)
        if (members[i].first == k) at = i;
    }
    if (at == members.size()) {
      members.emplace_back(k, nullptr);
      if (!f.index.empty()) {
        f.index.emplace(k, at);
      } else if (members.size() > kLinearKeys) {
        for (size_t i = 0; i < members.size(); ++i) f.index.emplace(members[i].first, i);
      }
    }
    pending_ = &members[at].second;
    return true;
  }
  bool end_object() {
    Frame& f = frames_.back();
    Members& target = MembersOf(*f.node);
    target.reserve(f.members.size());
    for (auto& [k, v] : f.members) target.emplace_back(std::move(k), std::move(v));
    frames_.pop_back();
    return true;
  }
  bool start_array(std::size_t) {
    Node* n = Put(Node::array());
    return n && Open(n);
  }
  bool end_array() {
    frames_.pop_back();
    return true;
  }

  bool parse_error(std::size_t position, const std::string&, const nlohmann::detail::exception& ex) {
    if (error_.empty()) {
      error_ = ex.what();
      offset_ = position > 0 ? position - 1 : 0;
    }
    return false;
  }

  const std::string& Error() const { return error_; }
  size_t Offset() const { return offset_; }

 private:
  static constexpr size_t kLinearKeys = 16;
  struct Frame {
    Node* node;
    std::vector<std::pair<std::string, Node>> members;  // objects only, until they close
    std::unordered_map<std::string, size_t> index;
  };

  template <class V>
  Node* Put(V&& v) {
    if (frames_.empty()) {
      root_ = Node(std::forward<V>(v));
      return &root_;
    }
    Node* top = frames_.back().node;
    if (top->is_array()) {
      auto& elements = top->get_ref<Node::array_t&>();
      elements.emplace_back(std::forward<V>(v));
      return &elements.back();
    }
    *pending_ = Node(std::forward<V>(v));
    return pending_;
  }
  bool Open(Node* n) {
    if (static_cast<int>(frames_.size()) >= kJsonMaxDepth)
      return Refuse("the text nests objects and arrays deeper than " + std::to_string(kJsonMaxDepth) + " levels");
    frames_.push_back({n, {}, {}});
    return true;
  }
  bool Refuse(std::string why) {
    if (error_.empty()) error_ = std::move(why);
    return false;
  }

  Node& root_;
  std::vector<Frame> frames_;
  Node* pending_ = nullptr;
  std::string error_;
  size_t offset_ = 0;
};

}  // namespace

bool Parse(std::string_view text, Node& out, std::string& error, size_t* offset) {
  const std::string prefix = "the text is not valid JSON: ";
  if (std::string why = CheckLimits(text, offset); !why.empty()) {
    error = prefix + why;
    return false;
  }
  DocumentBuilder builder(out);
  bool ok = false;
  try {
    ok = Node::sax_parse(text.begin(), text.end(), &builder);
  } catch (const std::exception& e) {
    // The parser reports its faults through the builder; anything else (memory) ends up here.
    error = prefix + e.what();
    if (offset) *offset = 0;
    return false;
  }
  if (ok) return true;
  error = prefix + (builder.Error().empty() ? std::string("the parser stopped") : builder.Error());
  if (offset) *offset = builder.Offset();
  return false;
}

JsonResult ReadErased(std::string_view text, void* record, MapFn fn) {
  Node doc;
  std::string error;
  if (!Parse(text, doc, error)) return {error};
  Context c;
  if (!doc.is_object()) return {"expected an object"};
  JsonMapper m(c, true, doc);
  fn(record, m);
  return {c.error};
}

std::string WriteErased(void* record, MapFn fn, int indent) {
  Node doc = Node::object();
  Context c;
  JsonMapper m(c, false, doc);
  fn(record, m);
  return doc.dump(indent, ' ', false, nlohmann::ordered_json::error_handler_t::replace);
}

}  // namespace engine::json_detail
