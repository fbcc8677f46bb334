// The file chooser stays inside its folder and asks before it overwrites.
#include "editor/win_file_controllor.h"

#include <gtest/gtest.h>

#include "editor_fixture.h"

namespace editortest {
namespace {

class FileChooserTest : public EditorFixture {};

TEST_F(FileChooserTest, NamesThatWouldLeaveTheFolderAreRefused) {
  // The cases are a step to the parent, a subfolder, a bare "..", a backslash, an empty name,
  // blanks only and a control character.
  const char* refused[] = {"../escape", "sub/map", "..", "a\\b", "", "   ", "tab\tname"};
  for (const char* name : refused) {
    // Fresh for each name, so that a reason left by an earlier one cannot satisfy the check.
    std::string error;
    EXPECT_EQ(WinFileControllor::ResolveName(folder.string(), name, ".json", &error), "") << name;
    EXPECT_FALSE(error.empty()) << name;
  }
  std::string error;
  // Outer blanks are trimmed, the inner one stays and the extension is added.
  EXPECT_EQ(WinFileControllor::ResolveName(folder.string(), " level 7 ", ".json", &error),
            (folder / "level 7.json").string());
  EXPECT_EQ(WinFileControllor::ResolveName(folder.string(), "x.json", ".json", &error), (folder / "x.json").string());
}

TEST_F(FileChooserTest, ALinkInTheFolderThatPointsOutsideIsRefused) {
  fs::path outside = folder.parent_path() / (folder.filename().string() + "_outside.json");
  WriteFile(outside, "{}");
  fs::create_symlink(outside, folder / "link.json");
  std::string error;
  // "link" becomes link.json, which has no separator in it, so the refusal has to come from where
  // the link leads.
  EXPECT_EQ(WinFileControllor::ResolveName(folder.string(), "link", ".json", &error), "");
  EXPECT_NE(error.find("outside"), std::string::npos);
  fs::remove(outside);
}

TEST_F(FileChooserTest, SavingWithAPathInTheNameWritesNothingAndSaysWhy) {
  PlaceNewTile(10, 4);
  ClickButton("Save");
  Type(files->NameInput(), "../../escape");
  EXPECT_TRUE(files->IsOpen());
  EXPECT_NE(files->Message().find("path separator"), std::string::npos);
  // From the folder, "../../escape" climbs two levels, so this is where a stray file would appear.
  EXPECT_FALSE(fs::exists(folder.parent_path().parent_path() / "escape.json"));
  Click(files->CancelButton());
  EXPECT_FALSE(files->IsOpen());
  EXPECT_EQ(ResultText(), "");
}

TEST_F(FileChooserTest, SavingOverAnExistingFileAsksFirst) {
  WriteFile(folder / "keep.json", "old");
  PlaceNewTile(10, 4);
  ClickButton("Save");
  Type(files->NameInput(), "keep");
  // Asked, not written.
  EXPECT_TRUE(files->IsOpen());
  EXPECT_NE(files->Message().find("exists"), std::string::npos);
  EXPECT_EQ(ReadFile(folder / "keep.json"), "old");
  Click(files->CancelButton());
  EXPECT_EQ(ReadFile(folder / "keep.json"), "old");

  // Asked again, and the second press replaces it.
  ClickButton("Save");
  // The cancelled round gave no lasting consent: the same name is asked about again.
  Type(files->NameInput(), "keep");
  EXPECT_EQ(ReadFile(folder / "keep.json"), "old");
  Click(files->ConfirmButton());
  EXPECT_FALSE(files->IsOpen());
  EXPECT_NE(ReadFile(folder / "keep.json"), "old");
}

TEST_F(FileChooserTest, TheListShowsTheFolderMapsAndADialogKeepsPressesOffTheBoard) {
  WriteFile(folder / "b.json", "{}");
  WriteFile(folder / "a.json", "{}");
  WriteFile(folder / "notes.txt", "");
  // A folder whose name ends in .json must stay out of the list, as must notes.txt. The maps are
  // expected in name order, not in the order written here.
  fs::create_directories(folder / "dir.json");
  ClickButton("Open");
  EXPECT_EQ(files->Files(), (std::vector<std::string>{"a.json", "b.json"}));
  // A press over the dim layer places nothing.
  ClickButton("Spawn");
  // Without a dialog, Spawn hands the pointer a new tile, so null shows that the press never
  // reached the button.
  EXPECT_EQ(editor->MoveGrid, nullptr);
  Key(engine::KeyEscape);
  EXPECT_FALSE(files->IsOpen());
}

}  // namespace
}  // namespace editortest
