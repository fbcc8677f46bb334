// The tool offer's watch-ad button through the whole advertising path: the mediation, the SDK
// source, the local SDK and its on-screen video, and back to the panel and the analytics file.
#include <gtest/gtest.h>

#include <filesystem>
#include <nlohmann/json.hpp>

#include "catalogue/d_data_manager.h"
#include "engine/resources.h"
#include "engine/ui/button.h"
#include "player/d_tool_ads_per_day.h"
#include "screens/u_tool_panel.h"
#include "services/gv_ads_mediation.h"
#include "services/local_services_overlay.h"
#include "services/services_assembly.h"
#include "services/services_settings.h"
#include "services_fixture.h"

namespace {

// No board is needed here: the panel is driven directly, and results are read from the panel's
// node, the daily count in the profile and the recorded analytics lines.
class ToolPanelVideoTest : public ServicesTest {
 protected:
  void SetUp() override {
    ServicesTest::SetUp();
    rootBefore_ = engine::Resources::Root();
    engine::Resources::SetRoot((std::filesystem::path(__FILE__).parent_path() / "../../data").lexically_normal().string());
    DDataManager::Init();
    ServicesSettings s = ServicesSettings::Load();
    // With 0.1 s to start and 0.5 s to load, the video is ready within the one second that SetUp
    // runs at its end.
    s.Ads.InitSeconds = 0.1f;
    s.Ads.RewardSeconds = 3;
    s.Ads.Rewarded.LoadSeconds = 0.5f;
    s.Ads.Rewarded.FillRate = 1;
    services_ = &AddServices(Node("Root"), s);
    overlay_ = services_->GetComponent<LocalServicesOverlay>();
    panel_ = Node("Tool panel").AddComponent<UToolPanel>();
    Run(1);
  }
  void TearDown() override {
    DDataManager::Data.reset();
    engine::Resources::SetRoot(rootBefore_);
    ServicesTest::TearDown();
  }
  // Turns each recorded JSON line into its name, a space and its fields, leaving out anything else
  // such as a time stamp. The result looks like AdsTool {"Tool":"Bomb"}. nlohmann::json sorts
  // object keys, so an event with several fields shows them in key order, not in the order
  // written.
  std::vector<std::string> EventNames() const {
    std::vector<std::string> names;
    for (const std::string& line : LocalAnalyticsSdk::EventLines())
      names.push_back(nlohmann::json::parse(line)["name"].get<std::string>() + " " +
                      nlohmann::json::parse(line)["fields"].dump());
    return names;
  }
  // A tool without a record for the day counts as 0, so the before and after values can be
  // compared either way.
  int WatchedToday(EObjectType t) const {
    DToolAdsPerDay* d = StoringData::GetToolAdsPerDay(t);
    return d ? d->Value : 0;
  }

  std::string rootBefore_;
  engine::Node* services_ = nullptr;
  LocalServicesOverlay* overlay_ = nullptr;
  UToolPanel* panel_ = nullptr;
};

TEST_F(ToolPanelVideoTest, AWatchedVideoGrantsTheToolAndReportsIt) {
  panel_->ShowToolPanel(EObjectType::Bomb);
  // Read after the panel opens, so the increase of one is due to the video and not to showing the
  // offer.
  const int before = WatchedToday(EObjectType::Bomb);
  panel_->OnClickAds();
  ASSERT_TRUE(LocalAdSdk::IsFullScreenShowing());
  Run(3.2);
  Click(*overlay_->AdCloseButton());
  EXPECT_FALSE(panel_->GetNode().ActiveSelf()) << "the panel made way for the award";
  EXPECT_EQ(WatchedToday(EObjectType::Bomb), before + 1);
  // Comparing the whole list also rules out a second report or any other event.
  EXPECT_EQ(EventNames(), std::vector<std::string>{R"(AdsTool {"Tool":"Bomb"})"});
}

TEST_F(ToolPanelVideoTest, AVideoClosedEarlyGrantsNothing) {
  panel_->ShowToolPanel(EObjectType::Hint);
  const int before = WatchedToday(EObjectType::Hint);
  panel_->OnClickAds();
  Run(1);
  Click(*overlay_->AdCloseButton());
  // Waits on after the close, so that a reward arriving late would still be caught by the checks
  // below.
  Run(5);
  EXPECT_TRUE(panel_->GetNode().ActiveSelf()) << "still offering the tool";
  EXPECT_EQ(WatchedToday(EObjectType::Hint), before);
  EXPECT_TRUE(EventNames().empty());
}

}  // namespace
