#pragma once
// The player record: the typed key-value store plus the stored level results and the per-day
// advertisement counters. It is written whole as one JSON document under the preferences key
// "MKey" by StoringData (player/storing_data.h).
//
// Level results are held through std::shared_ptr: a level that had a stored result when the
// catalogue was built is the very same object in the catalogue and here.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "catalogue/e_object_type.h"
#include "player/d_daily_ads_reward.h"
#include "player/d_tool_ads_per_day.h"
#include "player/gv_data.h"
#include "player/m_dict_data.h"

struct LevelStageData;

class MData : public GVData {
 public:
  std::vector<std::shared_ptr<LevelStageData>> List_Stage_Level_Save_Data;
  DDailyAdsReward DailyAdsReward;
  static constexpr const char* kToolAdsPerDayPrefix = "ToolAdsPerDay";
  MDictData<DToolAdsPerDay> DictToolAdsPerDay{kToolAdsPerDayPrefix};
  bool Ditry = false;  // cleared by every save; never set; not in the document

  MData();
  ~MData() override;

  // Logs "MData Init" and reads the per-tool entries of DictToolAdsPerDay. The dictionary's prefix
  // is set back to "ToolAdsPerDay" and its key list keeps only tool names (EObjectType members,
  // each once), whatever the document said, with one warning line when anything was dropped.
  void Init();
  void KeepToolAdsKeysToTools();

  // First stored result of (StageID, LevelNum), else null.
  std::shared_ptr<LevelStageData> GetLevelStageData(const std::string& StageID, int32_t LevelNum) const;
  // Highest LevelNum stored for the package; -1 when there is none.
  int32_t GetPackageMaxLevelNumber(const std::string& packageID) const;
  // Merges a level result: a first result is stored as a copy of d's LevelTime, StageID, LevelNum
  // and StarNum; afterwards stars only rise and times only fall. Returns whether anything changed.
  bool SaveLevelStageData(const LevelStageData& d);
  int32_t CalcTotalStar() const;

  // True (and "LastLoginDate" set to now, not saved) when the last login was on another day.
  bool LoginNewDay();
  // Asks the preferences store to flush.
  void SaveAll();
  void Clear() {}
  void DumpAchievement() {}

  // Daily coin video record.
  DDailyAdsReward& GetDailyAdsReward() { return DailyAdsReward; }
  void RecordDailyAdsReward();
  // Day roll-over of the coin record; returns whether it changed anything.
  bool UpdateDailyAdsReward();

  // Per-tool video counters. GetToolAdsPerDay creates and stores a missing entry; never null.
  DToolAdsPerDay* GetToolAdsPerDay(EObjectType eObject);
  void RecordToolAdsPerDay(EObjectType eObject);
  // Day roll-over of every tool entry; returns whether any changed.
  bool UpdateToolAdsCountPerDay();
};
