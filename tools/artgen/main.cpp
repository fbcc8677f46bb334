// mahjong-artgen: regenerates the pictures and sounds of a data folder (see tools/artgen/README.md).
#include <cstdio>
#include <cstring>
#include <sstream>
#include <string>

#include "engine/log.h"
#include "tools/artgen/art_generator.h"

namespace {
// Reads the command line into ArtOptions and hands it to an ArtGenerator, which then either lists
// its files or makes them. The exit code is 0 on success, 1 when the run fails, and 2, with the
// usage text, for arguments it cannot use.
int Usage() {
  std::fprintf(stderr,
               "usage: mahjong-artgen [--out DIR] [--fonts DIR] [--sheet FILE] [--only GROUP[,GROUP...]] [--list]\n"
               "  groups: tiles ui packages cells sounds sheet (default: all)\n");
  return 2;
}
}  // namespace

int main(int argc, char** argv) {
  ArtOptions options;
  bool list = false;
  for (int i = 1; i < argc; ++i) {
    std::string a = argv[i];
    // Moves `i` on to the value it takes, so the loop does not read that value as an option; false
    // when no argument is left.
    auto value = [&](std::string& out) {
      if (i + 1 >= argc) return false;
      out = argv[++i];
      return true;
    };
    if (a == "--out") {
      if (!value(options.outDir)) return Usage();
    } else if (a == "--fonts") {
      if (!value(options.fontDir)) return Usage();
    } else if (a == "--sheet") {
      if (!value(options.sheetPath)) return Usage();
    } else if (a == "--only") {
      std::string names;
      if (!value(names)) return Usage();
      // The named groups replace the default of all groups, and a later --only replaces an earlier
      // one.
      options.groups.clear();
      std::stringstream ss(names);
      for (std::string name; std::getline(ss, name, ',');) {
        ArtGroup g;
        if (!ArtGenerator::ParseGroup(name, g)) return Usage();
        options.groups.push_back(g);
      }
    } else if (a == "--list") {
      list = true;
    } else {
      return Usage();
    }
  }
  ArtGenerator generator(options);
  // Acted on after the whole command line is read, so --list may stand before --only.
  if (list) {
    for (const std::string& f : generator.Files()) std::printf("%s\n", f.c_str());
    return 0;
  }
  return generator.Run() ? 0 : 1;
}
