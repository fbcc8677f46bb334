#pragma once
// The common part of buttons and toggles: the interactable flag and the colour tint of the target
// graphic for the normal, highlighted (pointer over), pressed and disabled states.
#include "engine/component.h"
#include "engine/handle.h"
#include "engine/math.h"
#include "engine/ui/event_handlers.h"

namespace engine {

class Graphic;

class Selectable : public Component,
                   public IPointerEnterHandler,
                   public IPointerExitHandler,
                   public IPointerDownHandler,
                   public IPointerUpHandler {
 public:
  Handle<Graphic> targetGraphic;  // the graphic on the same node when not set
  Color normalColor = Color::White();
  Color highlightedColor{0.96f, 0.96f, 0.96f, 1};
  Color pressedColor{0.78f, 0.78f, 0.78f, 1};
  Color disabledColor{0.78f, 0.78f, 0.78f, 0.5f};

  bool Interactable() const { return interactable_; }
  void SetInteractable(bool on);
  // Interactable and no canvas group above forbids input.
  bool IsInteractable() const;
  bool IsPressed() const { return pressed_; }

  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;
  void Update() override;
  void OnPointerEnter(PointerEventData& e) override;
  void OnPointerExit(PointerEventData& e) override;
  void OnPointerDown(PointerEventData& e) override;
  void OnPointerUp(PointerEventData& e) override;

 protected:
  void ApplyTint();

 private:
  bool interactable_ = true;
  bool pressed_ = false, hovered_ = false;
};

}  // namespace engine
