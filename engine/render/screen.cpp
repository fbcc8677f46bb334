/*
 * Holds one process-wide screen state behind static accessors. The setters clamp their input, so
 * readers get a width and height of at least 1 and can divide by them.
 */
#include "engine/render/screen.h"

#include <algorithm>

namespace engine {
namespace {
struct ScreenState {
  int width = 750, height = 1334;
  float dpi = 96;
  float insetLeft = 0, insetBottom = 0, insetRight = 0, insetTop = 0;
};
ScreenState& State() {
  static ScreenState state;
  return state;
}
}  // namespace

int Screen::Width() { return State().width; }
int Screen::Height() { return State().height; }
float Screen::Dpi() { return State().dpi; }

Rect Screen::SafeArea() {
  const ScreenState& s = State();
  // Insets wider than the screen give an empty area: 100 pixels with 60 on both sides yields 0,
  // not -20.
  float w = std::max(0.0f, s.width - s.insetLeft - s.insetRight);
  float h = std::max(0.0f, s.height - s.insetBottom - s.insetTop);
  return {s.insetLeft, s.insetBottom, w, h};
}

void Screen::SetSize(int width, int height) {
  State().width = std::max(1, width);
  State().height = std::max(1, height);
}
// A dpi of 0 or less falls back to the default.
void Screen::SetDpi(float dpi) { State().dpi = dpi > 0 ? dpi : 96; }
void Screen::SetSafeAreaInsets(float left, float bottom, float right, float top) {
  ScreenState& s = State();
  s.insetLeft = std::max(0.0f, left);
  s.insetBottom = std::max(0.0f, bottom);
  s.insetRight = std::max(0.0f, right);
  s.insetTop = std::max(0.0f, top);
}
void Screen::Reset() { State() = ScreenState{}; }

}  // namespace engine
