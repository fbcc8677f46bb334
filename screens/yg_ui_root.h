#pragma once
// Roots of a world-space interface that scale it to the screen. Two variants with the same fields:
// DAdodaDuda::YGUIRoot takes the camera at creation and fits on its first frame with the policy it
// is given; Vornik::YGUIRoot chooses its policy itself and fits at creation.
#include <cstdint>

#include "engine/component.h"
#include "engine/math.h"

namespace engine {
class Camera;
}

enum class ResolutionPolicy : int32_t { SHOW_ALL = 0, EXACT_FIT = 1, FIXED_HEIGHT = 2, FIXED_WIDTH = 3 };

// The fields and the fitting both variants share.
class YGUIRootBase : public engine::Component {
 public:
  float ResolutionWidth = 750;
  float ResolutionHeight = 1334;
  int32_t PixelPerUnit = 100;
  ResolutionPolicy _ResolutionPolicy = ResolutionPolicy::EXACT_FIT;
  engine::Camera* _camera = nullptr;
  float _screenWidth = 0, _screenHeight = 0;
  float _scaleX = 1, _scaleY = 1;
  engine::Rect _viewportWorldRect;

  // Stores the screen size, then fits.
  void updateScreenSize();
  void updateDesignResolutionSize();
  // (-3.5, -6.67, 3.5, 6.67): x, y, width, height as stored.
  engine::Rect getResolutionRect() const { return {-3.5f, -6.67f, 3.5f, 6.67f}; }
  engine::Rect getViewportWorldRect() const { return _viewportWorldRect; }
  engine::Vec2 getScreenViewSize() const { return {_screenWidth, _screenHeight}; }

 protected:
  // FIXED_WIDTH also moves the root up by the scaled overhang (the DAdodaDuda variant only).
  bool moveForFixedWidth_ = false;
};

namespace DAdodaDuda {
class YGUIRoot : public YGUIRootBase {
 public:
  YGUIRoot() { moveForFixedWidth_ = true; }
  void Awake() override;
  void Start() override;
};
}  // namespace DAdodaDuda

namespace Vornik {
class YGUIRoot : public YGUIRootBase {
 public:
  float rr = 0;
  void Awake() override;
};
}  // namespace Vornik
