/*
 * Fits a canvas to the screen's shape, once in Awake and again whenever Update sees a new screen
 * size. Awake looks up the scaler before the first Resolution, which uses it.
 */
#include "screens/ui_resolution.h"

#include <cmath>

#include "engine/log.h"
#include "engine/render/screen.h"
#include "engine/ui/canvas.h"
#include "engine/ui/canvas_scaler.h"
#include "engine/ui/rect_transform.h"

// Cuts rather than rounds: 1080 by 1920 is 0.5625 and gives 0.56. A height of 0 or less gives 0.
float UIResolution::Aspect(float width, float height) {
  if (height <= 0) return 0;
  return std::trunc(width / height * 100) / 100;
}

void UIResolution::Awake() {
  canvasScaler = GetComponent<engine::CanvasScaler>();
  Resolution();
}

// A desktop window can change its shape at any time; choose again when it does.
void UIResolution::Update() {
  if (engine::Screen::Width() != lastWidth_ || engine::Screen::Height() != lastHeight_) Resolution();
}

void UIResolution::Resolution() {
  // Recorded before the early return below, or Update would choose again on every frame.
  lastWidth_ = engine::Screen::Width();
  lastHeight_ = engine::Screen::Height();
  const float s = Aspect(static_cast<float>(lastWidth_), static_cast<float>(lastHeight_));
  auto* canvas = GetComponent<engine::Canvas>();
  if (!canvas && UIWorld) {
    auto* rect = GetComponent<engine::RectTransform>();
    if (rect && s > 0) {
      const engine::Vec2 size = rect->SizeDelta();
      const float d = Aspect(size.x, size.y);
      // One side is kept and the other grows: 1000 by 1000 becomes 1000 by 2000 for s = 0.5, and
      // 2000 by 1000 for s = 2.
      if (d >= s)
        rect->SetSizeDelta({size.x, size.x / s});
      else
        rect->SetSizeDelta({size.y * s, size.y});
      rect->LayoutSubtree();
    }
    return;
  }
  if (canvasScaler) {
    const float r = Aspect(canvasScaler->referenceResolution.x, canvasScaler->referenceResolution.y);
    canvasScaler->matchWidthOrHeight = s <= r ? 0.0f : 1.0f;
  }
  if (canvas) canvas->Refresh();
}

void UIResolution::show() {
  float width = 0;
  if (auto* rect = GetComponent<engine::RectTransform>()) width = rect->Size().x;
  engine::Log::I("{0} show UIResolution Resolution Over {1} {2}", GetNode().Name(), width,
                 canvasScaler ? canvasScaler->matchWidthOrHeight : 0.0f);
}
