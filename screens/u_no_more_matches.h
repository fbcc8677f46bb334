#pragma once
// The no-more-matches popup: the board has no free pair and no shuffle in stock. The player
// shuffles for a video, shuffles for coins, or gives up the level.
#include "engine/component.h"

class UNoMoreMatches : public engine::Component {
 public:
  void NoMoreMatches_OnClickAds();
  void NoMoreMatches_OnClickGold();
  void OnClickClosed();
  void HidePanel();

  // The coin price of a shuffle: "NoMatch_CoinCost", 60 when not configured.
  static int32_t CoinCost();

 private:
  void OnVideoEnd(bool success);
};
