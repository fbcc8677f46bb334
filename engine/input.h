#pragma once
// Input state for one frame, fed by a backend (or by a test through the same calls).
// Backend side: BeginFrame() clears the per-frame edges, then Press/Release/Move/Wheel/Touch report
// what happened since the last frame. Game side: the queries below.
#include <cstdint>
#include <set>
#include <string>
#include <vector>

#include "engine/math.h"

namespace engine {

// Key codes: printable keys are their lower-case ASCII code; the others are named here.
enum KeyCode : int {
  KeyBackspace = 8,
  KeyTab = 9,
  KeyReturn = 13,
  KeyEscape = 27,  // also the device's back key
  KeySpace = 32,
  KeyDelete = 127,
  KeyUp = 273,
  KeyDown = 274,
  KeyRight = 275,
  KeyLeft = 276,
  KeyInsert = 277,
  KeyHome = 278,  // also the device's home key
  KeyEnd = 279,
  KeyPageUp = 280,
  KeyPageDown = 281,
  KeyF1 = 282,
  KeyShift = 304,  // either shift key
  KeyCtrl = 306,   // either control key
};

enum class TouchPhase { Began, Moved, Stationary, Ended, Canceled };

struct Touch {
  int fingerId = 0;
  Vec2 position;  // screen pixels, origin bottom-left
  TouchPhase phase = TouchPhase::Began;
};

class Input {
 public:
  // ---- backend side ----
  void BeginFrame();
  void SetPointer(Vec2 screenPosition);  // origin bottom-left, y up, in screen pixels
  void PressButton(int button);          // 0 left (primary), 1 right, 2 middle
  void ReleaseButton(int button);
  void PressKey(int key);
  void ReleaseKey(int key);
  void AddWheel(float delta);  // positive: away from the user
  void SetTouches(std::vector<Touch> touches);
  void AddText(const std::string& utf8);  // typed text, for text inputs
  void SetScreenSize(int width, int height);

  // ---- game side ----
  Vec2 PointerPosition() const { return pointer_; }
  bool GetMouseButton(int button) const;      // held
  bool GetMouseButtonDown(int button) const;  // pressed in this frame
  bool GetMouseButtonUp(int button) const;    // released in this frame
  bool GetKey(int key) const;
  bool GetKeyDown(int key) const;
  bool GetKeyUp(int key) const;
  float WheelDelta() const { return wheel_; }
  const std::vector<Touch>& Touches() const { return touches_; }
  int TouchCount() const { return static_cast<int>(touches_.size()); }
  const std::string& TextTyped() const { return text_; }
  int ScreenWidth() const { return screenWidth_; }
  int ScreenHeight() const { return screenHeight_; }

 private:
  Vec2 pointer_;
  bool held_[3] = {false, false, false};
  bool down_[3] = {false, false, false};
  bool up_[3] = {false, false, false};
  std::set<int> keysHeld_, keysDown_, keysUp_;
  float wheel_ = 0;
  std::vector<Touch> touches_;
  std::string text_;
  int screenWidth_ = 750;
  int screenHeight_ = 1334;
};

}  // namespace engine
