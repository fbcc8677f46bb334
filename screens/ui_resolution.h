#pragma once
// Chooses how a canvas scales to the screen's shape: screens as tall as the reference or taller
// match its width, wider ones its height (aspects cut to two decimals). With UIWorld, a canvas
// that is not a screen canvas is resized to the screen's aspect instead.
#include "engine/component.h"

namespace engine {
class CanvasScaler;
}

class UIResolution : public engine::Component {
 public:
  bool UIWorld = false;
  engine::CanvasScaler* canvasScaler = nullptr;

  void Awake() override;
  void Update() override;
  void Resolution();
  void show();

  // trunc(width / height * 100) / 100.
  static float Aspect(float width, float height);

 private:
  int lastWidth_ = 0, lastHeight_ = 0;
};
