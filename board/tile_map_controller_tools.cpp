// The board's tools: hint, bomb, shuffle, the no-move rule and automatic play.
#include <vector>

#include "board/mahjong_element.h"
#include "board/model/mahjong_base_data_list.h"
#include "board/model/mahjong_solution.h"
#include "board/tile_map_controller.h"
#include "catalogue/d_data_manager.h"
#include "catalogue/global_data.h"
#include "catalogue/level_stage_data.h"
#include "engine/log.h"
#include "engine/node.h"
#include "engine/random.h"
#include "flow/audio_tag.h"
#include "flow/msg_event.h"
#include "flow/notification_delegate_center.h"
#include "player/storing_data.h"
#include "screens/tip_frame.h"
#include "screens/ui_hud.h"
#include "screens/ui_manager.h"
#include "services/gv_ads_mediation.h"
#include "support/pool_manager.h"
#include "support/utils_helper.h"

namespace {

constexpr const char* kKeyHint = "Hint";
constexpr const char* kKeyBomb = "Bomb";
constexpr const char* kKeyShuffle = "Shuffle";
constexpr int32_t kDefaultStock = 3;

int32_t Stock(const char* key) { return StoringData::GetValue<int32_t>(key, kDefaultStock); }

}  // namespace

// Stores the value before posting the message, so a listener that reads the stock back gets the
// new number.
void TileMapController::ChangeToolStock(const std::string& key, int32_t value) {
  StoringData::SetValue<int32_t>(key, value, true);
  PostToolChanged();
}

void TileMapController::PostToolChanged() {
  if (auto* center = DAdodaDuda::NotificationDelegateCenter::DefaultCenter())
    center->dispatchEvent(MsgEvent::Msg_ReflashTool);
}

// ---- hint

void TileMapController::OnClickTips() {
  int32_t stock = Stock(kKeyHint);
  if (stock <= 0) return;
  ChangeToolStock(kKeyHint, stock - 1);
  TipsPair();
  UtilsHelper::PlaySound(AudioTag::Sound_pair, 1, false);
  if (m_LevelData) ++m_LevelData->useToolCount;
}

// Marks the two tiles and lists them in SelectedList directly instead of going through
// doTouchMahjong, so a hint starts no removal.
void TileMapController::TipsPair() {
  CleanSelect(0);
  if (CurFreeTileList.size() < 2) return;
  MahjongElement* a = nullptr;
  MahjongElement* b = nullptr;
  // When SafePair is unset or returns false, GetPair resets both pointers first, so nothing a
  // failed call left in them is used.
  if (!SafePair || !SafePair(a, b)) GetPair(a, b);
  if (!a || !b) return;
  a->Selected(true);
  b->Selected(true);
  SelectedList.push_back(a);
  SelectedList.push_back(b);
}

// Goes through the free list in order and stops at the first match, so the same list gives the
// same pair. The inner loop starts at 0, so two tiles are compared both ways round before the
// search gives up.
void TileMapController::GetPair(MahjongElement*& elementA, MahjongElement*& elementB) {
  elementA = nullptr;
  elementB = nullptr;
  const size_t n = CurFreeTileList.size();
  if (n < 2) return;
  for (size_t i = 0; i < n; ++i) {
    MahjongElement* ti = CurFreeTileList[i];
    // An inactive tile cannot be offered as part of a pair; it is logged and passed over but stays
    // in the free list.
    if (!ti->GetNode().ActiveInHierarchy()) {
      engine::Log::I("element1");
      ti->Dump();
      continue;
    }
    for (size_t j = 0; j < n; ++j) {
      if (j == i) continue;
      MahjongElement* tj = CurFreeTileList[j];
      if (!tj->GetNode().ActiveInHierarchy()) {
        engine::Log::I("element2");
        tj->Dump();
        continue;
      }
      if (tj->CompareTo(*ti)) {
        elementA = ti;
        elementB = tj;
        return;
      }
    }
  }
}

// ---- bomb

void TileMapController::OnClickBomb() {
  int32_t stock = Stock(kKeyBomb);
  // Not before the tiles have landed: a removal would stop a tile's flight and the game would never
  // start.
  if (stock <= 0 || bombing_ || shuffling_ || !gameStarted_) return;
  ChangeToolStock(kKeyBomb, stock - 1);
  Bomb();
  if (m_LevelData) ++m_LevelData->useToolCount;
}

// The flag stays up until Bomb_NextPair finds nothing more to do. Meanwhile OnClickBomb,
// OnClickShuffle and CheckNoMatch stand back, and the transparent mask panel covers the same span.
void TileMapController::Bomb() {
  bombing_ = true;
  if (UIManager* ui = UIManager::ShareInstance) ui->ShowMaskPanel(engine::Color{0, 0, 0, 0}, 0, nullptr, -1);
  // The 6 applies when the configuration lacks the key. With no configuration loaded GetData gives
  // 0, and the bomb ends at once without removing a pair.
  Bomb_NextPair(DDataManager::GetData<int32_t>("Bomb_AutoPairCount", 6));
}

// Removes one pair per call and is called again by that pair's completion, so the pairs go one
// after another. A count of 6 runs through 6, 5, 4, 3, 2 and 1, and the call with 0 ends the bomb;
// a board with no pair left ends it earlier by the same branch.
void TileMapController::Bomb_NextPair(int count) {
  MahjongElement* a = nullptr;
  MahjongElement* b = nullptr;
  if (count > 0 && TileUsedList.size() >= 2) GetUnrestrictedPari(a, b);
  if (!a || !b) {
    // Must be lowered before CheckNoMatch, which returns at once while bombing_ is set and would
    // leave the board untested for moves.
    bombing_ = false;
    if (UIManager* ui = UIManager::ShareInstance) ui->HideMaskPanel(0);
    if (OnBoardStep) OnBoardStep(BoardStep::Bomb);
    CheckNoMatch();
    return;
  }
  CleanSelect(0);
  // Unrestricted is true because the pair may include blocked tiles. Only the second touch carries
  // the callback, as it is the one that completes the pair.
  doTouchMahjong(a, true, nullptr);
  // Remembered so that a completion arriving after the board was replaced does not carry the chain
  // on to the new board.
  uint64_t serial = boardSerial_;
  doTouchMahjong(b, true, [this, count, serial] {
    if (serial == boardSerial_) Bomb_NextPair(count - 1);
  });
}

// Draws from TileUsedList, not the free list, so blocked tiles count too. The first tile is
// random; its partner is the first match in list order.
void TileMapController::GetUnrestrictedPari(MahjongElement*& elementA, MahjongElement*& elementB) {
  elementA = nullptr;
  elementB = nullptr;
  const int n = static_cast<int>(TileUsedList.size());
  if (n < 2) return;
  auto partnerOf = [&](int i) -> int {
    for (int j = 0; j < n; ++j)
      if (j != i && TileUsedList[j]->CompareTo(*TileUsedList[i])) return j;
    return -1;
  };
  int i = engine::Random::Range(0, n);
  int j = partnerOf(i);
  if (j < 0) {
    // A face left without its partner (never after a deal): draw among the tiles that have one.
    std::vector<int> paired;
    // With faces A, B, B and a first draw of index 0, partnerOf gives -1, paired becomes {1, 2},
    // and the second draw cannot miss.
    for (int k = 0; k < n; ++k)
      if (partnerOf(k) >= 0) paired.push_back(k);
    if (paired.empty()) return;
    i = paired[engine::Random::Range(0, static_cast<int>(paired.size()))];
    j = partnerOf(i);
  }
  elementA = TileUsedList[i];
  elementB = TileUsedList[j];
}

// ---- shuffle

void TileMapController::OnClickShuffle() {
  int32_t stock = Stock(kKeyShuffle);
  engine::Log::I("OnClickShuffle :{0}", stock);
  // Tested before the stock, so a tap during a shuffle, a bomb or the entry animation neither
  // costs a shuffle nor opens a video.
  if (shuffling_ || bombing_ || !gameStarted_) return;
  if (stock < 1) {
    GVAdsMediation* ads = GVAdsMediation::ShareInstance;
    if (ads && ads->IsRewardVideoReady()) {
      ads->ShowRewardVideo(
          [this](bool isSuccess) {
            if (!isSuccess) return;
            GlobalData& g = GlobalData::SharedInstance();
            g.ShuffleCount = 3;
            g.SaveData(VariableKey::ShuffleCount, true);
            if (UIHudPanel) UIHudPanel->OnClickShuffle();
            StartShuffle();
          },
          "shuffle", "");
    } else if (UIManager* ui = UIManager::ShareInstance) {
      ui->ShowNoAdsPanel();
    }
    return;
  }
  ChangeToolStock(kKeyShuffle, stock - 1);
  StartShuffle();
  if (m_LevelData) ++m_LevelData->useToolCount;
}

void TileMapController::Shuffle() { StartShuffle(); }

// Sends the tiles to random points and deals again when the last one has arrived. An empty board
// must be turned away: with no flight to complete, ShuffleInit would not run, and shuffling_ would
// stay set with touches off.
void TileMapController::StartShuffle() {
  if (TileUsedList.empty() || shuffling_) return;
  shuffling_ = true;
  SetTouchEnabled(false);
  engine::Rect area = FlyArea();
  // Shared by the completions, which outlive this call, and set to the full number before the
  // first flight starts. With 20 tiles, the 20th arrival brings it to 0 and runs ShuffleInit once.
  auto remaining = std::make_shared<int>(static_cast<int>(TileUsedList.size()));
  uint64_t serial = boardSerial_;
  for (size_t i = TileUsedList.size(); i-- > 0;) {
    MahjongElement* tile = TileUsedList[i];
    engine::Vec3 here = tile->GetNode().LocalPosition();
    engine::Vec3 out = GetRandomPos(here, area, 0.5f);
    tile->StartFlyAnimation(here, out, StartFlyTime, engine::Ease::InOutSine, [this, remaining, serial] {
      if (serial != boardSerial_) return;
      if (--*remaining == 0) ShuffleInit();
    });
  }
}

void TileMapController::ShuffleInit() {
  if (TileMapRoot) {
    TileMapRoot->SetLocalPosition({0, 0, 0});
    TileMapRoot->SetLocalScale(engine::Vec3::One());
  }
  PresentedTileList presented(TileUsedList.begin(), TileUsedList.end());
  MahjongBaseDataList records;
  int layers = static_cast<int>(TileMapLayerList.size()) - 1;
  bool ok = MahjongSolution::NormalShuffle(presented, records, layers, MaxRow, MaxCol);
  // Cleared whether or not the deal succeeded: the success path recycles the tiles these pointers
  // refer to.
  SelectedList.clear();
  // A record list of another length counts as a failure too, since a shuffle must keep the number
  // of tiles.
  if (!ok || records.size() != TileUsedList.size()) {
    // Keep the faces as they were: the tiles fly back to their own cells.
    engine::Log::E("Shuffle failed, the board stays as it was");
    // The tiles stand at their random fly-out points, so each position is worked out again from
    // its cell and layer. With the default sizes, column 3 on layer 2 gives x = CanvasBeginX +
    // 1.86 - 0.2, and z is -2.
    for (MahjongElement* tile : TileUsedList)
      tile->GetNode().SetLocalPosition({CanvasBeginX + TileWidth * tile->CurRC.col + TileLayerOffsetX * tile->LayerIndex,
                                        CanvasBeginY + TileHeight * tile->CurRC.row + TileLayerOffsetY * tile->LayerIndex,
                                        -static_cast<float>(tile->LayerIndex)});
    ReflashLayout(false, 0);
    StartFlyAnimation();
    return;
  }
  DAdodaDuda::PoolManager* pools = DAdodaDuda::PoolManager::SharedInstance;
  // The nodes must go back to the pool while TileUsedList still names them. Both lists are then
  // emptied before the new deal, so no pointer to a recycled tile stays among the new ones.
  for (size_t i = TileUsedList.size(); i-- > 0;)
    if (pools) pools->Recycle(&TileUsedList[i]->GetNode());
  TileUsedList.clear();
  CurFreeTileList.clear();
  GenerateMahjongElement(records);
  if (OnBoardStep) OnBoardStep(BoardStep::Shuffle);
  ReflashLayout(false, 0);
  StartFlyAnimation();
}

// ---- no moves

void TileMapController::CheckNoMatch() {
  // While pairs are still being removed, or a bomb or shuffle runs, the free list is not final and
  // a verdict would come too early. An empty free list is not treated as a lack of moves.
  if (EliminatingCount > 0 || CurFreeTileList.empty() || shuffling_ || bombing_) return;
  MahjongElement* a = nullptr;
  MahjongElement* b = nullptr;
  GetPair(a, b);
  if (a && b) return;
  SetTouchEnabled(false);
  int32_t stock = Stock(kKeyShuffle);
  engine::Log::I("OnClickShuffle :{0}", stock);
  UIManager* ui = UIManager::ShareInstance;
  if (stock <= 0) {
    if (ui) ui->ShowNoMatchPanel();
    return;
  }
  if (ui) ui->ShowTipsPanel(QZ_ENUM_TipsType::NoMoreMatches, nullptr, nullptr);
  // This automatic shuffle is paid from the player's stock like a tapped one, but it does not
  // raise useToolCount as the OnClick methods do.
  ChangeToolStock(kKeyShuffle, stock - 1);
  StartShuffle();
}

// ---- automatic play

void TileMapController::AutoEliminate() {
  engine::Log::I("AutoEliminate Enter {0}", CurFreeTileList.size());
  if (CurFreeTileList.size() < 2 || shuffling_) return;
  MahjongElement* a = nullptr;
  MahjongElement* b = nullptr;
  GetPair(a, b);
  if (a && b) {
    // GetPair takes its tiles from the free list, so both touches can follow the normal rule with
    // Unrestricted false.
    doTouchMahjong(a, false, nullptr);
    doTouchMahjong(b, false, nullptr);
  } else {
    engine::Log::E("没有找到");
  }
}
