/*
 * Sends the pager's page message and converts drag distances for it.
 */
#include "screens/gv_page_view.h"

#include <cmath>

#include "flow/hashtable.h"
#include "flow/notification_delegate_center.h"

namespace gv_page {

void PostPageMessage(const std::string& message, int32_t index) {
  if (message.empty()) return;
  auto* center = DAdodaDuda::NotificationDelegateCenter::DefaultCenter();
  if (!center) return;
  auto table = std::make_shared<Hashtable>();
  table->Set("idx", index);
  center->dispatchEvent(message, table);
}

float PixelsToParentUnits(const engine::Node& node, float pixels) {
  const engine::Node* parent = node.Parent();
  float scale = parent ? std::fabs(parent->LossyScale().x) : 1.0f;
  // At a parent scale of 0.5, 100 pixels become 200 units; a scale near zero skips the division.
  return scale > 1e-6f ? pixels / scale : pixels;
}

}  // namespace gv_page
