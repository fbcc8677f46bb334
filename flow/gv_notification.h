#pragma once
// Message record and listener of the static centre (Vornik::GVNotificationDelegateCenter).
#include "flow/basic_notification.h"
#include "flow/hashtable.h"

namespace Vornik {

struct StaticNotificationTag;
using Notification = BasicNotification<StaticNotificationTag>;
using GVOnNotificationDelegate = BasicNotificationDelegate<Notification>;

}  // namespace Vornik
