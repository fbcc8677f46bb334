/*
 * Pins down how table texts are split into cells and how cell texts become numbers, booleans,
 * enums and float lists. The data readers depend on the odd cases, so the tables state them
 * exactly, including inputs that must be refused with an empty optional. Two namespaces carry
 * their own copies of these helpers, and they do not agree everywhere.
 */
#include "catalogue/utility_file.h"

#include <gtest/gtest.h>

#include "catalogue/string_helper.h"

namespace {

using Rows = Vornik::TextRows;

// A row ends at CR or CR LF, and quotes have a special role only at the start of a cell. In the CR
// CR LF case the first CR ends the row holding a, the CR LF then ends an empty row, and b follows,
// which makes three rows.
TEST(DecodeTest, ConsequencesTheDataRelyOn) {
  struct Case {
    const char* name;
    std::string text;
    Rows rows;
  } cases[] = {
      {"quoted cells with commas and doubled quotes", "a,\"b,c\",\"d\"\"e\"", {{"a", "b,c", "d\"e"}}},
      {"trailing row end adds no row", "a,b\r\n", {{"a", "b"}}},
      {"trailing lone CR adds no row", "a,b\r", {{"a", "b"}}},
      {"empty line inside is one empty cell", "a\r\n\r\nb", {{"a"}, {""}, {"b"}}},
      {"rows differ in length", "a,b,c\r\nd\r\n", {{"a", "b", "c"}, {"d"}}},
      {"text after a closing quote joins the cell", "\"ab\"c,d", {{"abc", "d"}}},
      {"quote inside an unquoted cell is ordinary", "ab\"c\"d,e", {{"ab\"c\"d", "e"}}},
      {"quoted cell spans lines", "\"x\r\ny\",z\r\n", {{"x\r\ny", "z"}}},
      {"lone LF stays in the cell", "1,Map1\n2,Map2\n", {{"1", "Map1\n2", "Map2\n"}}},
      {"trailing comma gives an empty last cell", "a,\r\n", {{"a", ""}}},
      {"lone trailing comma", ",", {{"", ""}}},
      {"empty text", "", {}},
      {"unterminated quote keeps the rest", "\"a,b", {{"a,b"}}},
      {"CR CR LF", "a\r\r\nb", {{"a"}, {""}, {"b"}}},
      {"quote after a comma opens a quoted cell", "a,\"\"", {{"a", ""}}},
  };
  for (const Case& c : cases) EXPECT_EQ(Vornik::UtilityFile::Decode(std::string_view(c.text)), c.rows) << c.name;
}

// An absent text stays absent, which callers can tell apart from an empty text that decodes to
// zero rows.
TEST(DecodeTest, NoneInNoneOut) {
  EXPECT_FALSE(Vornik::UtilityFile::Decode(std::optional<std::string>()).has_value());
  EXPECT_EQ(VeduzevOrovo::UtilityFile::Decode(std::optional<std::string>("x")), (Rows{{"x"}}));
}

// The third argument is returned for empty text only. Text that is present but malformed gives an
// empty optional, as does 2147483648, one above the 32-bit maximum.
TEST(StringHelperTest, IntegerConversions) {
  using Vornik::StringHelper;
  struct Case {
    const char* text;
    std::optional<int32_t> value;
  } cases[] = {{"", 7},        {"12", 12},      {"-5", -5},    {"+3", 3},    {"007", 7},
               {"2147483647", 2147483647}, {"-2147483648", INT32_MIN}, {"2147483648", std::nullopt},
               {" 1", std::nullopt}, {"1 ", std::nullopt}, {"1.0", std::nullopt}, {"abc", std::nullopt},
               {"-", std::nullopt}, {"Level", std::nullopt}, {"0x10", std::nullopt}};
  for (const Case& c : cases) EXPECT_EQ(StringHelper::ConvertToInt(c.text, 10, 7), c.value) << c.text;
  EXPECT_EQ(StringHelper::ConvertToInt("ff", 16, 0), 255);
  // The digit 2 does not exist in base 2, so the whole text is refused rather than read up to that
  // point.
  EXPECT_EQ(StringHelper::ConvertToInt("102", 2, 0), std::nullopt);
  EXPECT_EQ(StringHelper::ConvertToUInt32("4294967295", 10, 0), 4294967295u);
  // A negative number is refused and does not wrap around to 4294967295.
  EXPECT_EQ(StringHelper::ConvertToUInt32("-1", 10, 0), std::nullopt);
  EXPECT_EQ(StringHelper::ConvertToUInt32("", 10, 9), 9u);
}

// Both copies accept the words true and false in any of the letter cases tried. Only the Vornik
// copy also takes 1 and 0, so swapping one helper for the other changes which data can be read.
TEST(StringHelperTest, BooleansDifferBetweenTheTwoCopies) {
  struct Case {
    const char* text;
    std::optional<bool> vornik, veduzev;
  } cases[] = {{"1", true, std::nullopt},      {"0", false, std::nullopt},  {"True", true, true},
               {"FALSE", false, false},        {"true", true, true},        {"yes", std::nullopt, std::nullopt},
               {"", std::nullopt, std::nullopt}};
  for (const Case& c : cases) {
    EXPECT_EQ(Vornik::StringHelper::ConvertToBoolean(c.text), c.vornik) << c.text;
    EXPECT_EQ(VeduzevOrovo::StringHelper::ConvertToBoolean(c.text), c.veduzev) << c.text;
  }
}

TEST(StringHelperTest, FloatsOffsetsAndEnums) {
  using Vornik::StringHelper;
  EXPECT_EQ(StringHelper::ConvertToFloat("1.5"), 1.5f);
  // Surrounding spaces and exponents are accepted here, while the integer conversion refuses
  // spaces.
  EXPECT_EQ(StringHelper::ConvertToFloat(" -2e1 "), -20.0f);
  EXPECT_EQ(StringHelper::ConvertToFloat("1,5"), std::nullopt);
  EXPECT_EQ(StringHelper::ConvertToFloat(""), std::nullopt);
  // Tabs and line ends around the numbers are dropped, which leaves 1.5, 2 and 3. In the next
  // check a single empty part makes the entire list fail.
  EXPECT_EQ(StringHelper::ConvertOffsetData("1.5,\t2\r,\n3", ','), (std::vector<float>{1.5f, 2, 3}));
  EXPECT_EQ(StringHelper::ConvertOffsetData("1,,2", ','), std::nullopt);
  EXPECT_EQ(StringHelper::ConvertToEnum<EObjectType>("Shuffle"), EObjectType::Shuffle);
  // Enum names must match in letter case, unlike the boolean words.
  EXPECT_EQ(StringHelper::ConvertToEnum<EObjectType>("shuffle"), std::nullopt);
  EXPECT_EQ(VeduzevOrovo::StringHelper::ConvertToEnum<VeduzevOrovo::MahJongTile>("TileChrysanthemum"),
            VeduzevOrovo::MahJongTile::TileChrysanthemum);
  EXPECT_EQ(VeduzevOrovo::StringHelper::ConvertToEnum<VeduzevOrovo::MahJongType>("Season"),
            VeduzevOrovo::MahJongType::Season);
  EXPECT_EQ(VeduzevOrovo::StringHelper::ConvertToEnum<VeduzevOrovo::MahJongTile>("Tile10"), std::nullopt);
}

}  // namespace
