#pragma once
// Assembly of the map editor's scene from code: the camera, the board with its brick grid, the
// editor's interface (buttons, name field, toggles, layer list, suit list, counter and result
// lines), the file chooser, and the play test's game root.
#include <string>

namespace engine {
class Node;
class Scene;
}  // namespace engine
class EditorMap;
class GameController;
class WinFileControllor;

struct EditorSceneOptions {
  std::string mapFolder;  // the file chooser's folder; empty: the data folder's "Map/"
  std::string openFile;   // a map read on the first frame (empty: none)
};

struct EditorScene {
  EditorMap* editor = nullptr;
  WinFileControllor* files = nullptr;
  GameController* game = nullptr;  // null when the board cannot be set up
  engine::Node* editorRoot = nullptr;
  engine::Node* gameRoot = nullptr;
};

EditorScene BuildEditorScene(engine::Scene& scene, const EditorSceneOptions& options);
