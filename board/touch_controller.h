#pragma once
// Turns a press of the primary pointer on a tile into the message "doTouchMahjong" (key "obj": the
// tile). The topmost tile under the pointer wins; presses over the interface are left to it. The
// board switches this component on only while the player may touch the board.
#include <cstdint>

#include "engine/component.h"

namespace engine {
class Camera;
}

class TouchController : public engine::Component {
 public:
  engine::Camera* _Camera = nullptr;  // null: the main camera
  float PickZDepth = 20;
  int32_t PickMask = 0;

  void Start() override;
  void Update() override;
};
