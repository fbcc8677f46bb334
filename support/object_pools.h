#pragma once
// The pools of one bundle: per key, every scene node ever made from the key's template, in use
// (active, anywhere) or idle (inactive under ParentRoot). Nodes are never destroyed by the pools.
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/handle.h"
#include "engine/math.h"
#include "engine/node_template.h"

namespace engine {
class Node;
}

namespace DAdodaDuda {

struct PoolsConfig {
  std::string key;
  int32_t size = 0;               // nodes made at start
  engine::NodeTemplate template_; // builds one node (the `template` of the scene data)
};

class ObjectPools {
 public:
  engine::Node* ParentRoot = nullptr;

  // Once only: remembers the configuration and creates each pool in order.
  void CreateStartupPools(const std::vector<PoolsConfig>& poolsConfig);
  // Nothing when the template is missing or the key exists; otherwise initialPoolSize idle copies.
  void CreatePool(const std::string& key, const engine::NodeTemplate& tmpl, int initialPoolSize);
  // One more node of the key (active, as the template builds it) under ParentRoot; null for an
  // unknown key.
  engine::Node* CreateNode(const std::string& key);
  const engine::NodeTemplate* GetTemplate(const std::string& key) const;
  bool HasObjectKey(const std::string& key) const;
  // The first idle node of the key, unchanged (the caller switches it on); null when none.
  engine::Node* GetObject(const std::string& key);
  // The same, moved under parent at the local position; never makes a node.
  engine::Node* GetObject(const std::string& key, engine::Node* parent, engine::Vec3 position);
  bool Recycle(engine::Node* node);
  bool Recycle(const std::string& key, engine::Node* node);
  void RecycleAll();
  void RecycleAll(const std::string& key);

  // Every node of the key, in or out of use (tests, diagnostics).
  int PooledCount(const std::string& key) const;

 private:
  std::vector<engine::NodeHandle>* ListOf(const std::string& key);

  std::vector<PoolsConfig> startupPools;
  bool startupPoolsCreated = false;
  std::unordered_map<std::string, std::vector<engine::NodeHandle>> pooledObjects;
};

}  // namespace DAdodaDuda
