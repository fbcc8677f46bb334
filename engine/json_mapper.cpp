#include "engine/json_mapper.h"

#include <cmath>
#include <cstdlib>
#include <limits>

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

JsonResult ReadErased(std::string_view text, void* record, MapFn fn) {
  Node doc;
  try {
    doc = Node::parse(text);
  } catch (const nlohmann::ordered_json::parse_error& e) {
    return {std::string("the text is not valid JSON: ") + e.what()};
  }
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
