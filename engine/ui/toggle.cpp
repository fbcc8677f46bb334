/*
 * Flips a stored flag on click, shows or hides the check graphic to match, and notifies listeners.
 */
#include "engine/ui/toggle.h"

#include "engine/ui/graphic.h"

namespace engine {

void Toggle::Start() { ShowGraphic(); }

void Toggle::SetIsOn(bool on, bool notify) {
  if (isOn_ == on) {
    // The graphic is synced even without a change; listeners are not called.
    ShowGraphic();
    return;
  }
  isOn_ = on;
  ShowGraphic();
  if (notify) onValueChanged.Invoke(isOn_);
}

void Toggle::OnPointerClick(PointerEventData& e) {
  if (!IsActiveAndEnabled() || !IsInteractable()) return;
  e.used = true;
  SetIsOn(!isOn_);
}

void Toggle::ShowGraphic() {
  if (graphic) graphic->SetEnabled(isOn_);
}

}  // namespace engine
