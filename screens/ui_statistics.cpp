/*
 * Builds the statistics panel entirely in code and fills it from the play records. Build creates
 * the hidden panel and, given a start screen, a button there that opens it; Show refreshes the
 * texts through Reflash before the panel appears. Level rows are made on demand by Row, kept in
 * rows_ and reused by later refreshes, while rowsShown_ tells how many of them currently hold
 * data.
 */
#include "screens/ui_statistics.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <memory>

#include "catalogue/d_data_manager.h"
#include "catalogue/d_level.h"
#include "catalogue/d_package_configure.h"
#include "catalogue/level_stage_data.h"
#include "engine/format.h"
#include "engine/input.h"
#include "engine/node.h"
#include "engine/render/sprite.h"
#include "engine/scene.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_mask_2d.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/scroll_rect.h"
#include "engine/ui/text.h"
#include "flow/audio_tag.h"
#include "player/play_statistics.h"
#include "screens/ui_build.h"
#include "screens/ui_button.h"
#include "screens/ui_game_start.h"
#include "support/utils_helper.h"

using namespace engine;

namespace {

const Color kInk = Color::Rgb(92, 58, 30);
const Color kInkSoft = Color::Rgb(128, 98, 72);
const Color kShade{0, 0, 0, 0.62f};
const Color kRowTint = Color::Rgb(236, 222, 190);

constexpr float kPanelWidth = 650, kPanelHeight = 1120;
constexpr float kRowHeight = 128, kRowGap = 10;

std::shared_ptr<Sprite> Pic(const std::string& name) {
  auto sprite = Sprite::LoadResource("UI/" + name);
  if (!sprite) return sprite;
  float border = 0;
  if (name == "panel") border = 48;
  if (name == "panel_dark") border = 32;
  // rfind with position 0 tests for a prefix. Names starting with "button_" get the border, except
  // those starting with "button_round", such as "button_round_blue", which keep none.
  if (name.rfind("button_", 0) == 0 && name.rfind("button_round", 0) != 0) border = 44;
  if (border > 0) sprite->border = {border, border, border, border};
  return sprite;
}

// Three rising bars, white, to be drawn on a round button.
std::shared_ptr<Sprite> ChartIcon() {
  constexpr int kSize = 76;
  // Four bytes per pixel, all white; the next loop clears every fourth byte, the alpha. Drawing a
  // shape below then only means setting alpha back to 255.
  std::vector<uint8_t> px(static_cast<size_t>(kSize) * kSize * 4, 255);
  for (size_t i = 3; i < px.size(); i += 4) px[i] = 0;
  struct Bar {
    int x0, x1, top;
  };
  // Each bar runs from its top to row 66, where the base line starts, giving heights of 22, 42 and
  // 60 pixels.
  for (const Bar& b : {Bar{8, 24, 44}, Bar{30, 46, 24}, Bar{52, 68, 6}})
    for (int y = b.top; y < 66; ++y)
      for (int x = b.x0; x < b.x1; ++x) px[(static_cast<size_t>(y) * kSize + x) * 4 + 3] = 255;
  for (int x = 4; x < 72; ++x)
    for (int y = 66; y < 71; ++y) px[(static_cast<size_t>(y) * kSize + x) * 4 + 3] = 255;
  return Sprite::FromPixels("statistics_icon", kSize, kSize, std::move(px));
}

using UiBuild::At;
using UiBuild::Fill;
using UiBuild::Img;
using UiBuild::Place;

Text* Label(RectTransform* rect, const std::string& text, int size, Color color = kInk, bool bold = false,
            TextAnchor align = TextAnchor::MiddleCenter) {
  auto* t = rect->GetNode().AddComponent<Text>();
  t->text = text;
  t->fontSize = size;
  t->color = color;
  t->bold = bold;
  t->alignment = align;
  t->wrap = false;
  return t;
}

Button* Btn(RectTransform* rect, const std::string& picture, const std::shared_ptr<Sprite>& icon,
            std::function<void()> onClick) {
  Img(rect, Pic(picture));
  auto* button = rect->GetNode().AddComponent<Button>();
  button->disabledColor = Color{0.86f, 0.86f, 0.86f, 1};
  button->onClick.AddListener(std::move(onClick));
  rect->GetNode().AddComponent<UIButton>();
  if (icon) {
    // The icon takes 62% of the button's height, at most 76 units: a height of 84 gives about 52,
    // and 112 gives about 69. It ignores touches, so they reach the button's own picture.
    const float s = std::min(rect->SizeDelta().y * 0.62f, 76.0f);
    Img(At(rect->GetNode(), "Icon", {0.5f, 0.5f}, {0, 2}, {s, s}), icon)->raycastTarget = false;
  }
  return button;
}

// Without a win there is no time to show, so dashes stand in for it.
std::string TimeText(const PlayStatisticsRecord& r, float seconds) {
  return r.Won > 0 ? UtilsHelper::PraseTime(seconds) : std::string("--:--");
}

// LevelNum counts from 0, so level 0 is shown as number 1, padded to three digits. The stage's ID
// replaces the name if the package is missing or unnamed.
std::string LevelName(const LevelStageData& level) {
  const DPackageConfigure* package = DDataManager::GetPackgeDataFromLevelData(level);
  const std::string name = package && !package->LevelName.empty() ? package->LevelName : level.StageID;
  return name + " " + Format("{0:D3}", level.LevelNum + 1);
}

void Click() { UtilsHelper::PlaySound(AudioTag::Sound_MenuClick, 1, false); }

}  // namespace

void UIStatistics::Awake() { ShareInstance = this; }

void UIStatistics::Update() {
  if (GetScene().GetInput().GetKeyDown(KeyEscape)) Close();
}

void UIStatistics::OnDestroy() {
  if (ShareInstance == this) ShareInstance = nullptr;
}

UIStatistics* UIStatistics::Build(Node& overlays, UIGameStart* startScreen) {
  auto* rect = Fill(overlays, "StatisticsPanel");
  Node& node = rect->GetNode();
  auto* stats = node.AddComponent<UIStatistics>();

  // The shade catches every touch meant for the screen under it.
  Img(Fill(node, "Shade"), Pic("white"), kShade);
  // Added after the shade, so it is drawn above it.
  auto* panel = At(node, "Panel", {0.5f, 0.5f}, {0, 0}, {kPanelWidth, kPanelHeight});
  Img(panel, Pic("panel"));
  Node& p = panel->GetNode();
  Label(At(p, "Title", {0.5f, 1}, {0, -78}, {480, 80}), "Statistics", 54, kInk, true);
  Btn(At(p, "Close", {1, 1}, {-56, -56}, {84, 84}), "button_round_orange", Pic("icon_close"), [stats] {
    Click();
    stats->Close();
  });

  // Totals: caption on the left, value on the right, two columns of four.
  Label(At(p, "TotalsTitle", {0.5f, 1}, {0, -150}, {560, 44}), "All levels", 34, kInkSoft, true);
  for (size_t i = 0; i < TotalCaptions.size(); ++i) {
    // Left column from -295 to -25, right column from 25 to 295.
    const float left = i < 4 ? -295.0f : 25.0f;
    // Each column restarts after four entries: entry 5 goes to the right column at y = -266,
    // beside entry 1.
    const float y = -206.0f - 60.0f * static_cast<float>(i % 4);
    const std::string name = "Total" + std::to_string(i);
    Label(At(p, name + "Caption", {0.5f, 1}, {left + 100, y}, {200, 52}), TotalCaptions[i], 28, kInk, false,
          TextAnchor::MiddleLeft);
    // Values are stored in caption order; Reflash fills them by the same index.
    stats->TotalValues.push_back(
        Label(At(p, name, {0.5f, 1}, {left + 195, y}, {150, 52}), "0", 32, kInk, true, TextAnchor::MiddleRight));
  }

  // Levels: a scrolled column of rows under its title.
  Label(At(p, "LevelsTitle", {0.5f, 1}, {0, -470}, {560, 44}), "By level", 34, kInkSoft, true);
  auto* view = Place(p, "LevelList", {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0});
  // The view is stretched over the panel, so these offsets are margins: 40 at each side, 44 below
  // and 500 above. In a panel of 650 by 1120 that leaves 570 by 576 for the list.
  view->SetOffsetMin({40, 44});
  view->SetOffsetMax({-40, -500});
  Img(view, Pic("white"), Color{1, 1, 1, 0.01f});  // catches the drags of the whole list
  // Clips the rows that are scrolled beyond the view.
  view->GetNode().AddComponent<RectMask2D>();
  // Anchor and pivot are at the top edge, so the content grows downwards when Reflash sets its
  // height.
  auto* content = Place(view->GetNode(), "Content", {0, 1}, {1, 1}, {0.5f, 1}, {0, 0}, {0, 0});
  auto* scroll = view->GetNode().AddComponent<ScrollRect>();
  scroll->content = content;
  scroll->horizontal = false;
  scroll->movementType = ScrollRect::MovementType::Clamped;
  stats->ListContent = content;
  // Hangs on the view, not on the content, whose height is 0 when no level is listed.
  stats->EmptyText = Label(At(view->GetNode(), "Empty", {0.5f, 1}, {0, -60}, {520, 60}),
                           "No games played yet", 30, kInkSoft);

  if (startScreen) {
    Node& start = startScreen->GetNode();
    auto* button = At(start, "Statistics", {0.5f, 0.24f}, {292, 0}, {112, 112});
    // The button belongs to the start screen but calls the panel through a raw pointer, so the
    // panel must live as long as the button can be clicked.
    Btn(button, "button_round_blue", ChartIcon(), [stats] {
      Click();
      stats->Show();
    });
    Label(At(start, "StatisticsCaption", {0.5f, 0.24f}, {292, -80}, {180, 40}), "Statistics", 26,
          Color::Rgb(246, 240, 222), true);
  }
  node.SetActive(false);
  return stats;
}

// The texts are refreshed before the panel is activated, so old figures are not shown. It then
// moves above its siblings, and the list goes back to its top.
void UIStatistics::Show() {
  Reflash();
  GetNode().SetActive(true);
  GetNode().SetAsLastSibling();
  if (ListContent) ListContent->SetAnchoredPosition({0, 0});
}

void UIStatistics::Close() { GetNode().SetActive(false); }

Node* UIStatistics::Row(size_t index) {
  // Returns an existing row or appends one. index must not exceed rows_.size(), because a new row
  // is pushed to the end and has to land at that index. ListContent must be set; Reflash checks it
  // first.
  if (index < rows_.size()) return rows_[index];
  Node& parent = ListContent->GetNode();
  // Rows are 138 units apart, gap included, so row 2 starts at -276. The position depends only on
  // the index and needs no update on reuse.
  auto* rect = Place(parent, "Level" + std::to_string(index), {0, 1}, {1, 1}, {0.5f, 1},
                     {0, -static_cast<float>(index) * (kRowHeight + kRowGap)}, {0, kRowHeight});
  Img(rect, Pic("white"), kRowTint)->raycastTarget = false;
  Node& row = rect->GetNode();
  // Makes a strip across the row, 18 units in from each side. Its name is the key by which Reflash
  // finds the text again, so both must change together. Two strips can share a height because one
  // text is aligned left and the other right.
  auto line = [&](const std::string& name, float y, float height) {
    auto* r = Place(row, name, {0, 1}, {1, 1}, {0.5f, 1}, {0, y}, {-36, height});
    return r;
  };
  Label(line("Name", -8, 46), "", 32, kInk, true, TextAnchor::MiddleLeft);
  Label(line("Wins", -8, 46), "", 30, kInk, true, TextAnchor::MiddleRight);
  Label(line("Detail", -50, 36), "", 25, kInkSoft, false, TextAnchor::MiddleLeft);
  Label(line("Tools", -50, 36), "", 25, kInkSoft, false, TextAnchor::MiddleRight);
  Label(line("Streak", -86, 36), "", 25, kInkSoft, false, TextAnchor::MiddleLeft);
  rows_.push_back(&row);
  return &row;
}

void UIStatistics::Reflash() {
  const PlayStatisticsRecord total = PlayStatistics::Total();
  // The order must match TotalCaptions, since values and captions are paired only by index.
  const std::vector<std::string> values{std::to_string(total.Played),
                                        std::to_string(total.Won) + " (" + std::to_string(total.WinPercent()) + "%)",
                                        std::to_string(total.Failed),
                                        TimeText(total, total.BestTime),
                                        TimeText(total, total.MeanTime()),
                                        std::to_string(total.ToolsUsed),
                                        std::to_string(total.CurrentStreak),
                                        std::to_string(total.BestStreak)};
  for (size_t i = 0; i < TotalValues.size() && i < values.size(); ++i) TotalValues[i]->text = values[i];

  if (!ListContent) return;
  rowsShown_ = 0;
  std::vector<LevelStageData*> levels;
  // Without level data the list stays empty and EmptyText is shown.
  if (const DLevel* packages = DDataManager::GetData<DLevel*>("LevelData", nullptr))
    for (const auto& package : packages->ListLevels)
      for (const auto& level : package->ListStageLevel)
        if (level) levels.push_back(level.get());
  for (LevelStageData* level : levels) {
    const PlayStatisticsRecord r = PlayStatistics::Level(level->StageID, level->LevelNum);
    // Unplayed levels are skipped before a row is taken, so the rows stay without holes: if only
    // the first and fourth levels were played, they use rows 0 and 1.
    if (r.Played == 0) continue;
    // The count goes up by one per row, which keeps the index within what Row accepts.
    Node* row = Row(rowsShown_++);
    // A reused row may have been hidden by an earlier, shorter listing.
    row->SetActive(true);
    row->FindChild("Name")->GetComponent<Text>()->text = LevelName(*level);
    row->FindChild("Wins")->GetComponent<Text>()->text =
        "Won " + std::to_string(r.Won) + " of " + std::to_string(r.Played);
    row->FindChild("Detail")->GetComponent<Text>()->text =
        "Best " + TimeText(r, r.BestTime) + "   Mean " + TimeText(r, r.MeanTime());
    row->FindChild("Tools")->GetComponent<Text>()->text = "Tools used " + std::to_string(r.ToolsUsed);
    row->FindChild("Streak")->GetComponent<Text>()->text =
        "Streak " + std::to_string(r.CurrentStreak) + "   Best streak " + std::to_string(r.BestStreak);
  }
  // Rows left over from a longer listing are hidden and kept for reuse.
  for (size_t i = rowsShown_; i < rows_.size(); ++i) rows_[i]->SetActive(false);
  // Three rows give a height of 414, which includes the gap after the last row.
  ListContent->SetSizeDelta({0, static_cast<float>(rowsShown_) * (kRowHeight + kRowGap)});
  if (EmptyText) EmptyText->GetNode().SetActive(rowsShown_ == 0);
}

std::vector<std::string> UIStatistics::ListedLevels() const {
  std::vector<std::string> names;
  // Reads the names back from the row texts, so the result reflects the last Reflash, even while
  // the panel is closed. Rows past rowsShown_ hold old texts and are left out.
  for (size_t i = 0; i < rowsShown_ && i < rows_.size(); ++i)
    names.push_back(rows_[i]->FindChild("Name")->GetComponent<Text>()->text);
  return names;
}
