#pragma once
// The keyed pool of the game's scene nodes. The board takes "MahjongElement" and "LayerBaseNode"
// nodes, the level screens "UIThumPageView" and "Thumnail" nodes; each caller switches a node on
// itself and gives it back with Recycle. One instance, published in SharedInstance at creation.
//
//   engine::Node* tile = PoolManager::SharedInstance->GetObject("MahjongElement");
//   tile->SetActive(true); ...; PoolManager::SharedInstance->Recycle(tile);
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/component.h"
#include "engine/math.h"
#include "support/audio_manager.h"  // StartupPoolMode, shared with the audio pools
#include "support/object_pools.h"

namespace DAdodaDuda {

struct StartupPools {
  std::string bundleName;
  std::vector<PoolsConfig> poolsCfg;
};

class PoolManager : public engine::Component {
 public:
  static inline PoolManager* SharedInstance = nullptr;

  StartupPoolMode startupPoolMode = StartupPoolMode::OnCreate;
  std::vector<StartupPools> poolsStartup;

  PoolManager() = default;
  PoolManager(std::vector<StartupPools> pools, StartupPoolMode mode)
      : startupPoolMode(mode), poolsStartup(std::move(pools)) {}

  void Awake() override;
  void Start() override;
  void OnDestroy() override;

  // Once only: one ObjectPools per bundle name, in order.
  void CreateStartupPools();
  bool StartupPoolsCreated() const { return startupPoolsCreated; }
  // Adds a bundle of pools made by another part of the scene (the level screens bring "Thumnail"
  // and "UIThumPageView"); created at once when the start-up pools exist already. A bundle name
  // that is taken is ignored.
  void AddStartupPools(StartupPools pools);

  // An idle node of the key from the first bundle that has the key, or a new one when all its
  // nodes are busy; null for an unknown key or before the start-up pools exist.
  engine::Node* GetObject(const std::string& key);
  // An idle node moved under parent at the local position; never makes a node.
  engine::Node* GetObject(const std::string& key, engine::Node* parent, engine::Vec3 position = {});
  template <class T>
  T* GetObject(const std::string& key, engine::Node* parent = nullptr, engine::Vec3 position = {}) {
    engine::Node* n = GetObject(key, parent, position);
    return n ? n->GetComponent<T>() : nullptr;
  }
  // An idle node of that bundle only.
  engine::Node* GetObject(const std::string& bundlename, const std::string& key);
  // A node no pool knows is left untouched.
  void Recycle(engine::Node* node);
  bool Recycle(const std::string& key, engine::Node* node);
  void RecycleAll();
  void RecycleAll(const std::string& key);

  ObjectPools* Bundle(const std::string& bundleName);

 private:
  std::vector<std::pair<std::string, std::unique_ptr<ObjectPools>>> objectPools;
  bool startupPoolsCreated = false;
};

}  // namespace DAdodaDuda
