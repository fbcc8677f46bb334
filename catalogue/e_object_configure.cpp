/*
 * Ties an object type's value, picture and name to their JSON keys.
 */
#include "catalogue/e_object_configure.h"

#include "engine/json_mapper.h"

void EObjectConfigure::Map(engine::JsonMapper& m) {
  m.Field("ObjectType", ObjectType);
  m.Field("ObjectSprite", ObjectSprite);
  m.Field("Name", Name);
}
