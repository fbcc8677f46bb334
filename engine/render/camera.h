#pragma once
// An orthographic camera looking along +z at its node's position. It shows 2 × orthographicSize
// world units of height and aspect × that of width. Screen points are pixels with the origin at the
// bottom-left; a screen point's z is the distance in front of the camera.
#include "engine/component.h"
#include "engine/math.h"

namespace engine {

class Camera : public Component {
 public:
  float orthographicSize = 5;
  Color backgroundColor = Color::Black();

  // The main camera: the first made that still lives (a camera whose node is tagged "MainCamera"
  // takes over). Null when there is none.
  static Camera* Main();

  void Awake() override;
  void OnDestroy() override;

  // Width over height: the screen's, unless set.
  float Aspect() const;
  void SetAspect(float aspect) { aspect_ = aspect; }
  void ResetAspect() { aspect_ = 0; }
  // Screen size used for conversions: the screen's, unless set (tests, render targets).
  void SetPixelSize(int width, int height);
  int PixelWidth() const;
  int PixelHeight() const;

  Vec3 WorldToScreenPoint(Vec3 world) const;
  Vec3 ScreenToWorldPoint(Vec3 screen) const;
  // Visible world rectangle.
  Rect ViewRect() const;

 private:
  float aspect_ = 0;
  int pixelWidth_ = 0, pixelHeight_ = 0;
};

}  // namespace engine
