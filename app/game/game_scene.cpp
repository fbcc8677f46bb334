#include "app/game/game_scene.h"

#include "engine/scene.h"

void BuildGameScene(engine::Scene& scene) {
  // The game's managers and screens are assembled here as they are built; until then the scene is
  // its root node alone.
  (void)scene;
}
