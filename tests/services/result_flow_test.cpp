// The result screen with the real screen manager and the services: the rating prompt after the
// fourth won level of a package (never again, also after a restart), the analytics of each result,
// and the interstitials of Restart and Next under the spacing rule.
#include <gtest/gtest.h>

#include <filesystem>
#include <nlohmann/json.hpp>

#include "catalogue/d_data_manager.h"
#include "catalogue/d_package_configure.h"
#include "catalogue/global_data.h"
#include "catalogue/level_stage_data.h"
#include "engine/resources.h"
#include "engine/ui/button.h"
#include "screens/ui_game_result.h"
#include "screens/ui_manager.h"
#include "services/gv_ads_mediation.h"
#include "services/local_services_overlay.h"
#include "services/services_assembly.h"
#include "services/services_settings.h"
#include "services_fixture.h"

namespace {

class ResultFlowTest : public ServicesTest {
 protected:
  void SetUp() override {
    ServicesTest::SetUp();
    rootBefore_ = engine::Resources::Root();
    engine::Resources::SetRoot((std::filesystem::path(__FILE__).parent_path() / "../../data").lexically_normal().string());
    Launch();
  }
  void TearDown() override {
    // The scene goes first, so that its components are destroyed while the global and catalogue
    // data still exist.
    scene_.reset();
    GlobalData::ResetForTests();
    DDataManager::Data.reset();
    engine::Resources::SetRoot(rootBefore_);
    ServicesTest::TearDown();
  }
  // One start of the game: catalogue and profile loaded, services, screen manager, result screen.
  void Launch() {
    NewScene();
    GlobalData::ResetForTests();
    DDataManager::Init();
    StoringData::SetValue<bool>("first", false, false);  // no level is started by the screen manager
    ServicesSettings s = ServicesSettings::Load();
    // Short times make the first ad ready within the Run(1) below: 0.1 s to initialise plus 0.5 s
    // to load is 0.6 s.
    s.Ads.InitSeconds = 0.1f;
    s.Ads.InterstitialSeconds = 2;
    s.Ads.Interstitial.LoadSeconds = 0.5f;
    s.Ads.Interstitial.FillRate = 1;
    AddServices(Node("Root"), s);
    overlay_ = LocalServicesOverlay::Instance;
    manager_ = Node("UIManager").AddComponent<UIManager>();
    result_ = Node("Result").AddComponent<UIGameResult>();
    manager_->GameResultPanel = result_;
    Run(1);
    first_ = DDataManager::GetFirstLevel();
    // A failed ASSERT leaves only Launch itself. After the call in SetUp gtest then skips the test
    // body, but a test that calls Launch itself would carry on.
    ASSERT_NE(first_, nullptr);
    package_ = DDataManager::GetPackgeDataFromLevelData(*first_);
    ASSERT_NE(package_, nullptr);
    GlobalData::SharedInstance().CurrentPackageData = package_;
  }
  void Win(int levelNum) {
    LevelStageData* level = package_->GetLevel(levelNum);
    ASSERT_NE(level, nullptr);
    result_->ShowGameResult(level, true);
    Run(1);
  }
  // Gives one string per event, the name followed by its fields. The json type sorts object keys,
  // so "level" comes before "package" here and in the expected strings alike.
  std::vector<std::string> Events() const {
    std::vector<std::string> out;
    for (const std::string& line : LocalAnalyticsSdk::EventLines()) {
      auto j = nlohmann::json::parse(line);
      out.push_back(j["name"].get<std::string>() + " " + j["fields"].dump());
    }
    return out;
  }

  std::string rootBefore_;
  LocalServicesOverlay* overlay_ = nullptr;
  UIManager* manager_ = nullptr;
  UIGameResult* result_ = nullptr;
  LevelStageData* first_ = nullptr;
  DPackageConfigure* package_ = nullptr;
};

TEST_F(ResultFlowTest, RatingIsAskedAfterTheFourthWonLevelOnlyAndNeverAgain) {
  for (int n = 0; n < 3; ++n) {
    Win(n);
    EXPECT_EQ(LocalReviewService::PrepareCount(), 0) << "level " << n;
  }
  Win(3);
  EXPECT_EQ(LocalReviewService::PrepareCount(), 1);
  ASSERT_TRUE(LocalReviewService::IsDialogOpen());
  Click(*overlay_->ReviewLaterButton());
  EXPECT_EQ(engine::Preferences::GetInt("Rate"), 1);
  Win(4);
  EXPECT_EQ(LocalReviewService::PrepareCount(), 1);

  const std::string id = package_->ID;
  std::vector<std::string> expected;
  for (int n = 0; n <= 4; ++n)
    expected.push_back("LevelPass " + nlohmann::json{{"package", id}, {"level", std::to_string(n)}}.dump());
  EXPECT_EQ(Events(), expected);

  Launch();  // a restart of the program
  Win(5);
  Win(3);
  EXPECT_EQ(LocalReviewService::PrepareCount(), 1);
  EXPECT_FALSE(LocalReviewService::IsDialogOpen());
}

TEST_F(ResultFlowTest, RestartAndNextOfferInterstitialsUnderTheSpacingRule) {
  result_->m_LevelData = first_;
  result_->OnClickRestart();
  Frame();
  EXPECT_FALSE(LocalAdSdk::IsFullScreenShowing()) << "first launch: not before 180 s";

  Advance(180);
  result_->OnClickRestart();
  Frame();
  ASSERT_TRUE(LocalAdSdk::IsFullScreenShowing());
  Run(2.2);
  Click(*overlay_->AdCloseButton());
  ASSERT_FALSE(LocalAdSdk::IsFullScreenShowing());
  // Loading takes 0.5 s. Without this wait the next check could pass merely because no ad was
  // loaded.
  Run(1);  // the next one loads

  result_->OnClickRestart();
  Frame();
  EXPECT_FALSE(LocalAdSdk::IsFullScreenShowing()) << "within 10 s of the last close";

  // With the spacing over and an ad loaded, the star count alone decides the two Next clicks: 14
  // shows nothing, 15 shows the ad.
  Advance(10);
  StoringData::TotalStar = 14;
  result_->OnClickNext();
  Frame();
  EXPECT_FALSE(LocalAdSdk::IsFullScreenShowing()) << "Next needs 15 stars";
  StoringData::TotalStar = 15;
  result_->m_LevelData = first_;
  result_->OnClickNext();
  Frame();
  EXPECT_TRUE(LocalAdSdk::IsFullScreenShowing());
}

}  // namespace
