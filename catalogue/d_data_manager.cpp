/*
 * Loads the configuration record at start-up and afterwards passes catalogue lookups down to its
 * packages and levels. Init has to come first, and inside it the player store is loaded before the
 * catalogue, which is joined to the stored results. While no record is loaded, the lookups return
 * null.
 */
#include "catalogue/d_data_manager.h"

#include "engine/json_mapper.h"
#include "engine/log.h"
#include "engine/resources.h"
#include "flow/gv_notification_delegate_center.h"
#include "player/storing_data.h"

std::unique_ptr<DDataConfigure> DDataManager::Data;

namespace {
constexpr const char* kConfigurePath = "Data/Data";
}

void DDataManager::Init() {
  engine::Log::I("#######DDataManager Init#######");
  Vornik::GVNotificationDelegateCenter::removeAllEventListener();
  StoringData::LoadData();
  // A second start-up replaces the catalogue; let go of the old packages in order.
  if (Data && Data->LevelData) Data->LevelData->Clear();
  // A failed load leaves Data null, even if an earlier start-up had filled it.
  Data = LoadConfigure();
  if (!Data) return;
  Data->LoadAllLevelConfigure();
}

std::unique_ptr<DDataConfigure> DDataManager::LoadConfigure() {
  std::optional<std::string> text = engine::Resources::LoadText(kConfigurePath);
  if (!text) {
    engine::Log::E("DDataManager: no configuration record at {0}", kConfigurePath);
    return nullptr;
  }
  // A text that is no JSON object gives no configuration; a field of the wrong type keeps its
  // default while the others are read.
  struct AnyObject {
    void Map(engine::JsonMapper&) {}
  } probe;
  // The probe maps no field, so this pass can fail only on the text as a whole. That separates a
  // broken text, which gives null, from a single bad field, which the second pass logs while
  // keeping the record.
  if (engine::JsonResult shape = engine::ReadJson(*text, probe); !shape.ok()) {
    engine::Log::E("DDataManager: configuration record {0} does not read: {1}", kConfigurePath, shape.error);
    return nullptr;
  }
  auto configure = std::make_unique<DDataConfigure>();
  if (engine::JsonResult result = engine::ReadJson(*text, *configure); !result.ok())
    engine::Log::E("DDataManager: configuration record {0}: {1}", kConfigurePath, result.error);
  return configure;
}

DPackageConfigure* DDataManager::GetStageLevelConfigure(const std::string& StageID) {
  if (!Data || !Data->LevelData) return nullptr;
  return Data->LevelData->GetStageLevelConfigure(StageID);
}

LevelStageData* DDataManager::GetLevel(const std::string& StageID, int32_t levelNum) {
  DPackageConfigure* package = GetStageLevelConfigure(StageID);
  return package ? package->GetLevel(levelNum) : nullptr;
}

// Searches by number within the current package: level 7 asks for level 8.
LevelStageData* DDataManager::GetNextLevel(const LevelStageData& currentLevel) {
  return GetLevel(currentLevel.StageID, currentLevel.LevelNum + 1);
}

const EObjectConfigure* DDataManager::GetObjectConfigure(EObjectType objectType) {
  return Data ? Data->GetObjectConfigure(objectType) : nullptr;
}

LevelStageData* DDataManager::GetFirstLevel() {
  // GetData gives a null pointer when no configuration is loaded, so Data needs no test of its own
  // here.
  DLevel* levels = GetData<DLevel*>("LevelData", nullptr);
  return levels ? levels->GetFirstLevel() : nullptr;
}

DPackageConfigure* DDataManager::GetPackgeDataFromLevelData(const LevelStageData& level) {
  DLevel* levels = GetData<DLevel*>("LevelData", nullptr);
  return levels ? levels->GetPackageDataFromLevelData(level) : nullptr;
}
