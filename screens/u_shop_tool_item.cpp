/*
 * Sells a bundle of Value tools for Price coins. A purchase takes the coins, reports the sale and
 * then credits the bundle by one route, the award panel or CreditAward.
 */
#include "screens/u_shop_tool_item.h"

#include <algorithm>
#include <string>

#include "catalogue/award_group.h"
#include "engine/ui/text.h"
#include "player/storing_data.h"
#include "screens/u_award_panel.h"
#include "screens/u_shop_panel.h"
#include "screens/u_tips_panel.h"
#include "screens/ui_manager.h"
#include "services/qz_analytics.h"
#include "support/utils_helper.h"

void UShopToolItem::Start() {
  if (Text_Value) {
    // Appends to the label's own text, so "Hint" with Value 3 becomes "Hint X3"; running it twice
    // would add the count twice. Line breaks and tabs are then removed to keep it on one line.
    std::string text = Text_Value->text + " X" + std::to_string(Value);
    std::erase_if(text, [](char c) { return c == '\n' || c == '\t' || c == '\r'; });
    Text_Value->text = text;
  }
  if (Text_Price) Text_Price->text = std::to_string(Price);
}

void UShopToolItem::OnClickBuy() {
  UtilsHelper::PlaySound("menuclick", 1, false);
  // Too few coins end the purchase before anything is taken, and the shop scrolls to its gold
  // section.
  if (StoringData::GetCoin() < Price) {
    if (UIManager::ShareInstance) UIManager::ShareInstance->ShowTipsPanel(QZ_ENUM_TipsType::NoEnoughCoin, nullptr, nullptr);
    if (UShopPanel::ShareInstance) UShopPanel::ShareInstance->GotoTag(::EObjectType::Gold, 0.25f);
    return;
  }
  StoringData::ChangeCoin(-Price, true);
  AwardGroup group;
  group.ListAwards.push_back(AwardItem{EObjectType, Value, {}});
  if (QZAnalytics::ShareInstance) QZAnalytics::ShareInstance->Event_BuyTool(static_cast<int>(EObjectType), Value);
  // The award panel credits the bundle; without one the coins must not be lost for nothing.
  if (UIManager::ShareInstance && UIManager::ShareInstance->AwardPanel)
    UIManager::ShareInstance->ShowAwardPanel(group, [] {});
  else
    UAwardPanel::CreditAward(group.ListAwards.front());
}
