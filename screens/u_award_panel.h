#pragma once
// The award panel: presents the items of a reward one at a time, adds each item to the player's
// stock as it is presented, and runs the end action after Continue was pressed on the last item.
#include <cstdint>
#include <functional>

#include "catalogue/award_group.h"
#include "engine/component.h"
#include "engine/sequence.h"

namespace engine {
class Button;
class Image;
class Node;
class Text;
}  // namespace engine

class UAwardPanel : public engine::Component {
 public:
  using CallBackFunction = std::function<void()>;

  AwardGroup m_AwardGroup;
  engine::Node* Particle = nullptr;
  engine::Image* Image_Object = nullptr;
  engine::Text* Text_Value = nullptr;
  engine::Button* BtnContinue = nullptr;
  CallBackFunction callBack;

  // Replaces any group being shown and its end action.
  void ShowAwardPanel(const AwardGroup& award, CallBackFunction callBackEnd);
  void OnClickNext();

  // Adds the item's amount to the stored amount of its type (read with default 0, coins not
  // clamped), posts "Key_UpdateCoin" for coins and "Msg_ReflashTool" on the scene centre.
  static void CreditAward(const AwardItem& item);

  void OnDestroy() override;

 private:
  void ShowNext();

  engine::Sequence sequence_;
};
