// The data validator, run as the built program: green over the shipped data folder, and stopping at
// the first broken file of a small fixture folder with a message that names the file and the line.
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <filesystem>
#include <string>

#include <gtest/gtest.h>

namespace fs = std::filesystem;

namespace {

struct ValidatorRun {
  int exitCode = -1;
  std::string output;
};

ValidatorRun Validate(const std::string& dataDir, const std::string& extra = "--quiet") {
  const std::string command =
      std::string("\"") + MAHJONG_BIN_DIR + "/mahjong-validate\" --data \"" + dataDir + "\" " + extra + " 2>&1";
  ValidatorRun run;
  FILE* pipe = popen(command.c_str(), "r");
  if (!pipe) return run;
  std::array<char, 4096> buffer{};
  while (size_t n = fread(buffer.data(), 1, buffer.size(), pipe)) run.output.append(buffer.data(), n);
  const int status = pclose(pipe);
  run.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  return run;
}

// A copy of the good fixture folder with one broken variant laid over it.
class FixtureFolder {
 public:
  explicit FixtureFolder(const std::string& variant) {
    const fs::path fixtures(MAHJONG_TEST_DATA_DIR);
    dir_ = fs::temp_directory_path() / ("mahjong-validate-" + variant + "-" + std::to_string(getpid()));
    fs::remove_all(dir_);
    fs::copy(fixtures / "good", dir_, fs::copy_options::recursive);
    if (!variant.empty())
      fs::copy(fixtures / variant, dir_, fs::copy_options::recursive | fs::copy_options::overwrite_existing);
  }
  ~FixtureFolder() {
    std::error_code ec;
    fs::remove_all(dir_, ec);
  }
  std::string Path() const { return dir_.string(); }

 private:
  fs::path dir_;
};

TEST(ValidateTest, ShippedDataIsSound) {
  ASSERT_TRUE(fs::exists(std::string(MAHJONG_BIN_DIR) + "/mahjong-validate")) << "build mahjong-validate first";
  const ValidatorRun run = Validate(MAHJONG_DEFAULT_DATA_DIR);
  EXPECT_EQ(run.exitCode, 0) << run.output;
}

TEST(ValidateTest, GoodFixturePassesAndListsItsLevels) {
  FixtureFolder folder("");
  const ValidatorRun run = Validate(folder.Path(), "");
  EXPECT_EQ(run.exitCode, 0) << run.output;
  EXPECT_NE(run.output.find("Map/small"), std::string::npos) << run.output;
  EXPECT_NE(run.output.find("Map/tower"), std::string::npos) << run.output;
}

struct BrokenCase {
  const char* variant;
  const char* where;  // "file:line:" the message must start with, relative to the data folder
  const char* what;   // a fragment of the message
};

class BrokenFixtureTest : public ::testing::TestWithParam<BrokenCase> {};

TEST_P(BrokenFixtureTest, StopsAtTheBrokenFileAndLine) {
  const BrokenCase& c = GetParam();
  FixtureFolder folder(c.variant);
  const ValidatorRun run = Validate(folder.Path());
  EXPECT_EQ(run.exitCode, 1) << run.output;
  const std::string expected = folder.Path() + "/" + c.where;
  EXPECT_NE(run.output.find(expected), std::string::npos) << "expected " << expected << " in:\n" << run.output;
  EXPECT_NE(run.output.find(c.what), std::string::npos) << run.output;
}

INSTANTIATE_TEST_SUITE_P(
    Fixtures, BrokenFixtureTest,
    ::testing::Values(
        BrokenCase{"odd_tiles", "Map/small.json:3:", "7 tiles, an odd number"},
        BrokenCase{"outside_grid", "Map/small.json:12:", "reaches outside the 8 x 12 grid"},
        BrokenCase{"no_room", "Map/small.json:5:", "smallest column is 0"},
        BrokenCase{"lf_only", "Config/Level_Test.csv:1:", "LF only"},
        BrokenCase{"missing_picture", "Config/MahjongConfigure.csv:2:", "Tiles/Dot_Tile9.png does not exist"},
        BrokenCase{"unsolvable", "Map/tower.json:1:", "deal 1 of 200 failed"},
        // Numbers beyond 32 bits: the game's readers refuse them (the whole record, or the row), so
        // the validator must too, and must not crash on them.
        BrokenCase{"huge_face_id", "Config/MahjongConfigure.csv:2:", "face id \"99999999999\""},
        BrokenCase{"huge_unlock_star", "Config/AllLevels.csv:2:", "UnlockStar \"3000000000\""},
        BrokenCase{"huge_config_number", "Data/Data.json:15:", "\"Bomb_AutoPairCount\" must be a 32-bit integer"},
        BrokenCase{"huge_object_type", "Data/Data.json:11:", "\"ObjectType\" (32-bit integer)"}),
    [](const ::testing::TestParamInfo<BrokenCase>& info) { return std::string(info.param.variant); });

std::string ReadText(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

void WriteText(const fs::path& p, const std::string& text) { std::ofstream(p, std::ios::binary | std::ios::trunc) << text; }

// Replaces the first `from` in the file.
void Edit(const fs::path& p, const std::string& from, const std::string& to) {
  std::string text = ReadText(p);
  ASSERT_NE(text.find(from), std::string::npos) << p;
  WriteText(p, text.replace(text.find(from), from.size(), to));
}

TEST(ValidateTest, NumbersNoDoubleHoldsStopAtTheirLine) {
  struct Case {
    const char* file;
    const char* from;
    const char* to;
    const char* where;
  } cases[] = {
      {"Data/Data.json", "\"Level_Common_Reward_Gold\": 3", "\"Level_Common_Reward_Gold\": 1e400", "Data/Data.json:6:"},
      {"Map/small.json", "\"MaxRow\": 8", "\"MaxRow\": -1e400", "Map/small.json:16:"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file);
    FixtureFolder folder("");
    Edit(fs::path(folder.Path()) / c.file, c.from, c.to);
    const ValidatorRun run = Validate(folder.Path());
    EXPECT_EQ(run.exitCode, 1) << run.output;
    EXPECT_NE(run.output.find(folder.Path() + "/" + c.where), std::string::npos) << run.output;
    EXPECT_NE(run.output.find("does not parse"), std::string::npos) << run.output;
  }
}

TEST(ValidateTest, LongBlankRunsAreValidJson) {
  // A megabyte of blanks between keys and their colons: the line finder must scan, not recurse.
  FixtureFolder folder("");
  const std::string blanks(1 << 20, ' ');
  const fs::path config = fs::path(folder.Path()) / "Data/Data.json";
  Edit(config, "\"Path_AllLevelConfigure\":", "\"Path_AllLevelConfigure\"" + blanks + ":");
  Edit(config, "\"Bomb_AutoPairCount\": 6", "\"Bomb_AutoPairCount\"" + blanks + ": \"six\"");
  const ValidatorRun run = Validate(folder.Path());
  EXPECT_EQ(run.exitCode, 1) << run.output.substr(0, 500);
  EXPECT_NE(run.output.find(folder.Path() + "/Data/Data.json:15: \"Bomb_AutoPairCount\" must be"), std::string::npos)
      << run.output.substr(0, 500);
}

// The shipped maps and lists are exactly what the level designer writes: nobody edits them by hand
// and nobody forgets to run it after changing a shape.
TEST(LevelgenTest, ShippedMapsAndListsAreWhatTheDesignerWrites) {
  const std::string levelgen = std::string(MAHJONG_BIN_DIR) + "/mahjong-levelgen";
  ASSERT_TRUE(fs::exists(levelgen)) << "build mahjong-levelgen first";
  const fs::path out = fs::temp_directory_path() / ("mahjong-levelgen-" + std::to_string(getpid()));
  fs::remove_all(out);
  ASSERT_EQ(std::system(("\"" + levelgen + "\" --out \"" + out.string() + "\" > /dev/null").c_str()), 0);
  const fs::path shipped(MAHJONG_DEFAULT_DATA_DIR);
  int compared = 0;
  for (const char* folder : {"Map", "Config"}) {
    for (const auto& entry : fs::directory_iterator(out / folder)) {
      const fs::path ours = shipped / folder / entry.path().filename();
      ASSERT_TRUE(fs::exists(ours)) << ours << " is not shipped";
      std::ifstream a(entry.path(), std::ios::binary), b(ours, std::ios::binary);
      const std::string made((std::istreambuf_iterator<char>(a)), {}), kept((std::istreambuf_iterator<char>(b)), {});
      EXPECT_EQ(made, kept) << ours << " differs from what mahjong-levelgen writes";
      ++compared;
    }
  }
  // And no shipped map that the designer no longer makes (Config/ also holds other settings).
  for (const auto& entry : fs::directory_iterator(shipped / "Map"))
    EXPECT_TRUE(fs::exists(out / "Map" / entry.path().filename())) << entry.path() << " is not made by mahjong-levelgen";
  EXPECT_GT(compared, 150);
  fs::remove_all(out);
}

TEST(ValidateTest, UnknownOrUnusableOptionIsAUsageError) {
  // A deal count beyond an int must not wrap to none at all and pass an unsolvable map.
  FixtureFolder unsolvable("unsolvable");
  for (const char* options : {"--frobnicate", "--tries 0", "--tries 4294967296 --quiet",
                              "--tries 3000000000 --quiet", "--tries x"}) {
    const ValidatorRun run = Validate(unsolvable.Path(), options);
    EXPECT_EQ(run.exitCode, 2) << options << "\n" << run.output;
    EXPECT_NE(run.output.find("usage:"), std::string::npos) << options << "\n" << run.output;
  }
}

}  // namespace
