/*
 * Turns game happenings into named events and passes them to the registered analytics clients.
 * Most Event methods build a small dictionary and call Send, which logs the name if asked and
 * wraps the dictionary in a shared read-only object. TrackToAnalyticsClient then calls the clients
 * one after another. Scene begin and end go to the clients directly, without a dictionary.
 */
#include "services/qz_analytics.h"

#include <memory>
#include <utility>

#include "catalogue/d_package_configure.h"
#include "catalogue/e_object_type.h"
#include "catalogue/level_stage_data.h"
#include "engine/log.h"

void QZAnalytics::Awake() { ShareInstance = this; }

void QZAnalytics::OnDestroy() {
  // Clears the pointer only if it still names this object, so a facade that has since taken its
  // place stays reachable.
  if (ShareInstance == this) ShareInstance = nullptr;
}

void QZAnalytics::DebugLogString(const std::string& Event) {
  if (DebugLog) engine::Log::Plain('I', Event);
}

void QZAnalytics::TrackToAnalyticsClient(const std::string& EventNameMerge, const std::string& EventName,
                                         const Vornik::AnalyticsDictionaryPtr& dic) {
  // A copy of the list: a client may be removed while the event goes out.
  const auto clients = ListAnalytics;
  // Null entries in the list are skipped, so an empty slot doesn't stop the clients after it.
  for (Vornik::AnalyticsClient* client : clients)
    if (client) client->TrackCustomEvent(EventNameMerge, EventName, dic);
}

void QZAnalytics::Send(const std::string& name, Vornik::AnalyticsDictionary params) {
  DebugLogString(name);
  // The dictionary is moved into one shared const object: a client can keep the pointer after the
  // call, and no client can change what the next one reads.
  TrackToAnalyticsClient(name, name, std::make_shared<const Vornik::AnalyticsDictionary>(std::move(params)));
}

void QZAnalytics::Event_ClickTool(int toolType) {
  Send("ClickTool", {{"Tool", EObjectTypeName(static_cast<EObjectType>(toolType))}});
}

void QZAnalytics::Event_AdsTool(int toolType) {
  Send("AdsTool", {{"Tool", EObjectTypeName(static_cast<EObjectType>(toolType))}});
}

void QZAnalytics::Event_BuyTool(int toolType, int number) {
  // Parameter values are strings, so the number is sent as text: 3 goes out as "3".
  Send("BuyTool", {{"Tool", EObjectTypeName(static_cast<EObjectType>(toolType))}, {"Number", std::to_string(number)}});
}

void QZAnalytics::Event_PlayPackage(const DPackageConfigure* packageData) {
  if (!packageData) {
    engine::Log::W("QZAnalytics Package: no package");
    return;
  }
  Send("Package", {{"package", packageData->ID}});
}

void QZAnalytics::SendLevelEvent(const std::string& name, const DPackageConfigure* packageData,
                                 const LevelStageData* level) {
  // Both pointers are read below, so one null is enough to drop the event. The warning carries the
  // event name, which tells the three callers apart.
  if (!packageData || !level) {
    engine::Log::W("QZAnalytics {0}: no package or level", name);
    return;
  }
  Send(name, {{"package", packageData->ID}, {"level", std::to_string(level->LevelNum)}});
}

void QZAnalytics::Event_PlayPackageLevel(const DPackageConfigure* packageData, const LevelStageData* level) {
  SendLevelEvent("PackageLevel", packageData, level);
}

void QZAnalytics::Event_LevelPass(const DPackageConfigure* packageData, const LevelStageData* level) {
  SendLevelEvent("LevelPass", packageData, level);
}

void QZAnalytics::Event_LevelFailed(const DPackageConfigure* packageData, const LevelStageData* level) {
  SendLevelEvent("LevelFailed", packageData, level);
}

void QZAnalytics::EventShowRate() { Send("Rate", {}); }

void QZAnalytics::Event_HaveRestInterstitial() { Send("HaveRestAds", {}); }

void QZAnalytics::Event_Guide(const std::string& guidename) { Send("Guide", {{"GuideName", guidename}}); }

// Unlike Send, this passes an empty second name and a null dictionary, so a client has to test the
// dictionary before reading it.
void QZAnalytics::Event(const std::string& s) { TrackToAnalyticsClient(s, "", nullptr); }

void QZAnalytics::TrackSceneBegin(const std::string& SceneName) {
  // Iterates over a copy for the same reason as TrackToAnalyticsClient: a client may change
  // ListAnalytics during the call.
  const auto clients = ListAnalytics;
  for (Vornik::AnalyticsClient* client : clients)
    if (client) client->TrackSceneBegin(SceneName);
}

void QZAnalytics::TrackSceneEnd(const std::string& SceneName) {
  const auto clients = ListAnalytics;
  for (Vornik::AnalyticsClient* client : clients)
    if (client) client->TrackSceneEnd(SceneName);
}
