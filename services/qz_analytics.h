#pragma once
// The game's one analytics facade: each game happening becomes an event name with string
// parameters, handed to every client of ListAnalytics in order (the same dictionary object to all).
// Callers test ShareInstance and skip the call when it is null.
#include <string>
#include <vector>

#include "engine/component.h"
#include "services/analytics_client.h"

struct DPackageConfigure;
struct LevelStageData;

class QZAnalytics : public engine::Component {
 public:
  static inline QZAnalytics* ShareInstance = nullptr;  // set in Awake, cleared in OnDestroy

  bool DirectInEventName = true;  // kept in the configuration; both settings send the same
  bool DebugLog = false;          // log every event name before it is sent
  std::vector<Vornik::AnalyticsClient*> ListAnalytics;  // components of the scene, not owned

  void Awake() override;
  void OnDestroy() override;

  // Tool types are EObjectType values, sent as their member names ("Hint", "Bomb", ...).
  void Event_ClickTool(int toolType);
  void Event_AdsTool(int toolType);
  void Event_BuyTool(int toolType, int number);
  // The package and level being played; a null one is a caller error: logged, nothing sent.
  void Event_PlayPackage(const DPackageConfigure* packageData);
  void Event_PlayPackageLevel(const DPackageConfigure* packageData, const LevelStageData* level);
  void Event_LevelPass(const DPackageConfigure* packageData, const LevelStageData* level);
  void Event_LevelFailed(const DPackageConfigure* packageData, const LevelStageData* level);
  void EventShowRate();
  void Event_HaveRestInterstitial();
  void Event_Guide(const std::string& guidename);

  // An event without parameters.
  void Event(const std::string& s);
  void TrackSceneBegin(const std::string& SceneName);
  void TrackSceneEnd(const std::string& SceneName);
  void TrackToAnalyticsClient(const std::string& EventNameMerge, const std::string& EventName,
                              const Vornik::AnalyticsDictionaryPtr& dic);
  bool AnalyticsSwitch() const { return true; }
  void DebugLogString(const std::string& Event);

 private:
  void Send(const std::string& name, Vornik::AnalyticsDictionary params);
  void SendLevelEvent(const std::string& name, const DPackageConfigure* packageData, const LevelStageData* level);
};
