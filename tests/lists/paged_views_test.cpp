/*
 * Tests a pager that gives items just to the pages in sight, a simpler pager that steps over fixed
 * children, a scrolling list, and a view zoomed by wheel or pinch. The pager and list fixtures
 * hang window and content from the top left, so x grows to the right from 0 and y runs down into
 * negative numbers. Data is added first, then InitData works out a bound for each entry, and as
 * the content moves, items from a shared pool are handed to the bounds in sight. Turns and zooms
 * are animated, so tests run frames or seconds before they read the result.
 */
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "engine/input.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_mask_2d.h"
#include "engine/ui/scroll_rect.h"
#include "flow/msg_tag.h"
#include "lists_fixture.h"
#include "screens/gv_page_view.h"
#include "screens/gv_scroll_view.h"
#include "screens/gv_zoom_scroll.h"
#include "screens/ui_custom_page_view.h"

using namespace engine;

namespace {

struct Page {
  int id = 0;
};
using PageRef = std::shared_ptr<Page>;

class TestPageItem : public GVPageItem<PageRef> {
 public:
  int shows = 0;
  void Show() override {
    GVPageItem::Show();
    ++shows;
  }
};

struct Row {
  int id = 0;
};

class TestRowItem : public GVScrollItem<Row*> {};

class PagedViewsTest : public ListsTest {
 protected:
  // A pager whose window is `viewWidth` wide, at the top-left of the canvas.
  GVPageView<PageRef>* MakePager(float pageWidth, float viewWidth, int pages, float space = 0) {
    // Window and content share the same corner as anchor and pivot, so page positions can be
    // compared with the window directly: with the content at x = -700, a 700 wide window covers
    // 700 to 1400.
    Node* viewNode = uiRoot->CreateChild("Pager");
    auto* view = viewNode->AddComponent<RectTransform>();
    view->SetAnchors({0, 1}, {0, 1});
    view->SetPivot({0, 1});
    view->SetSizeDelta({viewWidth, 600});
    viewNode->AddComponent<RectMask2D>();
    viewNode->AddComponent<Image>()->color = Color::Clear();
    Node* contentNode = viewNode->CreateChild("Content");
    auto* content = contentNode->AddComponent<RectTransform>();
    content->SetAnchors({0, 1}, {0, 1});
    content->SetPivot({0, 1});
    auto* pager = viewNode->AddComponent<GVPageView<PageRef>>();
    // Sizes, gap and item factory have to be set before InitData, which lays out the pages from
    // them.
    pager->content = content;
    pager->PageWidth = pageWidth;
    pager->PageHeight = 600;
    pager->Space = space;
    pager->ItemObject = [](Scene& s) {
      auto n = s.NewDetachedNode("Page");
      n->AddComponent<RectTransform>();
      n->AddComponent<Image>()->color = Color::Clear();
      n->AddComponent<TestPageItem>();
      return n;
    };
    for (int i = 0; i < pages; ++i) pager->AddData(std::make_shared<Page>(Page{i}));
    pager->InitData();
    Frame();
    return pager;
  }
  static std::vector<int> PagesWithItems(const GVPageView<PageRef>& pager) {
    // Bounds keep the order in which the data was added and each id is its page index, so the
    // result is ascending and can be compared without sorting.
    std::vector<int> out;
    for (const auto* b : pager.ListItemBound)
      if (b->ItemObject) out.push_back(b->Data->id);
    return out;
  }
  std::vector<int> PageMessages;
  void Listen() {
    // Only messages sent after this call are collected. The drag test calls it once MakePager has
    // run its frame, the custom pager test before the first frame, to catch the opening message.
    DAdodaDuda::NotificationDelegateCenter::DefaultCenter()->addEventListener(
        MsgTag::doScrollToPageMsg,
        DAdodaDuda::OnNotificationDelegate(this, "pages", [this](const DAdodaDuda::Notification& n) {
          PageMessages.push_back(n.Get<int32_t>("idx"));
        }));
  }
};

TEST_F(PagedViewsTest, PagesLieSideBySideWithTheirGaps) {
  auto* pager = MakePager(800, 800, 3, 20);
  pager->RightPadding = 0;
  ASSERT_EQ(pager->ListItemBound.size(), 3u);
  // Each page starts 800 + 20 further right than the one before. Pos is the middle of the page:
  // half of 800 right of its left edge and half of 600 below the top.
  const float starts[] = {0, 820, 1640};
  for (int i = 0; i < 3; ++i) {
    EXPECT_FLOAT_EQ(pager->ListItemBound[i]->LeftPos, starts[i]);
    EXPECT_FLOAT_EQ(pager->ListItemBound[i]->RightPos, starts[i] + 800);
    EXPECT_FLOAT_EQ(pager->ListItemBound[i]->Pos.x, starts[i] + 400);
    EXPECT_FLOAT_EQ(pager->ListItemBound[i]->Pos.y, -300);
  }
  // Three pages and the two gaps between them: 3 x 800 + 2 x 20 = 2440. No gap follows the last
  // page.
  EXPECT_FLOAT_EQ(pager->content->SizeDelta().x, 2440);
  EXPECT_EQ(pager->TotalPageIndex, 3);
  EXPECT_EQ(pager->CurrentPageIndex, 0);
}

TEST_F(PagedViewsTest, OnlyPagesInSightHaveItemsAndItemsAreReused) {
  auto* pager = MakePager(700, 700, 5);
  // Page 1's left edge touches the window's right edge: it counts as in sight.
  EXPECT_EQ(PagesWithItems(*pager), (std::vector<int>{0, 1}));
  // At page 3 the window covers 2100 to 2800. Page 2 ends at 2100 and page 4 starts at 2800, so
  // both touch an edge and count too.
  pager->ScrollToPage(3, true);
  Frame();
  EXPECT_EQ(PagesWithItems(*pager), (std::vector<int>{2, 3, 4}));
  size_t made = pager->ListItemObjectPool.size();
  // None of these stops has more than three pages in sight, so the items made so far are enough.
  // The jumps also make items move to pages that are not neighbours of their old ones.
  for (int page : {0, 2, 4, 1}) {
    pager->ScrollToPage(page, true);
    Frame();
  }
  EXPECT_EQ(pager->ListItemObjectPool.size(), made) << "freed items are taken again before new ones are made";
  EXPECT_EQ(PagesWithItems(*pager), (std::vector<int>{0, 1, 2}));
  for (const auto* b : pager->ListItemBound)
    if (b->ItemObject) {
      // Comparing the shared pointers checks for the same Page object, so a reused item that kept
      // its former page would fail here.
      EXPECT_EQ(b->ItemObject->Data, b->Data) << "an item shows its own page";
    }
}

TEST_F(PagedViewsTest, ParkedItemsStayActiveFarAwayAndAreFoundAgain) {
  // The window is 10 narrower than a page: page 1 starts at 700, past the right edge at 690, so at
  // first it does not touch the window.
  auto* pager = MakePager(700, 690, 4);
  // With this flag off, a freed item is not switched off but moved at least 1e8 away on x and y.
  // It stays active, so its position is what marks it as free.
  pager->flag_Deactive = false;
  pager->ScrollToPage(2, true);
  Frame();
  int parked = 0;
  for (auto* item : pager->ListItemObjectPool) {
    Vec3 p = item->GetNode().LocalPosition();
    if (p.x >= 1e8f && p.y >= 1e8f) {
      ++parked;
      EXPECT_TRUE(item->GetNode().ActiveSelf());
    }
  }
  EXPECT_GE(parked, 1);
  size_t made = pager->ListItemObjectPool.size();
  pager->ScrollToPage(0, true);
  Frame();
  EXPECT_EQ(pager->ListItemObjectPool.size(), made) << "the parked item is found by its position";
}

TEST_F(PagedViewsTest, ScrollToPageClampsTheIndex) {
  auto* pager = MakePager(700, 700, 3);
  struct Case {
    int asked, expected;
  };
  // The cases share one pager, so each turn starts where the last one ended: it stays at 0, goes
  // on to 2, then back to 1. Passing false asks for an animated turn, and half a second is enough
  // to finish it.
  for (Case c : {Case{-5, 0}, Case{99, 2}, Case{1, 1}}) {
    pager->ScrollToPage(c.asked, false);
    Seconds(0.5f);
    EXPECT_EQ(pager->CurrentPageIndex, c.expected) << c.asked;
    EXPECT_FLOAT_EQ(pager->content->AnchoredPosition().x, -700.0f * c.expected) << c.asked;
  }
}

TEST_F(PagedViewsTest, DragTurnsThePageOnlyPastTheSensitiveness) {
  auto* pager = MakePager(750, 750, 3);
  Listen();
  Vec2 centre = Centre(*pager);
  struct Case {
    float dx;
    int expected;
  };
  // From page 0: 149 pixels is too short, 151 to the left turns on, 151 to the right from the
  // first page stays.
  for (Case c : {Case{-149, 0}, Case{-151, 1}, Case{149, 1}, Case{151, 0}, Case{151, 0}}) {
    // Cleared for each drag, so the last message belongs to this one. A drag that is too short
    // sends a message as well, with the page it fell back to.
    PageMessages.clear();
    // Each drag starts from the page the previous one left. After -151 has reached page 1, 149 to
    // the right is too short to leave it, and 151 then returns to page 0.
    Drag(centre, centre + Vec2{c.dx, 0});
    Seconds(0.5f);
    EXPECT_EQ(pager->CurrentPageIndex, c.expected) << c.dx;
    EXPECT_FLOAT_EQ(pager->content->AnchoredPosition().x, -750.0f * c.expected) << c.dx;
    ASSERT_FALSE(PageMessages.empty()) << "every turn ends with the page message";
    EXPECT_EQ(PageMessages.back(), c.expected);
  }
  // On the last page a further drag to the left stays there.
  pager->ScrollToPage(2, true);
  Frame();
  // 300 is well past the turning distance, so it is the end of the pages that holds the index at
  // 2.
  Drag(centre, centre + Vec2{-300, 0});
  Seconds(0.5f);
  EXPECT_EQ(pager->CurrentPageIndex, 2);
}

TEST_F(PagedViewsTest, HiddenDuringATurnItSettlesOnTheCurrentPage) {
  auto* pager = MakePager(700, 700, 3);
  pager->ScrollToPage(1, false);
  // Three frames are meant to leave the turn under way. Hiding the pager has to put the content on
  // page 1 at once, or it would stay stuck between two pages.
  Frame(3);
  pager->GetNode().SetActive(false);
  EXPECT_FLOAT_EQ(pager->content->AnchoredPosition().x, -700);
  pager->GetNode().SetActive(true);
  Frame();
  EXPECT_EQ(PagesWithItems(*pager), (std::vector<int>{0, 1, 2}));
}

TEST_F(PagedViewsTest, EmptyingKeepsThePoolsAndGoesBackToTheStart) {
  auto* pager = MakePager(700, 700, 3);
  pager->ScrollToPage(2, true);
  Frame();
  size_t items = pager->ListItemObjectPool.size();
  // Bounds and data are dropped while the item objects stay for later use. Their Data is cleared
  // too, since a shared pointer left there would keep a removed page alive.
  pager->CleanData();
  EXPECT_TRUE(pager->ListItemBound.empty());
  EXPECT_TRUE(pager->ListData.empty());
  EXPECT_EQ(pager->ListItemObjectPool.size(), items);
  for (auto* item : pager->ListItemObjectPool) {
    EXPECT_FALSE(item->GetNode().ActiveSelf());
    EXPECT_EQ(item->Data, nullptr);
  }
  EXPECT_FLOAT_EQ(pager->content->AnchoredPosition().x, 0);
}

TEST_F(PagedViewsTest, CustomPagerStepsByPageHeightAcrossItsChildren) {
  Node* viewNode = uiRoot->CreateChild("Custom");
  viewNode->AddComponent<RectTransform>()->SetSizeDelta({600, 400});
  viewNode->AddComponent<Image>()->color = Color::Clear();
  Node* contentNode = viewNode->CreateChild("Content");
  auto* content = contentNode->AddComponent<RectTransform>();
  // This pager has no data list. It counts the children of its content, so four empty nodes make
  // four pages.
  for (int i = 0; i < 4; ++i) contentNode->CreateChild("Page")->AddComponent<RectTransform>();
  auto* pager = viewNode->AddComponent<UICustomPageView>();
  pager->ScrollContent = content;
  // Width and height differ on purpose, so the step shows which of them is used: one turn moves
  // the content by 500, not 600.
  pager->PageWidth = 600;
  pager->PageHeight = 500;
  pager->Init();
  // Listening starts after Init and still hears page 0, so the opening message goes out during the
  // frame and not inside Init.
  Listen();
  Frame();
  EXPECT_EQ(pager->TotalPageIndex, 4);
  EXPECT_EQ(PageMessages, std::vector<int>{0});
  Vec2 centre = Centre(*pager);
  Drag(centre, centre - Vec2{200, 0});
  Seconds(0.5f);
  EXPECT_EQ(pager->CurrentPageIndex, 1);
  EXPECT_FLOAT_EQ(content->AnchoredPosition().x, -500) << "its horizontal step is the page height";
  EXPECT_EQ(PageMessages.back(), 1);
}

class ScrollListTest : public ListsTest {
 protected:
  // AddData and InitData are left to the test, because padding, spacing, item size and column
  // count have to be set before InitData lays out the rows.
  GVScrollView<Row*>* MakeList(float width, float viewHeight) {
    Node* viewNode = uiRoot->CreateChild("List");
    auto* view = viewNode->AddComponent<RectTransform>();
    view->SetAnchors({0, 1}, {0, 1});
    view->SetPivot({0, 1});
    view->SetSizeDelta({width, viewHeight});
    viewNode->AddComponent<Image>()->color = Color::Clear();
    auto* scroll = viewNode->AddComponent<ScrollRect>();
    scroll->horizontal = false;
    Node* contentNode = viewNode->CreateChild("Content");
    auto* content = contentNode->AddComponent<RectTransform>();
    // The content is stretched over the width of the view and hangs from its top. Its height
    // starts at 0 and is set by InitData.
    content->SetAnchors({0, 1}, {1, 1});
    content->SetPivot({0, 1});
    content->SetSizeDelta({0, 0});
    scroll->content = content;
    auto* list = viewNode->AddComponent<GVScrollView<Row*>>();
    list->scrollRect = scroll;
    list->ItemObject = [](Scene& s) {
      auto n = s.NewDetachedNode("Row");
      n->AddComponent<RectTransform>();
      n->AddComponent<TestRowItem>();
      return n;
    };
    return list;
  }
  // The list stores plain pointers into this vector, so it must not grow or shrink once rows have
  // been added to a list.
  std::vector<Row> rows{{0}, {1}, {2}, {3}, {4}, {5}};
};

TEST_F(ScrollListTest, OneColumnStacksFromTheTopWithPaddingAndSpacing) {
  auto* list = MakeList(400, 1000);
  list->TopPadding = 10;
  list->SpacingY = 5;
  list->BottomPadding = 10;
  list->ItemWidth = 400;
  list->ItemHeight = 100;
  for (int i = 0; i < 3; ++i) list->AddData(&rows[i]);
  list->InitData();
  // Each row starts one height and one gap below the one before: -10, then -10 - 100 - 5 = -115,
  // then -220.
  const float up[] = {-10, -115, -220};
  for (int i = 0; i < 3; ++i) {
    EXPECT_FLOAT_EQ(list->ListItemBound[i]->UpPos, up[i]);
    EXPECT_FLOAT_EQ(list->ListItemBound[i]->DownPos, up[i] - 100);
    EXPECT_FLOAT_EQ(list->ListItemBound[i]->Pos.x, 200);
  }
  // The gap is counted after each row, the last one included: 10 + 3 x (100 + 5) + 10 = 335.
  EXPECT_FLOAT_EQ(list->content->Size().y, 335);
  int shown = 0;
  for (auto* b : list->ListItemBound) shown += b->ItemObject != nullptr;
  EXPECT_EQ(shown, 3);
}

TEST_F(ScrollListTest, EvenlySpreadColumnsTakeTheShortestLane) {
  auto* list = MakeList(500, 1000);
  list->ColCount = 2;
  list->AutoSpaceX = true;
  list->ItemWidth = 200;
  list->ItemHeight = 100;
  for (int i = 0; i < 3; ++i) list->AddData(&rows[i]);
  list->InitData();
  // Two columns of 200 leave 100 of the 500, shared by three gaps: left, between and right. The
  // column middles are then 33.33 + 100 = 133.33 and 133.33 + 200 + 33.33 = 366.67.
  EXPECT_NEAR(list->SpacingX, 100.0f / 3, 1e-3);
  EXPECT_NEAR(list->ListItemBound[0]->Pos.x, 133.333f, 1e-2);
  EXPECT_NEAR(list->ListItemBound[1]->Pos.x, 366.667f, 1e-2);
  EXPECT_NEAR(list->ListItemBound[2]->Pos.x, 133.333f, 1e-2) << "ties go to the first lane";
  // Positions fall on the way down, so a top edge below the first item's DownPos means the two do
  // not overlap.
  EXPECT_LT(list->ListItemBound[2]->UpPos, list->ListItemBound[0]->DownPos);
}

TEST_F(ScrollListTest, ScrollingShowsOnlyTheRowsInSight) {
  auto* list = MakeList(400, 250);
  list->ItemWidth = 400;
  list->ItemHeight = 100;
  for (auto& r : rows) list->AddData(&r);
  list->InitData();
  auto shownIds = [&] {
    std::vector<int> ids;
    for (auto* b : list->ListItemBound)
      if (b->ItemObject && b->ItemObject->GetNode().ActiveSelf()) ids.push_back(b->Data->id);
    std::sort(ids.begin(), ids.end());
    return ids;
  };
  EXPECT_EQ(shownIds(), (std::vector<int>{0, 1, 2}));
  // A positive y moves the content up, which takes rows 0 to 2 out of the 250 high window. The
  // position is set directly, so the test calls OnValueChange itself and does not rely on a scroll
  // event.
  list->content->SetAnchoredPosition({0, 330});
  list->OnValueChange();
  EXPECT_EQ(shownIds(), (std::vector<int>{3, 4, 5}));
  list->CleanData();
  EXPECT_TRUE(shownIds().empty());
  EXPECT_FLOAT_EQ(list->content->AnchoredPosition().y, 0);
}

class ZoomTest : public ListsTest {
 protected:
  GVZoomScroll* MakeZoom() {
    Node* viewNode = uiRoot->CreateChild("Zoom");
    auto* view = viewNode->AddComponent<RectTransform>();
    view->SetSizeDelta({600, 800});
    viewNode->AddComponent<Image>()->color = Color::Clear();
    auto* zoom = viewNode->AddComponent<GVZoomScroll>();
    Node* contentNode = viewNode->CreateChild("Content");
    zoom->content = contentNode->AddComponent<RectTransform>();
    zoom->ZoomButton = viewNode->CreateChild("ZoomButton");
    Frame();
    return zoom;
  }
};

TEST_F(ZoomTest, FitComputesTheMinimumAndWheelZoomsWithinLimits) {
  auto* zoom = MakeZoom();
  // The margins are part of the fit, so they have to be set before InitZoom computes the minimum.
  zoom->SpaceX = 10;
  zoom->SpaceY = 20;
  zoom->InitZoom(580, {}, 0, true, false, nullptr);
  EXPECT_FLOAT_EQ(zoom->_minZoom, 1.0f) << "600 / (2 x 10 + 580)";
  EXPECT_FLOAT_EQ(zoom->_currentZoom, 1.0f);
  Frame(3);
  EXPECT_FALSE(zoom->ZoomButton->ActiveSelf()) << "fitted: no zoom-back button";

  // Set after InitZoom and low enough for the second wheel step to pass it: 1.2 + 0.2 would give
  // 1.4.
  zoom->_maxZoom = 1.3f;
  scene.GetInput().SetPointer({375, 667});
  scene.GetInput().AddWheel(0.1f);
  Frame();
  EXPECT_FLOAT_EQ(zoom->_currentZoom, 1.2f) << "0.1 x 2 + 1";
  scene.GetInput().AddWheel(0.1f);
  Frame();
  EXPECT_FLOAT_EQ(zoom->_currentZoom, 1.3f) << "never beyond the maximum";
  // _currentZoom takes the new value within one frame, while the scale of the image follows over
  // several, hence the wait and the tolerance.
  Frame(30);
  EXPECT_NEAR(zoom->ContextImage->GetNode().LocalScale().x, 1.3f, 0.002f);
  EXPECT_TRUE(zoom->ZoomButton->ActiveSelf());

  zoom->OnClickZoom();
  Seconds(0.4f);
  EXPECT_FLOAT_EQ(zoom->_currentZoom, zoom->_minZoom);
  EXPECT_NEAR(zoom->ContextImage->GetNode().LocalScale().x, 1.0f, 0.002f);
  EXPECT_FALSE(zoom->flag_InitZoom);
}

TEST_F(ZoomTest, PinchFollowsTheFingersAndBlocksPanningUntilTheyLift) {
  auto* zoom = MakeZoom();
  zoom->InitZoom(580, {}, 0, true, false, nullptr);
  Frame();
  // The first frame with two fingers sets the starting distance of 100. In the next one they are
  // 200 apart, so the zoom goes from 1 to 1 x 200 / 100 = 2.
  scene.GetInput().SetTouches({{0, {300, 600}, TouchPhase::Began}, {1, {400, 600}, TouchPhase::Began}});
  Frame();
  EXPECT_TRUE(zoom->blockPan);
  scene.GetInput().SetTouches({{0, {250, 600}, TouchPhase::Moved}, {1, {450, 600}, TouchPhase::Moved}});
  Frame();
  EXPECT_NEAR(zoom->_currentZoom, 2.0f, 1e-3) << "the fingers are twice as far apart";
  Vec2 before = zoom->content->AnchoredPosition();
  // While blockPan is set this call must leave the position alone, or the content would slide away
  // under the pinching fingers.
  zoom->SetContentAnchoredPosition(before + Vec2{50, 0});
  EXPECT_EQ(zoom->content->AnchoredPosition(), before) << "no panning while pinching";
  // SetTouches takes the full set of fingers, so leaving out finger 1 lifts it. The block ends
  // when the set is empty, not when the pinch itself is over.
  scene.GetInput().SetTouches({{0, {250, 600}, TouchPhase::Stationary}});
  Frame();
  EXPECT_TRUE(zoom->blockPan) << "still blocked with one finger down";
  scene.GetInput().SetTouches({});
  Frame();
  EXPECT_FALSE(zoom->blockPan);
}

}  // namespace
