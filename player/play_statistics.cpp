/*
 * Keeps play counters as small JSON records in the preferences store, with no copy held in memory
 * between calls. A change reads a record, applies a function to it and writes it back, once for
 * the level and once for the total. The key of the game in progress ties the calls together:
 * GameStarted sets it, GameFinished requires and removes it, and a start that still finds one
 * settles the abandoned game first. Because that key is in the store too, an unfinished game can
 * be recognised after a restart.
 */
#include "player/play_statistics.h"

#include <algorithm>
#include <cmath>

#include "catalogue/level_stage_data.h"
#include "engine/json_mapper.h"
#include "engine/log.h"
#include "engine/preferences.h"

namespace {

// An absent key gives a zero record and writes nothing.
PlayStatisticsRecord Read(const std::string& key) {
  PlayStatisticsRecord r;
  if (!engine::Preferences::HasKey(key)) return r;
  const std::string text = engine::Preferences::GetString(key);
  engine::JsonResult result = engine::ReadJson(text, r);
  if (!result.ok()) {
    // Kept aside for whoever wants to look at it; the statistics go on from zero.
    engine::Log::E("Statistics under {0} could not be read ({1}); kept under {0}_Unreadable", key, result.error);
    engine::Preferences::SetString(key + "_Unreadable", text);
    r = PlayStatisticsRecord{};
    // Zeros replace the unreadable text at once, so the next read neither logs again nor
    // overwrites the copy set aside.
    engine::Preferences::SetString(key, engine::WriteJson(r));
  }
  // Counters never go below zero, whatever the file says.
  for (int32_t* v : {&r.Played, &r.Won, &r.Failed, &r.ToolsUsed, &r.WinsWithoutTools, &r.CurrentStreak, &r.BestStreak})
    *v = std::max(*v, 0);
  // Written as a negated comparison so that NaN, for which >= is false, is reset too.
  if (!(r.BestTime >= 0)) r.BestTime = 0;
  if (!(r.TotalWinTime >= 0)) r.TotalWinTime = 0;
  return r;
}

void Write(const std::string& key, const PlayStatisticsRecord& r) { engine::Preferences::SetString(key, engine::WriteJson(r)); }

template <class F>
void Update(const std::string& key, F&& change) {
  PlayStatisticsRecord r = Read(key);
  change(r);
  Write(key, r);
}

std::string KeyOf(const LevelStageData& level) { return PlayStatistics::LevelKey(level.StageID, level.LevelNum); }

void BreakStreak(PlayStatisticsRecord& r) { r.CurrentStreak = 0; }

}  // namespace

float PlayStatisticsRecord::MeanTime() const {
  return Won > 0 ? static_cast<float>(TotalWinTime / Won) : 0.0f;
}

// Rounds to the nearest whole: 2 wins in 3 games give 67. A game in progress already counts as
// played and lowers the figure until it is won.
int32_t PlayStatisticsRecord::WinPercent() const {
  return Played > 0 ? static_cast<int32_t>(std::lround(100.0 * Won / Played)) : 0;
}

void PlayStatisticsRecord::Map(engine::JsonMapper& m) {
  m.Field("Played", Played);
  m.Field("Won", Won);
  m.Field("Failed", Failed);
  m.Field("BestTime", BestTime);
  m.Field("TotalWinTime", TotalWinTime);
  m.Field("ToolsUsed", ToolsUsed);
  m.Field("WinsWithoutTools", WinsWithoutTools);
  m.Field("CurrentStreak", CurrentStreak);
  m.Field("BestStreak", BestStreak);
}

std::string PlayStatistics::LevelKey(const std::string& stageID, int32_t levelNum) {
  return Key_Prefix + stageID + "_" + std::to_string(levelNum);
}

PlayStatisticsRecord PlayStatistics::Total() { return Read(Key_Total); }

PlayStatisticsRecord PlayStatistics::Level(const std::string& stageID, int32_t levelNum) {
  return Read(LevelKey(stageID, levelNum));
}

std::string PlayStatistics::OpenGame() { return engine::Preferences::GetString(Key_Open); }

void PlayStatistics::SettleUnfinished() {
  const std::string open = OpenGame();
  if (open.empty()) return;
  // The open key is itself the level's record key, so no level object is needed here.
  Update(open, BreakStreak);
  Update(Key_Total, BreakStreak);
  engine::Preferences::DeleteKey(Key_Open);
}

void PlayStatistics::GameStarted(const LevelStageData& level) {
  // Must precede the new open key, which would otherwise replace the abandoned game's key before
  // its streaks were broken. Restarting the same level settles it as well.
  SettleUnfinished();
  const std::string key = KeyOf(level);
  auto played = [](PlayStatisticsRecord& r) { ++r.Played; };
  Update(key, played);
  Update(Key_Total, played);
  engine::Preferences::SetString(Key_Open, key);
}

void PlayStatistics::GameResumed(const LevelStageData& level) {
  // With no game open, or one of another level, the resumed game is counted as a new start.
  if (OpenGame() == KeyOf(level)) return;
  GameStarted(level);
}

bool PlayStatistics::GameFinished(const LevelStageData& level, bool won, float seconds, int32_t toolsUsed) {
  const std::string key = KeyOf(level);
  if (OpenGame() != key) return false;
  // Removed before counting, so a repeated call for the same result fails the check above.
  engine::Preferences::DeleteKey(Key_Open);
  // A NaN or infinity added to TotalWinTime would spoil the sum for good.
  if (!std::isfinite(seconds) || seconds < 0) seconds = 0;
  toolsUsed = std::max(toolsUsed, 0);
  auto finish = [&](PlayStatisticsRecord& r) {
    r.ToolsUsed += toolsUsed;
    if (!won) {
      ++r.Failed;
      BreakStreak(r);
      return;
    }
    ++r.Won;
    r.TotalWinTime += seconds;
    // Won is already incremented, so 1 means the first win. Without that case the initial BestTime
    // of 0 could never be beaten.
    if (r.Won == 1 || seconds < r.BestTime) r.BestTime = seconds;
    if (toolsUsed == 0) {
      ++r.WinsWithoutTools;
      // The streak is incremented inside the call, so the best is compared with the new value: 3
      // and 3 become 4 and 4.
      r.BestStreak = std::max(r.BestStreak, ++r.CurrentStreak);
    } else {
      BreakStreak(r);
    }
  };
  // The function judges each record by its own contents: a level's first win need not be the first
  // overall, and the two streaks differ.
  Update(key, finish);
  Update(Key_Total, finish);
  return true;
}
