// The daily coin video of the shop through the whole advertising path: the coins, the countdown to
// the next video and the red dot follow a watched video; a video closed early changes nothing.
#include <gtest/gtest.h>

#include <filesystem>

#include "catalogue/d_data_manager.h"
#include "engine/format.h"
#include "engine/resources.h"
#include "engine/ui/button.h"
#include "engine/ui/text.h"
#include "flow/gv_notification_delegate_center.h"
#include "player/d_red_manger.h"
#include "player/m_daily_ads_reward.h"
#include "screens/u_shop_coin_ads.h"
#include "services/local_services_overlay.h"
#include "services/services_assembly.h"
#include "services/services_settings.h"
#include "services_fixture.h"

namespace {

class DailyCoinVideoTest : public ServicesTest {
 protected:
  void SetUp() override {
    ServicesTest::SetUp();
    rootBefore_ = engine::Resources::Root();
    // The path is built from this source file's location, so the real catalogue is found whatever
    // the working directory, as long as __FILE__ can be resolved.
    engine::Resources::SetRoot((std::filesystem::path(__FILE__).parent_path() / "../../data").lexically_normal().string());
    DDataManager::Init();
    interval_ = DDataManager::Data->DailyAdsRewardInterval;
    ServicesSettings s = ServicesSettings::Load();
    // Short times and a fill rate of 1 make loading quick and certain: 0.1 s of start-up plus 0.5
    // s of loading fit into the one second run at the end of the set-up.
    s.Ads.InitSeconds = 0.1f;
    s.Ads.RewardSeconds = 3;
    s.Ads.Rewarded.LoadSeconds = 0.5f;
    s.Ads.Rewarded.FillRate = 1;
    engine::Node& managers = Node("Managers");
    managers.AddComponent<MDailyAdsReward>();
    red_ = managers.AddComponent<DRedManger>();
    AddServices(Node("Root"), s);
    overlay_ = LocalServicesOverlay::Instance;
    engine::Node& offer = Node("Coin video");
    coins_ = offer.AddComponent<UShopCoinAds>();
    coins_->CanGetRoot = offer.CreateChild("Can get");
    coins_->WaitRoot = offer.CreateChild("Wait");
    coins_->NextDayRoot = offer.CreateChild("Next day");
    coins_->Text_Time = offer.CreateChild("Time")->AddComponent<engine::Text>();
    coins_->Text_Left = offer.CreateChild("Left")->AddComponent<engine::Text>();
    Run(1);
  }
  void TearDown() override {
    // Components are destroyed first, while the catalogue and the listeners they may use still
    // exist. The resource root is put back last so other tests find their own data.
    scene_.reset();
    Vornik::GVNotificationDelegateCenter::removeAllEventListener();
    DDataManager::Data.reset();
    engine::Resources::SetRoot(rootBefore_);
    ServicesTest::TearDown();
  }
  // Looks the entry up by its kind alone; the other fields of the probe keep their defaults.
  bool RedDot() const {
    DRedData daily;
    daily.RedTips = ERedTips::DailyAdsCoin;
    return red_->GetMatchRedData(daily);
  }

  std::string rootBefore_;
  int32_t interval_ = 0;
  DRedManger* red_ = nullptr;
  LocalServicesOverlay* overlay_ = nullptr;
  UShopCoinAds* coins_ = nullptr;
};

TEST_F(DailyCoinVideoTest, AWatchedVideoPaysAndStartsTheCountdownToTheNext) {
  // The waiting state is checked half a second after the video closes, so a shorter interval could
  // already be over by then.
  ASSERT_GT(interval_, 1);
  EXPECT_TRUE(RedDot());
  EXPECT_TRUE(coins_->CanGetRoot->ActiveSelf());
  const int32_t before = StoringData::GetCoin();
  const int32_t left = MDailyAdsReward::ShareInstance->GetLeftCount();

  coins_->OnClickAds();
  ASSERT_TRUE(LocalAdSdk::IsFullScreenShowing());
  // Just past the 3 s needed for the reward, so closing the video now counts as having watched it.
  Run(3.2);
  Click(*overlay_->AdCloseButton());
  Run(0.5);
  EXPECT_EQ(StoringData::GetCoin(), before + coins_->Value);
  EXPECT_EQ(MDailyAdsReward::ShareInstance->GetLeftCount(), left - 1);
  EXPECT_FALSE(RedDot());
  EXPECT_TRUE(coins_->WaitRoot->ActiveSelf());
  EXPECT_FALSE(coins_->CanGetRoot->ActiveSelf());
  const int32_t wait = MDailyAdsReward::ShareInstance->GetLeftTimet();
  EXPECT_GT(wait, 0);
  EXPECT_LE(wait, interval_);
  // The label shows minutes and seconds of the remaining time; 75 s would read "01:15".
  EXPECT_EQ(coins_->Text_Time->text, engine::Format("{0:D2}:{1:D2}", wait / 60, wait % 60));

  Run(interval_ + 1.5);
  EXPECT_TRUE(RedDot()) << "the next video is waiting";
  EXPECT_TRUE(coins_->CanGetRoot->ActiveSelf());
}

TEST_F(DailyCoinVideoTest, AVideoClosedEarlyPaysNothing) {
  const int32_t before = StoringData::GetCoin();
  const int32_t left = MDailyAdsReward::ShareInstance->GetLeftCount();
  coins_->OnClickAds();
  // One of the three seconds needed, so the close button ends the video before the reward is
  // earned.
  Run(1);
  Click(*overlay_->AdCloseButton());
  // Leaves time for a late payment or countdown to show up before the unchanged values are
  // checked.
  Run(5);
  EXPECT_EQ(StoringData::GetCoin(), before);
  EXPECT_EQ(MDailyAdsReward::ShareInstance->GetLeftCount(), left);
  EXPECT_TRUE(RedDot());
  EXPECT_TRUE(coins_->CanGetRoot->ActiveSelf());
}

}  // namespace
