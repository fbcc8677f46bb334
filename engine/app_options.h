#pragma once
// The command line every program of the game shares.
#include <optional>
#include <string>
#include <vector>

namespace engine {

// How a window is shown a frame in which only parts changed.
enum class PresentMode {
  Changed,  // only the parts that changed, where the window is shown to keep the rest
  Whole,    // the whole frame every time (for measuring, or a driver that misbehaves)
};

struct AppOptions {
  std::string program = "mahjong";
  std::string dataDir;     // --data; empty: the default data folder
  std::string profileDir;  // --profile; empty: $XDG_DATA_HOME/mahjong or ~/.local/share/mahjong
  bool headless = false;   // --headless: no window, no sound device
  int frames = -1;         // --frames N: run N frames and quit; -1 runs until quit
  std::optional<unsigned long long> seed;  // --seed N
  std::string screenshot;  // --screenshot FILE: the last frame as PNG
  int windowWidth = 0;     // --window WxH; 0: fit the desktop
  int windowHeight = 0;
  bool help = false;       // --help / -h
  bool autoplay = false;   // --autoplay: the game plays its levels by itself
  std::string openFile;    // --open FILE: the map editor opens this map at start
  bool vsync = true;       // --vsync on|off: wait for the display's refresh when presenting
  PresentMode present = PresentMode::Changed;  // --present changed|whole
};

struct ParseResult {
  AppOptions options;
  std::string error;  // non-empty: print Usage() and exit with code 2
};

ParseResult ParseAppOptions(const std::vector<std::string>& args, const std::string& program);
ParseResult ParseAppOptions(int argc, char** argv, const std::string& program);
std::string Usage(const std::string& program);

// Resolved folders: the option when given, else the defaults above.
std::string DataDirOf(const AppOptions& options);
std::string ProfileDirOf(const AppOptions& options);

}  // namespace engine
