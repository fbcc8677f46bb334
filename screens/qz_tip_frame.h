#pragma once
// The framework's notice record; mirrors TipFrame for scenes that use the framework's panel.
#include <functional>

#include "screens/tip_frame.h"

namespace engine {
class Image;
}

namespace Vornik {

struct QZTipFrame {
  QZ_ENUM_TipsType TipsType = QZ_ENUM_TipsType::NoEnoughCoin;
  engine::Image* Frame = nullptr;
  float AutoRemove = -1;
  bool ShowBg = true;
  Tips_CallBackFunction _CallBackFunction;
};

}  // namespace Vornik
