/*
 * Marks an accepted click as used before invoking onClick.
 */
#include "engine/ui/button.h"

namespace engine {

void Button::OnPointerClick(PointerEventData& e) {
  if (!IsActiveAndEnabled() || !IsInteractable()) return;
  e.used = true;
  onClick.Invoke();
}

}  // namespace engine
