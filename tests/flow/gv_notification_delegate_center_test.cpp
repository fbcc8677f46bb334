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

class StaticCenterTest : public ::testing::Test {
 protected:
  void SetUp() override { GVNotificationDelegateCenter::removeAllEventListener(); }
  void TearDown() override { GVNotificationDelegateCenter::removeAllEventListener(); }
  engine::LogCapture log;
  std::vector<std::string> calls;
  GVOnNotificationDelegate Recorder(const char* name) {
    return GVOnNotificationDelegate(this, name, [this, name](const Notification&) { calls.push_back(name); });
  }
};

TEST_F(StaticCenterTest, UnregisteredNameReturnsFalseSilently) {
  EXPECT_FALSE(GVNotificationDelegateCenter::dispatchEvent(MsgEvent::Key_UpdateRedTips));
  EXPECT_TRUE(log.Lines().empty());
  GVNotificationDelegateCenter::addEventListener(MsgEvent::Key_UpdateRedTips, Recorder("a"));
  GVNotificationDelegateCenter::removeEventListener(MsgEvent::Key_UpdateRedTips, Recorder("a"));
  EXPECT_TRUE(GVNotificationDelegateCenter::dispatchEvent(MsgEvent::Key_UpdateRedTips));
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
  GVNotificationDelegateCenter::dispatchEvent(name);
  EXPECT_EQ(calls, (std::vector<std::string>{"first", "leaves", "last"}));
  calls.clear();
  GVNotificationDelegateCenter::dispatchEvent(name);
  EXPECT_EQ(calls, (std::vector<std::string>{"first", "skipped", "last"}));
}

TEST_F(StaticCenterTest, PayloadTableTravelsWithTheMessage) {
  int32_t left = -1;
  GVNotificationDelegateCenter::addEventListener(MsgEvent::Msg_UpdateDailyAdsReward,
                                                 GVOnNotificationDelegate(this, "read", [&](const Notification& n) {
                                                   if (const int32_t* t = n.data->TryGet<int32_t>("LeftTime")) left = *t;
                                                 }));
  auto table = std::make_shared<Hashtable>();
  table->Set("LeftCount", int32_t{2});
  GVNotificationDelegateCenter::dispatchEvent(MsgEvent::Msg_UpdateDailyAdsReward, table);
  EXPECT_EQ(left, -1);  // absent: ignored
  table->Set("LeftTime", int32_t{59});
  GVNotificationDelegateCenter::dispatchEvent(MsgEvent::Msg_UpdateDailyAdsReward, table);
  EXPECT_EQ(left, 59);
}

}  // namespace
