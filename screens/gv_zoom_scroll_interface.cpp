/*
 * Computes the smallest zoom from both target sizes, stores it with the limits, then has InitZoom
 * fit at once; initsize true makes it keep that zoom.
 */
#include "screens/gv_zoom_scroll_interface.h"

#include <algorithm>

#include "engine/ui/rect_transform.h"
#include "screens/gv_zoom_scroll.h"

void GVZoomScrollInterface::Start() { SetScrollSize(950, 1364, 20, 20, 10); }

void GVZoomScrollInterface::SetScrollSize(float targetWidth, float targetHeight, float spaceX, float spaceY,
                                          float MaxZoom) {
  if (!ZoomScroll) return;
  ZoomScroll->_maxZoom = MaxZoom;
  ZoomScroll->SpaceX = spaceX;
  ZoomScroll->SpaceY = spaceY;
  engine::Vec2 view = ZoomScroll->ViewRect().Size();
  // For 950 by 1364, a view of 990 by 702 gives min(1, 0.5).
  ZoomScroll->_minZoom = std::min(view.x / (targetWidth + 2 * spaceX), view.y / (targetHeight + 2 * spaceY));
  ZoomScroll->flag_InitSize = true;
  ZoomScroll->InitZoom(targetWidth + 2 * spaceX, {}, 0, true, true, nullptr);
}
