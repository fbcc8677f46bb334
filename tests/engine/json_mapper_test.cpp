/*
 * Tests the mapping between C++ records and JSON text in both directions. A record lists its
 * fields once in Map, and the same function serves writing and reading. Reading goes through a
 * parse into a tree, which the json_detail tests call directly, and then a mapping step that
 * reports type errors with the path of the field. Two writers, WriteJson and WriteJsonText, must
 * produce identical text.
 */
#include "engine/json_mapper.h"

#include <nlohmann/json.hpp>

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <functional>
#include <limits>

namespace {

// The gap at 1 makes the number in the JSON the enumerator's value and not its position: Dot is
// written as 2.
enum class Suit { Bamboo = 0, Dot = 2 };

// The -1 defaults show whether a read touched a field at all.
struct Cell {
  int Row = -1;
  int Col = -1;
  void Map(engine::JsonMapper& m) {
    m.Field("Row", Row);
    m.Field("Col", Col);
  }
};

// Has one field for each kind of value the mapper is tested on, with defaults that differ from
// zero or empty where a test must tell a kept default from a value read.
struct Doc {
  std::string Name = "default";
  float Speed = 1.5f;
  bool Lock = true;
  Suit Kind = Suit::Dot;
  std::vector<Cell> Cells;
  std::vector<std::vector<int>> Grid;
  std::map<std::string, int> Counts;
  std::unique_ptr<Cell> Extra;
  // The order of these calls is the order of the keys in the output, so moving one breaks the
  // literal text expected below.
  void Map(engine::JsonMapper& m) {
    m.Field("Name", Name);
    m.Field("Speed", Speed);
    m.Field("Lock", Lock);
    m.Field("Kind", Kind);
    m.Field("Cells", Cells);
    m.Field("Grid", Grid);
    m.Field("Counts", Counts);
    m.Field("Extra", Extra);
  }
};

TEST(JsonMapperTest, WritesInDeclarationOrderAndReadsBack) {
  Doc d;
  d.Name = "pyramid";
  d.Speed = 0.1f;
  d.Cells = {{1, 2}, {3, 4}};
  d.Grid = {{1}, {2, 3}};
  // Given as b, a but written as a, b, because std::map iterates in key order.
  d.Counts = {{"b", 2}, {"a", 1}};
  std::string text = engine::WriteJson(d);
  EXPECT_EQ(text,
            R"({"Name":"pyramid","Speed":0.1,"Lock":true,"Kind":2,"Cells":[{"Row":1,"Col":2},{"Row":3,"Col":4}],)"
            R"("Grid":[[1],[2,3]],"Counts":{"a":1,"b":2},"Extra":null})");
  Doc back;
  ASSERT_TRUE(engine::ReadJson(text, back).ok());
  // Doc has no equality operator, so the round trip is judged by writing the copy again and
  // comparing texts.
  EXPECT_EQ(engine::WriteJson(back), text);
}

TEST(JsonMapperTest, MissingKeysKeepDefaultsUnknownKeysIgnored) {
  Doc d;
  // The one cell sets only Col, so its Row stays -1, and an object for the null Extra pointer
  // makes the reader create the Cell.
  auto r = engine::ReadJson(R"({"Surprise":[1,2],"Cells":[{"Col":5}],"Extra":{"Row":9}})", d);
  ASSERT_TRUE(r.ok()) << r.error;
  EXPECT_EQ(d.Name, "default");
  EXPECT_FLOAT_EQ(d.Speed, 1.5f);
  ASSERT_EQ(d.Cells.size(), 1u);
  EXPECT_EQ(d.Cells[0].Row, -1);
  EXPECT_EQ(d.Cells[0].Col, 5);
  ASSERT_TRUE(d.Extra);
  EXPECT_EQ(d.Extra->Row, 9);
}

TEST(JsonMapperTest, WrongTypesAreErrorsNamingThePath) {
  // The whole message is compared, path included: array indices count from 0, and an error at the
  // root has no path prefix. 99999999999 is a whole number but too large for the enum's int, and
  // 1e300 fits a double but not a float.
  struct Case {
    const char* text;
    const char* error;
  } cases[] = {
      {R"({"Name":3})", "Name: expected a string"},
      {R"({"Cells":[{"Row":1},{"Row":"x"}]})", "Cells[1].Row: expected an integer"},
      {R"({"Cells":{}})", "Cells: expected an array"},
      {R"({"Lock":1})", "Lock: expected true or false"},
      {R"({"Kind":1.5})", "Kind: expected an integer"},
      {R"({"Kind":99999999999})", "Kind: integer out of range"},
      {R"([1,2])", "expected an object"},
      {R"({"Speed":1e300})", "Speed: number out of range"},
  };
  for (auto& c : cases) {
    Doc d;
    auto r = engine::ReadJson(c.text, d);
    EXPECT_EQ(r.error, c.error) << c.text;
  }
}

// Whole numbers written with a fraction, at the very edges of 64-bit integers.
TEST(JsonMapperTest, WholeFloatsAtTheEdgesOfWideIntegers) {
  // 2^63 and 2^64 are each one past the largest value of their type, while -2^63 is exactly the
  // smallest int64_t. The largest values themselves round up to 2^63 and 2^64 as doubles, so a
  // range check that compares with them inclusively would let the first two cases through.
  // Starting from 7 proves that the accepted values were really stored.
  struct Wide {
    int64_t S = 7;
    uint64_t U = 7;
    void Map(engine::JsonMapper& m) {
      m.Field("S", S);
      m.Field("U", U);
    }
  };
  struct Case {
    const char* text;
    const char* error;
  } cases[] = {
      {R"({"S":9223372036854775808.0})", "S: expected an integer"},
      {R"({"U":18446744073709551616.0})", "U: expected an integer"},
      {R"({"S":-9223372036854775808.0,"U":4.0})", ""},
  };
  for (auto& c : cases) {
    Wide w;
    EXPECT_EQ(engine::ReadJson(c.text, w).error, c.error) << c.text;
  }
  Wide w;
  ASSERT_TRUE(engine::ReadJson(R"({"S":-9223372036854775808.0,"U":4.0})", w).ok());
  EXPECT_EQ(w.S, std::numeric_limits<int64_t>::min());
  EXPECT_EQ(w.U, 4u);
}

TEST(JsonMapperTest, NonFiniteFloatsReadBackAsTheDefault) {
  Doc d;
  d.Speed = std::numeric_limits<float>::infinity();
  std::string text = engine::WriteJson(d);
  // JSON has no infinity, so null is written. On reading, null leaves a float at its default,
  // unlike a string, which it empties.
  EXPECT_NE(text.find(R"("Speed":null)"), std::string::npos) << text;
  Doc back;
  auto r = engine::ReadJson(text, back);
  EXPECT_TRUE(r.ok()) << r.error;
  EXPECT_FLOAT_EQ(back.Speed, 1.5f);
}

TEST(JsonMapperTest, NullTextReadsAsEmpty) {
  Doc d;
  auto r = engine::ReadJson(R"({"Name":null})", d);
  EXPECT_TRUE(r.ok()) << r.error;
  EXPECT_EQ(d.Name, "");
}

TEST(JsonMapperTest, UnparsableTextLeavesRecordAlone) {
  Doc d;
  d.Name = "kept";
  // The value of Name is complete, but the object is cut off after it. Name keeps its old value
  // because parsing must succeed before fields are assigned.
  auto r = engine::ReadJson(R"({"Name":"x",)", d);
  EXPECT_FALSE(r.ok());
  EXPECT_NE(r.error.find("not valid JSON"), std::string::npos);
  EXPECT_EQ(d.Name, "kept");
}

TEST(JsonMapperTest, TextsNoReaderCanHoldAreErrorsNotExceptions) {
  // Balanced brackets, so only the depth can make this text fail.
  const std::string deep = std::string(5000, '[') + std::string(5000, ']');
  struct Case {
    const char* what;
    std::string text;
  } cases[] = {
      {"a float beyond double", R"({"Speed":1e400})"},
      {"a negative one in an array", R"({"Grid":[[1,-1e400]]})"},
      {"an integer beyond double", R"({"Counts":{"a":1)" + std::string(400, '0') + "}}"},
      {"deep nesting, then a key", R"({"Extra":)" + deep + R"(,"Name":"x"})"},
      {"very deep nesting, then a key", R"({"Extra":)" + std::string(150000, '{') + R"(,"Name":"x"})"},
      {"one level past the limit", std::string(engine::kJsonMaxDepth + 1, '[') + std::string(engine::kJsonMaxDepth + 1, ']')},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Doc d;
    engine::JsonResult r;
    // The number cases overflow a double, whose largest value is about 1.8e308: 1e400, -1e400 and
    // a 1 followed by 400 zeros. They have to come back as a parse error, with the record
    // untouched, even where the bad value sits in a field other than Name.
    ASSERT_NO_THROW(r = engine::ReadJson(c.text, d));
    EXPECT_FALSE(r.ok());
    EXPECT_NE(r.error.find("not valid JSON"), std::string::npos) << r.error;
    EXPECT_EQ(d.Name, "default");
  }
  // Exactly at the limit still reads.
  std::string atLimit = R"({"Grid":)" + std::string(engine::kJsonMaxDepth - 1, '[') +
                        std::string(engine::kJsonMaxDepth - 1, ']') + "}";
  // The outer object counts as one level, so kJsonMaxDepth - 1 arrays inside it reach the limit
  // exactly. Parse is called directly because Grid is only two arrays deep and could not be mapped
  // from this.
  engine::json_detail::Node n;
  std::string error;
  EXPECT_TRUE(engine::json_detail::Parse(atLimit, n, error)) << error;
  // Brackets inside strings are text, not nesting.
  Doc d;
  EXPECT_TRUE(engine::ReadJson(R"({"Name":")" + std::string(200, '[') + R"("})", d).ok());
  EXPECT_EQ(d.Name.size(), 200u);
}

TEST(JsonMapperTest, ParseErrorsGiveTheirOffset) {
  engine::json_detail::Node n;
  std::string error;
  size_t offset = 0;
  std::string text = "{\n  \"a\": 1,\n  \"b\": 1e400\n}";
  ASSERT_FALSE(engine::json_detail::Parse(text, n, error, &offset));
  // The offset is that of the last character of the rejected number, so its five characters begin
  // four earlier.
  EXPECT_EQ(text.substr(offset - 4, 5), "1e400") << offset;
  text = "[" + std::string(100, ' ') + std::string(engine::kJsonMaxDepth, '[');
  ASSERT_FALSE(engine::json_detail::Parse(text, n, error, &offset));
  // The first bracket is at 0 and the spaces fill 1 to 100, so the run of kJsonMaxDepth brackets
  // ends at 100 + kJsonMaxDepth. That last bracket is the one that goes a level too deep.
  EXPECT_EQ(offset, 100u + engine::kJsonMaxDepth);
}

TEST(JsonMapperTest, LargeObjectsReadWithRepeatedKeysTakingTheLastValue) {
  // 100,000 keys: quadratic insertion took tens of seconds here (BM_Json_Read100kKeys).
  std::string text = R"({"Counts":{)";
  for (int i = 0; i < 100000; ++i) text += (i ? "," : "") + std::string("\"k") + std::to_string(i) + "\":" + std::to_string(i);
  text += R"(,"k5":-5,"k99999":-1},"Name":"end"})";
  Doc d;
  auto r = engine::ReadJson(text, d);
  ASSERT_TRUE(r.ok()) << r.error;
  // The two repeated keys replace values and add no entries, so the count stays at 100000; k77
  // shows that an ordinary key kept its own value.
  EXPECT_EQ(d.Counts.size(), 100000u);
  EXPECT_EQ(d.Counts["k5"], -5);
  EXPECT_EQ(d.Counts["k99999"], -1);
  EXPECT_EQ(d.Counts["k77"], 77);
  EXPECT_EQ(d.Name, "end");
  // A repeated key keeps its first place, in a small object too.
  engine::json_detail::Node n;
  std::string error;
  ASSERT_TRUE(engine::json_detail::Parse(R"({"a":1,"b":2,"a":3})", n, error));
  EXPECT_EQ(n.dump(), R"({"a":3,"b":2})");
}

TEST(JsonMapperTest, StreamedTextIsTheTreeWritersText) {
  struct Case {
    const char* what;
    // Changes a fresh Doc, so no case inherits values from the one before it.
    std::function<void(Doc&)> fill;
  } cases[] = {
      {"defaults", [](Doc&) {}},
      {"plain values", [](Doc& d) {
         d.Name = "pyramid";
         d.Speed = 0.1f;
         d.Cells = {{1, 2}, {-3, 4}};
         d.Grid = {{}, {2, 3}};
         d.Counts = {{"b", 2}, {"a", -1}};
         d.Extra = std::make_unique<Cell>();
       }},
      {"escapes, control bytes, non-ASCII and broken UTF-8", [](Doc& d) {
         // Mixes characters that need escaping with valid two- and three-byte UTF-8, then ends in
         // a byte that is never valid and a lead byte with nothing after it. The map key below is
         // a three-byte sequence cut short, since keys are written too.
         d.Name = std::string("q\"b\\s/\t\n\x01\x7f") + "\xc3\xa9\xe4\xb8\xad" + "\xff\xc3";
         d.Counts = {{"\xe2\x82", 1}, {"tab\t", 2}};
       }},
      {"floats at their edges", [](Doc& d) {
         d.Speed = -0.0f;
         d.Cells = {{INT32_MIN, INT32_MAX}};
       }},
      {"a whole float", [](Doc& d) { d.Speed = 3.0f; }},
      {"a tiny float", [](Doc& d) { d.Speed = 1e-7f; }},
      {"a huge float", [](Doc& d) { d.Speed = 3.4e38f; }},
      {"not a number", [](Doc& d) { d.Speed = std::nanf(""); }},
      {"infinity", [](Doc& d) { d.Speed = -std::numeric_limits<float>::infinity(); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Doc d;
    c.fill(d);
    // Comparing texts rather than records also works for NaN, which is not equal to itself.
    EXPECT_EQ(engine::WriteJsonText(d), engine::WriteJson(d));
  }
}

}  // namespace
