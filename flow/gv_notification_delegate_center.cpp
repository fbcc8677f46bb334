/*
 * Keeps listeners in one static table keyed by message name and calls them in list order. Adding a
 * listener creates the list of its name when needed; dispatching looks that list up and walks it
 * by position. Lists and listeners are held by shared pointers, so a handler can add or remove
 * entries while a dispatch runs.
 */
#include "flow/gv_notification_delegate_center.h"

#include <algorithm>
#include <memory>

namespace Vornik {

std::unordered_map<std::string, std::shared_ptr<GVNotificationDelegateCenter::ListenerList>>&
GVNotificationDelegateCenter::eventListerners() {
  // Made on first use and never destroyed: the centre outlives every scene, also one whose
  // components remove their listeners while static objects are destroyed at exit.
  using Registry = std::unordered_map<std::string, std::shared_ptr<ListenerList>>;
  // Has no destructor work to do: its members are raw bytes and a pointer, so the map built in
  // those bytes is left alone at exit.
  struct Kept {
    alignas(Registry) unsigned char storage[sizeof(Registry)];
    Registry* registry;
    Kept() : registry(std::construct_at(reinterpret_cast<Registry*>(storage))) {}
  };
  static Kept kept;
  return *kept.registry;
}

void GVNotificationDelegateCenter::addEventListener(const std::string& name, const GVOnNotificationDelegate& listener) {
  auto& list = eventListerners()[name];
  if (!list) list = std::make_shared<ListenerList>();
  // Adding the same owner and handler twice keeps one entry, and so one call per dispatch.
  for (const auto& item : *list)
    if (*item == listener) return;
  list->push_back(std::make_shared<const GVOnNotificationDelegate>(listener));
}

void GVNotificationDelegateCenter::removeEventListener(const std::string& name,
                                                       const GVOnNotificationDelegate& listener) {
  auto& all = eventListerners();
  auto it = all.find(name);
  if (it == all.end()) return;
  auto& items = *it->second;
  auto found = std::find_if(items.begin(), items.end(), [&](const auto& item) { return *item == listener; });
  if (found != items.end()) items.erase(found);
}

void GVNotificationDelegateCenter::removeEventListener(const std::string& name) {
  auto& all = eventListerners();
  auto it = all.find(name);
  // The name keeps its emptied list, so hasEventListener and dispatchEvent still return true for
  // it; a running dispatch of it ends.
  if (it != all.end()) it->second->clear();
}

// Drops the names as well; a dispatch in progress holds its own list and still finishes it.
void GVNotificationDelegateCenter::removeAllEventListener() { eventListerners().clear(); }

bool GVNotificationDelegateCenter::dispatchEvent(const std::string& name, const Notification& notification) {
  auto& all = eventListerners();
  auto it = all.find(name);
  if (it == all.end()) return false;
  std::shared_ptr<ListenerList> list = it->second;
  for (size_t position = 0; position < list->size(); ++position) {
    // This copy keeps the delegate alive when its handler removes itself from the list.
    std::shared_ptr<const GVOnNotificationDelegate> listener = (*list)[position];
    (*listener)(notification);
  }
  return true;
}

bool GVNotificationDelegateCenter::dispatchEvent(const std::string& name, std::shared_ptr<Hashtable> data) {
  return dispatchEvent(name, Notification(nullptr, name, std::move(data)));
}

bool GVNotificationDelegateCenter::hasEventListener(const std::string& name) {
  return eventListerners().count(name) > 0;
}

int GVNotificationDelegateCenter::ListenerCount(const std::string& name) {
  auto& all = eventListerners();
  auto it = all.find(name);
  return it == all.end() ? 0 : static_cast<int>(it->second->size());
}

}  // namespace Vornik
