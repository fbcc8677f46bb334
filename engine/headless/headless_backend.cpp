// The backend without a window or sound device: --headless runs and tests. Input comes only from
// what a test feeds into the scene's Input; drawing does nothing; frames do not wait.
#include <memory>

#include "engine/app_options.h"
#include "engine/audio_output.h"
#include "engine/backend.h"
#include "engine/input.h"
#include "engine/log.h"
#include "engine/render/screen.h"

namespace engine {

namespace {

class HeadlessBackend final : public Backend {
 public:
  explicit HeadlessBackend(const AppOptions& options)
      : audio_(CreateSilentAudioOutput()),
        width_(750),
        height_(options.windowWidth > 0 && options.windowHeight > 0
                    ? options.windowHeight * 750 / options.windowWidth
                    : 1334) {
    // Like the window backend: the game always sees a screen 750 pixels wide whose height follows
    // the requested window's shape.
    Screen::SetSize(width_, height_);
  }

  void PumpEvents(Input& input, AppEvents& events) override {
    // No BeginFrame here: the scene clears the edges at the end of each Step, so what a test fed
    // since the last frame is still there for this one.
    input.SetScreenSize(width_, height_);
    events = AppEvents{};
  }
  void Draw(Scene&) override {}
  bool SaveScreenshot(const std::string& pngPath) override {
    Log::E("--screenshot needs a window or the off-screen renderer");
    (void)pngPath;
    return false;
  }
  void WaitForNextFrame(int) override {}
  AudioOutput& Audio() override { return *audio_; }
  int ScreenWidth() const override { return width_; }
  int ScreenHeight() const override { return height_; }
  bool IsHeadless() const override { return true; }

 private:
  std::unique_ptr<AudioOutput> audio_;
  int width_, height_;
};

}  // namespace

std::unique_ptr<Backend> CreateHeadlessBackend(const AppOptions& options) {
  return std::make_unique<HeadlessBackend>(options);
}

}  // namespace engine
