#pragma once
// The editor's scene built as the program builds it, driven through its real controls: pointer
// presses on buttons and on the board's cells, keys and typed text, one fixed frame at a time.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <unistd.h>

#include "editor/editor_map.h"
#include "editor/editor_scene.h"
#include "editor/layer_cell_unit.h"
#include "editor/v_gird.h"
#include "editor/win_file_controllor.h"
#include "engine/log.h"
#include "engine/node.h"
#include "engine/render/camera.h"
#include "engine/render/screen.h"
#include "engine/scene.h"
#include "engine/ui/button.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "engine/ui/text_input.h"
#include "engine/ui/toggle.h"

namespace editortest {

namespace fs = std::filesystem;

inline std::string ReadFile(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

inline void WriteFile(const fs::path& p, const std::string& text) {
  std::ofstream out(p, std::ios::binary | std::ios::trunc);
  out << text;
}

class EditorFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    engine::Log::SetStderr(false);
    engine::Screen::Reset();
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    folder = fs::temp_directory_path() /
             (std::string("editor_") + info->test_suite_name() + "_" + info->name() + "_" + std::to_string(getpid()));
    fs::remove_all(folder);
    fs::create_directories(folder);
    EditorSceneOptions options;
    options.mapFolder = folder.string();
    options.openFile = openAtStart;
    built = BuildEditorScene(scene, options);
    editor = built.editor;
    files = built.files;
    Frame();
  }
  void TearDown() override {
    fs::remove_all(folder);
    engine::Screen::Reset();
  }

  void Frame() { scene.Step(1.0f / 60); }
  engine::Input& In() { return scene.GetInput(); }

  // ---- pointer ----
  engine::Vec2 CentreOf(const engine::Component* c) const {
    engine::Rect r = c->GetComponent<engine::RectTransform>()->WorldRect();
    return {r.x + r.width / 2, r.y + r.height / 2};
  }
  void MoveTo(engine::Vec2 p) {
    In().SetPointer(p);
    Frame();
  }
  void ClickAt(engine::Vec2 p, int button = 0) {
    In().SetPointer(p);
    Frame();
    In().PressButton(button);
    Frame();
    In().ReleaseButton(button);
    Frame();
  }
  void Click(const engine::Component* control) {
    ASSERT_NE(control, nullptr);
    ClickAt(CentreOf(control));
  }
  template <class T = engine::Button>
  T* Control(const std::string& path) {
    engine::Node* n = scene.Find(path);
    EXPECT_NE(n, nullptr) << path;
    return n ? n->GetComponent<T>() : nullptr;
  }
  void ClickButton(const std::string& name) {
    Click(Control("LevelEditor/EditorCanvas/Root/TopPanel/" + name));
  }

  // ---- board cells ----
  // Screen point of a board-local point.
  engine::Vec2 ScreenOfLocal(engine::Vec3 local) const {
    engine::Vec3 w = editor->Board->TransformPoint(local);
    engine::Vec3 s = engine::Camera::Main()->WorldToScreenPoint(w);
    return {s.x, s.y};
  }
  // Where a tile anchored at (row, col) is centred, nudged by a fraction of a cell.
  engine::Vec2 ScreenOfCell(int row, int col, float nudgeX = 0, float nudgeY = 0) const {
    engine::Vec3 p = editor->TilePosition(row, col);
    p.x += nudgeX * editor->BrickWidth;
    p.y += nudgeY * editor->BrickHeight;
    return ScreenOfLocal(p);
  }
  // As the author does it: "New tile", then a click where the tile should go.
  void PlaceNewTile(int row, int col, float nudgeX = 0.2f, float nudgeY = -0.15f) {
    ClickButton("Spawn");
    ClickAt(ScreenOfCell(row, col, nudgeX, nudgeY));
  }
  // Drags a placed tile from its cell to another.
  void Drag(int fromRow, int fromCol, engine::Vec2 to) {
    In().SetPointer(ScreenOfCell(fromRow, fromCol));
    Frame();
    In().PressButton(0);
    Frame();
    In().SetPointer(to);
    Frame();
    In().ReleaseButton(0);
    Frame();
  }

  // ---- keys and text ----
  void Key(int key) {
    In().PressKey(key);
    Frame();
    In().ReleaseKey(key);
    Frame();
  }
  void Type(engine::TextInput* input, const std::string& text) {
    Click(input);
    input->SetText("");
    In().AddText(text);
    Frame();
    Key(engine::KeyReturn);
  }

  // ---- what shows ----
  std::vector<VGird*> Tiles(int rowIndex) {
    return EditorMap::TilesOf(editor->LayerNodeOf(editor->LayerRows().at(rowIndex)));
  }
  std::vector<RowCol> Cells(int rowIndex) {
    std::vector<RowCol> out;
    for (VGird* t : Tiles(rowIndex)) out.push_back(t->rowCol);
    return out;
  }
  const std::string& CountText() { return editor->TextGridCount->text; }
  const std::string& ResultText() { return editor->TextOut->text; }
  engine::Button* RowButton(int rowIndex, const std::string& name) {
    return editor->LayerRows().at(rowIndex)->GetNode().FindChild(name)->GetComponent<engine::Button>();
  }
  engine::Toggle* RowToggle(int rowIndex, const std::string& name) {
    return editor->LayerRows().at(rowIndex)->GetNode().FindChild(name)->GetComponent<engine::Toggle>();
  }

  // Saves through the file chooser under `name`, answering the overwrite question when asked.
  void SaveAs(const std::string& name) {
    ClickButton("Save");
    ASSERT_TRUE(files->IsOpen());
    Type(files->NameInput(), name);
    if (files->IsOpen()) Click(files->ConfirmButton());
    if (files->IsOpen()) Click(files->ConfirmButton());
  }

  std::string openAtStart;
  fs::path folder;
  engine::Scene scene;
  EditorScene built;
  EditorMap* editor = nullptr;
  WinFileControllor* files = nullptr;
};

}  // namespace editortest
