#pragma once
// The analytics SDK of this desktop build: a local stand-in that appends every custom event as one
// JSON line {"name":..., "fields":{...}, "time":...} to "analytics_events.jsonl" in the profile
// folder, and every ad impression it is connected to as one line to "analytics_impressions.jsonl".
//
// Each line goes to the file in one append-mode write, so a program killed at any moment leaves
// whole lines only; a torn last line left by a power loss is cut off when the file is opened again.
// Events sent before Initialize wait in memory and are written by it. Without a folder (tests of
// other modules) the lines are kept in memory only.
#include <string>
#include <utility>
#include <vector>

class LocalAnalyticsSdk {
 public:
  using Fields = std::vector<std::pair<std::string, std::string>>;

  // Opens (creates) the event files in `folder`; empty keeps everything in memory. False when the
  // files cannot be opened (one error line; events then stay in memory).
  static bool Initialize(const std::string& folder);
  static bool IsInitialized();
  // One custom event; `fields` may be null (no fields).
  static void LogCustomEvent(const std::string& name, const Fields* fields);
  // Reports the ad SDK's impressions (revenue per ad) from now on; connecting twice is harmless.
  static void ConnectAdImpressions();

  // Every event line written or waiting so far in this run, in order (without line ends).
  static const std::vector<std::string>& EventLines();
  static const std::vector<std::string>& ImpressionLines();
  static std::string EventsPath();
  static std::string ImpressionsPath();
  // Closes the files and forgets everything.
  static void Reset();
};
