#pragma once
// Press zoom of a button: pressed, it shrinks to ZoomInFactor; released or left, it grows back.
// A press that turns into a drag makes the button refuse the click until the release.
#include "engine/component.h"
#include "engine/ui/event_handlers.h"

namespace engine {
class Button;
class RectTransform;
}  // namespace engine

class UIButton : public engine::Component,
                 public engine::IPointerEnterHandler,
                 public engine::IPointerExitHandler,
                 public engine::IPointerDownHandler,
                 public engine::IPointerUpHandler {
 public:
  float ZoomInFactor = 0.9f;
  float ZoomTime = 0.3f;
  bool isPointerDown = false;
  engine::RectTransform* rcTransform = nullptr;
  engine::Button* ButtonScript = nullptr;

  void Awake() override;
  void Start() override;
  void OnEnable() override;
  void OnPointerEnter(engine::PointerEventData& e) override;
  void OnPointerExit(engine::PointerEventData& e) override;
  void OnPointerDown(engine::PointerEventData& e) override;
  void OnPointerUp(engine::PointerEventData& e) override;

 private:
  void DragTest(const engine::PointerEventData& e);
  void ZoomTo(float f);
};
