#pragma once
// Play statistics, per level and over all levels: games played, won and failed, the fastest and the
// mean winning time, tools used, and the current and best streak of wins without tools.
//
// Kept in the preferences store, one JSON record a key (written with the store's next flush):
//   "PlayStats_Total"                     all levels
//   "PlayStats_" + StageID + "_" + LevelNum   one level
//   "PlayStats_Open"                      StageID + "_" + LevelNum of the game in progress, if any
// A record that cannot be read is kept under its key + "_Unreadable" and counting starts again
// from zero, with one error line.
//
// Rules:
// - A game is played when its board has been dealt (GameStarted).
// - It ends won or failed on the result screen (GameFinished). A win adds its time and its tools;
//   a win without tools extends both streaks (the level's and the total), any other end breaks them.
// - A game left unfinished (another game starts instead of it, also after the program was ended)
//   counts as played, neither won nor failed, and breaks the streaks. A game continued where it
//   was left (GameResumed) is the same game, not a new one.
// - Tools used count the tools of games that reached the result screen.
#include <cstdint>
#include <string>

namespace engine {
class JsonMapper;
}
struct LevelStageData;

struct PlayStatisticsRecord {
  int32_t Played = 0;
  int32_t Won = 0;
  int32_t Failed = 0;
  float BestTime = 0;         // seconds of the fastest win (meaningful when Won > 0)
  double TotalWinTime = 0;    // seconds summed over the wins
  int32_t ToolsUsed = 0;
  int32_t WinsWithoutTools = 0;
  int32_t CurrentStreak = 0;  // wins without tools in a row, up to the latest game
  int32_t BestStreak = 0;

  // Seconds of the mean win; 0 without wins.
  float MeanTime() const;
  // Whole percent of won games among those played; 0 when none was played.
  int32_t WinPercent() const;

  void Map(engine::JsonMapper& m);
};

class PlayStatistics {
 public:
  static inline const std::string Key_Prefix = "PlayStats_";
  static inline const std::string Key_Total = "PlayStats_Total";
  static inline const std::string Key_Open = "PlayStats_Open";

  static std::string LevelKey(const std::string& stageID, int32_t levelNum);

  static PlayStatisticsRecord Total();
  static PlayStatisticsRecord Level(const std::string& stageID, int32_t levelNum);

  // A game of `level` has started on a newly dealt board.
  static void GameStarted(const LevelStageData& level);
  // The saved position of `level` is played on: the game in progress goes on.
  static void GameResumed(const LevelStageData& level);
  // The result screen of `level`: won or failed after `seconds`, with `toolsUsed` tools. Ignored
  // (false) when no game of that level is in progress, so a result shown twice counts once.
  static bool GameFinished(const LevelStageData& level, bool won, float seconds, int32_t toolsUsed);

  // The level key of the game in progress, empty when none.
  static std::string OpenGame();

 private:
  static void SettleUnfinished();
};
