/*
 * Checks the typed key-value storage of the player record. KeyData keeps keys and values in two
 * parallel lists, and GVData holds one such table each for bool, int32, string, float and double.
 * A read gives the caller's default when a key has no value; a write replaces the first match or
 * appends a new pair.
 */
#include <gtest/gtest.h>

#include <string>

#include "player/gv_data.h"
#include "player/key_data.h"

TEST(KeyDataTest, FirstMatchingKeyCountsAndNewKeysAppend) {
  KeyData<int32_t> t({"a", "b", "a"}, {1, 2, 3});
  EXPECT_EQ(t.GetKeysValue("a", -1), 1);
  EXPECT_EQ(t.GetKeysValue("missing", -1), -1);
  t.SetKeysValue("a", 10);
  // The second "a" keeps its 3, which a lookup by key does not reach.
  EXPECT_EQ(t.Values, (std::vector<int32_t>{10, 2, 3}));
  t.SetKeysValue("c", 4);
  EXPECT_EQ(t.Keys.back(), "c");
  EXPECT_EQ(t.GetCount(), 4);
}

TEST(KeyDataTest, KeyWithoutValueReadsAsDefault) {
  // Lists of different lengths can come from a document.
  KeyData<int32_t> t({"a", "b"}, {1});
  EXPECT_EQ(t.GetKeysValue("b", 7), 7);
  t.SetKeysValue("b", 5);  // appended: the first "b" has no value, the new pair lines up
  EXPECT_EQ(t.GetKeysValue("b", 7), 5);
}

TEST(GVDataTest, OneTablePerValueType) {
  GVData d;
  d.SetKeyValue<bool>("k", true);
  d.SetKeyValue<int32_t>("k", 42);
  d.SetKeyValue<std::string>("k", std::string("text"));
  d.SetKeyValue<float>("k", 1.5f);
  d.SetKeyValue<double>("k", 2.25);
  EXPECT_TRUE(d.GetKeyValue<bool>("k", false));
  EXPECT_EQ(d.GetKeyValue<int32_t>("k", 0), 42);
  EXPECT_EQ(d.GetKeyValue<std::string>("k", ""), "text");
  EXPECT_EQ(d.GetKeyValue<float>("k", 0), 1.5f);
  EXPECT_EQ(d.GetKeyValue<double>("k", 0), 2.25);
  // The same key sits once in each table, so a write of one type leaves the others alone.
  for (int n : {d.BoolData.GetCount(), d.IntData.GetCount(), d.StringData.GetCount(), d.FloatData.GetCount(),
                d.DoubleData.GetCount()})
    EXPECT_EQ(n, 1);
}

TEST(GVDataTest, OtherTypesReadZeroAndStoreNothing) {
  GVData d;
  d.SetKeyValue<int64_t>("k", 5);
  d.SetKeyValue<char>("k", 'x');
  // For a type without a table even the caller's default is ignored: 9 goes in and 0 comes out.
  EXPECT_EQ(d.GetKeyValue<int64_t>("k", 9), 0);
  EXPECT_EQ(d.GetKeyValue<char>("k", 'y'), '\0');
  EXPECT_EQ(d.IntData.GetCount() + d.BoolData.GetCount() + d.StringData.GetCount(), 0);
  EXPECT_EQ(d.GetKeyValue<int32_t>("never", 3), 3);
}
