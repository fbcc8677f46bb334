#pragma once
// A scroll area: dragging moves the content inside the viewport, with inertia after release and
// elastic edges (the content can be pulled past its ends and springs back). The wheel scrolls too.
// Content and viewport positions are in the viewport's local units. The virtual calls are what a
// derived view (a zoomable scroll area) overrides.
#include "engine/component.h"
#include "engine/handle.h"
#include "engine/math.h"
#include "engine/ui/event_handlers.h"
#include "engine/ui/ui_event.h"

namespace engine {

class RectTransform;

class ScrollRect : public Component,
                   public IInitializePotentialDragHandler,
                   public IBeginDragHandler,
                   public IDragHandler,
                   public IEndDragHandler,
                   public IScrollHandler {
 public:
  enum class MovementType { Unrestricted, Elastic, Clamped };

  // Weak: a destroyed content or viewport reads as none.
  Handle<RectTransform> content;
  Handle<RectTransform> viewport;  // the own rectangle when not set
  bool horizontal = true;
  bool vertical = true;
  MovementType movementType = MovementType::Elastic;
  float elasticity = 0.1f;          // seconds to spring back
  bool inertia = true;
  float decelerationRate = 0.135f;  // velocity kept after one second
  float scrollSensitivity = 40;     // interface units per wheel step
  UiEvent<Vec2> onValueChanged;     // normalized position

  Vec2 Velocity() const { return velocity_; }
  void SetVelocity(Vec2 v) { velocity_ = v; }
  void StopMovement() { velocity_ = {}; }
  bool IsDragging() const { return dragging_; }

  // 0 at the left / bottom end, 1 at the right / top end.
  Vec2 NormalizedPosition();
  void SetNormalizedPosition(Vec2 v);
  float HorizontalNormalizedPosition() { return NormalizedPosition().x; }
  float VerticalNormalizedPosition() { return NormalizedPosition().y; }
  void SetHorizontalNormalizedPosition(float v) { SetNormalizedPositionAxis(v, 0); }
  void SetVerticalNormalizedPosition(float v) { SetNormalizedPositionAxis(v, 1); }

  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;
  void LateUpdate() override;

  void OnInitializePotentialDrag(PointerEventData& e) override;
  void OnBeginDrag(PointerEventData& e) override;
  void OnDrag(PointerEventData& e) override;
  void OnEndDrag(PointerEventData& e) override;
  void OnScroll(PointerEventData& e) override;

  RectTransform& ViewRect() const;
  // Moves the content (anchored position); every change of position goes through here.
  virtual void SetContentAnchoredPosition(Vec2 position);

  // Advances inertia and the elastic spring by `seconds` (LateUpdate uses the frame's real time).
  void Advance(float seconds);

 protected:
  struct Bounds {
    Vec2 min, max;
  };
  // Content and view rectangles in the viewport's local space; content grown to the view's size.
  void UpdateBounds();
  // How far the content must move to be back inside after moving it by `delta`.
  Vec2 CalculateOffset(Vec2 delta) const;
  Vec2 ScreenToViewLocal(Vec2 screen) const;
  void SetNormalizedPositionAxis(float value, int axis);

  Bounds viewBounds_, contentBounds_;
  Vec2 velocity_;
  bool dragging_ = false;
  Vec2 pointerStartLocal_, contentStartPosition_, prevPosition_;
  bool hasPrev_ = false;
};

}  // namespace engine
