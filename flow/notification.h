#pragma once
// Message record and listener of the scene centre (DAdodaDuda::NotificationDelegateCenter).
#include "flow/basic_notification.h"
#include "flow/hashtable.h"

namespace DAdodaDuda {

struct SceneNotificationTag;
using Notification = BasicNotification<SceneNotificationTag>;
using OnNotificationDelegate = BasicNotificationDelegate<Notification>;

}  // namespace DAdodaDuda
