/*
 * Converts the player record to and from its JSON document. Writing has two routes that must give
 * the same members in the same order: compact text is streamed straight into a string, while
 * indented text goes through a node tree. Reading parses to a tree, rebuilds the five key-value
 * tables from their flat mirror lists, then maps the remaining members. Errors on the way in
 * collect in one Context, whose message becomes the result.
 */
#include "player/player_document.h"

#include <nlohmann/json.hpp>

#include "catalogue/level_stage_data.h"
#include "player/m_data.h"

namespace {

using Node = engine::json_detail::Node;
using engine::json_detail::Context;

template <class T>
void WriteList(Context& c, Node& n, const std::vector<T>& list) {
  // The mapper binds mutable references for both directions; the false below selects writing,
  // which makes the cast acceptable on a const record.
  auto& v = const_cast<std::vector<T>&>(list);
  engine::JsonMapper::MapValue(c, false, n, v);
}

// std::vector<bool> hands out proxies, which the mapper cannot bind; bools go through here.
void WriteList(Context&, Node& n, const std::vector<bool>& list) {
  n = Node::array();
  for (bool b : list) n.push_back(b);
}

template <class T>
void ReadList(Context& c, Node& n, std::vector<T>& list) {
  engine::JsonMapper::MapValue(c, true, n, list);
}

void ReadList(Context& c, Node& n, std::vector<bool>& list) {
  if (!n.is_array()) return c.Fail("expected an array");
  std::vector<bool> result;
  // Elements are gathered aside and assigned at the end, so a bad element leaves the caller's list
  // as it was.
  result.reserve(n.size());
  for (size_t i = 0; i < n.size(); ++i) {
    if (!n[i].is_boolean()) {
      std::string index = "[";
      index += std::to_string(i);
      index += ']';
      // The index joins the path while the failure is recorded, so the third element is reported
      // as [2]; it is popped again to keep the path balanced for later members.
      c.path.push_back(std::move(index));
      c.Fail("expected true or false");
      c.path.pop_back();
      return;
    }
    result.push_back(n[i].get<bool>());
  }
  list = std::move(result);
}

template <class T>
void WriteTable(Context& c, Node& root, const std::string& prefix, const KeyData<T>& table) {
  // The nested object and the mirrors are filled from the same table, so they cannot disagree in a
  // written document.
  Node& nested = root[prefix + "Data"];
  nested = Node::object();
  c.path.push_back(prefix + "Data");
  WriteList(c, nested["Keys"], table.Keys);
  WriteList(c, nested["Values"], table.Values);
  c.path.pop_back();
  WriteList(c, root[prefix + "_Keys"], table.Keys);
  WriteList(c, root[prefix + "_Values"], table.Values);
}

template <class T>
void ReadTable(Context& c, Node& root, const std::string& prefix, KeyData<T>& table) {
  std::vector<std::string> keys;
  std::vector<T> values;
  // The two lists differ in type, so the loop carries a number that picks the target rather than a
  // pointer to it.
  for (auto [key, which] : {std::pair{prefix + "_Keys", 0}, std::pair{prefix + "_Values", 1}}) {
    auto it = root.find(key);
    // A missing mirror is no error; its list stays empty.
    if (it == root.end()) continue;
    c.path.push_back(key);
    if (which == 0)
      ReadList(c, *it, keys);
    else
      ReadList(c, *it, values);
    c.path.pop_back();
  }
  // The table is replaced whole, even after a failed list, so its earlier contents do not survive
  // a read.
  table = KeyData<T>(std::move(keys), std::move(values));
}

template <class T>
void StreamTable(std::string& out, const std::string& prefix, const KeyData<T>& table) {
  auto& keys = const_cast<std::vector<std::string>&>(table.Keys);
  auto& values = const_cast<std::vector<T>&>(table.Values);
  auto member = [&](const std::string& key) {
    // A size of 1 means that only the opening brace has been written, so the first member gets no
    // comma. The caller must therefore have added the brace already.
    if (out.size() > 1) out += ',';
    engine::json_detail::Append(out, std::string_view(key));
    out += ':';
  };
  member(prefix + "Data");
  out += "{\"Keys\":";
  engine::JsonMapper::StreamValue(out, keys);
  out += ",\"Values\":";
  engine::JsonMapper::StreamValue(out, values);
  out += '}';
  member(prefix + "_Keys");
  engine::JsonMapper::StreamValue(out, keys);
  member(prefix + "_Values");
  engine::JsonMapper::StreamValue(out, values);
}

}  // namespace

std::string PlayerDocument::Write(const MData& data, int indent) {
  // A negative indent means compact text and takes the streaming route below.
  if (indent >= 0) return WriteTree(data, indent);
  // Written straight out, member by member: the same text as WriteTree(data, -1), without the tree.
  // Documents change little from one save to the next: room for the last one's size spares the
  // string's repeated growth.
  static thread_local size_t lastSize = 4096;
  std::string out;
  // Leaves a sixteenth of slack for growth: a last size of 4096 reserves 4352 bytes.
  out.reserve(lastSize + lastSize / 16);
  out += '{';
  // The order of these calls, and of the three members after them, must match WriteTree; a member
  // added to one route has to be added to the other.
  StreamTable(out, "Bool", data.BoolData);
  StreamTable(out, "Float", data.FloatData);
  StreamTable(out, "Double", data.DoubleData);
  StreamTable(out, "Int", data.IntData);
  StreamTable(out, "String", data.StringData);
  // The comma can be fixed here because the tables always write members before it.
  out += ",\"List_Stage_Level_Save_Data\":";
  engine::JsonMapper::StreamValue(out, const_cast<MData&>(data).List_Stage_Level_Save_Data);
  out += ",\"DailyAdsReward\":";
  engine::JsonMapper::StreamValue(out, const_cast<MData&>(data).DailyAdsReward);
  out += ",\"DictToolAdsPerDay\":";
  engine::JsonMapper::StreamValue(out, const_cast<MData&>(data).DictToolAdsPerDay);
  out += '}';
  lastSize = out.size();
  return out;
}

std::string PlayerDocument::WriteTree(const MData& data, int indent) {
  Node root = Node::object();
  Context c;
  WriteTable(c, root, "Bool", data.BoolData);
  WriteTable(c, root, "Float", data.FloatData);
  WriteTable(c, root, "Double", data.DoubleData);
  WriteTable(c, root, "Int", data.IntData);
  WriteTable(c, root, "String", data.StringData);
  engine::JsonMapper m(c, false, root);
  m.Field("List_Stage_Level_Save_Data", data.List_Stage_Level_Save_Data);
  m.Field("DailyAdsReward", data.DailyAdsReward);
  m.Field("DictToolAdsPerDay", data.DictToolAdsPerDay);
  // Non-ASCII text is written as it is, and invalid UTF-8 is replaced by U+FFFD; the default
  // handler would throw and no document would be produced.
  return root.dump(indent, ' ', false, Node::error_handler_t::replace);
}

engine::JsonResult PlayerDocument::Read(std::string_view text, MData& data) {
  Node root;
  std::string error;
  // A text that does not parse, or is not an object, returns before data is touched. Errors found
  // later leave data partly filled, so the caller must check the result before using it.
  if (!engine::json_detail::Parse(text, root, error)) return {error};
  if (!root.is_object()) return {"expected an object"};
  Context c;
  ReadTable(c, root, "Bool", data.BoolData);
  ReadTable(c, root, "Float", data.FloatData);
  ReadTable(c, root, "Double", data.DoubleData);
  ReadTable(c, root, "Int", data.IntData);
  ReadTable(c, root, "String", data.StringData);
  engine::JsonMapper m(c, true, root);
  m.Field("List_Stage_Level_Save_Data", data.List_Stage_Level_Save_Data);
  m.Field("DailyAdsReward", data.DailyAdsReward);
  m.Field("DictToolAdsPerDay", data.DictToolAdsPerDay);
  // A null element would pass into a list whose entries MData dereferences without a check, so it
  // is rejected here. The loop stops once an error is set, which keeps the first message.
  for (size_t i = 0; i < data.List_Stage_Level_Save_Data.size() && c.error.empty(); ++i) {
    if (!data.List_Stage_Level_Save_Data[i])
      c.Fail("List_Stage_Level_Save_Data[" + std::to_string(i) + "]: expected an object");
  }
  // An empty message stands for success.
  return {c.error};
}
