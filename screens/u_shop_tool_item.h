#pragma once
// One tool offer of the shop: a bundle of Value units of a tool for Price coins.
#include <cstdint>

#include "catalogue/e_object_type.h"
#include "engine/component.h"

namespace engine {
class Text;
}

class UShopToolItem : public engine::Component {
 public:
  int32_t Value = 1;
  int32_t Price = 0;
  engine::Text* Text_Value = nullptr;  // its designed text gets " X" + Value appended
  engine::Text* Text_Price = nullptr;
  ::EObjectType EObjectType = ::EObjectType::Hint;

  void Start() override;
  void OnClickBuy();
};
