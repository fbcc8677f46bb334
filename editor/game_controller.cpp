/*
 * Switches between editing a map and playing it. GamePlay hides the editor, shows the game root
 * and starts a routine that deals the current map after a short wait; BackToEditor undoes this and
 * also serves the first frame and a refused deal. The flags record how far the test has come, and
 * Update uses them to announce a cleared board once.
 */
#include "editor/game_controller.h"

#include "board/model/d_map_data.h"
#include "board/tile_map_controller.h"
#include "editor/editor_map.h"
#include "engine/format.h"
#include "engine/log.h"
#include "engine/node.h"
#include "engine/ui/text.h"

namespace {
constexpr float kLoadDelay = 0.02f;
}

void GameController::Awake() { Instance = this; }

void GameController::OnDestroy() {
  if (Instance == this) Instance = nullptr;
}

// The camera position is saved first, because returning to the editor writes it back.
void GameController::Start() {
  if (CameraNode) editorCamera_ = CameraNode->LocalPosition();
  ReturnLevelEditor();
}

// Stopping the routines is kept apart from BackToEditor so that LoadAfterDelay can call the latter
// without stopping itself.
void GameController::ReturnLevelEditor() {
  StopAllRoutines();
  BackToEditor();
}

void GameController::BackToEditor() {
  if (TileMapControllerScript) {
    TileMapControllerScript->IsAutoEliminate = false;
    TileMapControllerScript->CleanAll();
  }
  if (GameRoot) GameRoot->SetActive(false);
  if (CameraNode) CameraNode->SetLocalPosition(editorCamera_);
  if (LevelEditor) LevelEditor->SetActive(true);
  playing_ = dealt_ = autoAfterDeal_ = clearedShown_ = false;
  // Released after CleanAll, since the board was given only a raw pointer to this map.
  map_.reset();
}

void GameController::GamePlay() {
  if (!TileMapControllerScript || !EditorMapScript) {
    engine::Log::E("GameController: no board to play on");
    return;
  }
  StopAllRoutines();
  if (CameraNode) {
    // Saved only when coming from the editor; pressing play during a test would otherwise store
    // the play position.
    if (!playing_) editorCamera_ = CameraNode->LocalPosition();
    // The board lays itself out around the world's origin.
    CameraNode->SetLocalPosition({0, 0, editorCamera_.z});
  }
  if (LevelEditor) LevelEditor->SetActive(false);
  if (GameRoot) GameRoot->SetActive(true);
  TileMapControllerScript->IsAutoEliminate = false;
  playing_ = true;
  dealt_ = clearedShown_ = false;
  SetStatus("Dealing...");
  StartRoutine(LoadAfterDelay());
}

void GameController::GamePlayAuto() {
  GamePlay();
  // Set after GamePlay, so that it stays false when there is no board.
  autoAfterDeal_ = playing_;
}

engine::Routine GameController::LoadAfterDelay() {
  co_await engine::WaitSeconds{kLoadDelay};
  // Held in a member because the board receives a raw pointer, which must outlast this routine.
  map_ = EditorMapScript->GetCurMapData();
  const int tiles = EditorMapScript->CalcGridCount();
  TileMapControllerScript->CleanAll();
  if (!TileMapControllerScript->LoadDataByMapData(map_.get())) {
    // A map the deal refuses (an odd count, no suit, no room) goes back to the editor with the
    // reason in its result line.
    std::string why = tiles % 2 != 0 ? engine::Format("{0} tiles: a map needs an even number", tiles)
                      : tiles == 0    ? std::string("no tiles to deal")
                                      : std::string("the board cannot deal this map");
    BackToEditor();
    if (EditorMapScript->TextOut) EditorMapScript->TextOut->text = "Play test: " + why;
    co_return;
  }
  dealt_ = true;
  SetStatus(engine::Format("{0} tiles dealt", tiles));
  if (autoAfterDeal_) OnClickAutoEliminate();
}

void GameController::OnClickAutoEliminate() {
  if (!TileMapControllerScript || !playing_) return;
  TileMapControllerScript->IsAutoEliminate = true;
  // Cleared so that the request is not carried over into a later deal.
  autoAfterDeal_ = false;
  // Until the deal has flown in, the board's game start takes the first step.
  if (TileMapControllerScript->GameStarted()) TileMapControllerScript->AutoEliminate();
  SetStatus("Automatic play");
}

bool GameController::IsCleared() const {
  // dealt_ is needed because the tile list is also empty before the deal; the count holds the
  // result back while tiles are still being removed.
  return playing_ && dealt_ && TileMapControllerScript && TileMapControllerScript->TileUsedList.empty() &&
         TileMapControllerScript->EliminatingCount == 0;
}

void GameController::Update() {
  if (!clearedShown_ && IsCleared()) {
    clearedShown_ = true;
    engine::Log::I("GameController: the board is cleared");
    SetStatus("Board cleared");
  }
}

void GameController::SetStatus(const std::string& text) {
  if (PlayStatus) PlayStatus->text = text;
}
