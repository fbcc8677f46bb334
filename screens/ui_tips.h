#pragma once
// A count badge on a button: a number over one background, or another background when the count
// is zero or less. Listens to the message named NotificationName, whose data holds "count".
#include <memory>
#include <string>
#include <vector>

#include "engine/component.h"
#include "flow/notification.h"

namespace engine {
class Image;
class Sprite;
class Text;
}  // namespace engine

class UITips : public engine::Component {
 public:
  engine::Image* TipsBG = nullptr;
  engine::Text* TipsCountText = nullptr;
  // 0: background with a number; 1: background when the count is zero or less.
  std::vector<std::shared_ptr<engine::Sprite>> ListTipsBG;
  std::string NotificationName;

  void UpdateTipsCount(int count);

  void Start() override;
  void OnDestroy() override;

 private:
  void OnCount(const DAdodaDuda::Notification& n);
  std::string subscribed_;
};
