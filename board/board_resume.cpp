/*
 * Turns the level in progress into checked text in the preferences store and puts it back on a
 * fresh deal. Each history change ends in Save, which encodes Current, or forgets the position
 * when the shown board is empty. Resuming works in two steps: ArmSaved decodes the stored position
 * and keeps it, and the next deal reaches OnHistoryChanged, which swaps in the saved board through
 * BoardHistory::Restore. The saved clock waits in pendingClock_ until Update sees the game
 * running. Text that cannot be decoded, or does not fit its level, goes to KeepAside.
 */
#include "board/board_resume.h"

#include <charconv>
#include <sstream>

#include "board/tile_map_controller.h"
#include "catalogue/d_data_manager.h"
#include "catalogue/global_data.h"
#include "catalogue/level_stage_data.h"
#include "engine/log.h"
#include "engine/preferences.h"
#include "screens/ui_hud.h"
#include "screens/ui_manager.h"

namespace {

constexpr const char* kHeader = "mahjong-resume 1";

// This is the 32-bit FNV-1a hash; the unsigned multiplication wraps modulo 2^32, and an empty text
// gives the start value.
uint32_t Check(std::string_view text) {
  uint32_t h = 2166136261u;
  for (unsigned char c : text) h = (h ^ c) * 16777619u;
  return h;
}

// Whether `next` is `before` with some tiles taken away; their positions in `before` go to `gone`.
bool TakenFrom(const BoardState& before, const BoardState& next, std::vector<size_t>& gone) {
  // Walks both boards once, in order. From tiles A B C D to A C, `gone` becomes 1, 3. If the
  // remaining tiles changed order, face or cell, j stops short of the end and the caller writes
  // the board in full. Two equal boards count as a match with nothing gone.
  gone.clear();
  if (next.size() > before.size()) return false;
  size_t j = 0;
  for (size_t i = 0; i < before.size(); ++i) {
    if (j < next.size() && before[i] == next[j])
      ++j;
    else
      gone.push_back(i);
  }
  return j == next.size();
}

// Reads whole numbers separated by spaces or commas; false at anything else.
class Numbers {
 public:
  explicit Numbers(std::string_view s) : s_(s) {}
  // Skips any run of separators, then needs a separator or the end right after the digits, so
  // "12x" is refused. from_chars also fails on a number too large for 64 bits.
  bool Next(int64_t& v) {
    while (pos_ < s_.size() && (s_[pos_] == ' ' || s_[pos_] == ',')) ++pos_;
    if (pos_ >= s_.size()) return false;
    auto [end, ec] = std::from_chars(s_.data() + pos_, s_.data() + s_.size(), v);
    if (ec != std::errc()) return false;
    pos_ = static_cast<size_t>(end - s_.data());
    return pos_ >= s_.size() || s_[pos_] == ' ' || s_[pos_] == ',';
  }
  bool AtEnd() {
    while (pos_ < s_.size() && (s_[pos_] == ' ' || s_[pos_] == ',')) ++pos_;
    return pos_ >= s_.size();
  }

 private:
  std::string_view s_;
  size_t pos_ = 0;
};

bool Int32(Numbers& in, int32_t& out, int64_t lo, int64_t hi) {
  int64_t v = 0;
  // The range is checked in 64 bits before the cast, so a value beyond int32_t cannot wrap into
  // range; `out` keeps its value on failure.
  if (!in.Next(v) || v < lo || v > hi) return false;
  out = static_cast<int32_t>(v);
  return true;
}

}  // namespace

std::string BoardResume::Encode(const Position& p) {
  std::ostringstream out;
  out << kHeader << '\n' << p.StageID << '\n';
  out << p.LevelNum << ' ' << p.Clock << ' ' << p.UseToolCount << ' ' << p.UndoCount << ' ' << p.Cursor << ' '
      << p.States.size() << '\n';
  std::vector<size_t> gone;
  for (size_t k = 0; k < p.States.size(); ++k) {
    if (k > 0 && TakenFrom(p.States[k - 1], p.States[k], gone)) {
      out << 'D';
      for (size_t i : gone) out << ' ' << i;
    } else {
      out << 'S';
      for (const BoardTileState& t : p.States[k])
        out << ' ' << t.ID << ',' << t.LayerIndex << ',' << t.OrderInLayer << ',' << t.Row << ',' << t.Col << ','
            << (t.IsNeedLock ? 1 : 0);
    }
    out << '\n';
  }
  std::string text = out.str();
  return text + "end " + std::to_string(Check(text)) + "\n";
}

std::optional<BoardResume::Position> BoardResume::Decode(const std::string& text) {
  // The last "end " is taken and must start a line, so the same letters inside the package id do
  // not cut the text short.
  const size_t endAt = text.rfind("end ");
  if (endAt == std::string::npos || (endAt > 0 && text[endAt - 1] != '\n')) return std::nullopt;
  {
    std::string_view tail = std::string_view(text).substr(endAt + 4);
    if (!tail.empty() && tail.back() == '\n') tail.remove_suffix(1);
    Numbers check(tail);
    int64_t sum = 0;
    // The cast compares the low 32 bits; the bounds on `sum` refuse a larger number whose low bits
    // happen to match.
    if (!check.Next(sum) || static_cast<uint32_t>(sum) != Check(std::string_view(text).substr(0, endAt)) ||
        sum < 0 || sum > 0xFFFFFFFFll)
      return std::nullopt;
  }
  std::istringstream in(text.substr(0, endAt));
  std::string line;
  if (!std::getline(in, line) || line != kHeader) return std::nullopt;
  Position p;
  if (!std::getline(in, p.StageID) || p.StageID.empty()) return std::nullopt;
  if (!std::getline(in, line)) return std::nullopt;
  Numbers head(line);
  int32_t cursor = 0, count = 0;
  // The count runs from 1 to 101, the most boards the history keeps, and the cursor must name one
  // of them.
  if (!Int32(head, p.LevelNum, 0, 1 << 20) || !Int32(head, p.Clock, 0, 1 << 30) ||
      !Int32(head, p.UseToolCount, 0, 1 << 30) || !Int32(head, p.UndoCount, 0, 1 << 30) ||
      !Int32(head, cursor, 0, 1 << 20) || !Int32(head, count, 1, BoardHistory::MaxSteps + 1) || !head.AtEnd() ||
      cursor >= count)
    return std::nullopt;
  p.Cursor = static_cast<size_t>(cursor);
  for (int32_t k = 0; k < count; ++k) {
    if (!std::getline(in, line) || line.empty()) return std::nullopt;
    Numbers items(std::string_view(line).substr(1));
    BoardState state;
    if (line[0] == 'S') {
      while (!items.AtEnd()) {
        BoardTileState t;
        int32_t lock = 0;
        if (!Int32(items, t.ID, 0, 1 << 20) || !Int32(items, t.LayerIndex, 0, 255) ||
            !Int32(items, t.OrderInLayer, 0, 1 << 20) || !Int32(items, t.Row, 0, 4096) ||
            !Int32(items, t.Col, 0, 4096) || !Int32(items, lock, 0, 1))
          return std::nullopt;
        t.IsNeedLock = lock == 1;
        state.push_back(t);
        if (state.size() > 1024) return std::nullopt;
      }
    } else if (line[0] == 'D' && k > 0) {
      const BoardState& before = p.States.back();
      std::vector<bool> taken(before.size(), false);
      int32_t i = 0, last = -1;
      while (!items.AtEnd()) {
        // Positions must rise strictly, since each must be at least last + 1; duplicates and
        // numbers past the board fail. On four tiles "D 1 3" keeps tiles 0 and 2.
        if (!Int32(items, i, last + 1, static_cast<int64_t>(before.size()) - 1)) return std::nullopt;
        taken[static_cast<size_t>(i)] = true;
        last = i;
      }
      for (size_t j = 0; j < before.size(); ++j)
        if (!taken[j]) state.push_back(before[j]);
    } else {
      return std::nullopt;
    }
    p.States.push_back(std::move(state));
  }
  if (in >> line) return std::nullopt;  // more boards than announced
  return p;
}

void BoardResume::KeepAside(const std::string& text, const std::string& why) {
  engine::Log::E("ResumeBoard: the saved level in progress could not be resumed ({0}); kept as {1}, the level starts fresh",
                 why, KeptAsideKey);
  // Replaces any text kept aside earlier. The copy is set and the key deleted before the one Save,
  // so both changes are stored together.
  engine::Preferences::SetString(KeptAsideKey, text);
  engine::Preferences::DeleteKey(Key);
  engine::Preferences::Save();
}

std::optional<BoardResume::Position> BoardResume::Saved() {
  if (!engine::Preferences::HasKey(Key)) return std::nullopt;
  std::string text = engine::Preferences::GetString(Key);
  std::optional<Position> p = Decode(text);
  if (!p) KeepAside(text, "unreadable");
  return p;
}

bool BoardResume::HasSaved() { return engine::Preferences::HasKey(Key); }

void BoardResume::Forget() {
  if (!engine::Preferences::HasKey(Key)) return;
  engine::Preferences::DeleteKey(Key);
  engine::Preferences::Save();
}

void BoardResume::Awake() { ShareInstance = this; }

void BoardResume::OnDestroy() {
  if (History && BoardHistory::ShareInstance == History) History->Changed = nullptr;
  if (ShareInstance == this) ShareInstance = nullptr;
}

void BoardResume::Attach(TileMapController* board, BoardHistory* history) {
  Board = board;
  History = history;
  if (History) History->Changed = [this] { OnHistoryChanged(); };
}

std::optional<BoardResume::Position> BoardResume::Current() const {
  if (!Board || !History || !Board->m_LevelData || History->States().empty()) return std::nullopt;
  Position p;
  p.StageID = Board->m_LevelData->StageID;
  p.LevelNum = Board->m_LevelData->LevelNum;
  // Until Update has put the saved clock back, the running time is not yet the level's, so a save
  // made meanwhile keeps the pending value.
  p.Clock = pendingClock_ ? *pendingClock_ : static_cast<int32_t>(GlobalData::SharedInstance().CurGameTime);
  p.UseToolCount = Board->m_LevelData->useToolCount;
  p.UndoCount = History->UndoCount();
  p.Cursor = History->Cursor();
  p.States = History->States();
  return p;
}

void BoardResume::Save() {
  std::optional<Position> p = Current();
  if (!p || p->StageID.empty()) return;  // a map played on its own (the editor's test) is not kept
  if (p->States[p->Cursor].empty()) {
    Forget();  // won
    return;
  }
  engine::Preferences::SetString(Key, Encode(*p));
  engine::Preferences::Save();
}

std::optional<BoardResume::Position> BoardResume::Offer() {
  std::optional<Position> p = Saved();
  if (!p) return std::nullopt;
  if (!DDataManager::GetLevel(p->StageID, p->LevelNum)) {
    KeepAside(engine::Preferences::GetString(Key), "its level is gone");
    return std::nullopt;
  }
  return p;
}

LevelStageData* BoardResume::ArmSaved() {
  // Disarms an earlier position first, so a failed offer cannot leave it waiting for the next
  // deal.
  armed_.reset();
  std::optional<Position> p = Offer();
  if (!p) return nullptr;
  LevelStageData* level = DDataManager::GetLevel(p->StageID, p->LevelNum);
  armedText_ = engine::Preferences::GetString(Key);
  armed_ = std::move(p);
  return level;
}

bool BoardResume::ResumeSaved() {
  if (!Board || !History) return false;
  LevelStageData* level = ArmSaved();
  if (!level) return false;
  GlobalData::SharedInstance().CurrentPackageData = DDataManager::GetStageLevelConfigure(level->StageID);
  // The deal must reach OnHistoryChanged before PlayGame returns, because that is where
  // resumedLast_ gets its value.
  Board->PlayGame(level);
  return resumedLast_;
}

void BoardResume::OnHistoryChanged() {
  // One board with the cursor at 0 means a new deal: after an undo or redo the list is longer than
  // one.
  if (armed_ && History->States().size() == 1 && History->Cursor() == 0) {
    // The level's fresh deal stands: put the saved board in its place before it flies in.
    Position p = std::move(*armed_);
    // Disarmed before anything can fail, so a saved position gets one try and later deals of the
    // level start normally.
    armed_.reset();
    resumedLast_ = false;
    LevelStageData* level = Board->m_LevelData;
    if (!level || level->StageID != p.StageID || level->LevelNum != p.LevelNum) {
      Save();  // another level was chosen: it becomes the level in progress
      return;
    }
    if (!History->Restore(p.States, p.Cursor, p.UndoCount)) {
      KeepAside(armedText_, "its board does not fit the level");
      Save();  // the fresh deal becomes the level in progress
      return;
    }
    // Set after Restore and ahead of the Save below, so the text written at once already carries
    // the saved tool count and clock.
    level->useToolCount = p.UseToolCount;
    pendingClock_ = p.Clock;
    resumedLast_ = true;
    engine::Log::I("ResumeBoard: level {0} {1} resumed with {2} tiles", p.StageID, p.LevelNum + 1,
                   p.States[p.Cursor].size());
  }
  Save();
}

void BoardResume::SaveWhilePlaying() {
  // The pointers are compared with the shared instances before they are followed, which matters
  // while objects are being torn down. Before the game has started nothing is written, and the
  // text from the last step stands.
  if (Board && History && TileMapController::ShareInstance == Board && BoardHistory::ShareInstance == History &&
      Board->GameStarted() && !Board->TileUsedList.empty())
    Save();
}

void BoardResume::OnApplicationPause(bool paused) {
  if (paused) SaveWhilePlaying();
}

void BoardResume::OnApplicationQuit() { SaveWhilePlaying(); }

void BoardResume::Update() {
  if (!pendingClock_ || !Board || !Board->GameStarted()) return;
  // Both clocks are set, the game's and the HUD's, and the pending value is then dropped, so this
  // happens once per resume.
  GlobalData::SharedInstance().CurGameTime = static_cast<float>(*pendingClock_);
  UIHUD* hud = Board->UIHudPanel;
  if (!hud && UIManager::ShareInstance) hud = UIManager::ShareInstance->HUD;
  if (hud) hud->GameRunTime = static_cast<float>(*pendingClock_);
  pendingClock_.reset();
}
