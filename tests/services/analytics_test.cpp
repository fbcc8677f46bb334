// The analytics facade's vocabulary and the local analytics SDK's event file.
#include "services/qz_analytics.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

#include "catalogue/d_package_configure.h"
#include "catalogue/e_object_type.h"
#include "catalogue/level_stage_data.h"
#include "services/local_analytics_sdk.h"
#include "services/sdk_analytics.h"
#include "services_fixture.h"

namespace {

// Writes down what it was handed, keeping the dictionary object.
class RecordingClient : public Vornik::AnalyticsClient {
 public:
  // Holds the dictionary by its shared pointer instead of copying the entries, so a test can check
  // whether two clients were handed the same object.
  struct Call {
    std::string merge, name;
    Vornik::AnalyticsDictionaryPtr dict;
  };
  std::vector<Call> calls;
  void TrackCustomEvent(const std::string& merge, const std::string& name,
                        const Vornik::AnalyticsDictionaryPtr& dict) override {
    calls.push_back({merge, name, dict});
  }
};

// Flattens a dictionary in its own iteration order. A null pointer gives "none" and an empty
// dictionary gives an empty string, so events without parameters can be told from events without a
// dictionary.
std::string Text(const Vornik::AnalyticsDictionaryPtr& d) {
  if (!d) return "none";
  std::string s;
  for (const auto& [k, v] : *d) s += k + "=" + v + ";";
  return s;
}

// Binary mode keeps line ends as they are in the file. A file that can't be opened gives an empty
// string.
std::string ReadFile(const std::filesystem::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

class AnalyticsTest : public ServicesTest {
 protected:
  // Puts the facade and its recording clients on one node and lists the clients in creation order.
  // The pointers in clients_ don't own them, and they stay there when a test empties
  // ListAnalytics, so earlier calls can still be examined.
  QZAnalytics* Make(int clients) {
    engine::Node& n = Node("Analytics");
    auto* a = n.AddComponent<QZAnalytics>();
    for (int i = 0; i < clients; ++i) {
      clients_.push_back(n.AddComponent<RecordingClient>());
      a->ListAnalytics.push_back(clients_.back());
    }
    return a;
  }
  std::vector<RecordingClient*> clients_;
};

TEST_F(AnalyticsTest, EveryEventCarriesItsNameAndParametersInOrder) {
  QZAnalytics* a = Make(1);
  DPackageConfigure package;
  package.ID = "p2";
  LevelStageData level;
  level.LevelNum = 7;
  // Tools are passed as plain integers and must come out under their enum names, here "Hint".
  a->Event_ClickTool(static_cast<int>(EObjectType::Hint));
  a->Event_AdsTool(static_cast<int>(EObjectType::Shuffle));
  a->Event_BuyTool(static_cast<int>(EObjectType::Bomb), 3);
  a->Event_PlayPackage(&package);
  a->Event_PlayPackageLevel(&package, &level);
  a->Event_LevelPass(&package, &level);
  a->Event_LevelFailed(&package, &level);
  a->EventShowRate();
  a->Event_HaveRestInterstitial();
  a->Event_Guide("first");
  a->Event("Plain");
  // Each entry reads merge key, slash, event name, space, parameters. Numbers travel as text, as
  // in "Number=3;". The rate and rest events end in a bare space because their dictionary is
  // empty, while the plain event has an empty name and no dictionary at all.
  const std::vector<std::string> expected = {
      "ClickTool/ClickTool Tool=Hint;",
      "AdsTool/AdsTool Tool=Shuffle;",
      "BuyTool/BuyTool Tool=Bomb;Number=3;",
      "Package/Package package=p2;",
      "PackageLevel/PackageLevel package=p2;level=7;",
      "LevelPass/LevelPass package=p2;level=7;",
      "LevelFailed/LevelFailed package=p2;level=7;",
      "Rate/Rate ",
      "HaveRestAds/HaveRestAds ",
      "Guide/Guide GuideName=first;",
      "Plain/ none",
  };
  std::vector<std::string> got;
  for (const auto& c : clients_[0]->calls) got.push_back(c.merge + "/" + c.name + " " + Text(c.dict));
  EXPECT_EQ(got, expected);
}

TEST_F(AnalyticsTest, ClientsGetTheSameDictionaryInListOrderAndNoClientOnlyLogs) {
  QZAnalytics* a = Make(2);
  a->Event_ClickTool(static_cast<int>(EObjectType::Bomb));
  ASSERT_EQ(clients_[0]->calls.size(), 1u);
  ASSERT_EQ(clients_[1]->calls.size(), 1u);
  // Compares addresses, not contents: one dictionary object serves all listed clients, so a change
  // made by one would be seen by the next.
  EXPECT_EQ(clients_[0]->calls[0].dict.get(), clients_[1]->calls[0].dict.get());

  a->ListAnalytics.clear();
  a->DebugLog = true;
  engine::LogCapture log;
  a->Event_BuyTool(static_cast<int>(EObjectType::Hint), 1);
  EXPECT_TRUE(log.Contains("BuyTool"));
  // The first client still has only its earlier call, which shows that the event sent after the
  // list was emptied went to the log alone.
  EXPECT_EQ(clients_[0]->calls.size(), 1u);
  a->DebugLog = false;
  log.Clear();
  a->Event_BuyTool(static_cast<int>(EObjectType::Hint), 1);
  EXPECT_TRUE(log.Lines().empty());
}

TEST_F(AnalyticsTest, MissingPackageOrLevelSendsNothing) {
  QZAnalytics* a = Make(1);
  DPackageConfigure package;
  a->Event_PlayPackage(nullptr);
  // A package without a level is not enough for a level event; nothing is sent, not even the
  // package part.
  a->Event_LevelPass(&package, nullptr);
  EXPECT_TRUE(clients_[0]->calls.empty());
}

class AnalyticsFileTest : public ServicesTest {
 protected:
  void SetUp() override {
    ServicesTest::SetUp();
    // The folder carries the test's name, so tests of this fixture don't meet in one event file.
    // It is deleted before use in case an aborted run left lines behind.
    dir_ = std::filesystem::temp_directory_path() /
           ("services_analytics_" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
    std::filesystem::remove_all(dir_);
    std::filesystem::create_directories(dir_);
  }
  void TearDown() override {
    // The SDK's state is static and outlives the test. It is reset before the folder goes, so the
    // next test doesn't start with an SDK still initialised for a deleted path.
    LocalAnalyticsSdk::Reset();
    std::filesystem::remove_all(dir_);
    ServicesTest::TearDown();
  }
  std::filesystem::path dir_;
};

TEST_F(AnalyticsFileTest, EventsBecomeWholeJsonLinesWithNameFieldsAndTime) {
  LocalAnalyticsSdk::Fields early = {{"Tool", "Hint"}};
  LocalAnalyticsSdk::LogCustomEvent("Early", &early);  // before initialisation: waits in memory
  ASSERT_TRUE(LocalAnalyticsSdk::Initialize(dir_.string()));
  LocalAnalyticsSdk::Fields fields = {{"package", "p2"}, {"level", "7"}};
  LocalAnalyticsSdk::LogCustomEvent("PackageLevel", &fields);
  LocalAnalyticsSdk::LogCustomEvent("Plain", nullptr);
  const std::string text = ReadFile(dir_ / "analytics_events.jsonl");
  std::vector<std::string> lines;
  std::stringstream in(text);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  ASSERT_EQ(lines.size(), 3u);
  EXPECT_EQ(text.back(), '\n');
  // The ordered parser keeps keys as they stand in the file, so the dump also checks their order.
  // The plain parser would sort them and put "level" before "package".
  const auto second = nlohmann::ordered_json::parse(lines[1]);
  EXPECT_EQ(second.dump(), R"({"name":"PackageLevel","fields":{"package":"p2","level":"7"},"time":)" +
                               std::to_string(Now()) + "}");
  EXPECT_EQ(nlohmann::json::parse(lines[0])["name"], "Early");
  // An event logged with null fields still gets a "fields" key, holding an empty object.
  EXPECT_EQ(nlohmann::json::parse(lines[2])["fields"], nlohmann::json::object());
}

TEST_F(AnalyticsFileTest, ATornLastLineIsCutAndTheFileKeepsGrowing) {
  {
    // The inner block closes the stream, so both lines are on disk before the SDK opens the file.
    // The second one breaks off inside a key and has no line end.
    std::ofstream out(dir_ / "analytics_events.jsonl", std::ios::binary);
    out << R"({"name":"Kept","fields":{},"time":1})" << "\n" << R"({"name":"Torn","fi)";
  }
  ASSERT_TRUE(LocalAnalyticsSdk::Initialize(dir_.string()));
  LocalAnalyticsSdk::LogCustomEvent("Next", nullptr);
  std::stringstream in(ReadFile(dir_ / "analytics_events.jsonl"));
  std::vector<std::string> names;
  // Parsing throws on an incomplete line, so this loop also proves that "Next" was not appended to
  // the torn remains.
  for (std::string line; std::getline(in, line);) names.push_back(nlohmann::json::parse(line)["name"]);
  EXPECT_EQ(names, (std::vector<std::string>{"Kept", "Next"}));
}

TEST_F(AnalyticsFileTest, SdkClientWritesTheFacadesEventsAndAdImpressionsApart) {
  // The client is never told about the folder directly; opening the preferences there is what
  // makes its files appear under dir_.
  engine::Preferences::Open(dir_.string());
  engine::Node& n = Node("Analytics");
  auto* client = n.AddComponent<SdkAnalytics>();
  auto* a = n.AddComponent<QZAnalytics>();
  a->ListAnalytics = {client};
  Frame();  // the client's first frame initialises the SDK
  a->Event_BuyTool(static_cast<int>(EObjectType::Bomb), 3);
  // The impression comes from the ad SDK's own event and bypasses the facade. It must land in the
  // impression lines and leave the event count at one.
  LocalAdSdk::OnImpression().Invoke(LocalAdInfo{"unit-x", "Local", 0.5});
  ASSERT_EQ(LocalAnalyticsSdk::EventLines().size(), 1u);
  EXPECT_EQ(nlohmann::json::parse(LocalAnalyticsSdk::EventLines()[0])["fields"],
            nlohmann::json::parse(R"({"Tool":"Bomb","Number":"3"})"));
  ASSERT_EQ(LocalAnalyticsSdk::ImpressionLines().size(), 1u);
  EXPECT_EQ(nlohmann::json::parse(LocalAnalyticsSdk::ImpressionLines()[0])["ad_unit"], "unit-x");
  EXPECT_TRUE(std::filesystem::exists(dir_ / "analytics_impressions.jsonl"));
  engine::Preferences::ResetForTests();
}

}  // namespace
