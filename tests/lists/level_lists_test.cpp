/*
 * Checks the package list, the level list with its pages and dots, and how a single thumbnail is
 * drawn from map data. Most tests add packages and stored results to the global catalogue and
 * player data, show a list, step the scene, and then compare nodes and texts. Records that change
 * later are checked only after the list has been hidden and shown again. One fixture builds both
 * lists and connects them to a disabled screen manager, and the other makes lone thumbnails from
 * small hand-written maps.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "board/model/d_map_data.h"
#include "catalogue/d_debug_manager.h"
#include "catalogue/level_stage_data.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "flow/msg_tag.h"
#include "lists_fixture.h"
#include "screens/list_screens.h"
#include "screens/u_all_level_item.h"
#include "screens/u_all_level_panel.h"
#include "screens/u_level_display_panel.h"
#include "screens/u_level_page_item.h"
#include "screens/u_tips_panel.h"
#include "screens/ui_level_thumnail.h"
#include "screens/ui_manager.h"
#include "screens/ui_scroll_view_indicator.h"

using namespace engine;

namespace {

class LevelListsTest : public ListsTest {
 protected:
  // The base set-up has to come first: it creates uiRoot, under which the manager and both lists
  // are built.
  void SetUp() override {
    ListsTest::SetUp();
    // The screen manager without its start-up (switched off): the lists call its operations.
    Node* managerNode = uiRoot->CreateChild("UIManager");
    manager = managerNode->AddComponent<UIManager>();
    manager->SetEnabled(false);
    packages = BuildPackageList(*uiRoot);
    levels = BuildLevelList(*uiRoot);
    manager->AllLevelPanel = packages;
    manager->StageLevelPanel = levels;
  }

  // Searches the scene afresh on each call, so it also finds rows rebuilt since the last one. Rows
  // without data are passed over, and an unknown ID gives nullptr, so a test that dereferences the
  // result directly relies on the row being there.
  UAllLevelItem* RowOf(const std::string& id) {
    for (auto* row : scene.FindComponentsOfType<UAllLevelItem>())
      if (row->Data && row->Data->ID == id) return row;
    return nullptr;
  }
  // Thumbnails of the page on screen, in level order.
  std::vector<UILevelThumnail*> ShownThumbnails() {
    std::vector<UILevelThumnail*> out;
    auto* pager = levels->PageView;
    for (auto* bound : pager->ListItemBound) {
      // The pager can hold items for pages other than the current one, and slots without an item.
      // Comparing the data pointer with the current page's entry keeps just the page in view.
      if (!bound->ItemObject || bound->Data != pager->ListData[pager->CurrentPageIndex]) continue;
      for (auto* t : static_cast<ULevelPageItem*>(bound->ItemObject)->ListPool)
        if (t->GetNode().ActiveSelf()) out.push_back(t);
    }
    return out;
  }
  // Tests that open the list a second time hide it first, so that showing it counts as a new
  // opening.
  void OpenLevels(const std::string& id) {
    levels->ShowStageLevelPanel(id);
    Frame(2);
  }
  // Hides and shows the level list, as leaving a level and coming back does.
  void ShowLevelsAgain() {
    levels->GetNode().SetActive(false);
    // The list is activated directly, without ShowStageLevelPanel, so whatever is refreshed comes
    // from the activation alone.
    levels->GetNode().SetActive(true);
    Frame();
  }

  UIManager* manager = nullptr;
  UAllLevelPanel* packages = nullptr;
  ULevelDisplayPanel* levels = nullptr;
};

TEST_F(LevelListsTest, PackagesOpenByTheStarTotal) {
  DPackageConfigure* first = AddPackage("p1", "Bamboo", 10);
  AddPackage("p2", "Lotus", 9, 30);
  // Nine levels with 3 stars and one with 2 make 27 + 2 = 29, one short of what p2 needs.
  for (int i = 0; i < 9; ++i) Store(*first, i, 3);
  Store(*first, 9, 2);
  ASSERT_EQ(StoringData::TotalStar, 29);
  packages->ShowAllLevelPanel();
  Frame();
  UAllLevelItem* locked = RowOf("p2");
  ASSERT_NE(locked, nullptr);
  EXPECT_FALSE(locked->PlayRoot->ActiveSelf());
  EXPECT_TRUE(locked->LockByStarRoot->ActiveSelf());
  EXPECT_EQ(locked->Text_LockStarNeeds->text, "30 to unlock");
  EXPECT_TRUE(RowOf("p1")->PlayRoot->ActiveSelf()) << "no stars needed: always open";
  ASSERT_NE(locked->Image_Package->sprite, nullptr) << "the picture named after the package";

  // The new result replaces the old one instead of adding to it: 29 - 2 + 3 = 30, exactly the
  // limit.
  Store(*first, 9, 3);
  ASSERT_EQ(StoringData::TotalStar, 30);
  packages->GetNode().SetActive(false);
  packages->ShowAllLevelPanel();
  Frame();
  EXPECT_TRUE(RowOf("p2")->PlayRoot->ActiveSelf()) << "30 of 30 stars open it";
  EXPECT_FALSE(RowOf("p2")->LockByStarRoot->ActiveSelf());
}

TEST_F(LevelListsTest, RowsShowStarsAndCompletion) {
  struct Case {
    int levels;
    std::vector<int> stars;
    const char* starText;
    const char* completed;
  };
  // The star text is the sum over three per level: 3+3+3+2+2+1+1 = 15 of 9 x 3 = 27. Completion
  // counts levels with at least one star and cuts off the fraction, so 7 of 9 (77.8) gives 77 and
  // 2 of 3 (66.7) gives 66.
  const Case cases[] = {
      {9, {3, 3, 3, 2, 2, 1, 1, 0, 0}, "15/27", "77% completed"},  // 7 of 9 with stars
      {3, {1, 2, 0}, "3/9", "66% completed"},
      {10, {1, 1, 1, 1, 1, 1, 1, 0, 0, 0}, "7/30", "70% completed"},
      {4, {}, "0/12", "0% completed"},
  };
  int n = 0;
  for (const Case& c : cases) {
    std::string id = "c" + std::to_string(n++);
    DPackageConfigure* p = AddPackage(id, "Bamboo", c.levels);
    for (size_t i = 0; i < c.stars.size(); ++i) Store(*p, static_cast<int>(i), c.stars[i]);
  }
  packages->ShowAllLevelPanel();
  Frame();
  // Counting restarts so that the IDs c0, c1 and so on match the cases in the order they were
  // added.
  n = 0;
  for (const Case& c : cases) {
    UAllLevelItem* row = RowOf("c" + std::to_string(n++));
    ASSERT_NE(row, nullptr) << c.starText;
    EXPECT_EQ(row->Text_LevelStar->text, c.starText);
    EXPECT_EQ(row->Text_LevelCompleted->text, c.completed);
  }
}

TEST_F(LevelListsTest, PressingAnOpenRowOpensItsLevelListAndALockedOneSaysSo) {
  AddPackage("p1", "Bamboo", 3);
  AddPackage("p2", "Lotus", 4, 30);
  UTipsPanel* tips = BuildTipsPanel(*uiRoot);
  manager->TipsPanel = tips;
  packages->ShowAllLevelPanel();
  Frame();

  Click(Centre(*RowOf("p2")->Text_LevelName));  // 0 of 30 stars
  Frame();
  EXPECT_TRUE(packages->GetNode().ActiveSelf());
  EXPECT_FALSE(levels->GetNode().ActiveSelf());
  ASSERT_NE(tips->Current(), nullptr);
  EXPECT_EQ(tips->Current()->TipsType, QZ_ENUM_TipsType::PackageLocked);
  // The first tip is closed so that the second press starts without it.
  tips->OnClickClosed();

  Click(Centre(*RowOf("p1")->Text_LevelName));
  Frame();
  EXPECT_FALSE(packages->GetNode().ActiveSelf());
  EXPECT_TRUE(levels->GetNode().ActiveSelf());
  EXPECT_EQ(levels->stageLevelConfigure->ID, "p1");
  // The choice has to reach the shared data as well as the list.
  EXPECT_EQ(GlobalData::SharedInstance().CurrentPackageData->ID, "p1");
}

TEST_F(LevelListsTest, TwentyLevelsMakeThreePagesAndThreeDots) {
  AddPackage("p1", "Bamboo", 20);
  OpenLevels("p1");
  auto* pager = levels->PageView;
  // Nine levels fit on a page, so 20 are split into 9, 9 and 2.
  ASSERT_EQ(pager->TotalPageIndex, 3);
  EXPECT_EQ(pager->ListData[0]->ListData.size(), 9u);
  EXPECT_EQ(pager->ListData[1]->ListData.size(), 9u);
  EXPECT_EQ(pager->ListData[2]->ListData.size(), 2u);
  EXPECT_EQ(levels->ScrollViewIndicator->ListIndicatorImage.size(), 3u);
  EXPECT_EQ(levels->ScrollViewIndicator->ChosenIndex(), 0) << "the first page's message chooses dot 0";
  EXPECT_EQ(ShownThumbnails().size(), 9u);

  Vec2 centre = Centre(*pager);
  // Dragging to the left brings the next page. The half second after it is 30 frames, time for the
  // page to settle.
  Drag(centre, centre - Vec2{300, 0});
  Seconds(0.5f);
  EXPECT_EQ(pager->CurrentPageIndex, 1);
  EXPECT_EQ(levels->ScrollViewIndicator->ChosenIndex(), 1);
  const auto& dots = levels->ScrollViewIndicator->ListIndicatorImage;
  EXPECT_EQ(dots[1]->sprite, levels->ScrollViewIndicator->Sprite_Choose);
  EXPECT_EQ(dots[0]->sprite, levels->ScrollViewIndicator->Sprite_UnChoose);

  pager->ScrollToPage(2, true);
  Frame();
  auto last = ShownThumbnails();
  ASSERT_EQ(last.size(), 2u) << "the last page shows two levels and hides the rest";
  // Labels count on across pages from one: the last page begins with level index 18, shown as 19.
  EXPECT_EQ(last[0]->LevelLabel->text, "19");
  EXPECT_EQ(last[1]->LevelLabel->text, "20");
}

TEST_F(LevelListsTest, StoredRecordsOpenTheLevels) {
  struct Case {
    const char* what;
    std::vector<int> recorded;  // levels with a stored record (0 stars: a failed attempt)
    int lastOpen;
  };
  for (const Case& c : {Case{"no record", {}, 0}, Case{"a failed first attempt", {0}, 1},
                        Case{"records of levels 0 and 3", {0, 3}, 4}}) {
    SCOPED_TRACE(c.what);
    // The order matters: loaded data and preferences are both emptied before LoadData, or the
    // records of the previous case would come back.
    StoringData::Data.reset();
    engine::Preferences::ResetForTests();
    StoringData::LoadData();
    // Every case adds a package with the ID p1, so the previous one is taken out first.
    DDataManager::Data->LevelData->Clear();
    DPackageConfigure* p = AddPackage("p1", "Bamboo", 9);
    for (int level : c.recorded) Store(*p, level, 0);
    // The list keeps its pages when it is given the package it already shows. Forgetting the old
    // p1 makes it build pages for the new one.
    levels->stageLevelConfigure = nullptr;
    levels->GetNode().SetActive(false);
    OpenLevels("p1");
    auto thumbs = ShownThumbnails();
    ASSERT_EQ(thumbs.size(), 9u);
    for (int i = 0; i < 9; ++i) {
      // The level after the highest recorded one is the last open level. With records of 0 and 3
      // that is level 4, and levels 1 and 2 are open although they have no record.
      bool locked = i > c.lastOpen;
      EXPECT_EQ(thumbs[i]->LockRoot->ActiveSelf(), locked) << "level " << i;
      EXPECT_EQ(thumbs[i]->LevelPanelBtn->Enabled(), !locked) << "level " << i;
      EXPECT_EQ(thumbs[i]->starRoot->ActiveSelf(), !locked) << "level " << i;
    }
  }
}

TEST_F(LevelListsTest, ThumbnailsShowNumberTimeAndStarsAndRefreshWhenShownAgain) {
  DPackageConfigure* p = AddPackage("p1", "Bamboo", 9);
  // 95 seconds are 1 minute and 35 seconds, shown as 01:35.
  Store(*p, 0, 2, 95);
  // Stars with a time of 0 cover a finished level without a best time: it shows dashes and no best
  // mark.
  Store(*p, 2, 3, 0);
  // The highest record is level 2, so level 3 is the last open one and level 5 stays locked.
  p->ListStageLevel[5]->LevelTime = 80;  // a time on a locked level is not shown
  OpenLevels("p1");
  auto thumbs = ShownThumbnails();
  ASSERT_EQ(thumbs.size(), 9u);
  EXPECT_EQ(thumbs[0]->LevelLabel->text, "01");
  EXPECT_EQ(thumbs[0]->TimeLabel->text, "01:35");
  EXPECT_TRUE(thumbs[0]->BestRoot->ActiveSelf());
  EXPECT_EQ(thumbs[2]->TimeLabel->text, "--:--");
  EXPECT_FALSE(thumbs[2]->BestRoot->ActiveSelf());
  EXPECT_EQ(thumbs[5]->TimeLabel->text, "--:--");
  EXPECT_FALSE(thumbs[5]->BestRoot->ActiveSelf());
  // Two stars of three: empty pictures 0 and 2 hidden, 1 and 3 full shown, the third empty.
  const bool twoStars[] = {false, true, false, true, true, false};
  for (int i = 0; i < 6; ++i) EXPECT_EQ(thumbs[0]->ListStarRate[i]->GetNode().ActiveSelf(), twoStars[i]) << i;
  EXPECT_FALSE(thumbs[0]->DrawnCells().empty());

  // Coming back from a level: the same pages, redrawn from the new records.
  Store(*p, 3, 1, 200);
  // The 200 seconds just stored are 3 x 60 + 20, hence 03:20 below.
  ShowLevelsAgain();
  thumbs = ShownThumbnails();
  EXPECT_EQ(thumbs[3]->TimeLabel->text, "03:20");
  EXPECT_FALSE(thumbs[4]->LockRoot->ActiveSelf()) << "a record of level 3 opens level 4";
}

TEST_F(LevelListsTest, DebugSwitchesOpenEverything) {
  DPackageConfigure* locked = AddPackage("p2", "Lotus", 9, 30);
  (void)locked;
  Node* debugNode = scene.CreateNode("Debug");
  // The switches have to be in the scene before either list is shown, since the rows and
  // thumbnails take their locks from them then.
  debugNode->AddComponent<DDebugManager>(true, true);
  packages->ShowAllLevelPanel();
  Frame();
  EXPECT_TRUE(RowOf("p2")->PlayRoot->ActiveSelf());
  OpenLevels("p2");
  for (auto* t : ShownThumbnails()) EXPECT_FALSE(t->LockRoot->ActiveSelf());
  // TearDown destroys only the canvas and the managers node, so the test removes this node itself.
  scene.DestroyImmediate(debugNode);
}

TEST_F(LevelListsTest, PressingAThumbnailStartsOnlyAnOpenLevel) {
  AddPackage("p1", "Bamboo", 9);
  OpenLevels("p1");
  auto thumbs = ShownThumbnails();
  // Without records only level 0 is open. Click steps a frame for the press and another for the
  // release, so the result can be checked at once.
  Click(*thumbs[1]->LevelLabel);  // locked
  EXPECT_TRUE(levels->GetNode().ActiveSelf());
  Click(*thumbs[0]->LevelLabel);
  Frame();
  EXPECT_FALSE(levels->GetNode().ActiveSelf()) << "the level starts behind the mask";
  EXPECT_NE(thumbs[0]->stageData->MapData, nullptr);
}

TEST_F(LevelListsTest, SamePackageKeepsItsPagesAnotherRebuildsThem) {
  AddPackage("p1", "Bamboo", 12);
  AddPackage("p2", "Lotus", 3);
  OpenLevels("p1");
  auto* firstPage = levels->PageView->ListData[0].get();
  levels->GetNode().SetActive(false);
  OpenLevels("p1");
  // Comparing addresses shows that the page object itself was kept. Equal contents would not tell
  // it from a rebuilt page.
  EXPECT_EQ(levels->PageView->ListData[0].get(), firstPage);
  levels->GetNode().SetActive(false);
  OpenLevels("p2");
  EXPECT_EQ(levels->PageView->TotalPageIndex, 1);
  EXPECT_EQ(ShownThumbnails().size(), 3u);
}

TEST_F(LevelListsTest, UnknownPackageAndMissingPackageAreReported) {
  LogCapture log;
  levels->ShowStageLevelPanel("nope");
  EXPECT_EQ(log.Count("StageID:nope can't find", 'E'), 1);
  EXPECT_FALSE(levels->GetNode().ActiveSelf());
  // Activating the list without a chosen package takes a different path from the unknown ID above:
  // it logs its own error and builds no pages.
  levels->GetNode().SetActive(true);
  EXPECT_EQ(log.Count("ULevelDisplayPanel stageLevelConfigure is null", 'E'), 1);
  EXPECT_EQ(levels->PageView->TotalPageIndex, 0);
}

TEST_F(LevelListsTest, ReturnHidesTheListAndAsksForTheStartScreen) {
  AddPackage("p1", "Bamboo", 3);
  OpenLevels("p1");
  int asked = 0;
  DAdodaDuda::NotificationDelegateCenter::DefaultCenter()->addEventListener(
      MsgTag::doReturnHomeFromLevelSelect,
      DAdodaDuda::OnNotificationDelegate(this, "home", [&](const DAdodaDuda::Notification&) { ++asked; }));
  levels->OnClickReturn();
  Frame();
  EXPECT_FALSE(levels->GetNode().ActiveSelf());
  // Exactly one request is expected, so a press that sent the message twice would fail as well.
  EXPECT_EQ(asked, 1);
}

// ---- drawing

class ThumbnailDrawingTest : public ListsTest {
 protected:
  // The thumbnail hangs under uiRoot and goes with the canvas in TearDown, so the returned pointer
  // must not be deleted.
  UILevelThumnail* MakeThumbnail() {
    Node* node = Instantiate(LevelThumnailTemplate(), *uiRoot);
    return node->GetComponent<UILevelThumnail>();
  }
  // Layers are given from the top down. The grid size is passed in rather than worked out from the
  // cells, because the drawing order depends on it.
  static std::shared_ptr<DMapData> Map(int maxRow, int maxCol, std::vector<std::vector<RowCol>> layers) {
    auto map = std::make_shared<DMapData>();
    map->MaxRow = maxRow;
    map->MaxCol = maxCol;
    for (auto& cells : layers) {
      LayerData layer;
      layer.ListRowCell = cells;
      map->ListLayerData.push_back(layer);
    }
    return map;
  }
};

TEST_F(ThumbnailDrawingTest, CellsAreDrawnFromTheBottomLayerUpInKeyOrder) {
  auto* thumb = MakeThumbnail();
  // First entry is the top layer; it is drawn last and shifted by one layer step.
  auto map = Map(4, 4, {{{1, 1}}, {{0, 0}, {2, 0}, {0, 2}}});
  thumb->LoadDataByMapData(map, 0, 0, false, 0);
  const auto& cells = thumb->DrawnCells();
  // The bottom layer lists (0,0) before (2,0), while the expected order has (2,0) first. Drawing
  // in list order would therefore fail.
  ASSERT_EQ(cells.size(), 4u);
  struct Expect {
    int row, col, h;
  };
  // Key MaxCol x (MaxRow - row) + MaxRow x col: (2,0) 8, (0,0) 16, (0,2) 24.
  const Expect order[] = {{2, 0, 0}, {0, 0, 0}, {0, 2, 0}, {1, 1, 1}};
  for (int i = 0; i < 4; ++i) {
    Vec3 p = cells[i]->LocalPosition();
    EXPECT_FLOAT_EQ(p.x, thumb->CanvasBeginX + order[i].col * thumb->TileWidth + order[i].h * thumb->TileLayerOffsetX);
    EXPECT_FLOAT_EQ(p.y, thumb->CanvasBeginY + order[i].row * thumb->TileHeight + order[i].h * thumb->TileLayerOffsetY);
    // Each layer lies one unit nearer than the one below, at z = -h. Sibling order, checked next,
    // decides what covers what on the canvas.
    EXPECT_FLOAT_EQ(p.z, -static_cast<float>(order[i].h));
    if (i > 0) {
      EXPECT_GT(cells[i]->SiblingIndex(), cells[i - 1]->SiblingIndex()) << "drawn over the one before";
    }
  }
  EXPECT_TRUE(thumb->IsLoaded);
}

TEST_F(ThumbnailDrawingTest, OneLayerHasNoShiftAndLockedCellsUseTheLockPicture) {
  auto* thumb = MakeThumbnail();
  // Level index 3 with the locked flag set: the label counts from one and reads 04. A single layer
  // is both top and bottom, so its height is 0.
  thumb->LoadDataByMapData(Map(6, 6, {{{0, 0}, {0, 2}, {2, 0}}}), 3, 0, true, 0);
  for (Node* cell : thumb->DrawnCells()) {
    EXPECT_FLOAT_EQ(cell->LocalPosition().z, 0);
    EXPECT_EQ(cell->GetComponent<Image>()->sprite, thumb->Sprite_Thumnail_Grid_Lock);
  }
  EXPECT_EQ(thumb->LevelLabel->text, "04");
}

TEST_F(ThumbnailDrawingTest, ABuiltThumbnailIsNotBuiltAgainUntilCleanedAndReusesItsCells) {
  auto* thumb = MakeThumbnail();
  thumb->LoadDataByMapData(Map(4, 4, {{{0, 0}, {0, 2}}}), 0, 0, false, 0);
  // Map and level both differ from the first call, so a rebuild would show up as one cell and the
  // label 02.
  thumb->LoadDataByMapData(Map(4, 4, {{{0, 0}}}), 1, 0, false, 0);
  EXPECT_EQ(thumb->DrawnCells().size(), 2u) << "loaded: the second call does nothing";
  EXPECT_EQ(thumb->LevelLabel->text, "01");
  thumb->Clean();
  EXPECT_FALSE(thumb->IsLoaded);
  // Cleaning hides the cells but leaves them in the pool for the next build.
  for (Node* cell : thumb->PoolThumnail.ListData) EXPECT_FALSE(cell->ActiveSelf());
  thumb->LoadDataByMapData(Map(4, 4, {{{0, 0}}}), 1, 0, false, 0);
  EXPECT_EQ(thumb->DrawnCells().size(), 1u);
  // One cell is drawn and the other waits in the pool, so the pool still holds two.
  EXPECT_EQ(thumb->PoolThumnail.ListData.size(), 2u) << "cells come back from the pool";
}

TEST_F(ThumbnailDrawingTest, AMissingMapFileDrawsNothing) {
  auto* thumb = MakeThumbnail();
  thumb->LoadData("/nonexistent/map.json", 0, 0, false);
  EXPECT_TRUE(thumb->DrawnCells().empty());
  EXPECT_FALSE(thumb->IsLoaded);
  // The failed load left IsLoaded false, so the same thumbnail can still be filled from a real map
  // without a Clean.
  thumb->LoadData(std::string(MAHJONG_DEFAULT_DATA_DIR) + "/Map/bamboo_01.json", 0, 0, false);
  EXPECT_FALSE(thumb->DrawnCells().empty());
}

}  // namespace
