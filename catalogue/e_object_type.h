#pragma once
// Object types of the economy. The member names are also the profile keys under which the player's
// coins and tool stock are stored ("Gold", "Hint", "Bomb", "Shuffle").
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

enum class EObjectType : int32_t { None = 0, Gold = 1, Hint = 2, Bomb = 3, Shuffle = 4 };

// "None", "Gold", "Hint", "Bomb", "Shuffle"; the number as text for a value outside the enumeration.
std::string EObjectTypeName(EObjectType type);
// The member named exactly `name`; none for any other text.
std::optional<EObjectType> EObjectTypeFromName(std::string_view name);
