// The game started as a player would start it, over the shipped data.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

namespace fs = std::filesystem;

namespace {

struct GameRun {
  int exitCode = -1;
  std::string output;
};

GameRun RunGame(const std::string& args) {
  std::string command = std::string(MAHJONG_BIN_DIR) + "/mahjong " + args + " 2>&1";
  GameRun r;
  FILE* p = popen(command.c_str(), "r");
  if (!p) return r;
  char buf[4096];
  size_t n;
  while ((n = fread(buf, 1, sizeof buf, p)) > 0) r.output.append(buf, n);
  int status = pclose(p);
  r.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  return r;
}

std::string ReadFile(const fs::path& path) {
  std::ifstream in(path);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

TEST(GameStartupTest, ShippedDataLoadsWithoutErrorsAndThePlayerDocumentIsKept) {
  fs::path profile = fs::path(testing::TempDir()) / "game_startup_profile";
  fs::remove_all(profile);

  GameRun first = RunGame("--headless --frames 5 --seed 1 --profile " + profile.string());
  ASSERT_EQ(first.exitCode, 0) << first.output;
  EXPECT_EQ(first.output.find("[E]"), std::string::npos) << first.output;
  EXPECT_EQ(first.output.find("[W]"), std::string::npos) << first.output;
  EXPECT_NE(first.output.find("#######DDataManager Init#######"), std::string::npos) << first.output;
  std::string prefs = ReadFile(profile / "prefs.json");
  EXPECT_NE(prefs.find("\"MKey\""), std::string::npos) << prefs;

  // A second start reads the same document back without calling it unreadable.
  GameRun second = RunGame("--headless --frames 5 --profile " + profile.string());
  ASSERT_EQ(second.exitCode, 0) << second.output;
  EXPECT_EQ(second.output.find("[E]"), std::string::npos) << second.output;
  EXPECT_EQ(ReadFile(profile / "prefs.json").find("MKey_Broken"), std::string::npos);
  fs::remove_all(profile);
}

}  // namespace
