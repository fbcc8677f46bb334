#pragma once
// Makes the resource object for a name: by the asset table's entry when it knows the name (bundle,
// asset or scene), else by the registered creator whose key the name starts with. Every object
// comes from the pool of its class; the first use sets the pools' limits.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "resources/abstract_res.h"

class ResFactory {
 public:
  using Creator = std::function<IRes*(const std::string& name, eResType type)>;
  struct ResCreateWrap {
    std::string key;
    Creator creator;
  };

  static ResPtr Create(const std::string& name);
  static ResPtr Create(const std::string& name, eResType assetType);
  static void RegisterResCreate(const std::string& key, Creator creator);
  static void RegisterResCreateWarp(const ResCreateWrap* wrap);
  // Back to the creators registered at start.
  static void ResetCreators();

 private:
  static void EnsureInit();
  static std::vector<ResCreateWrap>& Creators();
};
