/*
 * Runs one board from loading to the result. A level's map is dealt into records, the records
 * become pooled tile nodes with neighbour links, and a fly-in, followed by a colour step on
 * locking maps, ends in the game start message that switches touches on. A matching pair leaves
 * the lists at once, but its nodes return to the pool only after their animation. Animation
 * callbacks carry the board's serial number and do nothing once CleanAll has moved it on.
 */
#include "board/tile_map_controller.h"

#include <algorithm>
#include <fstream>
#include <sstream>

#include "board/board_history.h"
#include "board/game_bg_ctrl.h"
#include "board/mahjong_element.h"
#include "board/model/d_map_data.h"
#include "board/model/mahjong_base_data_list.h"
#include "board/model/mahjong_solution.h"
#include "board/no_match_tips.h"
#include "board/touch_controller.h"
#include "catalogue/d_data_manager.h"
#include "catalogue/global_configure.h"
#include "catalogue/global_data.h"
#include "catalogue/level_stage_data.h"
#include "engine/format.h"
#include "engine/log.h"
#include "engine/node.h"
#include "engine/random.h"
#include "engine/render/sorting_group.h"
#include "engine/render/sprite_renderer.h"
#include "flow/audio_tag.h"
#include "flow/msg_event.h"
#include "flow/msg_tag.h"
#include "flow/notification_delegate_center.h"
#include "player/play_statistics.h"
#include "player/storing_data.h"
#include "screens/tip_frame.h"
#include "screens/ui_hud.h"
#include "screens/ui_manager.h"
#include "services/gv_ads_mediation.h"
#include "services/qz_analytics.h"
#include "support/pool_manager.h"
#include "support/utils_helper.h"

using DAdodaDuda::NotificationDelegateCenter;
using DAdodaDuda::OnNotificationDelegate;
using DAdodaDuda::PoolManager;

namespace {

// Erases at most one entry and keeps the order of the rest; an item that is not in the list is
// simply ignored.
template <class T>
void RemoveFirst(std::vector<T*>& list, const T* item) {
  auto it = std::find(list.begin(), list.end(), item);
  if (it != list.end()) list.erase(it);
}

void Post(const std::string& name, std::shared_ptr<Hashtable> data = nullptr) {
  if (auto* center = NotificationDelegateCenter::DefaultCenter()) center->dispatchEvent(name, std::move(data));
}

void Play(const char* sound) { UtilsHelper::PlaySound(sound, 1, false); }

}  // namespace

// ---- component calls

void TileMapController::Awake() {
  ShareInstance = this;
  MeasureTile();
}

void TileMapController::MeasureTile() {
  if (!MahjongPrefab) return;
  engine::Rect b = MahjongPrefab->WorldBounds();
  // An empty picture keeps the earlier size, so the layout rectangle is not built from zeros.
  if (b.width > 0 && b.height > 0) {
    MahjongWidth = b.width;
    MahjongHeight = b.height;
  }
}

void TileMapController::Start() {
  MeasureTile();  // the scene may give the picture after creation
  if (auto* center = NotificationDelegateCenter::DefaultCenter()) {
    center->addEventListener(MsgTag::doGameStart, OnNotificationDelegate(this, &TileMapController::OnGameStartMessage));
    center->addEventListener(MsgTag::doTouchMahjong, OnNotificationDelegate(this, &TileMapController::OnTouchMessage));
  }
  if (!UIHudPanel && UIManager::ShareInstance) UIHudPanel = UIManager::ShareInstance->HUD;
  started_ = true;
  // Touch input is switched on by the game start only.
  if (!gameStarted_) SetTouchEnabled(false);
  // Centred on the origin: a canvas of 8 x 12 starts at x = -4, y = -6. FlyArea derives the entry
  // positions from it.
  CanvasRect = {-CanvasWidth / 2, -CanvasHeight / 2, CanvasWidth, CanvasHeight};
}

void TileMapController::OnDisable() {
  SetTouchEnabled(false);
  if (UIHudPanel) UIHudPanel->GetNode().SetActive(false);
}

void TileMapController::OnDestroy() {
  if (auto* center = NotificationDelegateCenter::DefaultCenter()) {
    center->removeEventListener(MsgTag::doGameStart,
                                OnNotificationDelegate(this, &TileMapController::OnGameStartMessage));
    center->removeEventListener(MsgTag::doTouchMahjong,
                                OnNotificationDelegate(this, &TileMapController::OnTouchMessage));
  }
  // Another controller may have registered itself in the meantime; its registration must survive
  // this one's end.
  if (ShareInstance == this) ShareInstance = nullptr;
}

void TileMapController::SetTouchEnabled(bool on) {
  if (TouchCtrl) TouchCtrl->SetEnabled(on);
}

// ---- level entry points

void TileMapController::PlayGame(LevelStageData* levelStage) {
  if (!levelStage) {
    FailLevel("No level to play");
    return;
  }
  levelStage->Dump();
  m_LevelData = levelStage;
  m_LevelData->useToolCount = 0;
  // Needs m_LevelData, from which it takes the title.
  ShowHUD();
  // The stage keeps its map once loaded, so playing the level again skips the loading.
  if (!levelStage->MapData) levelStage->LoadMapData();
  if (!levelStage->MapData) {
    FailLevel("The map of this level is missing: Map/" + levelStage->ConfigurePath);
    return;
  }
  if (!LoadDataByMapData(levelStage->MapData.get())) {
    FailLevel("This level could not be dealt: Map/" + levelStage->ConfigurePath);
    return;
  }
  // A board continued from its saved position has steps behind it already: the same game goes on.
  if (const BoardHistory* history = BoardHistory::ShareInstance;
      history && (history->States().size() > 1 || history->Cursor() > 0 || history->UndoCount() > 0))
    PlayStatistics::GameResumed(*levelStage);
  else
    PlayStatistics::GameStarted(*levelStage);
  if (auto* analytics = QZAnalytics::ShareInstance) {
    DPackageConfigure* package = GlobalData::SharedInstance().CurrentPackageData;
    analytics->Event_PlayPackage(package);
    analytics->Event_PlayPackageLevel(package, levelStage);
  }
}

void TileMapController::FailLevel(const std::string& message) {
  // A board that cannot be played is never left on screen: say why and go back to the list.
  engine::Log::E("{0}", message);
  // Besides removing the tiles this clears gameStarted_, so a later GameResume cannot switch
  // touches back on for the failed level.
  CleanAll();
  SetTouchEnabled(false);
  if (UIManager* ui = UIManager::ShareInstance) {
    ui->GameBackToUI();
    ui->ShowTipsPanel(QZ_ENUM_TipsType::LevelUnavailable, nullptr, nullptr);
  }
}

bool TileMapController::LoadData(const std::string& filePath) {
  std::ifstream in(filePath, std::ios::binary);
  if (!in) {
    engine::Log::W("map file not found: {0}", filePath);
    return false;
  }
  std::stringstream text;
  text << in.rdbuf();
  std::shared_ptr<DMapData> map = DMapData::Parse(text.str(), filePath);
  if (!map) return false;
  // The member shares ownership, so the map outlives this call although only a raw pointer is
  // passed on.
  loadedMap_ = map;
  return LoadDataByMapData(map.get());
}

// Replaces whatever board is present with one dealt from Data. False means no board was built and
// the old one is already gone, which PlayGame answers with FailLevel.
bool TileMapController::LoadDataByMapData(DMapData* Data) {
  GetNode().SetActive(true);
  CleanAll();
  if (TileMapRoot) {
    // The previous board's layout left its scale and position on the root; the new board starts
    // from neutral values.
    TileMapRoot->SetLocalPosition({0, 0, 0});
    TileMapRoot->SetLocalScale(engine::Vec3::One());
  }
  if (BGCtrl) {
    if (BGCtrl->GetNode().ActiveSelf())
      BGCtrl->Reflash();
    else
      BGCtrl->GetNode().SetActive(true);  // refreshes itself when shown
  }
  EliminatingCount = 0;
  if (!Data) return false;

  // Faces: the suits from the last listed to the first, each with its faces in table order.
  std::vector<int32_t> faceIds;
  if (const GlobalConfigure* faces = GlobalConfigure::DefaultCenter())
    for (auto it = Data->ListMahJongTypes.rbegin(); it != Data->ListMahJongTypes.rend(); ++it)
      faces->GetMahjongDataIDListByType(faceIds, *it);

  MaxRow = Data->MaxRow;
  MaxCol = Data->MaxCol;
  IsNeedLock = Data->LockMiddle;
  // Column 0 starts half the grid's width left of the root: 10 columns of width 0.5 give -2.5.
  // Rows work the same way.
  CanvasBeginX = -static_cast<float>(MaxCol) * TileWidth / 2;
  CanvasBeginY = -static_cast<float>(MaxRow) * TileHeight / 2;

  // The deal's repair may move a cell of the layout; it works on a copy so that replaying a level
  // always starts from the map as it was designed.
  std::vector<LayerData> layers = Data->ListLayerData;
  MahjongBaseDataList dealt;
  // An empty deal counts as a failure too: with no tile to fly in, the game start would never be
  // posted.
  if (!MahjongSolution::GenerateData(dealt, layers, faceIds, MaxRow, MaxCol, 1, Data->LockMiddle) || dealt.empty())
    return false;
  if (IsDebugPair) {
    MahjongSolution::DebugPairs(dealt);
    ElementIdDict.clear();
    for (const MahjongBaseData& r : dealt) ++ElementIdDict[r.ID];
  }

  LayerTotal = static_cast<int32_t>(layers.size());
  PoolManager* pools = PoolManager::SharedInstance;
  // Makes one node more than there are layers. Three layers give nodes with sorting orders 0 to 3,
  // and the last one carries pairs being removed, drawn above the tiles still in play.
  for (int i = 0; i <= LayerTotal; ++i) {
    engine::Node* layer = pools ? pools->GetObject("LayerBaseNode") : nullptr;
    if (!layer) continue;
    TileMapLayerList.push_back(layer);
    layer->SetActive(true);
    if (TileMapRoot) layer->SetParent(TileMapRoot, false);
    // Layer nodes share the same origin and scale, so local positions of tiles on different layers
    // can be compared directly, as the pair animation and ReflashLayout do.
    layer->SetLocalPosition({0, 0, 0});
    layer->SetLocalScale(engine::Vec3::One());
    if (auto* group = layer->GetComponent<engine::SortingGroup>()) group->sortingOrder = i;
  }
  EliminateRoot = TileMapLayerList.empty() ? TileMapRoot : TileMapLayerList.back();

  GenerateMahjongElement(dealt);
  if (OnBoardStep) OnBoardStep(BoardStep::Deal);
  // Comes before the fly-in, because the start positions of the flight are worked out from the
  // root's scale and position.
  ReflashLayout(true, 0);
  StartFlyAnimation();
  if (!UIHudPanel && UIManager::ShareInstance) UIHudPanel = UIManager::ShareInstance->HUD;
  if (UIHudPanel) {
    UIHudPanel->GetNode().SetActive(true);
    UIHudPanel->InitHUD();
  }
  return true;
}

// Works in two passes: first a tile for each record, then the links between tiles. A record may
// name a neighbour that stands later in the list, so links can be made only when the tiles exist.
void TileMapController::GenerateMahjongElement(const MahjongBaseDataList& tileUsedList) {
  TileUsedList.clear();
  CurFreeTileList.clear();
  PoolManager* pools = PoolManager::SharedInstance;
  // Tile of each record (null where the pool gave none), for the neighbour links below.
  std::vector<MahjongElement*> byRecord(tileUsedList.size(), nullptr);
  for (size_t i = 0; i < tileUsedList.size(); ++i) {
    const MahjongBaseData& r = tileUsedList[i];
    engine::Node* node = pools ? pools->GetObject("MahjongElement") : nullptr;
    if (!node) continue;
    auto* element = node->GetComponent<MahjongElement>();
    if (!element) {
      pools->Recycle(node);
      continue;
    }
    node->SetActive(true);
    engine::Node* layer = (r.LayerIndex >= 0 && r.LayerIndex < static_cast<int>(TileMapLayerList.size()))
                              ? TileMapLayerList[r.LayerIndex]
                              : TileMapRoot;
    if (layer) node->SetParent(layer, false);
    // Each layer is shifted by the layer offsets so that stacks stay visible. With CanvasBeginX
    // -3, TileWidth 1 and TileLayerOffsetX 0.1, column 2 on layer 1 lies at x = -3 + 2 + 0.1 =
    // -0.9; z drops by one per layer.
    node->SetLocalPosition({CanvasBeginX + TileWidth * r.CurRC.col + TileLayerOffsetX * r.LayerIndex,
                            CanvasBeginY + TileHeight * r.CurRC.row + TileLayerOffsetY * r.LayerIndex,
                            -static_cast<float>(r.LayerIndex)});
    node->SetLocalScale(engine::Vec3::One());
    element->Setup(r);
    TileUsedList.push_back(element);
    byRecord[i] = element;
  }
  // Translates record links into tile links through the record's index. Neighbours for which the
  // pool gave no tile are left out, and the order is reversed: A, B becomes B, A.
  auto relink = [&](const NearList& from, std::vector<MahjongElement*>& to) {
    for (size_t k = from.size(); k-- > 0;) {
      int idx = tileUsedList.IndexOf(from[k]);
      if (idx >= 0 && byRecord[idx]) to.push_back(byRecord[idx]);
    }
  };
  for (size_t i = tileUsedList.size(); i-- > 0;) {
    MahjongElement* e = byRecord[i];
    if (!e) continue;
    const MahjongBaseData& r = tileUsedList[i];
    relink(r.NearLeft, e->NearLeft);
    relink(r.NearRight, e->NearRight);
    relink(r.NearUp, e->NearUp);
    relink(r.NearDown, e->NearDown);
  }
}

// Returns tiles and layers to the pool and resets the state of the running game. The lists are
// emptied first, since they point to tiles that are about to be pooled.
void TileMapController::CleanAll() {
  TileUsedList.clear();
  CurFreeTileList.clear();
  PoolManager* pools = PoolManager::SharedInstance;
  for (size_t i = TileMapLayerList.size(); i-- > 0;) {
    engine::Node* layer = TileMapLayerList[i];
    if (pools) {
      // Counts down so that the remaining indexes stay valid if recycling detaches the child, and
      // empties the layer before the layer itself goes back.
      for (int c = layer->ChildCount(); c-- > 0;) pools->Recycle(layer->GetChild(c));
      pools->Recycle(layer);
    }
  }
  TileMapLayerList.clear();
  SelectedList.clear();
  EliminateRoot = nullptr;
  // Callbacks still pending from the old board compare their captured number with this one and
  // return without touching recycled tiles.
  ++boardSerial_;
  if (bombing_) {
    // A bomb cut short by leaving the board must not leave the input mask up.
    bombing_ = false;
    if (UIManager::ShareInstance) UIManager::ShareInstance->HideMaskPanel(0);
  }
  shuffling_ = false;
  gameStarted_ = false;
  EliminatingCount = 0;
}

void TileMapController::GamePause() { SetTouchEnabled(false); }

void TileMapController::GameResume() {
  // A board in its fly-in or a shuffle has no touches yet; its game start switches them on.
  if (gameStarted_ && !shuffling_) SetTouchEnabled(true);
}

void TileMapController::ShowHUD() {
  if (!m_LevelData) return;
  auto table = std::make_shared<Hashtable>();
  // LevelNum counts from zero and the title from one, padded to three digits: LevelNum 4 shows as
  // 005.
  table->Set("Title", engine::Format("{0:D3}", m_LevelData->LevelNum + 1));
  table->Set("Root", "PlayRoot");
  table->Set("TopRoot", "PlayRoot");
  Post(MsgEvent::Msg_UpdateMainPanel, table);
}

// ---- entry animation

engine::Rect TileMapController::FlyArea() const {
  // Converts the canvas into the root's local units: at scale 0.5 a canvas 6 wide spans 12 units.
  // A scale of zero is replaced by 1 to keep the divisions defined.
  float s = TileMapRoot ? TileMapRoot->LocalScale().x : 1;
  if (s == 0) s = 1;
  return {CanvasRect.x / s, CanvasRect.y / s, CanvasRect.width / s, CanvasRect.height / s};
}

// Picks a start point outside the rectangle: a chooses between the sides and the top or bottom, b
// chooses which of the two, and the other coordinate is random along that edge. The margin is two
// tiles divided by scale, so the 0.5 passed by StartFlyAnimation gives four tiles. The target's z
// is kept, so the tile flies within its own depth.
engine::Vec3 TileMapController::GetRandomPos(engine::Vec3 target, engine::Rect rc, float scale) const {
  int a = engine::Random::Range(0, 2);
  int b = engine::Random::Range(0, 2);
  float x, y;
  if (a == 1) {
    x = b == 1 ? rc.x - 2 * TileWidth / scale : rc.xMax() + 2 * TileWidth / scale;
    y = engine::Random::Range(rc.y, rc.yMax());
  } else {
    y = b == 1 ? rc.y - 2 * TileHeight / scale : rc.yMax() + 2 * TileHeight / scale;
    x = engine::Random::Range(rc.x, rc.xMax());
  }
  if (TileMapRoot) {
    x -= TileMapRoot->LocalPosition().x;
    y -= TileMapRoot->LocalPosition().y;
  }
  return {x, y, target.z};
}

// Sends the tiles in from outside and fills the free list on the way. The counter starts at the
// full number of tiles and is shared by their callbacks; whichever lands last starts the colour
// step.
void TileMapController::StartFlyAnimation() {
  CurFreeTileList.clear();
  if (TileUsedList.empty()) return;
  engine::Rect area = FlyArea();
  auto remaining = std::make_shared<int>(static_cast<int>(TileUsedList.size()));
  uint64_t serial = boardSerial_;
  for (size_t i = TileUsedList.size(); i-- > 0;) {
    MahjongElement* tile = TileUsedList[i];
    engine::Vec3 from = GetRandomPos(tile->GetNode().LocalPosition(), area, 0.5f);
    tile->StartFlyAnimation(from, StartFlyTime, [this, remaining, serial] {
      if (serial != boardSerial_) return;
      if (--*remaining == 0) StartColorAnimation();
    });
    if (tile->IsCanSelect()) CurFreeTileList.push_back(tile);
  }
}

void TileMapController::StartColorAnimation() {
  if (!IsNeedLock) {
    FinishEntry();
    return;
  }
  int blocked = static_cast<int>(TileUsedList.size() - CurFreeTileList.size());
  engine::Log::I("ColorCount:{0}", blocked);
  // Counts up here, unlike in the fly-in, because a tile may decline the animation. Each start is
  // counted after the call returns, so a tile's completion has to arrive later than that.
  auto remaining = std::make_shared<int>(0);
  uint64_t serial = boardSerial_;
  for (MahjongElement* tile : TileUsedList) {
    bool started = tile->StartColorAnimation(StartColorTime, [this, remaining, serial] {
      if (serial != boardSerial_) return;
      if (--*remaining == 0) FinishEntry();
    });
    if (started) ++*remaining;
  }
  // With no animation started no callback will come, so the entry has to be finished here.
  if (*remaining == 0) FinishEntry();
}

void TileMapController::FinishEntry() {
  for (MahjongElement* tile : TileUsedList) tile->ReflashLock();
  // Cleared before the message goes out, because touches are refused while a shuffle is marked as
  // running.
  shuffling_ = false;
  Post(MsgTag::doGameStart);
}

void TileMapController::OnGameStartMessage(const DAdodaDuda::Notification&) { doGameStart(); }

// Opens the board for play and resets the time and stars held in the shared game data.
void TileMapController::doGameStart() {
  gameStarted_ = true;
  SetTouchEnabled(true);
  GlobalData& g = GlobalData::SharedInstance();
  g.CurGameTime = 0;
  g.CurStarNum = 0;
  if (IsAutoEliminate) AutoEliminate();
  if (NoMatchTipsCtrl) NoMatchTipsCtrl->CloseTips();
}

// ---- selection and removal

void TileMapController::OnTouchMessage(const DAdodaDuda::Notification& n) {
  const auto* element = n.TryGet<MahjongElement*>("obj");
  if (!element) return;
  doTouchMahjong(*element, false, nullptr);
}

// Drops the whole selection when it is larger than targetCount, not just the surplus: for a target
// of 1, two selected tiles are both released and a single one stays.
void TileMapController::CleanSelect(int targetCount) {
  if (static_cast<int>(SelectedList.size()) <= targetCount) return;
  for (MahjongElement* e : SelectedList) e->Selected(false);
  SelectedList.clear();
}

// The first touch selects a tile; the second either removes the pair or moves the selection to the
// new tile. Unrestricted skips the tests for a free tile and a running shuffle, but not the match
// itself. The callback runs only after a match, once the second tile's animation has ended; a
// touch that merely selects never calls it.
void TileMapController::doTouchMahjong(MahjongElement* element, bool Unrestricted, CallBack callBack) {
  if (!element) return;
  if (!Unrestricted && (!element->IsCanSelect() || shuffling_)) return;
  CleanSelect(1);
  if (SelectedList.empty()) {
    SelectedList.push_back(element);
    element->Selected(true);
    Play(AudioTag::Sound_Select);
    return;
  }
  MahjongElement* P = SelectedList.front();
  P->Selected(false);
  SelectedList.clear();
  // A tile does not pair with itself: touching the selected tile again falls through to the end
  // and selects it anew.
  if (element->CompareTo(*P) && !element->IsSame(*P)) {
    engine::Vec3 pa = P->GetNode().LocalPosition();
    engine::Vec3 pb = element->GetNode().LocalPosition();
    engine::Vec3 center{(pa.x + pb.x) / 2, (pa.y + pb.y) / 2, 0};
    // Both tiles leave the lists before their animation starts, so the neighbours they blocked can
    // be played while the pair is still moving.
    ReadyEliminate(P);
    ReadyEliminate(element);
    // Counts tiles whose removal is still being animated; the win has to wait until it is back at
    // zero.
    EliminatingCount += 2;
    if (!bombing_ && OnBoardStep) OnBoardStep(BoardStep::Match);
    Play(AudioTag::Sound_eliminate);
    uint64_t serial = boardSerial_;
    // The two direction tests are exact opposites, so one tile gets true and the other false even
    // when both stand at the same x.
    P->Eliminate(EliminateRoot, center, pa.x <= pb.x, TileWidth, [this, P, serial] {
      if (serial == boardSerial_) Eliminate(P);
    });
    element->Eliminate(EliminateRoot, center, pa.x > pb.x, TileWidth,
                       [this, element, serial, cb = std::move(callBack)] {
                         if (serial != boardSerial_) return;
                         Eliminate(element);
                         // The layout, the next automatic move and the callback hang on the second
                         // tile only, so they happen once per pair.
                         if (!shuffling_) ReflashLayout(true, 0.3f);
                         if (IsAutoEliminate) {
                           engine::Log::I("继续消除");
                           AutoEliminate();
                         }
                         if (cb) cb();
                       });
    P->Selected(true);
    element->Selected(true);
    return;
  }
  SelectedList.push_back(element);
  element->Selected(true);
  Play(AudioTag::Sound_Select);
}

// Offers a tile that has just lost a neighbour as playable. Tiles still blocked are left alone,
// and the search prevents a double entry when a tile is reached from both halves of a pair.
void TileMapController::AddFreeToList(MahjongElement* element) {
  if (!element || !element->IsCanSelect()) return;
  element->ReflashLock();
  for (MahjongElement* e : CurFreeTileList)
    if (e->IsSame(*element)) return;
  CurFreeTileList.push_back(element);
}

// Takes a tile out of play without touching its node. Links are mutual, so each neighbour has to
// forget this tile, and it must do so before AddFreeToList asks whether it can be selected.
void TileMapController::ReadyEliminate(MahjongElement* element) {
  RemoveFirst(CurFreeTileList, element);
  RemoveFirst(TileUsedList, element);
  for (MahjongElement* L : element->NearLeft) {
    L->ClearNearRight(element);
    AddFreeToList(L);
  }
  for (MahjongElement* R : element->NearRight) {
    R->ClearNearLeft(element);
    AddFreeToList(R);
  }
  for (MahjongElement* D : element->NearDown) {
    D->ClearNearUp(element);
    AddFreeToList(D);
  }
  // A tile taken from under others (a bomb, or a board without the blocking rule) must not stay in
  // their lists: its node goes back to the pool and would be offered as free again later.
  for (MahjongElement* U : element->NearUp) U->ClearNearDown(element);
}

// Runs when a removed tile's animation ends and gives its node back. For a last pair the count
// goes from 2 to 1 to 0, so only the second call reports the win.
void TileMapController::Eliminate(MahjongElement* element) {
  if (EliminatingCount > 0) --EliminatingCount;
  // Has to precede the recycling, or the selection could still point to a pooled tile.
  RemoveFirst(SelectedList, element);
  if (PoolManager* pools = PoolManager::SharedInstance) pools->Recycle(&element->GetNode());
  if (EliminatingCount == 0 && TileUsedList.empty() && CurFreeTileList.empty()) {
    // Keeps GameResume from switching touches on again behind the result screen.
    gameStarted_ = false;
    SetTouchEnabled(false);
    if (IsAutoEliminate)
      engine::Log::I("AutoEliminate: level {0} cleared", m_LevelData ? engine::Format("{0:D3}", m_LevelData->LevelNum + 1)
                                                                      : std::string("(map)"));
    if (UIManager* ui = UIManager::ShareInstance) ui->ShowGameResult(m_LevelData, true);
    Play(AudioTag::Sound_Win);
  }
  // A running bomb checks once its last pair is gone.
  if (!bombing_) CheckNoMatch();
}

// ---- layout

void TileMapController::ReflashLayout(bool resize, float time) {
  // Without resize the rectangle of the last measurement is sent again, even if tiles have gone
  // since.
  if (resize) {
    float xMin = 1000, yMin = 1000, xMax = -1000, yMax = -1000;
    for (size_t i = TileUsedList.size(); i-- > 0;) {
      engine::Vec3 p = TileUsedList[i]->GetNode().LocalPosition();
      xMin = std::min(xMin, p.x);
      yMin = std::min(yMin, p.y);
      xMax = std::max(xMax, p.x);
      yMax = std::max(yMax, p.y);
    }
    // The extremes are tile centres, so half a tile is added on each side: centres from -2 to 3
    // with MahjongWidth 1 give x = -2.5 and a width of 6.
    LayoutRect = {xMin - MahjongWidth / 2, yMin - MahjongHeight / 2, xMax - xMin + MahjongWidth,
                  yMax - yMin + MahjongHeight};
  }
  auto table = std::make_shared<Hashtable>();
  // TileAutoLayout asks for a Rect under this key and a float under the next, so keys and types
  // have to stay in step with its handler.
  table->Set("rc", LayoutRect);
  table->Set("time", time);
  table->Set("off", engine::Vec2{0, 0});
  Post(MsgTag::doAutoLayout, table);
}
