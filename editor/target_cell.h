#pragma once
// One suit toggle of the editor: whether the suit's faces may be dealt on the map.
#include "board/model/mah_jong_type.h"
#include "engine/component.h"

namespace engine {
class Image;
class Text;
class Toggle;
}  // namespace engine

class TargetCell : public engine::Component {
 public:
  engine::Toggle* toggle = nullptr;
  engine::Image* spriteRenderer = nullptr;  // the suit's first face
  engine::Text* TextName = nullptr;
  VeduzevOrovo::MahJongType mahJongType = VeduzevOrovo::MahJongType::Bamboo;

  // Label = the suit's name, picture = the first face of the suit in the face table; a suit the
  // table lacks gets neither.
  void SetType(VeduzevOrovo::MahJongType type);
  bool IsOn() const;
  void SetOn(bool on);
};
