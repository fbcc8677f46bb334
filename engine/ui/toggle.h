#pragma once
// A switch: a click flips isOn, shows its check graphic while on and calls onValueChanged.
#include "engine/ui/selectable.h"
#include "engine/ui/ui_event.h"

namespace engine {

class Toggle : public Selectable, public IPointerClickHandler {
 public:
  Handle<Graphic> graphic;  // the check mark, shown while on
  UiEvent<bool> onValueChanged;

  bool IsOn() const { return isOn_; }
  // Calls onValueChanged when the value changes (unless `notify` is false).
  void SetIsOn(bool on, bool notify = true);

  void Start() override;
  void OnPointerClick(PointerEventData& e) override;

 private:
  void ShowGraphic();
  bool isOn_ = false;
};

}  // namespace engine
