#pragma once
// The pop-up hint on the board: a picture that grows in when shown and is closed at every game
// start.
#include "engine/component.h"
#include "engine/tween.h"

namespace engine {
class SpriteRenderer;
}

class NoMatchTips : public engine::Component {
 public:
  float TipsPopUpTime = 0.2f;
  engine::SpriteRenderer* TipChar = nullptr;

  void PopUpTips();
  void CloseTips();
  bool IsShown() const;

  void Awake() override;
  void OnDisable() override;

 private:
  engine::TweenHandle popTween_;
};
