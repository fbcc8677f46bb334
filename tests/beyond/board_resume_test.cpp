// The level in progress: written after every step, resumed after the program was killed, kept
// aside when it cannot be read.
#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>
#include <thread>

#include "board/board_history.h"
#include "board/board_resume.h"
#include "catalogue/d_package_configure.h"
#include "catalogue/level_stage_data.h"
#include "tests/board/board_fixture.h"

namespace boardtest {
namespace {

// Closes every entry of the position log. An entry without it was cut short by the kill.
constexpr const char* kEntryEnd = "=====\n";

// Runs against a preferences store in a real folder, since what survives a killed process has to
// be read back from disk.
class BoardResumeTest : public BoardFixture {
 protected:
  void SetUp() override {
    BoardFixture::SetUp();
    folder = std::filesystem::temp_directory_path() / ("resume_test_" + std::to_string(getpid()));
    std::filesystem::remove_all(folder);
    ASSERT_TRUE(engine::Preferences::Open(folder.string()));
    level = DDataManager::GetFirstLevel();
    ASSERT_NE(level, nullptr);
    ASSERT_TRUE(level->LoadMapData());
    StoringData::SetValue<int32_t>("Shuffle", 999, true);
  }
  void TearDown() override {
    // The store is closed before its folder is deleted under it.
    engine::Preferences::Close();
    std::filesystem::remove_all(folder);
    BoardFixture::TearDown();
  }
  bool Idle() {
    return board->GameStarted() && !board->IsShuffling() && board->EliminatingCount == 0 &&
           !parts.history->HasPending();
  }
  void Settle() { ASSERT_TRUE(StepUntil([&] { return Idle(); }, 20)); }

  // The child: plays, undoes, redoes and shuffles at random, logging every position it has before
  // it is saved, until it is killed.
  [[noreturn]] void PlayUntilKilled(unsigned seedOfChild, const std::string& logPath) {
    int fd = ::open(logPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    BoardResume* resume = parts.resume;
    // Logs and syncs each position before saving it. In the other order a kill between the two
    // could leave a saved position that the log does not know, and the parent would take it for
    // one the player never had.
    parts.history->Changed = [&] {
      if (auto p = resume->Current()) {
        std::string entry = BoardResume::Encode(*p) + kEntryEnd;
        // The child leaves by _exit, which skips the exit handlers and test teardown it inherited
        // from the parent. The codes tell the causes apart: 3 for a failed log write, 2 for a
        // board that never settled.
        if (::write(fd, entry.data(), entry.size()) != static_cast<ssize_t>(entry.size())) _exit(3);
        ::fsync(fd);
      }
      resume->Save();
    };
    std::mt19937 random(seedOfChild);
    // The handler above is already in place, so the deal itself can be logged as well.
    board->PlayGame(level);
    for (;;) {
      if (!StepUntil([&] { return Idle(); }, 20)) _exit(2);
      // Of six equally likely values, three play a match and one each goes to undo, redo and
      // shuffle.
      switch (random() % 6) {
        case 0: parts.history->Undo(); break;
        case 1: parts.history->Redo(); break;
        case 2: board->Shuffle(); break;
        default: {
          auto [a, b] = FreePair();
          // With four tiles or fewer it undoes instead of matching, so the level is never won. A
          // finished game would never be idle again and the child would stop by itself.
          if (a && b && board->TileUsedList.size() > 4) {
            Press(a);
            Press(b);
          } else {
            parts.history->Undo();
          }
        }
      }
      Steps(1 + random() % 20);
    }
  }

  std::filesystem::path folder;
  LevelStageData* level = nullptr;
};

TEST_F(BoardResumeTest, AfterAKillAtAnyMomentTheResumedBoardIsOneThePlayerHad) {
  const std::string logPath = (folder / "positions.log").string();
  std::mt19937 random(11);
  int resumed = 0;
  for (int round = 0; round < 8; ++round) {
    engine::Preferences::Close();
    // Each round begins with an empty store, so a position left by the round before cannot pass
    // for this one's.
    std::filesystem::remove(folder / "prefs.json");
    ASSERT_TRUE(engine::Preferences::Open(folder.string()));
    StoringData::SetValue<int32_t>("Shuffle", 999, true);
    engine::Preferences::Save();
    // The child plays on its own copy of the board set up in SetUp; the parent's board stays
    // untouched until it resumes the saved position.
    pid_t pid = fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) PlayUntilKilled(100 + round, logPath);
    // Waits 50 to 1549 ms, so that kills land at different points of play and saving.
    std::this_thread::sleep_for(std::chrono::milliseconds(50 + random() % 1500));
    ::kill(pid, SIGKILL);
    int status = 0;
    ::waitpid(pid, &status, 0);
    // The child may only end by the signal. A normal exit means one of its own checks failed, and
    // the message shows its code.
    ASSERT_TRUE(WIFSIGNALED(status)) << "the player stopped by itself: " << WEXITSTATUS(status);

    std::ifstream in(logPath);
    std::stringstream all;
    all << in.rdbuf();
    std::vector<std::string> had;
    std::string text = all.str();
    // Collects only entries closed by the separator; a torn last one is left out.
    for (size_t at = 0, end; (end = text.find(kEntryEnd, at)) != std::string::npos; at = end + std::strlen(kEntryEnd))
      had.push_back(text.substr(at, end - at));

    ASSERT_TRUE(engine::Preferences::Open(folder.string()));  // reads what the child left
    engine::LogCapture log;
    std::optional<BoardResume::Position> saved = BoardResume::Saved();
    EXPECT_FALSE(log.Contains("could not be resumed")) << "round " << round;
    if (!saved) {
      EXPECT_TRUE(had.empty()) << "round " << round << ": a position was logged but none saved";
      continue;
    }
    // Encoded again so that it can be compared as text with the log entries, which have the same
    // form.
    const std::string savedText = BoardResume::Encode(*saved);
    EXPECT_TRUE(std::find(had.begin(), had.end(), savedText) != had.end())
        << "round " << round << ": the saved position is none the player had";

    ASSERT_TRUE(parts.resume->ResumeSaved()) << "round " << round;
    Settle();
    EXPECT_EQ(BoardHistory::Capture(*board), saved->States[saved->Cursor]);
    EXPECT_EQ(parts.history->States(), saved->States) << "the undo history comes back";
    EXPECT_EQ(parts.history->Cursor(), saved->Cursor);
    EXPECT_EQ(board->m_LevelData->useToolCount, saved->UseToolCount);
    Steps(2);
    EXPECT_EQ(static_cast<int32_t>(GlobalData::SharedInstance().CurGameTime), saved->Clock);
    // At cursor 0 the board is the oldest state and there is nothing to undo. Otherwise one undo
    // must give the state just before the saved one.
    if (saved->Cursor > 0) {
      ASSERT_TRUE(parts.history->Undo());
      Settle();
      EXPECT_EQ(BoardHistory::Capture(*board), saved->States[saved->Cursor - 1]);
    }
    ++resumed;
  }
  // Rounds without a saved position skip the checks above, so this keeps the test from passing on
  // empty rounds.
  EXPECT_GE(resumed, 4) << "most kills should land after the first save";
}

TEST_F(BoardResumeTest, APositionThatCannotBeResumedIsKeptAsideAndTheLevelStartsFresh) {
  board->PlayGame(level);
  Settle();
  std::optional<BoardResume::Position> good = parts.resume->Current();
  ASSERT_TRUE(good);
  // These two positions are encoded properly and differ from a good one only in content, so they
  // have to be refused for what they say, not for how they are written.
  BoardResume::Position outside = *good;
  outside.States[0][0].Row = 400;  // a cell far off this level's grid
  BoardResume::Position goneLevel = *good;
  goneLevel.StageID = "NoSuchPackage";
  std::string torn = BoardResume::Encode(*good);
  torn.resize(torn.size() / 2);
  std::string tampered = BoardResume::Encode(*good);
  // Swaps one character for a different digit: '1' becomes '2', anything else becomes '1'. The
  // length stays the same, so this is damage that a length check would miss.
  tampered[tampered.find('S') + 2] = tampered[tampered.find('S') + 2] == '1' ? '2' : '1';
  struct Case {
    const char* name;
    std::string text;
  } cases[] = {
      {"garbage", "not a position"},
      {"torn", torn},
      {"changed", tampered},
      {"outside the grid", BoardResume::Encode(outside)},
      {"level gone", BoardResume::Encode(goneLevel)},
  };
  for (const Case& c : cases) {
    engine::Preferences::SetString(BoardResume::Key, c.text);
    engine::LogCapture log;
    // A refused text must return false, log exactly one error and be copied unchanged to the
    // kept-aside key.
    EXPECT_FALSE(parts.resume->ResumeSaved()) << c.name;
    EXPECT_EQ(log.Count("could not be resumed", 'E'), 1) << c.name;
    EXPECT_EQ(engine::Preferences::GetString(BoardResume::KeptAsideKey), c.text) << c.name;
    // A saved position may exist here, because the level starting fresh can save its own. Only the
    // bad text must be gone from the key.
    EXPECT_FALSE(BoardResume::HasSaved() && engine::Preferences::GetString(BoardResume::Key) == c.text) << c.name;
  }
  // A readable one still resumes, and winning forgets it.
  engine::Preferences::SetString(BoardResume::Key, BoardResume::Encode(*good));
  ASSERT_TRUE(parts.resume->ResumeSaved());
  Settle();
  EXPECT_EQ(BoardHistory::Capture(*board), good->States[good->Cursor]);
  for (auto p = FreePair(); p.first; p = FreePair()) {
    Press(p.first);
    Press(p.second);
    StepUntil([&] { return board->EliminatingCount == 0; }, 10);
    // After the last pair the game is no longer started, so the loop ends here. Otherwise it waits
    // for the board to be idle before looking for the next pair.
    if (!board->GameStarted()) break;
    StepUntil([&] { return Idle() || Won(); }, 10);
  }
  EXPECT_TRUE(Won());
  EXPECT_FALSE(BoardResume::HasSaved()) << "a won level is not offered again";
}

}  // namespace
}  // namespace boardtest
