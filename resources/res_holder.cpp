/*
 * Shaders and other resources are held on one loader, and loaded shaders are indexed by asset
 * name. FindShader reads only that index, so it finds a shader only after its LoadAllShader
 * callback has run, while FindShaderByFileName asks the resource manager by resource name.
 */
#include "resources/res_holder.h"

#include "resources/log.h"
#include "resources/res_loader.h"
#include "resources/res_mgr.h"

using DAdodaDuda::Log;

ResHolder::ResHolder() : m_Loader(ResLoader::Allocate("ResHolder")) {}

ResHolder::~ResHolder() = default;

void ResHolder::AddRes(const std::string& name) {
  m_Loader->Add2Load(name);
  m_Loader->LoadSync();
}

void ResHolder::LoadAllShader(const std::vector<std::string>& names) {
  for (const auto& n : names) {
    m_Loader->Add2Load(n, [this](bool ok, IRes* res) {
      // Testing ok first means the asset is looked at only after a successful load.
      if (!ok || !res->asset() || res->asset()->kind() != ResObject::Kind::Shader) return;
      const std::string& key = res->asset()->name();
      // The first shader of a name stays; a later duplicate is only logged.
      if (m_ShaderMap.count(key)) {
        Log::W("Already all Shader:" + key);
        return;
      }
      m_ShaderMap[key] = res->asset();
    });
  }
  m_Loader->LoadAsync(nullptr);
}

ResObject* ResHolder::FindShader(const std::string& name) const {
  auto it = m_ShaderMap.find(name);
  return it == m_ShaderMap.end() ? nullptr : it->second;
}

ResObject* ShaderFinder::FindShaderByFileName(const std::string& name) {
  ResMgr* mgr = ResMgr::Existing();
  ResObject* shader = mgr ? mgr->GetAsset(name) : nullptr;
  if (!shader || shader->kind() != ResObject::Kind::Shader) {
    Log::E("Not Find Shader:" + name);
    return nullptr;
  }
  if (!shader->isSupported) {
    Log::E("Shader Not Support:" + name);
    return nullptr;
  }
  return shader;
}
