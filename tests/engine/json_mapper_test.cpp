#include "engine/json_mapper.h"

#include <gtest/gtest.h>

#include <limits>

namespace {

enum class Suit { Bamboo = 0, Dot = 2 };

struct Cell {
  int Row = -1;
  int Col = -1;
  void Map(engine::JsonMapper& m) {
    m.Field("Row", Row);
    m.Field("Col", Col);
  }
};

struct Doc {
  std::string Name = "default";
  float Speed = 1.5f;
  bool Lock = true;
  Suit Kind = Suit::Dot;
  std::vector<Cell> Cells;
  std::vector<std::vector<int>> Grid;
  std::map<std::string, int> Counts;
  std::unique_ptr<Cell> Extra;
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
  d.Counts = {{"b", 2}, {"a", 1}};
  std::string text = engine::WriteJson(d);
  EXPECT_EQ(text,
            R"({"Name":"pyramid","Speed":0.1,"Lock":true,"Kind":2,"Cells":[{"Row":1,"Col":2},{"Row":3,"Col":4}],)"
            R"("Grid":[[1],[2,3]],"Counts":{"a":1,"b":2},"Extra":null})");
  Doc back;
  ASSERT_TRUE(engine::ReadJson(text, back).ok());
  EXPECT_EQ(engine::WriteJson(back), text);
}

TEST(JsonMapperTest, MissingKeysKeepDefaultsUnknownKeysIgnored) {
  Doc d;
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
  auto r = engine::ReadJson(R"({"Name":"x",)", d);
  EXPECT_FALSE(r.ok());
  EXPECT_NE(r.error.find("not valid JSON"), std::string::npos);
  EXPECT_EQ(d.Name, "kept");
}

}  // namespace
