#pragma once
// The screen the game draws on: size in pixels (origin bottom-left), dots per inch and the safe
// area (the part not covered by notches or rounded corners). The backend sets size and DPI; tests
// set anything. Desktop default: no insets, so the safe area is the whole screen.
#include "engine/math.h"

namespace engine {

class Screen {
 public:
  static int Width();
  static int Height();
  static float Dpi();
  // The safe area in screen pixels; the whole screen unless insets were set.
  static Rect SafeArea();

  static void SetSize(int width, int height);
  static void SetDpi(float dpi);
  // Insets in pixels from each edge (left, bottom, right, top). All 0: no insets.
  static void SetSafeAreaInsets(float left, float bottom, float right, float top);
  // Back to 750 × 1334, 96 dpi, no insets.
  static void Reset();
};

}  // namespace engine
