/*
 * Tests the shop, the award popup, the short notices, the daily video offer and the choice shown
 * when no tiles match. Clicks and direct calls change the stored coins and item stocks, and the
 * tests read these back together with what is visible. The popups lead to one another: too few
 * coins bring up the shop's gold section, a purchase or a watched video brings up the award.
 * Videos come from a fake source registered with the mediation component, which answers with the
 * result the test has chosen. A second fixture adds a running board, because there the payment
 * buys a shuffle of its tiles.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "board/board_scene.h"
#include "board/mahjong_element.h"
#include "board/tile_map_controller.h"
#include "catalogue/global_configure.h"
#include "catalogue/i_read_base_configure.h"
#include "catalogue/level_stage_data.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "flow/msg_event.h"
#include "lists_fixture.h"
#include "player/d_red_manger.h"
#include "player/m_daily_ads_reward.h"
#include "player/u_red.h"
#include "screens/list_screens.h"
#include "screens/u_award_panel.h"
#include "screens/u_no_more_matches.h"
#include "screens/u_shop_coin_ads.h"
#include "screens/u_shop_panel.h"
#include "screens/u_shop_tool_item.h"
#include "screens/u_tips_panel.h"
#include "screens/ui_manager.h"
#include "services/gv_ads_base.h"
#include "services/gv_ads_mediation.h"

using namespace engine;

namespace {

// A video source that is ready or not and ends as the test says.
class FakeVideo : public GVAdsBase {
 public:
  // `ready` says whether a video is on offer, and `succeeds` is the result handed to the callback.
  // `shown` counts the showings, so a test can tell a failed video from one that never started.
  bool ready = true;
  bool succeeds = true;
  int shown = 0;
  std::string lastScene;
  bool IsRewardVideoReady() override { return ready; }
  void ShowRewardVideo(const std::string& SceneName, IR_CALLBACK_RewardVideo callback) override {
    ++shown;
    lastScene = SceneName;
    // The callback runs inside the call, so a test can check the reward right after the click
    // without waiting for a frame. It may be empty.
    if (callback) callback(succeeds);
  }
};

class PopupsTest : public ListsTest {
 protected:
  void SetUp() override {
    ListsTest::SetUp();
    Node* managerNode = uiRoot->CreateChild("UIManager");
    manager = managerNode->AddComponent<UIManager>();
    manager->SetEnabled(false);  // its operations without its start-up
    lists = BuildListScreens(*uiRoot);
    // The screens have to be attached before a test asks the manager to show one of them.
    lists.AttachTo(*manager);
    Node* ads = managers->CreateChild("Ads");
    mediation = ads->AddComponent<GVAdsMediation>();
    video = ads->AddComponent<FakeVideo>();
    // The mediation component takes its videos from this list, so the fake has to be in it for the
    // video buttons to reach it.
    mediation->ListRewardVideo.push_back(video);
    Frame();
  }

  UShopToolItem* ToolItem(EObjectType type, int value) {
    // Passing true includes inactive items, so a bundle is found while the shop is closed. Type
    // and Value together pick out the bundle, for example Hint with 3. Null means there is none
    // like it.
    for (auto* item : scene.FindComponentsOfType<UShopToolItem>(true))
      if (item->EObjectType == type && item->Value == value) return item;
    return nullptr;
  }
  Button* BuyButton(UShopToolItem* item) { return item->Text_Price->GetNode().GetComponentInParent<Button>(); }
  // A popup whose parent is switched off does not count as shown, even if its own node is active.
  bool Shown(const Component* c) const { return c->GetNode().ActiveInHierarchy(); }
  float ShopScroll() const { return lists.shop->VerticalLayout->AnchoredPosition().y; }

  UIManager* manager = nullptr;
  ListScreens lists;
  GVAdsMediation* mediation = nullptr;
  FakeVideo* video = nullptr;
};

TEST_F(PopupsTest, ABundleIsBoughtOnlyWithEnoughCoins) {
  lists.shop->GotoTag(EObjectType::Hint, 0);
  Frame();
  UShopToolItem* bundle = ToolItem(EObjectType::Hint, 3);
  ASSERT_NE(bundle, nullptr);
  EXPECT_EQ(bundle->Text_Value->text, "Hint X3");
  EXPECT_EQ(bundle->Text_Price->text, "120");
  float hintSection = ShopScroll();
  EXPECT_GT(hintSection, 0) << "the hint heading sits at the top of the list";

  // One coin short of the price of 120.
  StoringData::ChangeCoin(119, false);
  Click(*BuyButton(bundle));
  EXPECT_EQ(StoringData::GetCoin(), 119) << "nothing is taken";
  ASSERT_TRUE(Shown(lists.tips));
  EXPECT_EQ(lists.tips->Current()->TipsType, QZ_ENUM_TipsType::NoEnoughCoin);
  EXPECT_FALSE(Shown(lists.award));
  Seconds(0.4f);
  EXPECT_NEAR(ShopScroll(), 0, 0.5f) << "the list scrolls to the gold section";

  Seconds(2);
  // 119 + 1 meets the price exactly, so equality is enough to buy. The refusal has scrolled the
  // list to the gold section, so it is taken back to the hints before the next click.
  StoringData::ChangeCoin(1, false);
  lists.shop->GotoTag(EObjectType::Hint, 0);
  Frame();
  Click(*BuyButton(bundle));
  EXPECT_EQ(StoringData::GetCoin(), 0);
  ASSERT_TRUE(Shown(lists.award));
  EXPECT_EQ(lists.award->Text_Value->text, "X3");
  // -1 would come back if no stock had been written at all.
  EXPECT_EQ(StoringData::GetValue<int32_t>("Hint", -1), 3) << "an unwritten stock counts from 0";
}

TEST_F(PopupsTest, ABundlePaidForIsCreditedEvenWithoutTheAwardPanel) {
  // Crediting must not depend on the panel being there to show it. Ten bombs cost 350 here, so 400
  // - 350 leaves 50.
  manager->AwardPanel = nullptr;
  StoringData::ChangeCoin(400, false);
  lists.shop->GotoTag(EObjectType::Bomb, 0);
  Frame();
  ToolItem(EObjectType::Bomb, 10)->OnClickBuy();
  EXPECT_EQ(StoringData::GetCoin(), 50);
  EXPECT_EQ(StoringData::GetValue<int32_t>("Bomb", 0), 10) << "the coins are not taken for nothing";
}

TEST_F(PopupsTest, ATwoItemAwardNeedsTwoPresses) {
  int ended = 0, coinNotices = 0;
  Vornik::GVNotificationDelegateCenter::addEventListener(
      MsgEvent::Key_UpdateCoin,
      Vornik::GVOnNotificationDelegate(this, "coins", [&](const Vornik::Notification&) { ++coinNotices; }));
  AwardGroup group;
  // Each award is credited when its turn comes: the gold on opening, the bombs after the first
  // accepted press. The end action waits for the press that closes the last one.
  group.ListAwards = {{EObjectType::Gold, 50, {}}, {EObjectType::Bomb, 2, {}}};
  manager->ShowAwardPanel(group, [&] { ++ended; });
  Frame();
  EXPECT_EQ(coinNotices, 1) << "the coin counters hear of the new balance";
  ASSERT_TRUE(Shown(lists.award));
  EXPECT_EQ(lists.award->Text_Value->text, "X50");
  EXPECT_EQ(StoringData::GetCoin(), 50) << "credited when shown";
  EXPECT_FALSE(lists.award->BtnContinue->Interactable()) << "Continue waits for the animation";
  // This press falls into the opening animation. If it counted, a quick double press would skip
  // past an award before it could be read.
  Click(*lists.award->BtnContinue);
  EXPECT_EQ(lists.award->Text_Value->text, "X50") << "a press during the animation does nothing";
  Seconds(0.7f);
  EXPECT_TRUE(lists.award->BtnContinue->Interactable());
  EXPECT_NEAR(lists.award->Image_Object->GetNode().LocalScale().x, 1, 1e-3);

  Click(*lists.award->BtnContinue);
  EXPECT_EQ(lists.award->Text_Value->text, "X2");
  EXPECT_EQ(StoringData::GetValue<int32_t>("Bomb", 0), 2);
  EXPECT_EQ(ended, 0);
  Seconds(0.7f);
  Click(*lists.award->BtnContinue);
  EXPECT_FALSE(Shown(lists.award));
  EXPECT_EQ(ended, 1);
  Seconds(1);
  EXPECT_EQ(ended, 1) << "the end action runs once";
}

TEST_F(PopupsTest, AnItemWithoutConfigurationIsStillCredited) {
  // With the list empty there is no entry to look up for the item. The stock is credited all the
  // same, Continue works at once without a wait, and a null end action is accepted.
  DDataManager::Data->ListObjectConfigure.clear();
  AwardGroup group;
  group.ListAwards = {{EObjectType::Shuffle, 4, {}}};
  manager->ShowAwardPanel(group, nullptr);
  EXPECT_EQ(StoringData::GetValue<int32_t>("Shuffle", 0), 4);
  Click(*lists.award->BtnContinue);
  EXPECT_FALSE(Shown(lists.award));
}

TEST_F(PopupsTest, NoticeFadesInAndClosesByItself) {
  manager->ShowNoAdsPanel();
  ASSERT_TRUE(Shown(lists.tips));
  const TipFrame* tip = lists.tips->Current();
  ASSERT_NE(tip, nullptr);
  EXPECT_EQ(tip->TipsType, QZ_ENUM_TipsType::NoAds);
  // No frame has run since the panel was opened, so the fade is still at its starting value.
  EXPECT_FLOAT_EQ(tip->Frame->color.a, 0);
  for (const TipFrame& other : lists.tips->ListTips)
    if (other.TipsType != QZ_ENUM_TipsType::NoAds) {
      EXPECT_FALSE(other.Frame->GetNode().ActiveSelf());
    }
  Seconds(0.4f);
  EXPECT_FLOAT_EQ(tip->Frame->color.a, 1);
  EXPECT_NEAR(lists.tips->BgImage->color.a, 200.0f / 255, 1e-4);
  // 0.4 seconds have already passed, so this checks that the notice is gone by 0.4 seconds plus
  // AutoRemoveTime.
  Seconds(tip->AutoRemoveTime);
  EXPECT_FALSE(Shown(lists.tips));
}

TEST_F(PopupsTest, NoticeClosesOnATouchAndAnUnknownTypeShowsNothing) {
  manager->ShowTipsPanel(QZ_ENUM_TipsType::NoEnoughCoin, nullptr, nullptr);
  Frame();
  // A touch right after the first frame is enough, so closing waits neither for the fade nor for
  // AutoRemoveTime.
  Click(Vec2{40, 40});
  EXPECT_FALSE(Shown(lists.tips));
  // The cast passes a value that belongs to no notice. The panel has to stay hidden then, and not
  // open with nothing in it.
  manager->ShowTipsPanel(static_cast<QZ_ENUM_TipsType>(7), nullptr, nullptr);
  EXPECT_FALSE(Shown(lists.tips));
}

TEST_F(PopupsTest, GotoTagWithoutASectionOpensTheShopWhereItWas) {
  // None names no section, so the result depends on the state of the shop: closed, it opens at the
  // top, and open, it keeps its scroll position.
  lists.shop->GotoTag(EObjectType::None, 0.25f);
  EXPECT_TRUE(Shown(lists.shop));
  EXPECT_FLOAT_EQ(ShopScroll(), 0);
  // A time of 0 jumps to the section at once, so the position can be read without running a frame.
  lists.shop->GotoTag(EObjectType::Shuffle, 0);
  float shuffle = ShopScroll();
  lists.shop->GotoTag(EObjectType::None, 0);
  EXPECT_FLOAT_EQ(ShopScroll(), shuffle) << "shown: it stays where it is";
  int resumed = 0;
  // The first close uses this action up. The shop is closed twice below, yet the count ends at 1.
  lists.shop->disable_callback = [&] { ++resumed; };
  lists.shop->OnClickClosed();
  lists.shop->GotoTag(EObjectType::None, 0);
  EXPECT_FLOAT_EQ(ShopScroll(), 0) << "opened anew: back at the top";
  lists.shop->OnClickClosed();
  EXPECT_EQ(resumed, 1) << "the hide action runs once";
}

TEST_F(PopupsTest, DailyVideoOfferFollowsTheCountdownAndTheRedDot) {
  Node* rewards = managers->CreateChild("Rewards");
  auto* countdown = rewards->AddComponent<MDailyAdsReward>();
  rewards->AddComponent<DRedManger>();
  Seconds(1.2f);  // the countdown has run before the shop opens
  lists.shop->GotoTag(EObjectType::Gold, 0);
  Frame(3);
  auto* offer = scene.FindComponentOfType<UShopCoinAds>();
  // Passing true finds the dot even while it is switched off.
  auto* dot = scene.FindComponentOfType<URed>(true);
  ASSERT_NE(offer, nullptr);
  ASSERT_NE(dot, nullptr);
  EXPECT_EQ(countdown->GetLeftCount(), 3);
  EXPECT_TRUE(offer->CanGetRoot->ActiveSelf());
  EXPECT_FALSE(offer->WaitRoot->ActiveSelf());
  EXPECT_EQ(offer->Text_Left->text, "3 times left");
  EXPECT_TRUE(dot->GetNode().ActiveSelf()) << "a video can be collected";

  Click(offer->CanGetRoot->GetComponent<Button>()->GetNode().GetComponent<RectTransform>()->WorldRect().center());
  EXPECT_EQ(video->shown, 1);
  // One of the three daily videos is now used: the stored count goes from 0 to 1, and 3 - 1 = 2
  // are left.
  EXPECT_EQ(StoringData::GetDailyAdsReward().Value, 1);
  ASSERT_TRUE(Shown(lists.award));
  EXPECT_EQ(StoringData::GetCoin(), offer->Value);
  // The award is there straight after the click, while the offer and the red dot are checked after
  // a frame that lets them catch up.
  Frame();
  EXPECT_FALSE(dot->GetNode().ActiveSelf()) << "taken: the dot goes";
  EXPECT_TRUE(offer->WaitRoot->ActiveSelf());
  EXPECT_FALSE(offer->CanGetRoot->ActiveSelf());
  EXPECT_EQ(offer->Text_Left->text, "2 times left");
}

TEST_F(PopupsTest, DailyVideoOfferContentTable) {
  auto* offer = scene.FindComponentOfType<UShopCoinAds>(true);
  struct Case {
    int time, count;
    bool canGet, wait, nextDay;
    const char* timeText;
  };
  // With no videos left the next-day part shows, whatever the time. With some left, time 0 means
  // one can be collected now and a running time means waiting. The seconds are written as minutes
  // and seconds: 95 becomes 01:35.
  for (Case c : {Case{0, 2, true, false, false, "00:00"}, Case{95, 2, false, true, false, "01:35"},
                 Case{0, 0, false, false, true, "00:00"}, Case{35, 0, false, false, true, "00:35"}}) {
    offer->Reflash(c.time, c.count);
    EXPECT_EQ(offer->CanGetRoot->ActiveSelf(), c.canGet) << c.time << "/" << c.count;
    EXPECT_EQ(offer->WaitRoot->ActiveSelf(), c.wait) << c.time << "/" << c.count;
    EXPECT_EQ(offer->NextDayRoot->ActiveSelf(), c.nextDay) << c.time << "/" << c.count;
    EXPECT_EQ(offer->Text_Time->text, c.timeText);
  }
}

TEST_F(PopupsTest, FailedOrMissingVideoGrantsNothing) {
  auto* offer = scene.FindComponentOfType<UShopCoinAds>(true);
  // A video that ran but failed pays nothing and opens no award. One that is not ready is not
  // started at all, so the count below stays at 1 and a notice appears instead.
  video->succeeds = false;
  offer->OnClickAds();
  EXPECT_EQ(StoringData::GetCoin(), 0);
  EXPECT_FALSE(Shown(lists.award));
  video->ready = false;
  offer->OnClickAds();
  EXPECT_EQ(video->shown, 1);
  ASSERT_TRUE(Shown(lists.tips));
  EXPECT_EQ(lists.tips->Current()->TipsType, QZ_ENUM_TipsType::NoAds);
}

// The no-more-matches popup over a real board.
class NoMoreMatchesTest : public PopupsTest {
 protected:
  // The configuration is created before the board, and the map is loaded before PlayGame uses the
  // level. The three seconds let the opening play out, so that tile movement seen later comes from
  // a shuffle. A failed ASSERT here keeps the test body from running.
  void SetUp() override {
    PopupsTest::SetUp();
    Node* config = scene.CreateNode("GlobalConfigure");
    auto* faces = config->AddComponent<IReadBaseConfigure>("Config/MahjongConfigure");
    config->AddComponent<GlobalConfigure>(faces, nullptr);
    board = BuildBoard(scene);
    DPackageConfigure* p = AddPackage("p1", "Bamboo", 1);
    // The package keeps ownership through its list, and `level` only borrows the pointer.
    level = p->ListStageLevel[0].get();
    level->LoadMapData();
    board.controller->PlayGame(level);
    Seconds(3);
    ASSERT_FALSE(board.controller->TileUsedList.empty());
    manager->ShowNoMatchPanel();
    ASSERT_TRUE(Shown(lists.noMoreMatches));
  }
  std::vector<Vec3> TilePlaces() const {
    std::vector<Vec3> out;
    for (auto* t : board.controller->TileUsedList) out.push_back(t->GetNode().LocalPosition());
    return out;
  }
  // Runs six frames and compares the tile positions before and after. It has to be called soon
  // after the click, since a shuffle that had already settled would read as none.
  bool ShuffleStarted() {
    auto before = TilePlaces();
    Frame(6);
    return TilePlaces() != before;
  }
  // The name has to be that of a node in the popup which carries a Button, because the tests
  // dereference the result directly.
  Button* PopupButton(const std::string& name) {
    return lists.noMoreMatches->GetNode().FindInDescendants(name)->GetComponent<Button>();
  }

  BoardParts board;
  LevelStageData* level = nullptr;
};

TEST_F(NoMoreMatchesTest, AVideoShufflesForFree) {
  // Both reads use the same default, so the comparison also holds when the stock was never
  // written.
  int stock = StoringData::GetValue<int32_t>("Shuffle", 3);
  Click(*PopupButton("Ads"));
  EXPECT_FALSE(Shown(lists.noMoreMatches));
  EXPECT_TRUE(ShuffleStarted());
  EXPECT_EQ(StoringData::GetValue<int32_t>("Shuffle", 3), stock) << "the stock is not touched";
}

TEST_F(NoMoreMatchesTest, WithoutAVideoThePopupStays) {
  video->ready = false;
  Click(*PopupButton("Ads"));
  EXPECT_TRUE(Shown(lists.noMoreMatches));
  EXPECT_EQ(lists.tips->Current()->TipsType, QZ_ENUM_TipsType::NoAds);
  video->ready = true;
  video->succeeds = false;
  // The notice from the first attempt is closed before the next click, because a touch while it is
  // up would go to closing it.
  lists.tips->OnClickClosed();
  Click(*PopupButton("Ads"));
  EXPECT_TRUE(Shown(lists.noMoreMatches)) << "a failed video keeps the popup";
  EXPECT_FALSE(ShuffleStarted());
}

TEST_F(NoMoreMatchesTest, CoinsShuffleOrOpenTheShop) {
  EXPECT_EQ(lists.noMoreMatches->Text_CoinCost->text, "60");
  // 59 is one below the cost. The shop opens while the popup stays, so closing the shop leads back
  // to the same choice, and one more coin then pays for the shuffle exactly.
  StoringData::ChangeCoin(59, false);
  Click(*PopupButton("Gold"));
  EXPECT_TRUE(Shown(lists.noMoreMatches));
  EXPECT_TRUE(Shown(lists.shop)) << "too few coins: the shop on its gold section";
  EXPECT_EQ(StoringData::GetCoin(), 59);
  lists.shop->OnClickClosed();
  StoringData::ChangeCoin(1, false);
  Click(*PopupButton("Gold"));
  EXPECT_EQ(StoringData::GetCoin(), 0);
  EXPECT_FALSE(Shown(lists.noMoreMatches));
  EXPECT_TRUE(ShuffleStarted());
}

TEST_F(NoMoreMatchesTest, GivingUpClosesThePopupWithoutAShuffle) {
  Click(*PopupButton("GiveUp"));
  EXPECT_FALSE(Shown(lists.noMoreMatches));
  EXPECT_FALSE(ShuffleStarted());
  // The board still holds the level, so giving up in this popup does not unload it by itself.
  EXPECT_EQ(board.controller->m_LevelData, level);
}

TEST_F(NoMoreMatchesTest, TheCostFallsBackTo60) {
  EXPECT_EQ(UNoMoreMatches::CoinCost(), 60);
  // A configured cost takes the place of 60. After the reset below, Data is null and CoinCost has
  // to cope with that too.
  DDataManager::Data->NoMatch_CoinCost = 25;
  EXPECT_EQ(UNoMoreMatches::CoinCost(), 25);
  DDataManager::Data.reset();
  EXPECT_EQ(UNoMoreMatches::CoinCost(), 60) << "no configuration: not a free shuffle";
}


TEST_F(PopupsTest, ButtonsAnswerAClickAfterTheMouseRestedOnThem) {
  lists.shop->GotoTag(EObjectType::Gold, 0);
  Frame(3);
  auto* offer = scene.FindComponentOfType<UShopCoinAds>();
  Vec2 p = offer->CanGetRoot->GetComponent<RectTransform>()->WorldRect().center();
  Vec2 elsewhere = p - Vec2{0, 200};
  struct Case {
    const char* what;
    Vec2 restAt;
    bool twoFrames;
  };
  int n = 0;
  for (Case c : {Case{"rested on it, click within a frame", p, false}, Case{"rested on it, click over two frames", p, true},
                 Case{"came from elsewhere, click within a frame", elsewhere, false}}) {
    // Puts the offer back to collectable and hides the award popup of the previous round, so that
    // each case starts from the same state.
    offer->Reflash(0, 2);
    lists.award->GetNode().SetActive(false);
    scene.GetInput().SetPointer(c.restAt);
    Frame(3);
    scene.GetInput().SetPointer(p);
    scene.GetInput().PressButton(0);
    // Without this frame the press and the release both arrive before the next one runs, and the
    // click must still count.
    if (c.twoFrames) Frame();
    scene.GetInput().ReleaseButton(0);
    Frame(2);
    // n goes up by one per case, so a lost click and a click counted twice would both fail.
    EXPECT_EQ(video->shown, ++n) << c.what;
  }
}

}  // namespace
