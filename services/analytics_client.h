#pragma once
// Base of every analytics client. The base versions do nothing; a client overrides what its
// service records. Events are fire-and-forget: nothing comes back to the game.
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/component.h"

namespace Vornik {

// Event parameters: string keys to string values, in the order they were added. Null means "no
// parameters at all".
using AnalyticsDictionary = std::vector<std::pair<std::string, std::string>>;
using AnalyticsDictionaryPtr = std::shared_ptr<const AnalyticsDictionary>;

class AnalyticsClient : public engine::Component {
 public:
  bool ParemetesWithDictionary = false;  // part of the client's configuration; nothing reads it

  virtual void TrackSceneBegin(const std::string& /*SceneName*/) {}
  virtual void TrackSceneEnd(const std::string& /*SceneName*/) {}
  virtual void TrackLevelStart(const std::string& /*LevelName*/, int /*LevelIndex*/) {}
  virtual void TrackLevelWin(const std::string& /*LevelName*/, int /*LevelIndex*/) {}
  virtual void TrackLevelFailed(const std::string& /*LevelName*/, int /*LevelIndex*/) {}
  virtual void TrackLevelQuit(const std::string& /*LevelName*/, int /*LevelIndex*/) {}
  virtual void TrackVideoOffer(const std::string& /*Position*/) {}
  virtual void TrackVideoStart(const std::string& /*Position*/) {}
  virtual void TrackVideoComplete(const std::string& /*Position*/) {}
  virtual void TrackVideoSkip(const std::string& /*Position*/) {}
  virtual void TrackCustomEvent(const std::string& /*EventNameMerge*/, const std::string& /*EventName*/,
                                const AnalyticsDictionaryPtr& /*dict*/) {}
  virtual void TrackIAP(const std::string& /*value*/, const std::string& /*currency*/) {}
};

}  // namespace Vornik
