#pragma once
// The root of an interface tree drawn over the world, in screen space. It puts its node at the
// screen's centre with the scale of its CanvasScaler (1 without one), and sizes its RectTransform to
// the screen in interface units, so interface world coordinates are screen pixels (origin bottom-
// left). Canvases draw in ascending sortingOrder; inside a canvas children draw after (over) their
// parent, later siblings over earlier ones.
#include <cstdint>
#include <vector>

#include "engine/component.h"
#include "engine/render/draw_order.h"

namespace engine {

class RectTransform;

class Canvas : public Component {
 public:
  // Interface units in one world (board) unit.
  static constexpr float kUnitsPerWorldUnit = 100;

  int sortingOrder = 0;

  void Awake() override;
  void OnDestroy() override;

  float ScaleFactor() const { return scaleFactor_; }
  RectTransform& GetRectTransform() const { return *rect_; }
  // Places the canvas for the current screen and lays out its tree. Skipped when neither the screen,
  // the scale nor anything a layout reads (Node::LayoutSerial) changed since the last time.
  void Refresh();

  // Every live canvas, in draw order (active or not).
  static std::vector<Canvas*> AllInDrawOrder();
  // The canvas above a node (null outside interface trees).
  static Canvas* Of(const Node& node);

  const uint64_t serial = NextRenderSerial();

 private:
  RectTransform* rect_ = nullptr;
  float scaleFactor_ = 1;
  // What the last layout was made for; Refresh lays out again only when one of them changed.
  bool laidOut_ = false;
  float laidOutWidth_ = 0, laidOutHeight_ = 0;
  uint64_t laidOutSerial_ = 0;
};

}  // namespace engine
