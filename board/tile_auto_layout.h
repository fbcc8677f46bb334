#pragma once
// Scales and centres the board's root so that the tiles' rectangle fits the band between the HUD's
// top and bottom bars. Listens to "doAutoLayout" ("rc", "time"; "off" is not used) from its first
// frame until it is destroyed. The band is measured once, on the first layout.
#include "engine/component.h"
#include "engine/math.h"
#include "engine/tween.h"
#include "flow/notification.h"

namespace engine {
class Node;
}

class TileAutoLayout : public engine::Component {
 public:
  engine::Node* TileMapRoot = nullptr;
  float CanvasWidth = 6;
  float CanvasEffectPercent = 0.9f;
  float CanvasWidthMaxPadding = 0.2f;
  float CanvasHeight = 11.5f;
  float ScaleMax = 1.1f;
  bool IsAutoLayout = true;
  float ScaleThresholdMin = 0.98f;
  float ScaleThresholdMax = 1.02f;
  engine::Vec3 TargetScale{1, 1, 1};
  engine::Vec3 TargetPos;
  engine::TweenHandle SequenceLayout;
  bool flag_init = false;
  engine::Vec2 CanvasOffset;

  // Measures the band: visible size from the main camera, bars from the screen manager.
  void Init();
  void CaculateLayout(engine::Rect rc, engine::Vec2 offset, float time);

  void Start() override;
  void OnDestroy() override;

 private:
  void doAutoLayout(const DAdodaDuda::Notification& data);
  bool subscribed_ = false;
};
