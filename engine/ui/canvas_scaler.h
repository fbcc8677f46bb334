#pragma once
// How a canvas maps interface units to screen pixels. ScaleWithScreenSize blends, in log space,
// between fitting the reference width (match 0) and the reference height (match 1):
//   scale = 2 ^ lerp(log2(screen w / ref w), log2(screen h / ref h), match).
// ConstantPixelSize uses scaleFactor as it is.
#include "engine/component.h"
#include "engine/math.h"

namespace engine {

class CanvasScaler : public Component {
 public:
  enum class ScaleMode { ConstantPixelSize, ScaleWithScreenSize };

  ScaleMode uiScaleMode = ScaleMode::ScaleWithScreenSize;
  Vec2 referenceResolution{750, 1334};
  float matchWidthOrHeight = 0;  // 0 width, 1 height
  float scaleFactor = 1;         // ConstantPixelSize only

  float ScaleFor(float screenWidth, float screenHeight) const;
};

}  // namespace engine
