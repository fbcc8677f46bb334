/*
 * Holds the rules by which the player record changes: merging level results, counting videos per
 * day and resetting those counts on a new day. Level results, the login date and the coin counter
 * change in memory only and reach the store when the whole document is saved. The per-tool
 * counters differ: each change is also written at once under the tool's own preferences key. Init
 * must run after the document has been read, since it cleans the key list that came with it and
 * then loads the entries named there.
 */
#include "player/m_data.h"

#include <algorithm>
#include <climits>

#include "catalogue/level_stage_data.h"
#include "engine/log.h"
#include "engine/preferences.h"
#include "support/qz_helper.h"

MData::MData() = default;
MData::~MData() = default;

void MData::Init() {
  engine::Log::I("MData Init");
  // The cleaning comes first because InitData builds the preferences keys it reads from the prefix
  // and this list.
  KeepToolAdsKeysToTools();
  DictToolAdsPerDay.InitData();
}

void MData::KeepToolAdsKeysToTools() {
  // The prefix and the entry keys come from the document, and entries are written under them: a
  // damaged document must not make us write over other preferences ("MKey", its kept backups).
  auto& dict = DictToolAdsPerDay;
  // Compared before the next line overwrites it, so that a foreign prefix also leads to the
  // warning.
  bool changed = dict.StoreKey != kToolAdsPerDayPrefix;
  dict.StoreKey = kToolAdsPerDayPrefix;
  std::vector<std::string> kept;
  for (const std::string& k : dict.ListKey) {
    // Drops unknown names and repeats, keeping the first occurrence and the order: a tool, an
    // unknown name and the same tool again leave one entry.
    if (!EObjectTypeFromName(k) || std::find(kept.begin(), kept.end(), k) != kept.end()) {
      changed = true;
      continue;
    }
    kept.push_back(k);
  }
  dict.ListKey = std::move(kept);
  if (changed)
    engine::Log::W("MData Init: the per-tool counters named keys other than the tools; kept only the tools under \"{0}\"",
                   kToolAdsPerDayPrefix);
}

std::shared_ptr<LevelStageData> MData::GetLevelStageData(const std::string& StageID, int32_t LevelNum) const {
  for (const auto& r : List_Stage_Level_Save_Data)
    if (r->StageID == StageID && r->LevelNum == LevelNum) return r;
  return nullptr;
}

int32_t MData::GetPackageMaxLevelNumber(const std::string& packageID) const {
  int32_t best = -1;
  for (const auto& r : List_Stage_Level_Save_Data)
    if (r->StageID == packageID && r->LevelNum > best) best = r->LevelNum;
  return best;
}

// Stars and time are merged independently, so the stored pair may come from two different games: 2
// stars in 40 s followed by 3 stars in 55 s gives 3 stars in 40 s.
bool MData::SaveLevelStageData(const LevelStageData& d) {
  std::shared_ptr<LevelStageData> r = GetLevelStageData(d.StageID, d.LevelNum);
  if (!r) {
    auto stored = std::make_shared<LevelStageData>();
    stored->Copy(d);
    List_Stage_Level_Save_Data.push_back(std::move(stored));
    return true;
  }
  // The old star count is kept because StarNum may be overwritten before the final return compares
  // against it.
  int32_t s = r->StarNum;
  if (s < d.StarNum) r->StarNum = d.StarNum;
  if (r->LevelTime > d.LevelTime) {
    r->LevelTime = d.LevelTime;
    return true;
  }
  return s < d.StarNum;
}

int32_t MData::CalcTotalStar() const {
  // Wide, so that no count set in memory can wrap the sum; the result saturates.
  int64_t total = 0;
  for (const auto& r : List_Stage_Level_Save_Data) total += r->StarNum;
  return static_cast<int32_t>(std::clamp<int64_t>(total, INT32_MIN, INT32_MAX));
}

bool MData::LoginNewDay() {
  // One clock reading serves both the comparison and the stored date, so midnight cannot fall
  // between them.
  QZDateTime now = QZHelper::Now();
  int32_t n = QZHelper::ConvertDateTimeToLong(now);
  QZDateTime last = QZHelper::ConvertLongToDateTime(GetKeyValue<int32_t>("LastLoginDate", n));
  if (QZHelper::IsSameDay(now, last)) return false;
  SetKeyValue<int32_t>("LastLoginDate", n);
  return true;
}

void MData::SaveAll() { engine::Preferences::Save(); }

// Changes memory only; the caller has to save the document.
void MData::RecordDailyAdsReward() {
  DailyAdsReward.Value += 1;
  DailyAdsReward.Time = QZHelper::ConvertDateTimeToLong(QZHelper::Now());
}

bool MData::UpdateDailyAdsReward() {
  // A count without a time cannot be assigned to a day, so it is dropped.
  if (DailyAdsReward.Time == 0 && DailyAdsReward.Value != 0) {
    DailyAdsReward.Value = 0;
    return true;
  }
  if (QZHelper::IsSameDay(QZHelper::ConvertLongToDateTime(DailyAdsReward.Time), QZHelper::Now())) return false;
  // Also when both are 0 already: a profile that never watched a coin video is saved every launch.
  DailyAdsReward.Value = 0;
  DailyAdsReward.Time = 0;
  return true;
}

DToolAdsPerDay* MData::GetToolAdsPerDay(EObjectType eObject) {
  // Searched by the ObjectType inside the entry, not by key, since a stored entry may sit under
  // another tool's name.
  for (const std::string& k : DictToolAdsPerDay.ListKey) {
    DToolAdsPerDay* e = DictToolAdsPerDay.GetData(k);
    if (e && e->ObjectType == eObject) return e;
  }
  std::string key = EObjectTypeName(eObject);
  DToolAdsPerDay entry;
  entry.ObjectType = eObject;
  DictToolAdsPerDay.SaveData(key, entry);
  // Not null: SaveData has just listed the key and stored the entry. The pointer leads into a
  // std::map, so adding other entries does not invalidate it.
  return DictToolAdsPerDay.GetData(key);
}

void MData::RecordToolAdsPerDay(EObjectType eObject) {
  DToolAdsPerDay* e = GetToolAdsPerDay(eObject);
  e->Value += 1;
  e->Time = QZHelper::ConvertDateTimeToLong(QZHelper::Now());
  // Stored under the key it was found under (the tool's member name for every entry we create).
  std::string key = EObjectTypeName(eObject);
  // Entries are compared by address to find the key that holds this very object; saving under the
  // type's name instead could create a second entry for the tool.
  for (const std::string& k : DictToolAdsPerDay.ListKey)
    if (DictToolAdsPerDay.GetData(k) == e) {
      key = k;
      break;
    }
  DictToolAdsPerDay.SaveData(key, *e);
}

bool MData::UpdateToolAdsCountPerDay() {
  bool changed = false;
  QZDateTime now = QZHelper::Now();
  for (const std::string& k : DictToolAdsPerDay.ListKey) {
    DToolAdsPerDay* e = DictToolAdsPerDay.GetData(k);
    if (!e || QZHelper::IsSameDay(QZHelper::ConvertLongToDateTime(e->Time), now)) continue;
    e->Value = 0;
    e->Time = 0;
    // The key is already listed, so SaveData does not append to ListKey, which would invalidate
    // this loop.
    DictToolAdsPerDay.SaveData(k, *e);
    changed = true;
  }
  return changed;
}
