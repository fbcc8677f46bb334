#pragma once
// The client side of the resource manager: a loader collects the names a user needs (with their
// dependencies first), holds one reference on each, loads them synchronously or asynchronously and
// releases them together. Loaders are pooled: Allocate takes one, Recycle2Cache gives it back.
#include <functional>
#include <list>
#include <memory>
#include <string>
#include <vector>

#include "resources/abstract_res.h"
#include "support/t_singleton.h"

class ABRes;
class AssetRes;
class InternalRes;

class IResLoaderStrategy {
 public:
  virtual ~IResLoaderStrategy() = default;
  virtual void OnAllTaskFinish(ResLoader&) {}
  virtual void OnSyncLoadFinish(ResLoader&, InternalRes*) {}
  virtual void OnSyncLoadFinish(ResLoader&, AssetRes*) {}
  virtual void OnSyncLoadFinish(ResLoader&, ABRes*) {}
  virtual void OnSyncLoadFinish(ResLoader&, IRes*) {}
  virtual void OnAsyncLoadFinish(ResLoader&, InternalRes*) {}
  virtual void OnAsyncLoadFinish(ResLoader&, AssetRes*) {}
  virtual void OnAsyncLoadFinish(ResLoader&, ABRes*) {}
  virtual void OnAsyncLoadFinish(ResLoader&, IRes*) {}
};

class DefaultLoaderStrategy : public IResLoaderStrategy {};

// Loads every asset of a finished bundle with the same loader.
class UILoaderStrategy : public IResLoaderStrategy, public TSingleton<UILoaderStrategy> {
 public:
  void OnSyncLoadFinish(ResLoader& loader, ABRes* res) override;
  void OnAsyncLoadFinish(ResLoader& loader, ABRes* res) override;
  using IResLoaderStrategy::OnAsyncLoadFinish;
  using IResLoaderStrategy::OnSyncLoadFinish;
  void OnSingletonInit() override {}

 private:
  void AddBundleAssets(ResLoader& loader, ABRes* res);
};

class ResLoader {
 public:
  using Listener = std::function<void()>;

  static ResLoader* Allocate(const std::string& name, IResLoaderStrategy* strategy = nullptr);
  static int activeResLoaderCount();
  static void DumpAllResLoaderState();

  bool Add2Load(const std::string& name, ResListener listener = nullptr, bool lastOrder = true);
  bool Add2Load(const std::string& name, eResType type, ResListener listener, bool lastOrder = true);
  void Add2Load(const std::vector<std::string>& names);
  void LoadSync();
  ResObject* LoadSync(const std::string& name);
  void LoadAsync(Listener listener = nullptr);
  void ReleaseRes(const std::string& name);
  void ReleaseRes(const std::vector<std::string>& names);
  void ReleaseAllRes();
  void UnloadImage(bool flag);
  bool IsAllResLoadSuccess() const;
  float progress() const;
  void SetStrategy(IResLoaderStrategy* strategy);
  // Releases everything and gives the loader back to its pool; the pointer is not to be used after.
  void Recycle2Cache();
  void Dispose() { Recycle2Cache(); }
  void Dump() const;

  const std::string& name() const { return m_LoaderName; }
  const std::vector<IRes*>& heldRes() const { return m_ResArray; }
  int loadingCount() const { return m_LoadingCount; }
  // Drops every pointer to resources without touching them (their manager is gone).
  void ForgetHeld();

 private:
  ResLoader() = default;
  ~ResLoader() = default;

  bool Add(IRes* res, ResListener listener, bool lastOrder);
  IRes* FindHeld(const std::string& name) const;
  void Remember(IRes* res, int id);
  void RemoveRecords(IRes* res);
  void RemoveAllRecords();
  void DoLoadAsync();
  bool DependFailed(IRes* res) const;
  void OnResLoadFinish(bool result, IRes* res);
  void FinishAll();

  std::vector<IRes*> m_ResArray;
  std::list<IRes*> m_WaitLoadList;
  Listener m_Listener;
  IResLoaderStrategy* m_Strategy = nullptr;
  bool m_CacheFlag = false;
  int m_LoadingCount = 0;
  std::list<std::pair<IRes*, int>> m_CallbackRecardList;
  std::string m_LoaderName;
  bool m_InPass = false, m_PassAgain = false;
  std::vector<IRes*> m_StartedHere;  // resources whose loader listener is this loader's
};
