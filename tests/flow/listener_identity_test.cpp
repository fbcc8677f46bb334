/*
 * Covers the value types behind notifications: when two delegates count as the same listener, and
 * how typed reads from a message table behave. Get throws an error naming the key, while TryGet
 * answers null for a missing key or another type. Reads through a message follow the same rules,
 * even when it carries no table.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "flow/hashtable.h"
#include "flow/notification.h"

using DAdodaDuda::Notification;
using DAdodaDuda::OnNotificationDelegate;

namespace {

// V is virtual so that pointers to virtual members are compared too; the other two have identical
// bodies and must still count as different handlers.
struct Owner {
  int calls = 0;
  void A(const Notification&) { ++calls; }
  void B(const Notification&) { ++calls; }
  virtual void V(const Notification&) { ++calls; }
  virtual ~Owner() = default;
};

// A delegate is identified by its owner plus either a member pointer or a text name. The callback
// itself plays no part, so a null one equals a real one under the same name, and the name "A" does
// not equal the member A.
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
  const char* none = nullptr;
  t.Set("TopRoot", none);  // a null text is an empty one, not a crash
  EXPECT_EQ(t.Get<std::string>("TopRoot"), "");
  EXPECT_EQ(t.Get<std::string>("Title"), "007");
  EXPECT_EQ(t.Get<float>("time"), 0.5f);
  // There is no conversion between number types: a stored float is not readable as an integer.
  EXPECT_EQ(t.TryGet<int32_t>("time"), nullptr);
  EXPECT_EQ(t.TryGet<float>("Root"), nullptr);
  EXPECT_THROW(t.Get<int32_t>("time"), HashtableError);
  try {
    t.Get<std::string>("Root");
    // Reached only if Get returns, which would mean that the missing key went unnoticed.
    ADD_FAILURE() << "no error";
  } catch (const HashtableError& e) {
    EXPECT_NE(std::string(e.what()).find("\"Root\" is missing"), std::string::npos);
  }
}

TEST(HashtableTest, MessageWithoutTableFailsClearly) {
  // Read through the message, a key of a message posted without a table is missing like any other.
  Notification bare(nullptr, "doSelectLevel");
  EXPECT_EQ(bare.TryGet<int32_t>("level"), nullptr);
  try {
    bare.Get<int32_t>("level");
    ADD_FAILURE() << "no error";
  } catch (const HashtableError& e) {
    EXPECT_NE(std::string(e.what()).find("\"level\" is missing"), std::string::npos) << e.what();
    // The error also names the message, so a log line shows which post lacked the key.
    EXPECT_NE(std::string(e.what()).find("doSelectLevel"), std::string::npos) << e.what();
  }
  auto table = std::make_shared<Hashtable>();
  table->Set("level", int32_t{4});
  Notification full(nullptr, "doSelectLevel", table);
  EXPECT_EQ(full.Get<int32_t>("level"), 4);
  EXPECT_EQ(*full.TryGet<int32_t>("level"), 4);
  EXPECT_THROW(full.Get<float>("level"), HashtableError);
}

}  // namespace
