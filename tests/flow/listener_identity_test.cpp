#include <gtest/gtest.h>

#include <string>

#include "flow/hashtable.h"
#include "flow/notification.h"

using DAdodaDuda::Notification;
using DAdodaDuda::OnNotificationDelegate;

namespace {

struct Owner {
  int calls = 0;
  void A(const Notification&) { ++calls; }
  void B(const Notification&) { ++calls; }
  virtual void V(const Notification&) { ++calls; }
  virtual ~Owner() = default;
};

TEST(ListenerIdentityTest, EqualExactlyForTheSameOwnerAndHandler) {
  Owner x, y;
  struct Case {
    const char* what;
    OnNotificationDelegate a, b;
    bool equal;
  } cases[] = {
      {"same member", {&x, &Owner::A}, {&x, &Owner::A}, true},
      {"same virtual member", {&x, &Owner::V}, {&x, &Owner::V}, true},
      {"other member", {&x, &Owner::A}, {&x, &Owner::B}, false},
      {"other owner", {&x, &Owner::A}, {&y, &Owner::A}, false},
      {"same name", {&x, "refresh", [](const Notification&) {}}, {&x, "refresh", nullptr}, true},
      {"other name", {&x, "refresh", nullptr}, {&x, "reload", nullptr}, false},
      {"name against member", {&x, "A", nullptr}, {&x, &Owner::A}, false},
  };
  for (const Case& c : cases) EXPECT_EQ(c.a == c.b, c.equal) << c.what;
  OnNotificationDelegate call(&x, &Owner::A);
  call(Notification(nullptr, "n"));
  EXPECT_EQ(x.calls, 1);
}

TEST(HashtableTest, TypedReadsFailClearly) {
  Hashtable t;
  t.Set("Title", "007");
  t.Set("time", 0.5f);
  EXPECT_EQ(t.Get<std::string>("Title"), "007");
  EXPECT_EQ(t.Get<float>("time"), 0.5f);
  EXPECT_EQ(t.TryGet<int32_t>("time"), nullptr);
  EXPECT_EQ(t.TryGet<float>("Root"), nullptr);
  EXPECT_THROW(t.Get<int32_t>("time"), HashtableError);
  try {
    t.Get<std::string>("Root");
    ADD_FAILURE() << "no error";
  } catch (const HashtableError& e) {
    EXPECT_NE(std::string(e.what()).find("\"Root\" is missing"), std::string::npos);
  }
}

}  // namespace
