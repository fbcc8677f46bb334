/*
 * Offers one tool through a rewarded video or the coin shop. ShowToolPanel must come first, since
 * it stores the type that the other methods use. Each way out passes on the duty to resume the
 * game: closing resumes directly, while the video and shop routes leave it to a callback of the
 * panel they open.
 */
#include "screens/u_tool_panel.h"

#include "catalogue/award_group.h"
#include "catalogue/d_data_manager.h"
#include "catalogue/e_object_configure.h"
#include "engine/log.h"
#include "engine/render/sprite.h"
#include "engine/ui/image.h"
#include "player/storing_data.h"
#include "screens/ui_manager.h"

#include "board/tile_map_controller.h"
#include "screens/u_shop_panel.h"
#include "services/gv_ads_mediation.h"
#include "services/qz_analytics.h"

void UToolPanel::ShowToolPanel(EObjectType objectType) {
  m_ObjectType = objectType;
  const EObjectConfigure* config = DDataManager::GetObjectConfigure(objectType);
  // Without a configuration the panel does not open, although m_ObjectType has already changed.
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
  ready = GVAdsMediation::ShareInstance && GVAdsMediation::ShareInstance->IsRewardVideoReady();
  // Passing this check also proves that ShareInstance is not null for the call below. When no
  // video is ready, this panel stays open.
  if (!ready) {
    if (UIManager::ShareInstance) UIManager::ShareInstance->ShowNoAdsPanel();
    return;
  }
  GVAdsMediation::ShareInstance->ShowRewardVideo([this](bool success) { OnRewardVideo(success); }, "hint", "");
}

void UToolPanel::OnRewardVideo(bool success) {
  // A failed or abandoned video records nothing and leaves the panel open for another try.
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
  if (QZAnalytics::ShareInstance) QZAnalytics::ShareInstance->Event_AdsTool(static_cast<int>(type));
}

void UToolPanel::OnClickCoinBuy() {
  if (UIManager::ShareInstance && UIManager::ShareInstance->ShopPanel) {
    UShopPanel* shop = UIManager::ShareInstance->ShopPanel;
    // The shop is opened on this tool before the panel hides, and resuming waits for the shop's
    // disable_callback.
    shop->GotoTag(m_ObjectType, 0.25f);
    shop->disable_callback = [] {
      if (UIManager::ShareInstance) UIManager::ShareInstance->ResumeGame();
      if (TileMapController::ShareInstance) TileMapController::ShareInstance->ShowHUD();
    };
  }
  GetNode().SetActive(false);
}

void UToolPanel::OnClickClosed() {
  GetNode().SetActive(false);
  if (UIManager::ShareInstance) UIManager::ShareInstance->ResumeGame();
}
