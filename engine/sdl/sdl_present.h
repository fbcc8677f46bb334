#pragma once
// Showing a frame in a window when only parts of it changed. Internal to engine_sdl.
//
// The frame is drawn into a texture and shown by copying that texture over the whole window. When
// the renderer drew only a few boxes of it again, and the window is known to keep what was shown
// last, the same whole copy is made with a clip around each box's window pixels: the pixels inside
// the clip are exactly those the whole copy gives (the same copy, the same filtering), the rest of
// the window still holds them from the last frame shown.
#include <algorithm>
#include <string_view>

namespace engine {

// A rectangle of pixels, [x0, x1) × [y0, y1).
struct PresentBox {
  int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
  bool Empty() const { return x1 <= x0 || y1 <= y0; }
  long Area() const { return Empty() ? 0 : static_cast<long>(x1 - x0) * (y1 - y0); }
  bool operator==(const PresentBox&) const = default;
};

// Frame pixels a window pixel may read besides the nearest one: linear filtering reads the two
// nearest along each axis, and one more covers a sampling position rounded a little to either side.
constexpr int kPresentFilterReach = 2;

// The window pixels (of a window outW × outH over which the whole frame frameW × frameH is drawn)
// whose value can change when the frame pixels `frame` change: the box grown by the filter's reach,
// then mapped outward to whole window pixels, inside the window.
inline PresentBox WindowBoxOf(const PresentBox& frame, int frameW, int frameH, int outW, int outH) {
  if (frame.Empty() || frameW <= 0 || frameH <= 0 || outW <= 0 || outH <= 0) return {};
  auto low = [](int v, int from, int to) {
    long long a = std::clamp(v - kPresentFilterReach, 0, from);
    return static_cast<int>(a * to / from);
  };
  auto high = [](int v, int from, int to) {
    long long b = std::clamp(v + kPresentFilterReach, 0, from);
    return static_cast<int>((b * to + from - 1) / from);
  };
  return {low(frame.x0, frameW, outW), low(frame.y0, frameH, outH), high(frame.x1, frameW, outW),
          high(frame.y1, frameH, outH)};
}

// Whether a renderer's clipped copy gives exactly the whole copy's pixels inside the clip: a GL
// scissor only lets the same copy through; SDL's own software scaling works out a cut copy's
// sampling afresh, so there only an unscaled copy is exact. Other renderers are not trusted.
enum class ClipExact { Never, Unscaled, Scaled };

inline ClipExact ClipExactFor(std::string_view rendererName) {
  if (rendererName == "opengl" || rendererName == "opengles2") return ClipExact::Scaled;
  if (rendererName == "software") return ClipExact::Unscaled;
  return ClipExact::Never;
}

// Whether a frame frameW × frameH shown over a window outW × outH may be shown in parts.
inline bool PartialAllowedFor(ClipExact exact, int frameW, int frameH, int outW, int outH) {
  if (outW <= 0 || outH <= 0) return false;
  if (exact == ClipExact::Scaled) return true;
  return exact == ClipExact::Unscaled && outW == frameW && outH == frameH;
}

enum class PresentKind {
  Nothing,  // the window still shows the frame
  Whole,    // the whole frame is copied to the window
  Boxes,    // only the boxes the renderer drew are copied again
};

struct PresentState {
  bool partialAllowed = false;  // the setting, and a renderer whose clipped copy is exact
  bool backBufferKept = false;  // proven since the window was last made, resized, exposed or reset
  bool showWhole = false;       // exposed, resized or reset since the last frame shown, or due
  bool frameChanged = false;    // the renderer drew on the frame
  bool drawnInBoxes = false;    // ... and only in the boxes it reported
  bool boxesSmall = false;      // ... which cover little enough of the window to be worth it
};

inline PresentKind ChoosePresent(const PresentState& s) {
  if (s.showWhole) return PresentKind::Whole;
  if (!s.frameChanged) return PresentKind::Nothing;
  if (s.partialAllowed && s.backBufferKept && s.drawnInBoxes && s.boxesSmall) return PresentKind::Boxes;
  return PresentKind::Whole;
}

}  // namespace engine
