#pragma once
// The tool offer an empty tool button opens: watch a video for one unit, buy with coins, or close.
// The game stays paused while it is open.
#include "catalogue/e_object_type.h"
#include "engine/component.h"

namespace engine {
class Image;
}

class UToolPanel : public engine::Component {
 public:
  engine::Image* Image_Tool = nullptr;
  EObjectType m_ObjectType = EObjectType::None;

  void ShowToolPanel(EObjectType objectType);
  void OnClickAds();
  void OnClickCoinBuy();
  void OnClickClosed();
  // What a successful video grants (also reached by tests).
  void OnRewardVideo(bool success);
};
