/*
 * Records the board after each step and rebuilds a recorded board on undo or redo. The controller
 * reports steps through OnBoardStep; OnStep copies the tiles into a bounded list with a cursor,
 * and Changed tells the listener. Undo and Redo go through Request, which either acts at once or
 * leaves one pending step for Update to take when the removals have ended. Take moves the cursor
 * after Apply has rebuilt the board, so list, cursor and board stay in agreement.
 */
#include "board/board_history.h"

#include <algorithm>

#include "board/mahjong_element.h"
#include "board/model/grid_map.h"
#include "board/model/mahjong_base_data_list.h"
#include "board/model/mahjong_solution.h"
#include "board/tile_map_controller.h"
#include "catalogue/level_stage_data.h"
#include "engine/input.h"
#include "engine/log.h"
#include "engine/node.h"
#include "engine/scene.h"
#include "support/pool_manager.h"

BoardState BoardHistory::Capture(const TileMapController& board) {
  BoardState state;
  state.reserve(board.TileUsedList.size());
  for (const MahjongElement* t : board.TileUsedList)
    state.push_back({t->ID, t->LayerIndex, t->OrderInLayer, t->CurRC.row, t->CurRC.col, t->IsNeedLock});
  return state;
}

void BoardHistory::Awake() { ShareInstance = this; }

void BoardHistory::Attach(TileMapController* board) {
  Board = board;
  if (Board) Board->OnBoardStep = [this](BoardStep step) { OnStep(step); };
}

void BoardHistory::Start() {
  if (!Board) Attach(TileMapController::ShareInstance);
}

// The step handler captures this object, so it must not outlive it. The board is followed only
// while it is still the shared controller.
void BoardHistory::OnDestroy() {
  if (Board && TileMapController::ShareInstance == Board) Board->OnBoardStep = nullptr;
  if (ShareInstance == this) ShareInstance = nullptr;
}

void BoardHistory::OnStep(BoardStep step) {
  if (!Board) return;
  BoardState now = Capture(*Board);
  if (step == BoardStep::Deal) {
    states_.clear();
    states_.push_back(std::move(now));
    cursor_ = 0;
    undoCount_ = 0;
    pending_ = Pending::None;
  } else {
    // A bomb that found nothing to remove changed nothing.
    if (!states_.empty() && states_[cursor_] == now) return;
    while (states_.size() > cursor_ + 1) states_.pop_back();
    // Boards after the cursor were dropped first: with five boards and the cursor at 2, boards 3
    // and 4 go and the new one becomes 3. The cap of MaxSteps + 1 = 101 boards leaves 100 undos.
    states_.push_back(std::move(now));
    while (states_.size() > MaxSteps + 1) states_.pop_front();
    cursor_ = states_.size() - 1;
  }
  ++revision_;
  if (Changed) Changed();
}

bool BoardHistory::Allowed() const {
  return Board && Board->GameStarted() && !Board->IsShuffling() && !Board->IsBombing();
}

bool BoardHistory::Ready() const { return Allowed() && Board->EliminatingCount == 0; }

bool BoardHistory::Undo() { return CanUndo() && Request(Pending::Undo); }

bool BoardHistory::Redo() { return CanRedo() && Request(Pending::Redo); }

bool BoardHistory::Request(Pending what) {
  if (!Allowed()) return false;
  if (!Ready()) {
    pending_ = what;
    return true;
  }
  Take(what);
  return true;
}

void BoardHistory::Take(Pending what) {
  pending_ = Pending::None;
  size_t target = cursor_;
  // Checked again here, because a step recorded while the request waited may have moved the cursor
  // or dropped the boards to redo.
  if (what == Pending::Undo && CanUndo()) target = cursor_ - 1;
  if (what == Pending::Redo && CanRedo()) target = cursor_ + 1;
  if (target == cursor_ || !Apply(states_[target])) return;
  cursor_ = target;
  ++revision_;
  if (what == Pending::Undo) {
    ++undoCount_;
    if (Board->m_LevelData) ++Board->m_LevelData->useToolCount;
  }
  if (Changed) Changed();
}

bool BoardHistory::Restore(std::deque<BoardState> states, size_t cursor, int32_t undoCount) {
  if (!Board || states.empty() || cursor >= states.size()) return false;
  // Apply comes first, so a board that does not fit leaves the history as it was. Changed is not
  // called: BoardResume restores from inside its own Changed handler and saves afterwards itself.
  if (!Apply(states[cursor])) return false;
  states_ = std::move(states);
  cursor_ = cursor;
  undoCount_ = undoCount;
  pending_ = Pending::None;
  ++revision_;
  return true;
}

bool BoardHistory::Apply(const BoardState& state) {
  TileMapController& b = *Board;
  const int layers = std::max(b.LayerTotal, 1);
  GridMap grid;
  if (!grid.Reset(layers, b.MaxRow, b.MaxCol)) return false;
  MahjongBaseDataList records;
  records.reserve(state.size());
  for (const BoardTileState& t : state) {
    // Every tile is checked before the live board is touched, so a refusal leaves the tiles in
    // play. The cell one row and one column further must also lie inside the grid.
    if (!grid.InGrid(t.LayerIndex, t.Row, t.Col) || !grid.InGrid(t.LayerIndex, t.Row + 1, t.Col + 1)) {
      engine::Log::E("BoardHistory: a recorded tile at layer {0}, row {1}, col {2} is outside the board", t.LayerIndex,
                     t.Row, t.Col);
      return false;
    }
    MahjongBaseData& r = records.Emplace();
    r.ID = t.ID;
    r.LayerIndex = t.LayerIndex;
    r.OrderInLayer = t.OrderInLayer;
    r.IsNeedLock = t.IsNeedLock;
    r.CurRC.Set(t.Row, t.Col);
  }
  // The grid receives the records' addresses, so it is filled after the list has stopped growing.
  for (MahjongBaseData& r : records) MahjongSolution::FillGridMap(grid, r.LayerIndex, r.CurRC.row, r.CurRC.col, &r);
  FreeTileList free;
  MahjongSolution::ScanNeighbours(grid, records, free, layers, b.MaxRow, b.MaxCol);

  // The selection is cleared while its tiles are still in use; only then are the nodes recycled
  // and new elements generated.
  b.CleanSelect(0);
  b.SelectedList.clear();
  DAdodaDuda::PoolManager* pools = DAdodaDuda::PoolManager::SharedInstance;
  for (size_t i = b.TileUsedList.size(); i-- > 0;)
    if (pools) pools->Recycle(&b.TileUsedList[i]->GetNode());
  b.TileUsedList.clear();
  b.CurFreeTileList.clear();
  b.GenerateMahjongElement(records);
  for (size_t i = b.TileUsedList.size(); i-- > 0;) {
    MahjongElement* tile = b.TileUsedList[i];
    tile->ReflashLock();
    if (tile->IsCanSelect()) b.CurFreeTileList.push_back(tile);
  }
  b.ReflashLayout(true, 0.3f);
  return true;
}

void BoardHistory::Update() {
  if (pending_ != Pending::None) {
    if (!Allowed())
      pending_ = Pending::None;
    else if (Ready())
      Take(pending_);
  }
  engine::Input& in = GetScene().GetInput();
  if (!in.GetKey(engine::KeyCtrl)) return;
  const bool shift = in.GetKey(engine::KeyShift);
  // Shift+Z is tested before plain Z, which would otherwise take it as an undo.
  if (in.GetKeyDown('y') || (shift && in.GetKeyDown('z')))
    Redo();
  else if (in.GetKeyDown('z'))
    Undo();
}
