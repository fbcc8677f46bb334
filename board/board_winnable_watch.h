#pragma once
// Knows whether the board can still be cleared. After every step, undo and redo it copies the tiles
// on the board and hands the copy to a worker thread, which asks the solver; play never waits for
// it. A newer board stops the search of the older one. The answer is kept with the board it was
// found for:
// - winnable: the hint proposes the first pair of the winning line (a pair that keeps the board
//   winnable) through TileMapController::SafePair;
// - not winnable: one info line "BoardWatch: the board can no longer be won" and the notice is
//   shown (UUnwinnableNotice), offering undo or shuffle; the next step hides it;
// - unknown within the budget (or not answered yet): the hint falls back to any free pair.
#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <memory>
#include <mutex>
#include <optional>
#include <thread>
#include <utility>
#include <vector>

#include "board/model/mahjong_solver.h"
#include "engine/component.h"

class BoardHistory;
class MahjongElement;
class TileMapController;

class BoardWinnableWatch : public engine::Component {
 public:
  static inline BoardWinnableWatch* ShareInstance = nullptr;

  enum class Answer { Pending, Winnable, NotWinnable, Unknown };

  TileMapController* Board = nullptr;
  BoardHistory* History = nullptr;
  MahjongSolver::Budget Budget;  // Stop is set by the watch itself
  void Attach(TileMapController* board, BoardHistory* history);

  // The answer for the board that stands now.
  Answer Current() const { return answerRevision_ == seenRevision_ ? answer_ : Answer::Pending; }
  // A pair of the winning line that is on the board and free now; false when none is known.
  bool SafePair(MahjongElement*& a, MahjongElement*& b) const;

  void Awake() override;
  void Update() override;
  void OnDestroy() override;

 private:
  struct Job {
    uint64_t revision = 0;
    std::vector<SolverTile> position;
  };
  struct Done {
    uint64_t revision = 0;
    MahjongSolver::Result result;
  };
  void Ask();
  void Work();
  void Take(Done done);
  void StopWorker();

  // Main thread.
  uint64_t seenRevision_ = 0;
  uint64_t answerRevision_ = 0;
  Answer answer_ = Answer::Pending;
  std::vector<MahjongElement*> asked_;  // tile i of the asked position
  std::optional<std::pair<MahjongElement*, MahjongElement*>> safe_;
  bool askedOnce_ = false;
  uint64_t noticeFor_ = 0;

  // Shared with the worker.
  std::mutex mutex_;
  std::condition_variable wake_;
  std::optional<Job> job_;
  std::optional<Done> done_;
  std::atomic<bool> stop_{false};
  bool quit_ = false;
  std::thread worker_;
};
