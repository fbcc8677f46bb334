/*
 * Turns clicks and drags into one on/off state and moves and colours a frame and knob to match.
 * Both gestures end in SetStatus, which either applies a state at once or tweens to it and reports
 * a change through ActionSwitch. Init measures OffsetPositionX, the knob's distance from the
 * centre in either state, and dragging is clamped to that same range.
 */
#include "screens/u_switch_button.h"

#include <algorithm>

#include "engine/ease.h"
#include "engine/log.h"
#include "engine/render/sprite.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/ui_tween.h"

namespace {

engine::RectTransform* RectOf(engine::Image* image) {
  return image ? image->GetComponent<engine::RectTransform>() : nullptr;
}

}  // namespace

void USwitchButton::Start() { Init(); }

void USwitchButton::Init() {
  auto* frame = RectOf(ImageFrame);
  auto* knob = RectOf(ImageButton);
  if (!frame || !knob) return;
  // A frame 100 wide, a knob 40 wide and a SideOffset of 6 give 50 - 6 - 20 = 24, so the knob
  // rests at 24 or -24.
  OffsetPositionX = frame->Size().x / 2 - SideOffset - knob->Size().x / 2;
  flag_Init = true;
}

void USwitchButton::SetStatus(bool flag, bool init) {
  // Measured again here because a caller may set the status before Start has run.
  Init();
  auto* knob = RectOf(ImageButton);
  const float x = flag ? OffsetPositionX : -OffsetPositionX;
  // The immediate path skips ActionSwitch, so restoring a saved state does not report it as a
  // change.
  if (init) {
    flag_Switch = flag;
    if (ImageFrame) ImageFrame->color = flag ? OnFrameColor : OffFrameColor;
    if (ImageButton) ImageButton->color = flag ? OnButtonColor : OffButtonColor;
    if (knob) {
      engine::Tween::KillAll(&knob->GetNode());
      knob->SetAnchoredPosition({x, 0});
    }
    const auto& knobSprite = flag ? OnButtonSprite : OffButtonSprite;
    const auto& frameSprite = flag ? OnFrameSprite : OffFrameSprite;
    if (knobSprite && ImageButton) ImageButton->sprite = knobSprite;
    if (frameSprite && ImageFrame) ImageFrame->sprite = frameSprite;
    return;
  }
  // A drag released on the side it started from ends here: the knob slides back and ActionSwitch
  // stays silent.
  if (flag == flag_Switch) {
    if (knob) engine::UiTween::AnchorPosX(knob, x, SwitchTime).SetEase(engine::Ease::InOutSine);
    return;
  }
  flag_Switch = flag;
  if (ImageFrame) engine::Tween::ColorTo(ImageFrame, flag ? OnFrameColor : OffFrameColor, SwitchTime);
  if (ImageButton) {
    engine::Tween::ColorTo(ImageButton, flag ? OnButtonColor : OffButtonColor, SwitchTime).OnComplete([this, flag] {
      const auto& knobSprite = flag ? OnButtonSprite : OffButtonSprite;
      const auto& frameSprite = flag ? OnFrameSprite : OffFrameSprite;
      if (knobSprite && ImageButton) ImageButton->sprite = knobSprite;
      if (frameSprite && ImageFrame) ImageFrame->sprite = frameSprite;
    });
  }
  if (knob) engine::UiTween::AnchorPosX(knob, x, SwitchTime).SetEase(engine::Ease::InOutSine);
  if (ActionSwitch) ActionSwitch(flag);
}

void USwitchButton::OnPointerClick(engine::PointerEventData&) {
  // flag_Drag is set by the first OnDrag and cleared in OnEndDrag, so a click delivered in between
  // cannot flip the switch.
  if (flag_Drag) return;
  SetStatus(!flag_Switch, false);
}

void USwitchButton::OnBeginDrag(engine::PointerEventData& e) {
  TouchPosition = e.position;
  if (auto* knob = RectOf(ImageButton)) ButtonTouchPosition = knob->AnchoredPosition();
  engine::Log::I("OnBeginDrag: ({0}, {1})", e.position.x, e.position.y);
}

void USwitchButton::OnDrag(engine::PointerEventData& e) {
  flag_Drag = true;
  auto* knob = RectOf(ImageButton);
  if (!knob) return;
  const float x = std::clamp(ButtonTouchPosition.x + (e.position.x - TouchPosition.x), -OffsetPositionX, OffsetPositionX);
  knob->SetAnchoredPosition({x, 0});
}

void USwitchButton::OnEndDrag(engine::PointerEventData&) {
  flag_Drag = false;
  auto* knob = RectOf(ImageButton);
  SetStatus(knob ? knob->AnchoredPosition().x >= 0 : flag_Switch, false);
}
