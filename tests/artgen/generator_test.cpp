/*
 * Checks the art generator and the contact sheet by running them on temporary folders and fixture
 * data. The expected names are written out by hand instead of being taken from the generator, so a
 * file dropped from its list is noticed. Tests that write do so below a folder of their own, which
 * the fixture clears before and after. The contact sheet tests at the end only look up boards and
 * need no such folder.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <unistd.h>

#include "engine/log.h"
#include "engine/raster/image.h"
#include "engine/raster/png_file.h"
#include "tools/artgen/art_generator.h"
#include "tools/artgen/contact_sheet.h"
#include "tools/artgen/tile_art.h"

namespace fs = std::filesystem;

namespace {

// The names the data refers to (face table, configuration record, package list, sound table).
std::vector<std::string> RequiredFiles() {
  // Names are relative to the data folder and compared exactly, including case, spaces and
  // spelling. The suit loops give 3 x 9 = 27 of them, from "Tiles/Bamboo_Tile1.png" to
  // "Tiles/Dot_Tile9.png".
  std::vector<std::string> out;
  for (const char* suit : {"Bamboo", "Character", "Dot"})
    for (int n = 1; n <= 9; ++n) out.push_back(std::string("Tiles/") + suit + "_Tile" + std::to_string(n) + ".png");
  for (const char* f : {"Wind_TileEast", "Wind_TileSouth", "Wind_TileWest", "Wind_TileNorth", "Dragon_TileRed",
                        "Dragon_TileGreen", "Dragon_TileWhite", "Flower_TilePlum", "Flower_TileOrchid", "Flower_TileBamboo",
                        "Flower_TileChrysanthemum", "Season_TileSpring", "Season_TileSummer", "Season_TileAutumn",
                        "Season_TileWinter", "tile_blank", "select_frame"})
    out.push_back(std::string("Tiles/") + f + ".png");
  // Each package has two pictures, and the second has a space in its name, as in
  // "packagethumnail/Spring bg.png".
  for (const char* p : {"Spring", "Bamboo", "Lotus", "Crane", "Jade", "Dragon"}) {
    out.push_back(std::string("packagethumnail/") + p + ".png");
    out.push_back(std::string("packagethumnail/") + p + " bg.png");
  }
  for (const char* ui : {"icon_coin", "star_lit", "star_unlit", "icon_hint", "icon_bomb", "icon_shuffle", "icon_pause",
                         "icon_lock", "icon_close", "icon_video", "icon_play", "icon_home", "icon_restart",
                         "icon_music_on", "icon_music_off", "icon_sound_on", "icon_sound_off", "icon_back", "red_dot",
                         "icon_shop", "icon_settings", "button_green", "button_blue", "button_orange", "button_grey",
                         "panel", "header_bar"})
    out.push_back(std::string("UI/") + ui + ".png");
  out.push_back("Thumnail/cell_lock.png");
  out.push_back("Thumnail/cell_unlock.png");
  for (const char* s : {"bg1", "choose", "eliminate", "brick", "pair", "win", "star", "failed", "firework1",
                        "firework2", "rate", "get", "menuclick"})
    out.push_back(std::string("Sounds/") + s + ".wav");
  return out;
}

// Reads in binary mode so that no newline translation hides a difference. A file that cannot be
// opened reads as an empty string, so a caller comparing two files also has to check that one
// exists.
std::string Bytes(const fs::path& p) {
  std::ifstream f(p, std::ios::binary);
  return {std::istreambuf_iterator<char>(f), std::istreambuf_iterator<char>()};
}

class ArtGeneratorTest : public ::testing::Test {
 protected:
  void SetUp() override {
    engine::Log::SetStderr(false);
    // One folder per test and process: CTest runs the cases of this suite in parallel.
    root_ = fs::temp_directory_path() /
            ("artgen_" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()) + "_" +
             std::to_string(::getpid()));
    // An earlier process with the same id may have left files here, and the small run counts all
    // the files it finds.
    fs::remove_all(root_);
  }
  void TearDown() override { fs::remove_all(root_); }
  ArtOptions Options(const std::string& out, std::vector<ArtGroup> groups) {
    ArtOptions o;
    o.outDir = (root_ / out).string();
    o.groups = std::move(groups);
    return o;
  }
  fs::path root_;
};

TEST_F(ArtGeneratorTest, ListsEveryFileTheDataNames) {
  std::vector<std::string> files = ArtGenerator(ArtOptions{}).Files();
  std::set<std::string> listed(files.begin(), files.end());
  EXPECT_EQ(listed.size(), files.size()) << "a file is listed twice";
  // The check goes one way: the generator may list more files than the data names.
  for (const std::string& f : RequiredFiles()) EXPECT_TRUE(listed.count(f)) << f;
}

TEST_F(ArtGeneratorTest, SmallRunWritesExactlyTheListedPicturesAndRepeatsByteForByte) {
  const std::vector<ArtGroup> groups = {ArtGroup::Tiles, ArtGroup::Ui, ArtGroup::Cells};
  // Two separate generators write to two folders, so the second run can neither reuse the first
  // one's state nor find its output.
  ArtGenerator first(Options("a", groups)), second(Options("b", groups));
  ASSERT_TRUE(first.Run());
  ASSERT_TRUE(second.Run());
  std::vector<std::string> files = first.Files();
  std::set<std::string> written;
  // Paths are made relative and given forward slashes so that they compare equal to the listed
  // names.
  for (const auto& e : fs::recursive_directory_iterator(root_ / "a"))
    if (e.is_regular_file()) written.insert(fs::relative(e.path(), root_ / "a").generic_string());
  for (const std::string& f : files) {
    EXPECT_TRUE(written.count(f)) << f;
    EXPECT_EQ(Bytes(root_ / "a" / f), Bytes(root_ / "b" / f)) << f << " differs between two runs";
  }
  EXPECT_TRUE(written.count("UI/README.md"));
  // Together with the checks above this rules out stray files: every listed name was found and the
  // README is not among them, so with 3 listed files exactly 4 may exist.
  EXPECT_EQ(written.size(), files.size() + 1) << "only listed files and the README are written";
  // Every face, the blank and the frame share one size, so the frame fits over any tile.
  for (const std::string& f : files) {
    // rfind with start position 0 can match only at the beginning, which makes it a prefix test.
    if (f.rfind("Tiles/", 0) != 0) continue;
    engine::raster::Image img = engine::raster::LoadPng((root_ / "a" / f).string());
    EXPECT_EQ(img.Width(), TileArt::kWidth) << f;
    EXPECT_EQ(img.Height(), TileArt::kHeight) << f;
  }
  // The README describes every picture.
  std::string readme = Bytes(root_ / "a" / "UI/README.md");
  for (const std::string& f : files) {
    if (f.rfind("UI/", 0) == 0) {
      // The backticks are part of the search text: "UI/panel.png" is looked up as "`panel.png`",
      // so a longer name that merely ends in "panel.png" does not count.
      std::string quoted = "`";
      quoted += f.substr(3);
      quoted += '`';
      EXPECT_NE(readme.find(quoted), std::string::npos) << f;
    }
  }
}

TEST_F(ArtGeneratorTest, FailsWithoutFonts) {
  ArtOptions o = Options("x", {ArtGroup::Tiles});
  // SetUp removed the root and nothing creates this folder, so the font lookup has nowhere to
  // succeed.
  o.fontDir = (root_ / "no fonts here").string();
  engine::LogCapture capture;
  EXPECT_FALSE(ArtGenerator(o).Run());
  // A missing font folder is reported once for the whole run, not once per picture.
  EXPECT_EQ(capture.Texts('E').size(), 1u);
}

TEST_F(ArtGeneratorTest, ParsesGroupNames) {
  ArtGroup g;
  EXPECT_TRUE(ArtGenerator::ParseGroup("sounds", g));
  EXPECT_EQ(g, ArtGroup::Sounds);
  // Group names are case-sensitive, and an empty name is refused rather than taken as a default.
  EXPECT_FALSE(ArtGenerator::ParseGroup("Sounds", g));
  EXPECT_FALSE(ArtGenerator::ParseGroup("", g));
}

TEST_F(ArtGeneratorTest, ShippedDataHoldsEveryGeneratedFile) {
  // Only the presence of the files is checked, not their bytes, so a change in the drawing code
  // alone does not fail here.
  for (const std::string& f : ArtGenerator(ArtOptions{}).Files())
    EXPECT_TRUE(fs::is_regular_file(fs::path(MAHJONG_DEFAULT_DATA_DIR) / f)) << f << ": re-run mahjong-artgen --out data";
}

TEST_F(ArtGeneratorTest, ContactSheetDrawsTheFixtureBoardsOutsideTheDataFolder) {
  ArtOptions o;
  // For the sheet group outDir is the folder the boards are read from. The sheet itself goes to
  // the temporary folder, which keeps the fixtures unchanged.
  o.outDir = std::string(MAHJONG_TEST_DATA_DIR) + "/lists";
  o.sheetPath = (root_ / "sheet.png").string();
  o.groups = {ArtGroup::Sheet};
  engine::LogCapture capture;
  ASSERT_TRUE(ArtGenerator(o).Run());
  EXPECT_TRUE(capture.Texts('W').empty()) << "every fixture map is drawn";
  engine::raster::Image sheet = engine::raster::LoadPng(o.sheetPath);
  EXPECT_EQ(sheet.Width(), 1600);
  EXPECT_GT(sheet.Height(), 1000);
  // By default the sheet goes next to the data folder, never into it.
  EXPECT_EQ(ArtGenerator(ArtOptions{}).SheetPath(), "out/contact_sheet.png");
}

TEST(ContactSheetTest, ShowsTheLastLevelOfEachPackage) {
  auto boards = ContactSheet::FindBoards(std::string(MAHJONG_TEST_DATA_DIR) + "/lists");
  // ASSERT stops the test on a wrong count, since the indexing below would otherwise read past the
  // end.
  ASSERT_EQ(boards.size(), 2u);
  EXPECT_EQ(boards[0].mapPath, "Map/alpha_2");
  EXPECT_EQ(boards[1].mapPath, "Map/beta_1");
  // Only the start of the title is fixed; the text after the package name may change.
  EXPECT_EQ(boards[0].title.rfind("Alpha", 0), 0u);
}

TEST(ContactSheetTest, WithoutListsShowsTheMapFiles) {
  auto boards = ContactSheet::FindBoards(std::string(MAHJONG_TEST_DATA_DIR) + "/maps_only");
  // Without lists each map file becomes a board of its own, and the first and last entries pin the
  // name order.
  ASSERT_EQ(boards.size(), 3u);
  EXPECT_EQ(boards[0].mapPath, "Map/a");
  EXPECT_EQ(boards[2].mapPath, "Map/c");
  // A folder that does not exist gives an empty result, not an error.
  EXPECT_TRUE(ContactSheet::FindBoards(std::string(MAHJONG_TEST_DATA_DIR) + "/nowhere").empty());
}

}  // namespace
