#pragma once
// Fits a GVZoomScroll to a map-sized content on its first frame (950 × 1364 with 20-unit margins,
// up to ten times zoom).
#include "engine/component.h"

class GVZoomScroll;

class GVZoomScrollInterface : public engine::Component {
 public:
  GVZoomScroll* ZoomScroll = nullptr;

  void Start() override;
  void SetScrollSize(float targetWidth, float targetHeight, float spaceX, float spaceY, float MaxZoom);
};
