/*
 * Builds and runs three small overlays around the board: the undo and redo buttons, the offer to
 * continue a saved level, and the notice that the board cannot be cleared. Each Build creates the
 * nodes with the helpers at the top and wires the clicks back to its component. At run time the
 * components reach the board, its history and the saved position through ShareInstance pointers,
 * which they test on each use because any of them may be null, and their Update methods poll that
 * state.
 */
#include "screens/u_board_extras.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <memory>
#include <vector>

#include "board/board_history.h"
#include "board/board_resume.h"
#include "board/tile_map_controller.h"
#include "catalogue/d_data_manager.h"
#include "catalogue/d_package_configure.h"
#include "catalogue/level_stage_data.h"
#include "engine/format.h"
#include "engine/node.h"
#include "engine/render/sprite.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "flow/audio_tag.h"
#include "screens/ui_build.h"
#include "screens/ui_button.h"
#include "screens/ui_game_start.h"
#include "screens/ui_manager.h"
#include "support/utils_helper.h"

using namespace engine;

namespace {

const Color kBarInk = Color::Rgb(246, 240, 222);
const Color kPanelInk = Color::Rgb(92, 58, 30);

// Loads a picture and sets the border that keeps its corners from stretching. The rfind calls test
// for a prefix: "button_green" gets 44, while "button_round_blue" gets none. A picture that fails
// to load comes back as null.
std::shared_ptr<Sprite> Pic(const std::string& name) {
  auto sprite = Sprite::LoadResource("UI/" + name);
  if (!sprite) return sprite;
  float border = 0;
  if (name == "panel") border = 48;
  if (name.rfind("button_", 0) == 0 && name.rfind("button_round", 0) != 0) border = 44;
  if (border > 0) sprite->border = {border, border, border, border};
  return sprite;
}

// A white arrow bending back to the left (undo) or, mirrored, to the right (redo).
std::shared_ptr<Sprite> ArrowIcon(bool redo) {
  constexpr int kSize = 76;
  std::vector<uint8_t> px(static_cast<size_t>(kSize) * kSize * 4, 255);
  // Every pixel starts white and fully transparent; drawing raises only the alpha byte, so the
  // colour is white at the edges too.
  for (size_t i = 3; i < px.size(); i += 4) px[i] = 0;
  auto put = [&](int x, int y) {
    // The shapes below are written for undo only. Redo mirrors each column, so 0 becomes 75.
    if (redo) x = kSize - 1 - x;
    if (x >= 0 && y >= 0 && x < kSize && y < kSize) px[(static_cast<size_t>(y) * kSize + x) * 4 + 3] = 255;
  };
  // The bend: half a ring on the right, from the arrow's shaft at the top to the foot at the bottom.
  const float cx = 42, cy = 40, outer = 26, inner = 16;
  for (int y = 0; y < kSize; ++y)
    for (int x = 0; x < kSize; ++x) {
      // Distances are taken from the pixel's centre, hence the added half.
      float dx = x + 0.5f - cx, dy = y + 0.5f - cy, d = std::sqrt(dx * dx + dy * dy);
      if (dx >= 0 && d <= outer && d >= inner) put(x, y);
      // Covers columns 26 to 41 and rows 56 to 65, which carries the ring's lower end on to the
      // left.
      if (dx < 0 && dx > -16 && dy >= inner && dy <= outer) put(x, y);  // the foot
    }
  // The head: a triangle pointing left at the top end of the ring.
  const float tipX = 6, baseX = 30, midY = cy - (outer + inner) / 2, half = 17;
  for (int y = 0; y < kSize; ++y)
    for (int x = 0; x < kSize; ++x) {
      float fx = x + 0.5f, fy = y + 0.5f;
      if (fx < tipX || fx > baseX) continue;
      // Half the head's height at this column: 0 at the tip, 8.5 at x = 18 and the full 17 at the
      // base.
      float reach = half * (fx - tipX) / (baseX - tipX);
      if (std::fabs(fy - midY) <= reach) put(x, y);
    }
  // The shaft fills rows 14 to 23, the thickness of the ring, from column 29 to 42, so it overlaps
  // both the head and the ring and leaves no gap.
  for (int y = static_cast<int>(midY - (outer - inner) / 2); y < static_cast<int>(midY + (outer - inner) / 2); ++y)
    for (int x = static_cast<int>(baseX) - 1; x <= static_cast<int>(cx); ++x) put(x, y);
  return Sprite::FromPixels(redo ? "redo_icon" : "undo_icon", kSize, kSize, std::move(px));
}

using UiBuild::At;
using UiBuild::Fill;
using UiBuild::Img;
using UiBuild::Place;

Text* Label(RectTransform* rect, const std::string& text, int size, Color color, bool bold = false) {
  auto* t = rect->GetNode().AddComponent<Text>();
  t->text = text;
  t->fontSize = size;
  t->color = color;
  t->bold = bold;
  t->alignment = TextAnchor::MiddleCenter;
  t->wrap = true;
  return t;
}

// Turns an existing rectangle into a button with an optional icon and caption. Both of these have
// raycastTarget off, so a tap on them reaches the button itself.
Button* Btn(RectTransform* rect, const std::string& picture, const std::shared_ptr<Sprite>& icon,
            const std::string& caption, std::function<void()> onClick) {
  Img(rect, Pic(picture));
  auto* button = rect->GetNode().AddComponent<Button>();
  button->disabledColor = Color{0.55f, 0.55f, 0.55f, 0.8f};
  button->onClick.AddListener(std::move(onClick));
  rect->GetNode().AddComponent<UIButton>();
  if (icon) {
    // The icon takes 62 percent of the button's height, at most 76: a height of 84 gives about 52.
    const float s = std::min(rect->SizeDelta().y * 0.62f, 76.0f);
    Img(At(rect->GetNode(), "Icon", {0.5f, 0.5f}, {0, 2}, {s, s}), icon)->raycastTarget = false;
  }
  if (!caption.empty()) {
    Text* t = Label(Fill(rect->GetNode(), "Caption"), caption, 36, Color::White(), true);
    t->raycastTarget = false;
  }
  return button;
}

void Click() { UtilsHelper::PlaySound(AudioTag::Sound_MenuClick, 1, false); }

}  // namespace

// ---- undo and redo buttons

void UUndoButtons::OnClickUndo() {
  Click();
  if (BoardHistory* h = BoardHistory::ShareInstance) h->Undo();
}

void UUndoButtons::OnClickRedo() {
  Click();
  if (BoardHistory* h = BoardHistory::ShareInstance) h->Redo();
}

void UUndoButtons::Update() {
  BoardHistory* h = BoardHistory::ShareInstance;
  TileMapController* b = TileMapController::ShareInstance;
  // Both steps are barred while tiles are being shuffled or bombed. As playing also requires a
  // history, h can be used without a further test below.
  const bool playing = h && b && b->GameStarted() && !b->IsShuffling() && !b->IsBombing();
  if (UndoBtn) UndoBtn->SetInteractable(playing && h->CanUndo());
  if (RedoBtn) RedoBtn->SetInteractable(playing && h->CanRedo());
}

UUndoButtons* UUndoButtons::Build(Node& playRoot) {
  auto* buttons = playRoot.AddComponent<UUndoButtons>();
  // The name serves as both node name and caption, and the caption's centre sits 78 units below
  // the button's.
  auto make = [&](const char* name, float x, bool redo, std::function<void()> click) {
    auto* rect = At(playRoot, name, {0.5f, 0.5f}, {x, 12}, {84, 84});
    Button* b = Btn(rect, "button_round_blue", ArrowIcon(redo), "", std::move(click));
    Label(At(playRoot, std::string(name) + "Caption", {0.5f, 0.5f}, {x, -66}, {100, 36}), name, 24, kBarInk, true)
        ->raycastTarget = false;
    return b;
  };
  buttons->UndoBtn = make("Undo", -110, false, [buttons] { buttons->OnClickUndo(); });
  buttons->RedoBtn = make("Redo", 110, true, [buttons] { buttons->OnClickRedo(); });
  return buttons;
}

// ---- offer to continue

std::string UResumeOffer::MessageFor(const std::string& packageName, int32_t levelNum) {
  // Level numbers count from 0 but are shown from 1 with three digits: 6 reads "Continue level
  // 007". An empty package name drops the " of " part.
  return "Continue level " + engine::Format("{0:D3}", levelNum + 1) + (packageName.empty() ? "" : " of " + packageName);
}

void UResumeOffer::Awake() { ShareInstance = this; }

void UResumeOffer::OnDestroy() {
  // Clears the pointer only if it still refers to this object, so a newer instance stays
  // registered.
  if (ShareInstance == this) ShareInstance = nullptr;
}

bool UResumeOffer::IsShown() const { return Panel && Panel->ActiveSelf(); }

// Returns false and changes nothing when there is no saved position to offer. A package missing
// from the catalogue only costs the message its name.
bool UResumeOffer::ShowIfSaved() {
  std::optional<BoardResume::Position> p = BoardResume::Offer();
  if (!p || !Panel) return false;
  const DPackageConfigure* package = DDataManager::GetStageLevelConfigure(p->StageID);
  if (Message) Message->text = MessageFor(package ? package->LevelName : std::string(), p->LevelNum);
  Panel->SetActive(true);
  return true;
}

void UResumeOffer::Update() {
  if (continuing_) {
    // The board is dealt behind the full mask: the start screen goes away behind it too.
    TileMapController* b = TileMapController::ShareInstance;
    // Waiting for both the chosen level and dealt tiles keeps the start screen up until there is a
    // board to show in its place.
    if (b && b->m_LevelData == continuing_ && !b->TileUsedList.empty()) {
      continuing_ = nullptr;
      if (StartScreen) StartScreen->GetNode().SetActive(false);
    }
  }
  // Offered each time the start screen comes up, gone with it.
  const bool home = StartScreen && StartScreen->GetNode().ActiveInHierarchy();
  // Compares with the state of the last update, so the offer is made once per appearance of the
  // start screen. Without this, a card the player closed would return on the next frame.
  if (home && !startShown_) ShowIfSaved();
  if (!home && startShown_ && Panel) Panel->SetActive(false);
  startShown_ = home;
}

void UResumeOffer::OnClickContinue() {
  Click();
  if (Panel) Panel->SetActive(false);
  BoardResume* resume = BoardResume::ShareInstance;
  // The saved position is armed before PlayGame starts the level. If there is none, the card is
  // closed and the start screen stays.
  LevelStageData* level = resume ? resume->ArmSaved() : nullptr;
  if (!level || !UIManager::ShareInstance) return;
  // Update watches this pointer to know when it may hide the start screen.
  continuing_ = level;
  UIManager::ShareInstance->PlayGame(level);
}

// Closes the card and gives up the saved position; no level is started here.
void UResumeOffer::OnClickNewGame() {
  Click();
  if (Panel) Panel->SetActive(false);
  BoardResume::Forget();
}

UResumeOffer* UResumeOffer::Build(Node& overlays, UIGameStart* startScreen) {
  // The component stays active to watch the start screen; the card under it is shown and hidden.
  // The card sits between the top bar and the title and leaves the start screen usable.
  Node* holder = &Fill(overlays, "ResumeOffer")->GetNode();
  auto* offer = holder->AddComponent<UResumeOffer>();
  offer->StartScreen = startScreen;
  auto* card = At(*holder, "Card", {0.5f, 1}, {0, -196}, {640, 100});
  offer->Panel = &card->GetNode();
  // The whole card is the Continue button. The close button is a child added later, so it lies on
  // top and takes its own taps.
  Button* cont = Btn(card, "button_green", nullptr, "", [offer] { offer->OnClickContinue(); });
  cont->GetNode().SetName("Continue");
  Img(At(card->GetNode(), "PlayIcon", {0, 0.5f}, {56, 2}, {44, 44}), Pic("icon_play"))->raycastTarget = false;
  // Anchored to both ends of the card, the text gets 640 - 176 = 464 units, which leaves room for
  // the play icon on the left and the close button on the right.
  auto* text = Place(card->GetNode(), "Message", {0, 0}, {1, 1}, {0.5f, 0.5f}, {-2, 2}, {-176, 0});
  offer->Message = Label(text, "", 30, Color::White(), true);
  offer->Message->wrap = false;
  offer->Message->raycastTarget = false;
  auto* close = At(card->GetNode(), "NewGame", {1, 0.5f}, {-48, 0}, {64, 64});
  Btn(close, "button_round_orange", Pic("icon_close"), "", [offer] { offer->OnClickNewGame(); });
  offer->Panel->SetActive(false);
  return offer;
}

// ---- the board can no longer be won

void UUnwinnableNotice::Awake() { ShareInstance = this; }

void UUnwinnableNotice::OnDestroy() {
  if (ShareInstance == this) ShareInstance = nullptr;
}

bool UUnwinnableNotice::IsShown() const { return Panel && Panel->ActiveSelf(); }

void UUnwinnableNotice::Update() {
  TileMapController* b = TileMapController::ShareInstance;
  // Takes the card away once its message no longer applies: the board is hidden or gone, no game
  // is running, or no tiles are left.
  if (!b || !b->GetNode().ActiveInHierarchy() || !b->GameStarted() || b->TileUsedList.empty()) Hide();
}

void UUnwinnableNotice::Show() {
  if (!Panel) return;
  // Undo is offered only if a history exists and has a step to take back at this moment.
  if (UndoBtn) UndoBtn->SetInteractable(BoardHistory::ShareInstance && BoardHistory::ShareInstance->CanUndo());
  Panel->SetActive(true);
}

void UUnwinnableNotice::Hide() {
  if (Panel) Panel->SetActive(false);
}

void UUnwinnableNotice::OnClickUndo() {
  Click();
  // Hidden before the step is undone, so that a Show caused by the undo is not cancelled
  // afterwards. OnClickShuffle keeps the same order.
  Hide();
  if (BoardHistory* h = BoardHistory::ShareInstance) h->Undo();
}

void UUnwinnableNotice::OnClickShuffle() {
  Click();
  Hide();
  if (TileMapController* b = TileMapController::ShareInstance) b->OnClickShuffle();
}

UUnwinnableNotice* UUnwinnableNotice::Build(Node& overlays) {
  // A card just above the bottom bar, without a shade: the board stays in view and in play.
  auto* rect = At(overlays, "UnwinnableNotice", {0.5f, 0}, {0, 372}, {680, 260});
  Node* root = &rect->GetNode();
  Img(rect, Pic("panel"));
  auto* notice = root->AddComponent<UUnwinnableNotice>();
  // The card is the component's own node, unlike in UResumeOffer, where the component sits on a
  // holder that stays active.
  notice->Panel = root;
  Label(At(*root, "Title", {0.5f, 1}, {0, -52}, {560, 56}), "No way to clear this board", 38, kPanelInk, true);
  Label(At(*root, "Message", {0.5f, 0.5f}, {0, 14}, {600, 72}),
        "Whatever you pair next, some tiles will stay. Undo a step or shuffle the tiles.", 26, kPanelInk);
  // At 230 wide and 140 to either side of the middle, the two buttons leave a gap of 50 between
  // them.
  notice->UndoBtn = Btn(At(*root, "NoticeUndo", {0.5f, 0}, {-140, 62}, {230, 84}), "button_green", nullptr, "Undo",
                        [notice] { notice->OnClickUndo(); });
  Btn(At(*root, "NoticeShuffle", {0.5f, 0}, {140, 62}, {230, 84}), "button_orange", nullptr, "Shuffle",
      [notice] { notice->OnClickShuffle(); });
  Btn(At(*root, "NoticeClose", {1, 1}, {-44, -44}, {56, 56}), "button_round_blue", Pic("icon_close"), "",
      [notice] {
        Click();
        // Closing only hides the card; the tiles and the history stay as they are.
        notice->Hide();
      });
  root->SetActive(false);
  return notice;
}
