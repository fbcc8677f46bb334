/*
 * Checks the static notification centre, whose listener registry is shared by the whole process.
 * The tests register named delegates, dispatch a message and compare the recorded calls. They pin
 * down what happens when the list changes during a dispatch: an appended listener is still
 * reached, and a removal shifts the rest so that one is passed over.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/log.h"
#include "flow/gv_notification_delegate_center.h"
#include "flow/msg_event.h"

using Vornik::GVNotificationDelegateCenter;
using Vornik::GVOnNotificationDelegate;
using Vornik::Notification;

namespace {

// The delegates hold a pointer to the fixture and the registry outlives it, so the registry is
// emptied both before and after each test.
class StaticCenterTest : public ::testing::Test {
 protected:
  void SetUp() override { GVNotificationDelegateCenter::removeAllEventListener(); }
  void TearDown() override { GVNotificationDelegateCenter::removeAllEventListener(); }
  engine::LogCapture log;
  std::vector<std::string> calls;
  // Two results with the same name compare equal, since the owner and the name form the identity;
  // a fresh one can therefore remove an earlier one. The lambda keeps the raw name pointer, which
  // is fine for the string literals passed here.
  GVOnNotificationDelegate Recorder(const char* name) {
    return GVOnNotificationDelegate(this, name, [this, name](const Notification&) { calls.push_back(name); });
  }
};

TEST_F(StaticCenterTest, UnregisteredNameReturnsFalseSilently) {
  EXPECT_FALSE(GVNotificationDelegateCenter::dispatchEvent(MsgEvent::Key_UpdateRedTips));
  EXPECT_TRUE(log.Lines().empty());
  GVNotificationDelegateCenter::addEventListener(MsgEvent::Key_UpdateRedTips, Recorder("a"));
  GVNotificationDelegateCenter::removeEventListener(MsgEvent::Key_UpdateRedTips, Recorder("a"));
  // The result tells whether the name is known, not whether anybody was called: removing the last
  // listener leaves an empty list behind, and the dispatch still returns true.
  EXPECT_TRUE(GVNotificationDelegateCenter::dispatchEvent(MsgEvent::Key_UpdateRedTips));
  // Removing by name empties the list as well but keeps the name registered.
  GVNotificationDelegateCenter::removeEventListener(MsgEvent::Key_UpdateRedTips);
  EXPECT_TRUE(GVNotificationDelegateCenter::hasEventListener(MsgEvent::Key_UpdateRedTips));
  EXPECT_TRUE(calls.empty());
}

TEST_F(StaticCenterTest, ListenerAppendedDuringDispatchIsCalledInIt) {
  const std::string& name = MsgEvent::Key_UpdateRedManager;
  GVNotificationDelegateCenter::addEventListener(name, GVOnNotificationDelegate(this, "adds", [&](const Notification&) {
    calls.push_back("adds");
    GVNotificationDelegateCenter::addEventListener(name, Recorder("added"));
  }));
  // The loop has to look at the current length of the list, otherwise the entry appended by the
  // first listener would wait for the next dispatch.
  EXPECT_TRUE(GVNotificationDelegateCenter::dispatchEvent(name));
  EXPECT_EQ(calls, (std::vector<std::string>{"adds", "added"}));
  calls.clear();
  // The added listener is an equal pair the second time: still one entry.
  GVNotificationDelegateCenter::dispatchEvent(name);
  EXPECT_EQ(calls, (std::vector<std::string>{"adds", "added"}));
}

TEST_F(StaticCenterTest, ListenerRemovingItselfMakesTheNextOneBeSkipped) {
  const std::string& name = MsgEvent::Msg_UpdateDailyAdsReward;
  GVNotificationDelegateCenter::addEventListener(name, Recorder("first"));
  GVNotificationDelegateCenter::addEventListener(name, GVOnNotificationDelegate(this, "leaves", [&](const Notification&) {
    calls.push_back("leaves");
    GVNotificationDelegateCenter::removeEventListener(name, GVOnNotificationDelegate(this, "leaves", nullptr));
  }));
  GVNotificationDelegateCenter::addEventListener(name, Recorder("skipped"));
  GVNotificationDelegateCenter::addEventListener(name, Recorder("last"));
  // The list is first, leaves, skipped, last at indices 0 to 3. When index 1 removes itself,
  // "skipped" slides into index 1 while the loop moves on to index 2, which is now "last". The
  // second dispatch runs over the three that remain.
  GVNotificationDelegateCenter::dispatchEvent(name);
  EXPECT_EQ(calls, (std::vector<std::string>{"first", "leaves", "last"}));
  calls.clear();
  GVNotificationDelegateCenter::dispatchEvent(name);
  EXPECT_EQ(calls, (std::vector<std::string>{"first", "skipped", "last"}));
}

TEST_F(StaticCenterTest, PayloadTableTravelsWithTheMessage) {
  // The listener keeps what it was handed: the very table (shared, not a copy), the name and the
  // empty sender; a post without a table hands over none.
  std::vector<Notification> seen;
  GVNotificationDelegateCenter::addEventListener(
      MsgEvent::Msg_UpdateDailyAdsReward,
      GVOnNotificationDelegate(this, "keep", [&](const Notification& n) { seen.push_back(n); }));
  auto table = std::make_shared<Hashtable>();
  table->Set("LeftCount", int32_t{2});
  GVNotificationDelegateCenter::dispatchEvent(MsgEvent::Msg_UpdateDailyAdsReward, table);
  GVNotificationDelegateCenter::dispatchEvent(MsgEvent::Msg_UpdateDailyAdsReward);
  // ASSERT stops the test here on a wrong count, because the lines below index into seen.
  ASSERT_EQ(seen.size(), 2u);
  EXPECT_EQ(seen[0].data.get(), table.get());
  EXPECT_EQ(seen[0].name, MsgEvent::Msg_UpdateDailyAdsReward);
  EXPECT_EQ(seen[0].sender, nullptr);
  table->Set("LeftTime", int32_t{59});  // a change after the post shows through the shared table
  EXPECT_EQ(seen[0].Get<int32_t>("LeftTime"), 59);
  EXPECT_EQ(seen[0].Get<int32_t>("LeftCount"), 2);
  EXPECT_EQ(seen[1].data, nullptr);
  EXPECT_EQ(seen[1].TryGet<int32_t>("LeftCount"), nullptr);
}

}  // namespace
