#pragma once
// A scroll area whose content can be zoomed with two fingers or the mouse wheel between a fitted
// minimum (_minZoom) and _maxZoom, with an optional button that zooms back to the fitted view.
// While a pinch runs, and after it until every finger has lifted, dragging does not pan.
#include <cstdint>
#include <functional>
#include <vector>

#include "engine/input.h"
#include "engine/math.h"
#include "engine/sequence.h"
#include "engine/ui/scroll_rect.h"

namespace engine {
class Camera;
class Node;
class RectTransform;
}  // namespace engine

class GVZoomScroll : public engine::ScrollRect {
 public:
  using CallBackFunction = std::function<void()>;

  engine::Node* ZoomButton = nullptr;
  engine::RectTransform* ContextImage = nullptr;
  float _minZoom = 0.1f, _maxZoom = 10, _zoomLerpSpeed = 20, _currentZoom = 1, _mouseWheelSensitivity = 2;
  bool _isPinching = false, blockPan = false;
  float _startPinchDist = 0, _startPinchZoom = 0;
  engine::Vec2 _startPinchCenterPosition, _startPinchScreenPosition;
  engine::Camera* ConversionCamera = nullptr;  // screen-space canvases convert without a camera
  bool flag_Drag = false;
  std::vector<int32_t> ListDragFinger;
  float _Width = 0;
  engine::Sequence ZoomSequence;
  bool flag_InitZoom = false;
  float SpaceX = 10, SpaceY = 20;
  bool flag_InitSize = false;

  void InitZoom(float Width, engine::Vec3 pos, float movetime, bool enabled, bool initsize, CallBackFunction callBack);
  void InitSize(float Width);
  void ResetContextImageSize();
  void OnClickZoom();
  void ZoomBack(CallBackFunction callBack);

  void Awake() override;
  void Start() override;
  void Update() override;
  void OnDisable() override;
  void OnBeginDrag(engine::PointerEventData& e) override;
  void OnDrag(engine::PointerEventData& e) override;
  void OnEndDrag(engine::PointerEventData& e) override;
  void OnScroll(engine::PointerEventData& e) override;
  void SetContentAnchoredPosition(engine::Vec2 position) override;

 private:
  void StartPinch(const engine::Touch& a, const engine::Touch& b);
  void FollowPinch(const engine::Touch& a, const engine::Touch& b);
  engine::Vec2 ScreenToContentLocal(engine::Vec2 screen) const;
  void MovePivotTo(engine::Vec2 screen);
  engine::Vec2 ViewSize() const;
};
