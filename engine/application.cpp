/*
 * Ties a backend, a scene, the preferences and the log into one program run. Run calls Init if
 * that has not been done, repeats RunFrame until it returns false, then calls Shutdown and turns
 * the screenshot's outcome into the exit code. A frame pumps events, steps the scene, flushes the
 * preferences, draws and updates the audio, in that order. The destructor calls Shutdown too,
 * which covers callers that drive RunFrame themselves.
 */
#include "engine/application.h"

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <system_error>

#include "engine/audio_output.h"
#include "engine/backend.h"
#include "engine/log.h"
#include "engine/preferences.h"
#include "engine/random.h"
#include "engine/resources.h"
#include "engine/scene.h"

namespace engine {

namespace {

Application* g_application = nullptr;

double NowSeconds() {
  using namespace std::chrono;
  // The steady clock never runs backwards, so a change of the system time cannot give a negative
  // frame time.
  return duration<double>(steady_clock::now().time_since_epoch()).count();
}

}  // namespace

Application::Application(AppOptions options, std::unique_ptr<Backend> backend)
    : options_(std::move(options)), backend_(std::move(backend)), scene_(std::make_unique<Scene>(options_.program)) {
  scene_->SetAudio(&backend_->Audio());
  scene_->GetInput().SetScreenSize(backend_->ScreenWidth(), backend_->ScreenHeight());
  g_application = this;
}

Application::~Application() {
  Shutdown();
  Log::SetFile("");
  if (g_application == this) g_application = nullptr;
}

Application* Application::Current() { return g_application; }

bool Application::Init(std::string* error) {
  profileDir_ = ProfileDirOf(options_);
  std::error_code ec;
  std::filesystem::create_directories(profileDir_, ec);
  // The folder's presence decides, not the result of create_directories, which is false for a
  // folder that already exists.
  if (!std::filesystem::is_directory(profileDir_, ec)) {
    if (error) *error = "cannot create the profile folder " + profileDir_;
    return false;
  }
  std::string logPath = (std::filesystem::path(profileDir_) / "mahjong.log").string();
  if (!Log::SetFile(logPath)) Log::W("cannot write the log file {0}", logPath);

  const std::string dataDir = DataDirOf(options_);
  Resources::SetRoot(dataDir);
  if (!Preferences::Open(profileDir_)) {
    if (error) *error = "cannot open the preferences in " + profileDir_;
    return false;
  }
  if (options_.seed) Random::Seed(*options_.seed);
  Log::I("{0} starting: data {1}, profile {2}, {3}", options_.program, dataDir, profileDir_,
         backend_->IsHeadless() ? std::string("headless") : std::string("window"));
  // Set at the very end, so Shutdown closes the preferences only after a complete Init.
  initialised_ = true;
  return true;
}

double Application::SecondsSinceLastFrame() {
  double now = NowSeconds();
  double dt = lastFrame_ < 0 ? 0 : now - lastFrame_;
  lastFrame_ = now;
  return dt;
}

bool Application::RunFrame() {
  // Checked before scene_ is dereferenced, because Shutdown has reset it.
  if (quitRequested_ || shutDown_) return false;
  Scene& scene = *scene_;
  AppEvents events;
  backend_->PumpEvents(scene.GetInput(), events);
  // paused_ filters repeats: the scene hears of a pause once until a resume follows.
  if (events.paused && !paused_) {
    paused_ = true;
    scene.SendApplicationPause(true);
  }
  if (events.resumed && paused_) {
    paused_ = false;
    scene.SendApplicationPause(false);
  }
  if (events.focusLost) scene.SendApplicationFocus(false);
  if (events.focusGained) scene.SendApplicationFocus(true);
  if (events.quit) {
    quitRequested_ = true;
    return false;
  }

  // With a window the game follows the wall clock. Headless frames come as fast as the machine
  // allows, so they advance by one frame of the target rate: the same run for the same seed.
  const int fps = scene.GetClock().TargetFrameRate();
  const float nominal = fps > 0 ? 1.0f / static_cast<float>(fps) : 1.0f / 60;
  float dt = nominal;
  // Measured in headless runs and on the first frame too, where dt stays nominal, so that
  // lastFrame_ is current for the next frame.
  double measured = SecondsSinceLastFrame();
  if (!backend_->IsHeadless() && framesRun_ > 0)
    dt = static_cast<float>(std::min<double>(measured, kMaxFrameSeconds));

  scene.GetInput().SetScreenSize(backend_->ScreenWidth(), backend_->ScreenHeight());
  scene.Step(dt);
  Preferences::FlushIfChanged();
  backend_->Draw(scene);
  backend_->Audio().Update(dt);
  ++framesRun_;
  // With --frames 3 the third frame is still stepped and drawn, then the loop ends without
  // waiting. A negative count sets no limit, and Run handles 0 by skipping the loop.
  if (options_.frames >= 0 && framesRun_ >= options_.frames) quitRequested_ = true;
  if (quitRequested_) return false;
  backend_->WaitForNextFrame(fps);
  return true;
}

int Application::Run() {
  if (!initialised_) {
    std::string error;
    if (!Init(&error)) {
      Log::E("{0}", error);
      return 1;
    }
  }
  if (options_.frames != 0)
    while (RunFrame()) {
    }
  Shutdown();
  return screenshotOk_ ? 0 : 1;
}

void Application::Shutdown() {
  // Run and the destructor both come here; the second call does nothing.
  if (shutDown_) return;
  shutDown_ = true;
  if (!options_.screenshot.empty()) {
    screenshotOk_ = framesRun_ > 0 && backend_->SaveScreenshot(options_.screenshot);
    if (framesRun_ == 0) Log::E("--screenshot: no frame was drawn");
  }
  scene_->SendApplicationQuit();
  // The scene closes before the store so that whatever OnDestroy writes is kept.
  scene_.reset();
  if (initialised_) {
    Preferences::Close();
    Log::I("{0} quit after {1} frames", options_.program, framesRun_);
  }
}

}  // namespace engine
