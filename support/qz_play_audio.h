#pragma once
// Plays one clip of the QZAudio registry each time its node is shown.
#include <string>

#include "engine/component.h"

class QZPlayAudio : public engine::Component {
 public:
  std::string AudioID;

  void OnEnable() override;
};
