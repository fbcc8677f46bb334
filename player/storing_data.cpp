/*
 * Keeps the whole player state in one in-memory record, Data, and passes reads and writes through
 * it. A write goes through SetValue, which changes the record, rewrites the stored document and
 * then calls the hook of the value's type; notices are posted last, so listeners read the new
 * state. LoadData has to run first: until then reads give their defaults and writes store nothing.
 * TotalStar is a cached sum, refreshed after a load and after a level merge that changed
 * something.
 */
#include "player/storing_data.h"

#include <algorithm>

#include "catalogue/level_stage_data.h"
#include "engine/preferences.h"
#include "flow/hashtable.h"
#include "flow/msg_event.h"
#include "player/audio_setting_sink.h"
#include "player/player_document.h"
#include "player/player_notices.h"
#include "support/qz_helper.h"

std::unique_ptr<MData> StoringData::Data;
const std::string StoringData::MKey = "MKey";
const std::string StoringData::MKeyBrokenPrefix = "MKey_Broken";
SynServerData<int32_t> StoringData::Syn_int;
SynServerData<float> StoringData::Syn_Float;
SynServerData<double> StoringData::Syn_Double;
SynServerData<bool> StoringData::Syn_Bool;
SynServerData<std::string> StoringData::Syn_String;
int32_t StoringData::TotalStar = 0;
// One table serves all tool notices and its entry is replaced on the next change, so a listener
// that needs the key later has to copy it.
std::shared_ptr<Hashtable> StoringData::table = std::make_shared<Hashtable>();
const std::string StoringData::Key_DailyAdsCoinIndex = "DailyAdsCoinIndex";
const std::string StoringData::Key_DailyAdsCoinStamp = "DailyAdsCoinStamp";
const std::string StoringData::Key_Red_Suffix = "Red_";
AudioSettingSink* StoringData::AudioManagerSink = nullptr;
AudioRegistrySettingSink* StoringData::AudioRegistrySink = nullptr;

namespace {

const char* TrueFalse(bool b) { return b ? "True" : "False"; }

// The first backup key that holds nothing yet, so that an earlier backup is never overwritten.
std::string FreeBrokenKey() {
  // The bare prefix is tried first, then numbered keys from 1 up. With "MKey_Broken" and
  // "MKey_Broken1" taken, the result is "MKey_Broken2".
  std::string key = StoringData::MKeyBrokenPrefix;
  for (int i = 1; engine::Preferences::HasKey(key); ++i) key = StoringData::MKeyBrokenPrefix + std::to_string(i);
  return key;
}

}  // namespace

void StoringData::SaveMData() {
  // Saving before the load must leave the stored document alone, so a missing record writes
  // nothing.
  if (!Data) return;
  engine::Preferences::SetString(MKey, PlayerDocument::Write(*Data));
  Data->Ditry = false;
}

void StoringData::LoadData() {
  engine::Log::I("#######StoringData LoadData#######");
  std::string text = engine::Preferences::GetString(MKey, "");
  // Read keeps the record's own values for missing fields, so it needs a fresh record to fill.
  // This also destroys the previous record: pointers and references into it must not be kept
  // across a load.
  Data = std::make_unique<MData>();
  if (!text.empty()) {
    engine::JsonResult r = PlayerDocument::Read(text, *Data);
    if (!r.ok()) {
      // Starting over must not cost the player the old document: the next save would write the new
      // record over it. Keep the text where nothing overwrites it.
      std::string backup = FreeBrokenKey();
      engine::Preferences::SetString(backup, text);
      engine::Log::E("StoringData LoadData: the player document under \"{0}\" does not read ({1}); kept it under \"{2}\" and started a new record",
                     MKey, r.error, backup);
      // Drops whatever the failed read may already have filled in, so that no half-read record is
      // used.
      Data = std::make_unique<MData>();
    }
  }
  Data->Init();
  ReflashSetting();
  ReflashTotalStar();
  // Both results are fetched before they are combined: calling the second inside the || would skip
  // its roll-over whenever the first returned true. One save then covers both.
  bool coinChanged = Data->UpdateDailyAdsReward();
  bool toolChanged = Data->UpdateToolAdsCountPerDay();
  if (coinChanged || toolChanged) SaveMData();
}

void StoringData::ReflashSetting() {
  bool music = GetValue<bool>("Music", true);
  bool sound = GetValue<bool>("Sound", true);
  GetValue<bool>("Vibrate", true);  // stored, has no effect
  engine::Log::I("ReflashSetting music:{0} sound:{1}", TrueFalse(music), TrueFalse(sound));
  // The sinks take a mute flag, hence the negation. A sink that is still null misses this call, so
  // the settings reach it only when this method runs again after it is set.
  if (AudioManagerSink) {
    AudioManagerSink->AllMusicMute(!music);
    AudioManagerSink->AllSoundMute(!sound);
  }
  if (AudioRegistrySink) {
    AudioRegistrySink->SetMuteMusic(!music);
    AudioRegistrySink->SetMuteSound(!sound);
    engine::Log::I("#####ReflashSetting Audio Music ###");
  }
}

void StoringData::SetSettingValue(bool value, const std::string& key) {
  engine::Log::I("SetSettingValue {0} {1}", key, TrueFalse(value));
  // Must come before ReflashSetting, which reads the values back from the record.
  SetValue<bool>(key, value, true);
  ReflashSetting();
}

int32_t StoringData::GetCoin() { return GetValue<int32_t>("Gold", 0); }

// c is a signed change, and a cost above the balance is not refused: 50 coins with c = -80 gives
// -30, clamped to 0. A caller that must not sell below the price asks CoinEnough first.
int32_t StoringData::ChangeCoin(int32_t c, bool notifacation) {
  int64_t v = int64_t{GetCoin()} + c;  // wide, so that two large numbers cannot wrap
  v = std::clamp<int64_t>(v, 0, 99999999);
  SetValue<int32_t>("Gold", static_cast<int32_t>(v), true);
  if (notifacation) PlayerNotices::PostCoinChanged();
  PlayerNotices::PostStatic(MsgEvent::Key_UpdateRedManager);
  return static_cast<int32_t>(v);
}

bool StoringData::CoinEnough(int32_t v) { return GetCoin() >= v; }

int32_t StoringData::GetToolValue(EObjectType eTool) {
  // A tool never stored counts as 3. The cap applies to the returned number only; the stored one
  // is not rewritten here.
  return std::min(GetKeyValue<int32_t>("Tool" + EObjectTypeName(eTool), 3), 9999);
}

int32_t StoringData::ChangeToolValue(EObjectType eTool, int32_t c) {
  std::string key = "Tool" + EObjectTypeName(eTool);
  int64_t v = int64_t{GetKeyValue<int32_t>(key, 3)} + c;
  // An unset stock with c = -5 gives 3 - 5 = -2, stored as 0. From then on the key exists and the
  // default of 3 no longer applies.
  v = std::clamp<int64_t>(v, 0, 9999);
  SetKeyValue<int32_t>(key, static_cast<int32_t>(v), true);
  SaveMData();
  table->Set("ReflashTool", key);
  PlayerNotices::PostStatic(MsgEvent::Msg_ReflashTool, table);
  return static_cast<int32_t>(v);
}

int32_t StoringData::ReflashTotalStar() {
  TotalStar = Data ? Data->CalcTotalStar() : 0;
  return TotalStar;
}

std::shared_ptr<LevelStageData> StoringData::GetLevelStageData(const std::string& StageID, int32_t LevelNum) {
  return Data ? Data->GetLevelStageData(StageID, LevelNum) : nullptr;
}

int32_t StoringData::GetPackageMaxLevelNumber(const std::string& packageID) {
  return Data ? Data->GetPackageMaxLevelNumber(packageID) : -1;
}

void StoringData::SaveLevelStageData(const LevelStageData& d) {
  if (!Data || !Data->SaveLevelStageData(d)) return;
  ReflashTotalStar();
  SaveMData();
}

// Either stored flag is enough, and "VIP" is looked up only when "RA" is not set. The stored flag
// counts here, not IsVIP, which is constantly false.
bool StoringData::GetRemoveAds() { return GetKeyValue<bool>("RA", false) ? true : GetVIP(); }
bool StoringData::GetVIP() { return GetKeyValue<bool>("VIP", false); }

bool StoringData::GetRedClick(const std::string& id) { return GetValue<bool>(Key_Red_Suffix + id, false); }

void StoringData::SetRedClick(const std::string& id) {
  SetValue<bool>(Key_Red_Suffix + id, true, true);
  PlayerNotices::PostStatic(MsgEvent::Key_UpdateRedManager);
}

bool StoringData::IsCompleteGuide(int32_t guideIndex) {
  return GetValue<bool>("guide" + std::to_string(guideIndex), false);
}
void StoringData::CompleteGuie(int32_t guideIndex) {
  SetValue<bool>("guide" + std::to_string(guideIndex), true, true);
  SaveMData();
}
bool StoringData::IsCompleteGuide2(const std::string& GuideName) { return GetValue<bool>("guide2" + GuideName, false); }
void StoringData::CompleteGuie2(const std::string& GuideName) {
  SetValue<bool>("guide2" + GuideName, true, true);
  SaveMData();
}
bool StoringData::IsCompleteToolGuide(const std::string& toolGuide) { return GetValue<bool>("TG" + toolGuide, false); }
void StoringData::CompleteToolGuide(const std::string& toolGuide) {
  SetValue<bool>("TG" + toolGuide, true, true);
  SaveMData();
}

int32_t StoringData::GetDailyAdsCoinIndex() { return GetValue<int32_t>(Key_DailyAdsCoinIndex, 0); }
double StoringData::GetDailyAdsCoinStamp() { return GetValue<double>(Key_DailyAdsCoinStamp, 0); }

// Raises the count by one with no upper limit here, then stamps it. The returned stamp is the very
// value stored, so the caller need not read the clock again.
double StoringData::Record_DailyAdsCoin() {
  SetValue<int32_t>(Key_DailyAdsCoinIndex, GetDailyAdsCoinIndex() + 1, true);
  double stamp = QZHelper::GetDateTimeStampDouble();
  SetValue<double>(Key_DailyAdsCoinStamp, stamp, true);
  return stamp;
}

void StoringData::ClearDailyAdsCoinStamp() { SetValue<double>(Key_DailyAdsCoinStamp, 0.0, true); }

void StoringData::UpdateDailyAds() {
  double stamp = GetDailyAdsCoinStamp();
  // A negative stamp skips the reset; 0, the value of a new or cleared counter, is compared like
  // any other. Count and stamp go back to 0 together. LoadData does not call this, so an old count
  // stays until someone does.
  if (stamp >= 0 && !QZHelper::CompareStampToToday(stamp)) {
    SetValue<int32_t>(Key_DailyAdsCoinIndex, 0, true);
    SetValue<double>(Key_DailyAdsCoinStamp, 0.0, true);
  }
}

DDailyAdsReward& StoringData::GetDailyAdsReward() {
  static DDailyAdsReward none;  // only before the start-up load
  static bool told = false;
  if (!Data) {
    if (!told) {
      engine::Log::E("StoringData GetDailyAdsReward: no player record is loaded; changes to this record are not kept");
      told = true;
    }
    none = {};
    return none;
  }
  return Data->GetDailyAdsReward();
}

DDailyAdsReward* StoringData::FindDailyAdsReward() { return Data ? &Data->GetDailyAdsReward() : nullptr; }

void StoringData::RecordDailyAdsReward() {
  if (!Data) return;
  Data->RecordDailyAdsReward();
  // Saved before the notice goes out, so listeners react to a record that has already been
  // written.
  SaveMData();
  PlayerNotices::PostStatic(MsgEvent::Msg_DailyAdsRewardCalc);
}

DToolAdsPerDay* StoringData::GetToolAdsPerDay(EObjectType eObject) {
  return Data ? Data->GetToolAdsPerDay(eObject) : nullptr;
}

void StoringData::RecordToolAdsPerDay(EObjectType eObject) {
  if (!Data) return;
  Data->RecordToolAdsPerDay(eObject);
  SaveMData();
}
