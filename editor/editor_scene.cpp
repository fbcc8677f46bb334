/*
 * Builds two separate node trees, one for editing a map and one for playing it, and returns raw
 * pointers to their main components. The helpers make sprites and node templates; a template is a
 * closure that produces a detached node each time it is called with a scene, and BuildEditorScene
 * stores them in the EditorMap beside the nodes that will hold the results. Buttons reach the
 * editor and the GameController through captured raw pointers, so those components must live as
 * long as the buttons. The camera, the board's scale and the panels are all derived from the same
 * screen size and panel heights.
 */
#include "editor/editor_scene.h"

#include <algorithm>
#include <cstdint>
#include <vector>

#include "board/board_scene.h"
#include "board/tile_map_controller.h"
#include "catalogue/d_data_manager.h"
#include "catalogue/global_configure.h"
#include "catalogue/i_read_base_configure.h"
#include "editor/editor_map.h"
#include "editor/editor_widgets.h"
#include "editor/game_controller.h"
#include "editor/layer_cell_unit.h"
#include "editor/target_cell.h"
#include "editor/v_gird.h"
#include "editor/win_file_controllor.h"
#include "engine/log.h"
#include "engine/node.h"
#include "engine/render/box_collider2d.h"
#include "engine/render/camera.h"
#include "engine/render/screen.h"
#include "engine/render/sorting_group.h"
#include "engine/render/sprite.h"
#include "engine/render/sprite_renderer.h"
#include "engine/resources.h"
#include "engine/scene.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/canvas_scaler.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_mask_2d.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/scroll_rect.h"
#include "engine/ui/text.h"
#include "engine/ui/toggle.h"
#include "flow/notification_delegate_center.h"

using namespace engine;
using namespace EditorWidgets;
using VeduzevOrovo::MahJongType;

namespace {

// Only the width is matched to the screen; the canvas height in interface units follows from the
// screen's shape and can differ from 1334.
constexpr float kRefWidth = 750, kRefHeight = 1334;
// Interface units taken from the top and bottom of the canvas; what remains between them is the
// board's area.
constexpr float kTopH = 300, kBottomH = 300;
// Half the visible world height, so the camera shows 13.34 world units from bottom to top.
constexpr float kOrthoSize = 6.67f;

// A cell of the grid: a dark brick with a lighter rim (or a red one for the guides).
std::shared_ptr<Sprite> BrickSprite(const std::string& name, Color fill, Color rim, int rimWidth) {
  // Half of the 140 x 176 blank tile in each direction, so that a tile covers 2 x 2 bricks.
  const int w = 70, h = 88;
  // Four bytes per pixel, 70 * 88 * 4 = 24640 in all, stored row after row.
  std::vector<uint8_t> px(static_cast<size_t>(w) * h * 4);
  for (int y = 0; y < h; ++y) {
    for (int x = 0; x < w; ++x) {
      // With a rim of 2, columns 0, 1, 68 and 69 and rows 0, 1, 86 and 87 take the rim colour.
      bool edge = x < rimWidth || y < rimWidth || x >= w - rimWidth || y >= h - rimWidth;
      Color c = edge ? rim : fill;
      uint8_t* p = &px[(static_cast<size_t>(y) * w + x) * 4];
      // Colour channels run from 0 to 1; the cast drops the fraction. Alpha is fixed at 255, so
      // bricks are opaque whatever the given colours say.
      p[0] = static_cast<uint8_t>(c.r * 255);
      p[1] = static_cast<uint8_t>(c.g * 255);
      p[2] = static_cast<uint8_t>(c.b * 255);
      p[3] = 255;
    }
  }
  return Sprite::FromPixels(name, w, h, std::move(px));
}

// Falls back to a plain tile-sized rectangle when the picture cannot be loaded, so tiles stay
// visible and keep a usable size.
std::shared_ptr<Sprite> TileSprite() {
  if (auto s = Sprite::LoadResource("Tiles/tile_blank")) return s;
  return Sprite::Solid(140, 176, Color::Rgb(236, 228, 204));
}

// The sprites are loaded once, here, and captured by value, so the tiles made from this template
// share them.
NodeTemplate GridTemplate() {
  auto tile = TileSprite();
  auto light = Sprite::LoadResource("Tiles/select_frame");
  return [tile, light](Scene& s) {
    auto n = s.NewDetachedNode("Grid");
    auto* r = n->AddComponent<SpriteRenderer>();
    r->sprite = tile;
    auto* box = n->AddComponent<BoxCollider2D>();
    // The clickable area is copied from the picture, so the sprite has to be set first.
    box->size = r->LocalSize();
    box->layer = VGird::kColliderLayer;
    // Without the frame picture a tile simply has no "Light" child.
    if (light) {
      Node* l = n->CreateChild("Light");
      auto* lr = l->AddComponent<SpriteRenderer>();
      lr->sprite = light;
      // Far above the tiles' own drawing orders: OrderOf reaches at most 28 * 22 + 22 * 28 = 1232
      // on the default grid. The frame therefore draws over neighbouring tiles too.
      lr->sortingOrder = 30001;
    }
    n->AddComponent<VGird>();
    return n;
  };
}

// Only the back panel follows the width; the controls sit at fixed offsets. The last button ends
// at 414 + 50 = 464, so a narrower row would leave it sticking out.
NodeTemplate LayerRowTemplate(float width, float height) {
  return [width, height](Scene& s) {
    auto n = s.NewDetachedNode("Layer");
    auto* rt = n->AddComponent<RectTransform>();
    rt->SetAnchors({0, 1}, {0, 1});
    rt->SetPivot({0, 1});
    rt->SetSizeDelta({width, height});
    Node* self = n.get();
    auto* row = n->AddComponent<LayerCellUnit>();
    // Decoration only: the pointer passes through to whatever lies behind the row.
    Panel(self, "Back", 2, 2, width - 4, height - 4, Color::Rgb(48, 72, 78))->raycastTarget = false;
    row->TextLayerName = LabelAt(self, "Name", "", 20, 8, 0, 84, height);
    row->ToggleShow = MakeToggle(self, "Show", "Show", 90, 4, 98, height - 8, true, Corner::TopLeft, 18);
    row->ToggleLock = MakeToggle(self, "Lock", "Lock", 190, 4, 96, height - 8, false, Corner::TopLeft, 18);
    row->btnClean = MakeButton(self, "Clean", "Clear", 290, 5, 60, height - 10, kButton, Corner::TopLeft, 18);
    row->btnCopy = MakeButton(self, "Copy", "Copy", 354, 5, 56, height - 10, kButton, Corner::TopLeft, 18);
    row->btnDelete = MakeButton(self, "Delete", "Del", 414, 5, 50, height - 10, kButtonWarn, Corner::TopLeft, 18);
    return n;
  };
}

NodeTemplate TargetTemplate(float width, float height) {
  return [width, height](Scene& s) {
    auto n = s.NewDetachedNode("Suit");
    auto* rt = n->AddComponent<RectTransform>();
    rt->SetAnchors({0, 1}, {0, 1});
    rt->SetPivot({0, 1});
    rt->SetSizeDelta({width, height});
    auto* cell = n->AddComponent<TargetCell>();
    // The toggle spans the row's full width, so a click on the picture or the name switches the
    // suit as well.
    cell->toggle = MakeToggle(n.get(), "Toggle", "", 0, 2, width, height - 4, true, Corner::TopLeft, 20);
    Node* toggleNode = &cell->toggle->GetNode();
    // The toggle's own label is replaced by the face picture and the suit's name.
    if (Node* label = toggleNode->FindChild("Label")) label->SetActive(false);
    float pic = height - 8;
    // The width keeps the tile's 140 : 176 shape. For a row of 34 the picture is 26 high and about
    // 20.7 wide.
    cell->spriteRenderer = Panel(toggleNode, "Face", 50, 2, pic * 140 / 176, pic, Color::White());
    cell->spriteRenderer->raycastTarget = false;
    cell->spriteRenderer->preserveAspect = true;
    // Starts after a slot as wide as the picture is high. For a row of 240 x 34 that is x = 76
    // with a width of 160, ending 4 short of the right edge.
    cell->TextName = LabelAt(toggleNode, "Name", "", 20, 50 + pic, 0, width - 54 - pic, height - 4);
    return n;
  };
}

// A scroll area with its content node (rows are placed from the content's top-left corner).
Node* ScrollList(Node* parent, const std::string& name, float x, float y, float w, float h) {
  Image* view = Panel(parent, name, x, y, w, h, Color::Rgb(24, 36, 40), Corner::BottomLeft);
  // Clips the rows that are scrolled out of the view.
  view->GetNode().AddComponent<RectMask2D>();
  auto* scroll = view->GetNode().AddComponent<ScrollRect>();
  scroll->horizontal = false;
  Node* content = view->GetNode().CreateChild("Content");
  auto* rt = content->AddComponent<RectTransform>();
  // The content hangs from the view's top edge and stretches with its width. With the left and
  // right anchors apart, a width delta of 0 means exactly the view's width; the height starts at 0
  // because there are no rows yet.
  rt->SetAnchors({0, 1}, {1, 1});
  rt->SetPivot({0.5f, 1});
  rt->SetSizeDelta({0, 0});
  scroll->content = rt;
  return content;
}

}  // namespace

// The screen size is read once and must not be zero, since it ends up as a divisor. The camera
// position and the board scale set here belong to that size.
EditorScene BuildEditorScene(Scene& scene, const EditorSceneOptions& options) {
  EditorScene out;

  // The configuration record and the player's tool stock, which the board's tools read.
  DDataManager::Init();

  // Managers the editor relies on: the scene's event centre and the face table in editor mode.
  Node& managers = *scene.Root().CreateChild("Managers");
  // An existing event centre is kept, so building the editor does not add a second one.
  if (!DAdodaDuda::NotificationDelegateCenter::DefaultCenter())
    managers.AddComponent<DAdodaDuda::NotificationDelegateCenter>();
  // Likewise for the configuration. The face table sits on the same node as the GlobalConfigure
  // that receives its pointer, so the two share a lifetime.
  if (!GlobalConfigure::instance) {
    Node& config = *scene.Root().CreateChild("GlobalConfigure");
    auto* faces = config.AddComponent<IReadBaseConfigure>("Config/MahjongConfigure");
    config.AddComponent<GlobalConfigure>(faces, nullptr);
  }

  // The interface covers the top and bottom of the screen; the board shows between them.
  const float canvasScale = Screen::Width() / kRefWidth;
  // A 750 x 1334 screen gives a scale of 1 and a height of 1334; a 1080 x 1920 one gives 1.44 and
  // about 1333.3.
  const float canvasH = Screen::Height() / canvasScale;
  // Converts interface units to world units: 13.34 / 1334 = 0.01 on a 750 x 1334 screen.
  const float worldPerUnit = 2 * kOrthoSize / canvasH;
  // Both edges are measured downwards from the top of the canvas.
  const float boardTop = kTopH, boardBottom = canvasH - kBottomH;
  // With equal panels this is the canvas middle and the camera offset below is 0. A top panel of
  // 400 on a 1334 canvas would give 717, raising the camera by 50 units, or 0.5 in the world, so
  // that the board appears lower.
  const float areaMiddle = (boardTop + boardBottom) / 2;

  Node* camNode = scene.CreateNode("Main Camera");
  camNode->SetTag("MainCamera");
  // World 0 sits in the middle of the board's area.
  camNode->SetLocalPosition({0, (areaMiddle - canvasH / 2) * worldPerUnit, -10});
  auto* cam = camNode->AddComponent<Camera>();
  cam->orthographicSize = kOrthoSize;
  cam->backgroundColor = Color::Rgb(22, 34, 38);

  Node* editorRoot = scene.CreateNode("LevelEditor");
  out.editorRoot = editorRoot;
  Node* board = editorRoot->CreateChild("Board");
  Node* bricks = board->CreateChild("Bricks");
  Node* layers = board->CreateChild("Layers");

  Node* canvasNode = editorRoot->CreateChild("EditorCanvas");
  canvasNode->AddComponent<Canvas>()->sortingOrder = 10;
  auto* scaler = canvasNode->AddComponent<CanvasScaler>();
  scaler->referenceResolution = {kRefWidth, kRefHeight};
  // Matches the width alone, as canvasScale does above. Any other setting would make the panels'
  // real height disagree with the area the board is fitted to.
  scaler->matchWidthOrHeight = 0;
  Node* ui = canvasNode->CreateChild("Root");
  ui->AddComponent<RectTransform>()->StretchToParent();

  auto* editor = editorRoot->AddComponent<EditorMap>();
  out.editor = editor;
  editor->Board = board;
  editor->BrickParent = bricks;
  editor->RecordRootBoard = layers;
  editor->ListTarget = {MahJongType::Bamboo, MahJongType::Character, MahJongType::Dot, MahJongType::Wind,
                        MahJongType::Dragon, MahJongType::Flower, MahJongType::Season};
  auto brick = BrickSprite("EditorBrick", Color::Rgb(52, 66, 70), Color::Rgb(84, 100, 104), 2);
  editor->SpriteBrickRed = BrickSprite("EditorBrickRed", Color::Rgb(78, 56, 58), Color::Rgb(210, 60, 56), 3);
  editor->PrefabsBrick = [brick](Scene& s) {
    auto n = s.NewDetachedNode("Brick");
    auto* r = n->AddComponent<SpriteRenderer>();
    r->sprite = brick;
    // Keeps the bricks under the tiles, whose OrderOf values do not go below zero on the grid.
    r->sortingOrder = -1000;
    return n;
  };
  // The tiles of each layer use the same range of drawing orders; the sorting group makes a layer
  // sort as one unit, so they do not mix with those of another layer.
  editor->PrefabsLayerBaseNode = [](Scene& s) {
    auto n = s.NewDetachedNode("Layer");
    n->AddComponent<SortingGroup>();
    return n;
  };
  editor->PrefabsGrid = GridTemplate();

  // The board starts scaled so that the whole grid shows between the panels, and the camera looks
  // at the grid's middle: the board's origin is the centre block, which lies one cell above and
  // right of it.
  {
    const float cellW = brick->WorldSize().x, cellH = brick->WorldSize().y;
    const int cols = editor->MaxCol, rows = editor->MaxRow;
    // Cells to the right of the centre block minus those up to and including it, halved. With 22
    // columns this is (10 - 12) / 2 = -1 cell, and 28 rows also give -1; an odd 21 columns would
    // give -0.5. The inner divisions are whole-number ones.
    const float midX = cellW * ((cols - cols / 2 - 1) - (cols / 2 + 1)) / 2;
    const float midY = cellH * ((rows - rows / 2 - 1) - (rows / 2 + 1)) / 2;
    // The board's free area in world units, about 7.5 x 7.34 on a 750 x 1334 screen.
    const float viewW = 2 * kOrthoSize * Screen::Width() / static_cast<float>(Screen::Height());
    const float viewH = (boardBottom - boardTop) * worldPerUnit;
    // The tighter direction decides, and the factors leave a small margin. The default grid is
    // 1540 x 2464 pixels, much taller than wide, so on that screen the height sets the scale.
    float s = std::min(viewW * 0.96f / (cols * cellW), viewH * 0.98f / (rows * cellH));
    board->SetLocalScale({s, s, 1});
    // The grid's offset is scaled because the bricks are children of the board, and it is added to
    // the existing height so that the shift to the area's middle is kept.
    Vec3 cam0 = camNode->LocalPosition();
    camNode->SetLocalPosition({midX * s, cam0.y + midY * s, cam0.z});
  }

  // ---- top panel ----
  Image* top = Panel(ui, "TopPanel", 0, 0, kRefWidth, kTopH, kPanel);
  Node* t = &top->GetNode();
  // The panel's rows run from 10 to 70, 80 to 136, 146 to 202, 210 to 254 and 258 to 296, which
  // nearly fills its 300 units. A taller row means moving those under it.
  Button* bNew = MakeButton(t, "New", "New", 10, 10, 140, 60);
  Button* bOpen = MakeButton(t, "Open", "Open", 158, 10, 140, 60);
  Button* bSave = MakeButton(t, "Save", "Save", 306, 10, 140, 60, kButtonGo);
  // This button and the next get their actions at the end of the function, once the GameController
  // exists.
  Button* bPlay = MakeButton(t, "Play", "Play", 454, 10, 140, 60, kButtonGo);
  Button* bAuto = MakeButton(t, "Auto", "Auto play", 602, 10, 138, 60, kButtonGo, Corner::TopLeft, 22);
  editor->InputFileName = MakeInput(t, "MapName", "map name", 10, 80, 430, 56);
  editor->ToggleLockMiddle = MakeToggle(t, "LockMiddle", "Lock middle", 452, 80, 288, 56, true);
  Button* bLayer = MakeButton(t, "AddLayer", "Add layer", 10, 146, 140, 56, kButton, Corner::TopLeft, 22);
  Button* bSpawn = MakeButton(t, "Spawn", "New tile", 158, 146, 140, 56, kButton, Corner::TopLeft, 22);
  Button* bAdd = MakeButton(t, "AddMode", "Paste (c)", 306, 146, 140, 56, kButton, Corner::TopLeft, 22);
  Button* bDel = MakeButton(t, "DeleteMode", "Delete (d)", 454, 146, 140, 56, kButtonWarn, Corner::TopLeft, 22);
  Button* bFree = MakeButton(t, "FreeMode", "Free", 602, 146, 138, 56, kButton, Corner::TopLeft, 22);
  editor->OperTypeOut = LabelAt(t, "Mode", "", 24, 12, 210, 330, 44);
  LabelAt(t, "TilesCaption", "Tiles", 24, 350, 210, 80, 44);
  editor->TextGridCount = LabelAt(t, "TileCount", "0", 28, 430, 210, 110, 44);
  editor->TextGridCount->bold = true;
  Button* bSmall = MakeButton(t, "ScaleSmall", "-", 560, 210, 84, 44, kButton, Corner::TopLeft, 30);
  Button* bBig = MakeButton(t, "ScaleBig", "+", 656, 210, 84, 44, kButton, Corner::TopLeft, 30);
  editor->TextOut = LabelAt(t, "Result", "", 20, 12, 258, 726, 38);
  // The line is only high enough for one row of text, and play test messages land here as well.
  editor->TextOut->wrap = false;

  bNew->onClick.AddListener([editor] { editor->onClickNewMap(); });
  bOpen->onClick.AddListener([editor] { editor->onClickOpen(); });
  bSave->onClick.AddListener([editor] { editor->onClickSaveMap(); });
  bLayer->onClick.AddListener([editor] { editor->onClickAddLayer(); });
  bSpawn->onClick.AddListener([editor] { editor->onClickSpawnGrid(); });
  bAdd->onClick.AddListener([editor] { editor->OpenEditMode(); });
  bDel->onClick.AddListener([editor] { editor->SetOperType(OperationType::DeleteGrid); });
  bFree->onClick.AddListener([editor] { editor->CloseEditMode(); });
  bSmall->onClick.AddListener([editor] { editor->onClickScaleSmall(); });
  bBig->onClick.AddListener([editor] { editor->onClickScaleBig(); });

  // ---- bottom panel: layers and suits ----
  Image* bottom = Panel(ui, "BottomPanel", 0, 0, kRefWidth, kBottomH, kPanel, Corner::BottomLeft);
  Node* b = &bottom->GetNode();
  LabelAt(b, "LayersCaption", "Layers (bottom first)", 20, 12, kBottomH - 40, 470, 36, TextAnchor::MiddleLeft, kInk,
          Corner::BottomLeft);
  // Set before the template is made, because the template captures the height by value; a later
  // change would affect the field but not the rows.
  editor->LayerCellHeight = 52;
  // The list reaches from 10 to 256 above the panel's bottom, just under the caption at 260. Its
  // 478 units leave room for rows of 468.
  editor->ScollViewContext = ScrollList(b, "LayerList", 8, 10, 478, kBottomH - 54);
  editor->PrefabsLayerCell = LayerRowTemplate(468, editor->LayerCellHeight);
  LabelAt(b, "SuitsCaption", "Suits", 20, 500, kBottomH - 40, 240, 36, TextAnchor::MiddleLeft, kInk,
          Corner::BottomLeft);
  // Seven suits at 34 units come to 238, which fits the list's 246.
  editor->TargetCellHeight = 34;
  editor->TargetScollViewContext = ScrollList(b, "SuitList", 494, 10, 248, kBottomH - 54);
  editor->PrefabTargetCell = TargetTemplate(240, editor->TargetCellHeight);

  // ---- the file chooser, over everything ----
  Node* dialogNode = ui->CreateChild("FileChooser");
  // Added to the root after both panels, since later siblings draw over earlier ones.
  dialogNode->AddComponent<RectTransform>()->StretchToParent();
  auto* files = dialogNode->AddComponent<WinFileControllor>();
  files->Folder = options.mapFolder.empty() ? Resources::Root() + "/Map" : options.mapFolder;
  out.files = files;

  editor->OpenAtStart = options.openFile;

  // ---- the play test: the real board under the game root, with its own small bar ----
  Node* gameRoot = scene.CreateNode("GameRoot");
  out.gameRoot = gameRoot;
  BoardParts boardParts = BuildBoard(scene);
  // Kept outside both roots: the controller switches them on and off, and inside one it would be
  // switched off too.
  Node* controllerNode = scene.CreateNode("GameController");
  auto* game = controllerNode->AddComponent<GameController>();
  out.game = game;
  game->LevelEditor = editorRoot;
  game->GameRoot = gameRoot;
  game->EditorMapScript = editor;
  game->CameraNode = camNode;
  // If the board could not be set up, the GameController still exists but has nothing to play on;
  // GamePlay then logs an error and leaves the editor showing.
  if (boardParts.controller) {
    // Puts the board under the game root so that it is shown and hidden with it; false keeps its
    // local placement.
    boardParts.controller->GetNode().SetParent(gameRoot, false);
    game->TileMapControllerScript = boardParts.controller;
  }
  Node* playCanvas = gameRoot->CreateChild("PlayCanvas");
  // The same order as the editor's canvas is enough, because GameController turns one root off as
  // it turns the other on.
  playCanvas->AddComponent<Canvas>()->sortingOrder = 10;
  auto* playScaler = playCanvas->AddComponent<CanvasScaler>();
  playScaler->referenceResolution = {kRefWidth, kRefHeight};
  playScaler->matchWidthOrHeight = 0;
  Node* playUi = playCanvas->CreateChild("Root");
  playUi->AddComponent<RectTransform>()->StretchToParent();
  Image* bar = Panel(playUi, "PlayBar", 0, 0, kRefWidth, 90, kPanel);
  Button* bBack = MakeButton(&bar->GetNode(), "Back", "Editor", 10, 14, 160, 62);
  Button* bPlayAuto = MakeButton(&bar->GetNode(), "Auto", "Auto play", 180, 14, 180, 62, kButtonGo);
  game->PlayStatus = LabelAt(&bar->GetNode(), "Status", "", 24, 380, 14, 360, 62);
  bBack->onClick.AddListener([game] { game->ReturnLevelEditor(); });
  bPlayAuto->onClick.AddListener([game] { game->OnClickAutoEliminate(); });
  bPlay->onClick.AddListener([game] { game->GamePlay(); });
  bAuto->onClick.AddListener([game] { game->GamePlayAuto(); });
  return out;
}
