/*
 * A loader gathers resources in m_ResArray, with one reference each, and queues them in
 * m_WaitLoadList until a synchronous or asynchronous load takes them off. The asynchronous path
 * makes passes over that list, starting what has its dependencies loaded, and each finished
 * resource may trigger another pass. m_LoadingCount decides when the loader ends, tells its
 * strategy and calls its listener. Releasing undoes listeners before references and marks the
 * manager's map dirty, so that the manager can free what nobody holds.
 */
#include "resources/res_loader.h"

#include <algorithm>

#include "resources/ab_res.h"
#include "resources/log.h"
#include "resources/path_helper.h"
#include "resources/res_mgr.h"
#include "resources/res_util.h"

using DAdodaDuda::Log;

namespace {

// The vector all owns the loaders, and free and active only point into it. Allocate and
// Recycle2Cache move a loader between those two. The deleter is a function pointer because the
// destructor of ResLoader is private and only code inside the class can call it.
struct Pool {
  std::vector<std::unique_ptr<ResLoader, void (*)(ResLoader*)>> all;
  std::vector<ResLoader*> free;
  std::vector<ResLoader*> active;  // s_ActiveLoaderList
};

Pool& Loaders() {
  static Pool pool;
  return pool;
}

DefaultLoaderStrategy& s_DefaultStrategy() {
  static DefaultLoaderStrategy strategy;
  return strategy;
}

}  // namespace

// The manager tells the loaders when its resources are gone (the scene closed).
void ResLoaderForgetAll() {
  for (ResLoader* l : Loaders().active) l->ForgetHeld();
}

ResLoader* ResLoader::Allocate(const std::string& name, IResLoaderStrategy* strategy) {
  Pool& pool = Loaders();
  ResLoader* loader;
  if (!pool.free.empty()) {
    loader = pool.free.back();
    pool.free.pop_back();
  } else {
    pool.all.emplace_back(new ResLoader(), [](ResLoader* l) { delete l; });
    loader = pool.all.back().get();
  }
  // A reused loader still has this flag set from its recycling; without the reset its next
  // Recycle2Cache would do nothing.
  loader->m_CacheFlag = false;
  loader->m_LoaderName = name;
  loader->SetStrategy(strategy);
  pool.active.push_back(loader);
  return loader;
}

int ResLoader::activeResLoaderCount() { return static_cast<int>(Loaders().active.size()); }

void ResLoader::DumpAllResLoaderState() {
  Log::I("## BEGIN DUMP ALL ResLoader State");
  Log::I("# ActiveCount:" + std::to_string(Loaders().active.size()));
  for (ResLoader* l : Loaders().active) Log::I("    #LoaderName:" + l->m_LoaderName);
  Log::I("## END DUMP ALL ResLoader State");
}

// A null strategy becomes the shared default, whose hooks do nothing, so an allocated loader can
// call m_Strategy without a check.
void ResLoader::SetStrategy(IResLoaderStrategy* strategy) { m_Strategy = strategy ? strategy : &s_DefaultStrategy(); }

IRes* ResLoader::FindHeld(const std::string& name) const {
  for (IRes* r : m_ResArray) {
    if (r->name() == name) return r;
  }
  return nullptr;
}

// An id of 0 is taken to mean that there is no registration to undo later.
void ResLoader::Remember(IRes* res, int id) {
  if (id != 0) m_CallbackRecardList.emplace_back(res, id);
}

void ResLoader::RemoveRecords(IRes* res) {
  for (auto it = m_CallbackRecardList.begin(); it != m_CallbackRecardList.end();) {
    if (it->first == res) {
      res->UnRegisteResListener(it->second);
      it = m_CallbackRecardList.erase(it);
    } else {
      ++it;
    }
  }
}

void ResLoader::RemoveAllRecords() {
  // The records are moved out first, so the member list is already empty while the resources are
  // being called.
  auto records = std::move(m_CallbackRecardList);
  m_CallbackRecardList.clear();
  for (auto& [res, id] : records) res->UnRegisteResListener(id);
}

bool ResLoader::Add2Load(const std::string& rawName, ResListener listener, bool lastOrder) {
  if (rawName.empty()) {
    Log::E("Res Name Is Null.");
    return false;
  }
  std::string name = ResUtil::GetOriginResNameByString(rawName);
  // A name already held gets no second reference and no second place in the queue; only the new
  // listener is attached.
  if (IRes* held = FindHeld(name)) {
    if (listener) Remember(held, held->RegisteResListener(std::move(listener)));
    return true;
  }
  ResMgr* mgr = ResMgr::Instance();
  IRes* res = mgr ? mgr->CreateRes(name, true) : nullptr;
  if (!res) return false;
  return Add(res, std::move(listener), lastOrder);
}

bool ResLoader::Add2Load(const std::string& rawName, eResType type, ResListener listener, bool lastOrder) {
  if (rawName.empty()) {
    Log::E("Res Name Is Null.");
    return false;
  }
  std::string name = ResUtil::GetOriginResNameByString(rawName);
  if (IRes* held = FindHeld(name)) {
    if (listener) Remember(held, held->RegisteResListener(std::move(listener)));
    return true;
  }
  ResMgr* mgr = ResMgr::Instance();
  IRes* res = mgr ? mgr->CreateRes(name, type, true) : nullptr;
  if (!res) return false;
  return Add(res, std::move(listener), lastOrder);
}

void ResLoader::Add2Load(const std::vector<std::string>& names) {
  for (const auto& n : names) Add2Load(n);
}

bool ResLoader::Add(IRes* res, ResListener listener, bool lastOrder) {
  if (listener) Remember(res, res->RegisteResListener(std::move(listener)));
  // Dependencies are added before the resource itself and at the back of the queue. If A needs B
  // and lastOrder is true, the queue reads B, A. The recursion requires dependencies without a
  // cycle, since res is not yet held while it runs.
  for (const std::string& dep : res->GetDependResList()) Add2Load(dep, nullptr, true);
  res->AddRef();
  m_ResArray.push_back(res);
  if (!isReady(res->resState())) ++m_LoadingCount;
  if (lastOrder) {
    m_WaitLoadList.push_back(res);
  } else {
    m_WaitLoadList.push_front(res);
  }
  return true;
}

void ResLoader::LoadSync() {
  while (!m_WaitLoadList.empty()) {
    IRes* res = m_WaitLoadList.front();
    // The entry is taken off before loading because a strategy hook may add to this same list; the
    // loop then loads those additions too.
    m_WaitLoadList.pop_front();
    res->LoadSync();
    res->AcceptLoaderStrategySync(*this, *m_Strategy);
  }
  // The count is rebuilt from the actual states: with three resources held and one that failed to
  // become ready, it ends at 1.
  m_LoadingCount = 0;
  for (IRes* r : m_ResArray) {
    if (!isReady(r->resState())) ++m_LoadingCount;
  }
}

ResObject* ResLoader::LoadSync(const std::string& name) {
  Add2Load(name);
  // This loads everything waiting in the loader, not just the requested name.
  LoadSync();
  ResMgr* mgr = ResMgr::Existing();
  IRes* res = mgr ? mgr->GetRes(name) : nullptr;
  if (!res || !res->asset()) {
    Log::E("Failed to Load Res:" + name);
    return nullptr;
  }
  return res->asset();
}

void ResLoader::LoadAsync(Listener listener) {
  m_Listener = std::move(listener);
  DoLoadAsync();
}

// A dependency that is neither loading, ready nor still waiting in this loader failed (or was
// never started): whatever needs it cannot load.
bool ResLoader::DependFailed(IRes* res) const {
  ResMgr* mgr = ResMgr::Existing();
  for (const auto& d : res->GetDependResList()) {
    IRes* r = mgr ? mgr->GetRes(d) : nullptr;
    if (!r) return true;
    // A dependency in any other state is loading or ready. A waiting one is acceptable only while
    // it is still queued here, because then a pass can still start it.
    if (r->resState() != eResState::kWaiting) continue;
    if (std::find(m_WaitLoadList.begin(), m_WaitLoadList.end(), r) == m_WaitLoadList.end()) return true;
  }
  return false;
}

void ResLoader::DoLoadAsync() {
  // Passes must not nest, since an inner one could erase the entry that the outer iterator points
  // to. A call made during a pass only asks for another round.
  if (m_InPass) {
    m_PassAgain = true;
    return;
  }
  m_InPass = true;
  do {
    m_PassAgain = false;
    if (m_LoadingCount <= 0) break;
    for (auto it = m_WaitLoadList.begin(); it != m_WaitLoadList.end();) {
      IRes* res = *it;
      if (res->IsDependResLoadFinish()) {
        it = m_WaitLoadList.erase(it);
        if (isReady(res->resState())) {
          --m_LoadingCount;
          continue;
        }
        ResListener done = [this](bool result, IRes* r) { OnResLoadFinish(result, r); };
        if (res->resState() == eResState::kLoading) {
          // Another loader started it: hear the result as a user.
          Remember(res, res->RegisteResListener(std::move(done)));
          continue;
        }
        res->LoaderRegisteListener(std::move(done));
        // The resource is recorded before LoadAsync because the result may arrive inside that
        // call. OnResLoadFinish then removes the entry: a size of 1 before and 0 after means it
        // has already reported and must not be counted down again.
        m_StartedHere.push_back(res);
        size_t before = m_StartedHere.size();
        res->LoadAsync();
        bool reported = m_StartedHere.size() < before || std::find(m_StartedHere.begin(), m_StartedHere.end(), res) == m_StartedHere.end();
        if (!reported && res->resState() == eResState::kWaiting) {
          // It could not start (nothing to load from): a failure, so that the loader ends.
          res->LoaderUnRegisteListener();
          m_StartedHere.erase(std::remove(m_StartedHere.begin(), m_StartedHere.end(), res), m_StartedHere.end());
          --m_LoadingCount;
          res->AcceptLoaderStrategyAsync(*this, *m_Strategy);
        }
      } else if (DependFailed(res)) {
        it = m_WaitLoadList.erase(it);
        --m_LoadingCount;
        res->AcceptLoaderStrategyAsync(*this, *m_Strategy);
      } else {
        // A dependency is still on its way, so the resource stays queued for a later pass.
        ++it;
      }
    }
  } while (m_PassAgain);
  // The flag goes down before FinishAll, so a listener that calls LoadAsync again gets a real
  // pass.
  m_InPass = false;
  if (m_LoadingCount <= 0) FinishAll();
}

// The result is ignored: a failed resource counts as finished just like a loaded one, so the final
// listener says nothing about success. IsAllResLoadSuccess answers that.
void ResLoader::OnResLoadFinish(bool, IRes* res) {
  m_StartedHere.erase(std::remove(m_StartedHere.begin(), m_StartedHere.end(), res), m_StartedHere.end());
  --m_LoadingCount;
  // The strategy is called before the count is tested, so resources it adds here can raise the
  // count again and keep the loader going.
  res->AcceptLoaderStrategyAsync(*this, *m_Strategy);
  if (m_InPass) {
    m_PassAgain = true;
    return;
  }
  if (m_LoadingCount > 0) {
    DoLoadAsync();
  } else {
    FinishAll();
  }
}

void ResLoader::FinishAll() {
  m_LoadingCount = std::max(m_LoadingCount, 0);
  RemoveAllRecords();
  m_Strategy->OnAllTaskFinish(*this);
  // The listener is moved out and cleared before it is called, so it may set a new one through
  // LoadAsync or recycle the loader. Nothing here touches the loader after the call.
  Listener l = std::move(m_Listener);
  m_Listener = nullptr;
  if (l) l();
}

// Only the named resource is given up; dependencies that were added along with it keep their
// references until they are released too. Its listeners and list entries go before SubRef, while
// the loader's own reference still holds it.
void ResLoader::ReleaseRes(const std::string& name) {
  IRes* res = FindHeld(name);
  if (!res) return;
  RemoveRecords(res);
  auto waiting = std::find(m_WaitLoadList.begin(), m_WaitLoadList.end(), res);
  if (waiting != m_WaitLoadList.end()) {
    m_WaitLoadList.erase(waiting);
    if (!isReady(res->resState())) --m_LoadingCount;
  }
  auto started = std::find(m_StartedHere.begin(), m_StartedHere.end(), res);
  if (started != m_StartedHere.end()) {
    res->LoaderUnRegisteListener();
    m_StartedHere.erase(started);
    --m_LoadingCount;
  }
  m_ResArray.erase(std::remove(m_ResArray.begin(), m_ResArray.end(), res), m_ResArray.end());
  res->SubRef();
  if (ResMgr* mgr = ResMgr::Existing()) mgr->SetResMapDirty();
}

void ResLoader::ReleaseRes(const std::vector<std::string>& names) {
  for (const auto& n : names) ReleaseRes(n);
}

void ResLoader::ReleaseAllRes() {
  RemoveAllRecords();
  // Started loads may still be running, so their loader listener is removed to keep a late result
  // from reaching a loader that has let go.
  for (IRes* res : m_StartedHere) res->LoaderUnRegisteListener();
  m_StartedHere.clear();
  auto held = std::move(m_ResArray);
  m_ResArray.clear();
  m_WaitLoadList.clear();
  m_LoadingCount = 0;
  for (IRes* res : held) res->SubRef();
  ResMgr* mgr = ResMgr::Existing();
  if (mgr && !DAdodaDuda::SceneSingleton::isApplicationQuit()) mgr->SetResMapDirty();
}

// SubRef is not called because the objects go away with their manager. The loader itself stays
// active under its name.
void ResLoader::ForgetHeld() {
  m_CallbackRecardList.clear();
  m_StartedHere.clear();
  m_ResArray.clear();
  m_WaitLoadList.clear();
  m_LoadingCount = 0;
  m_Listener = nullptr;
}

void ResLoader::UnloadImage(bool flag) {
  for (IRes* r : m_ResArray) r->UnloadImage(flag);
}

bool ResLoader::IsAllResLoadSuccess() const {
  return std::all_of(m_ResArray.begin(), m_ResArray.end(), [](IRes* r) { return isReady(r->resState()); });
}

// The plain average of the held resources: two at 1.0 and 0.5 give 0.75. An empty loader counts as
// complete.
float ResLoader::progress() const {
  if (m_ResArray.empty()) return 1.0f;
  float sum = 0;
  for (IRes* r : m_ResArray) sum += r->progress();
  return sum / static_cast<float>(m_ResArray.size());
}

void ResLoader::Recycle2Cache() {
  // A second recycle would put the loader into the free list twice, and two Allocate calls would
  // then share it.
  if (m_CacheFlag) return;
  ReleaseAllRes();
  m_Listener = nullptr;
  m_CacheFlag = true;
  Pool& pool = Loaders();
  pool.active.erase(std::remove(pool.active.begin(), pool.active.end(), this), pool.active.end());
  pool.free.push_back(this);
}

void ResLoader::Dump() const {
  Log::I("#Loader:" + m_LoaderName + " Count:" + std::to_string(m_ResArray.size()));
  for (IRes* r : m_ResArray) Log::I(engine::Format("  {0} State:{1}", r->name(), static_cast<int>(r->resState())));
}

void UILoaderStrategy::AddBundleAssets(ResLoader& loader, ABRes* res) {
  AssetBundle* b = res ? res->bundle() : nullptr;
  if (!b) return;
  auto names = b->GetAllAssetNames();
  // Walking backwards while adding to the front keeps the bundle's order: for a, b, c the
  // additions run c, b, a and the queue starts a, b, c. Names already held are not queued again.
  for (auto it = names.rbegin(); it != names.rend(); ++it) loader.Add2Load(PathHelper::FullAssetPath2Name(*it), nullptr, false);
}

void UILoaderStrategy::OnSyncLoadFinish(ResLoader& loader, ABRes* res) { AddBundleAssets(loader, res); }
void UILoaderStrategy::OnAsyncLoadFinish(ResLoader& loader, ABRes* res) { AddBundleAssets(loader, res); }
