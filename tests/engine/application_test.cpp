/*
 * Runs the application loop without a window and checks how it starts, steps, saves and shuts
 * down. The fixture gives a test its own profile folder; the test fills in the options, passes
 * them with a backend to Application, calls Init and then steps with RunFrame or Run. Results are
 * read from components put in the scene, from the preferences and log files in the profile, and
 * from Run's exit code. Preferences, the random generator and the screen size are global state, so
 * they are reset or seeded to keep tests independent.
 */
#include "engine/application.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "engine/audio_output.h"
#include "engine/backend.h"
#include "engine/component.h"
#include "engine/log.h"
#include "engine/preferences.h"
#include "engine/render/screen.h"
#include "engine/random.h"
#include "engine/scene.h"
#include "tests/engine/lifecycle_recorder.h"

namespace {

namespace fs = std::filesystem;

// A file that cannot be opened gives an empty string, so a missing file shows up as a failed
// search in the caller.
std::string ReadAll(const fs::path& p) {
  std::ifstream in(p);
  std::stringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

// Lives outside the component so that it can be read after the node is gone. Writer keeps a plain
// pointer to it, so it must stay alive until OnDestroy has run.
struct Seen {
  int updates = 0;
  bool quit = false, destroyed = false;
};

// Writes to the store in Update, at quit and when destroyed, so the test can see what was flushed.
struct Writer : engine::Component {
  // Must be set before the first Update; it is used without a null check.
  Seen* seen = nullptr;
  // The count is already 1 at the first comparison, so -1 never matches and the component never
  // quits by itself.
  int quitAtFrame = -1;
  void Update() override {
    engine::Preferences::SetInt("updates", ++seen->updates);
    if (seen->updates == quitAtFrame) engine::Application::Current()->Quit();
  }
  void OnApplicationQuit() override { seen->quit = true; }
  void OnDestroy() override {
    seen->destroyed = true;
    engine::Preferences::SetString("closed", "yes");
  }
};

struct ApplicationFixture : ::testing::Test {
  fs::path profile;
  void SetUp() override {
    engine::Log::SetStderr(false);
    profile = fs::path(testing::TempDir()) /
              ("app_test_" + std::string(testing::UnitTest::GetInstance()->current_test_info()->name()));
    // Clears what an aborted earlier run may have left, since old preferences or log lines could
    // satisfy the checks.
    fs::remove_all(profile);
  }
  void TearDown() override {
    // The store is static and outlives the Application, so without this the next test could see
    // these values.
    engine::Preferences::ResetForTests();
    fs::remove_all(profile);
  }
  // A positive count ends Run after that many frames. With -1 there is no such limit, and the test
  // has to bring about the quit itself.
  engine::AppOptions Options(int frames) {
    engine::AppOptions o;
    o.headless = true;
    o.frames = frames;
    o.profileDir = (profile / "nested").string();  // a folder that does not exist yet
    return o;
  }
};

TEST_F(ApplicationFixture, HeadlessRunStepsFlushesAndQuits) {
  engine::AppOptions o = Options(3);
  engine::Application app(o, engine::CreateHeadlessBackend(o));
  std::string error;
  ASSERT_TRUE(app.Init(&error)) << error;
  Seen seen;
  app.GetScene().CreateNode("w")->AddComponent<Writer>()->seen = &seen;

  ASSERT_TRUE(app.RunFrame());
  // Flushed at the end of the frame in which it changed.
  EXPECT_NE(ReadAll(engine::Preferences::FilePath()).find("updates"), std::string::npos);
  // Headless frames advance by one frame of the target rate.
  EXPECT_FLOAT_EQ(app.GetScene().GetClock().DeltaTime(), 1.0f / 60);

  // The frame stepped by hand above counts towards the limit of 3, so Run adds two more.
  EXPECT_EQ(app.Run(), 0);
  EXPECT_EQ(app.FramesRun(), 3);
  EXPECT_EQ(seen.updates, 3);
  EXPECT_TRUE(seen.quit);
  EXPECT_TRUE(seen.destroyed);
  // "closed" is set only in OnDestroy, so finding it in the file proves that a save follows the
  // destruction of the scene.
  std::string prefs = ReadAll(profile / "nested" / "prefs.json");
  EXPECT_NE(prefs.find("closed"), std::string::npos) << "what OnDestroy wrote is kept";
  std::string log = ReadAll(profile / "nested" / "mahjong.log");
  EXPECT_NE(log.find("quit after 3 frames"), std::string::npos) << log;
}

TEST_F(ApplicationFixture, QuitFromAComponentEndsTheLoop) {
  engine::AppOptions o = Options(-1);
  engine::Application app(o, engine::CreateHeadlessBackend(o));
  ASSERT_TRUE(app.Init(nullptr));
  Seen seen;
  auto* w = app.GetScene().CreateNode("w")->AddComponent<Writer>();
  w->seen = &seen;
  w->quitAtFrame = 2;
  EXPECT_EQ(app.Run(), 0);
  // Quit is called inside the second Update; that frame is still finished and counted, and no
  // third one starts.
  EXPECT_EQ(app.FramesRun(), 2);
}

TEST_F(ApplicationFixture, SeedMakesRandomRepeatable) {
  // Builds a new Application on each call, so Init has to seed the shared generator again. Without
  // that, the second list would carry on from where the first stopped and differ from it.
  auto firstDraws = [&] {
    engine::AppOptions o = Options(0);
    o.seed = 42;
    engine::Application app(o, engine::CreateHeadlessBackend(o));
    EXPECT_TRUE(app.Init(nullptr));
    std::vector<int> v;
    for (int i = 0; i < 5; ++i) v.push_back(engine::Random::Range(0, 1000));
    return v;
  };
  EXPECT_EQ(firstDraws(), firstDraws());
}

TEST_F(ApplicationFixture, HeadlessScreenshotFailsLoudly) {
  engine::LogCapture capture;
  engine::AppOptions o = Options(1);
  o.screenshot = (profile / "shot.png").string();
  engine::Application app(o, engine::CreateHeadlessBackend(o));
  ASSERT_TRUE(app.Init(nullptr));
  // The frame itself runs, but the screenshot that was asked for cannot be made, so the exit code
  // is 1 and the error is logged exactly once.
  EXPECT_EQ(app.Run(), 1);
  EXPECT_EQ(capture.Count("--screenshot needs a window or the off-screen renderer", 'E'), 1);
  EXPECT_FALSE(fs::exists(o.screenshot));
}

TEST_F(ApplicationFixture, UnusableProfileFolderIsAnError) {
  fs::create_directories(profile);
  // A regular file stands where a parent folder is needed, so "file/below" cannot be created. The
  // temporary stream closes at the end of the statement, before Init runs.
  std::ofstream(profile / "file") << "x";
  engine::AppOptions o = Options(1);
  o.profileDir = (profile / "file" / "below").string();
  engine::Application app(o, engine::CreateHeadlessBackend(o));
  std::string error;
  EXPECT_FALSE(app.Init(&error));
  EXPECT_NE(error.find("profile"), std::string::npos) << error;
}

// A backend that reports scripted application events, one list per frame.
class ScriptedBackend : public engine::Backend {
 public:
  explicit ScriptedBackend(std::vector<engine::AppEvents> frames)
      : frames_(std::move(frames)), audio_(engine::CreateSilentAudioOutput()) {}
  void PumpEvents(engine::Input&, engine::AppEvents& events) override {
    // Replaces the events as a whole, so nothing carries over between frames. Past the end of the
    // script the events are empty; a run without a frame limit therefore needs a quit in its
    // script.
    events = next_ < frames_.size() ? frames_[next_++] : engine::AppEvents{};
  }
  void Draw(engine::Scene&) override { ++draws; }
  bool SaveScreenshot(const std::string&) override { return true; }
  void WaitForNextFrame(int) override {}
  engine::AudioOutput& Audio() override { return *audio_; }
  int ScreenWidth() const override { return 100; }
  int ScreenHeight() const override { return 200; }
  bool IsHeadless() const override { return false; }
  int draws = 0;

 private:
  std::vector<engine::AppEvents> frames_;
  size_t next_ = 0;
  std::unique_ptr<engine::AudioOutput> audio_;
};

TEST_F(ApplicationFixture, BackendEventsReachTheComponents) {
  std::vector<engine::AppEvents> frames(5);
  frames[0].paused = true;
  frames[1].paused = true;  // still in the background: no second pause
  frames[1].focusLost = true;
  frames[2].resumed = true;
  frames[2].focusGained = true;
  frames[3].resumed = true;  // not paused: ignored
  frames[4].quit = true;
  auto backend = std::make_unique<ScriptedBackend>(frames);
  // Taken before the move below, which leaves `backend` null. The application owns the object from
  // then on, so this pointer is good only while `app` lives.
  ScriptedBackend* raw = backend.get();
  engine::AppOptions o = Options(-1);
  // Declared before `app` so that it is destroyed after it; the recorder writes here up to its
  // OnDestroy.
  std::vector<std::string> log;
  engine::Application app(o, std::move(backend));
  ASSERT_TRUE(app.Init(nullptr));
  app.GetScene().CreateNode("r")->AddComponent<enginetest::Recorder>(&log, "R");
  EXPECT_EQ(app.Run(), 0);
  // The quit event ends the loop before its frame is stepped or drawn.
  EXPECT_EQ(app.FramesRun(), 4);
  // Frames 0 to 3 are drawn, including those spent paused: a pause is reported to components but
  // does not stop the loop.
  EXPECT_EQ(raw->draws, 4);
  std::vector<std::string> events;
  for (const auto& e : log)
    if (e.find("Update") == std::string::npos) events.push_back(e);
  // Awake and OnEnable come from adding the component. The pause of frame 0 is delivered before
  // that frame's step, hence Pause ahead of Start. In frame 2 Resume comes before Focus, and the
  // repeated pause and the stray resume leave no entry.
  EXPECT_EQ(enginetest::Join(events),
            "R:Awake R:OnEnable R:Pause R:Start R:Blur R:Resume R:Focus R:Quit R:OnDisable R:OnDestroy");
}

TEST(HeadlessBackendTest, NoWindowSilentAudioAndTheWindowSize) {
  engine::AppOptions o;
  o.windowWidth = 320;
  o.windowHeight = 480;
  auto b = engine::CreateHeadlessBackend(o);
  EXPECT_TRUE(b->IsHeadless());
  EXPECT_TRUE(b->Audio().IsSilent());
  // The game sees a screen 750 wide with the window's shape, as in the window backend.
  EXPECT_EQ(b->ScreenWidth(), 750);
  // The height keeps the window's shape: 480 * 750 / 320 = 1125.
  EXPECT_EQ(b->ScreenHeight(), 1125);
  EXPECT_EQ(engine::Screen::Width(), 750);
  EXPECT_EQ(engine::Screen::Height(), 1125);
  engine::Input input;
  input.PressButton(0);
  engine::AppEvents ev;
  // Set beforehand to show that the pump clears old events, while the button press in `input` is
  // kept.
  ev.quit = true;
  b->PumpEvents(input, ev);
  EXPECT_FALSE(ev.quit);
  EXPECT_TRUE(input.GetMouseButtonDown(0)) << "what a test fed before the frame survives the pump";
  EXPECT_EQ(input.ScreenHeight(), 1125);
  // Screen is global and this test has no fixture to tidy up, so the 750 by 1125 size is dropped
  // by hand.
  engine::Screen::Reset();
}

}  // namespace
