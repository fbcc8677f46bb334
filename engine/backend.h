#pragma once
// What a platform backend does for the frame loop: deliver input and application events, draw the
// scene, keep the frame rate, write screenshots, and give the sound output.
// engine_headless has a backend with no window and no sound device; engine_sdl the real one.
#include <memory>
#include <string>

namespace engine {

class Input;
class Scene;
class AudioOutput;
struct AppOptions;

// Application events found while pumping the platform's events.
struct AppEvents {
  bool quit = false;         // window closed / quit requested
  bool paused = false;       // the application went to the background (minimised)
  bool resumed = false;      // it came back
  bool focusLost = false;
  bool focusGained = false;
};

class Backend {
 public:
  virtual ~Backend() = default;
  // Called once per frame before the scene steps: the events since the last frame go into `input`
  // and `events`. The scene clears the per-frame edges at the end of each Step (Input::BeginFrame),
  // so a backend need not; calling it first is harmless.
  virtual void PumpEvents(Input& input, AppEvents& events) = 0;
  // Draws the scene's current state.
  virtual void Draw(Scene& scene) = 0;
  // Writes the last drawn frame as PNG; false (and a log line) when it can't.
  virtual bool SaveScreenshot(const std::string& pngPath) = 0;
  // Waits so that frames come at most `targetFps` a second (a backend with vsync may return at once).
  virtual void WaitForNextFrame(int targetFps) = 0;
  // The sound output; never null (a silent recorder where there is no device).
  virtual AudioOutput& Audio() = 0;
  // Size of the drawable area in pixels.
  virtual int ScreenWidth() const = 0;
  virtual int ScreenHeight() const = 0;
  virtual bool IsHeadless() const = 0;
};

// engine_headless.
std::unique_ptr<Backend> CreateHeadlessBackend(const AppOptions& options);
// engine_sdl: a window (or an off-screen surface when SDL's video driver is "offscreen"/"dummy").
// Returns null and fills `error` with a message a user can act on when there is no display.
std::unique_ptr<Backend> CreateSdlBackend(const AppOptions& options, std::string* error);

}  // namespace engine
