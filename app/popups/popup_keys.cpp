/*
 * Turns number key presses into calls on the shared UIManager, which the game scene has to
 * provide. The checks are independent, so keys pressed in the same frame each open their panel, in
 * the order of the code. No state is kept between updates.
 */
#include "app/popups/popup_keys.h"

#include "catalogue/award_group.h"
#include "catalogue/d_data_manager.h"
#include "catalogue/d_level.h"
#include "catalogue/d_package_configure.h"
#include "engine/input.h"
#include "engine/node.h"
#include "engine/scene.h"
#include "screens/u_no_more_matches.h"
#include "screens/u_shop_panel.h"
#include "screens/u_tips_panel.h"
#include "screens/ui_game_start.h"
#include "screens/ui_manager.h"

void PopupKeys::Update() {
  UIManager* ui = UIManager::ShareInstance;
  // Until a manager exists, key presses are dropped, not queued.
  if (!ui) return;
  engine::Input& input = GetScene().GetInput();
  auto pressed = [&](char key) { return input.GetKeyDown(key); };
  if (pressed('1')) ui->ShowAllLevelPanel();
  if (pressed('2')) {
    // As if come from the package list: the start screen goes.
    if (ui->GameStartPanel) ui->GameStartPanel->GetNode().SetActive(false);
    DLevel* packages = DDataManager::GetData<DLevel*>("LevelData", nullptr);
    // With no level data or an empty package list, key 2 still hides the start screen but opens no
    // list.
    if (packages && !packages->ListLevels.empty()) ui->ShowStageLevel(packages->ListLevels[0]->ID);
  }
  if (pressed('3')) ui->ShowShopPanel(EObjectType::Hint, 0.25f);
  if (pressed('4')) {
    AwardGroup award;
    award.ListAwards = {{EObjectType::Gold, 100, {}}, {EObjectType::Bomb, 3, {}}};
    ui->ShowAwardPanel(award, nullptr);
  }
  if (pressed('5')) ui->ShowNoMatchPanel();
  if (pressed('6')) ui->ShowTipsPanel(QZ_ENUM_TipsType::NoEnoughCoin, nullptr, nullptr);
  if (pressed('7')) ui->ShowTipsPanel(QZ_ENUM_TipsType::NoMoreMatches, nullptr, nullptr);
  if (pressed('8')) ui->ShowNoAdsPanel();
  if (pressed('9')) ui->ShowShopPanel(EObjectType::Gold, 0);
}
