#pragma once
// Fits a level's small map picture into its frame: scales the picture's interface node and sets its
// anchored position, at once. A scale strictly inside the threshold band leaves it unchanged.
#include "engine/component.h"
#include "engine/math.h"

namespace engine {
class Node;
class RectTransform;
}  // namespace engine

class UITileAutoLayer : public engine::Component {
 public:
  engine::Node* TileMapRoot = nullptr;
  float CanvasWidth = 6;
  float CanvasHeight = 11.5f;
  float ScaleMax = 1.1f;
  bool IsAutoLayout = true;
  float ScaleThresholdMin = 0.98f;
  float ScaleThresholdMax = 1.02f;
  engine::RectTransform* MapPanel = nullptr;
  engine::Vec3 TargetScale{1, 1, 1};
  engine::Vec3 TargetPos;

  // rc: the picture's content rectangle in the root's units; time takes no part.
  void CaculateLayout(engine::Rect rc, engine::Vec2 offset, float time);
};
