#pragma once
// One tool button of the play screen: shows the stock of its tool and, when pressed, uses the tool
// on the board or, with an empty stock, offers a rewarded video or the shop.
#include "catalogue/e_object_type.h"
#include "engine/component.h"
#include "flow/notification.h"

namespace engine {
class Text;
}

class UToolBtn : public engine::Component {
 public:
  ::EObjectType EObjectType = ::EObjectType::Hint;
  engine::Text* Text_Number = nullptr;

  void OnClick();
  void ShowContent();

  void Start() override;
  void OnEnable() override;
  void OnDestroy() override;

 private:
  void OnReflashTool(const DAdodaDuda::Notification& n);
  bool subscribed_ = false;
};
