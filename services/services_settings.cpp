/*
 * Fills a ServicesSettings by layering JSON documents over the defaults built into the struct.
 * Load applies the resource text and then the profile file, both through ApplyJson, so the later
 * document wins key by key. Read and ReadUnit leave the target alone when a key is absent, which
 * is what lets an override name just a few values.
 */
#include "services/services_settings.h"

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

#include "engine/log.h"
#include "engine/preferences.h"
#include "engine/resources.h"

namespace {

using Json = nlohmann::json;

// Missing and null both mean "keep the current value". A value of an incompatible type makes get
// throw, and ApplyJson turns that into its error result.
template <class T>
void Read(const Json& j, const char* key, T& out) {
  auto it = j.find(key);
  if (it == j.end() || it->is_null()) return;
  out = it->get<T>();
}

void ReadUnit(const Json& j, const char* key, LocalAdUnitSettings& u) {
  auto it = j.find(key);
  if (it == j.end() || !it->is_object()) return;
  Read(*it, "Id", u.Id);
  Read(*it, "LoadSeconds", u.LoadSeconds);
  Read(*it, "FillRate", u.FillRate);
  Read(*it, "FailLoads", u.FailLoads);
  Read(*it, "FailDisplays", u.FailDisplays);
}

}  // namespace

bool ServicesSettings::ApplyJson(const std::string& text, ServicesSettings& s, std::string* error) {
  try {
    const Json doc = Json::parse(text);
    // Valid JSON such as [1, 2] parses but has no keys to look up, so it is rejected here, before
    // any field is written.
    if (!doc.is_object()) throw std::runtime_error("the document is not an object");
    // A section that is absent or not an object is skipped without an error; the document still
    // counts as applied.
    if (auto it = doc.find("Ads"); it != doc.end() && it->is_object()) {
      const Json& a = *it;
      Read(a, "SdkKey", s.Ads.SdkKey);
      Read(a, "DebugLog", s.AdsDebugLog);
      Read(a, "FirstInterstitialInterval", s.FirstInterstitialInterval);
      Read(a, "RetainInterstitialInterval", s.RetainInterstitialInterval);
      Read(a, "CountDownToZero", s.CountDownToZero);
      Read(a, "Preview", s.Preview);
      Read(a, "InitSeconds", s.Ads.InitSeconds);
      Read(a, "InterstitialSeconds", s.Ads.InterstitialSeconds);
      Read(a, "RewardSeconds", s.Ads.RewardSeconds);
      Read(a, "Revenue", s.Ads.Revenue);
      Read(a, "Seed", s.Ads.Seed);
      ReadUnit(a, "Banner", s.Ads.Banner);
      ReadUnit(a, "Interstitial", s.Ads.Interstitial);
      ReadUnit(a, "Rewarded", s.Ads.Rewarded);
    }
    if (auto it = doc.find("Analytics"); it != doc.end() && it->is_object()) Read(*it, "DebugLog", s.AnalyticsDebugLog);
    if (auto it = doc.find("Review"); it != doc.end() && it->is_object()) {
      Read(*it, "PackageIdentifier", s.PackageIdentifier);
      Read(*it, "PrepareSeconds", s.ReviewPrepareSeconds);
    }
    return true;
  } catch (const std::exception& e) {
    if (error) *error = e.what();
    return false;
  }
}

// If the resource text sets RetainInterstitialInterval to 30 and services.json holds only a
// Preview, the result has both.
ServicesSettings ServicesSettings::Load() {
  ServicesSettings s;
  std::string error;
  if (auto text = engine::Resources::LoadText("Services/Services")) {
    if (!ApplyJson(*text, s, &error)) engine::Log::E("Services/Services: {0}", error);
  } else {
    engine::Log::W("Services/Services is missing: ads stay off");
  }
  const std::string folder = engine::Preferences::Folder();
  // With an empty folder the path would shrink to a bare "services.json" in the working directory,
  // so the override is skipped.
  if (!folder.empty()) {
    const std::filesystem::path path = std::filesystem::path(folder) / "services.json";
    std::ifstream in(path);
    // The override is optional, so failing to open it is not logged.
    if (in) {
      std::stringstream text;
      text << in.rdbuf();
      if (!ApplyJson(text.str(), s, &error)) engine::Log::E("{0}: {1}", path.string(), error);
    }
  }
  return s;
}
