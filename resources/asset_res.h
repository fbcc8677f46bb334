#pragma once
// An asset out of its bundle (the bundle, found through the asset table, is its one dependency and
// must be loaded first), and a scene stored in a bundle.
#include "resources/abstract_res.h"

class AssetRes : public AbstractRes {
 public:
  static AssetRes* Allocate(const std::string& name) { return AllocateFromPool<AssetRes>(name); }
  void InitRes(const std::string& name) override;
  void Recycle2Cache() override { DAdodaDuda::SafeObjectPool<AssetRes>::Instance().Recycle(this); }
  void OnCacheReset() override {
    AbstractRes::OnCacheReset();
    m_ABArray.clear();
  }
  eResType resType() const override { return eResType::kABAsset; }
  const std::string& bundleName() const { return m_ABArray.empty() ? m_Empty : m_ABArray[0]; }

  bool LoadSync() override;
  void LoadAsync() override;
  std::vector<std::string> GetDependResList() override { return m_ABArray; }
  void AcceptLoaderStrategySync(ResLoader& loader, IResLoaderStrategy& strategy) override;
  void AcceptLoaderStrategyAsync(ResLoader& loader, IResLoaderStrategy& strategy) override;

 protected:
  engine::Routine DoLoadAsync() override;
  // The loaded bundle, or none with the error logged.
  AssetBundle* ReadyBundle();
  std::vector<std::string> m_ABArray;

 private:
  std::string m_Empty;
};

class SceneRes : public AssetRes {
 public:
  static SceneRes* Allocate(const std::string& name) { return AllocateFromPool<SceneRes>(name); }
  void Recycle2Cache() override { DAdodaDuda::SafeObjectPool<SceneRes>::Instance().Recycle(this); }
  eResType resType() const override { return eResType::kABScene; }
  // Only checks that the bundle is loaded; the scene itself is opened by whoever switches to it.
  bool LoadSync() override;

 protected:
  engine::Routine DoLoadAsync() override;
};
