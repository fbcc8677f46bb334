/*
 * Holds a zoom factor and a pan offset and writes them to the scale and position of a node
 * inserted above the board's root, so a board point p appears at pan_ + zoom_ * p in the parent's
 * space. Update first advances the fit animation, then reads the input: a pinch takes the frame
 * for itself, otherwise wheel, keys and pointer drag follow. They end in ZoomAt, PanBy or
 * FitToBoard; the first two cancel a running fit, clamp the pan and apply the result.
 */
#include "board/board_zoom.h"

#include <algorithm>
#include <cmath>

#include "board/tile_map_controller.h"
#include "board/touch_controller.h"
#include "engine/input.h"
#include "engine/node.h"
#include "engine/render/camera.h"
#include "engine/scene.h"
#include "engine/time.h"
#include "engine/ui/event_system.h"

using engine::Vec2;
using engine::Vec3;

namespace {

float Distance(Vec2 a, Vec2 b) { return std::hypot(a.x - b.x, a.y - b.y); }

}  // namespace

BoardZoom* BoardZoom::Attach(TileMapController& board, engine::Camera* camera) {
  engine::Node* root = board.TileMapRoot;
  if (!root || !root->Parent()) return nullptr;
  engine::Node* parent = root->Parent();
  engine::Node* zoomNode = parent->CreateChild("TileMapZoom");
  // The new node takes the root's place among its siblings before the root moves below it.
  zoomNode->SetSiblingIndex(root->SiblingIndex());
  root->SetParent(zoomNode, false);
  auto* zoom = board.GetNode().AddComponent<BoardZoom>();
  zoom->Board = &board;
  zoom->ZoomRoot = zoomNode;
  zoom->_Camera = camera;
  return zoom;
}

void BoardZoom::Awake() { ShareInstance = this; }

void BoardZoom::OnDestroy() {
  if (ShareInstance == this) ShareInstance = nullptr;
}

engine::Camera* BoardZoom::ViewCamera() const { return _Camera ? _Camera : engine::Camera::Main(); }

Vec2 BoardZoom::ToParent(Vec2 screenPoint) const {
  engine::Camera* camera = ViewCamera();
  if (!camera) return screenPoint;
  Vec3 world = camera->ScreenToWorldPoint({screenPoint.x, screenPoint.y, 10});
  if (ZoomRoot && ZoomRoot->Parent()) world = ZoomRoot->Parent()->InverseTransformPoint(world);
  return world.xy();
}

void BoardZoom::Apply() {
  if (!ZoomRoot) return;
  Vec3 p = ZoomRoot->LocalPosition();
  ZoomRoot->SetLocalPosition({pan_.x, pan_.y, p.z});
  ZoomRoot->SetLocalScale({zoom_, zoom_, 1});
}

void BoardZoom::ClampPan() {
  // The zoomed picture of the view area must cover the view area: pan + zoom * min <= min and
  // pan + zoom * max >= max on each axis (an interval that is never empty for zoom >= 1).
  engine::Camera* camera = ViewCamera();
  if (!camera) return;
  engine::Rect v = camera->ViewRect();
  Vec2 lo{v.x, v.y}, hi{v.xMax(), v.yMax()};
  if (ZoomRoot && ZoomRoot->Parent()) {
    lo = ZoomRoot->Parent()->InverseTransformPoint({lo.x, lo.y, 0}).xy();
    hi = ZoomRoot->Parent()->InverseTransformPoint({hi.x, hi.y, 0}).xy();
  }
  // With a view from -5 to 5 and zoom 2, the pan may run from 5 * (1 - 2) = -5 to -5 * (1 - 2) =
  // 5; at zoom 1 both limits are 0. Zoom must be at least 1 here, or the limits would cross, which
  // std::clamp does not allow.
  pan_.x = std::clamp(pan_.x, hi.x * (1 - zoom_), lo.x * (1 - zoom_));
  pan_.y = std::clamp(pan_.y, hi.y * (1 - zoom_), lo.y * (1 - zoom_));
}

void BoardZoom::ZoomAt(float factor, Vec2 screenPoint) {
  // Written as a negated test so that NaN is refused along with zero and negative factors.
  if (!(factor > 0) || !std::isfinite(factor)) return;
  fitting_ = false;
  const float next = std::clamp(zoom_ * factor, 1.0f, std::max(1.0f, MaxZoom));
  const Vec2 q = ToParent(screenPoint);
  // Must use the old zoom and pan. From zoom 1 and pan 0 with q.x = 4, local.x is 4; at zoom 2 the
  // pan becomes 4 - 4 * 2 = -4, and the point is drawn at -4 + 2 * 4 = 4 again.
  const Vec2 local = (q - pan_) / zoom_;  // the board point under the pointer
  zoom_ = next;
  pan_ = q - local * zoom_;
  if (zoom_ <= 1.0001f) {
    zoom_ = 1;
    pan_ = {0, 0};
  }
  ClampPan();
  Apply();
}

void BoardZoom::PanBy(Vec2 screenDelta) {
  fitting_ = false;
  // Subtracting the converted screen origin cancels the camera's offset and leaves a pure
  // distance.
  pan_ = pan_ + (ToParent(screenDelta) - ToParent({0, 0}));
  ClampPan();
  Apply();
}

void BoardZoom::FitToBoard(bool animate) {
  if (!animate || FitTime <= 0) {
    fitting_ = false;
    zoom_ = 1;
    pan_ = {0, 0};
    Apply();
    return;
  }
  // Already fitted, so there is nothing to animate. A fit asked for during another one starts
  // again from the zoom and pan reached so far.
  if (!IsZoomed() && pan_ == Vec2{0, 0}) return;
  fitting_ = true;
  fitElapsed_ = 0;
  fitFromZoom_ = zoom_;
  fitFromPan_ = pan_;
}

bool BoardZoom::InputAllowed() const {
  // Only while the player may touch the board: not during the fly-in, a shuffle, a pause or a
  // result screen.
  return Board && Board->TouchCtrl && Board->TouchCtrl->IsActiveAndEnabled();
}

void BoardZoom::CancelGestures() {
  dragButton_ = -1;
  dragPanning_ = false;
  pinching_ = false;
  pinchA_ = pinchB_ = -1;
}

void BoardZoom::Update() {
  clock_ += engine::Time::UnscaledDeltaTime();

  // A new board flies in at the fitted zoom.
  if (Board && !Board->GameStarted() && !Board->IsShuffling()) {
    CancelGestures();
    if (IsZoomed() || fitting_ || !(pan_ == Vec2{0, 0})) FitToBoard(false);
    return;
  }

  if (fitting_) {
    fitElapsed_ += engine::Time::UnscaledDeltaTime();
    float t = std::clamp(fitElapsed_ / FitTime, 0.0f, 1.0f);
    // At half time e is 0.75, so a zoom of 3 has come down to 1.5. Zoom and pan shrink towards the
    // fitted board by the same share, so a pan that was within its limits stays there without
    // ClampPan.
    float e = t * (2 - t);  // out-quad
    zoom_ = engine::Lerp(fitFromZoom_, 1.0f, e);
    pan_ = {engine::Lerp(fitFromPan_.x, 0.0f, e), engine::Lerp(fitFromPan_.y, 0.0f, e)};
    if (t >= 1) {
      fitting_ = false;
      zoom_ = 1;
      pan_ = {0, 0};
    }
    Apply();
  }

  // Checked after the animation step, so a fit that has begun still finishes while the board takes
  // no touches.
  if (!InputAllowed()) {
    CancelGestures();
    return;
  }
  engine::Input& input = GetScene().GetInput();
  engine::EventSystem* events = engine::EventSystem::Current();
  const bool overInterface = events && events->IsPointerOverGameObject();

  HandlePinch();
  if (pinching_) return;

  // The power makes notches multiply: at 1.2 a notch, two give 1.44, and a negative delta zooms
  // out by the inverse.
  if (input.WheelDelta() != 0 && !overInterface)
    ZoomAt(std::pow(WheelStep, input.WheelDelta()), input.PointerPosition());

  const Vec2 centre{input.ScreenWidth() / 2.0f, input.ScreenHeight() / 2.0f};
  if (input.GetKeyDown('=') || input.GetKeyDown('+')) ZoomAt(KeyStep, centre);
  if (input.GetKeyDown('-')) ZoomAt(1 / KeyStep, centre);
  if (input.GetKeyDown('0')) FitToBoard(true);

  HandlePointer(overInterface);
}

void BoardZoom::HandlePinch() {
  engine::Input& input = GetScene().GetInput();
  const auto& touches = input.Touches();
  const engine::Touch* a = nullptr;
  const engine::Touch* b = nullptr;
  for (const engine::Touch& t : touches) {
    if (t.phase == engine::TouchPhase::Ended || t.phase == engine::TouchPhase::Canceled) continue;
    if (!a)
      a = &t;
    else if (!b)
      b = &t;
  }
  if (!a || !b) {
    // The pinch ends with its second finger; the finger left behind does not start a drag.
    if (pinching_) {
      pinching_ = false;
      dragButton_ = -1;
      dragPanning_ = false;
    }
    return;
  }
  const Vec2 mid = (a->position + b->position) / 2;
  const float distance = Distance(a->position, b->position);
  // A new pair of fingers only records its starting distance and midpoint. Measuring against the
  // previous pair would make the board jump.
  if (!pinching_ || a->fingerId != pinchA_ || b->fingerId != pinchB_) {
    pinching_ = true;
    pinchA_ = a->fingerId;
    pinchB_ = b->fingerId;
    pinchDistance_ = distance;
    pinchMid_ = mid;
    dragButton_ = -1;
    dragPanning_ = false;
    lastTapTime_ = -1;
    return;
  }
  // Fingers moving from 100 to 150 pixels apart zoom by 1.5. Distances of a pixel or less are
  // skipped, as the ratio would explode or divide by zero.
  if (pinchDistance_ > 1 && distance > 1) ZoomAt(distance / pinchDistance_, mid);
  if (IsZoomed()) PanBy(mid - pinchMid_);
  pinchDistance_ = distance;
  pinchMid_ = mid;
}

void BoardZoom::HandlePointer(bool overInterface) {
  engine::Input& input = GetScene().GetInput();
  const Vec2 pointer = input.PointerPosition();

  if (dragButton_ < 0) {
    for (int button = 0; button < 3; ++button) {
      if (!input.GetMouseButtonDown(button) || overInterface) continue;
      dragButton_ = button;
      dragPanning_ = false;
      dragStart_ = dragLast_ = pointer;
      if (button == 0) {
        const bool second = lastTapTime_ >= 0 && clock_ - lastTapTime_ <= DoubleTapTime &&
                            Distance(pointer, lastTapPoint_) <= DoubleTapDistance;
        if (second) {
          // Forgetting the tap makes a third quick press the first of a new pair.
          lastTapTime_ = -1;
          FitToBoard(true);
        } else {
          lastTapTime_ = clock_;
          lastTapPoint_ = pointer;
        }
      }
      break;
    }
    return;
  }

  if (!input.GetMouseButton(dragButton_)) {
    dragButton_ = -1;
    dragPanning_ = false;
    return;
  }
  if (!dragPanning_ && IsZoomed() && Distance(pointer, dragStart_) >= DragThreshold) {
    dragPanning_ = true;
    lastTapTime_ = -1;  // a drag is no tap
    // Counting from the press point makes the first pan include the threshold distance, so the
    // board catches up with the pointer.
    dragLast_ = dragStart_;
  }
  if (dragPanning_) {
    PanBy(pointer - dragLast_);
    dragLast_ = pointer;
  }
}
