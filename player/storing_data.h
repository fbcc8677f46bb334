#pragma once
// Static facade of the player record MData (player/m_data.h): generic typed values, coins, tool
// stock, settings, stored level results, guide flags and the daily advertisement counters. Every
// change writes the whole record as one JSON document under the preferences key "MKey".
//
// Sections: record and hooks | generic values | start-up and settings | coins and tools |
// level results | flags and guides | daily counters.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <type_traits>

#include "catalogue/e_object_type.h"
#include "engine/log.h"
#include "player/m_data.h"

class AudioRegistrySettingSink;
class AudioSettingSink;
class Hashtable;
struct LevelStageData;

template <class T>
using SynServerData = std::function<void(const std::string& key, T value)>;

class StoringData {
 public:
  // ---- record and hooks
  static std::unique_ptr<MData> Data;  // loaded by LoadData at start-up
  static const std::string MKey;       // "MKey"
  // Preferences key under which an unreadable document is kept ("MKey_Broken", then
  // "MKey_Broken1", "MKey_Broken2", ... so that an earlier copy is never overwritten).
  static const std::string MKeyBrokenPrefix;
  static SynServerData<int32_t> Syn_int;
  static SynServerData<float> Syn_Float;
  static SynServerData<double> Syn_Double;
  static SynServerData<bool> Syn_Bool;
  static SynServerData<std::string> Syn_String;

  static int32_t TotalStar;
  // Payload of the static "Msg_ReflashTool" notice: "ReflashTool" = the changed stock's key.
  static std::shared_ptr<Hashtable> table;
  static const std::string Key_DailyAdsCoinIndex;  // "DailyAdsCoinIndex"
  static const std::string Key_DailyAdsCoinStamp;  // "DailyAdsCoinStamp"
  static const std::string Key_Red_Suffix;         // "Red_"

  // Audio services the settings go to; null while they do not exist.
  static AudioSettingSink* AudioManagerSink;
  static AudioRegistrySettingSink* AudioRegistrySink;

  // ---- generic values (T: bool, int32_t, std::string, float, double)
  template <class T>
  static T GetValue(const std::string& key, T defaultValue) {
    if (!Data) return defaultValue;
    return Data->GetKeyValue<T>(key, std::move(defaultValue));
  }
  template <class T>
  static T GetKeyValue(const std::string& Key, T defaultValue) {
    if (!Data) {
      engine::Log::E("GetKeyValue null!!!!");
      return defaultValue;
    }
    return Data->GetKeyValue<T>(Key, std::move(defaultValue));
  }
  // Stores the value, writes the document, then calls T's change hook when syn is true.
  template <class T>
  static void SetValue(const std::string& key, T value, bool syn) {
    if (!Data) return;
    Data->SetKeyValue<T>(key, value);
    SaveMData();
    if (syn) SynServer<T>(key, value);
  }
  template <class T>
  static void SetKeyValue(const std::string& Key, T Value, bool syn) {
    SetValue<T>(Key, std::move(Value), syn);
  }
  // A text literal is a string value: without these, T would be deduced as const char*, which
  // no table holds, and the value would silently be dropped (or read back as null).
  static std::string GetValue(const std::string& key, const char* defaultValue) {
    return GetValue<std::string>(key, defaultValue);
  }
  static std::string GetKeyValue(const std::string& Key, const char* defaultValue) {
    return GetKeyValue<std::string>(Key, defaultValue);
  }
  static void SetValue(const std::string& key, const char* value, bool syn) {
    SetValue<std::string>(key, value, syn);
  }
  static void SetKeyValue(const std::string& Key, const char* Value, bool syn) {
    SetValue<std::string>(Key, Value, syn);
  }
  template <class T>
  static void SynServer(const std::string& key, T value);
  // Serialises Data under "MKey" and clears Data->Ditry. No flush is requested.
  static void SaveMData();

  // ---- start-up and settings
  // Start-up load: reads "MKey" (a missing or empty text gives a new record; an unreadable one is
  // kept under a MKeyBrokenPrefix key, one error line, and a new record), Init, settings, total
  // stars and both day roll-overs (saving when either changed something).
  static void LoadData();
  static void ReflashSetting();
  // Logs, stores the bool setting under key (e.g. "Music", "Sound") and applies the settings.
  static void SetSettingValue(bool value, const std::string& key);

  // ---- coins and tools
  static int32_t GetCoin();
  // Adds c (clamped to 0..99999999), saves, posts "Key_UpdateCoin" on both centres when
  // notifacation is set and always "Key_UpdateRedManager" on the static centre. Returns the balance.
  static int32_t ChangeCoin(int32_t c, bool notifacation);
  static bool CoinEnough(int32_t v);
  // Stock under "Tool" + member name (default 3, at most 9999).
  static int32_t GetToolValue(EObjectType eTool);
  static int32_t ChangeToolValue(EObjectType eTool, int32_t c);

  // ---- level results
  static int32_t ReflashTotalStar();
  static int32_t GetTotalStar() { return TotalStar; }
  static std::shared_ptr<LevelStageData> GetLevelStageData(const std::string& StageID, int32_t LevelNum);
  static int32_t GetPackageMaxLevelNumber(const std::string& packageID);
  // Merges; when something changed, recomputes TotalStar and saves. Otherwise writes nothing.
  static void SaveLevelStageData(const LevelStageData& d);

  // ---- flags and guides
  static bool GetRemoveAds();
  static bool GetVIP();
  static bool IsVIP() { return false; }
  static bool ActiveRate() { return true; }
  static int32_t GetCompleteAchievementCount() { return 0; }
  static bool GetRedClick(const std::string& id);
  static void SetRedClick(const std::string& id);
  static bool IsCompleteGuide(int32_t guideIndex);
  static void CompleteGuie(int32_t guideIndex);
  static bool IsCompleteGuide2(const std::string& GuideName);
  static void CompleteGuie2(const std::string& GuideName);
  static bool IsCompleteToolGuide(const std::string& toolGuide);
  static void CompleteToolGuide(const std::string& toolGuide);

  // ---- daily counters
  static int32_t GetDailyAdsCoinIndex();
  static double GetDailyAdsCoinStamp();
  static double Record_DailyAdsCoin();
  static void ClearDailyAdsCoinStamp();
  static void UpdateDailyAds();
  // The live record. Without a loaded player record: a blank stand-in whose changes are not kept,
  // with one error line per run; callers that must know use FindDailyAdsReward.
  static DDailyAdsReward& GetDailyAdsReward();
  // The live record, or null while no player record is loaded.
  static DDailyAdsReward* FindDailyAdsReward();
  // Counts a watched coin video, saves and posts "Msg_DailyAdsRewardCalc" on the static centre.
  static void RecordDailyAdsReward();
  static DToolAdsPerDay* GetToolAdsPerDay(EObjectType eObject);
  static void RecordToolAdsPerDay(EObjectType eObject);
};

template <class T>
void StoringData::SynServer(const std::string& key, T value) {
  if constexpr (std::is_same_v<T, int32_t>) {
    if (Syn_int) Syn_int(key, value);
  } else if constexpr (std::is_same_v<T, float>) {
    if (Syn_Float) Syn_Float(key, value);
  } else if constexpr (std::is_same_v<T, double>) {
    if (Syn_Double) Syn_Double(key, value);
  } else if constexpr (std::is_same_v<T, bool>) {
    if (Syn_Bool) Syn_Bool(key, value);
  } else if constexpr (std::is_same_v<T, std::string>) {
    if (Syn_String) Syn_String(key, value);
  }
}
