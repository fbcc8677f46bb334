// mahjong-validate: checks a data folder the way the game reads it and prints a table of its levels.
//   mahjong-validate --data DIR [--tries N] [--seed N] [--skip-assets] [--quiet]
// Exit code 0: sound; 1: the first broken file is named on stderr as "file:line: problem"; 2: usage.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <string>

#include "engine/log.h"
#include "tools/validate/data_validator.h"

namespace {

int Usage() {
  std::fprintf(stderr,
               "usage: mahjong-validate --data DIR [--tries N] [--seed N] [--skip-assets] [--quiet]\n"
               "  --tries N       deals per level that must all succeed (default 200)\n"
               "  --seed N        seed of the random generator (default 1)\n"
               "  --skip-assets   do not look for the pictures and sounds the data names\n"
               "  --quiet         print no level table\n");
  return 2;
}

bool ParseNumber(const char* s, long long& out) {
  char* end = nullptr;
  out = std::strtoll(s, &end, 10);
  return end && *end == '\0' && end != s;
}

}  // namespace

int main(int argc, char** argv) {
  ValidatorOptions options;
  options.dataDir = MAHJONG_DEFAULT_DATA_DIR;
  bool quiet = false;
  for (int i = 1; i < argc; ++i) {
    long long n = 0;
    if (!std::strcmp(argv[i], "--data") && i + 1 < argc) {
      options.dataDir = argv[++i];
    } else if (!std::strcmp(argv[i], "--tries") && i + 1 < argc && ParseNumber(argv[i + 1], n) && n > 0 &&
               n <= std::numeric_limits<int>::max()) {
      options.dealTries = static_cast<int>(n);
      ++i;
    } else if (!std::strcmp(argv[i], "--seed") && i + 1 < argc && ParseNumber(argv[i + 1], n)) {
      options.seed = static_cast<uint64_t>(n);
      ++i;
    } else if (!std::strcmp(argv[i], "--skip-assets")) {
      options.checkAssets = false;
    } else if (!std::strcmp(argv[i], "--quiet")) {
      quiet = true;
    } else {
      return Usage();
    }
  }
  engine::Log::SetStderr(false);
  DataValidator validator(options);
  const bool ok = validator.Run();
  if (!quiet) std::fputs(validator.Table().c_str(), stdout);
  if (!ok) {
    std::fprintf(stderr, "%s\n", validator.Error().c_str());
    return 1;
  }
  std::printf("%s: %zu maps checked, every deal succeeded\n", options.dataDir.c_str(), validator.Levels().size());
  return 0;
}
