/*
 * Gives a stuck board three ways out. A completed video or a coin payment hides the popup and
 * shuffles the board through TileMapController, while closing passes the board's level to the
 * result screen with false.
 */
#include "screens/u_no_more_matches.h"

#include "board/tile_map_controller.h"
#include "catalogue/d_data_manager.h"
#include "catalogue/e_object_type.h"
#include "engine/handle.h"
#include "engine/ui/text.h"
#include "player/storing_data.h"
#include "screens/u_shop_panel.h"
#include "screens/ui_manager.h"
#include "services/gv_ads_mediation.h"

int32_t UNoMoreMatches::CoinCost() {
  // Without a configuration record the price must not fall to 0 coins.
  if (!DDataManager::Data) return 60;
  return DDataManager::GetData<int32_t>("NoMatch_CoinCost", 60);
}

void UNoMoreMatches::OnEnable() {
  if (Text_CoinCost) Text_CoinCost->text = std::to_string(CoinCost());
}

void UNoMoreMatches::HidePanel() { GetNode().SetActive(false); }

void UNoMoreMatches::NoMoreMatches_OnClickAds() {
  GVAdsMediation* ads = GVAdsMediation::ShareInstance;
  if (!ads || !ads->IsRewardVideoReady()) {
    if (UIManager::ShareInstance) UIManager::ShareInstance->ShowNoAdsPanel();
    return;
  }
  // The callback may run after the popup is destroyed; the handle then yields null and OnVideoEnd
  // is not called.
  engine::Handle<engine::Component> self(this);
  ads->ShowRewardVideo(
      [self, this](bool success) {
        if (self.Get()) OnVideoEnd(success);
      },
      "NoMoreMatchesShuffles", "");
}

void UNoMoreMatches::OnVideoEnd(bool success) {
  // An unfinished video leaves the popup open, so the other choices remain.
  if (!success) return;
  HidePanel();
  if (TileMapController::ShareInstance) TileMapController::ShareInstance->Shuffle();
}

// The cost is read once, so the amount checked is the amount taken. With too few coins the shop
// opens at its gold section and the popup stays.
void UNoMoreMatches::NoMoreMatches_OnClickGold() {
  int32_t cost = CoinCost();
  if (!StoringData::CoinEnough(cost)) {
    if (UShopPanel::ShareInstance) UShopPanel::ShareInstance->GotoTag(EObjectType::Gold, 0);
    return;
  }
  StoringData::ChangeCoin(-cost, true);
  HidePanel();
  if (TileMapController::ShareInstance) TileMapController::ShareInstance->Shuffle();
}

void UNoMoreMatches::OnClickClosed() {
  HidePanel();
  TileMapController* board = TileMapController::ShareInstance;
  if (UIManager::ShareInstance && board && board->m_LevelData)
    UIManager::ShareInstance->ShowGameResult(board->m_LevelData, false);
}
