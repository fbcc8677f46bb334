#pragma once
// Walks a canvas the way it is drawn. Shared by the renderer and the event system.
#include <vector>

#include "engine/math.h"

namespace engine {

class Canvas;
class Graphic;

struct UiItem {
  Graphic* graphic = nullptr;
  Rect clip;             // valid when clipped
  bool clipped = false;
  float alpha = 1;       // product of the canvas groups above
  bool blocksRaycasts = true;
};

// The enabled graphics of active nodes under the canvas, in draw order (first drawn first).
// Lays the canvas out first.
std::vector<UiItem> CollectUiItems(Canvas& canvas);

// True when the point is inside the item's clip (or it is not clipped).
bool InsideClip(const UiItem& item, Vec2 point);

}  // namespace engine
