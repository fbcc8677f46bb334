/*
 * Tests the level selection with its pages of thumbnails, and the drawing of a single map
 * thumbnail on its own. The fixture puts a pool manager into the scene first, since the thumbnail
 * cells come from its pools. A level-select test then fills a difficulty list in the shared
 * GlobalData, builds the screen by hand, and calls InitLevelSelect before InitPageView. Pages and
 * thumbnails are drawn bit by bit over several frames, so the drawing checks come after enough
 * frames have run. Choosing a level or going back is reported through messages on the default
 * notification center.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "board/model/d_map_data.h"
#include "catalogue/global_data.h"
#include "catalogue/level_stage_data.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "flow/msg_tag.h"
#include "lists_fixture.h"
#include "screens/list_screens.h"
#include "screens/map_thumnail_manager.h"
#include "screens/ui_custom_page_view.h"
#include "screens/ui_level_select.h"
#include "screens/ui_level_thumnail.h"
#include "screens/ui_scroll_view_indicator.h"
#include "screens/ui_thumnail_page_view.h"
#include "support/pool_manager.h"

using namespace engine;

namespace {

class OlderScreensTest : public ListsTest {
 protected:
  void SetUp() override {
    ListsTest::SetUp();
    pools = scene.CreateNode("Pools")->AddComponent<DAdodaDuda::PoolManager>(std::vector<DAdodaDuda::StartupPools>{ListScreenPools()},
                                                            DAdodaDuda::StartupPoolMode::OnCreate);
  }
  // Difficulty list `difficulty` with `count` levels over the shipped maps.
  void FillDifficulty(int difficulty, int count) {
    // The outer list grows until index `difficulty` exists, so FillDifficulty(1, 20) also leaves
    // an empty list 0 when there was none. Levels are appended, so a second call for the same
    // difficulty adds to the first. Map numbers run from 01 to 25 and then start over: level 25
    // uses bamboo_01 again. Levels 0 to 2 are open, and those from 3 on are locked.
    auto& lists = GlobalData::SharedInstance().DLevelStageData;
    if (static_cast<int>(lists.size()) <= difficulty) lists.resize(difficulty + 1);
    for (int i = 0; i < count; ++i) {
      auto level = std::make_shared<LevelStageData>();
      char path[32];
      std::snprintf(path, sizeof path, "bamboo_%02d", i % 25 + 1);
      level->ConfigurePath = path;
      level->LevelNum = i;
      level->IsLock = i > 2;
      lists[difficulty].push_back(level);
    }
  }
  UILevelSelect* MakeSelect() {
    Node* root = uiRoot->CreateChild("LevelSelect");
    root->AddComponent<RectTransform>()->StretchToParent();
    Node* view = root->CreateChild("PageView");
    view->AddComponent<RectTransform>()->StretchToParent();
    view->AddComponent<Image>()->color = Color::Clear();
    Node* content = view->CreateChild("Content");
    auto* contentRect = content->AddComponent<RectTransform>();
    auto* pager = view->AddComponent<UICustomPageView>();
    pager->ScrollContent = contentRect;
    pager->PageWidth = pager->PageHeight = 750;
    Node* dots = root->CreateChild("Dots");
    dots->AddComponent<RectTransform>();
    auto* indicator = dots->AddComponent<UIScrollViewIndicator>();
    indicator->IndicatorPool.ObjectRoot = dots;
    indicator->IndicatorPool.TemplateNode = [](Scene& s) {
      auto n = s.NewDetachedNode("Dot");
      n->AddComponent<RectTransform>();
      n->AddComponent<Image>();
      return n;
    };
    auto* select = root->AddComponent<UILevelSelect>();
    select->ScrollViewRoot = content;
    select->UIPageView = pager;
    select->UIIndicator = indicator;
    select->TileWidth = 28;
    select->TileHeight = 35;
    Frame();
    return select;
  }
  static int DrawnThumbnails(const UIThumnailPageView& page) {
    int n = 0;
    // IsLoaded is added as 0 or 1, so the sum is the number of loaded thumbnails on the page.
    for (auto* t : page.ListThumnailPageView) n += t->IsLoaded;
    return n;
  }

  DAdodaDuda::PoolManager* pools = nullptr;
};

TEST_F(OlderScreensTest, TenLevelsMakeTwoPagesOfFourDrawnAroundTheVisiblePage) {
  FillDifficulty(0, 10);
  auto* select = MakeSelect();
  select->InitLevelSelect();
  select->InitPageView();
  // Four levels fill a page and only full pages count, so 10 / 4 gives 2.
  EXPECT_EQ(select->PageCount, 2) << "levels 8 and 9 get no page";
  ASSERT_EQ(select->ListThumPageView.size(), 2u);
  EXPECT_EQ(select->UIIndicator->ListIndicatorImage.size(), 2u);
  EXPECT_EQ(select->UIPageView->TotalPageIndex, 2);
  Frame(12);  // the page message, then one page and one thumbnail per frame
  EXPECT_EQ(DrawnThumbnails(*select->ListThumPageView[0]), 4);
  EXPECT_EQ(DrawnThumbnails(*select->ListThumPageView[1]), 4);
  const auto& first = select->ListThumPageView[0]->ListThumnailPageView;
  EXPECT_FALSE(first[0]->LockRoot->ActiveSelf());
  EXPECT_TRUE(first[3]->LockRoot->ActiveSelf()) << "the level's own lock";
  // Index 3 is the first locked level, and its label is LevelNum + 1 in two digits: 3 becomes 04.
  EXPECT_EQ(first[3]->LevelLabel->text, "04");
}

TEST_F(OlderScreensTest, PagesOutsideTheWindowAreCleaned) {
  FillDifficulty(1, 20);
  // The screen reads the list of the chosen difficulty, here list 1, whose 20 levels make 20 / 4 =
  // 5 pages.
  GlobalData::SharedInstance().DifficultLevel = 1;
  auto* select = MakeSelect();
  select->InitLevelSelect();
  select->InitPageView();
  ASSERT_EQ(select->PageCount, 5);
  Frame(8);  // the first page's message loads pages 0 and 1
  // Pages 0 and 1 are drawn by now and must give up their thumbnails after the move. Page 4 is the
  // last one, so page 3 is its single neighbour.
  select->ScrollPageView(4);
  Frame(20);
  std::vector<int> drawn;
  for (auto* page : select->ListThumPageView) drawn.push_back(DrawnThumbnails(*page));
  EXPECT_EQ(drawn, (std::vector<int>{0, 0, 0, 4, 4})) << "page 4 and its neighbour, no more";
}

TEST_F(OlderScreensTest, SelectingALevelAndReturningEndInTheirMessages) {
  FillDifficulty(0, 4);
  auto* select = MakeSelect();
  std::vector<std::string> heard;
  auto* center = DAdodaDuda::NotificationDelegateCenter::DefaultCenter();
  for (const char* name : {MsgTag::doGotoGameScene, MsgTag::doReturnHomeFromLevelSelect})
    center->addEventListener(name, DAdodaDuda::OnNotificationDelegate(this, name, [&heard, name](const DAdodaDuda::Notification&) {
                               heard.push_back(name);
                             }));
  auto table = std::make_shared<Hashtable>();
  table->Set("level", int32_t{2});
  center->dispatchEvent(MsgTag::doSelectLevel, table);
  // The index is stored as soon as the message arrives, while doGotoGameScene follows after the
  // animation, within the half second below.
  EXPECT_EQ(GlobalData::SharedInstance().LevelIndex, 2);
  EXPECT_TRUE(heard.empty()) << "the animation runs first";
  Seconds(0.5f);
  select->OnClickReturn();
  Seconds(0.5f);
  EXPECT_EQ(heard, (std::vector<std::string>{"doGotoGameScene", "doReturnHomeFromLevelSelect"}));
}

TEST_F(OlderScreensTest, StandAloneDrawingTakesCellsFromTheNamedPool) {
  Node* root = uiRoot->CreateChild("Map");
  root->AddComponent<RectTransform>();
  Node* cells = root->CreateChild("Cells");
  auto* manager = root->AddComponent<MapThumnailManager>();
  manager->TileMapRoot = cells;
  DMapData map;
  map.MaxRow = 4;
  map.MaxCol = 4;
  LayerData layer;
  layer.ListRowCell = {{0, 0}, {2, 2}};
  map.ListLayerData = {layer};
  LogCapture log;
  manager->CreateMapthumbnail(map);
  ASSERT_EQ(manager->DrawnCells().size(), 2u);
  // Equal keys keep the map's order: (2, 2) is the second cell drawn.
  EXPECT_EQ(log.Count("0 1 2 2"), 1) << "layer draw index, cell index, row and col";
  EXPECT_EQ(manager->DrawnCells()[0]->Parent(), cells);
  manager->CreateMapthumbnail(map);
  EXPECT_EQ(manager->DrawnCells().size(), 2u) << "the cells of the last drawing went back to the pool";

  // The thumbnail manager outlives the pool manager here. With no pool to ask, each of the map's
  // two cells logs one error, so the drawing carries on with the second cell after the first one
  // fails.
  scene.DestroyImmediate(&pools->GetNode());
  pools = nullptr;
  manager->CreateMapthumbnail(map);
  EXPECT_EQ(log.Count("GetObject null", 'E'), 2);
}

}  // namespace
