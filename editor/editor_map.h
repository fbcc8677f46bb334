#pragma once
// The map editor: a brick grid with red guides on a movable, scalable board, layers of tiles, the
// suit toggles and the lock-middle toggle, and the writing and reading of map documents.
//
// Sections: scene settings | state | buttons | layers | tiles | documents | messages.
//
// The scene assembly sets the fields below before the first frame; Start lays the grid and the
// first layer. Tiles are placed at half-cell steps: a tile covers a 2 x 2 block of bricks whose
// lowest row and column is its anchor (rowCol), and no two tiles of one layer may have anchors
// within one cell of each other.
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "board/model/mah_jong_type.h"
#include "editor/operation_type.h"
#include "engine/component.h"
#include "engine/math.h"
#include "engine/node_template.h"
#include "flow/notification.h"

namespace engine {
class Node;
class Sprite;
class Text;
class TextInput;
class Toggle;
}  // namespace engine
struct DMapData;
class LayerCellUnit;
class TargetCell;
class VGird;

class EditorMap : public engine::Component {
 public:
  // ---- scene settings ----
  engine::TextInput* InputFileName = nullptr;  // written as "MapName"
  float CanvasWidth = 7.5f;                    // only the width is used (drop test)
  float CanvasHeight = 13.34f;
  int32_t MaxRow = 28;
  int32_t MaxCol = 22;
  engine::NodeTemplate PrefabsBrick;  // one cell; its picture's size is the cell size
  std::shared_ptr<engine::Sprite> SpriteBrickRed;
  engine::Node* BrickParent = nullptr;
  engine::NodeTemplate PrefabsLayerBaseNode;
  float BrickWidth = 0, BrickHeight = 0;  // measured on the first frame
  int32_t RedWidth = 8, RedHeight = 10;   // half-size of the red guide rectangle in cells
  engine::Node* Board = nullptr;
  engine::NodeTemplate PrefabsGrid;  // a tile (VGird)
  engine::Node* RecordRootBoard = nullptr;
  engine::Text* OperTypeOut = nullptr;
  engine::Node* ScollViewContext = nullptr;  // layer rows, bottom layer first
  engine::NodeTemplate PrefabsLayerCell;
  engine::Text* TextGridCount = nullptr;
  engine::Text* TextOut = nullptr;
  engine::Toggle* ToggleLockMiddle = nullptr;
  engine::Node* TargetScollViewContext = nullptr;
  engine::NodeTemplate PrefabTargetCell;
  std::vector<VeduzevOrovo::MahJongType> ListTarget;
  // Height of one layer row and of one suit toggle in the lists, interface units.
  float LayerCellHeight = 56;
  float TargetCellHeight = 56;
  // A map file read at the end of the first frame (the program's --open).
  std::string OpenAtStart;

  // ---- state ----
  std::map<LayerCellUnit*, engine::Node*> TableLayerAndNode;
  std::vector<TargetCell*> ListTargetCell;
  float BeginX = 0, BeginY = 0;
  VGird* MoveGrid = nullptr;
  int32_t GridCount = 0;
  OperationType OperType = OperationType::Free;

  static inline EditorMap* instance = nullptr;

  void Awake() override;
  void Start() override;
  void Update() override;
  void OnDestroy() override;

  // ---- buttons ----
  void onClickAddLayer();
  void onClickNewMap();
  void onClickOpen();
  void onClickSaveMap();
  void onClickSpawnGrid();
  void onClickScaleBig();
  void onClickScaleSmall();
  void OpenEditMode() { SetOperType(OperationType::AddGrid); }
  void CloseEditMode() { SetOperType(OperationType::Free); }

  // ---- layers ----
  // The rows in list order (bottom layer first).
  const std::vector<LayerCellUnit*>& LayerRows() const { return rows_; }
  engine::Node* LayerNodeOf(LayerCellUnit* row) const;
  // The node of the last row whose show toggle is on: new tiles go there.
  engine::Node* GetTopLayer();
  void ReflashLockStatus();
  void ReflashLayerName();
  void CleanAllLayer();

  // ---- tiles ----
  void SetOperType(OperationType type);
  int32_t CalcGridCount();
  // The tiles of a layer node, in child order.
  static std::vector<VGird*> TilesOf(const engine::Node* layer);
  // True when no tile of `parentRoot` other than `gird` has its anchor within one cell of
  // (row, col) in both directions.
  bool IsCanLayout(VGird* gird, engine::Node* parentRoot, int32_t row, int32_t col) const;
  // Board-local x within the editing area.
  bool isTouchInCanvas(engine::Vec3 pos) const;
  // Moves the board by 0.05 in `dir`, at most 5 from home on either axis.
  void ScrollBoardPos(engine::Vec2 dir);
  // Drawing order of a tile anchored at (row, col).
  int32_t OrderOf(int32_t row, int32_t col) const { return MaxRow * col + MaxCol * (MaxRow - row); }
  // Board-local centre of a tile anchored at (row, col).
  engine::Vec3 TilePosition(int32_t row, int32_t col) const;
  // Shifts every tile of the top layer by whole cells (refused when a tile would leave the grid).
  bool ShiftTopLayer(int32_t dRow, int32_t dCol);

  // ---- documents ----
  // The map as drawn (suits, lock, layers top first); MapName stays empty.
  std::shared_ptr<DMapData> GetCurMapData();
  // Reads a map file into the editor; false when it cannot be read (the editor then keeps what
  // it had, except for a missing file, which leaves one empty layer).
  bool onLoadMap(const std::string& filePath);
  // Writes the current map with the name from the name field, indented; false when it cannot be
  // written.
  bool SaveMapTo(const std::string& filePath);
  // The file the map was last opened from or saved to.
  const std::string& CurrentFile() const { return currentFile_; }

  // ---- messages ----
  void doEventDragGrid(const DAdodaDuda::Notification& n);
  void doEventDeleteLayer(const DAdodaDuda::Notification& n);
  void doEventLayerLock(const DAdodaDuda::Notification& n);
  void doEventLayerShow(const DAdodaDuda::Notification& n);
  void doEventRemoveLayerGrid(const DAdodaDuda::Notification& n);
  void onClickCopyLayer(const DAdodaDuda::Notification& n);

 private:
  void LayBricks();
  void CreateTargetCells();
  LayerCellUnit* AddLayerRow();
  void LayoutRows();
  VGird* NewTile(engine::Node* parent);
  void SetLayerEditable(engine::Node* layer, bool editable);
  // Takes a node out of the tree at once (so counts and walks no longer see it) and destroys it.
  void Discard(engine::Node* node);
  void DiscardMoveGrid();
  void SetText(engine::Text* text, const std::string& s);
  void ShowModeText();
  void HandleKeys();
  bool TypingInField() const;
  engine::Vec3 PointerOnBoard() const;

  std::vector<LayerCellUnit*> rows_;
  engine::Node* trash_ = nullptr;
  std::string currentFile_;
  bool listening_ = false;
  int32_t nextGirdId_ = 1;
};
