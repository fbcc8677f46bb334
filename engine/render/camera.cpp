/*
 * Keeps a list of cameras between Awake and OnDestroy, from which Main picks, and converts between
 * world and screen points. Both conversions go through ViewRect, so position, size and aspect
 * affect them alike.
 */
#include "engine/render/camera.h"

#include <algorithm>
#include <vector>

#include "engine/render/screen.h"

namespace engine {
namespace {
std::vector<Camera*>& Cameras() {
  static std::vector<Camera*> cameras;
  return cameras;
}
}  // namespace

Camera* Camera::Main() {
  auto& all = Cameras();
  for (Camera* c : all)
    if (c->GetNode().CompareTag("MainCamera")) return c;
  return all.empty() ? nullptr : all.front();
}

void Camera::Awake() { Cameras().push_back(this); }
// Without this, Main could hand out a pointer to a destroyed camera.
void Camera::OnDestroy() { std::erase(Cameras(), this); }

float Camera::Aspect() const {
  if (aspect_ > 0) return aspect_;
  return static_cast<float>(PixelWidth()) / static_cast<float>(PixelHeight());
}

void Camera::SetPixelSize(int width, int height) {
  pixelWidth_ = width;
  pixelHeight_ = height;
}
// Each dimension falls back to the screen separately when its override is 0 or less.
int Camera::PixelWidth() const { return pixelWidth_ > 0 ? pixelWidth_ : Screen::Width(); }
int Camera::PixelHeight() const { return pixelHeight_ > 0 ? pixelHeight_ : Screen::Height(); }

Rect Camera::ViewRect() const {
  Vec3 c = GetNode().Position();
  float h = 2 * orthographicSize, w = h * Aspect();
  return {c.x - w / 2, c.y - h / 2, w, h};
}

Vec3 Camera::WorldToScreenPoint(Vec3 world) const {
  Rect v = ViewRect();
  float sx = (world.x - v.x) / v.width * PixelWidth();
  // With orthographicSize 5, the camera at y = 0 and 1000 pixels of height, world y 2.5 gives 7.5
  // / 10 * 1000 = 750.
  float sy = (world.y - v.y) / v.height * PixelHeight();
  return {sx, sy, world.z - GetNode().Position().z};
}

// Exact inverse of WorldToScreenPoint apart from rounding, as long as the camera is unchanged.
Vec3 Camera::ScreenToWorldPoint(Vec3 screen) const {
  Rect v = ViewRect();
  float wx = v.x + screen.x / PixelWidth() * v.width;
  float wy = v.y + screen.y / PixelHeight() * v.height;
  return {wx, wy, GetNode().Position().z + screen.z};
}

}  // namespace engine
