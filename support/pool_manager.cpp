/*
 * Spreads requests over an ordered list of named bundles, each with its own set of pools parented
 * to this component's node. The bundles are built once, in Awake or in Start depending on the
 * mode, and until then lookups return null and recycling does nothing. List order matters, because
 * searches by key alone go through the bundles from first to last.
 */
#include "support/pool_manager.h"

#include "engine/node.h"

namespace DAdodaDuda {

void PoolManager::Awake() {
  SharedInstance = this;
  if (startupPoolMode == StartupPoolMode::OnCreate) CreateStartupPools();
}

void PoolManager::Start() {
  if (startupPoolMode == StartupPoolMode::OnFirstFrame) CreateStartupPools();
}

void PoolManager::OnDestroy() {
  // A newer instance may have replaced this one in Awake, and its pointer must survive.
  if (SharedInstance == this) SharedInstance = nullptr;
}

void PoolManager::CreateStartupPools() {
  if (startupPoolsCreated) return;
  startupPoolsCreated = true;
  for (const StartupPools& entry : poolsStartup) {
    // When a bundle name occurs twice in the list, the first entry wins.
    if (Bundle(entry.bundleName)) continue;
    auto pools = std::make_unique<ObjectPools>();
    pools->ParentRoot = &GetNode();
    pools->CreateStartupPools(entry.poolsCfg);
    objectPools.emplace_back(entry.bundleName, std::move(pools));
  }
}

void PoolManager::AddStartupPools(StartupPools pools) {
  for (const StartupPools& entry : poolsStartup)
    if (entry.bundleName == pools.bundleName) return;
  poolsStartup.push_back(std::move(pools));
  // Before the start-up pools exist the entry just waits in poolsStartup for CreateStartupPools.
  // Afterwards it has to be built here, since that method runs only once. The argument has been
  // moved from, hence the reads through back().
  if (!startupPoolsCreated || Bundle(poolsStartup.back().bundleName)) return;
  auto made = std::make_unique<ObjectPools>();
  made->ParentRoot = &GetNode();
  made->CreateStartupPools(poolsStartup.back().poolsCfg);
  objectPools.emplace_back(poolsStartup.back().bundleName, std::move(made));
}

ObjectPools* PoolManager::Bundle(const std::string& bundleName) {
  for (auto& [name, pools] : objectPools)
    if (name == bundleName) return pools.get();
  return nullptr;
}

engine::Node* PoolManager::GetObject(const std::string& key) {
  if (!startupPoolsCreated) return nullptr;
  for (auto& [name, pools] : objectPools) {
    if (!pools->HasObjectKey(key)) continue;
    if (engine::Node* n = pools->GetObject(key)) return n;
    // The first bundle that knows the key settles the request: if its nodes are busy it grows, and
    // later bundles with the same key are not asked.
    return pools->CreateNode(key);
  }
  return nullptr;
}

engine::Node* PoolManager::GetObject(const std::string& key, engine::Node* parent, engine::Vec3 position) {
  if (!startupPoolsCreated) return nullptr;
  // Unlike the lookup by key alone, this one moves on to the next bundle when the nodes are busy.
  for (auto& [name, pools] : objectPools)
    if (engine::Node* n = pools->GetObject(key, parent, position)) return n;
  return nullptr;
}

engine::Node* PoolManager::GetObject(const std::string& bundlename, const std::string& key) {
  // Needs no check of the created flag: the bundle list is empty until creation, so the result is
  // null anyway.
  ObjectPools* pools = Bundle(bundlename);
  return pools ? pools->GetObject(key) : nullptr;
}

void PoolManager::Recycle(engine::Node* node) {
  if (!startupPoolsCreated) return;
  for (auto& [name, pools] : objectPools)
    if (pools->Recycle(node)) return;
}

bool PoolManager::Recycle(const std::string& key, engine::Node* node) {
  if (!startupPoolsCreated) return false;
  for (auto& [name, pools] : objectPools)
    if (pools->Recycle(key, node)) return true;
  return false;
}

void PoolManager::RecycleAll() {
  if (!startupPoolsCreated) return;
  for (auto& [name, pools] : objectPools) pools->RecycleAll();
}

void PoolManager::RecycleAll(const std::string& key) {
  if (!startupPoolsCreated) return;
  for (auto& [name, pools] : objectPools) pools->RecycleAll(key);
}

}  // namespace DAdodaDuda
