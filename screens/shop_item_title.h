#pragma once
// One section heading of the shop's list, with the object type of its section.
#include "catalogue/e_object_type.h"

namespace engine {
class RectTransform;
}

struct ShopItemTitle {
  EObjectType Tag = EObjectType::None;
  engine::RectTransform* Title = nullptr;
};
