/*
 * Builds the node trees of the package list, level list, shop and three popups in code. Each
 * builder makes a switched-off root, adds the screen's component, creates the children and stores
 * them in that component's fields, and wires the buttons to its methods. Rows, pages, thumbnails
 * and cells are templates instead: functions kept by lists and pools that make a detached node
 * when called. BuildListScreens runs the builders and registers the pools, and AttachTo then hands
 * the finished panels to the UIManager.
 */
#include "screens/list_screens.h"

#include <memory>
#include <string>
#include <vector>

#include "board/ui_tile_auto_layer.h"
#include "catalogue/e_object_type.h"
#include "engine/node.h"
#include "engine/render/sprite.h"
#include "engine/scene.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_mask_2d.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/scroll_rect.h"
#include "engine/ui/text.h"
#include "player/d_red_data.h"
#include "player/u_red.h"
#include "screens/u_all_level_item.h"
#include "screens/u_all_level_panel.h"
#include "screens/u_award_panel.h"
#include "screens/u_level_display_panel.h"
#include "screens/u_level_page_item.h"
#include "screens/u_no_more_matches.h"
#include "screens/u_shop_coin_ads.h"
#include "screens/u_shop_panel.h"
#include "screens/u_shop_tool_item.h"
#include "screens/u_tips_panel.h"
#include "screens/ui_button.h"
#include "screens/ui_level_thumnail.h"
#include "screens/ui_manager.h"
#include "screens/ui_place.h"
#include "screens/ui_scroll_view_indicator.h"
#include "screens/ui_thumnail_page_view.h"
#include "support/pool_manager.h"

using namespace engine;

namespace {

// Dark ink is for text on light panels, the softer one for secondary lines, and the near-white for
// text on coloured buttons and dark notices. kDim is the default of Dim; the shop and the tips
// pass their own.
const Color kInk = Color::Rgb(74, 46, 28);
const Color kInkSoft = Color::Rgb(120, 92, 70);
const Color kWhiteInk = Color::Rgb(255, 250, 240);
const Color kDim{0, 0, 0, 0.7f};

// Thumbnail geometry, in canvas units.
constexpr float kThumbWidth = 210, kThumbHeight = 272;
// Steps of half a tile: ThumnailCellTemplate doubles them to a cell picture of 56 by 70, while
// LevelThumnailTemplate passes them on undoubled.
constexpr float kCellStepX = 28, kCellStepY = 35;  // a tile covers 2 x 2 cells

// A border above 0 is set on all four sides and makes AddImage pick sliced drawing; 0 leaves the
// sprite's border as loaded. The result may be null, which AddImage accepts.
std::shared_ptr<Sprite> Pic(const std::string& path, float border = 0) {
  auto sprite = Sprite::LoadResource(path);
  if (sprite && border > 0) sprite->border = {border, border, border, border};
  return sprite;
}

// Returns the existing layout rectangle or adds one, so it can be called again on the same node
// without adding a second.
RectTransform* RectOf(Node& node) {
  auto* rt = node.GetComponent<RectTransform>();
  return rt ? rt : node.AddComponent<RectTransform>();
}

// A child placed by anchors, pivot, anchored position and size.
RectTransform* Place(Node& parent, const std::string& name, Vec2 anchorMin, Vec2 anchorMax, Vec2 pivot, Vec2 pos,
                     Vec2 size) {
  Node* n = parent.CreateChild(name);
  RectTransform* rt = RectOf(*n);
  rt->SetAnchors(anchorMin, anchorMax);
  rt->SetPivot(pivot);
  rt->SetSizeDelta(size);
  rt->SetAnchoredPosition(pos);
  return rt;
}
// A child at a point of the parent (anchor and pivot alike).
RectTransform* At(Node& parent, const std::string& name, Vec2 anchor, Vec2 pos, Vec2 size) {
  // Because pivot and anchor are equal, anchor {1, 0.5} with x -24 puts the child's right edge 24
  // units inside the parent's right edge.
  return Place(parent, name, anchor, anchor, anchor, pos, size);
}
// A child stretched over the parent with insets (left, bottom, right, top).
RectTransform* Stretch(Node& parent, const std::string& name, float l = 0, float b = 0, float r = 0, float t = 0) {
  Node* n = parent.CreateChild(name);
  RectTransform* rt = RectOf(*n);
  rt->SetAnchors({0, 0}, {1, 1});
  rt->SetOffsetMin({l, b});
  // Callers give insets as positive numbers, but this offset counts from the upper right corner,
  // so r = 30 becomes -30.
  rt->SetOffsetMax({-r, -t});
  return rt;
}

// Touches are ignored unless raycast is true, so pictures laid over a button leave its presses
// alone. The sprite's border is read here, so it has to be set beforehand, as Pic does; one set
// later would not change the image type.
Image* AddImage(Node& node, const std::shared_ptr<Sprite>& sprite, Color color = Color::White(), bool raycast = false) {
  auto* image = node.AddComponent<Image>();
  image->sprite = sprite;
  image->color = color;
  image->raycastTarget = raycast;
  if (sprite && sprite->border.Any()) image->type = Image::Type::Sliced;
  return image;
}

// Returns the label so that builders can keep it in a component's field; texts filled in later are
// created with an empty or placeholder string.
Text* AddText(Node& node, const std::string& text, int size, Color color = kInk, TextAnchor align = TextAnchor::MiddleCenter,
              bool bold = false) {
  auto* label = node.AddComponent<Text>();
  label->text = text;
  label->fontSize = size;
  label->color = color;
  label->alignment = align;
  label->bold = bold;
  return label;
}

Text* Label(Node& parent, const std::string& name, Vec2 anchor, Vec2 pos, Vec2 size, const std::string& text, int fontSize,
            Color color = kInk, TextAnchor align = TextAnchor::MiddleCenter, bool bold = false) {
  return AddText(At(parent, name, anchor, pos, size)->GetNode(), text, fontSize, color, align, bold);
}

// A pressable picture; with the press zoom (UIButton) where the screens ask for it. Elsewhere it is
// left off: as it stands, a mouse resting on a button greys it out (not interactable) until it is
// pressed or the mouse leaves.
Button* MakeButton(Node& node, bool pressZoom = false) {
  // The node needs a picture that takes touches; the callers here add one with raycast true before
  // calling this.
  auto* button = node.AddComponent<Button>();
  if (pressZoom) node.AddComponent<UIButton>();
  return button;
}

Button* PushButton(Node& parent, const std::string& name, Vec2 anchor, Vec2 pos, Vec2 size, const std::string& picture,
                   const std::string& text, int fontSize = 34) {
  RectTransform* rt = At(parent, name, anchor, pos, size);
  AddImage(rt->GetNode(), Pic(picture, 44), Color::White(), true);
  // With an empty text no label is made, which leaves the face free for callers that place their
  // own icon and label, such as the price buttons.
  if (!text.empty()) {
    RectTransform* label = Stretch(rt->GetNode(), "Text", 10, 6, 10, 6);
    AddText(label->GetNode(), text, fontSize, kWhiteInk, TextAnchor::MiddleCenter, true);
  }
  return MakeButton(rt->GetNode());
}

Image* Icon(Node& parent, const std::string& name, Vec2 anchor, Vec2 pos, float size, const std::string& picture) {
  return AddImage(At(parent, name, anchor, pos, {size, size})->GetNode(), Pic(picture));
}

// A full-screen dimming layer that takes every touch (nothing under a popup can be pressed).
Image* Dim(Node& parent, Color color = kDim) {
  // Call this before adding a popup's card: later siblings lie above earlier ones, so a layer
  // added last would cover the card and take its presses.
  RectTransform* rt = Stretch(parent, "Dim");
  return AddImage(rt->GetNode(), Pic("UI/white"), color, true);
}

// A screen root, stretched over the parent and switched off.
Node& ScreenRoot(Node& parent, const std::string& name) {
  Node* n = parent.CreateChild(name);
  // Switched off before the builder adds anything, so a half-built screen is not shown.
  n->SetActive(false);
  RectOf(*n)->StretchToParent();
  return *n;
}

// ---- package list

NodeTemplate PackageRowTemplate() {
  // The component sits on the root, while the picture and the button sit on an inset child, which
  // leaves a visible card of 690 by 218 inside the 750 by 230 row. The height must agree with
  // ItemHeight in BuildPackageList.
  return [](Scene& scene) {
    auto root = scene.NewDetachedNode("PackageRow");
    RectTransform* rt = RectOf(*root);
    rt->SetSizeDelta({750, 230});
    RectTransform* bg = Stretch(*root, "Background", 30, 6, 30, 6);
    AddImage(bg->GetNode(), Pic("UI/panel", 48), Color::White(), true);
    Button* button = MakeButton(bg->GetNode());
    Node& card = bg->GetNode();

    auto* item = root->AddComponent<UAllLevelItem>();
    // Starts without a sprite, as the picture depends on the package. preserveAspect keeps its
    // proportions inside the 216 by 180 box.
    item->Image_Package = AddImage(At(card, "Picture", {0, 0.5f}, {24, 0}, {216, 180})->GetNode(), nullptr);
    item->Image_Package->preserveAspect = true;
    item->Text_LevelName = Label(card, "Name", {0, 1}, {260, -26}, {300, 56}, "", 40, kInk, TextAnchor::MiddleLeft, true);
    Icon(card, "StarIcon", {0, 1}, {260, -94}, 42, "UI/star_lit");
    item->Text_LevelStar = Label(card, "Stars", {0, 1}, {312, -94}, {200, 42}, "", 30, kInk, TextAnchor::MiddleLeft, true);
    item->Text_LevelCompleted =
        Label(card, "Completed", {0, 1}, {260, -150}, {260, 40}, "", 26, kInkSoft, TextAnchor::MiddleLeft);

    // PlayRoot and LockByStarRoot share the right edge and overlap. Both are active as built, and
    // the item holds a pointer to each.
    RectTransform* play = At(card, "PlayRoot", {1, 0.5f}, {-24, 0}, {130, 100});
    item->PlayRoot = &play->GetNode();
    AddImage(play->GetNode(), Pic("UI/button_green", 44));
    Icon(play->GetNode(), "Icon", {0.5f, 0.5f}, {0, 0}, 64, "UI/icon_play");

    RectTransform* lock = At(card, "LockByStarRoot", {1, 0.5f}, {-18, 0}, {170, 170});
    item->LockByStarRoot = &lock->GetNode();
    Icon(lock->GetNode(), "Lock", {0.5f, 1}, {0, -6}, 84, "UI/icon_lock");
    Icon(lock->GetNode(), "Star", {0, 0}, {6, 16}, 40, "UI/star_lit");
    item->Text_LockStarNeeds =
        Label(lock->GetNode(), "Needs", {0, 0}, {48, 12}, {130, 48}, "", 24, kInk, TextAnchor::MiddleLeft, true);

    // The raw pointer is good for as long as the button can fire, because item and button live in
    // the same row tree.
    button->onClick.AddListener([item] { item->OnClick(); });
    return root;
  };
}

// ---- level list

NodeTemplate LevelPageTemplate() {
  // Makes one page of the level list. The thumbnail template is only stored here, so the page
  // itself calls it to fill ThumnailRoot.
  return [](Scene& scene) {
    auto root = scene.NewDetachedNode("LevelPage");
    RectOf(*root)->SetSizeDelta({750, 900});
    auto* page = root->AddComponent<ULevelPageItem>();
    RectTransform* grid = At(*root, "Thumbnails", {0.5f, 0.5f}, {0, 0}, {720, 900});
    page->ThumnailRoot = &grid->GetNode();
    page->ThumnailTemplate = LevelThumnailTemplate();
    page->Columns = 3;
    // Centres a grid of three columns at x -236, 0 and 236. With thumbnails of 210 by 272 the gaps
    // are 26 and 24 units, and three rows from 296 down to -296 reach 432 units from the middle,
    // inside the 450 available.
    page->FirstCell = {-236, 296};
    page->CellStep = {236, -296};
    return root;
  };
}

}  // namespace

// Copies the panel pointers into the manager; nothing is created here, so the screens must have
// been built first.
void ListScreens::AttachTo(UIManager& manager) const {
  manager.AllLevelPanel = packages;
  manager.StageLevelPanel = levels;
  manager.ShopPanel = shop;
  manager.AwardPanel = award;
  manager.NoMoreMatchesPanel = noMoreMatches;
  manager.TipsPanel = tips;
}

// Makes one tile picture of the small map. Both the thumbnail's own pool and the startup pool use
// this template, so a change of size or sprite reaches both.
NodeTemplate ThumnailCellTemplate() {
  return [](Scene& scene) {
    auto cell = scene.NewDetachedNode("Cell");
    RectOf(*cell)->SetSizeDelta({2 * kCellStepX, 2 * kCellStepY});
    AddImage(*cell, Pic("Thumnail/cell_unlock"));
    return cell;
  };
}

// Makes a complete level thumbnail whose whole face is one button. Children are added from back to
// front: map, label, stars and time first, the lock veil last so that it covers them.
NodeTemplate LevelThumnailTemplate() {
  return [](Scene& scene) {
    auto root = scene.NewDetachedNode("LevelThumnail");
    RectOf(*root)->SetSizeDelta({kThumbWidth, kThumbHeight});
    AddImage(*root, Pic("UI/panel", 48), Color::White(), true);
    Button* button = MakeButton(*root, true);
    auto* thumb = root->AddComponent<UILevelThumnail>();
    thumb->LevelPanelBtn = button;

    RectTransform* area = At(*root, "MapArea", {0.5f, 0.5f}, {0, 26}, {184, 120});
    // The drawing's root has no layout rectangle of its own: its cells are placed by the thumbnail,
    // and the canvas's layout pass does not walk them (or the idle cells of the pool) every frame.
    Node* map = area->GetNode().CreateChild("TileMapRoot");
    thumb->TileMapRoot = map;
    // The layout component sits on the area but moves the cells under TileMapRoot. Its canvas is
    // as wide as the area and 8 units lower, 112 against 120.
    thumb->TileLayout = area->GetNode().AddComponent<UITileAutoLayer>();
    thumb->TileLayout->TileMapRoot = map;
    thumb->TileLayout->CanvasWidth = 184;
    thumb->TileLayout->CanvasHeight = 112;
    thumb->TileWidth = kCellStepX;
    thumb->TileHeight = kCellStepY;
    thumb->TileLayerOffsetX = -4;
    thumb->TileLayerOffsetY = 5;
    // Has the same id and template as the pool in ListScreenPools; change them together. Cells go
    // under the map node, not under the thumbnail's root.
    thumb->PoolThumnail.PoolID = "Thumnail";
    thumb->PoolThumnail.TemplateNode = ThumnailCellTemplate();
    thumb->PoolThumnail.ObjectRoot = map;
    thumb->Sprite_Thumnail_Grid_Unlock = Pic("Thumnail/cell_unlock");
    thumb->Sprite_Thumnail_Grid_Lock = Pic("Thumnail/cell_lock");

    thumb->LevelLabel = Label(*root, "Level", {0, 1}, {26, -24}, {80, 36}, "01", 26, kInk, TextAnchor::MiddleLeft, true);

    RectTransform* stars = At(*root, "Stars", {0.5f, 0}, {0, 77}, {150, 40});
    thumb->starRoot = &stars->GetNode();
    // Stars go into ListStarRate in pairs, unlit at 2 * i and lit at 2 * i + 1, both at the same
    // spot with the lit one on top. For i = 0, 1, 2 the x positions are -44, 0 and 44. Code that
    // reads the list depends on this order.
    for (int i = 0; i < 3; ++i) {
      float x = -44.0f + 44.0f * i;
      thumb->ListStarRate.push_back(Icon(stars->GetNode(), "Empty" + std::to_string(i), {0.5f, 0.5f}, {x, 0}, 38, "UI/star_unlit"));
      thumb->ListStarRate.push_back(Icon(stars->GetNode(), "Full" + std::to_string(i), {0.5f, 0.5f}, {x, 0}, 38, "UI/star_lit"));
    }
    RectTransform* best = At(*root, "BestRoot", {0.5f, 0}, {-50, 28}, {28, 28});
    thumb->BestRoot = &best->GetNode();
    AddImage(best->GetNode(), Pic("UI/icon_clock"), kInk);
    thumb->TimeLabel = Label(*root, "Time", {0.5f, 0}, {12, 28}, {100, 30}, "--:--", 24, kInk);

    RectTransform* lock = Stretch(*root, "LockRoot", 6, 6, 6, 6);
    thumb->LockRoot = &lock->GetNode();
    // The veil takes no touches, so a press on a locked thumbnail still reaches the button and
    // OnClickThum has to deal with it.
    AddImage(lock->GetNode(), Pic("UI/panel", 48), Color{0.2f, 0.15f, 0.1f, 0.45f});
    Icon(lock->GetNode(), "Lock", {0.5f, 0.5f}, {0, 10}, 96, "UI/icon_lock");

    button->onClick.AddListener([thumb] { thumb->OnClickThum(); });
    return root;
  };
}

// Makes a page with four fixed thumbnails in two rows of two, unlike LevelPageTemplate, which
// leaves the thumbnails to its page component.
NodeTemplate ThumPageViewTemplate() {
  return [](Scene& scene) {
    auto root = scene.NewDetachedNode("UIThumPageView");
    RectOf(*root)->SetSizeDelta({750, 900});
    auto* page = root->AddComponent<UIThumnailPageView>();
    NodeTemplate thumb = LevelThumnailTemplate();
    for (int i = 0; i < 4; ++i) {
      auto node = thumb(scene);
      // Fetched before the move below, which leaves node empty. The component itself stays where
      // it is, so the pointer remains good once the page owns the tree.
      auto* t = node->GetComponent<UILevelThumnail>();
      Node* adopted = root->AddChild(std::move(node));
      // Gives (-130, 160), (130, 160), (-130, -160) and (130, -160) for i = 0 to 3, so the list
      // runs left to right and then down.
      PlaceNode(*adopted, {(i % 2 == 0 ? -130.0f : 130.0f), (i < 2 ? 160.0f : -160.0f), 0});
      page->ListThumnailPageView.push_back(t);
    }
    return root;
  };
}

// Describes the pools that BuildListScreens hands to the pool manager. The strings are the ids
// under which users ask for nodes, so renaming one here means renaming it where it is used.
DAdodaDuda::StartupPools ListScreenPools() {
  DAdodaDuda::StartupPools pools;
  pools.bundleName = "LevelSelect";
  pools.poolsCfg.push_back({"Thumnail", 0, ThumnailCellTemplate()});
  pools.poolsCfg.push_back({"UIThumPageView", 0, ThumPageViewTemplate()});
  return pools;
}

// The ScrollRect and the UAllLevelScroll share one content node: the first scrolls it, the second
// gets the row template and the measures for filling it.
UAllLevelPanel* BuildPackageList(Node& parent) {
  Node& root = ScreenRoot(parent, "AllLevelPanel");
  auto* panel = root.AddComponent<UAllLevelPanel>();
  RectTransform* view = Stretch(root, "Scroll");
  view->GetNode().AddComponent<RectMask2D>();
  // Fully transparent but touchable, so a drag that begins in a gap between rows is still caught
  // by the view. The mask on the same node clips rows that reach past its edges.
  AddImage(view->GetNode(), Pic("UI/white"), Color::Clear(), true);
  auto* scroll = view->GetNode().AddComponent<ScrollRect>();
  scroll->horizontal = false;
  scroll->vertical = true;
  // Spans the view's width and hangs from its top edge with no height yet, because the number of
  // rows is not known here.
  RectTransform* content = Place(view->GetNode(), "Content", {0, 1}, {1, 1}, {0, 1}, {0, 0}, {0, 0});
  scroll->content = content;
  auto* list = view->GetNode().AddComponent<UAllLevelScroll>();
  list->scrollRect = scroll;
  list->content = content;
  list->ItemObject = PackageRowTemplate();
  list->ColCount = 1;
  // Must equal the row height in PackageRowTemplate; otherwise rows would overlap or drift apart.
  list->ItemHeight = 230;
  list->SpacingY = 16;
  list->TopPadding = 24;
  list->BottomPadding = 40;
  panel->Scroll = list;
  return panel;
}

// Stacks a clipped page view over a strip of page dots. The panel receives the pager and the
// indicator as separate fields, and nothing here links the two to each other.
ULevelDisplayPanel* BuildLevelList(Node& parent) {
  Node& root = ScreenRoot(parent, "StageLevelPanel");
  auto* panel = root.AddComponent<ULevelDisplayPanel>();
  RectTransform* frame = Stretch(root, "Frame");
  panel->Frame = frame;

  // The bottom inset of 70 leaves room for the dots, which stand from 36 to 66 units above the
  // frame's lower edge.
  RectTransform* view = Stretch(frame->GetNode(), "PageView", 0, 70, 0, 0);
  view->GetNode().AddComponent<RectMask2D>();
  AddImage(view->GetNode(), Pic("UI/white"), Color::Clear(), true);
  // Anchored to the top left corner with no size, where the package list's content spans the
  // view's width: pages lie side by side, so the width cannot follow the view.
  RectTransform* content = Place(view->GetNode(), "Content", {0, 1}, {0, 1}, {0, 1}, {0, 0}, {0, 0});
  auto* pager = view->GetNode().AddComponent<ULevelPageView>();
  // Both fields get the same node and must be changed together.
  pager->content = content;
  pager->ScrollContent = content;
  pager->ItemObject = LevelPageTemplate();
  panel->PageView = pager;

  RectTransform* dots = At(frame->GetNode(), "Indicator", {0.5f, 0}, {0, 36}, {400, 30});
  auto* indicator = dots->GetNode().AddComponent<UIScrollViewIndicator>();
  indicator->Sprite_Choose = Pic("UI/dot_choose");
  indicator->Sprite_UnChoose = Pic("UI/dot_unchoose");
  indicator->DotSpacing = 44;
  indicator->IndicatorPool.PoolID = "Indicator";
  indicator->IndicatorPool.ObjectRoot = &dots->GetNode();
  // Dots are made with the unchosen sprite. This pool is not among those of ListScreenPools, so
  // its template is supplied here alone.
  indicator->IndicatorPool.TemplateNode = [](Scene& scene) {
    auto dot = scene.NewDetachedNode("Dot");
    RectOf(*dot)->SetSizeDelta({28, 28});
    AddImage(*dot, Pic("UI/dot_unchoose"));
    return dot;
  };
  panel->ScrollViewIndicator = indicator;
  return panel;
}

namespace {

// Here top is the distance down from the content's upper edge; y grows upward, hence the minus.
// The heading is 64 high and BuildShop moves on by 76, which leaves 12 units below it.
RectTransform* ShopHeading(Node& content, const std::string& name, float top, const std::string& text) {
  RectTransform* rt = Place(content, name, {0, 1}, {1, 1}, {0.5f, 1}, {0, -top}, {0, 64});
  RectTransform* label = Stretch(rt->GetNode(), "Text", 20, 0, 20, 0);
  AddText(label->GetNode(), text, 34, kInk, TextAnchor::MiddleLeft, true);
  RectTransform* rule = Place(rt->GetNode(), "Rule", {0, 0}, {1, 0}, {0.5f, 0}, {0, 0}, {-30, 3});
  AddImage(rule->GetNode(), Pic("UI/white"), Color::Rgb(190, 150, 100));
  return rt;
}

// Stretched over the content's width less 20, so 10 units stay free on either side. At 136 high,
// with BuildShop moving on by 150, rows are 14 units apart.
RectTransform* ShopRow(Node& content, const std::string& name, float top) {
  RectTransform* rt = Place(content, name, {0, 1}, {1, 1}, {0.5f, 1}, {0, -top}, {-20, 136});
  AddImage(rt->GetNode(), Pic("UI/panel", 48), Color::Rgb(238, 226, 204));
  return rt;
}

// Builds one offer to buy a tool. Amount and price are stored in the item, while the labels start
// as designText and as an empty string, so neither label shows those numbers until it is filled
// in.
void ToolRow(Node& content, const std::string& name, float top, EObjectType type, const std::string& icon,
             const std::string& designText, int value, int price) {
  Node& row = ShopRow(content, name, top)->GetNode();
  Icon(row, "Icon", {0, 0.5f}, {26, 0}, 96, icon);
  auto* item = row.AddComponent<UShopToolItem>();
  item->EObjectType = type;
  item->Value = value;
  item->Price = price;
  item->Text_Value = Label(row, "Value", {0, 0.5f}, {140, 0}, {250, 60}, designText, 34, kInk, TextAnchor::MiddleLeft, true);
  Button* buy = PushButton(row, "Buy", {1, 0.5f}, {-22, 0}, {210, 96}, "UI/button_orange", "");
  Icon(buy->GetNode(), "Coin", {0, 0.5f}, {22, 0}, 52, "UI/icon_coin");
  item->Text_Price = Label(buy->GetNode(), "Price", {1, 0.5f}, {-18, 0}, {120, 60}, "", 34, kWhiteInk,
                           TextAnchor::MiddleCenter, true);
  buy->onClick.AddListener([item] { item->OnClickBuy(); });
}

}  // namespace

// Builds the shop as a card with a fixed top bar, a fixed bottom bar and a scrolling middle. Both
// the cross and the CLOSE button call OnClickClosed.
UShopPanel* BuildShop(Node& parent) {
  Node& root = ScreenRoot(parent, "ShopPanel");
  auto* shop = root.AddComponent<UShopPanel>();
  Dim(root, {0, 0, 0, 0.6f});
  RectTransform* frame = Stretch(root, "Frame");
  shop->Frame = frame;
  RectTransform* card = Stretch(frame->GetNode(), "Card", 24, 16, 24, 16);
  AddImage(card->GetNode(), Pic("UI/panel", 48), Color::White(), true);

  RectTransform* top = Place(card->GetNode(), "TopFrame", {0, 1}, {1, 1}, {0.5f, 1}, {0, 0}, {0, 100});
  shop->Rect_TopFrame = top;
  Label(top->GetNode(), "Title", {0.5f, 0.5f}, {0, -6}, {400, 70}, "SHOP", 46, kInk, TextAnchor::MiddleCenter, true);
  Button* close = PushButton(top->GetNode(), "Close", {1, 0.5f}, {-18, -6}, {78, 78}, "UI/button_round_orange", "");
  Icon(close->GetNode(), "Icon", {0.5f, 0.5f}, {0, 0}, 46, "UI/icon_close");
  close->onClick.AddListener([shop] { shop->OnClickClosed(); });

  RectTransform* bottom = Place(card->GetNode(), "BottomFrame", {0, 0}, {1, 0}, {0.5f, 0}, {0, 0}, {0, 110});
  shop->Rect_BottomFrame = bottom;
  Button* done = PushButton(bottom->GetNode(), "Done", {0.5f, 0.5f}, {0, 4}, {280, 92}, "UI/button_green", "CLOSE");
  done->onClick.AddListener([shop] { shop->OnClickClosed(); });

  // The insets clear both bars: 112 at the bottom for one of 110, and 104 at the top for one of
  // 100.
  RectTransform* view = Stretch(card->GetNode(), "Scroll", 16, 112, 16, 104);
  view->GetNode().AddComponent<RectMask2D>();
  AddImage(view->GetNode(), Pic("UI/white"), Color::Clear(), true);
  auto* scroll = view->GetNode().AddComponent<ScrollRect>();
  scroll->horizontal = false;
  scroll->vertical = true;
  shop->Scroll = scroll;
  RectTransform* content = Place(view->GetNode(), "Content", {0, 1}, {1, 1}, {0.5f, 1}, {0, 0}, {0, 0});
  scroll->content = content;
  shop->VerticalLayout = content;

  // Running distance from the content's top; every block is placed at y and then adds its own
  // height and gap. The coin part ends at 76 + 150 = 226, and each tool adds 10 + 76 + 150 + 150 =
  // 386.
  float y = 0;
  // Also records the heading with its tag in ListShopTitle, so the shop can find a section by
  // object type. It has to run before the section's rows, because it moves y past the heading.
  auto heading = [&](EObjectType tag, const std::string& name, const std::string& text) {
    shop->ListShopTitle.push_back({tag, ShopHeading(content->GetNode(), name, y, text)});
    y += 76;
  };
  heading(EObjectType::Gold, "GoldTitle", "COINS");
  {
    Node& row = ShopRow(content->GetNode(), "DailyVideo", y)->GetNode();
    auto* ads = row.AddComponent<UShopCoinAds>();
    // The label below spells out the same 100 as fixed text, so both have to change together.
    ads->Value = 100;
    Icon(row, "Icon", {0, 0.5f}, {26, 0}, 96, "UI/icon_coin");
    Label(row, "Name", {0, 0.5f}, {140, 20}, {250, 50}, "+100 coins", 34, kInk, TextAnchor::MiddleLeft, true);
    ads->Text_Left = Label(row, "Left", {0, 0.5f}, {140, -26}, {250, 40}, "", 26, kInkSoft, TextAnchor::MiddleLeft);

    // CanGetRoot, WaitRoot and NextDayRoot lie at the same right edge and are all active as built;
    // UShopCoinAds holds all three. Of these, just CanGetRoot has a button.
    Button* watch = PushButton(row, "CanGetRoot", {1, 0.5f}, {-22, 0}, {210, 96}, "UI/button_orange", "");
    ads->CanGetRoot = &watch->GetNode();
    Icon(watch->GetNode(), "Video", {0, 0.5f}, {18, 0}, 56, "UI/icon_video");
    Label(watch->GetNode(), "Text", {1, 0.5f}, {-14, 0}, {130, 60}, "FREE", 34, kWhiteInk, TextAnchor::MiddleCenter, true);
    watch->onClick.AddListener([ads] { ads->OnClickAds(); });
    // Sticks out 8 units past the button's upper right corner. As a child of CanGetRoot it
    // disappears whenever that node is switched off.
    RectTransform* dot = At(watch->GetNode(), "RedDot", {1, 1}, {8, 8}, {36, 36});
    AddImage(dot->GetNode(), Pic("UI/red_dot"));
    auto* red = dot->GetNode().AddComponent<URed>();
    DRedData notice;
    notice.RedTips = ERedTips::DailyAdsCoin;
    red->ListRedData.push_back(notice);

    RectTransform* wait = At(row, "WaitRoot", {1, 0.5f}, {-22, 0}, {210, 96});
    ads->WaitRoot = &wait->GetNode();
    AddImage(wait->GetNode(), Pic("UI/button_grey", 44));
    Icon(wait->GetNode(), "Clock", {0, 0.5f}, {20, 0}, 44, "UI/icon_clock");
    ads->Text_Time = Label(wait->GetNode(), "Time", {1, 0.5f}, {-14, 0}, {130, 60}, "00:00", 32, kWhiteInk,
                           TextAnchor::MiddleCenter, true);

    RectTransform* next = At(row, "NextDayRoot", {1, 0.5f}, {-22, 0}, {230, 96});
    ads->NextDayRoot = &next->GetNode();
    AddImage(next->GetNode(), Pic("UI/button_grey", 44));
    Label(next->GetNode(), "Text", {0.5f, 0.5f}, {0, 0}, {210, 80}, "Back tomorrow", 26, kWhiteInk,
          TextAnchor::MiddleCenter, true);
    y += 150;
  }
  // One line of the table below: name makes the node names and the design text, title is the
  // heading the player reads.
  struct Tool {
    EObjectType type;
    const char* name;
    const char* title;
    const char* icon;
  };
  // Every tool gets a heading and two offers, 3 for 120 and 10 for 350, which is 40 and 35 coins
  // apiece. Their nodes are named after tool and amount, such as Hint3 and Hint10.
  for (const Tool& tool : {Tool{EObjectType::Hint, "Hint", "HINT", "UI/icon_hint"},
                           Tool{EObjectType::Bomb, "Bomb", "BOMB", "UI/icon_bomb"},
                           Tool{EObjectType::Shuffle, "Shuffle", "SHUFFLE", "UI/icon_shuffle"}}) {
    y += 10;
    heading(tool.type, std::string(tool.name) + "Title", tool.title);
    ToolRow(content->GetNode(), std::string(tool.name) + "3", y, tool.type, tool.icon, tool.name, 3, 120);
    y += 150;
    ToolRow(content->GetNode(), std::string(tool.name) + "10", y, tool.type, tool.icon, tool.name, 10, 350);
    y += 150;
  }
  // Set last, when y is final: 226 + 3 * 386 = 1384, so the height is 1394. Too small a value
  // would keep the lowest offers out of reach. The width stays 0 because the anchors already span
  // the view.
  content->SetSizeDelta({0, y + 10});
  return shop;
}

UAwardPanel* BuildAwardPanel(Node& parent) {
  Node& root = ScreenRoot(parent, "AwardPanel");
  auto* award = root.AddComponent<UAwardPanel>();
  Dim(root);
  RectTransform* card = At(root, "Card", {0.5f, 0.5f}, {0, 0}, {540, 600});
  AddImage(card->GetNode(), Pic("UI/panel", 48), Color::White(), true);
  Label(card->GetNode(), "Title", {0.5f, 1}, {0, -30}, {460, 70}, "REWARD", 46, kInk, TextAnchor::MiddleCenter, true);
  // Created before the item's picture at the same centre, so the glow shines from behind it.
  RectTransform* glow = At(card->GetNode(), "Particle", {0.5f, 0.5f}, {0, 40}, {380, 380});
  AddImage(glow->GetNode(), Pic("UI/fx_glow"), Color::Rgb(255, 210, 90, 230));
  award->Particle = &glow->GetNode();
  // The coin is just the starting picture; the panel keeps the image so that it can show another
  // reward, with the amount in Text_Value.
  award->Image_Object = Icon(card->GetNode(), "Object", {0.5f, 0.5f}, {0, 40}, 200, "UI/icon_coin");
  award->Text_Value = Label(card->GetNode(), "Value", {0.5f, 0.5f}, {0, -118}, {300, 80}, "", 56, kInk,
                            TextAnchor::MiddleCenter, true);
  // Never a press zoom here: its release would make Continue pressable during the item's animation.
  award->BtnContinue = PushButton(card->GetNode(), "Continue", {0.5f, 0}, {0, 36}, {300, 100}, "UI/button_green", "CONTINUE");
  award->BtnContinue->onClick.AddListener([award] { award->OnClickNext(); });
  return award;
}

// Builds the popup that offers a shuffle for a video or for coins, or giving up. Each choice goes
// to its own method of the component, and nothing is charged or shuffled here.
UNoMoreMatches* BuildNoMoreMatches(Node& parent) {
  Node& root = ScreenRoot(parent, "NoMoreMatchesPanel");
  auto* popup = root.AddComponent<UNoMoreMatches>();
  Dim(root);
  RectTransform* card = At(root, "Card", {0.5f, 0.5f}, {0, 0}, {620, 600});
  AddImage(card->GetNode(), Pic("UI/panel", 48), Color::White(), true);
  Label(card->GetNode(), "Title", {0.5f, 1}, {0, -34}, {540, 70}, "NO MORE MATCHES", 42, kInk, TextAnchor::MiddleCenter, true);
  Label(card->GetNode(), "Text", {0.5f, 1}, {0, -130}, {520, 110}, "No pair of free tiles is left. Shuffle the tiles to go on?",
        30, kInkSoft);

  // The two offers are 250 wide with centres 280 apart, which leaves a gap of 30 between them.
  Button* ads = PushButton(card->GetNode(), "Ads", {0.5f, 0.5f}, {-140, -40}, {250, 110}, "UI/button_orange", "");
  Icon(ads->GetNode(), "Video", {0, 0.5f}, {20, 0}, 60, "UI/icon_video");
  Label(ads->GetNode(), "Text", {1, 0.5f}, {-12, 0}, {160, 60}, "SHUFFLE", 28, kWhiteInk, TextAnchor::MiddleCenter, true);
  ads->onClick.AddListener([popup] { popup->NoMoreMatches_OnClickAds(); });

  Button* gold = PushButton(card->GetNode(), "Gold", {0.5f, 0.5f}, {140, -40}, {250, 110}, "UI/button_blue", "");
  Icon(gold->GetNode(), "Coin", {0, 0.5f}, {24, 0}, 60, "UI/icon_coin");
  // The 60 is placeholder text and sets no price; the component holds the label so that it can
  // write the real cost.
  popup->Text_CoinCost =
      Label(gold->GetNode(), "Cost", {1, 0.5f}, {-16, 0}, {150, 60}, "60", 36, kWhiteInk, TextAnchor::MiddleCenter, true);
  gold->onClick.AddListener([popup] { popup->NoMoreMatches_OnClickGold(); });

  Button* giveUp = PushButton(card->GetNode(), "GiveUp", {0.5f, 0}, {0, 40}, {260, 92}, "UI/button_grey", "GIVE UP", 30);
  giveUp->onClick.AddListener([popup] { popup->OnClickClosed(); });
  return popup;
}

// Builds all notices in advance, one hidden frame per type, on top of a shared touch layer. The
// panel can then show a notice by switching its frame on.
UTipsPanel* BuildTipsPanel(Node& parent) {
  Node& root = ScreenRoot(parent, "TipsPanel");
  auto* tips = root.AddComponent<UTipsPanel>();
  // Alpha 0 makes the layer invisible while it still takes touches. The panel keeps it as BgImage
  // for notices whose showBg is set.
  tips->BgImage = Dim(root, {0, 0, 0, 0});
  // A touch anywhere closes the notice.
  MakeButton(tips->BgImage->GetNode())->onClick.AddListener([tips] { tips->OnClickClosed(); });
  struct Notice {
    QZ_ENUM_TipsType type;
    const char* name;
    const char* text;
    float autoRemove;
    bool showBg;
  };
  for (const Notice& n : {Notice{QZ_ENUM_TipsType::NoEnoughCoin, "NoEnoughCoin", "Not enough coins", 1.5f, true},
                          Notice{QZ_ENUM_TipsType::NoMoreMatches, "NoMoreMatches", "No more matches: shuffling the tiles",
                                 1.5f, false},
                          Notice{QZ_ENUM_TipsType::NoAds, "NoAds", "No video available right now", 1.5f, true},
                          Notice{QZ_ENUM_TipsType::LevelUnavailable, "LevelUnavailable",
                                 "This level could not be opened", 3.0f, true},
                          Notice{QZ_ENUM_TipsType::PackageLocked, "PackageLocked",
                                 "Collect more stars to open this package", 2.0f, true}}) {
    RectTransform* frame = At(root, n.name, {0.5f, 0.5f}, {0, 0}, {580, 170});
    // Puts picture and text in one group, so that the notice can be faded as a whole.
    frame->GetNode().AddComponent<CanvasGroup>();
    Image* image = AddImage(frame->GetNode(), Pic("UI/panel_dark", 32));
    RectTransform* label = Stretch(frame->GetNode(), "Text", 24, 12, 24, 12);
    AddText(label->GetNode(), n.text, 34, kWhiteInk, TextAnchor::MiddleCenter, true);
    // The frames share one place in the middle, so any left on would lie over one another.
    frame->GetNode().SetActive(false);
    // Filled by position, so these values must follow the order of the fields in the list's
    // element type.
    tips->ListTips.push_back({n.type, image, n.autoRemove, n.showBg, nullptr});
  }
  return tips;
}

// Lists go under screens and popups under popups. A given drawListsBelow has to be a direct child
// of screens to count; otherwise the lists stay last, above their earlier siblings.
ListScreens BuildListScreens(Node& screens, Node& popups, Node* drawListsBelow) {
  ListScreens s;
  s.packages = BuildPackageList(screens);
  s.levels = BuildLevelList(screens);
  if (drawListsBelow && drawListsBelow->Parent() == &screens) {
    // Read once, before the moves push that node along. With the node at 2, levels goes to 2, then
    // packages to 2 and levels to 3, and the node ends at 4: both lists lie below it in their
    // build order.
    int at = drawListsBelow->SiblingIndex();
    s.levels->GetNode().SetSiblingIndex(at);
    s.packages->GetNode().SetSiblingIndex(at);
  }
  s.shop = BuildShop(popups);
  s.award = BuildAwardPanel(popups);
  s.noMoreMatches = BuildNoMoreMatches(popups);
  s.tips = BuildTipsPanel(popups);
  // The pool manager has to exist by now: without it the screens are still built, but the startup
  // pools are not registered.
  if (auto* pools = DAdodaDuda::PoolManager::SharedInstance) pools->AddStartupPools(ListScreenPools());
  return s;
}

// With a single parent the popups are added after the lists and therefore lie above them; null
// skips the reordering.
ListScreens BuildListScreens(Node& parent) { return BuildListScreens(parent, parent, nullptr); }
