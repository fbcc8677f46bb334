#pragma once
// The attention loop of a call-to-action button: a light strip sweeps over it and it pulses, then
// waits LoopDelay and starts again, for as long as it is shown.
#include "engine/component.h"
#include "engine/sequence.h"

namespace engine {
class RectTransform;
}

class BtnHilghLightAnimation : public engine::Component {
 public:
  engine::RectTransform* Light = nullptr;
  float DefaultScale = 1;
  float StartDelay = 0.5f;
  float LoopDelay = 3;
  engine::Node* Target = nullptr;
  engine::Sequence sequenceAnimation;
  engine::Sequence sequenceLight;

  void OnEnable() override;
  void OnDisable() override;

 private:
  void StartLoop();
  void StopLoop();
};
