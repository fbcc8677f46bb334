/*
 * Plays two sequences side by side: one pulses the scale of the target node, the other sweeps
 * Light across it. OnEnable starts them, the end of the pulse sequence schedules the next
 * StartLoop, and OnDisable kills both and hides the light.
 */
#include "screens/btn_hilgh_light_animation.h"

#include "engine/ease.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/ui_tween.h"

void BtnHilghLightAnimation::OnEnable() { StartLoop(); }

void BtnHilghLightAnimation::OnDisable() {
  StopLoop();
  if (Light) Light->GetNode().SetActive(false);
}

// StartLoop calls this first too, so a second start never leaves two loops driving the same nodes.
void BtnHilghLightAnimation::StopLoop() {
  sequenceAnimation.Kill();
  sequenceLight.Kill();
  sequenceAnimation = {};
  sequenceLight = {};
}

void BtnHilghLightAnimation::StartLoop() {
  StopLoop();
  engine::Node* target = Target ? Target : &GetNode();
  auto* rect = target->GetComponent<engine::RectTransform>();
  const float w = rect ? rect->Size().x : 0;
  // A loop killed in mid-pulse leaves an odd scale behind, so each round starts from DefaultScale.
  target->SetLocalScale({DefaultScale, DefaultScale, DefaultScale});
  if (Light) {
    Light->GetNode().SetActive(true);
    Light->SetAnchoredPosition({-1.25f * w, 0});
    engine::RectTransform* light = Light;
    sequenceLight = engine::Tween::NewSequence(GetScene());
    sequenceLight.SetTarget(&Light->GetNode());
    // With a width of 200 the strip goes from -250 to 350, starting 0.1 s after the pulse does.
    sequenceLight.AppendInterval(StartDelay + 0.1f)
        .Append(engine::UiTween::AnchorPosX(light, 1.75f * w, 0.3f).SetEase(engine::Ease::Flash))
        .AppendCallback([light, w] { light->SetAnchoredPosition({-1.25f * w, 0}); });
  }
  const float s = DefaultScale;
  sequenceAnimation = engine::Tween::NewSequence(GetScene());
  sequenceAnimation.SetTarget(target);
  // The five steps take 0.5 s, so a round with the default delays lasts 0.5 + 0.5 + 3 = 4 s.
  sequenceAnimation.AppendInterval(StartDelay)
      .Append(engine::Tween::ScaleLocal(target, 0.9f * s, 0.1f).SetEase(engine::Ease::InSine))
      .Append(engine::Tween::ScaleLocal(target, 1.1f * s, 0.1f).SetEase(engine::Ease::InOutSine))
      .Append(engine::Tween::ScaleLocal(target, 0.95f * s, 0.1f).SetEase(engine::Ease::InOutSine))
      .Append(engine::Tween::ScaleLocal(target, 1.025f * s, 0.1f).SetEase(engine::Ease::InOutSine))
      .Append(engine::Tween::ScaleLocal(target, 1.0f * s, 0.1f).SetEase(engine::Ease::InOutSine))
      .AppendInterval(LoopDelay)
      .AppendCallback([this] {
        // Starting again from inside the finishing sequence: wait for the next frame.
        engine::Tween::DelayedCall(0, [this] { StartLoop(); }).SetTarget(&GetNode());
      });
}
