#pragma once
// A bundle, loaded from its file (the persistent copy when an update installed one, else the
// shipped one). Its dependencies are the bundles the asset table lists for it.
#include "resources/abstract_res.h"

class ABRes : public AbstractRes {
 public:
  static inline int32_t s_ActiveCount = 0;  // bundles currently loaded

  static ABRes* Allocate(const std::string& name) { return AllocateFromPool<ABRes>(name); }
  void InitRes(const std::string& name) override;
  void Recycle2Cache() override { DAdodaDuda::SafeObjectPool<ABRes>::Instance().Recycle(this); }
  void OnCacheReset() override;
  eResType resType() const override { return eResType::kAB; }
  AssetBundle* bundle() const { return static_cast<AssetBundle*>(m_Asset.get()); }

  bool LoadSync() override;
  void LoadAsync() override;
  bool UnloadImage(bool flag) override;
  std::vector<std::string> GetDependResList() override { return m_DependResList; }
  void OnReleaseRes() override;
  void AcceptLoaderStrategySync(ResLoader& loader, IResLoaderStrategy& strategy) override;
  void AcceptLoaderStrategyAsync(ResLoader& loader, IResLoaderStrategy& strategy) override;
  float CalculateProgress() const override { return 0; }

  bool m_UnloadFlag = true;

 protected:
  engine::Routine DoLoadAsync() override;

 private:
  void Loaded(std::unique_ptr<AssetBundle> b);
  std::vector<std::string> m_DependResList;
};
