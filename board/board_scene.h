#pragma once
// The board's part of the game scene: the camera, the pools with the tile and layer templates, the
// board controller with its layout, touch input, background and pop-up hint.
#include <vector>

#include "engine/node_template.h"

namespace engine {
class Camera;
class Scene;
}  // namespace engine
namespace DAdodaDuda {
class PoolManager;
}
class BoardHistory;
class BoardResume;
class BoardWinnableWatch;
class GameBGCtrl;
class NoMatchTips;
class TileAutoLayout;
class TileMapController;
class TouchController;

// A presented tile: face, selection frame and sparkles, collider on the "MahjongElement" physics
// layer, trail and blast.
engine::NodeTemplate MahjongElementTemplate();
// A layer of the board: a sorting group that the board orders by layer index.
engine::NodeTemplate LayerBaseNodeTemplate();

struct BoardParts {
  engine::Camera* camera = nullptr;
  DAdodaDuda::PoolManager* pools = nullptr;
  TileMapController* controller = nullptr;
  TileAutoLayout* layout = nullptr;
  TouchController* touch = nullptr;
  GameBGCtrl* background = nullptr;
  NoMatchTips* tips = nullptr;
  BoardHistory* history = nullptr;  // undo and redo
  BoardResume* resume = nullptr;    // the level in progress, kept for later
  BoardWinnableWatch* watch = nullptr;  // whether the board can still be won
};

struct BoardOptions {
  bool autoPlay = false;  // the board plays itself (IsAutoEliminate)
  int tilePoolSize = 144;
  int layerPoolSize = 8;
};

// Builds the board under the scene's root. Uses the main camera when there is one, else makes it.
BoardParts BuildBoard(engine::Scene& scene, const BoardOptions& options = {});
