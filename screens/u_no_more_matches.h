#pragma once
// The no-more-matches popup: the board has no free pair and no shuffle in stock. The player
// shuffles for a video, shuffles for coins, or gives up the level.
#include "engine/component.h"

namespace engine {
class Text;
}

class UNoMoreMatches : public engine::Component {
 public:
  engine::Text* Text_CoinCost = nullptr;  // shows the coin price of a shuffle

  void NoMoreMatches_OnClickAds();
  void NoMoreMatches_OnClickGold();
  void OnClickClosed();
  void HidePanel();

  // The coin price of a shuffle: "NoMatch_CoinCost", 60 when not configured.
  static int32_t CoinCost();

  void OnEnable() override;

 private:
  void OnVideoEnd(bool success);
};
