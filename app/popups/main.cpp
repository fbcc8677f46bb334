// The game with keys that open the level lists and the popups at once, for looking at them in a
// real window: 1 package list, 2 level list of the first package, 3 shop, 4 award of two items,
// 5 no-more-matches popup, 6 to 8 the three notices, 9 the shop at its coins. Same options as the
// game.
#include "app/common/program_main.h"
#include "app/game/game_scene.h"
#include "app/popups/popup_keys.h"
#include "engine/scene.h"

int main(int argc, char** argv) {
  return RunProgram(argc, argv, "mahjong-popups", [](engine::Scene& scene) {
    BuildGameScene(scene);
    scene.CreateNode("PopupKeys")->AddComponent<PopupKeys>();
  });
}
