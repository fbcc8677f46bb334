/*
 * Compares red-tip records and renders them as text.
 */
#include "player/d_red_data.h"

#include "engine/format.h"

std::string ERedTipsName(ERedTips tips) {
  switch (tips) {
    case ERedTips::None: return "None";
    case ERedTips::DailyAdsCoin: return "DailyAdsCoin";
  }
  // Reached for values without a name, which are shown as their number.
  return std::to_string(static_cast<int32_t>(tips));
}

bool DRedData::Equals(const DRedData* other) const {
  if (!other || other->RedTips != RedTips) return false;
  if (other->Level <= 0) return true;
  // The other record's Level sets how many leading entries must match: at 2, {a, b, x} equals {a,
  // b}, while a list shorter than 2 is unequal.
  size_t n = static_cast<size_t>(other->Level);
  if (n > ListData.size() || n > other->ListData.size()) return false;
  for (size_t i = 0; i < n; ++i)
    if (ListData[i] != other->ListData[i]) return false;
  return true;
}

std::string DRedData::Dump() const {
  std::string text = engine::Format("{0} Level:{1}", ERedTipsName(RedTips), Level);
  for (const std::string& s : ListData) text += s + " ";
  return text;
}
