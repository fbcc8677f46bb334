#pragma once
// The game's interface canvas: the screen manager on its root with the HUD, the start, pause and
// result screens, the tool offer and the fading mask. The list screens and popups of the other
// folders are added under the same root (Screens::root) before the first frame.
namespace engine {
class Node;
class Scene;
}  // namespace engine

class UIManager;
class UIHUD;
class UIGameStart;
class UIGamePause;
class UIGameResult;
class UToolPanel;

struct GameScreens {
  engine::Node* canvas = nullptr;
  engine::Node* root = nullptr;     // the manager's node, stretched over the canvas
  engine::Node* overlays = nullptr; // popups go here, over the screens and under the mask
  UIManager* manager = nullptr;
  UIHUD* hud = nullptr;
  UIGameStart* start = nullptr;
  UIGamePause* pause = nullptr;
  UIGameResult* result = nullptr;
  UToolPanel* toolPanel = nullptr;
};

GameScreens BuildGameScreens(engine::Scene& scene);
