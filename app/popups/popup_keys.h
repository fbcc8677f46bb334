#pragma once
// Opens a list screen or a popup when its number key is pressed (see main.cpp).
#include "engine/component.h"

class PopupKeys : public engine::Component {
 public:
  void Update() override;
};
