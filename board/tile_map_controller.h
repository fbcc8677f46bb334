#pragma once
// The board controller: runs one level on the board. It deals the level's map, lends one pooled
// presented tile per dealt tile, plays the entry animation, turns touches into selections and
// matches, keeps the neighbour links and the free list up to date while pairs are removed, detects
// the won board and a board without moves, and offers the tools (hint, bomb, shuffle) and automatic
// play. One instance, published in ShareInstance at creation.
//
// Sections: scene references | grid and sizes | board state | level entry points | tools |
// selection and removal | layout | component calls.
//
// Messages on the scene centre: listens to "doGameStart" and "doTouchMahjong"; posts "doGameStart"
// when the entry animation has ended, "doAutoLayout" after the layout rectangle changed,
// "Msg_UpdateMainPanel" from ShowHUD and "Msg_ReflashTool" after a change of tool stock.
//
// The game starts only when the entry animation ends: a touch never posts "doGameStart", so the
// clock, the stars and automatic play are not restarted by play. Touch input is off from the start
// of a shuffle's fly-out until its new deal has flown in.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/component.h"
#include "engine/math.h"
#include "flow/notification.h"

namespace engine {
class Node;
class SpriteRenderer;
}  // namespace engine
class GameBGCtrl;
class MahjongElement;
class NoMatchTips;
class TouchController;
class UIHUD;
struct DMapData;
struct LevelStageData;
class MahjongBaseDataList;

// A step of play that changed the board, reported through TileMapController::OnBoardStep.
enum class BoardStep { Deal, Match, Bomb, Shuffle };

class TileMapController : public engine::Component {
 public:
  using CallBack = std::function<void()>;

  static inline TileMapController* ShareInstance = nullptr;

  // ---- scene references
  engine::Node* TileMapRoot = nullptr;
  engine::Node* PrefabsTile = nullptr;
  TouchController* TouchCtrl = nullptr;
  UIHUD* UIHudPanel = nullptr;
  NoMatchTips* NoMatchTipsCtrl = nullptr;
  engine::SpriteRenderer* MahjongPrefab = nullptr;

  // ---- grid and sizes
  int32_t MaxRow = 0;
  int32_t MaxCol = 0;
  bool IsNeedLock = false;
  int32_t LayerTotal = 0;
  float TileWidth = 0.62f;
  float TileHeight = 0.78f;
  float MahjongWidth = 1.4f;
  float MahjongHeight = 1.76f;
  float TileLayerOffsetX = -0.1f;
  float TileLayerOffsetY = 0.12f;
  float CanvasWidth = 7;
  float CanvasHeight = 13.34f;
  float StartFlyTime = 2;
  float StartColorTime = 1;
  GameBGCtrl* BGCtrl = nullptr;
  bool IsAutoEliminate = false;
  float AutoEliminateDelayTime = 0.3f;
  bool IsDebugPair = true;

  // ---- board state
  std::unordered_map<int32_t, int32_t> ElementIdDict;
  std::vector<MahjongElement*> TileUsedList;
  std::vector<MahjongElement*> CurFreeTileList;
  std::vector<engine::Node*> TileMapLayerList;
  std::vector<MahjongElement*> SelectedList;
  float CanvasBeginX = 0;
  float CanvasBeginY = 0;
  int32_t EliminatingCount = 0;
  engine::Node* EliminateRoot = nullptr;
  engine::Rect LayoutRect;
  engine::Rect CanvasRect;
  LevelStageData* m_LevelData = nullptr;

  // ---- level entry points
  // Starts a level: remembers it, resets its tool count, shows the HUD title, builds the board.
  void PlayGame(LevelStageData* levelStage);
  // Builds and starts a board from a map (also the editor's play test). False when the map is
  // missing or cannot be dealt; the board is then left empty.
  bool LoadDataByMapData(DMapData* Data);
  // Reads a map document from a file and builds it; false when it is missing or refused.
  bool LoadData(const std::string& filePath);
  // Returns every tile and layer node to the pools.
  void CleanAll();
  void GamePause();
  void GameResume();
  // Posts the HUD title message again.
  void ShowHUD();

  // ---- tools
  void OnClickTips();
  void OnClickBomb();
  void OnClickShuffle();
  // A shuffle that touches no stock (paid for elsewhere).
  void Shuffle();
  // Removes the first free pair found.
  void AutoEliminate();
  void TipsPair();
  // A free pair: A and B stay null when there is none.
  void GetPair(MahjongElement*& elementA, MahjongElement*& elementB);
  // A pair anywhere on the board, starting from a random tile.
  void GetUnrestrictedPari(MahjongElement*& elementA, MahjongElement*& elementB);
  void Bomb();
  void Bomb_NextPair(int count);
  void StartShuffle();
  void ShuffleInit();
  void CheckNoMatch();

  // ---- selection and removal
  // A touch on a tile; Unrestricted also takes blocked tiles; callBack runs when the pair it
  // completes has been removed.
  void doTouchMahjong(MahjongElement* element, bool Unrestricted, CallBack callBack);
  void ReadyEliminate(MahjongElement* element);
  void Eliminate(MahjongElement* element);
  void CleanSelect(int targetCount);
  void AddFreeToList(MahjongElement* element);

  // ---- layout
  void ReflashLayout(bool resize, float time);
  engine::Vec3 GetRandomPos(engine::Vec3 target, engine::Rect rc, float scale) const;

  // True while the tiles of a shuffle fly out (touches are held off).
  bool IsShuffling() const { return shuffling_; }
  // True from a bomb's start until its last pair is removed.
  bool IsBombing() const { return bombing_; }
  // Whether the entry animation has ended and "doGameStart" was posted for the current board.
  bool GameStarted() const { return gameStarted_; }
  // Called once the board of a step stands in the model: a new deal, a match (the pairs of a bomb
  // count as one step, reported when the bomb ends) and a shuffle's new deal.
  std::function<void(BoardStep)> OnBoardStep;
  // When set, the hint asks it first for a pair (false: none known) before it looks for any free pair.
  std::function<bool(MahjongElement*&, MahjongElement*&)> SafePair;

  // ---- component calls
  void Awake() override;
  void Start() override;
  void OnDisable() override;
  void OnDestroy() override;

 private:
  friend class BoardHistory;  // rebuilds an earlier board in place
  void MeasureTile();
  void OnTouchMessage(const DAdodaDuda::Notification& n);
  void OnGameStartMessage(const DAdodaDuda::Notification& n);
  void doGameStart();
  void GenerateMahjongElement(const MahjongBaseDataList& tileUsedList);
  void StartFlyAnimation();
  void StartColorAnimation();
  void FinishEntry();
  void SetTouchEnabled(bool on);
  void ChangeToolStock(const std::string& key, int32_t value);
  void PostToolChanged();
  void FailLevel(const std::string& message);
  engine::Rect FlyArea() const;

  std::shared_ptr<DMapData> loadedMap_;  // the map read by LoadData, kept while it is played
  bool started_ = false;
  bool shuffling_ = false;
  bool bombing_ = false;
  bool gameStarted_ = false;
  bool autoStepRunning_ = false;
  // Bumped by every new board: completions of an earlier board's animations are ignored.
  uint64_t boardSerial_ = 0;
};
