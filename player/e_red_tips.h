#pragma once
#include <cstdint>
#include <string>

// Kinds of red-dot notice.
enum class ERedTips : int32_t { None = 0, DailyAdsCoin = 1 };

// "None", "DailyAdsCoin"; the number as text for any other value.
std::string ERedTipsName(ERedTips tips);
