#pragma once
// The package's background behind the board, fitted to cover the screen.
#include "engine/component.h"

namespace engine {
class SpriteRenderer;
}

class GameBGCtrl : public engine::Component {
 public:
  engine::SpriteRenderer* GameBGRenderer = nullptr;
  // Picture size in board units used for fitting.
  float EffectWidth = 10.8f;
  float EffectHeight = 19.2f;

  // Loads the current package's background and fits it.
  void Reflash();
  // The uniform scale that makes the picture cover a W x H interface rectangle.
  float FitScale(float W, float H) const;

  void OnEnable() override;
};
