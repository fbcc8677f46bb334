/*
 * Converts object types to names and back by searching one shared table, so that both directions
 * agree on the spelling.
 */
#include "catalogue/e_object_type.h"

#include <array>
#include <utility>

namespace {
constexpr std::array<std::pair<EObjectType, std::string_view>, 5> kNames{{
    {EObjectType::None, "None"},
    {EObjectType::Gold, "Gold"},
    {EObjectType::Hint, "Hint"},
    {EObjectType::Bomb, "Bomb"},
    {EObjectType::Shuffle, "Shuffle"},
}};
}  // namespace

std::string EObjectTypeName(EObjectType type) {
  for (const auto& [value, name] : kNames)
    if (value == type) return std::string(name);
  // A value such as 7 has no table entry and becomes "7", a text that EObjectTypeFromName does not
  // turn back into a type.
  return std::to_string(static_cast<int32_t>(type));
}

std::optional<EObjectType> EObjectTypeFromName(std::string_view name) {
  for (const auto& [value, name2] : kNames)
    if (name2 == name) return value;
  return std::nullopt;
}
