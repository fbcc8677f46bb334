/*
 * Checks how a map document becomes a DMapData and goes back to text. Parse yields a map to be
 * tested before use, filling absent keys with defaults, skipping unknown ones and answering a bad
 * document with no map and a single logged error. The remaining tests load a map by name through
 * the board test helpers, compare the lines the dump methods log, and pin down how RowCol
 * compares. The fixture's log capture is the shared state: most checks on failures and dumps read
 * it.
 */
#include <gtest/gtest.h>

#include <string>

#include "board/model/base_mahjong_data.h"
#include "board/model/d_map_data.h"
#include "board/model/mahjong_base_data.h"
#include "board_test_support.h"
#include "engine/log.h"

using VeduzevOrovo::MahJongTile;
using VeduzevOrovo::MahJongType;

namespace {

class MapDocumentTest : public ::testing::Test {
 protected:
  void SetUp() override { engine::Log::SetStderr(false); }
  // The setting is made through a static call and outlives the fixture object, so it has to be
  // turned back on for tests that run later.
  void TearDown() override { engine::Log::SetStderr(true); }
  engine::LogCapture log;
};

TEST_F(MapDocumentTest, DocumentWithOnlyLayersGetsTheDefaults) {
  auto map = DMapData::Parse(R"({"ListLayerData":[{"ListRowCell":[{"row":2,"col":4,"Order":7}]}]})", "test");
  ASSERT_TRUE(map);
  EXPECT_EQ(map->MaxRow, 99);
  EXPECT_EQ(map->MaxCol, 99);
  EXPECT_EQ(map->SecondStar, 240.0f);
  EXPECT_EQ(map->ThreeStar, 120.0f);
  EXPECT_FALSE(map->LockMiddle);
  EXPECT_TRUE(map->MapName.empty());
  ASSERT_EQ(map->ListLayerData.size(), 1u);
  const RowCol& rc = map->ListLayerData[0].ListRowCell[0];
  EXPECT_EQ(rc.row, 2);
  EXPECT_EQ(rc.col, 4);
  EXPECT_EQ(rc.Order, 7);
  // Without the blocking rule every tile is free in play, even a covered one.
  MahjongBaseDataList tiles = board_test::Build(
      board_test::Layers({{{2, 4}, {2, 6}, {2, 8}}, {{2, 6}}}), map->MaxRow, map->MaxCol, map->LockMiddle);
  // The lower tile at row 2, col 6 has neighbours at columns 4 and 8 and a tile on top, so the
  // blocking rule would hold it on both counts.
  for (const auto& t : tiles) EXPECT_TRUE(t.IsFreeInPlay());
}

TEST_F(MapDocumentTest, WritesKeysInDeclarationOrderAndReadsBack) {
  DMapData map;
  map.MapName = "Two";
  LayerData layer;
  layer.AddRowCol(RowCol(2, 2));
  map.AddLayerData(layer);
  map.addMahJongTypes(MahJongType::Dot);
  map.addMahJongTypes(MahJongType::Season);
  map.MaxRow = 20;
  map.ThreeStar = 90.5f;
  map.LockMiddle = true;
  std::string text = map.ToJson();
  const char* keys[] = {"\"MapName\"", "\"ListLayerData\"", "\"ListMahJongTypes\"", "\"MaxRow\"",
                        "\"MaxCol\"",  "\"SecondStar\"",    "\"ThreeStar\"",        "\"LockMiddle\""};
  // The comparison below is strict, so even the first key must sit past position 0, behind the
  // opening brace.
  size_t last = 0;
  for (const char* key : keys) {
    size_t at = text.find(key);
    // Must stop here: npos stored in last would make every later key look out of order.
    ASSERT_NE(at, std::string::npos) << key;
    EXPECT_GT(at, last) << key << " out of order in " << text;
    last = at;
  }
  EXPECT_NE(text.find("\"ListMahJongTypes\":[2,6]"), std::string::npos) << text;
  // Order was never set on this cell, yet it is written out with its default of 0.
  EXPECT_NE(text.find("{\"row\":2,\"col\":2,\"Order\":0}"), std::string::npos) << text;

  auto back = DMapData::Parse(text, "round trip");
  ASSERT_TRUE(back);
  EXPECT_EQ(back->ToJson(), text);
}

TEST_F(MapDocumentTest, UnknownKeysAreIgnored) {
  auto map = DMapData::Parse(R"({"Extra":{"a":1},"MaxCol":30,"ListLayerData":[{"ListRowCell":[],"Note":"x"}]})", "t");
  ASSERT_TRUE(map);
  EXPECT_EQ(map->MaxCol, 30);
  EXPECT_EQ(log.Count("", 'E'), 0);
}

TEST_F(MapDocumentTest, RefusedDocumentsGiveNoMapAndOneErrorLine) {
  struct Case {
    const char* name;
    const char* text;
    const char* fragment;  // the error line names the map and, for a block, the cell
  };
  // A tile covers two rows and two columns: with MaxCol 10 the columns run 0 to 9, so a block at
  // col 9 would need column 10. At row 2147483647 the block's second row does not fit in a 32-bit
  // int. The last case has a good entry 0, showing that layer entries are counted from zero.
  const Case cases[] = {
      {"not json", "{\"ListLayerData\": [", "Map bad does not parse"},
      {"empty text", "", "Map bad does not parse"},
      {"not an object", "[1, 2]", "Map bad does not parse"},
      {"cells not a list", R"({"ListLayerData":[{"ListRowCell":{"row":2}}]})", "ListRowCell"},
      {"wrong type", R"({"MaxRow":"many"})", "MaxRow"},
      {"negative row", R"({"ListLayerData":[{"ListRowCell":[{"row":-1,"col":4}]}]})", "row -1, col 4"},
      {"block past the last column", R"({"MaxCol":10,"ListLayerData":[{"ListRowCell":[{"row":2,"col":9}]}]})",
       "row 2, col 9"},
      {"largest row", R"({"ListLayerData":[{"ListRowCell":[{"row":2147483647,"col":2}]}]})", "row 2147483647, col 2"},
      {"block past the last row",
       R"({"MaxRow":10,"ListLayerData":[{"ListRowCell":[{"row":2,"col":2}]},{"ListRowCell":[{"row":9,"col":2}]}]})",
       "layer entry 1 cell 0 (row 9, col 2)"},
  };
  for (const Case& c : cases) {
    log.Clear();
    EXPECT_FALSE(DMapData::Parse(c.text, "bad")) << c.name;
    // With one error line in total, the two counts after it can only be met by that same line, so
    // it carries both the map name and the fragment.
    EXPECT_EQ(log.Count("", 'E'), 1) << c.name;
    EXPECT_EQ(log.Count("bad", 'E'), 1) << c.name;
    EXPECT_EQ(log.Count(c.fragment, 'E'), 1) << c.name << ": " << (log.Lines().empty() ? "" : log.Lines()[0].text);
  }
}

TEST_F(MapDocumentTest, LoadsFromTheResourceFolderAndRefusesAMissingMap) {
  auto map = board_test::LoadFixtureMap("pyramid144");
  ASSERT_TRUE(map);
  size_t tiles = 0;
  for (const auto& layer : map->ListLayerData) tiles += layer.ListRowCell.size();
  EXPECT_EQ(tiles, 144u);
  EXPECT_EQ(map->ListLayerData.size(), 5u);
  EXPECT_EQ(log.Count("", 'E'), 0);

  EXPECT_FALSE(board_test::LoadFixtureMap("no_such_level"));
  // The log is not cleared in between; the zero count above is what ties this one error to the
  // missing map.
  EXPECT_EQ(log.Count("", 'E'), 1);
  EXPECT_EQ(log.Count("Map/no_such_level", 'E'), 1);
}

TEST_F(MapDocumentTest, DumpsWriteTheirLines) {
  DMapData map;
  map.MapName = "M";
  map.AddLayerData(board_test::Layers({{{3, 5}}})[0]);
  map.addMahJongTypes(MahJongType::Flower);
  map.Dump();
  VeduzevOrovo::BaseMahjongData face{7, MahJongType::Wind, MahJongTile::TileEast, "Tiles/east"};
  face.dump();
  MahjongBaseData tile;
  tile.ID = 5;
  tile.LayerIndex = 1;
  tile.CurRC = RowCol(2, 4);
  tile.Dump();
  // The lines stand in the order of the three Dump calls, and the whole list is compared, so an
  // extra info line fails too. IsNeedLock:True is the default, as the tile never sets it.
  std::vector<std::string> expected = {"MapName:M", "ListLayerData count 1", "row:3", "col:5",
                                       "ListMahJongTypes Flower", "ID:7", "mahJongType:Wind",
                                       "mahJongTile:TileEast", "SpritePath:Tiles/east",
                                       "ID:5, Layer:1, IsNeedLock:True, Row:2, Col:4",
                                       "///////////////////////////"};
  EXPECT_EQ(log.Texts('I'), expected);
}

TEST(RowColTest, ComparesRowAndColumnOnly) {
  RowCol a(3, 4), b(3, 4), c(4, 3);
  b.Order = 9;
  EXPECT_TRUE(a.CompareTo(b));
  EXPECT_FALSE(a.CompareTo(c));
  b.Set(5, 6);
  EXPECT_EQ(b.Order, 9);
  EXPECT_EQ(b.row, 5);
  EXPECT_EQ(b.col, 6);
}

}  // namespace
