/*
 * Keeps a list of node handles per key and tells idle nodes from busy ones by their own active
 * flag alone, so no separate bookkeeping has to be kept in step. CreatePool fills a list with
 * switched-off copies, GetObject picks an idle one, and Recycle switches it off again. GetObject
 * leaves the node switched off, so a second call before the caller activates it returns the same
 * node.
 */
#include "support/object_pools.h"

#include "engine/log.h"
#include "engine/node.h"
#include "engine/scene.h"

namespace DAdodaDuda {

void ObjectPools::CreateStartupPools(const std::vector<PoolsConfig>& poolsConfig) {
  startupPools = poolsConfig;
  if (startupPoolsCreated) return;
  startupPoolsCreated = true;
  for (const PoolsConfig& cfg : startupPools) CreatePool(cfg.key, cfg.template_, cfg.size);
}

void ObjectPools::CreatePool(const std::string& key, const engine::NodeTemplate& tmpl, int initialPoolSize) {
  if (!tmpl || pooledObjects.count(key)) return;
  // The entry is made before the size and parent checks, so a pool of size 0 still counts as a
  // known key and can grow later through CreateNode.
  auto& list = pooledObjects[key];
  if (initialPoolSize <= 0 || !ParentRoot) return;
  // Start-up copies are built switched off, so none of their components sees an OnEnable before a
  // caller takes the node.
  while (static_cast<int>(list.size()) < initialPoolSize) {
    std::unique_ptr<engine::Node> copy = tmpl(ParentRoot->GetScene());
    // Stopping here matters: a template that builds nothing would never lengthen the list, and the
    // loop would not end.
    if (!copy) break;
    copy->SetActive(false);
    list.emplace_back(ParentRoot->AddChild(std::move(copy)));
  }
}

std::vector<engine::NodeHandle>* ObjectPools::ListOf(const std::string& key) {
  auto it = pooledObjects.find(key);
  return it == pooledObjects.end() ? nullptr : &it->second;
}

const engine::NodeTemplate* ObjectPools::GetTemplate(const std::string& key) const {
  // Only configured pools are searched, so a key given straight to CreatePool has no template here
  // and CreateNode returns null for it.
  for (const PoolsConfig& cfg : startupPools)
    if (cfg.key == key) return cfg.template_ ? &cfg.template_ : nullptr;
  return nullptr;
}

bool ObjectPools::HasObjectKey(const std::string& key) const { return pooledObjects.count(key) > 0; }

engine::Node* ObjectPools::CreateNode(const std::string& key) {
  const engine::NodeTemplate* tmpl = GetTemplate(key);
  if (!tmpl || !ParentRoot) return nullptr;
  std::unique_ptr<engine::Node> copy = (*tmpl)(ParentRoot->GetScene());
  if (!copy) return nullptr;
  engine::Node* node = ParentRoot->AddChild(std::move(copy));
  // Listing the new node is what lets Recycle recognise it later.
  pooledObjects[key].emplace_back(node);
  return node;
}

engine::Node* ObjectPools::GetObject(const std::string& key) {
  auto* list = ListOf(key);
  if (!list) return nullptr;
  if (list->empty()) {
    engine::Log::Plain('I', "list.Count == 0 key=" + key);
    return nullptr;
  }
  for (const engine::NodeHandle& h : *list) {
    engine::Node* n = h.Get();
    // Idle means switched off: a node in use under a hidden parent is still in use.
    if (n && !n->IsDestroyRequested() && !n->ActiveSelf()) return n;
  }
  return nullptr;
}

engine::Node* ObjectPools::GetObject(const std::string& key, engine::Node* parent, engine::Vec3 position) {
  engine::Node* n = GetObject(key);
  if (!n) return nullptr;
  n->SetParent(parent, false);
  n->SetLocalPosition(position);
  return n;
}

bool ObjectPools::Recycle(const std::string& key, engine::Node* node) {
  auto* list = ListOf(key);
  if (!list || !node) return false;
  bool known = false;
  // Membership is checked first, so a node of another key is neither moved nor switched off.
  for (const engine::NodeHandle& h : *list)
    if (h.Get() == node) {
      known = true;
      break;
    }
  if (!known) return false;
  if (node->ActiveSelf()) {
    // Under an inactive keeper the move itself would hide the node; the top of the scene does not.
    bool keeperShown = ParentRoot && ParentRoot->ActiveInHierarchy();
    // Only a node that is still on is moved; one already off keeps its present parent.
    node->SetParent(keeperShown ? ParentRoot : nullptr, false);
  }
  node->SetActive(false);
  return true;
}

bool ObjectPools::Recycle(engine::Node* node) {
  // Tries the configured keys in turn and stops at the first list that contains the node.
  for (const PoolsConfig& cfg : startupPools)
    if (Recycle(cfg.key, node)) return true;
  return false;
}

void ObjectPools::RecycleAll(const std::string& key) {
  auto* list = ListOf(key);
  if (!list) return;
  for (const engine::NodeHandle& h : *list) {
    engine::Node* n = h.Get();
    // Nodes already off are skipped and stay under whatever parent they have.
    if (!n || !n->ActiveSelf()) continue;
    n->SetActive(false);
    n->SetParent(ParentRoot, false);
  }
}

void ObjectPools::RecycleAll() {
  for (const PoolsConfig& cfg : startupPools) RecycleAll(cfg.key);
}

int ObjectPools::PooledCount(const std::string& key) const {
  auto it = pooledObjects.find(key);
  // Counts handles, including those whose node is gone. Using find keeps an unknown key from
  // gaining an empty pool.
  return it == pooledObjects.end() ? 0 : static_cast<int>(it->second.size());
}

}  // namespace DAdodaDuda
