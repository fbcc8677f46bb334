/*
 * Drives the red dots from the countdown values to the visible node. A test writes the count and
 * the time into the countdown service's table and posts an update; the manager then rebuilds its
 * list of active notices, and each dot shows or hides its node by comparing its own notices with
 * that list. All of this happens inside the post, so results are checked without another scene
 * step. The dots do need one step after they are made, before the first post. The event centre is
 * static and is cleared around each scene test.
 */
#include <gtest/gtest.h>

#include "engine/log.h"
#include "engine/scene.h"
#include "flow/gv_notification_delegate_center.h"
#include "flow/hashtable.h"
#include "player/d_red_manger.h"
#include "player/m_daily_ads_reward.h"
#include "player/u_red.h"

namespace {

// Level says how many entries of the list a comparison asks for; 0 means the kind alone. It is
// passed separately from the list, so a notice can ask for more entries than it holds.
DRedData Notice(ERedTips tips, int32_t level = 0, std::vector<std::string> list = {}) {
  DRedData d;
  d.RedTips = tips;
  d.Level = level;
  d.ListData = std::move(list);
  return d;
}

class RedDotTest : public ::testing::Test {
 protected:
  void SetUp() override {
    engine::Log::SetStderr(false);
    Vornik::GVNotificationDelegateCenter::removeAllEventListener();
    // The countdown service sits on an inactive node: it exists, but its routine never runs, so the
    // test sets its values.
    Node* adsNode = scene_.CreateNode("DailyAds");
    // Deactivated before the component is added, so the service never gets a chance to start.
    adsNode->SetActive(false);
    ads_ = adsNode->AddComponent<MDailyAdsReward>();
    manager_ = scene_.CreateNode("Red")->AddComponent<DRedManger>();
  }
  // Runs while scene_ still exists, so no listener of this scene is left registered once its
  // components are gone.
  void TearDown() override { Vornik::GVNotificationDelegateCenter::removeAllEventListener(); }
  using Node = engine::Node;

  URed* MakeDot(std::vector<DRedData> notices) {
    URed* dot = scene_.CreateNode("Dot")->AddComponent<URed>();
    dot->ListRedData = std::move(notices);
    return dot;
  }
  // Both values are set before the post, because the manager reads them while it handles the
  // event.
  void SetCountdown(int32_t count, int32_t time) {
    ads_->hashtable->Set("LeftCount", count);
    ads_->hashtable->Set("LeftTime", time);
    Vornik::GVNotificationDelegateCenter::dispatchEvent("Key_UpdateRedManager");
  }

  engine::Scene scene_;
  MDailyAdsReward* ads_ = nullptr;
  DRedManger* manager_ = nullptr;
};

}  // namespace

// Equals is not symmetric: shopA.Equals(kindOnly) is true and kindOnly.Equals(shopA) is false.
// Code that calls it has to put the notice that sets the demands in the argument.
TEST(DRedDataTest, EqualsIsDirectedByTheArgumentsLevel) {
  DRedData kindOnly = Notice(ERedTips::DailyAdsCoin);
  DRedData shopA = Notice(ERedTips::DailyAdsCoin, 1, {"shop", "a"});
  DRedData shopB = Notice(ERedTips::DailyAdsCoin, 2, {"shop", "b"});
  DRedData tooDeep = Notice(ERedTips::DailyAdsCoin, 3, {"shop", "a"});
  DRedData none = Notice(ERedTips::None);
  struct Case {
    const DRedData* self;
    const DRedData* other;
    bool equal;
  } cases[] = {
      {&kindOnly, &shopA, false},  // the argument asks for one qualifier that kindOnly lacks
      {&shopA, &kindOnly, true},   // the argument's level 0: the kind alone
      {&shopA, &shopB, false},     // two qualifiers asked, the second differs
      {&shopB, &shopA, true},      // one qualifier asked, equal
      {&shopA, &tooDeep, false},   // more qualifiers asked than either has
      {&kindOnly, &none, false},
      {&kindOnly, nullptr, false},
  };
  for (const Case& c : cases) EXPECT_EQ(c.self->Equals(c.other), c.equal) << c.self->Dump() << " / " << (c.other ? c.other->Dump() : "null");
}

TEST_F(RedDotTest, DailyCoinDotFollowsTheCountdown) {
  URed* dot = MakeDot({Notice(ERedTips::DailyAdsCoin)});
  scene_.Step(1.0f / 60);
  EXPECT_FALSE(dot->GetNode().ActiveSelf());  // before the countdown has run: 0 / 0
  struct Case {
    int32_t count, time;
    bool shown;
  } cases[] = {{2, 0, true}, {2, 35, false}, {0, 0, false}, {0, -5, false}, {1, -3, true}, {3, 1, false}};
  // The dot shows when the count is above 0 and the time is 0 or less. So 1 / -3 shows, 0 / -5 has
  // nothing to collect, and 3 / 1 still has a second to wait. One dot goes through all the rows,
  // which tests hiding as well as showing.
  for (const Case& c : cases) {
    SetCountdown(c.count, c.time);
    EXPECT_EQ(dot->GetNode().ActiveSelf(), c.shown) << c.count << "/" << c.time;
  }
}

TEST_F(RedDotTest, ADotShowsWhenAnyOfItsNoticesIsActive) {
  URed* none = MakeDot({Notice(ERedTips::None)});
  URed* both = MakeDot({Notice(ERedTips::None), Notice(ERedTips::DailyAdsCoin)});
  // The dot's notice is the argument of the comparison and asks for one qualifier. The other way
  // round, the game's level 0 would match the kind alone and this dot would show.
  URed* qualified = MakeDot({Notice(ERedTips::DailyAdsCoin, 1, {"shop"})});  // the game's notice has none
  scene_.Step(1.0f / 60);
  SetCountdown(2, 0);
  EXPECT_FALSE(none->GetNode().ActiveSelf());
  EXPECT_TRUE(both->GetNode().ActiveSelf());
  EXPECT_FALSE(qualified->GetNode().ActiveSelf());
}

TEST_F(RedDotTest, ManagerLookupsAndReplacement) {
  scene_.Step(1.0f / 60);
  SetCountdown(2, 0);
  DRedData ask = Notice(ERedTips::DailyAdsCoin);
  EXPECT_TRUE(manager_->GetMatchRedData(ask));
  EXPECT_EQ(manager_->GetRedData(ask), 1);
  // -1 stands for no match, which keeps it apart from a stored value of 0.
  EXPECT_EQ(manager_->GetRedData(Notice(ERedTips::None)), -1);

  // The same notice object set again replaces its entry; an equal but different object is a new key.
  auto mine = std::make_shared<DRedData>(Notice(ERedTips::DailyAdsCoin));
  manager_->SetRedData(mine, 0);
  manager_->SetRedData(mine, 5);
  // One entry is the manager's own from the countdown, the other is mine. Entries are told apart
  // by object, while lookups go by Equals.
  EXPECT_EQ(manager_->Dict_Data.size(), 2u);
  EXPECT_EQ(manager_->Dict_Data.back().second, 5);
  EXPECT_EQ(manager_->GetRedData(ask), 1);  // the first equal entry counts
  SetCountdown(0, 0);                        // recomputed from scratch
  // The entry set by hand is gone too: a recomputation clears the whole list, so a notice set from
  // outside lasts only until the next update.
  EXPECT_TRUE(manager_->Dict_Data.empty());
}

TEST_F(RedDotTest, DumpAfterRecomputation) {
  manager_->flag_dump = true;
  scene_.Step(1.0f / 60);
  // Capture starts after the first step, so only the dump caused by the countdown update is
  // compared.
  engine::LogCapture log;
  SetCountdown(2, 0);
  EXPECT_EQ(log.Texts(), (std::vector<std::string>{"DRedManger Dump", "DailyAdsCoin Level:0 Value:1"}));
  DRedData q = Notice(ERedTips::DailyAdsCoin, 2, {"a", "b"});
  // The qualifiers follow the level number directly, and each one is followed by a space, the last
  // included.
  EXPECT_EQ(q.Dump(), "DailyAdsCoin Level:2a b ");
}

TEST_F(RedDotTest, AddListDataAppendsOrReplacesQualifiers) {
  URed* dot = MakeDot({Notice(ERedTips::DailyAdsCoin, 0, {"x"}), Notice(ERedTips::None)});
  // False appends to the list of every notice of the dot; true, further down, empties the list
  // first.
  dot->AddListData("shop", false);
  EXPECT_EQ(dot->ListRedData[0].ListData, (std::vector<std::string>{"x", "shop"}));
  EXPECT_EQ(dot->ListRedData[1].ListData, (std::vector<std::string>{"shop"}));
  dot->AddListData("bag", true);
  EXPECT_EQ(dot->ListRedData[0].ListData, (std::vector<std::string>{"bag"}));
}

TEST_F(RedDotTest, DestroyedDotStopsListening) {
  URed* dot = MakeDot({Notice(ERedTips::DailyAdsCoin)});
  scene_.Step(1.0f / 60);
  int before = Vornik::GVNotificationDelegateCenter::ListenerCount("Key_UpdateRedTips");
  scene_.Destroy(&dot->GetNode());
  // Destroy is carried out during the step, so the listeners are counted after it. Comparing with
  // the earlier count leaves room for other listeners of the same event.
  scene_.Step(1.0f / 60);
  EXPECT_EQ(Vornik::GVNotificationDelegateCenter::ListenerCount("Key_UpdateRedTips"), before - 1);
  SetCountdown(2, 0);  // no call into the destroyed dot (ASan would tell)
}
