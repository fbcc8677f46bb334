#pragma once
// A button: a click on it (press and release over it, without a drag) calls onClick while it is
// interactable; otherwise it takes the pointer and does nothing.
#include "engine/ui/selectable.h"
#include "engine/ui/ui_event.h"

namespace engine {

class Button : public Selectable, public IPointerClickHandler {
 public:
  UiEvent<> onClick;
  void OnPointerClick(PointerEventData& e) override;
};

}  // namespace engine
