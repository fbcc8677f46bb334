/*
 * Grows the hint's node from flat to full size to show it; the picture's enabled flag alone
 * decides whether it counts as shown.
 */
#include "board/no_match_tips.h"

#include "engine/node.h"
#include "engine/render/sprite_renderer.h"

void NoMatchTips::Awake() {
  if (TipChar) TipChar->SetEnabled(false);
}

void NoMatchTips::PopUpTips() {
  if (TipChar) TipChar->SetEnabled(true);
  // Ends a growth still running, so that two tweens never drive the same scale.
  popTween_.Kill();
  GetNode().SetLocalScale({0, 0, 1});
  popTween_ = engine::Tween::ScaleLocal(&GetNode(), engine::Vec3{1, 1, 1}, TipsPopUpTime);
  popTween_.SetEase(engine::Ease::InExpo);
}

void NoMatchTips::CloseTips() {
  if (TipChar) TipChar->SetEnabled(false);
  popTween_.Kill();
}

bool NoMatchTips::IsShown() const { return TipChar && TipChar->Enabled(); }

void NoMatchTips::OnDisable() { CloseTips(); }
