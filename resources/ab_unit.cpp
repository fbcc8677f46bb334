/*
 * Formats a bundle's entry as one line of text and converts the system clock to ticks.
 */
#include "resources/ab_unit.h"

#include <chrono>

#include "engine/format.h"

namespace DAdodaDuda {

std::string ABUnit::ToString() const {
  std::string s = engine::Format("ABName:{0}<{1}>-<{2}>-<{3}B>", abName, md5, buildTime, fileSize);
  for (const auto& d : abDepends) s += " #:" + d;
  return s;
}

int64_t NowTicks() {
  using namespace std::chrono;
  // Ticks from 0001-01-01 to 1970-01-01.
  constexpr int64_t kEpochTicks = 621355968000000000LL;
  int64_t ns = duration_cast<nanoseconds>(system_clock::now().time_since_epoch()).count();
  // A tick is 100 ns, so one second after 1970, 1,000,000,000 ns, adds 10,000,000 ticks.
  return kEpochTicks + ns / 100;
}

}  // namespace DAdodaDuda
