#pragma once
// A label with the stored amount of one object type: "x3" for tools, a bare number for gold.
#include <cstdint>

#include "catalogue/e_object_type.h"
#include "engine/component.h"
#include "flow/notification.h"

namespace engine {
class Text;
}

class EObjectHUD : public engine::Component {
 public:
  EObjectType tool = EObjectType::Gold;
  engine::Text* Text_Value = nullptr;
  int32_t DefaultValue = 3;

  void Reflash();

  void Start() override;
  void OnEnable() override;
  void OnDestroy() override;

 private:
  void OnReflashTool(const DAdodaDuda::Notification& n);
  bool subscribed_ = false;
};
