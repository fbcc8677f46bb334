// Writing and reading map documents through the file chooser, and what a broken or missing file
// does to the editor.
#include <gtest/gtest.h>

#include "board/model/d_map_data.h"
#include "editor/target_cell.h"
#include "editor_fixture.h"

namespace editortest {
namespace {

using VeduzevOrovo::MahJongType;

// The tests share the folder the fixture empties and recreates for each one, so a map saved by one
// test is never listed in another's chooser.
class EditorDocumentTest : public EditorFixture {
 protected:
  // Two layers: four tiles below, two on top of them.
  void DrawTwoLayers() {
    // Columns step by two, and the upper tiles at 5 and 9 sit half a step off, over the pairs 4/6
    // and 8/10. Tiles placed after AddLayer go to the new layer, so the order of these calls
    // decides which layer holds what.
    for (int col : {4, 6, 8, 10}) PlaceNewTile(12, col);
    ClickButton("AddLayer");
    PlaceNewTile(12, 5);
    PlaceNewTile(12, 9);
  }
  // Parses the text on disk, not the editor's state, so the checks see what was really written.
  std::shared_ptr<DMapData> ParseSaved(const std::string& name) {
    return DMapData::Parse(ReadFile(folder / name), name);
  }
};

TEST_F(EditorDocumentTest, SavedMapListsTheTopLayerFirstWithDefaultsAndTheChosenSuits) {
  DrawTwoLayers();
  Type(editor->InputFileName, "Twin towers");
  Click(editor->ListTargetCell[1]->toggle);  // Character off
  Click(editor->ToggleLockMiddle);                       // lock middle off
  // The name is typed without an extension; the file appears as towers.json.
  SaveAs("towers");
  ASSERT_TRUE(fs::exists(folder / "towers.json"));
  EXPECT_EQ(ResultText(), "保存成功 " + (folder / "towers.json").string());

  auto map = ParseSaved("towers.json");
  ASSERT_NE(map, nullptr);
  EXPECT_EQ(map->MapName, "Twin towers");
  EXPECT_EQ(map->MaxRow, editor->MaxRow);
  EXPECT_EQ(map->MaxCol, editor->MaxCol);
  // Neither threshold was entered above, so these are the editor's defaults.
  EXPECT_FLOAT_EQ(map->SecondStar, 240);
  EXPECT_FLOAT_EQ(map->ThreeStar, 120);
  EXPECT_FALSE(map->LockMiddle);
  // The vectors are compared in order, and Character is absent because its toggle was clicked off.
  std::vector<MahJongType> suits = {MahJongType::Bamboo, MahJongType::Dot,    MahJongType::Wind,
                                    MahJongType::Dragon, MahJongType::Flower, MahJongType::Season};
  EXPECT_EQ(map->ListMahJongTypes, suits);
  ASSERT_EQ(map->ListLayerData.size(), 2u);
  // The second row's layer comes first.
  ASSERT_EQ(map->ListLayerData[0].ListRowCell.size(), 2u);
  EXPECT_EQ(map->ListLayerData[0].ListRowCell[0].col, 5);
  EXPECT_EQ(map->ListLayerData[1].ListRowCell.size(), 4u);
  // Indented, one key a line.
  EXPECT_NE(ReadFile(folder / "towers.json").find("\n  \"ListLayerData\""), std::string::npos);
}

TEST_F(EditorDocumentTest, SaveThenOpenKeepsEveryTileAndTheLayerOrder) {
  DrawTwoLayers();
  Type(editor->InputFileName, "Round trip");
  SaveAs("trip");
  // Copies of the cells, taken now because New clears the board.
  const std::vector<RowCol> below = Cells(0), above = Cells(1);

  // New leaves one empty layer and no name, so whatever shows after Open must have come from the
  // file.
  ClickButton("New");
  EXPECT_EQ(CountText(), "0");
  EXPECT_EQ(editor->LayerRows().size(), 1u);
  EXPECT_EQ(editor->InputFileName->GetText(), "");

  ClickButton("Open");
  ASSERT_TRUE(files->IsOpen());
  // Checked here because a fatal assertion inside Click ends only that helper, not the test.
  ASSERT_NE(files->FileButton("trip.json"), nullptr);
  Click(files->FileButton("trip.json"));
  Click(files->ConfirmButton());
  EXPECT_FALSE(files->IsOpen());
  EXPECT_EQ(ResultText(), "打开成功 " + (folder / "trip.json").string());
  EXPECT_EQ(editor->InputFileName->GetText(), "Round trip");
  ASSERT_EQ(editor->LayerRows().size(), 2u);
  // Compares position by position, so the same tiles in another sequence fail. The size check
  // comes first to keep b[i] in range.
  auto same = [](const std::vector<RowCol>& a, const std::vector<RowCol>& b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i)
      if (!a[i].CompareTo(b[i]) || a[i].Order != b[i].Order) return false;
    return true;
  };
  EXPECT_TRUE(same(Cells(0), below));
  EXPECT_TRUE(same(Cells(1), above));
  // The count spans both layers: 4 below and 2 above.
  EXPECT_EQ(CountText(), "6");
  // The tiles stand where their cells say.
  VGird* t = Tiles(1)[0];
  EXPECT_NEAR(t->GetNode().LocalPosition().x, editor->TilePosition(t->rowCol.row, t->rowCol.col).x, 1e-4);

  // Saved again unchanged, the document is the same text.
  std::string first = ReadFile(folder / "trip.json");
  // trip.json already exists, so SaveAs may need its second confirming click to answer the
  // overwrite question.
  SaveAs("trip");
  EXPECT_EQ(ReadFile(folder / "trip.json"), first);
}

TEST_F(EditorDocumentTest, OpeningTakesOverSuitsAndLockButNotTheGridSizeOrThresholds) {
  DMapData map;
  map.MapName = "from elsewhere";
  map.MaxRow = 12;
  map.MaxCol = 12;
  map.ThreeStar = 77;
  map.LockMiddle = false;
  map.ListMahJongTypes = {MahJongType::Dot, MahJongType::Season};
  LayerData layer;
  layer.AddRowCol(RowCol(2, 2));
  layer.AddRowCol(RowCol(2, 4));
  map.AddLayerData(layer);
  WriteFile(folder / "other.json", map.ToJson(2));

  ASSERT_TRUE(editor->onLoadMap((folder / "other.json").string()));
  EXPECT_FALSE(editor->ToggleLockMiddle->IsOn());
  // Checks both directions: listed suits are on and the others are off.
  for (TargetCell* cell : editor->ListTargetCell)
    EXPECT_EQ(cell->IsOn(), cell->mahJongType == MahJongType::Dot || cell->mahJongType == MahJongType::Season);
  // The document is built from the editor's current state; the file's 77 has not replaced the
  // default 120.
  auto written = editor->GetCurMapData();
  EXPECT_EQ(written->MaxRow, editor->MaxRow);
  EXPECT_FLOAT_EQ(written->ThreeStar, 120);
}

TEST_F(EditorDocumentTest, AMapThatCannotBeReadLeavesTheBoardAsItWas) {
  PlaceNewTile(10, 4);
  PlaceNewTile(10, 8);
  // The cases fail at different depths: not JSON, JSON with a string where a list belongs, a cell
  // at row 40 that the file's own MaxRow of 99 does not excuse, and no text at all.
  struct Case {
    const char* name;
    std::string text;
  } cases[] = {
      {"garbage.json", "{ this is not json"},
      {"wrongtype.json", R"({"ListLayerData": "many"})"},
      {"outside.json", R"({"ListLayerData": [{"ListRowCell": [{"row": 40, "col": 2, "Order": 1}]}], "MaxRow": 99})"},
      {"empty.json", ""},
  };
  // The cases share one board, so anything a failed load changed would carry into the next count.
  for (const Case& c : cases) {
    WriteFile(folder / c.name, c.text);
    EXPECT_FALSE(editor->onLoadMap((folder / c.name).string())) << c.name;
    // rfind from position 0 is a starts-with test; more text may follow the path.
    EXPECT_EQ(ResultText().rfind("打开失败 " + (folder / c.name).string(), 0), 0u) << ResultText();
    EXPECT_EQ(CountText(), "2") << c.name;
  }
}

// Unlike an unreadable file, a missing one clears the board: two layers and one tile become one
// layer and none.
TEST_F(EditorDocumentTest, AMissingFileLeavesOneEmptyLayer) {
  PlaceNewTile(10, 4);
  ClickButton("AddLayer");
  EXPECT_FALSE(editor->onLoadMap((folder / "nothing.json").string()));
  EXPECT_EQ(editor->LayerRows().size(), 1u);
  EXPECT_EQ(CountText(), "0");
  EXPECT_EQ(ResultText(), "打开失败 " + (folder / "nothing.json").string());
}

TEST_F(EditorDocumentTest, AFailedWriteSaysSoAndKeepsTheOldFile) {
  PlaceNewTile(10, 4);
  // A directory at that path cannot be opened for writing, which forces the failure.
  fs::create_directories(folder / "taken.json");  // a folder where the file should go
  EXPECT_FALSE(editor->SaveMapTo((folder / "taken.json").string()));
  EXPECT_EQ(ResultText(), "保存失败 " + (folder / "taken.json").string());
  EXPECT_TRUE(fs::is_directory(folder / "taken.json"));
}

class EditorOpenAtStartTest : public EditorFixture {
 protected:
  // openAtStart has to be set before the base SetUp, which copies it into the scene options. The
  // map lies outside the fixture's folder because that folder is wiped during the base SetUp, and
  // it can be removed afterwards since loading is over by then.
  void SetUp() override {
    fs::path file = fs::temp_directory_path() / ("editor_open_at_start_" + std::to_string(getpid()) + ".json");
    DMapData map;
    LayerData layer;
    layer.AddRowCol(RowCol(4, 4));
    layer.AddRowCol(RowCol(4, 6));
    map.AddLayerData(layer);
    WriteFile(file, map.ToJson());
    openAtStart = file.string();
    EditorFixture::SetUp();
    fs::remove(file);
  }
};

TEST_F(EditorOpenAtStartTest, TheMapNamedAtStartIsOnTheBoard) {
  EXPECT_EQ(CountText(), "2");
  EXPECT_EQ(ResultText(), "打开成功 " + openAtStart);
}

}  // namespace
}  // namespace editortest
