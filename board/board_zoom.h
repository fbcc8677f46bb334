#pragma once
// Zoom and pan of the play board, so that a large board stays readable on a small screen.
//
// The zoom scales and moves a node of its own ("TileMapZoom") that sits between the board node and
// the board's root, so the layout keeps fitting the root as before and the tiles' colliders follow
// the picture: touches keep hitting the tile that is drawn under the pointer at every zoom.
//
// Controls, while the board takes touches (never over the interface): the mouse wheel and a
// two-finger pinch zoom about the pointer (the pinch also pans with its midpoint); dragging with a
// pointer button pans while zoomed; a double tap goes back to the fitted board; "=" / "-" zoom about
// the screen centre and "0" fits. The zoom runs from 1 (the fitted board) to MaxZoom; panning keeps
// the view inside the area the fitted board is shown in, so every tile can be reached and no edge of
// the zoomed board is ever pulled into the middle of the screen. A new board (its fly-in) starts at
// the fitted zoom.
#include "engine/component.h"
#include "engine/math.h"

namespace engine {
class Camera;
class Node;
}  // namespace engine
class TileMapController;

class BoardZoom : public engine::Component {
 public:
  static inline BoardZoom* ShareInstance = nullptr;

  // ---- scene references
  TileMapController* Board = nullptr;
  engine::Node* ZoomRoot = nullptr;    // the scaled node, parent of the board's root
  engine::Camera* _Camera = nullptr;   // null: the main camera

  // ---- settings
  float MaxZoom = 3;
  float WheelStep = 1.2f;          // zoom factor of one wheel notch
  float KeyStep = 1.25f;           // zoom factor of one "=" / "-" press
  float DragThreshold = 14;        // screen pixels a press moves before it pans
  float DoubleTapTime = 0.35f;     // seconds between the two presses of a double tap
  float DoubleTapDistance = 48;    // screen pixels between them
  float FitTime = 0.25f;           // seconds of the animation back to the fitted board

  // Inserts the zoom node above the board's root and adds the component next to the board.
  static BoardZoom* Attach(TileMapController& board, engine::Camera* camera);

  float Zoom() const { return zoom_; }
  engine::Vec2 Pan() const { return pan_; }
  bool IsZoomed() const { return zoom_ > 1.0001f; }
  bool IsFitting() const { return fitting_; }

  // Multiplies the zoom by `factor` about a screen point (pixels, origin bottom-left): the board
  // point under it stays under it, unless the limits of zoom and pan hold it back.
  void ZoomAt(float factor, engine::Vec2 screenPoint);
  // Moves the board by a distance in screen pixels, within the pan limits.
  void PanBy(engine::Vec2 screenDelta);
  // Back to the fitted board, at once or animated over FitTime.
  void FitToBoard(bool animate);

  void Awake() override;
  void Update() override;
  void OnDestroy() override;

 private:
  engine::Camera* ViewCamera() const;
  // Screen pixels to the zoom node's parent space.
  engine::Vec2 ToParent(engine::Vec2 screenPoint) const;
  void Apply();
  void ClampPan();
  bool InputAllowed() const;
  void HandlePointer(bool overInterface);
  void HandlePinch();
  void CancelGestures();

  float zoom_ = 1;
  engine::Vec2 pan_{0, 0};

  // Fit animation.
  bool fitting_ = false;
  float fitElapsed_ = 0;
  float fitFromZoom_ = 1;
  engine::Vec2 fitFromPan_{0, 0};

  // Pointer drag and taps.
  int dragButton_ = -1;
  bool dragPanning_ = false;
  engine::Vec2 dragStart_{0, 0};
  engine::Vec2 dragLast_{0, 0};
  double clock_ = 0;
  double lastTapTime_ = -1;
  engine::Vec2 lastTapPoint_{0, 0};

  // Pinch.
  bool pinching_ = false;
  int pinchA_ = -1, pinchB_ = -1;
  float pinchDistance_ = 0;
  engine::Vec2 pinchMid_{0, 0};
};
