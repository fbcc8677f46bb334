#pragma once
// One keyed ad source of the mediation's configuration (kept for the scene; nothing looks it up).
#include <string>

class GVAdsBase;

struct GVAdsDataBase {
  std::string Key;
  GVAdsBase* Ads = nullptr;  // a component of the scene, not owned
};
