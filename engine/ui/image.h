#pragma once
// An interface picture: a sprite stretched over the node's rectangle (or nine-sliced with the
// sprite's borders), tinted by the colour. Without a sprite it fills the rectangle with the colour.
#include <memory>

#include "engine/ui/graphic.h"

namespace engine {

class Sprite;

class Image : public Graphic {
 public:
  enum class Type { Simple, Sliced };

  std::shared_ptr<Sprite> sprite;
  Type type = Type::Simple;
  bool preserveAspect = false;  // Simple only: fit inside the rectangle keeping the sprite's shape
  // Interface units per sprite pixel for the borders of a sliced image.
  float pixelsPerUnitMultiplier = 1;

  // Sizes the rectangle to the sprite's pixel size.
  void SetNativeSize();
  // The rectangle the picture covers inside the node's world rectangle (preserveAspect applied).
  Rect DrawRect() const;
};

}  // namespace engine
