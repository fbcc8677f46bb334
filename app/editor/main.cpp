// The map editor.
#include "app/common/program_main.h"
#include "editor/editor_scene.h"
#include "engine/application.h"

int main(int argc, char** argv) {
  return RunProgram(argc, argv, "mahjong-editor", [](engine::Scene& scene) {
    EditorSceneOptions options;
    // Without a current application the options keep their defaults, and the editor scene is built
    // from those.
    if (auto* app = engine::Application::Current()) options.openFile = app->Options().openFile;
    BuildEditorScene(scene, options);
  });
}
