#pragma once
// The shape shared by the message records and listeners of the two event centres. Each centre has
// its own record and listener types (DAdodaDuda::Notification, Vornik::Notification); see
// flow/notification.h and flow/gv_notification.h.
//
// A listener is identified by (owner, handler): two listeners made separately for the same owner
// and the same handler are equal, which is how a component removes the listener it added.
//
//   center.addEventListener(MsgTag::doGameStart, OnNotificationDelegate(this, &UIHUD::doGameStart));
//   center.removeEventListener(MsgTag::doGameStart, OnNotificationDelegate(this, &UIHUD::doGameStart));
//
// A handler that is not a member function names itself: OnNotificationDelegate(this, "refresh",
// [this](const Notification& n) { ... }).
#include <array>
#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeindex>
#include <utility>

#include "flow/hashtable.h"

namespace engine {
class Component;
}

template <class Tag>
struct BasicNotification {
  engine::Component* sender = nullptr;  // every post in the game leaves it empty
  std::string name;
  std::shared_ptr<Hashtable> data;  // may be absent

  BasicNotification(engine::Component* sender_, std::string name_) : sender(sender_), name(std::move(name_)) {}
  BasicNotification(engine::Component* sender_, std::string name_, std::shared_ptr<Hashtable> data_)
      : sender(sender_), name(std::move(name_)), data(std::move(data_)) {}

  // Payload reads that also cover a message posted without a table: Get throws HashtableError
  // (naming the message and the key) where data->Get would follow a null pointer; TryGet gives
  // nullptr.
  template <class T>
  const T& Get(std::string_view key) const {
    if (!data)
      throw HashtableError("Message \"" + name + "\" has no data: key \"" + std::string(key) + "\" is missing");
    return data->template Get<T>(key);
  }
  template <class T>
  const T* TryGet(std::string_view key) const {
    return data ? data->template TryGet<T>(key) : nullptr;
  }
};

template <class Record>
class BasicNotificationDelegate {
 public:
  using Handler = std::function<void(const Record&)>;

  // A member function of the owner.
  template <class Owner>
  BasicNotificationDelegate(Owner* owner, void (Owner::*handler)(const Record&))
      : owner_(owner), kind_(typeid(handler)), call_([owner, handler](const Record& n) { (owner->*handler)(n); }) {
    static_assert(sizeof(handler) <= sizeof(key_), "member function pointer larger than expected");
    std::memcpy(key_.data(), &handler, sizeof(handler));
  }

  // Any callable, identified by the owner and the handler's name.
  BasicNotificationDelegate(const void* owner, std::string_view handlerName, Handler handler)
      : owner_(owner), kind_(typeid(NamedHandler)), name_(handlerName), call_(std::move(handler)) {}

  void operator()(const Record& n) const {
    if (call_) call_(n);
  }

  const void* Owner() const { return owner_; }

  bool operator==(const BasicNotificationDelegate& other) const {
    return owner_ == other.owner_ && kind_ == other.kind_ && key_ == other.key_ && name_ == other.name_;
  }

 private:
  struct NamedHandler {};

  const void* owner_ = nullptr;
  std::type_index kind_;
  std::array<unsigned char, 2 * sizeof(void*)> key_{};
  std::string name_;
  Handler call_;
};
