#pragma once
// The scene's event centre: a component of the game scene, one instance, reached through
// DefaultCenter(). It carries the board, screen-flow and display messages.
//
// Rules: a name is registered once a list exists for it, even an empty one. Adding an equal
// listener twice keeps one entry. Dispatch calls the name's listeners in registration order, in
// the poster's call; an unregistered name writes "Notify list not found in dispatchEvent: <name>".
// The list of a name must not change while that name is dispatched: if it does, the dispatch stops
// with CollectionModifiedError before the next listener, and the error reaches the poster (as does
// any error a listener throws). Posts may nest.
//
// Set in Awake; destruction unregisters every name and clears `instance` (when it is still this
// centre), so that nobody posts to a centre that is gone.
#include <cstdint>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/component.h"
#include "flow/notification.h"

namespace DAdodaDuda {

class CollectionModifiedError : public std::logic_error {
 public:
  using std::logic_error::logic_error;
};

class NotificationDelegateCenter : public engine::Component {
 public:
  static NotificationDelegateCenter* DefaultCenter() { return instance; }

  void addEventListener(const std::string& name, const OnNotificationDelegate& listener);
  void removeEventListener(const std::string& name, const OnNotificationDelegate& listener);
  void removeEventListener(const std::string& name);
  void removeAllEventListener();
  void dispatchEvent(const std::string& name, const Notification& notification);
  void dispatchEvent(const std::string& name, std::shared_ptr<Hashtable> data = nullptr);
  bool hasEventListener(const std::string& name) const;

  // Number of listeners of the name (0 also when it is not registered).
  int ListenerCount(const std::string& name) const;

  void Awake() override;
  void Start() override {}
  void OnDestroy() override;

  static NotificationDelegateCenter* instance;

 private:
  struct ListenerList {
    std::vector<std::shared_ptr<const OnNotificationDelegate>> items;
    uint64_t version = 0;  // changes with every add and remove
  };
  // Lists are shared with a running dispatch, which keeps walking the list it started with even
  // when the name is unregistered meanwhile.
  std::unordered_map<std::string, std::shared_ptr<ListenerList>> eventListerners;
};

}  // namespace DAdodaDuda
