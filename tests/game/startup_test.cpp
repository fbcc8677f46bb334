// The game started as a player would start it, over the shipped data.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "tests/program_run.h"

namespace fs = std::filesystem;

namespace {

using testrun::RunResult;

RunResult RunGame(const std::string& args) { return testrun::RunProgram("mahjong", args); }

// A file that cannot be opened reads as an empty string, which makes the search for MKey after the
// first start fail.
std::string ReadFile(const fs::path& path) {
  std::ifstream in(path);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

TEST(GameStartupTest, ShippedDataLoadsWithoutErrorsAndThePlayerDocumentIsKept) {
  fs::path profile = fs::path(testing::TempDir()) / "game_startup_profile";
  // A failed ASSERT leaves the test before its final clean-up, so a profile from an earlier run
  // may still be there. The first start needs an empty one.
  fs::remove_all(profile);

  RunResult first = RunGame("--headless --frames 5 --seed 1 --profile " + profile.string());
  ASSERT_EQ(first.exitCode, 0) << first.output;
  EXPECT_EQ(first.output.find("[E]"), std::string::npos) << first.output;
  EXPECT_EQ(first.output.find("[W]"), std::string::npos) << first.output;
  EXPECT_NE(first.output.find("#######DDataManager Init#######"), std::string::npos) << first.output;
  std::string prefs = ReadFile(profile / "prefs.json");
  EXPECT_NE(prefs.find("\"MKey\""), std::string::npos) << prefs;

  // A second start reads the same document back without calling it unreadable.
  RunResult second = RunGame("--headless --frames 5 --profile " + profile.string());
  ASSERT_EQ(second.exitCode, 0) << second.output;
  EXPECT_EQ(second.output.find("[E]"), std::string::npos) << second.output;
  // The file is read again because the second start may have rewritten it. An unreadable document
  // would show up here under the key MKey_Broken.
  EXPECT_EQ(ReadFile(profile / "prefs.json").find("MKey_Broken"), std::string::npos);
  fs::remove_all(profile);
}

}  // namespace
