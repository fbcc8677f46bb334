/*
 * Runs the map editor's board: a brick grid with stacked layers on which tiles are dropped, and
 * the reading and writing of such maps as JSON. rows_ holds the layers bottom first,
 * TableLayerAndNode ties a row to its board node, and tiles are found as children of those nodes,
 * so the scene itself is the document. Buttons, keys and notifications change layers and tiles;
 * ReflashLockStatus and CalcGridCount then update drawing order, editability and the count. A new
 * tile stays in MoveGrid until a drop settles it. Awake has to run before Start, because
 * discarding needs the trash node.
 */
#include "editor/editor_map.h"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <system_error>

#include "board/model/d_map_data.h"
#include "catalogue/global_configure.h"
#include "editor/layer_cell_unit.h"
#include "editor/target_cell.h"
#include "editor/v_gird.h"
#include "editor/win_file_controllor.h"
#include "engine/format.h"
#include "engine/input.h"
#include "engine/log.h"
#include "engine/node.h"
#include "engine/render/camera.h"
#include "engine/render/sorting_group.h"
#include "engine/render/sprite_renderer.h"
#include "engine/scene.h"
#include "engine/ui/button.h"
#include "engine/ui/event_system.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "engine/ui/text_input.h"
#include "engine/ui/toggle.h"
#include "flow/msg_event.h"
#include "flow/notification_delegate_center.h"

namespace fs = std::filesystem;
using DAdodaDuda::Notification;
using DAdodaDuda::NotificationDelegateCenter;
using DAdodaDuda::OnNotificationDelegate;
using engine::Log;
using engine::Node;
using engine::Vec3;

namespace {

// The tile following the pointer is drawn over every layer.
constexpr int kFollowOrder = 30000;
// Added once per frame while a scroll key is held, so the board needs 100 frames from its centre
// to the reach of 5.
constexpr float kBoardStep = 0.05f;
constexpr float kBoardReach = 5;
constexpr float kScaleStep = 0.1f;
const char* const kMapFilter = ".json";

const std::string& OperTypeName(OperationType type) {
  static const std::string kDelete = "删除模式", kAdd = "粘贴模式", kFree = "无";
  switch (type) {
    case OperationType::DeleteGrid:
      return kDelete;
    case OperationType::AddGrid:
      return kAdd;
    default:
      return kFree;
  }
}

struct Listener {
  const std::string& name;
  void (EditorMap::*handler)(const Notification&);
};

// One table serves both adding and removing, so a handler entered here is also taken off again in
// OnDestroy.
std::vector<Listener> Listeners() {
  return {{MsgEvent::DragGridOver, &EditorMap::doEventDragGrid},
          {MsgEvent::DeleteLayerCell, &EditorMap::doEventDeleteLayer},
          {MsgEvent::EditorLayerLock, &EditorMap::doEventLayerLock},
          {MsgEvent::EditorLayerShow, &EditorMap::doEventLayerShow},
          {MsgEvent::EditorRemoveLayerGrid, &EditorMap::doEventRemoveLayerGrid},
          {MsgEvent::EditorCopyLayer, &EditorMap::onClickCopyLayer}};
}

}  // namespace

// The trash node is inactive and has to exist before the first Discard, which can come as early as
// CleanAllLayer in Start.
void EditorMap::Awake() {
  instance = this;
  trash_ = GetScene().CreateNode("EditorTrash");
  trash_->SetActive(false);
}

// The order matters: LayBricks sets the brick size and grid origin that tile positions are
// computed from, CleanAllLayer makes the first layer, and the target cells must exist before a map
// is loaded, since loading switches them on and off.
void EditorMap::Start() {
  if (auto* center = NotificationDelegateCenter::DefaultCenter()) {
    for (const Listener& l : Listeners()) center->addEventListener(l.name, OnNotificationDelegate(this, l.handler));
    listening_ = true;
  }
  if (GlobalConfigure::instance) GlobalConfigure::instance->EditorMode = true;

  LayBricks();
  CleanAllLayer();
  CreateTargetCells();
  SetOperType(OperationType::Free);
  CalcGridCount();
  if (!OpenAtStart.empty()) onLoadMap(OpenAtStart);
}

// Listeners are removed only if Start added them, and instance is cleared only while it still
// points here, so a newer editor that has taken it over keeps it.
void EditorMap::OnDestroy() {
  if (listening_) {
    if (auto* center = NotificationDelegateCenter::DefaultCenter())
      for (const Listener& l : Listeners()) center->removeEventListener(l.name, OnNotificationDelegate(this, l.handler));
    listening_ = false;
  }
  if (instance == this) instance = nullptr;
}

// ---- grid ----

void EditorMap::LayBricks() {
  if (!PrefabsBrick || !BrickParent) {
    Log::E("EditorMap: no brick template");
    return;
  }
  // The first brick is made ahead of the loop because the cell size is read from its picture; the
  // loop then reuses it for row 0, column 0.
  Node* first = engine::Instantiate(PrefabsBrick, *BrickParent);
  auto* firstRenderer = first ? first->GetComponent<engine::SpriteRenderer>() : nullptr;
  if (!firstRenderer) {
    Log::E("EditorMap: the brick template has no picture");
    return;
  }
  engine::Vec2 size = firstRenderer->LocalSize();
  BrickWidth = size.x;
  BrickHeight = size.y;
  // The grid is placed so that local 0 falls between the two middle bricks. With MaxCol 10 and a
  // width of 1, BeginX is -5.5, so columns 5 and 6 sit at -0.5 and 0.5, and a tile anchored at
  // column 5 is centred on 0.
  BeginX = -BrickWidth * (MaxCol / 2 + 0.5f);
  BeginY = -BrickHeight * (MaxRow / 2 + 0.5f);

  const int h = MaxCol / 2, l = MaxRow / 2;
  for (int i = 0; i < MaxRow; ++i) {
    for (int j = 0; j < MaxCol; ++j) {
      Node* brick = (i == 0 && j == 0) ? first : engine::Instantiate(PrefabsBrick, *BrickParent);
      brick->SetLocalPosition({BeginX + BrickWidth * j, BeginY + BrickHeight * i, 0});
      // Marks two full columns and two full rows at equal distance from the centre, plus the 2 x 2
      // bricks in the middle. With h = 5 and RedWidth = 3 the columns are 2 and 9, both 3.5 bricks
      // from the centre line.
      bool red = j == h + RedWidth + 1 || j == h - RedWidth || i == l + RedHeight + 1 || i == l - RedHeight ||
                 (l <= i && i <= l + 1 && h <= j && j <= h + 1);
      if (red && SpriteBrickRed) brick->GetComponent<engine::SpriteRenderer>()->sprite = SpriteBrickRed;
    }
  }
}

void EditorMap::CreateTargetCells() {
  ListTargetCell.clear();
  if (!PrefabTargetCell || !TargetScollViewContext) return;
  float y = 0;
  for (VeduzevOrovo::MahJongType type : ListTarget) {
    Node* n = engine::Instantiate(PrefabTargetCell, *TargetScollViewContext);
    auto* cell = n ? n->GetComponent<TargetCell>() : nullptr;
    if (!cell) continue;
    if (auto* rt = n->GetComponent<engine::RectTransform>()) rt->SetAnchoredPosition({0, -y});
    // Advanced only for cells that were really made, so a failed one leaves no gap. The sum also
    // becomes the height of the scrolled content.
    y += TargetCellHeight;
    cell->SetType(type);
    cell->SetOn(true);
    ListTargetCell.push_back(cell);
  }
  if (auto* rt = TargetScollViewContext->GetComponent<engine::RectTransform>()) rt->SetSizeDelta({0, y});
}

// A tile covers two by two bricks and rowCol names its lowest row and column, so its centre lies
// half a brick beyond that anchor brick's position. The snapping in doEventDragGrid arrives at the
// same point; the two must be changed together.
Vec3 EditorMap::TilePosition(int32_t row, int32_t col) const {
  return {BeginX + BrickWidth * (col + 0.5f), BeginY + BrickHeight * (row + 0.5f), 0};
}

// ---- buttons ----

void EditorMap::onClickAddLayer() {
  // The new row goes to the end of rows_, which makes its layer the topmost one. If no row could
  // be made, no board node is made either, so the two stay paired.
  LayerCellUnit* row = AddLayerRow();
  if (!row) return;
  Node* layer = PrefabsLayerBaseNode ? engine::Instantiate(PrefabsLayerBaseNode, *RecordRootBoard) : nullptr;
  if (!layer) layer = RecordRootBoard->CreateChild("");
  if (!layer->GetComponent<engine::SortingGroup>()) layer->AddComponent<engine::SortingGroup>();
  // Layer nodes sit at the board's origin, so a tile's position in its layer is its board position.
  layer->SetLocalPosition({0, 0, 0});
  layer->SetLocalScale({1, 1, 1});
  layer->SetName(row->Name());
  // Entered before ReflashLockStatus, which finds the node through this table to set its drawing
  // order.
  TableLayerAndNode[row] = layer;
  ReflashLockStatus();
}

// Returns null when a template or parent is not set, or when the template lacks the row component;
// in that case the half-made node is discarded. The default name uses the count after the append,
// so the first row is "Layer 1".
LayerCellUnit* EditorMap::AddLayerRow() {
  if (!PrefabsLayerCell || !ScollViewContext || !RecordRootBoard) {
    Log::E("EditorMap: no layer templates");
    return nullptr;
  }
  Node* n = engine::Instantiate(PrefabsLayerCell, *ScollViewContext);
  auto* row = n ? n->GetComponent<LayerCellUnit>() : nullptr;
  if (!row) {
    Log::E("EditorMap: the layer row template has no LayerCellUnit");
    if (n) Discard(n);
    return nullptr;
  }
  row->Bind();
  rows_.push_back(row);
  row->SetName("Layer " + std::to_string(rows_.size()));
  LayoutRows();
  return row;
}

void EditorMap::LayoutRows() {
  float y = 0;
  for (LayerCellUnit* row : rows_) {
    if (auto* rt = row->GetComponent<engine::RectTransform>()) rt->SetAnchoredPosition({0, -y});
    y += LayerCellHeight;
  }
  if (auto* rt = ScollViewContext->GetComponent<engine::RectTransform>()) rt->SetSizeDelta({0, y});
}

// Leaves one empty layer and switches all target types on. Clearing currentFile_ makes the next
// save propose the text of the name field instead of the previous file's name.
void EditorMap::onClickNewMap() {
  Board->SetLocalPosition({0, 0, 0});
  CleanAllLayer();
  if (InputFileName) InputFileName->SetText("");
  CalcGridCount();
  for (TargetCell* cell : ListTargetCell) cell->SetOn(true);
  currentFile_.clear();
  SetText(TextOut, "");
}

void EditorMap::onClickOpen() {
  if (!WinFileControllor::Instance) {
    Log::E("EditorMap: no file chooser");
    return;
  }
  // The callback captures this, so the editor has to exist for as long as the chooser may call
  // back. An empty path loads nothing.
  WinFileControllor::Instance->OpenProject(kMapFilter, [this](const std::string& path) {
    Board->SetLocalPosition({0, 0, 0});
    Log::I("path:{0}", path);
    if (!path.empty()) onLoadMap(path);
  });
}

void EditorMap::onClickSaveMap() {
  if (!WinFileControllor::Instance) {
    Log::E("EditorMap: no file chooser");
    return;
  }
  // The proposed name is that of the file last opened or saved; without one it is the name field's
  // text, and without a field it is empty.
  std::string title = !currentFile_.empty()       ? fs::path(currentFile_).filename().string()
                      : InputFileName              ? InputFileName->GetText()
                                                   : std::string();
  WinFileControllor::Instance->SaveProject(title, kMapFilter, [this](const std::string& path) {
    if (!path.empty()) SaveMapTo(path);
  });
}

void EditorMap::onClickSpawnGrid() {
  // One tile follows the pointer at a time.
  if (MoveGrid) return;
  // The tile hangs on the board and not on a layer, so it is neither counted nor saved, nor does
  // it block a cell, until doEventDragGrid places it.
  VGird* tile = NewTile(Board);
  if (!tile) return;
  tile->GetNode().SetLocalPosition(PointerOnBoard());
  if (tile->Renderer) tile->Renderer->sortingOrder = kFollowOrder;
  tile->SetEditable(true);
  MoveGrid = tile;
}

void EditorMap::onClickScaleBig() {
  Vec3 s = Board->LocalScale();
  Board->SetLocalScale({s.x + kScaleStep, s.y + kScaleStep, s.z});
}

// Stops at a scale of about 0.1, so the scale stays positive for the division in isTouchInCanvas.
// The small margin absorbs the rounding of repeated float steps, which could otherwise allow one
// step more, down to nearly 0.
void EditorMap::onClickScaleSmall() {
  Vec3 s = Board->LocalScale();
  if (s.x > kScaleStep + 1e-4f) Board->SetLocalScale({s.x - kScaleStep, s.y - kScaleStep, s.z});
}

// ---- layers ----

Node* EditorMap::LayerNodeOf(LayerCellUnit* row) const {
  auto it = TableLayerAndNode.find(row);
  return it == TableLayerAndNode.end() ? nullptr : it->second;
}

// The topmost layer is the last row that is shown; hidden rows are passed over. Null means that no
// row is shown or that the found row has no node, and callers have to handle it.
Node* EditorMap::GetTopLayer() {
  for (auto it = rows_.rbegin(); it != rows_.rend(); ++it) {
    if (!(*it)->IsShown()) continue;
    Node* node = LayerNodeOf(*it);
    if (!node) Log::E("GetTopLayer error {0}", (*it)->Name());
    return node;
  }
  return nullptr;
}

// To be called after rows are added, removed, shown or hidden, and after tiles are put on layers
// by code, because it sets the editable state of the tiles present at that moment. The row's index
// becomes the drawing order, so later rows cover earlier ones.
void EditorMap::ReflashLockStatus() {
  Node* top = GetTopLayer();
  for (size_t i = 0; i < rows_.size(); ++i) {
    LayerCellUnit* row = rows_[i];
    // Copying is offered on the last row alone, even if that row is hidden; the copy is then
    // appended directly above its source.
    if (row->btnCopy) row->btnCopy->GetNode().SetActive(i + 1 == rows_.size());
    Node* node = LayerNodeOf(row);
    if (!node) continue;
    if (auto* group = node->GetComponent<engine::SortingGroup>()) group->sortingOrder = static_cast<int>(i);
    // Only the top layer is edited; a locked row keeps its tiles still even on top.
    SetLayerEditable(node, node == top && row->IsUnlocked());
  }
}

// Names follow the position: when the second of three rows is deleted, "Layer 3" becomes "Layer
// 2".
void EditorMap::ReflashLayerName() {
  for (size_t i = 0; i < rows_.size(); ++i) {
    std::string name = "Layer " + std::to_string(i + 1);
    rows_[i]->SetName(name);
    if (Node* node = LayerNodeOf(rows_[i])) node->SetName(name);
  }
}

// Nodes are discarded while the table can still find them, and only then are the lists emptied.
// One new empty layer follows, so there is something to place tiles on. A tile following the
// pointer is not on a layer and is left alone.
void EditorMap::CleanAllLayer() {
  for (LayerCellUnit* row : rows_) {
    if (Node* node = LayerNodeOf(row)) Discard(node);
    Discard(&row->GetNode());
  }
  rows_.clear();
  TableLayerAndNode.clear();
  onClickAddLayer();
  if (ToggleLockMiddle) ToggleLockMiddle->SetIsOn(true);
}

void EditorMap::SetLayerEditable(Node* layer, bool editable) {
  for (VGird* tile : TilesOf(layer)) tile->SetEditable(editable);
}

// ---- tiles ----

void EditorMap::SetOperType(OperationType type) {
  OperType = type;
  ShowModeText();
}

void EditorMap::ShowModeText() { SetText(OperTypeOut, "当前操作方式:" + OperTypeName(OperType)); }

// Includes hidden layers, as saving does. It walks the layers anew each time and keeps no running
// total, so it has to be called after tiles are added or removed.
int32_t EditorMap::CalcGridCount() {
  int32_t count = 0;
  for (LayerCellUnit* row : rows_)
    if (Node* node = LayerNodeOf(row)) count += static_cast<int32_t>(TilesOf(node).size());
  GridCount = count;
  if (TextGridCount) {
    TextGridCount->text = std::to_string(count);
    // A map needs an even number of tiles to be dealt in pairs.
    TextGridCount->color = count % 2 == 0 ? engine::Color::White() : engine::Color{1, 0, 0, 1};
  }
  return count;
}

// Returns a separate list of the layer's direct children that are tiles, so callers can discard or
// move tiles while walking it without disturbing the walk. A null layer gives an empty list.
std::vector<VGird*> EditorMap::TilesOf(const Node* layer) {
  std::vector<VGird*> tiles;
  if (!layer) return tiles;
  for (int i = 0; i < layer->ChildCount(); ++i)
    if (auto* tile = layer->GetChild(i)->GetComponent<VGird>()) tiles.push_back(tile);
  return tiles;
}

// Two tiles of two by two bricks overlap when their anchors differ by at most 1 in both
// directions: a tile at (4,4) blocks (5,5) but not (4,6). The moved tile itself is skipped, so it
// can shift by a single brick. Other layers are not looked at, and the caller checks the grid
// limits.
bool EditorMap::IsCanLayout(VGird* gird, Node* parentRoot, int32_t row, int32_t col) const {
  for (VGird* other : TilesOf(parentRoot)) {
    if (other == gird) continue;
    if (std::abs(other->rowCol.row - row) <= 1 && std::abs(other->rowCol.col - col) <= 1) return false;
  }
  return true;
}

// pos is in board units, so the canvas width is divided by the board's scale: with a width of 10
// at scale 2, x may reach 2.5 to either side. Height is not tested.
bool EditorMap::isTouchInCanvas(Vec3 pos) const {
  float scale = Board->LocalScale().x;
  if (scale <= 0) return false;
  return std::fabs(pos.x) <= CanvasWidth / scale / 2;
}

void EditorMap::ScrollBoardPos(engine::Vec2 dir) {
  Vec3 p = Board->LocalPosition();
  p.x = std::clamp(p.x + dir.x * kBoardStep, -kBoardReach, kBoardReach);
  p.y = std::clamp(p.y + dir.y * kBoardStep, -kBoardReach, kBoardReach);
  Board->SetLocalPosition(p);
}

// Checks all tiles before it moves the first, so a refused shift leaves the layer whole. Overlaps
// need no test because the tiles keep their distances. With no layer shown there is nothing to
// move and the result is true.
bool EditorMap::ShiftTopLayer(int32_t dRow, int32_t dCol) {
  Node* top = GetTopLayer();
  std::vector<VGird*> tiles = TilesOf(top);
  for (VGird* t : tiles) {
    int32_t r = t->rowCol.row + dRow, c = t->rowCol.col + dCol;
    if (r < 0 || c < 0 || r > MaxRow - 2 || c > MaxCol - 2) {
      // Moving on would write tiles outside the grid, and such a map cannot be read back.
      Log::I("EditorMap: the layer stays, a tile would leave the grid");
      return false;
    }
  }
  for (VGird* t : tiles) {
    RowCol rc(t->rowCol.row + dRow, t->rowCol.col + dCol);
    // Order is derived from the position, so it is computed again whenever the anchor changes here
    // or in doEventDragGrid.
    rc.Order = OrderOf(rc.row, rc.col);
    t->SetRowCol(rc);
    Vec3 p = t->GetNode().LocalPosition();
    t->GetNode().SetLocalPosition({p.x + BrickWidth * dCol, p.y + BrickHeight * dRow, p.z});
  }
  return true;
}

// Gives the tile an id not used before by this editor, but neither cell nor position; the caller
// sets those. Null when there is no template or parent, or when the template has no tile
// component.
VGird* EditorMap::NewTile(Node* parent) {
  if (!PrefabsGrid || !parent) return nullptr;
  Node* n = engine::Instantiate(PrefabsGrid, *parent);
  auto* tile = n ? n->GetComponent<VGird>() : nullptr;
  if (!tile) {
    Log::E("EditorMap: the tile template has no VGird");
    if (n) Discard(n);
    return nullptr;
  }
  tile->GirdID = nextGirdId_++;
  n->SetLocalScale({1, 1, 1});
  return tile;
}

// Moving the node to the trash takes it off its layer at once, so TilesOf, the count and the
// overlap test stop seeing it, no matter when the destruction takes effect.
void EditorMap::Discard(Node* node) {
  if (!node) return;
  node->SetParent(trash_, false);
  engine::Destroy(node);
}

void EditorMap::DiscardMoveGrid() {
  if (!MoveGrid) return;
  Discard(&MoveGrid->GetNode());
  MoveGrid = nullptr;
}

void EditorMap::SetText(engine::Text* text, const std::string& s) {
  if (text) text->text = s;
  // The result line of open and save also goes to the log, where scripted runs read it.
  if (text && text == TextOut && !s.empty()) Log::I("{0}", s);
}

// Gives the pointer in the board's own coordinates, so the board's shift and scale are already
// accounted for and the result can be used directly as the local position of a child of Board.
// Without a camera it is the origin.
Vec3 EditorMap::PointerOnBoard() const {
  engine::Camera* cam = engine::Camera::Main();
  if (!cam) return {};
  engine::Vec2 p = GetScene().GetInput().PointerPosition();
  Vec3 w = cam->ScreenToWorldPoint({p.x, p.y, 10});
  // The board's own depth replaces that of the pointer, so the point lies in the board's plane
  // before it is converted.
  Vec3 local = Board->InverseTransformPoint({w.x, w.y, Board->Position().z});
  return {local.x, local.y, 0};
}

// ---- frame ----

bool EditorMap::TypingInField() const {
  // An open file chooser counts as typing too, which keeps its input from also moving the board.
  if (WinFileControllor::Instance && WinFileControllor::Instance->IsOpen()) return true;
  auto* events = engine::EventSystem::Current();
  Node* selected = events ? events->Selected() : nullptr;
  auto* input = selected ? selected->GetComponent<engine::TextInput>() : nullptr;
  return input && input->IsFocused();
}

void EditorMap::Update() {
  if (MoveGrid) {
    // The tile may have been destroyed elsewhere since the last frame; the pointer is dropped
    // before anything is done with it.
    if (MoveGrid->IsDestroyRequested() || MoveGrid->GetNode().IsDestroyRequested())
      MoveGrid = nullptr;
    else
      MoveGrid->GetNode().SetLocalPosition(PointerOnBoard());
  }
  HandleKeys();
}

void EditorMap::HandleKeys() {
  engine::Input& in = GetScene().GetInput();
  // Handled ahead of the typing test, so a drag can be cancelled even while a text field has the
  // focus.
  if (in.GetMouseButtonUp(1)) {
    DiscardMoveGrid();
    SetOperType(OperationType::Free);
  }
  // Letters typed into the name field are text, not commands.
  if (TypingInField()) return;

  // Arrow keys move the whole top layer by one brick per press, but not while a tile follows the
  // pointer. Rows count upwards, hence +1 for Up; of two opposite keys pressed in the same frame,
  // Right and Down win.
  if (!MoveGrid) {
    int dCol = in.GetKeyDown(engine::KeyRight) ? 1 : in.GetKeyDown(engine::KeyLeft) ? -1 : 0;
    int dRow = in.GetKeyDown(engine::KeyDown) ? -1 : in.GetKeyDown(engine::KeyUp) ? 1 : 0;
    if (dCol != 0 || dRow != 0) ShiftTopLayer(dRow, dCol);
  }
  if (in.GetKeyDown('c')) SetOperType(OperationType::AddGrid);
  if (in.GetKeyDown('d')) SetOperType(OperationType::DeleteGrid);
  if (in.GetKeyUp('z')) onClickScaleBig();
  if (in.GetKeyUp('x')) {
    Log::I("Input.GetKeyUp(x)");
    onClickScaleSmall();
  }
  // These read the held state, unlike the commands above, so scrolling goes on frame after frame.
  if (in.GetKey('h') || in.GetKey('4')) ScrollBoardPos({-1, 0});
  if (in.GetKey('k') || in.GetKey('6')) ScrollBoardPos({1, 0});
  if (in.GetKey('u') || in.GetKey('8')) ScrollBoardPos({0, 1});
  if (in.GetKey('j') || in.GetKey('2')) ScrollBoardPos({0, -1});
}

// ---- documents ----

std::shared_ptr<DMapData> EditorMap::GetCurMapData() {
  // Collects the document from the scene. Empty layers are written as well, so their number
  // survives saving and loading; a tile still following the pointer is not included. The map name
  // is left to SaveMapTo.
  auto data = std::make_shared<DMapData>();
  data->MaxRow = MaxRow;
  data->MaxCol = MaxCol;
  data->LockMiddle = ToggleLockMiddle && ToggleLockMiddle->IsOn();
  for (TargetCell* cell : ListTargetCell)
    if (cell->IsOn()) data->addMahJongTypes(cell->mahJongType);
  // Top layer first; hidden layers are written too.
  for (auto it = rows_.rbegin(); it != rows_.rend(); ++it) {
    LayerData layer;
    for (VGird* tile : TilesOf(LayerNodeOf(*it))) layer.AddRowCol(tile->rowCol);
    data->AddLayerData(layer);
  }
  return data;
}

bool EditorMap::SaveMapTo(const std::string& filePath) {
  std::shared_ptr<DMapData> data = GetCurMapData();
  if (InputFileName) data->MapName = InputFileName->GetText();
  data->Dump();
  std::string text = data->ToJson(2) + "\n";

  // Written beside the file and renamed over it, so a failed write never leaves half a map.
  std::string temp = filePath + ".saving";
  bool ok = false;
  {
    // The inner block closes the stream before the rename, since some platforms refuse to rename
    // an open file. The state is read after the flush, so a write that fails late, as on a full
    // disk, is noticed.
    std::ofstream out(temp, std::ios::binary | std::ios::trunc);
    if (out) {
      out << text;
      out.flush();
      ok = static_cast<bool>(out);
    }
  }
  std::error_code ec;
  if (ok) {
    // With an error code the rename reports failure instead of throwing, and the cleanup below is
    // still reached.
    fs::rename(temp, filePath, ec);
    ok = !ec;
  }
  if (!ok) {
    fs::remove(temp, ec);
    Log::E("EditorMap: cannot write {0}", filePath);
    SetText(TextOut, "保存失败 " + filePath);
    return false;
  }
  // Set only after success, so a failed save does not change which file the next save proposes.
  currentFile_ = filePath;
  SetText(TextOut, "保存成功 " + filePath);
  return true;
}

// A path that is no regular file empties the board; text that cannot be parsed or a tile outside
// the grid leaves it as it was. For this reason the whole document is checked before
// CleanAllLayer, the first step that changes anything on the board.
bool EditorMap::onLoadMap(const std::string& filePath) {
  std::error_code ec;
  if (!fs::is_regular_file(filePath, ec)) {
    CleanAllLayer();
    CalcGridCount();
    Log::W("EditorMap: no map file {0}", filePath);
    SetText(TextOut, "打开失败 " + filePath);
    return false;
  }
  std::ifstream in(filePath, std::ios::binary);
  std::stringstream buffer;
  buffer << in.rdbuf();
  std::shared_ptr<DMapData> data = in ? DMapData::Parse(buffer.str(), filePath) : nullptr;
  if (!data) {
    // The map on the board stays as it was: nothing empty replaces it that could be saved over
    // the file.
    SetText(TextOut, "打开失败 " + filePath);
    return false;
  }
  for (const LayerData& layer : data->ListLayerData) {
    for (const RowCol& rc : layer.ListRowCell) {
      // A tile also takes up the next row and column, so the highest anchor is the size minus 2:
      // in a grid of 10 rows, row 8 covers 8 and 9.
      if (rc.row < 0 || rc.col < 0 || rc.row > MaxRow - 2 || rc.col > MaxCol - 2) {
        Log::W("EditorMap: {0}: the tile at row {1} column {2} lies outside the editor's {3} x {4} grid", filePath,
               rc.row, rc.col, MaxRow, MaxCol);
        SetText(TextOut, engine::Format("打开失败 {0} ({1},{2} > {3} x {4})", filePath, rc.row, rc.col, MaxRow, MaxCol));
        return false;
      }
    }
  }

  CleanAllLayer();
  data->Dump();
  if (InputFileName) InputFileName->SetText(data->MapName);
  if (ToggleLockMiddle) ToggleLockMiddle->SetIsOn(data->LockMiddle);
  const size_t n = data->ListLayerData.size();
  while (rows_.size() < n) onClickAddLayer();
  for (size_t k = 0; k < n && rows_.size() >= n; ++k) {
    // The document lists the top layer first and rows_ the bottom one, so the index is turned
    // round: with three layers, k = 0 fills rows_[2] and k = 2 fills rows_[0].
    Node* node = LayerNodeOf(rows_[rows_.size() - 1 - k]);
    for (const RowCol& rc : data->ListLayerData[k].ListRowCell) {
      VGird* tile = NewTile(node);
      if (!tile) continue;
      tile->SetRowCol(rc);
      tile->GetNode().SetLocalPosition(TilePosition(rc.row, rc.col));
    }
  }
  for (TargetCell* cell : ListTargetCell) {
    const auto& types = data->ListMahJongTypes;
    cell->SetOn(std::find(types.begin(), types.end(), cell->mahJongType) != types.end());
  }
  CalcGridCount();
  // Needed again once the tiles exist: the calls made while adding the layers found them empty and
  // could not set any tile's editable state.
  ReflashLockStatus();
  currentFile_ = filePath;
  SetText(TextOut, "打开成功 " + filePath);
  return true;
}

// ---- messages ----

void EditorMap::doEventDragGrid(const Notification& n) {
  // Settles a dropped tile: it is put on the top layer, returned to its cell, discarded or left
  // with the pointer. The grid limits and delete mode are decided before the overlap test, so that
  // test sees only anchors inside the grid.
  VGird* tile = n.Get<VGird*>("Grid");
  if (!tile || !Board) return;
  Node& node = tile->GetNode();
  Vec3 world = node.Position();
  Vec3 local = Board->InverseTransformPoint(world);
  const bool isNew = tile == MoveGrid;
  // A placed tile that lands nowhere goes back to its cell, where its rowCol says it is.
  auto backToCell = [&] {
    if (!isNew) node.SetLocalPosition(TilePosition(tile->rowCol.row, tile->rowCol.col));
  };
  if (!isTouchInCanvas(local)) {
    backToCell();
    return;
  }

  // The cast cuts towards zero, so a point just left of the grid also gives 0. With BeginX -5.5
  // and width 1, x = -5.8 gives col 0 and pointX -5.5; x is not greater, so the anchor becomes -1
  // and counts as outside. At x = 0.2 col is 5, and the tile snaps to 0.
  const int32_t col = static_cast<int32_t>((local.x - BeginX) / BrickWidth);
  const int32_t row = static_cast<int32_t>((local.y - BeginY) / BrickHeight);
  const float pointX = BeginX + BrickWidth * col, pointY = BeginY + BrickHeight * row;
  float x, y;
  int32_t anchorCol, anchorRow;
  if (local.x > pointX) {
    x = pointX + BrickWidth / 2;
    anchorCol = col;
  } else {
    x = pointX - BrickWidth / 2;
    anchorCol = col - 1;
  }
  if (local.y > pointY) {
    y = pointY + BrickHeight / 2;
    anchorRow = row;
  } else {
    y = pointY - BrickHeight / 2;
    anchorRow = row - 1;
  }

  Node* top = GetTopLayer();
  const bool onTop = top && node.Parent() == top;
  const bool outside = anchorRow < 0 || anchorCol < 0 || anchorRow > MaxRow - 2 || anchorCol > MaxCol - 2;
  // Only a tile of the top layer is removed by delete mode or by leaving the grid; one from a
  // lower layer returns to its cell.
  if (outside || OperType == OperationType::DeleteGrid || !top) {
    if (onTop)
      Discard(&node);
    else
      backToCell();  // a new tile stays with the pointer
    CalcGridCount();
    return;
  }

  if (IsCanLayout(tile, top, anchorRow, anchorCol)) {
    Log::I("layout:{0}", "True");
    // The parent changes without keeping the world position, because the local position and scale
    // are set right after it.
    if (node.Parent() != top) node.SetParent(top, false);
    node.SetLocalPosition({x, y, 0});
    node.SetLocalScale({1, 1, 1});
    RowCol rc(anchorRow, anchorCol);
    rc.Order = OrderOf(anchorRow, anchorCol);
    tile->SetRowCol(rc);
    LayerCellUnit* topRow = nullptr;
    for (auto& [r, layer] : TableLayerAndNode)
      if (layer == top) topRow = r;
    // A tile placed on a locked layer is locked with it.
    tile->SetEditable(!topRow || topRow->IsUnlocked());
    // Cleared before the next tile is spawned, since onClickSpawnGrid does nothing while MoveGrid
    // is set. In add mode a new tile thus follows each successful placement.
    if (isNew) MoveGrid = nullptr;
    if (isNew && OperType == OperationType::AddGrid) onClickSpawnGrid();
  } else {
    // A tile dropped on an occupied place is discarded, even one that already had a cell. MoveGrid
    // is let go first, so it does not keep pointing to a discarded tile.
    if (isNew) MoveGrid = nullptr;
    Discard(&node);
  }
  CalcGridCount();
}

void EditorMap::doEventDeleteLayer(const Notification& n) {
  LayerCellUnit* row = n.Get<LayerCellUnit*>("cell");
  auto it = std::find(rows_.begin(), rows_.end(), row);
  // A row that is not in the list, including null, is ignored, so a repeated message does no harm.
  if (it == rows_.end()) return;
  // The node is looked up before the table entry is erased, as it could not be found afterwards.
  if (Node* node = LayerNodeOf(row)) Discard(node);
  TableLayerAndNode.erase(row);
  rows_.erase(it);
  Discard(&row->GetNode());
  LayoutRows();
  ReflashLayerName();
  ReflashLockStatus();
  CalcGridCount();
}

void EditorMap::doEventLayerLock(const Notification& n) {
  LayerCellUnit* row = n.Get<LayerCellUnit*>("cell");
  // Unlocking a row below the top one leaves its tiles still; they become editable through
  // ReflashLockStatus once that layer is on top.
  if (Node* node = LayerNodeOf(row)) SetLayerEditable(node, n.Get<bool>("unlock") && node == GetTopLayer());
}

void EditorMap::doEventLayerShow(const Notification& n) {
  LayerCellUnit* row = n.Get<LayerCellUnit*>("cell");
  if (Node* node = LayerNodeOf(row)) node->SetActive(n.Get<bool>("show"));
  // Showing or hiding can change which layer is on top: when the top one is hidden, the next shown
  // layer below takes over editing if its row is unlocked.
  ReflashLockStatus();
}

void EditorMap::doEventRemoveLayerGrid(const Notification& n) {
  LayerCellUnit* row = n.Get<LayerCellUnit*>("cell");
  // The row and its layer stay, now empty.
  for (VGird* tile : TilesOf(LayerNodeOf(row))) Discard(&tile->GetNode());
  CalcGridCount();
}

void EditorMap::onClickCopyLayer(const Notification& n) {
  LayerCellUnit* row = n.Get<LayerCellUnit*>("cell");
  Node* source = LayerNodeOf(row);
  if (!source) return;
  onClickAddLayer();
  Node* top = GetTopLayer();
  // If no new layer came on top, the source itself would be found here, and copying into it would
  // double its tiles on the same cells.
  if (!top || top == source) return;
  for (VGird* tile : TilesOf(source)) {
    VGird* copy = NewTile(top);
    if (!copy) continue;
    copy->SetRowCol(tile->rowCol);
    copy->GetNode().SetLocalPosition(tile->GetNode().LocalPosition());
  }
  CalcGridCount();
  // The copies were made after onClickAddLayer had set the editable states, so these are set once
  // more.
  ReflashLockStatus();
}
