#pragma once
// Switches the editor scene between editing and play-testing the map on the real board.
// GamePlay hides the editor, shows the game root, switches automatic play off and, 0.02 seconds
// later, deals the editor's current map on the board. ReturnLevelEditor goes back.
#include <memory>
#include <string>

#include "engine/component.h"
#include "engine/math.h"
#include "engine/routine.h"

namespace engine {
class Node;
class Text;
}  // namespace engine
class EditorMap;
class TileMapController;
struct DMapData;

class GameController : public engine::Component {
 public:
  engine::Node* LevelEditor = nullptr;
  engine::Node* GameRoot = nullptr;
  EditorMap* EditorMapScript = nullptr;
  TileMapController* TileMapControllerScript = nullptr;
  // The camera stands where the editor wants it while editing and at the board's home in play.
  engine::Node* CameraNode = nullptr;
  engine::Text* PlayStatus = nullptr;  // what the play test says (dealt, cleared, refused)

  static inline GameController* Instance = nullptr;

  void Awake() override;
  void Start() override;
  void Update() override;
  void OnDestroy() override;

  void ReturnLevelEditor();
  void GamePlay();
  // Automatic play on, and one step (the board's game start runs it once the deal has flown in).
  void OnClickAutoEliminate();
  // GamePlay followed by automatic play as soon as the board is dealt.
  void GamePlayAuto();

  bool IsPlaying() const { return playing_; }
  // A board was dealt from the map and every tile of it is gone.
  bool IsCleared() const;

 private:
  engine::Routine LoadAfterDelay();
  void BackToEditor();
  void SetStatus(const std::string& text);

  std::shared_ptr<DMapData> map_;  // the map on the board, kept while it is played
  engine::Vec3 editorCamera_;
  bool playing_ = false;
  bool dealt_ = false;
  bool autoAfterDeal_ = false;
  bool clearedShown_ = false;
};
