/*
 * Fits a content rectangle into the canvas by the smaller axis ratio, capped at ScaleMax, and
 * moves the node to bring the rectangle's centre to the scaled offset.
 */
#include "board/ui_tile_auto_layer.h"

#include <algorithm>

#include "engine/node.h"
#include "engine/ui/rect_transform.h"

void UITileAutoLayer::CaculateLayout(engine::Rect rc, engine::Vec2 offset, float /*time*/) {
  if (!TileMapRoot || rc.width <= 0 || rc.height <= 0) return;
  float scale = std::min({CanvasWidth / rc.width, CanvasHeight / rc.height, ScaleMax});
  if (scale > ScaleThresholdMin && scale < ScaleThresholdMax) return;
  engine::Vec2 c = rc.center();
  TargetScale = {scale, scale, 1};
  // With scale 0.5, no offset and a centre at x = 2, x becomes -1.
  TargetPos = {(offset.x - c.x) * scale, (offset.y - c.y) * scale, 0};
  TileMapRoot->SetLocalScale(TargetScale);
  if (auto* rect = TileMapRoot->GetComponent<engine::RectTransform>())
    rect->SetAnchoredPosition({TargetPos.x, TargetPos.y});
  else
    TileMapRoot->SetLocalPosition(TargetPos);
}
