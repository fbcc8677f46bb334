#pragma once
// Reference-counted resources. Every resource has a name, a state and, once ready, an asset; users
// register listeners that are called once with the result of the load, the loader loading it has
// one listener of its own. Listener registrations are named by the id they return.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/routine.h"
#include "resources/res_object.h"
#include "resources/res_types.h"
#include "support/i_cache_able.h"
#include "support/safe_object_pool.h"

class IRes;
class ResLoader;
class IResLoaderStrategy;

namespace DAdodaDuda {

class RefCounter {
 public:
  virtual ~RefCounter() = default;
  virtual int32_t refCount() const { return m_RefCount; }
  virtual void AddRef() { ++m_RefCount; }
  // Calls OnZeroRef when the count goes from 1 to 0.
  virtual void SubRef() {
    if (m_RefCount <= 0) return;
    if (--m_RefCount == 0) OnZeroRef();
  }
  virtual void OnZeroRef() {}

 protected:
  int32_t m_RefCount = 0;
};

}  // namespace DAdodaDuda

using ResListener = std::function<void(bool result, IRes* res)>;

// A load that runs as a resumable routine of the resource manager; the routine calls finish when
// it ends.
class IRoutineTask {
 public:
  virtual ~IRoutineTask() = default;
  virtual engine::Routine StartRoutineTask(std::function<void()> finishCallback) = 0;
};

class IRes : public DAdodaDuda::RefCounter, public IRoutineTask {
 public:
  virtual const std::string& name() const = 0;
  virtual eResState resState() const = 0;
  virtual void resState(eResState state) = 0;
  virtual ResObject* asset() const = 0;
  virtual void asset(std::unique_ptr<ResObject> a) = 0;
  virtual ResObject* rawAsset() const { return nullptr; }
  virtual float progress() const = 0;
  virtual int RegisteResListener(ResListener listener) = 0;
  virtual void UnRegisteResListener(int id) = 0;
  virtual void LoaderRegisteListener(ResListener listener) = 0;
  virtual void LoaderUnRegisteListener() = 0;
  virtual bool UnloadImage(bool flag) = 0;
  virtual bool LoadSync() = 0;
  virtual void LoadAsync() = 0;
  virtual std::vector<std::string> GetDependResList() = 0;
  virtual bool IsDependResLoadFinish() = 0;
  virtual bool ReleaseRes() = 0;
  virtual void AcceptLoaderStrategySync(ResLoader& loader, IResLoaderStrategy& strategy);
  virtual void AcceptLoaderStrategyAsync(ResLoader& loader, IResLoaderStrategy& strategy);
  virtual eResType resType() const = 0;
  // Back to the pool of its class (see ResPtr).
  virtual void Recycle2Cache() = 0;
};

// Resources come from the pool of their class and go back to it: the manager owns them through
// this pointer, whose deleter recycles.
struct ResRecycler {
  void operator()(IRes* r) const {
    if (r) r->Recycle2Cache();
  }
};
using ResPtr = std::unique_ptr<IRes, ResRecycler>;

class AbstractRes : public IRes, public DAdodaDuda::ICacheAble {
 public:
  AbstractRes() = default;

  // A resource of class T for the name, from T's pool.
  template <class T>
  static T* AllocateFromPool(const std::string& name) {
    T* r = DAdodaDuda::SafeObjectPool<T>::Instance().Allocate();
    if (r) r->InitRes(name);
    return r;
  }
  // Sets the name and what follows from it (dependencies, addresses).
  virtual void InitRes(const std::string& name) { m_Name = name; }

  const std::string& name() const override { return m_Name; }
  void name(std::string n) { m_Name = std::move(n); }
  eResState resState() const override { return m_ResState; }
  // Setting kReady notifies the listeners with success.
  void resState(eResState state) override;
  ResObject* asset() const override { return m_Asset.get(); }
  void asset(std::unique_ptr<ResObject> a) override { m_Asset = std::move(a); }
  float progress() const override;
  int RegisteResListener(ResListener listener) override;
  void UnRegisteResListener(int id) override;
  void LoaderRegisteListener(ResListener listener) override { m_LoaderListener = std::move(listener); }
  void LoaderUnRegisteListener() override { m_LoaderListener = nullptr; }
  bool UnloadImage(bool) override { return false; }
  bool LoadSync() override { return false; }
  void LoadAsync() override {}
  std::vector<std::string> GetDependResList() override { return {}; }
  bool IsDependResLoadFinish() override;
  bool ReleaseRes() override;
  void OnZeroRef() override;
  engine::Routine StartRoutineTask(std::function<void()> finishCallback) override;

  virtual float CalculateProgress() const { return 0; }
  virtual void OnReleaseRes() { m_Asset.reset(); }
  // Forgets everything of its last use (name, state, asset, listeners, references).
  void OnCacheReset() override;
  bool cacheFlag() const override { return m_CacheFlag; }
  void cacheFlag(bool inCache) override { m_CacheFlag = inCache; }
  bool m_CacheFlag = false;

 protected:
  // The asynchronous load; the base does nothing.
  virtual engine::Routine DoLoadAsync();
  void OnResLoadFaild();
  void NotifyResEvent(bool result);
  bool CheckLoadAble() const { return m_ResState == eResState::kWaiting; }
  void HoldDependRes();
  void UnHoldDependRes();

  std::string m_Name;
  eResState m_ResState = eResState::kWaiting;
  std::unique_ptr<ResObject> m_Asset;
  std::vector<std::pair<int, ResListener>> m_ResListener;
  ResListener m_LoaderListener;
  int m_NextListenerId = 1;
};
