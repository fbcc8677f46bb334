#pragma once
// The static event centre: static state only, there before any scene and after every scene. It
// carries the player-data messages (coins, red-dot notices, daily advertisement rewards). The
// catalogue's start-up empties it once, before the first scene loads.
//
// Registration rules as the scene centre's (flow/notification_delegate_center.h). Dispatch differs:
// it returns whether the name was registered, writes no log line, and walks the list by position,
// reading the list's length before every call. A listener appended during a dispatch is therefore
// called in the same dispatch, and removing the current or an earlier listener makes the next one
// be skipped in that dispatch.
#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "flow/gv_notification.h"

namespace Vornik {

class GVNotificationDelegateCenter {
 public:
  GVNotificationDelegateCenter() = delete;

  static void addEventListener(const std::string& name, const GVOnNotificationDelegate& listener);
  static void removeEventListener(const std::string& name, const GVOnNotificationDelegate& listener);
  static void removeEventListener(const std::string& name);
  static void removeAllEventListener();
  static bool dispatchEvent(const std::string& name, const Notification& notification);
  static bool dispatchEvent(const std::string& name, std::shared_ptr<Hashtable> data = nullptr);
  static bool hasEventListener(const std::string& name);

  // Number of listeners of the name (0 also when it is not registered).
  static int ListenerCount(const std::string& name);

 private:
  using ListenerList = std::vector<std::shared_ptr<const GVOnNotificationDelegate>>;
  // Created on first use. Lists are shared with a running dispatch.
  static std::unordered_map<std::string, std::shared_ptr<ListenerList>>& eventListerners();
};

}  // namespace Vornik
