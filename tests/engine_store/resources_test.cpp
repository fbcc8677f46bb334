/*
 * Checks how resource names are turned into files below a root folder, and that no name or link
 * leads out of it. The fixture builds a small data tree next to a forbidden folder, points the
 * static root at it and puts the former root back afterwards. The tests then load text, bytes and
 * JSON records through that root. They keep two kinds of failure apart: a resource that is absent
 * gives no value and no log line, while a refused path gives no value and one warning.
 */
#include "engine/resources.h"

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <optional>

#include <gtest/gtest.h>

#include "engine/log.h"

namespace {

namespace fs = std::filesystem;
using engine::Resources;

// The defaults act as markers: a record that still holds 0 and "none" was not touched by a load.
struct LevelInfo {
  int Level = 0;
  std::string Name = "none";
  void Map(engine::JsonMapper& m) {
    m.Field("Level", Level);
    m.Field("Name", Name);
  }
};

// A data folder beside a folder that must stay out of reach:
//   base/data/...   the root
//   base/outside/secret.txt
class ResourcesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    engine::Log::SetStderr(false);
    char pattern[] = "/tmp/res_test_XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    base_ = pattern;
    root_ = base_ / "data";
    Put("Map/level_001.json", "{\"Level\":1,\"Name\":\"first\"}");
    Put("Map/broken.json", "{\"Level\":");
    Put("Map/typed.json", "{\"Level\":\"one\"}");
    Put("Data/PackageList.csv", "id,name\r1,a\r");
    Put("Text/plain", "no extension");
    Put("Both/x.json", "json");
    Put("Both/x.txt", "txt");
    Put("Both/x", "bare");
    Put("Sound/brick.wav", "RIFF");
    Put("Sound/music.ogg", "OggS");
    // The length is given because the first byte is zero; built from the bare literal, the string
    // would be empty.
    Put("Blob/raw.bytes", std::string("\0\1\2\377", 4));
    fs::create_directories(root_ / "Folder.json");  // a folder never counts as the resource
    Put("Folder.txt", "text beside a folder");
    fs::create_directories(base_ / "outside");
    std::ofstream(base_ / "outside/secret.txt") << "secret";
    fs::create_symlink(root_ / "Map/level_001.json", root_ / "Map/alias.json");
    // A relative link is resolved from the folder that holds it, so from data/Map this climbs two
    // levels to the base folder and enters outside.
    fs::create_symlink("../../outside/secret.txt", root_ / "Map/escape.txt");
    fs::create_symlink(base_ / "outside", root_ / "Linked");
    // Read before SetRoot replaces it, both for the restore in TearDown and for the test of the
    // default root.
    previous_ = Resources::Root();
    Resources::SetRoot(root_.string());
  }
  void TearDown() override {
    Resources::SetRoot(previous_);
    std::error_code ec;
    fs::remove_all(base_, ec);
  }
  void Put(const std::string& rel, const std::string& text) {
    fs::create_directories((root_ / rel).parent_path());
    std::ofstream(root_ / rel, std::ios::binary) << text;
  }

  fs::path base_, root_;
  std::string previous_;
};

TEST_F(ResourcesTest, RootDefaultsToTheCheckoutDataFolder) {
  // previous_ is the root as SetUp found it. It is still the default only because each test's
  // TearDown puts it back.
  EXPECT_EQ(previous_, MAHJONG_DEFAULT_DATA_DIR);
}

TEST_F(ResourcesTest, TextLookupAndConfinement) {
  struct Case {
    std::string path;
    std::optional<std::string> text;
    bool warns;
  };
  // A row with warns set is a refusal, the other empty results are plain misses. In the last row,
  // 15 counts the 13 characters of the name, the zero byte and the x. Code that cut the path at
  // the zero byte would find the level file and return its text.
  const Case cases[] = {
      {"Map/level_001", "{\"Level\":1,\"Name\":\"first\"}", false},
      {"./Map//level_001", "{\"Level\":1,\"Name\":\"first\"}", false},
      {"Data/PackageList", "id,name\r1,a\r", false},
      {"Data/PackageList.csv", "id,name\r1,a\r", false},  // the exact name is tried last
      {"Text/plain", "no extension", false},
      {"Both/x", "json", false},                           // ".json" before ".txt" before ""
      {"Folder", "text beside a folder", false},           // the folder "Folder.json" is skipped
      {"Map/alias", "{\"Level\":1,\"Name\":\"first\"}", false},  // a link that stays inside
      {"Map/missing", std::nullopt, false},
      {"Nowhere/at/all", std::nullopt, false},
      {"Map", std::nullopt, false},
      {"", std::nullopt, true},
      {"../outside/secret", std::nullopt, true},
      {"Map/../../outside/secret", std::nullopt, true},
      {"Map/../Map/level_001", std::nullopt, true},  // ".." is refused even when it stays inside
      {"..", std::nullopt, true},
      {"/etc/hostname", std::nullopt, true},
      {"Map/escape", std::nullopt, true},       // a file link that leads out
      {"Linked/secret", std::nullopt, true},    // a folder link that leads out
      {std::string("Map/level_001\0x", 15), std::nullopt, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE("path \"" + c.path + "\"");
    // Made anew for each row, so a warning from one path is not counted against the next.
    engine::LogCapture log;
    EXPECT_EQ(Resources::LoadText(c.path), c.text);
    EXPECT_EQ(log.Lines().size(), c.warns ? 1u : 0u);
    if (c.warns && !log.Lines().empty()) {
      EXPECT_EQ(log.Lines()[0].level, 'W');
    }
  }
  // An absolute path into the root itself is refused too: every path is relative to the root.
  engine::LogCapture log;
  EXPECT_EQ(Resources::LoadText((root_ / "Map/level_001").string()), std::nullopt);
  EXPECT_EQ(log.Count("refused", 'W'), 1);
}

TEST_F(ResourcesTest, ResolveFileTriesTheExtensionsInOrder) {
  auto wav = Resources::ResolveFile("Sound/brick", {".png", ".wav", ".ogg"});
  ASSERT_TRUE(wav);
  // The result is a resolved path, so the expected one is made canonical too; the two would differ
  // if the temporary folder were itself reached through a link.
  EXPECT_EQ(fs::path(*wav), fs::canonical(root_ / "Sound/brick.wav"));
  auto ogg = Resources::ResolveFile("Sound/music", std::vector<std::string>{".wav", ".ogg"});
  ASSERT_TRUE(ogg);
  EXPECT_EQ(fs::path(*ogg).filename(), "music.ogg");
  // An empty extension stands for the name exactly as given. It is needed here because
  // "music.ogg.wav" does not exist.
  auto exact = Resources::ResolveFile("Sound/music.ogg", {".wav", ""});
  ASSERT_TRUE(exact);
  EXPECT_EQ(fs::path(*exact).filename(), "music.ogg");
  EXPECT_FALSE(Resources::ResolveFile("Sound/brick", {".png"}));
  engine::LogCapture log;
  // The listed extension does match the link's name, so the refusal comes from where the link
  // leads and not from a failed lookup.
  EXPECT_FALSE(Resources::ResolveFile("Map/escape", {".txt"}));
  EXPECT_EQ(log.Count("refused", 'W'), 1);
}

TEST_F(ResourcesTest, BinaryKeepsEveryByte) {
  auto raw = Resources::LoadBinary("Blob/raw");
  ASSERT_TRUE(raw);
  // The octal escape \377 is 255. The zero at the front shows that the length does not come from a
  // terminator.
  EXPECT_EQ(*raw, (std::vector<uint8_t>{0, 1, 2, 255}));
  auto exact = Resources::LoadBinary("Sound/brick.wav");
  ASSERT_TRUE(exact);
  EXPECT_EQ(exact->size(), 4u);
  // The bare name fails although brick.wav exists: the binary lookup found raw.bytes by its bare
  // name, but sound files need their extension spelled out.
  EXPECT_FALSE(Resources::LoadBinary("Sound/brick"));
  EXPECT_FALSE(Resources::LoadBinary("../outside/secret.txt"));
}

// LoadJson has three outcomes. No result means that there is no file, a result that is not ok
// means that the file was found but could not be read into the record, and an ok result means that
// the record is filled.
TEST_F(ResourcesTest, JsonRecordsReadMissingOrBroken) {
  LevelInfo info;
  auto ok = Resources::LoadJson("Map/level_001", info);
  ASSERT_TRUE(ok);
  EXPECT_TRUE(ok->ok());
  EXPECT_EQ(info.Level, 1);
  EXPECT_EQ(info.Name, "first");

  LevelInfo missing;
  EXPECT_FALSE(Resources::LoadJson("Map/level_999", missing));
  EXPECT_EQ(missing.Name, "none");

  LevelInfo broken;
  auto parse = Resources::LoadJson("Map/broken", broken);
  ASSERT_TRUE(parse);
  EXPECT_FALSE(parse->ok());

  LevelInfo typed;
  auto wrong = Resources::LoadJson("Map/typed", typed);
  ASSERT_TRUE(wrong);
  // The error has to name the field, so that whoever edits the data can find the wrong entry. The
  // field itself keeps its default.
  EXPECT_NE(wrong->error.find("Level"), std::string::npos);
  EXPECT_EQ(typed.Level, 0);
}

TEST_F(ResourcesTest, MissingRootGivesNone) {
  Resources::SetRoot((base_ / "no_such_folder").string());
  // A root that does not exist counts as a miss for each name, not as a refusal, so nothing is
  // logged.
  engine::LogCapture log;
  EXPECT_FALSE(Resources::LoadText("Map/level_001"));
  EXPECT_TRUE(log.Lines().empty());
}

}  // namespace
