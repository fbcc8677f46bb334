#include "resources/res_factory.h"

#include "resources/ab_res.h"
#include "resources/asset_data_table.h"
#include "resources/asset_res.h"
#include "resources/hot_update_res.h"
#include "resources/internal_res.h"
#include "resources/log.h"
#include "resources/res_util.h"

using DAdodaDuda::Log;

namespace {
bool g_Init = false;
}

std::vector<ResFactory::ResCreateWrap>& ResFactory::Creators() {
  static std::vector<ResCreateWrap> creators;
  return creators;
}

void ResFactory::EnsureInit() {
  if (g_Init) return;
  g_Init = true;
  Creators().clear();
  RegisterResCreate("Resources/", [](const std::string& n, eResType) { return std::make_unique<InternalRes>(n); });
  RegisterResCreate("NetImage:", [](const std::string& n, eResType) { return std::make_unique<NetImageRes>(n); });
  RegisterResCreate("HotUpdateRes:", [](const std::string& n, eResType) { return std::make_unique<HotUpdateRes>(n); });
  for (const char* key : {"LocalAudioClip:", "LocalTexture:", "LocalText:", "LocalTextAsset:", "LocalSprite:"}) {
    RegisterResCreate(key, [](const std::string& n, eResType t) { return std::make_unique<LocalRes>(n, t); });
  }
  Log::I("Init[ResFactory]");
}

void ResFactory::ResetCreators() { g_Init = false; }

void ResFactory::RegisterResCreate(const std::string& key, Creator creator) {
  if (key.empty() || !creator) {
    Log::E("Register InValid Creator.");
    return;
  }
  Creators().push_back({key, std::move(creator)});
}

void ResFactory::RegisterResCreateWarp(const ResCreateWrap* wrap) {
  if (!wrap) {
    Log::E("Register InValid Wrap.");
    return;
  }
  RegisterResCreate(wrap->key, wrap->creator);
}

std::unique_ptr<IRes> ResFactory::Create(const std::string& name) {
  EnsureInit();
  if (const DAdodaDuda::AssetData* data = DAdodaDuda::AssetDataTable::Instance().FindAssetData(name)) {
    switch (data->m_AssetType) {
      case 0: return std::make_unique<ABRes>(name);
      case 2: return std::make_unique<SceneRes>(name);
      default: return std::make_unique<AssetRes>(name);
    }
  }
  auto& creators = Creators();
  for (auto it = creators.rbegin(); it != creators.rend(); ++it) {
    if (name.compare(0, it->key.size(), it->key) == 0) return it->creator(name, ResUtil::getResTypeByName(name));
  }
  Log::E("Not Find ResCreate For Res:" + name);
  return nullptr;
}

std::unique_ptr<IRes> ResFactory::Create(const std::string& name, eResType assetType) {
  EnsureInit();
  switch (assetType) {
    case eResType::kAB: return std::make_unique<ABRes>(name);
    case eResType::kABAsset: return std::make_unique<AssetRes>(name);
    case eResType::kABScene: return std::make_unique<SceneRes>(name);
    case eResType::kInternal: return std::make_unique<InternalRes>(name);
    case eResType::kNetImageRes: return std::make_unique<NetImageRes>(name);
    case eResType::kHotUpdateRes: return std::make_unique<HotUpdateRes>(name);
    case eResType::kLocalSprite:
    case eResType::kLocalTexture:
    case eResType::kLocalText:
    case eResType::kLocalAudioClip:
    case eResType::kLocalTextAsset: return std::make_unique<LocalRes>(name, assetType);
  }
  Log::E("Invalid assetType :" + std::to_string(static_cast<int>(assetType)));
  return nullptr;
}
