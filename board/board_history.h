#pragma once
// Undo and redo of the board's steps. The history keeps the board as it stood after every step of
// the level (the deal, each match, each finished bomb, each shuffle's new deal), bounded to
// MaxSteps steps back; undo and redo rebuild one of those boards in place, faces and cells exactly
// as recorded, so redo after a shuffle gives back the very board the shuffle made. A new step after
// an undo drops the steps that could have been redone. A new deal starts a new history.
//
// Grading: every undo counts as a tool used in the level (LevelStageData::useToolCount), so a level
// won with undo loses the "no tool" star, as with hint, bomb and shuffle. Undo costs no stock and
// no coins; the clock keeps running.
//
// Undo and redo are taken while the game runs; asked during a removal they wait until it has
// ended; during the entry animation, a shuffle or a bomb they are refused. Keys: Ctrl+Z undo,
// Ctrl+Y (or Ctrl+Shift+Z) redo.
#include <cstddef>
#include <cstdint>
#include <deque>
#include <functional>
#include <string>
#include <vector>

#include "engine/component.h"

class TileMapController;
enum class BoardStep;

// One tile of a recorded board.
struct BoardTileState {
  int32_t ID = 0;
  int32_t LayerIndex = 0;
  int32_t OrderInLayer = 0;
  int32_t Row = 0;
  int32_t Col = 0;
  bool IsNeedLock = true;
  bool operator==(const BoardTileState&) const = default;
};

// A board: its tiles in the controller's TileUsedList order.
using BoardState = std::vector<BoardTileState>;

class BoardHistory : public engine::Component {
 public:
  static inline BoardHistory* ShareInstance = nullptr;
  // Steps that can be undone at most; older ones are forgotten.
  static constexpr size_t MaxSteps = 100;

  TileMapController* Board = nullptr;
  // Listens to the board's steps (else the board's ShareInstance is taken at Start).
  void Attach(TileMapController* board);

  // The board that stands in the controller now.
  static BoardState Capture(const TileMapController& board);

  bool CanUndo() const { return cursor_ > 0; }
  bool CanRedo() const { return cursor_ + 1 < states_.size(); }
  // True when the step is taken now or as soon as the running removal ends.
  bool Undo();
  bool Redo();
  // An undo or redo waiting for a removal to end.
  bool HasPending() const { return pending_ != Pending::None; }
  // Undos taken in this level.
  int32_t UndoCount() const { return undoCount_; }

  // Recorded boards, the first the dealt one, and the one shown now.
  const std::deque<BoardState>& States() const { return states_; }
  size_t Cursor() const { return cursor_; }
  // Replaces the history (a resumed level): the board at `cursor` is built at once. False (nothing
  // changed) when the states are empty, the cursor outside them or a tile outside the board's grid.
  // Called from a new deal's step, the board then flies in as dealt boards do.
  bool Restore(std::deque<BoardState> states, size_t cursor, int32_t undoCount);

  // Counts every recorded step, undo, redo and restore: a board that changed has a new number.
  uint64_t Revision() const { return revision_; }
  // Called after every recorded step, undo and redo (the saved position and the winnable watch
  // listen here).
  std::function<void()> Changed;

  void Awake() override;
  void Start() override;
  void Update() override;
  void OnDestroy() override;

 private:
  enum class Pending { None, Undo, Redo };
  void OnStep(BoardStep step);
  bool Ready() const;   // nothing moving: the board may be rebuilt
  bool Allowed() const; // the game runs and no shuffle or bomb is under way
  bool Request(Pending what);
  void Take(Pending what);
  bool Apply(const BoardState& state);

  std::deque<BoardState> states_;
  size_t cursor_ = 0;
  int32_t undoCount_ = 0;
  Pending pending_ = Pending::None;
  uint64_t revision_ = 0;
};
