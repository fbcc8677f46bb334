#pragma once
// A sliding on/off switch: a frame with a knob that sits left for off and right for on. A click
// flips it; dragging the knob and releasing it on the right half means on.
#include <functional>
#include <memory>

#include "engine/component.h"
#include "engine/math.h"
#include "engine/ui/event_handlers.h"

namespace engine {
class Image;
class Sprite;
}  // namespace engine

class USwitchButton : public engine::Component,
                      public engine::IPointerClickHandler,
                      public engine::IBeginDragHandler,
                      public engine::IDragHandler,
                      public engine::IEndDragHandler {
 public:
  engine::Color OnFrameColor{0.30f, 0.75f, 0.40f, 1};
  engine::Color OnButtonColor{1, 1, 1, 1};
  engine::Color OffFrameColor{0.55f, 0.55f, 0.60f, 1};
  engine::Color OffButtonColor{0.92f, 0.92f, 0.92f, 1};
  std::shared_ptr<engine::Sprite> OnButtonSprite, OffButtonSprite, OnFrameSprite, OffFrameSprite;
  engine::Image* ImageFrame = nullptr;
  engine::Image* ImageButton = nullptr;
  float SwitchTime = 0.15f;
  float SideOffset = 6;
  std::function<void(bool)> ActionSwitch;
  float OffsetPositionX = 0;
  engine::Vec2 TouchPosition;
  engine::Vec2 ButtonTouchPosition;
  bool flag_Drag = false;
  bool flag_Switch = false;
  bool flag_Init = false;

  void SetStatus(bool flag, bool init);
  bool GetStatus() const { return flag_Switch; }
  void Init();

  void Start() override;
  void OnPointerClick(engine::PointerEventData& e) override;
  void OnBeginDrag(engine::PointerEventData& e) override;
  void OnDrag(engine::PointerEventData& e) override;
  void OnEndDrag(engine::PointerEventData& e) override;
};
