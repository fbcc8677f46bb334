// The daily coin video countdown, driven by a fixed frame step with the clock following game time.
#include <gtest/gtest.h>

#include "catalogue/d_data_manager.h"
#include "engine/scene.h"
#include "player/m_daily_ads_reward.h"
#include "notice_recorder.h"
#include "player_fixture.h"

namespace {

using Posts = std::vector<std::string>;

class MDailyAdsRewardTest : public PlayerTest {
 protected:
  void SetUp() override {
    PlayerTest::SetUp();
    Vornik::GVNotificationDelegateCenter::removeAllEventListener();
    DDataManager::Data = std::make_unique<DDataConfigure>();
    DDataManager::Data->DailyAdsRewardMaxCount = 3;
    DDataManager::Data->DailyAdsRewardInterval = 600;
    StoringData::LoadData();
    start_ = NowSeconds();
    recorder_ = std::make_unique<NoticeRecorder>(Posts{"Msg_UpdateDailyAdsReward", "Key_UpdateRedManager"});
    recorder_->onStatic = [this](const Vornik::Notification& n) {
      std::string& last = recorder_->posts.back();
      last = std::to_string(frame_) + " " + n.name;
      if (n.name == "Msg_UpdateDailyAdsReward")
        last += " " + std::to_string(n.data->Get<int32_t>("LeftCount")) + "/" +
                std::to_string(n.data->Get<int32_t>("LeftTime"));
    };
  }
  void TearDown() override {
    scene_.reset();
    recorder_.reset();
    DDataManager::Data.reset();
    Vornik::GVNotificationDelegateCenter::removeAllEventListener();
    PlayerTest::TearDown();
  }
  MDailyAdsReward* Make() {
    scene_ = std::make_unique<engine::Scene>();
    return scene_->CreateNode("DailyAds")->AddComponent<MDailyAdsReward>();
  }
  // Steps 60 frames a second; during frame k the local clock shows the whole seconds of k / 60.
  void Frames(int n) {
    for (int i = 0; i < n; ++i) {
      ++frame_;
      now_ = QZHelper::ConvertLongToDateTime(start_ + frame_ / 60);
      scene_->Step(1.0f / 60);
    }
  }
  const Posts& posts() const { return recorder_->posts; }

  std::unique_ptr<engine::Scene> scene_;
  std::unique_ptr<NoticeRecorder> recorder_;
  int32_t start_ = 0;
  int frame_ = 0;
};

}  // namespace

TEST_F(MDailyAdsRewardTest, CountsDownOncePerSecondUntilAVideoIsAllowed) {
  StoringData::GetDailyAdsReward() = {1, NowSeconds() - 595};
  MDailyAdsReward* ads = Make();
  EXPECT_EQ(ads->GetLeftCount(), 0);  // nothing computed before the first frame
  Frames(60 * 8);
  EXPECT_EQ(posts(), (Posts{"1 Msg_UpdateDailyAdsReward 2/5", "61 Msg_UpdateDailyAdsReward 2/4",
                            "121 Msg_UpdateDailyAdsReward 2/3", "181 Msg_UpdateDailyAdsReward 2/2",
                            "241 Msg_UpdateDailyAdsReward 2/1", "301 Msg_UpdateDailyAdsReward 2/0",
                            "361 Key_UpdateRedManager"}));
  EXPECT_EQ(ads->GetLeftCount(), 2);
  EXPECT_EQ(ads->GetLeftTimet(), 0);
}

TEST_F(MDailyAdsRewardTest, TheSpecimenCountdownStartsAt500) {
  StoringData::GetDailyAdsReward() = {1, NowSeconds() - 100};
  Make();
  Frames(60 * 3);
  EXPECT_EQ(posts(), (Posts{"1 Msg_UpdateDailyAdsReward 2/500", "61 Msg_UpdateDailyAdsReward 2/499",
                            "121 Msg_UpdateDailyAdsReward 2/498"}));
}

TEST_F(MDailyAdsRewardTest, RunsThatEndAtOnce) {
  struct Case {
    const char* name;
    DDailyAdsReward record;
    const char* first;
  } cases[] = {
      {"all watched today", {3, 0}, "1 Msg_UpdateDailyAdsReward 0/0"},  // LeftTime keeps its previous 0
      {"never watched", {0, 0}, "1 Msg_UpdateDailyAdsReward 3/0"},
      {"long ago", {2, 1000}, "1 Msg_UpdateDailyAdsReward 1/0"},
  };
  for (const Case& c : cases) {
    recorder_->posts.clear();
    frame_ = 0;
    StoringData::GetDailyAdsReward() = c.record;
    Make();
    Frames(60 * 3);
    EXPECT_EQ(posts(), (Posts{c.first, "61 Key_UpdateRedManager"})) << c.name;
  }
}

TEST_F(MDailyAdsRewardTest, AWatchedVideoStartsAnotherRunBesideTheFirst) {
  StoringData::GetDailyAdsReward() = {1, NowSeconds() - 597};
  Make();
  Frames(60);  // first run: 3, then 2 at frame 61
  StoringData::RecordDailyAdsReward();  // now 2 watched, the last one just now
  Frames(60 * 2 + 1);
  EXPECT_EQ(posts(), (Posts{"1 Msg_UpdateDailyAdsReward 2/3", "60 Msg_UpdateDailyAdsReward 1/600",
                            "61 Msg_UpdateDailyAdsReward 1/600", "120 Msg_UpdateDailyAdsReward 1/599",
                            "121 Msg_UpdateDailyAdsReward 1/599", "180 Msg_UpdateDailyAdsReward 1/598",
                            "181 Msg_UpdateDailyAdsReward 1/598"}));
}

TEST_F(MDailyAdsRewardTest, ShareInstanceLivesWithTheComponent) {
  MDailyAdsReward* ads = Make();
  EXPECT_EQ(MDailyAdsReward::ShareInstance, ads);
  scene_.reset();
  EXPECT_EQ(MDailyAdsReward::ShareInstance, nullptr);
}

TEST_F(MDailyAdsRewardTest, AllWatchedKeepsTheLeftTimeOfTheRunBefore) {
  // A run counting down (500 s left); then the last video of the day is watched 100 s after the
  // one before: the next run says 0 left and keeps the 500 it had shown, not 600 nor 0.
  StoringData::GetDailyAdsReward() = {2, NowSeconds() - 100};
  MDailyAdsReward* ads = Make();
  Frames(1);
  ASSERT_EQ(ads->GetLeftTimet(), 500);
  StoringData::GetDailyAdsReward().Value = 3;
  ads->Ie_Update();  // the new run's first step comes at once
  EXPECT_EQ(posts().back(), "1 Msg_UpdateDailyAdsReward 0/500");
  EXPECT_EQ(ads->GetLeftCount(), 0);
  EXPECT_EQ(ads->GetLeftTimet(), 500);
}
