#pragma once
// The level in progress, kept so that it can be continued after quitting or after the program was
// killed: the level, the board (tiles, faces, cells), the undo history, the clock and the tools
// used. It is written to the preferences store under "ResumeBoard" after every step, undo and redo
// (and when the program quits or goes to the background during play), and saved at once (the store writes a temporary file and renames it, so a kill leaves the last
// position or the one before, never a torn one). A won board forgets it.
//
// A saved text that cannot be read, or whose board no longer fits its level, is kept aside under
// "ResumeBoardUnreadable" with one error line, and the level starts fresh.
//
// Text form, one item a line:
//   "mahjong-resume 1"
//   the package id
//   level number, clock (seconds), tools used, undos, history cursor, number of boards
//   each board: "S" and every tile as id,layer,order,row,col,lock — or, for a board that is the one
//   before with tiles taken away, "D" and the positions of the tiles taken away
//   "end" and a check number over everything before it
#include <cstdint>
#include <deque>
#include <optional>
#include <string>

#include "board/board_history.h"
#include "engine/component.h"

struct LevelStageData;
class TileMapController;
class UIHUD;

class BoardResume : public engine::Component {
 public:
  static inline BoardResume* ShareInstance = nullptr;
  static constexpr const char* Key = "ResumeBoard";
  static constexpr const char* KeptAsideKey = "ResumeBoardUnreadable";

  struct Position {
    std::string StageID;
    int32_t LevelNum = 0;
    int32_t Clock = 0;
    int32_t UseToolCount = 0;
    int32_t UndoCount = 0;
    size_t Cursor = 0;
    std::deque<BoardState> States;
    bool operator==(const Position&) const = default;
  };

  static std::string Encode(const Position& position);
  // Nothing for a text that is not a complete position.
  static std::optional<Position> Decode(const std::string& text);

  // The saved position. An unreadable one is kept aside (one error line) and nothing is returned.
  static std::optional<Position> Saved();
  static bool HasSaved();
  // Forgets the saved position.
  static void Forget();

  TileMapController* Board = nullptr;
  BoardHistory* History = nullptr;
  void Attach(TileMapController* board, BoardHistory* history);

  // The position of the level being played now (nothing outside a level).
  std::optional<Position> Current() const;
  // Writes the current position (or forgets it once the board is cleared).
  void Save();
  // Starts the saved level on its saved board: history, tools used and, once the tiles have landed,
  // the clock. False when there is none or its level is gone (nothing is played), or when its board
  // does not fit the level (the level starts fresh); the position is then kept aside.
  bool ResumeSaved();
  // The saved position when it can be offered (readable, its level still there); else nothing
  // (an unreadable one is kept aside).
  static std::optional<Position> Offer();
  // Makes the next deal of the saved level come back as the saved board, and returns that level
  // (null when there is nothing to resume). Play it through the screens as any level.
  LevelStageData* ArmSaved();

  void Awake() override;
  void Update() override;
  // Quitting or going to the background in the middle of a level keeps its clock as it stands.
  void OnApplicationPause(bool paused) override;
  void OnApplicationQuit() override;
  void OnDestroy() override;

 private:
  static void KeepAside(const std::string& text, const std::string& why);
  void OnHistoryChanged();
  void SaveWhilePlaying();
  std::optional<int32_t> pendingClock_;
  std::optional<Position> armed_;
  std::string armedText_;
  bool resumedLast_ = false;
};
