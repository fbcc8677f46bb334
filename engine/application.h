#pragma once
// The frame loop of a program, for any backend. Before the first frame it opens the log file
// "mahjong.log" in the profile folder, points the resource folder at --data, opens the preferences
// store in the profile folder and seeds the random generator from --seed. Each frame: the backend's
// events (pause/resume/focus/quit go to the components), one scene Step with the real elapsed time
// (at most 0.1 s; headless: exactly one frame of the target rate), the preferences flushed if they
// changed, drawing, the sound output advanced, and the wait for the next frame.
#include <memory>
#include <string>

#include "engine/app_options.h"

namespace engine {

class Backend;
class Scene;

class Application {
 public:
  // The longest frame the scene is stepped with; a longer pause (a breakpoint, a suspended laptop)
  // counts as this much.
  static constexpr float kMaxFrameSeconds = 0.1f;

  Application(AppOptions options, std::unique_ptr<Backend> backend);
  ~Application();
  Application(const Application&) = delete;
  Application& operator=(const Application&) = delete;

  // The running application (null when there is none).
  static Application* Current();

  // Sets up the folders, log, resources, preferences and random seed. False (with `error` filled)
  // when the profile folder cannot be made or the preferences cannot be opened.
  bool Init(std::string* error);
  // Runs frames until quit (or --frames frames); calls Shutdown. Returns the process exit code.
  int Run();
  // One frame. False once the application should stop.
  bool RunFrame();
  // Screenshot (if asked for), OnApplicationQuit, the scene closed (OnDestroy everywhere), then the
  // preferences closed; safe to call twice.
  void Shutdown();

  // Asks the loop to stop after the current frame.
  void Quit() { quitRequested_ = true; }
  bool QuitRequested() const { return quitRequested_; }
  int FramesRun() const { return framesRun_; }

  // The program's scene, from construction until Shutdown.
  Scene& GetScene() { return *scene_; }
  Backend& GetBackend() { return *backend_; }
  const AppOptions& Options() const { return options_; }
  const std::string& ProfileDir() const { return profileDir_; }

 private:
  double SecondsSinceLastFrame();

  AppOptions options_;
  std::unique_ptr<Backend> backend_;
  std::unique_ptr<Scene> scene_;
  std::string profileDir_;
  bool initialised_ = false;
  bool shutDown_ = false;
  bool quitRequested_ = false;
  bool paused_ = false;
  int framesRun_ = 0;
  double lastFrame_ = -1;
  bool screenshotOk_ = true;
};

}  // namespace engine
