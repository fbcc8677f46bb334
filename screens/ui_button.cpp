/*
 * Scales a button's node in response to pointer events. isPointerDown gates the zoom, so hovering
 * without a press does not change the size, while leaving and re-entering during a press grows and
 * shrinks it again.
 */
#include "screens/ui_button.h"

#include "engine/tween.h"
#include "engine/ui/button.h"
#include "engine/ui/rect_transform.h"

void UIButton::Awake() { ButtonScript = GetComponent<engine::Button>(); }

void UIButton::Start() { rcTransform = GetComponent<engine::RectTransform>(); }

// A button disabled while held may not see its release, so the flag is cleared here.
void UIButton::OnEnable() { isPointerDown = false; }

void UIButton::DragTest(const engine::PointerEventData& e) {
  if (!e.dragging && !isPointerDown && ButtonScript) ButtonScript->SetInteractable(false);
}

void UIButton::OnPointerEnter(engine::PointerEventData& e) {
  DragTest(e);
  if (!e.dragging) ZoomTo(ZoomInFactor);
}

void UIButton::OnPointerDown(engine::PointerEventData& e) {
  DragTest(e);
  if (e.dragging) return;
  // A press can arrive before Start has cached the rectangle.
  if (!rcTransform) rcTransform = GetComponent<engine::RectTransform>();
  if (rcTransform && rcTransform->WorldRect().Contains(e.position)) {
    isPointerDown = true;
    ZoomTo(ZoomInFactor);
  }
}

void UIButton::OnPointerExit(engine::PointerEventData&) {
  if (ButtonScript) ButtonScript->SetInteractable(true);
  ZoomTo(1);
}

void UIButton::OnPointerUp(engine::PointerEventData&) {
  if (ButtonScript) ButtonScript->SetInteractable(true);
  // Must precede clearing isPointerDown, because ZoomTo ignores calls without a press.
  ZoomTo(1);
  isPointerDown = false;
}

void UIButton::ZoomTo(float f) {
  if (!isPointerDown) return;
  engine::Tween::KillAll(&GetNode());
  engine::Tween::ScaleLocal(&GetNode(), engine::Vec3{f, f, 1}, ZoomTime);
}
