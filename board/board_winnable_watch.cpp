/*
 * Finds out in the background whether the current board can be cleared, and offers a pair from
 * that answer. Update, on the main thread, notices a new history revision, posts a copy of the
 * tiles as a job and, in the same or a later frame, passes the result to Take. Work runs on one
 * worker thread and searches without the lock; job_, done_ and quit_ are shared under mutex_. The
 * revision travels with job and result, so a late answer is not credited to a newer board.
 */
#include "board/board_winnable_watch.h"

#include <algorithm>

#include "board/board_history.h"
#include "board/mahjong_element.h"
#include "board/tile_map_controller.h"
#include "engine/log.h"
#include "screens/u_board_extras.h"

void BoardWinnableWatch::Awake() {
  ShareInstance = this;
  worker_ = std::thread([this] { Work(); });
}

void BoardWinnableWatch::OnDestroy() {
  // The worker uses this object's members, so it is joined before the rest is torn down.
  StopWorker();
  if (Board && TileMapController::ShareInstance == Board) Board->SafePair = nullptr;
  if (ShareInstance == this) ShareInstance = nullptr;
}

void BoardWinnableWatch::StopWorker() {
  {
    std::lock_guard<std::mutex> lock(mutex_);
    quit_ = true;
    stop_ = true;
  }
  wake_.notify_all();
  // Destroying a std::thread that is still joinable ends the program; the test also covers a
  // thread that was never started.
  if (worker_.joinable()) worker_.join();
}

void BoardWinnableWatch::Attach(TileMapController* board, BoardHistory* history) {
  Board = board;
  History = history;
  if (Board) Board->SafePair = [this](MahjongElement*& a, MahjongElement*& b) { return SafePair(a, b); };
}

void BoardWinnableWatch::Work() {
  std::unique_lock<std::mutex> lock(mutex_);
  for (;;) {
    wake_.wait(lock, [this] { return quit_ || job_.has_value(); });
    if (quit_) return;
    Job job = std::move(*job_);
    job_.reset();
    // Clears the stop request that came with this job. Ask sets it under the same lock, so a
    // request for a newer job cannot be wiped here.
    stop_ = false;
    MahjongSolver::Budget budget = Budget;
    budget.Stop = &stop_;
    lock.unlock();
    MahjongSolver::Result result = MahjongSolver::Solve(job.position, budget);
    lock.lock();
    // A newer board waiting means this answer is already out of date.
    if (!result.Cancelled && !job_) done_ = Done{job.revision, std::move(result)};
  }
}

void BoardWinnableWatch::Ask() {
  seenRevision_ = History->Revision();
  safe_.reset();
  // Kept in the order given to the solver, so that the indices of a winning line can be turned
  // back into tiles.
  asked_ = Board->TileUsedList;
  PresentedTileList presented(asked_.begin(), asked_.end());
  Job job{seenRevision_, MahjongSolver::FromPresented(presented)};
  {
    std::lock_guard<std::mutex> lock(mutex_);
    job_ = std::move(job);
    done_.reset();
    stop_ = true;  // the search of the older board, if one runs
  }
  wake_.notify_all();
  askedOnce_ = true;
}

void BoardWinnableWatch::Take(Done done) {
  if (done.revision != seenRevision_) return;
  answerRevision_ = done.revision;
  const MahjongSolver::Result& r = done.result;
  switch (r.verdict) {
    case MahjongSolver::Verdict::Winnable:
      answer_ = Answer::Winnable;
      if (!r.WinningLine.empty()) {
        auto [i, j] = r.WinningLine.front();
        if (i >= 0 && j >= 0 && static_cast<size_t>(i) < asked_.size() && static_cast<size_t>(j) < asked_.size())
          safe_ = std::make_pair(asked_[static_cast<size_t>(i)], asked_[static_cast<size_t>(j)]);
      }
      break;
    case MahjongSolver::Verdict::NotWinnable:
      answer_ = Answer::NotWinnable;
      engine::Log::I("BoardWatch: the board can no longer be won");
      break;
    case MahjongSolver::Verdict::Unknown:
      answer_ = Answer::Unknown;
      engine::Log::I("BoardWatch: no answer within the budget ({0} positions)", r.Nodes);
      break;
  }
}

bool BoardWinnableWatch::SafePair(MahjongElement*& a, MahjongElement*& b) const {
  if (!Board || !History || History->Revision() != seenRevision_ || Current() != Answer::Winnable || !safe_) return false;
  if (Board->IsBombing() || Board->IsShuffling()) return false;
  auto [x, y] = *safe_;
  auto& tiles = Board->TileUsedList;
  // Compares addresses only, and is tested first below, so a tile that has left the list is not
  // dereferenced.
  auto onBoard = [&](MahjongElement* t) { return std::find(tiles.begin(), tiles.end(), t) != tiles.end(); };
  if (!onBoard(x) || !onBoard(y) || !x->IsCanSelect() || !y->IsCanSelect() || !x->CompareTo(*y)) return false;
  a = x;
  b = y;
  return true;
}

void BoardWinnableWatch::Update() {
  if (!Board || !History) return;
  UUnwinnableNotice* notice = UUnwinnableNotice::ShareInstance;
  // seenRevision_ starts at 0, so without the flag a history at revision 0 would never be asked
  // about.
  if (!askedOnce_ || History->Revision() != seenRevision_) {
    if (notice && notice->IsShown()) notice->Hide();
    if (!History->States().empty()) Ask();
  }
  std::optional<Done> done;
  {
    std::lock_guard<std::mutex> lock(mutex_);
    done.swap(done_);
  }
  if (done) Take(std::move(*done));
  // Shown once for the board, as soon as it stands still with the answer known.
  if (Current() == Answer::NotWinnable && notice && noticeFor_ != seenRevision_ && Board->GameStarted() &&
      !Board->IsShuffling() && !Board->IsBombing() && !Board->TileUsedList.empty()) {
    noticeFor_ = seenRevision_;
    notice->Show();
  }
}
