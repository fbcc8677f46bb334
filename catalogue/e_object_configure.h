#pragma once
// Picture and name of one object type, authored in the configuration record.
#include <string>

#include "catalogue/e_object_type.h"

namespace engine {
class JsonMapper;
}

struct EObjectConfigure {
  EObjectType ObjectType = EObjectType::None;
  std::string ObjectSprite;  // picture path in the resource folder
  std::string Name;

  void Map(engine::JsonMapper& m);
};
