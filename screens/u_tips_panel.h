#pragma once
// The notice panel: one of several short notices (not enough coins, no more matches, no video
// available) faded in over a dimmed background, closing by itself when its notice says so.
#include <memory>
#include <vector>

#include "engine/component.h"
#include "engine/sequence.h"
#include "screens/tip_frame.h"

class Hashtable;

class UTipsPanel : public engine::Component {
 public:
  engine::Image* BgImage = nullptr;
  std::vector<TipFrame> ListTips;

  // The table and the callback are not used.
  void ShowTips(QZ_ENUM_TipsType tipsType, std::shared_ptr<Hashtable> hashtable, Tips_CallBackFunction tips_CallBack);
  void OnClickClosed();

  void OnDisable() override;

  // The notice being shown, or null.
  const TipFrame* Current() const { return current_; }

 private:
  const TipFrame* current_ = nullptr;
  engine::Sequence sequence_;
};
