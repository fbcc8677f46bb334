/*
 * Keeps held state across frames beside one-frame edges, so a press and release arriving between
 * two BeginFrame calls still show as down and up though nothing is held any more. Wheel and text
 * accumulate until BeginFrame; pointer, touches and screen size are overwritten.
 */
#include "engine/input.h"

namespace engine {

namespace {
// Bounds check for the three-element arrays: -1 or 3 is ignored by the setters and reads as false.
bool ValidButton(int b) { return b >= 0 && b < 3; }
}  // namespace

void Input::BeginFrame() {
  for (int i = 0; i < 3; ++i) down_[i] = up_[i] = false;
  keysDown_.clear();
  keysUp_.clear();
  wheel_ = 0;
  text_.clear();
  // Ended touches are reported for one frame only; the others carry on as stationary.
  std::vector<Touch> kept;
  for (auto t : touches_) {
    if (t.phase == TouchPhase::Ended || t.phase == TouchPhase::Canceled) continue;
    t.phase = TouchPhase::Stationary;
    kept.push_back(t);
  }
  touches_ = std::move(kept);
}

void Input::SetPointer(Vec2 p) { pointer_ = p; }

void Input::PressButton(int b) {
  if (!ValidButton(b)) return;
  held_[b] = true;
  down_[b] = true;
}

void Input::ReleaseButton(int b) {
  if (!ValidButton(b)) return;
  held_[b] = false;
  up_[b] = true;
}

void Input::PressKey(int key) {
  // Auto-repeat of a held key raises no second down edge.
  if (!keysHeld_.count(key)) keysDown_.insert(key);
  keysHeld_.insert(key);
}

void Input::ReleaseKey(int key) {
  // erase returns 0 for a key that was not held, so a stray release gives no up edge.
  if (keysHeld_.erase(key)) keysUp_.insert(key);
}

void Input::AddWheel(float d) { wheel_ += d; }
// Replaces the whole list: a finger left out disappears without an Ended phase.
void Input::SetTouches(std::vector<Touch> touches) { touches_ = std::move(touches); }
void Input::AddText(const std::string& utf8) { text_ += utf8; }

void Input::SetScreenSize(int w, int h) {
  screenWidth_ = w;
  screenHeight_ = h;
}

bool Input::GetMouseButton(int b) const { return ValidButton(b) && held_[b]; }
bool Input::GetMouseButtonDown(int b) const { return ValidButton(b) && down_[b]; }
bool Input::GetMouseButtonUp(int b) const { return ValidButton(b) && up_[b]; }
bool Input::GetKey(int k) const { return keysHeld_.count(k) > 0; }
bool Input::GetKeyDown(int k) const { return keysDown_.count(k) > 0; }
bool Input::GetKeyUp(int k) const { return keysUp_.count(k) > 0; }

}  // namespace engine
