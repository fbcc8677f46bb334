/*
 * Turns the command-line words into an AppOptions in one left-to-right pass and later resolves the
 * two folders from it. The argc/argv overload only repackages its input for the vector one, which
 * stops at the first bad word and returns the message together with whatever was set before it. An
 * empty folder option stands for "not given", and DataDirOf and ProfileDirOf fill in the fallback
 * when asked, so the options themselves keep what the user typed.
 */
#include "engine/app_options.h"

#include <cstdlib>

namespace engine {

namespace {

// Accepts decimal digits only, so a sign, a space or an empty text fails. The limit of 19
// characters rules out overflow without a check in the loop: 9999999999999999999 still fits in 64
// bits. Leading zeros count toward the limit. `out` is written only on success.
bool ParseNumber(const std::string& text, unsigned long long& out) {
  if (text.empty() || text.size() > 19) return false;
  unsigned long long v = 0;
  for (char c : text) {
    if (c < '0' || c > '9') return false;
    v = v * 10 + static_cast<unsigned long long>(c - '0');
  }
  out = v;
  return true;
}

}  // namespace

// Written by hand, so an option added to ParseAppOptions needs its own entry here.
std::string Usage(const std::string& program) {
  return "usage: " + program +
         " [options]\n"
         "  --data DIR         the resource folder (default: the data/ folder of the checkout)\n"
         "  --profile DIR      where the player's preferences are kept\n"
         "                     (default: $XDG_DATA_HOME/mahjong or ~/.local/share/mahjong)\n"
         "  --headless         no window and no sound device\n"
         "  --frames N         run N frames, then quit\n"
         "  --seed N           seed the random generator\n"
         "  --screenshot FILE  write the last frame as PNG\n"
         "  --window WxH       window size in pixels\n"
         "  --autoplay         the board plays itself (the first level when none is chosen)\n"
         "  --open FILE        (mahjong-editor) open this map at start\n"
         "  --vsync on|off     wait for the display's refresh when showing a frame (default on)\n"
         "  --present changed|whole\n"
         "                     show a window only the parts of a frame that changed, or always\n"
         "                     the whole frame (default changed)\n"
         "  --help             this text\n";
}

ParseResult ParseAppOptions(const std::vector<std::string>& args, const std::string& program) {
  ParseResult r;
  r.options.program = program;
  auto& o = r.options;
  for (size_t i = 0; i < args.size(); ++i) {
    const std::string& a = args[i];
    // Takes the word after the option and moves `i` onto it, so the loop does not read the value
    // as an option. An empty word counts as missing, which keeps "" free to mean "not given" in
    // the string options.
    auto value = [&](std::string& out) {
      if (i + 1 >= args.size() || args[i + 1].empty()) {
        r.error = "option " + a + " needs a value";
        return false;
      }
      out = args[++i];
      return true;
    };
    std::string v;
    if (a == "--help" || a == "-h") {
      // Parsing goes on after this, so a later bad word still sets an error beside `help`.
      o.help = true;
    } else if (a == "--headless") {
      o.headless = true;
    } else if (a == "--autoplay") {
      o.autoplay = true;
    } else if (a == "--data") {
      if (!value(o.dataDir)) break;
    } else if (a == "--profile") {
      if (!value(o.profileDir)) break;
    } else if (a == "--open") {
      if (!value(o.openFile)) break;
    } else if (a == "--vsync") {
      if (!value(v)) break;
      if (v != "on" && v != "off") {
        r.error = "--vsync takes on or off, not '" + v + "'";
        break;
      }
      o.vsync = v == "on";
    } else if (a == "--present") {
      if (!value(v)) break;
      if (v != "changed" && v != "whole") {
        r.error = "--present takes changed or whole, not '" + v + "'";
        break;
      }
      o.present = v == "whole" ? PresentMode::Whole : PresentMode::Changed;
    } else if (a == "--screenshot") {
      if (!value(o.screenshot)) break;
    } else if (a == "--frames") {
      if (!value(v)) break;
      unsigned long long n;
      // ParseNumber must come first, as `n` is unset until it succeeds. The upper bound keeps the
      // cast to int below in range.
      if (!ParseNumber(v, n) || n > 100000000ULL) {
        r.error = "--frames takes a whole number of frames, not '" + v + "'";
        break;
      }
      o.frames = static_cast<int>(n);
    } else if (a == "--seed") {
      if (!value(v)) break;
      unsigned long long n;
      if (!ParseNumber(v, n)) {
        r.error = "--seed takes a whole number, not '" + v + "'";
        break;
      }
      o.seed = n;
    } else if (a == "--window") {
      if (!value(v)) break;
      auto x = v.find('x');
      unsigned long long w, h;
      // The order matters: `w` and `h` are compared only once both have parsed. "800x600" splits
      // at index 3 into 800 and 600; "800x" leaves an empty height and "800x600x2" a height of
      // "600x2", and ParseNumber refuses both.
      if (x == std::string::npos || !ParseNumber(v.substr(0, x), w) || !ParseNumber(v.substr(x + 1), h) ||
          w < 64 || h < 64 || w > 16384 || h > 16384) {
        r.error = "--window takes WIDTHxHEIGHT in pixels (64 to 16384), not '" + v + "'";
        break;
      }
      o.windowWidth = static_cast<int>(w);
      o.windowHeight = static_cast<int>(h);
    } else {
      r.error = "unknown option '" + a + "'";
      break;
    }
  }
  return r;
}

ParseResult ParseAppOptions(int argc, char** argv, const std::string& program) {
  std::vector<std::string> args;
  // Starts at 1 because argv[0] is the program's own path; the name used comes from `program`.
  for (int i = 1; i < argc; ++i) args.emplace_back(argv[i]);
  return ParseAppOptions(args, program);
}

std::string DataDirOf(const AppOptions& options) {
  if (!options.dataDir.empty()) return options.dataDir;
  return MAHJONG_DEFAULT_DATA_DIR;
}

std::string ProfileDirOf(const AppOptions& options) {
  if (!options.profileDir.empty()) return options.profileDir;
  // A variable that is set but empty counts as unset, otherwise the folder would become "/mahjong"
  // at the file system's root.
  if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg) return std::string(xdg) + "/mahjong";
  if (const char* home = std::getenv("HOME"); home && *home) return std::string(home) + "/.local/share/mahjong";
  // With neither variable usable, the folder is relative to the working directory.
  return "./profile";
}

}  // namespace engine
