/*
 * Turns pointer events and the interactable flag into one tint on the target graphic. Handlers
 * only record hovered_ and pressed_, and ApplyTint derives the colour afresh from them, so calling
 * it repeatedly is harmless.
 */
#include "engine/ui/selectable.h"

#include "engine/ui/canvas_group.h"
#include "engine/ui/graphic.h"

namespace engine {

void Selectable::Awake() {
  if (!targetGraphic) targetGraphic = GetNode().GetComponent<Graphic>();
}

void Selectable::SetInteractable(bool on) {
  interactable_ = on;
  // A press must not survive disabling; hovered_ stays, so the highlight can return when
  // interaction is allowed again.
  if (!on) pressed_ = false;
  ApplyTint();
}

bool Selectable::IsInteractable() const { return interactable_ && CanvasGroup::InteractableAt(GetNode()); }

void Selectable::OnEnable() { ApplyTint(); }
void Selectable::OnDisable() {
  pressed_ = hovered_ = false;
  ApplyTint();
}
// A canvas group above may change at any time.
void Selectable::Update() { ApplyTint(); }

void Selectable::OnPointerEnter(PointerEventData&) {
  hovered_ = true;
  ApplyTint();
}
void Selectable::OnPointerExit(PointerEventData&) {
  hovered_ = false;
  ApplyTint();
}
void Selectable::OnPointerDown(PointerEventData&) {
  if (!IsInteractable()) return;
  pressed_ = true;
  ApplyTint();
}
void Selectable::OnPointerUp(PointerEventData&) {
  pressed_ = false;
  ApplyTint();
}

// Disabled wins over pressed, and pressed over hovered.
void Selectable::ApplyTint() {
  if (!targetGraphic) return;
  if (!IsInteractable())
    targetGraphic->tint = disabledColor;
  else if (pressed_)
    targetGraphic->tint = pressedColor;
  else if (hovered_)
    targetGraphic->tint = highlightedColor;
  else
    targetGraphic->tint = normalColor;
}

}  // namespace engine
