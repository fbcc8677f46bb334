/*
 * Moves a content rectangle inside a view rectangle in response to drags, wheel steps, inertia and
 * normalized positions set in code. The input handlers and Advance re-measure both rectangles with
 * UpdateBounds, and CalculateOffset then tells how far a planned move would leave an edge
 * uncovered. CalculateOffset reads the cached bounds, so they must be fresh when it runs. While
 * dragging_ is set, Advance only samples a velocity; once it is cleared, Advance spends that
 * velocity on gliding or springs the content back.
 */
#include "engine/ui/scroll_rect.h"

#include <algorithm>
#include <cmath>

#include "engine/time.h"
#include "engine/ui/rect_transform.h"

namespace engine {
namespace {

float Axis(Vec2 v, int a) { return a == 0 ? v.x : v.y; }
void SetAxis(Vec2& v, int a, float value) { (a == 0 ? v.x : v.y) = value; }

// Critically damped spring towards `target` (the classic smooth-damp step).
float SmoothDamp(float current, float target, float& velocity, float smoothTime, float dt) {
  // The floor keeps omega finite when the smoothing time is zero.
  smoothTime = std::max(0.0001f, smoothTime);
  float omega = 2.0f / smoothTime;
  float x = omega * dt;
  float decay = 1.0f / (1.0f + x + 0.48f * x * x + 0.235f * x * x * x);
  float change = current - target;
  float temp = (velocity + omega * change) * dt;
  velocity = (velocity - omega * temp) * decay;
  float out = target + (change + temp) * decay;
  // A step that reaches or passes the target ends on it with no velocity, so the spring cannot
  // swing to the other side.
  if ((target - current > 0) == (out > target)) {
    out = target;
    velocity = 0;
  }
  return out;
}

// How far content pulled `overStretching` past its end is shown to move: less and less.
float RubberDelta(float overStretching, float viewSize) {
  if (viewSize <= 0) return 0;
  // With a view of 100, a pull of 100 shows as (1 - 1 / 1.55) * 100, about 35.5. The result keeps
  // the sign of the pull and approaches the view size as the pull grows.
  return (1 - 1 / (std::abs(overStretching) * 0.55f / viewSize + 1)) * viewSize * (overStretching < 0 ? -1.0f : 1.0f);
}

}  // namespace

void ScrollRect::Awake() {}

// With no previous position the first Advance takes no velocity sample, so a move made while
// disabled is not read as speed.
void ScrollRect::OnEnable() { hasPrev_ = false; }

void ScrollRect::OnDisable() {
  dragging_ = false;
  velocity_ = {};
}

// Adds a RectTransform to the own node when there is neither a viewport nor an own rectangle, so
// even this const call can change the node.
RectTransform& ScrollRect::ViewRect() const {
  if (RectTransform* v = viewport.Get()) return *v;
  auto* own = GetNode().GetComponent<RectTransform>();
  if (!own) own = GetNode().AddComponent<RectTransform>();
  return *own;
}

Vec2 ScrollRect::ScreenToViewLocal(Vec2 screen) const { return ViewRect().GetNode().InverseTransformPoint({screen, 0}).xy(); }

void ScrollRect::UpdateBounds() {
  Rect view = ViewRect().GetRect();
  viewBounds_ = {{view.x, view.y}, {view.xMax(), view.yMax()}};
  if (!content) {
    contentBounds_ = {};
    return;
  }
  Rect world = content->WorldRect();
  Node& vn = ViewRect().GetNode();
  Vec2 a = vn.InverseTransformPoint({world.x, world.y, 0}).xy();
  Vec2 b = vn.InverseTransformPoint({world.xMax(), world.yMax(), 0}).xy();
  // A negative scale can swap the converted corners, so they are sorted again.
  Vec2 min{std::min(a.x, b.x), std::min(a.y, b.y)}, max{std::max(a.x, b.x), std::max(a.y, b.y)};
  // Content smaller than the view behaves as if it were as large, grown around its pivot.
  Vec2 pivot = content->Pivot();
  for (int ax = 0; ax < 2; ++ax) {
    float size = Axis(max, ax) - Axis(min, ax);
    float viewSize = Axis(viewBounds_.max, ax) - Axis(viewBounds_.min, ax);
    float excess = viewSize - size;
    // Content 60 high in a view of 100 has an excess of 40; with pivot y 1 all 40 goes below, so
    // the content rests at the top.
    if (excess > 0) {
      float p = Axis(pivot, ax);
      SetAxis(min, ax, Axis(min, ax) - excess * p);
      SetAxis(max, ax, Axis(max, ax) + excess * (1 - p));
    }
  }
  contentBounds_ = {min, max};
}

// UpdateBounds makes the content at least view-sized, so an axis cannot have gaps at both ends.
// With a view of 0..100 and content of 0..300, a delta of 20 gives min 20 and an offset of -20.
Vec2 ScrollRect::CalculateOffset(Vec2 delta) const {
  Vec2 offset;
  if (movementType == MovementType::Unrestricted) return offset;
  Vec2 min = contentBounds_.min + delta, max = contentBounds_.max + delta;
  if (horizontal) {
    if (min.x > viewBounds_.min.x)
      offset.x = viewBounds_.min.x - min.x;
    else if (max.x < viewBounds_.max.x)
      offset.x = viewBounds_.max.x - max.x;
  }
  if (vertical) {
    if (max.y < viewBounds_.max.y)
      offset.y = viewBounds_.max.y - max.y;
    else if (min.y > viewBounds_.min.y)
      offset.y = viewBounds_.min.y - min.y;
  }
  return offset;
}

void ScrollRect::SetContentAnchoredPosition(Vec2 position) {
  if (!content) return;
  Vec2 now = content->AnchoredPosition();
  // A locked axis keeps its current value, so a move along that axis alone neither shifts the
  // content nor calls the listeners.
  if (!horizontal) position.x = now.x;
  if (!vertical) position.y = now.y;
  if (position != now) {
    content->SetAnchoredPosition(position);
    UpdateBounds();
    onValueChanged.Invoke(NormalizedPosition());
  }
}

void ScrollRect::OnInitializePotentialDrag(PointerEventData& e) {
  if (e.button != 0) return;
  velocity_ = {};
}

void ScrollRect::OnBeginDrag(PointerEventData& e) {
  if (e.button != 0 || !IsActiveAndEnabled() || !content) return;
  UpdateBounds();
  // OnDrag adds the whole pointer travel to these two start values, so edge corrections from
  // earlier drag steps do not pile up.
  pointerStartLocal_ = ScreenToViewLocal(e.position);
  contentStartPosition_ = content->AnchoredPosition();
  dragging_ = true;
}

void ScrollRect::OnDrag(PointerEventData& e) {
  if (!dragging_ || e.button != 0 || !IsActiveAndEnabled() || !content) return;
  UpdateBounds();
  Vec2 pointerDelta = ScreenToViewLocal(e.position) - pointerStartLocal_;
  Vec2 position = contentStartPosition_ + pointerDelta;
  Vec2 offset = CalculateOffset(position - content->AnchoredPosition());
  position = position + offset;
  if (movementType == MovementType::Elastic) {
    Vec2 viewSize = viewBounds_.max - viewBounds_.min;
    // The position is already back at the edge here; the offset points against the pull, so
    // subtracting its damped form lets the content out again by the reduced amount.
    if (offset.x != 0) position.x -= RubberDelta(offset.x, viewSize.x);
    if (offset.y != 0) position.y -= RubberDelta(offset.y, viewSize.y);
  }
  SetContentAnchoredPosition(position);
}

void ScrollRect::OnEndDrag(PointerEventData& e) {
  if (e.button != 0) return;
  dragging_ = false;
}

void ScrollRect::OnScroll(PointerEventData& e) {
  if (!IsActiveAndEnabled() || !content) return;
  UpdateBounds();
  Vec2 delta{0, -e.scrollDelta};
  // A list that only scrolls sideways takes the wheel sideways.
  if (horizontal && !vertical) delta = {e.scrollDelta, 0};
  Vec2 position = content->AnchoredPosition() + delta * scrollSensitivity;
  // Elastic content may be wheeled past its ends; Advance then springs it back.
  if (movementType == MovementType::Clamped) position = position + CalculateOffset(position - content->AnchoredPosition());
  SetContentAnchoredPosition(position);
  UpdateBounds();
}

void ScrollRect::LateUpdate() { Advance(Time::UnscaledDeltaTime()); }

void ScrollRect::Advance(float dt) {
  if (!content) return;
  UpdateBounds();
  Vec2 offset = CalculateOffset({});
  if (!dragging_ && dt > 0 && (offset != Vec2{} || velocity_ != Vec2{})) {
    Vec2 position = content->AnchoredPosition();
    for (int ax = 0; ax < 2; ++ax) {
      float off = Axis(offset, ax);
      if (movementType == MovementType::Elastic && off != 0) {
        float speed = Axis(velocity_, ax);
        float p = Axis(position, ax);
        SetAxis(position, ax, SmoothDamp(p, p + off, speed, elasticity, dt));
        if (std::abs(speed) < 1) speed = 0;
        SetAxis(velocity_, ax, speed);
      } else if (inertia) {
        // The power of dt makes the slowdown independent of the frame rate: at 0.135, a velocity
        // of 1000 is down to 135 after one second.
        float v = Axis(velocity_, ax) * std::pow(decelerationRate, dt);
        if (std::abs(v) < 1) v = 0;
        SetAxis(velocity_, ax, v);
        SetAxis(position, ax, Axis(position, ax) + v * dt);
      } else {
        SetAxis(velocity_, ax, 0);
      }
    }
    if (movementType == MovementType::Clamped) {
      // Shifting the cached bounds to the planned position lets CalculateOffset correct the move
      // before it is applied.
      contentBounds_.min = contentBounds_.min + (position - content->AnchoredPosition());
      contentBounds_.max = contentBounds_.max + (position - content->AnchoredPosition());
      position = position + CalculateOffset({});
    }
    SetContentAnchoredPosition(position);
  }
  if (dragging_ && inertia && dt > 0 && hasPrev_) {
    Vec2 newVelocity = (content->AnchoredPosition() - prevPosition_) / dt;
    // A frame of 0.02 s takes a fifth of the new velocity, which evens out jerky pointer steps;
    // from 0.1 s on it is taken whole.
    float t = std::clamp(dt * 10, 0.0f, 1.0f);
    velocity_ = {Lerp(velocity_.x, newVelocity.x, t), Lerp(velocity_.y, newVelocity.y, t)};
  }
  prevPosition_ = content->AnchoredPosition();
  hasPrev_ = true;
}

Vec2 ScrollRect::NormalizedPosition() {
  UpdateBounds();
  Vec2 out;
  for (int ax = 0; ax < 2; ++ax) {
    float contentSize = Axis(contentBounds_.max, ax) - Axis(contentBounds_.min, ax);
    float viewSize = Axis(viewBounds_.max, ax) - Axis(viewBounds_.min, ax);
    float room = contentSize - viewSize;
    // Without room to scroll the division below would fail or blow up, so the answer is just one
    // end or the other.
    if (room <= 0.001f) {
      SetAxis(out, ax, Axis(viewBounds_.min, ax) > Axis(contentBounds_.min, ax) ? 1.0f : 0.0f);
      continue;
    }
    SetAxis(out, ax, (Axis(viewBounds_.min, ax) - Axis(contentBounds_.min, ax)) / room);
  }
  return out;
}

void ScrollRect::SetNormalizedPosition(Vec2 v) {
  SetNormalizedPositionAxis(v.x, 0);
  SetNormalizedPositionAxis(v.y, 1);
}

void ScrollRect::SetNormalizedPositionAxis(float value, int axis) {
  if (!content) return;
  UpdateBounds();
  float contentSize = Axis(contentBounds_.max, axis) - Axis(contentBounds_.min, axis);
  float viewSize = Axis(viewBounds_.max, axis) - Axis(viewBounds_.min, axis);
  float room = contentSize - viewSize;
  // Inverse of NormalizedPosition: with a view of -50..50 and content 300 long, room is 200, so
  // 0.5 wants the content's min at -150.
  float wantedMin = Axis(viewBounds_.min, axis) - value * room;
  float shift = wantedMin - Axis(contentBounds_.min, axis);
  Vec2 position = content->AnchoredPosition();
  if (std::abs(shift) > 0.001f) {
    SetAxis(position, axis, Axis(position, axis) + shift);
    // Both axes may be locked by the flags; a normalized position set in code moves regardless.
    content->SetAnchoredPosition(position);
    UpdateBounds();
    onValueChanged.Invoke(NormalizedPosition());
  }
  SetAxis(velocity_, axis, 0);
}

}  // namespace engine
