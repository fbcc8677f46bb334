#include "screens/u_tool_panel.h"

#include "catalogue/award_group.h"
#include "catalogue/d_data_manager.h"
#include "catalogue/e_object_configure.h"
#include "engine/log.h"
#include "engine/render/sprite.h"
#include "engine/ui/image.h"
#include "player/storing_data.h"
#include "screens/ui_manager.h"

#if __has_include("board/tile_map_controller.h")
#include "board/tile_map_controller.h"
#define MAHJONG_HAS_BOARD 1
#endif
#if __has_include("screens/u_shop_panel.h")
#include "screens/u_shop_panel.h"
#define MAHJONG_HAS_SHOP 1
#endif
#if __has_include("services/gv_ads_mediation.h")
#include "services/gv_ads_mediation.h"
#define MAHJONG_HAS_ADS 1
#endif
#if __has_include("services/qz_analytics.h")
#include "services/qz_analytics.h"
#define MAHJONG_HAS_ANALYTICS 1
#endif

void UToolPanel::ShowToolPanel(EObjectType objectType) {
  m_ObjectType = objectType;
  const EObjectConfigure* config = DDataManager::GetObjectConfigure(objectType);
  if (!config) {
    engine::Log::E("{0} can't find", EObjectTypeName(objectType));
    return;
  }
  if (Image_Tool) {
    if (auto sprite = engine::Sprite::LoadResource(config->ObjectSprite)) Image_Tool->sprite = sprite;
  }
  GetNode().SetActive(true);
}

void UToolPanel::OnClickAds() {
  bool ready = false;
#ifdef MAHJONG_HAS_ADS
  ready = GVAdsMediation::ShareInstance && GVAdsMediation::ShareInstance->IsRewardVideoReady();
#endif
  if (!ready) {
    if (UIManager::ShareInstance) UIManager::ShareInstance->ShowNoAdsPanel();
    return;
  }
#ifdef MAHJONG_HAS_ADS
  GVAdsMediation::ShareInstance->ShowRewardVideo([this](bool success) { OnRewardVideo(success); }, "hint", "");
#endif
}

void UToolPanel::OnRewardVideo(bool success) {
  if (!success) return;
  const EObjectType type = m_ObjectType;
  StoringData::RecordToolAdsPerDay(type);
  AwardGroup group;
  AwardItem item;
  item.ObjectType = type;
  item.Value = 1;
  group.ListAwards.push_back(item);
  GetNode().SetActive(false);
  if (UIManager::ShareInstance)
    UIManager::ShareInstance->ShowAwardPanel(group, [] {
      if (UIManager::ShareInstance) UIManager::ShareInstance->ResumeGame();
    });
#ifdef MAHJONG_HAS_ANALYTICS
  if (QZAnalytics::ShareInstance) QZAnalytics::ShareInstance->Event_AdsTool(static_cast<int>(type));
#endif
}

void UToolPanel::OnClickCoinBuy() {
#ifdef MAHJONG_HAS_SHOP
  if (UIManager::ShareInstance && UIManager::ShareInstance->ShopPanel) {
    UShopPanel* shop = UIManager::ShareInstance->ShopPanel;
    shop->GotoTag(m_ObjectType, 0.25f);
    shop->disable_callback = [] {
      if (UIManager::ShareInstance) UIManager::ShareInstance->ResumeGame();
#ifdef MAHJONG_HAS_BOARD
      if (TileMapController::ShareInstance) TileMapController::ShareInstance->ShowHUD();
#endif
    };
  }
#endif
  GetNode().SetActive(false);
}

void UToolPanel::OnClickClosed() {
  GetNode().SetActive(false);
  if (UIManager::ShareInstance) UIManager::ShareInstance->ResumeGame();
}
