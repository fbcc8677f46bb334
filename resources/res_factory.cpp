/*
 * Resource objects are made here from a name alone or from a name with an explicit type. Both
 * Create overloads run EnsureInit first, which fills the shared creator list and sets pool limits
 * while g_Init is off. The name-only path prefers the asset table's entry and falls back to
 * matching key prefixes, whereas the typed path picks the class straight from the enum. When
 * nothing fits, the error is logged and an empty ResPtr comes back.
 */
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
// While this is false, the next Create empties the creator list and registers the built-in
// creators again, so a custom creator lasts only until that rebuild.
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
  RegisterResCreate("Resources/", [](const std::string& n, eResType) -> IRes* { return InternalRes::Allocate(n); });
  RegisterResCreate("NetImage:", [](const std::string& n, eResType) -> IRes* { return NetImageRes::Allocate(n); });
  RegisterResCreate("HotUpdateRes:", [](const std::string& n, eResType) -> IRes* { return HotUpdateRes::Allocate(n); });
  for (const char* key : {"LocalAudioClip:", "LocalTexture:", "LocalText:", "LocalTextAsset:", "LocalSprite:"}) {
    RegisterResCreate(key, [](const std::string& n, eResType t) -> IRes* { return LocalRes::Allocate(n, t); });
  }
  // The most resources of each class kept for reuse.
  DAdodaDuda::SafeObjectPool<ABRes>::Instance().maxCacheCount(20);
  DAdodaDuda::SafeObjectPool<AssetRes>::Instance().maxCacheCount(40);
  DAdodaDuda::SafeObjectPool<InternalRes>::Instance().maxCacheCount(40);
  DAdodaDuda::SafeObjectPool<NetImageRes>::Instance().maxCacheCount(80);
  Log::I("Init[ResFactory]");
}

void ResFactory::ResetCreators() { g_Init = false; }

void ResFactory::RegisterResCreate(const std::string& key, Creator creator) {
  if (key.empty() || !creator) {
    Log::E("Register InValid Creator.");
    return;
  }
  // Appending matters because Create scans from the back: a later registration wins over an
  // earlier one whose key also fits.
  Creators().push_back({key, std::move(creator)});
}

void ResFactory::RegisterResCreateWarp(const ResCreateWrap* wrap) {
  if (!wrap) {
    Log::E("Register InValid Wrap.");
    return;
  }
  RegisterResCreate(wrap->key, wrap->creator);
}

ResPtr ResFactory::Create(const std::string& name) {
  EnsureInit();
  if (const DAdodaDuda::AssetData* data = DAdodaDuda::AssetDataTable::Instance().FindAssetData(name)) {
    // Type 0 is a bundle and 2 a scene; any other value is treated as an asset.
    switch (data->m_AssetType) {
      case 0: return ResPtr(ABRes::Allocate(name));
      case 2: return ResPtr(SceneRes::Allocate(name));
      default: return ResPtr(AssetRes::Allocate(name));
    }
  }
  auto& creators = Creators();
  for (auto it = creators.rbegin(); it != creators.rend(); ++it) {
    // The colon in the keys separates similar ones: for "LocalTexture:a.png" the key "LocalText:"
    // is compared with "LocalTextu" and fails, while "LocalTexture:" fits. A name shorter than the
    // key cannot match.
    if (name.compare(0, it->key.size(), it->key) == 0) return ResPtr(it->creator(name, ResUtil::getResTypeByName(name)));
  }
  Log::E("Not Find ResCreate For Res:" + name);
  return ResPtr();
}

ResPtr ResFactory::Create(const std::string& name, eResType assetType) {
  EnsureInit();
  switch (assetType) {
    case eResType::kAB: return ResPtr(ABRes::Allocate(name));
    case eResType::kABAsset: return ResPtr(AssetRes::Allocate(name));
    case eResType::kABScene: return ResPtr(SceneRes::Allocate(name));
    case eResType::kInternal: return ResPtr(InternalRes::Allocate(name));
    case eResType::kNetImageRes: return ResPtr(NetImageRes::Allocate(name));
    case eResType::kHotUpdateRes: return ResPtr(HotUpdateRes::Allocate(name));
    case eResType::kLocalSprite:
    case eResType::kLocalTexture:
    case eResType::kLocalText:
    case eResType::kLocalAudioClip:
    case eResType::kLocalTextAsset: return ResPtr(LocalRes::Allocate(name, assetType));
  }
  Log::E("Invalid assetType :" + std::to_string(static_cast<int>(assetType)));
  return ResPtr();
}
