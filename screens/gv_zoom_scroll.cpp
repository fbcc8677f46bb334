/*
 * Treats zooming as a target and a follower: pinch and wheel input change _currentZoom, and Update
 * moves the content's local scale toward it frame by frame. A pinch start or wheel step first
 * moves the content's pivot under the fingers or pointer, so the scaling spreads from that point.
 * InitZoom returns to the fitted view at once or by tween, and flag_InitZoom keeps Update idle
 * meanwhile. Drags begun with at most one touch go on to ScrollRect.
 */
#include "screens/gv_zoom_scroll.h"

#include <algorithm>
#include <cmath>

#include "engine/scene.h"
#include "engine/time.h"
#include "engine/tween.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/ui_tween.h"

void GVZoomScroll::Awake() { ScrollRect::Awake(); }

void GVZoomScroll::Start() { ContextImage = content.Get(); }

engine::Vec2 GVZoomScroll::ViewSize() const { return ViewRect().Size(); }

// Works out _minZoom once and keeps it until OnDisable clears the flag. The floor of 0.001 keeps
// it positive, since ResetContextImageSize divides by it.
void GVZoomScroll::InitSize(float Width) {
  if (flag_InitSize) return;
  engine::Vec2 view = ViewSize();
  float byWidth = view.x / (2 * SpaceX + Width);
  float byHeight = SpaceY > 0 ? view.y / (2 * SpaceY) : byWidth;
  _minZoom = std::max(0.001f, std::min(byWidth, byHeight));
  flag_InitSize = true;
}

void GVZoomScroll::ResetContextImageSize() {
  if (!ContextImage) ContextImage = content.Get();
  if (!ContextImage || _minZoom <= 0) return;
  // At the smallest zoom the scaled content covers the view exactly: a view 800 wide with _minZoom
  // 0.5 gives 1600 units, and 1600 * 0.5 = 800.
  ContextImage->SetSizeDelta(ViewSize() / _minZoom);
}

// Passing initsize as true means the caller has already set _minZoom. The component is left in the
// state given by enabled; without content the method ends early and callBack is not run.
void GVZoomScroll::InitZoom(float Width, engine::Vec3 pos, float movetime, bool enabled, bool initsize,
                            CallBackFunction callBack) {
  SetEnabled(true);
  SetEnabled(false);
  if (!ContextImage) ContextImage = content.Get();
  flag_InitZoom = true;
  _Width = Width;
  if (!ContextImage) {
    flag_InitZoom = false;
    SetEnabled(enabled);
    return;
  }
  ContextImage->SetAnchors({0, 1}, {0, 1});
  if (!initsize) InitSize(Width);
  _currentZoom = _minZoom;
  ResetContextImageSize();
  engine::Vec2 size = ContextImage->SizeDelta();
  float W = ViewSize().x;
  if (movetime <= 0) {
    ContextImage->SetPivot({0, 1});
    ContextImage->SetAnchoredPosition({W / 2 - size.x / 2 * _minZoom, 0});
    ContextImage->GetNode().SetLocalScale({_currentZoom, _currentZoom, 1});
    flag_InitZoom = false;
    if (callBack) callBack();
  } else {
    engine::Vec2 target;
    if (pos.x * pos.x + pos.y * pos.y + pos.z * pos.z >= 1e-10f) {
      target = pos.xy();
    } else {
      float zoom = _currentZoom;
      engine::Vec2 pivot = ContextImage->Pivot();
      // Puts the content's top left corner on the view's for whatever pivot earlier zooming left.
      // With W 800, a scaled width of 800 and pivot x 0.5, x is 400 - 0 = 400.
      target = {zoom * size.x * pivot.x - (size.x * zoom - W) / 2, -zoom * size.y * (1 - pivot.y)};
    }
    engine::UiTween::AnchorPos(ContextImage, target, movetime).SetEase(engine::Ease::OutSine);
    ZoomSequence.Kill();
    ZoomSequence = engine::Tween::NewSequence(GetScene());
    ZoomSequence.Append(engine::Tween::ScaleLocal(&ContextImage->GetNode(), engine::Vec3{_currentZoom, _currentZoom, 1},
                                                  movetime)
                            .SetEase(engine::Ease::OutSine));
    ZoomSequence.AppendCallback([this, callBack] {
      // Cleared before callBack, so that a callBack which starts another InitZoom does not have
      // its new flag wiped.
      flag_InitZoom = false;
      if (callBack) callBack();
    });
    ZoomSequence.SetTarget(&GetNode());
  }
  SetEnabled(enabled);
}

void GVZoomScroll::OnClickZoom() {
  if (ZoomSequence.IsActive()) return;
  InitZoom(_Width, {}, 0.25f, true, false, nullptr);
}

// Unlike OnClickZoom, this leaves the component disabled. A call during a running zoom is dropped
// together with its callBack.
void GVZoomScroll::ZoomBack(CallBackFunction callBack) {
  if (ZoomSequence.IsActive()) return;
  InitZoom(_Width, {}, 0.25f, false, false, std::move(callBack));
}

void GVZoomScroll::OnDisable() {
  ScrollRect::OnDisable();
  // InitZoom also switches the component off and on; testing the node keeps that from discarding
  // the fitted minimum.
  if (!GetNode().ActiveInHierarchy()) flag_InitSize = false;
}

engine::Vec2 GVZoomScroll::ScreenToContentLocal(engine::Vec2 screen) const {
  return ContextImage->GetNode().InverseTransformPoint({screen, 0}).xy();
}

void GVZoomScroll::MovePivotTo(engine::Vec2 screen) {
  if (!ContextImage) return;
  engine::Vec2 local = ScreenToContentLocal(screen);
  engine::Vec2 size = ContextImage->SizeDelta();
  if (size.x <= 0 || size.y <= 0) return;
  engine::Vec2 pivot = ContextImage->Pivot();
  // Local points are measured from the pivot. With width 1000, pivot 0.5 and local x 100, the new
  // pivot is 0.6; at scale 2 the shift is -200, so the position grows by 200 and the picture stays
  // put.
  engine::Vec2 next{(pivot.x * size.x + local.x) / size.x, (pivot.y * size.y + local.y) / size.y};
  if (next == pivot) return;
  engine::Vec3 scale = ContextImage->GetNode().LocalScale();
  engine::Vec2 shift{scale.x * size.x * (pivot.x - next.x), scale.y * size.y * (pivot.y - next.y)};
  ContextImage->SetPivot(next);
  ContextImage->SetAnchoredPosition(ContextImage->AnchoredPosition() - shift);
}

void GVZoomScroll::StartPinch(const engine::Touch& a, const engine::Touch& b) {
  float scale = ContextImage->GetNode().LocalScale().x;
  engine::Vec2 la = ScreenToContentLocal(a.position), lb = ScreenToContentLocal(b.position);
  // Multiplying by the scale takes the content's own zoom out of the distance, so scaling during
  // the pinch does not feed back into the ratio.
  _startPinchDist = (la - lb).Length() * scale;
  _startPinchZoom = _currentZoom;
  _startPinchScreenPosition = (a.position + b.position) / 2;
  _startPinchCenterPosition = ScreenToContentLocal(_startPinchScreenPosition);
  MovePivotTo(_startPinchScreenPosition);
  blockPan = true;
  _isPinching = true;
}

void GVZoomScroll::FollowPinch(const engine::Touch& a, const engine::Touch& b) {
  if (a.fingerId == b.fingerId || _startPinchDist <= 0) return;
  float scale = ContextImage->GetNode().LocalScale().x;
  engine::Vec2 la = ScreenToContentLocal(a.position), lb = ScreenToContentLocal(b.position);
  float d = (la - lb).Length() * scale;
  // Fingers 200 apart at zoom 1 that spread to 300 give 1.5. std::clamp requires _minZoom <=
  // _maxZoom.
  _currentZoom = std::clamp(_startPinchZoom * d / _startPinchDist, _minZoom, _maxZoom);
}

void GVZoomScroll::Update() {
  if (!ContextImage || flag_InitZoom) return;
  engine::Input& input = GetScene().GetInput();
  const auto& touches = input.Touches();
  if (touches.size() <= 1) {
    _isPinching = false;
    if (touches.empty()) blockPan = false;
  } else if (!_isPinching) {
    StartPinch(touches[0], touches[1]);
  } else {
    FollowPinch(touches[0], touches[1]);
  }
  float wheel = input.WheelDelta();
  if (wheel != 0) {
    _currentZoom = std::clamp(_currentZoom * (wheel * _mouseWheelSensitivity + 1), _minZoom, _maxZoom);
    MovePivotTo(input.PointerPosition());
  }
  engine::Vec3 scale = ContextImage->GetNode().LocalScale();
  if (std::fabs(scale.x - _currentZoom) > 0.001f) {
    // Speed 20 at 1/60 s closes a third of the gap per frame; the clamp stops a long frame from
    // overshooting.
    float t = std::clamp(_zoomLerpSpeed * engine::Time::DeltaTime(), 0.0f, 1.0f);
    ContextImage->GetNode().SetLocalScale(
        {engine::Lerp(scale.x, _currentZoom, t), engine::Lerp(scale.y, _currentZoom, t), scale.z});
  }
  if (ZoomButton)
    ZoomButton->SetActive(std::fabs(ContextImage->GetNode().LocalScale().x - _minZoom) > 0.001f);
}

void GVZoomScroll::OnBeginDrag(engine::PointerEventData& e) {
  ListDragFinger.push_back(e.pointerId);
  if (GetScene().GetInput().TouchCount() <= 1) {
    // Remembers that the base saw the start, so OnDrag and OnEndDrag are forwarded for that drag.
    flag_Drag = true;
    ScrollRect::OnBeginDrag(e);
  }
}

void GVZoomScroll::OnDrag(engine::PointerEventData& e) {
  if (flag_Drag) ScrollRect::OnDrag(e);
}

void GVZoomScroll::OnEndDrag(engine::PointerEventData& e) {
  std::erase(ListDragFinger, e.pointerId);
  if (flag_Drag) ScrollRect::OnEndDrag(e);
  flag_Drag = false;
}

// The wheel zooms here instead of scrolling (Update reads it).
void GVZoomScroll::OnScroll(engine::PointerEventData& /*e*/) {}

void GVZoomScroll::SetContentAnchoredPosition(engine::Vec2 position) {
  // MovePivotTo writes to the content directly, so its correction still works while this blocks
  // the base.
  if (_isPinching || blockPan) return;
  ScrollRect::SetContentAnchoredPosition(position);
}
