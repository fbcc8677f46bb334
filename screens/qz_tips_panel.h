#pragma once
// The framework's notice panel. It holds the same data as UTipsPanel, but shows nothing: the game
// uses UTipsPanel.
#include <memory>
#include <vector>

#include "engine/component.h"
#include "screens/qz_tip_frame.h"

class Hashtable;

namespace Vornik {

class QZTipsPanel : public engine::Component {
 public:
  engine::Image* BgImage = nullptr;
  std::vector<QZTipFrame> ListData;

  void ShowTips(QZ_ENUM_TipsType tipsType, std::shared_ptr<Hashtable> hashtable, Tips_CallBackFunction tips_CallBack);
  void OnClickClosed();
};

}  // namespace Vornik
