#pragma once
// Anything with a colour that tweens can fade: sprite renderers, UI images, text labels.
// Implementations are usually components; a tween on a component holder dies with the component.
#include "engine/math.h"

namespace engine {

class ColorHolder {
 public:
  virtual ~ColorHolder() = default;
  virtual Color GetColor() const = 0;
  virtual void SetColor(Color color) = 0;
};

}  // namespace engine
