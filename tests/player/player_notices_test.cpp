// The notices the profile posts on the two event centres.
#include <gtest/gtest.h>

#include "engine/scene.h"
#include "notice_recorder.h"
#include "player_fixture.h"

namespace {

using Posts = std::vector<std::string>;

class PlayerNoticesTest : public PlayerTest {
 protected:
  void SetUp() override {
    // The listener list is static, so whatever an earlier test left in it is dropped before the
    // profile loads.
    PlayerTest::SetUp();
    Vornik::GVNotificationDelegateCenter::removeAllEventListener();
    StoringData::LoadData();
  }
  void TearDown() override {
    // The scene goes first, then the static pointer to its centre is cleared by hand. Left set, it
    // would carry over into a later test that expects no scene centre.
    scene_.reset();
    DAdodaDuda::NotificationDelegateCenter::instance = nullptr;  // it outlives its scene on purpose
    Vornik::GVNotificationDelegateCenter::removeAllEventListener();
    PlayerTest::TearDown();
  }
  DAdodaDuda::NotificationDelegateCenter* MakeSceneCenter() {
    scene_ = std::make_unique<engine::Scene>();
    return scene_->CreateNode("Center")->AddComponent<DAdodaDuda::NotificationDelegateCenter>();
  }
  std::unique_ptr<engine::Scene> scene_;
};

const Posts kNames = {"Key_UpdateCoin", "Key_UpdateRedManager", "Msg_ReflashTool", "Msg_DailyAdsRewardCalc"};

}  // namespace

TEST_F(PlayerNoticesTest, CoinChangeNotifiesBothCentresThenTheRedDots) {
  NoticeRecorder rec(kNames, MakeSceneCenter());
  StoringData::SetValue<int32_t>("Gold", 30, true);
  // 30 - 50 = -20 is held at 0, and the notices still go out. The comparison below checks their
  // order too: static centre, scene centre, red dots last.
  EXPECT_EQ(StoringData::ChangeCoin(-50, true), 0);
  EXPECT_EQ(StoringData::GetCoin(), 0);
  EXPECT_EQ(rec.posts, (Posts{"static Key_UpdateCoin", "scene Key_UpdateCoin", "static Key_UpdateRedManager"}));
}

TEST_F(PlayerNoticesTest, CoinChangeWithoutNotificationOnlyTellsTheRedDots) {
  NoticeRecorder rec(kNames, MakeSceneCenter());
  StoringData::ChangeCoin(10, false);
  EXPECT_EQ(rec.posts, (Posts{"static Key_UpdateRedManager"}));
}

TEST_F(PlayerNoticesTest, CoinChangeBeforeTheSceneCentreExists) {
  // With the static instance null, the coin change has to leave out the scene post and still tell
  // the red dots.
  NoticeRecorder rec(kNames);
  StoringData::ChangeCoin(10, true);
  EXPECT_EQ(rec.posts, (Posts{"static Key_UpdateCoin", "static Key_UpdateRedManager"}));
}

TEST_F(PlayerNoticesTest, ListenersSeeTheSavedBalance) {
  NoticeRecorder rec(kNames);
  std::string doc;
  // Each post overwrites doc, so the text checked is the one seen at the last post: ChangeCoin has
  // to save before that.
  rec.onStatic = [&](const Vornik::Notification&) { doc = Document(); };
  StoringData::ChangeCoin(42, true);
  EXPECT_NE(doc.find("42"), std::string::npos);
}

TEST_F(PlayerNoticesTest, OtherProfileNotices) {
  NoticeRecorder rec(kNames, MakeSceneCenter());
  std::shared_ptr<Hashtable> toolData;
  // The shared pointer keeps the notice's table alive after the post. It names the stock key
  // "ToolBomb", not the plain "Bomb".
  rec.onStatic = [&](const Vornik::Notification& n) {
    if (n.name == "Msg_ReflashTool") toolData = n.data;
  };
  StoringData::ChangeToolValue(EObjectType::Bomb, 1);
  ASSERT_NE(toolData, nullptr);
  EXPECT_EQ(toolData->Get<std::string>("ReflashTool"), "ToolBomb");
  StoringData::SetRedClick("shop");
  StoringData::RecordDailyAdsReward();
  EXPECT_EQ(rec.posts, (Posts{"static Msg_ReflashTool", "static Key_UpdateRedManager", "static Msg_DailyAdsRewardCalc"}));
  EXPECT_EQ(StoringData::GetDailyAdsReward().Value, 1);
}
