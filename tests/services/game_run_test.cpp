// The game run as a player starts it (headless, playing its first level by itself): what the
// services leave in the profile folder.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "tests/program_run.h"

namespace fs = std::filesystem;

namespace {

std::vector<nlohmann::ordered_json> Lines(const fs::path& p) {
  std::vector<nlohmann::ordered_json> out;
  std::ifstream in(p);
  for (std::string line; std::getline(in, line);) out.push_back(nlohmann::ordered_json::parse(line));
  return out;
}

TEST(GameRunTest, FirstLevelLeavesExactlyTheLevelEventsAndTheAdRecord) {
  const fs::path profile = fs::path(testing::TempDir()) / "services_game_run_profile";
  fs::remove_all(profile);
  testrun::RunResult run =
      testrun::RunProgram("mahjong", "--headless --autoplay --frames 4000 --seed 3 --profile " + profile.string());
  ASSERT_EQ(run.exitCode, 0) << run.output;
  EXPECT_NE(run.output.find("AdsMediation ShowBanner"), std::string::npos);
  EXPECT_NE(run.output.find("OnInterstitialLoadedEvent"), std::string::npos);

  const std::vector<nlohmann::ordered_json> events = Lines(profile / "analytics_events.jsonl");
  std::vector<std::string> got;
  for (const auto& e : events) got.push_back(e["name"].get<std::string>() + " " + e["fields"].dump());
  const std::vector<std::string> expected = {
      R"(Package {"package":"1"})",
      R"(PackageLevel {"package":"1","level":"0"})",
      R"(LevelPass {"package":"1","level":"0"})",
  };
  EXPECT_EQ(got, expected);
  for (const auto& e : events) EXPECT_TRUE(e["time"].is_number_integer());

  // The first launch is recorded once: a later launch starts with the shorter spacing.
  const auto prefs = nlohmann::json::parse(std::ifstream(profile / "prefs.json"));
  const auto record = nlohmann::json::parse(prefs["Values"]["AdsData"]["string"].get<std::string>());
  EXPECT_EQ(record, nlohmann::json::parse(R"({"NewUse":false})"));
  fs::remove_all(profile);
}

}  // namespace
