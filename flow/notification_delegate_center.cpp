/*
 * Keeps one listener list per name and delivers a message by walking that list directly, without
 * copying it. Each list carries a version that adds and removes raise, and a dispatch compares it
 * with the value it started with to notice changes made by its own listeners. Shared ownership
 * keeps both the list and the running listener alive through such changes.
 */
#include "flow/notification_delegate_center.h"

#include <algorithm>

#include "engine/log.h"

namespace DAdodaDuda {

NotificationDelegateCenter* NotificationDelegateCenter::instance = nullptr;

void NotificationDelegateCenter::Awake() { instance = this; }

void NotificationDelegateCenter::OnDestroy() {
  removeAllEventListener();
  // A pointer to a destroyed centre would be a dangling one; callers that may run without a centre
  // test DefaultCenter() and skip their call.
  if (instance == this) instance = nullptr;
}

void NotificationDelegateCenter::addEventListener(const std::string& name, const OnNotificationDelegate& listener) {
  auto& list = eventListerners[name];
  if (!list) list = std::make_shared<ListenerList>();
  // An equal listener returns before the version changes, so adding it again during a dispatch
  // does not disturb that dispatch.
  for (const auto& item : list->items)
    if (*item == listener) return;
  list->items.push_back(std::make_shared<const OnNotificationDelegate>(listener));
  ++list->version;
}

void NotificationDelegateCenter::removeEventListener(const std::string& name, const OnNotificationDelegate& listener) {
  auto it = eventListerners.find(name);
  if (it == eventListerners.end()) return;
  auto& items = it->second->items;
  auto found = std::find_if(items.begin(), items.end(), [&](const auto& item) { return *item == listener; });
  if (found == items.end()) return;
  items.erase(found);
  ++it->second->version;
}

// The emptied list stays in the map, so hasEventListener still answers true while ListenerCount
// gives 0.
void NotificationDelegateCenter::removeEventListener(const std::string& name) {
  auto it = eventListerners.find(name);
  if (it == eventListerners.end()) return;
  it->second->items.clear();
  ++it->second->version;
}

// Drops the names themselves and leaves the versions alone, so a running dispatch finishes its
// held list without an error.
void NotificationDelegateCenter::removeAllEventListener() { eventListerners.clear(); }

void NotificationDelegateCenter::dispatchEvent(const std::string& name, const Notification& notification) {
  auto it = eventListerners.find(name);
  if (it == eventListerners.end()) {
    engine::Log::I("Notify list not found in dispatchEvent: {0}", name);
    return;
  }
  std::shared_ptr<ListenerList> list = it->second;
  const uint64_t version = list->version;
  for (size_t i = 0; i < list->items.size(); ++i) {
    if (list->version != version)
      throw CollectionModifiedError("Collection was modified while dispatching \"" + name + "\"");
    // This copy keeps the listener alive if it removes itself while running.
    std::shared_ptr<const OnNotificationDelegate> listener = list->items[i];
    (*listener)(notification);
  }
  // Catches a change the loop cannot see: with two listeners, if the first removes itself, the
  // size falls to 1 and the loop ends at i = 1 before its own check.
  if (list->version != version)
    throw CollectionModifiedError("Collection was modified while dispatching \"" + name + "\"");
}

void NotificationDelegateCenter::dispatchEvent(const std::string& name, std::shared_ptr<Hashtable> data) {
  dispatchEvent(name, Notification(nullptr, name, std::move(data)));
}

bool NotificationDelegateCenter::hasEventListener(const std::string& name) const {
  return eventListerners.find(name) != eventListerners.end();
}

int NotificationDelegateCenter::ListenerCount(const std::string& name) const {
  auto it = eventListerners.find(name);
  return it == eventListerners.end() ? 0 : static_cast<int>(it->second->items.size());
}

}  // namespace DAdodaDuda
