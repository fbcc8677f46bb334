/*
 * Assembles the game's interface from ui_kit pieces and wires it together. BuildGameScreens makes
 * the canvas and the UIManager first, because several builders capture the manager in their button
 * callbacks. The builders then create the nodes and store pointers to the parts that the screen
 * components work with. The manager's own links are filled in last, so callbacks may rely on them
 * only after assembly. The order in which sibling nodes are created is also their drawing order.
 */
#include "app/game/game_screens.h"

#include <cmath>

#include "app/game/ui_kit.h"
#include "catalogue/d_data_manager.h"
#include "catalogue/d_package_configure.h"
#include "catalogue/level_stage_data.h"
#include "engine/ease.h"
#include "engine/node.h"
#include "engine/render/particle_emitter.h"
#include "engine/render/sprite.h"
#include "engine/scene.h"
#include "engine/tween.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/canvas_scaler.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_mask_2d.h"
#include "engine/ui/rect_transform.h"
#include "player/storing_data.h"
#include "screens/btn_hilgh_light_animation.h"
#include "screens/e_object_hud.h"
#include "screens/u_switch_button.h"
#include "screens/u_tool_btn.h"
#include "screens/u_tool_panel.h"
#include "screens/ui_game_pause.h"
#include "screens/ui_game_result.h"
#include "screens/ui_game_start.h"
#include "screens/ui_hud.h"
#include "screens/ui_manager.h"
#include "screens/ui_resolution.h"

using engine::Color;
using engine::Node;
using engine::RectTransform;
using engine::TextAnchor;
using engine::Vec2;
using namespace ui_kit;

namespace {

constexpr float kTopBar = 128;
constexpr float kBottomBar = 168;

// A full-screen dimmed overlay that catches touches, with a cream panel in the middle.
RectTransform* PopupPanel(Node* screen, Vec2 size) {
  auto* shade = Fill(screen, "Shade");
  Img(shade, Picture("white"), kShade);
  auto* panel = At(screen, "Panel", {0.5f, 0.5f}, {0, 0}, size);
  Img(panel, Picture("panel"));
  return panel;
}

// The result's celebration on the interface canvas: whenever the completion emitter starts, a ring
// of sparks bursts from its node, falls and fades (particle emitters draw in the world, under the
// canvas, so the interface shows its own).
class CanvasSparks : public engine::Component {
 public:
  engine::ParticleEmitter* emitter = nullptr;
  std::shared_ptr<engine::Sprite> sprite;
  int count = 28;

  void Update() override {
    // Only the change from idle to alive counts, so one run of the emitter gives one burst however
    // many frames it lasts. The emitter has to die down before another start is noticed.
    const bool emitting = emitter && emitter->IsAlive();
    if (emitting && !wasEmitting_) Burst();
    wasEmitting_ = emitting;
  }

 private:
  // Each spark is a short-lived child node that starts at the centre of this one, moves to a
  // scattered end point while fading, and is destroyed when the fade ends.
  void Burst() {
    // A fixed seed, so every burst scatters the same way and no shared random state is used.
    uint32_t seed = 12345;
    auto next = [&seed] {
      // Unsigned arithmetic wraps by definition. The top 24 bits over 2^24 give a float in [0, 1),
      // and 24 bits fit a float exactly, so the result never rounds up to 1.
      seed = seed * 1664525u + 1013904223u;
      return static_cast<float>(seed >> 8) / static_cast<float>(1u << 24);
    };
    for (int i = 0; i < count; ++i) {
      // Every spark keeps to its own slice of the circle: with 28 sparks a slice is 1/28 of a
      // turn, and the random part uses less than 0.6 of it, which leaves the ring without large
      // gaps.
      const float angle = (static_cast<float>(i) + next() * 0.6f) / static_cast<float>(count) * 6.2831853f;
      const float distance = 180 + next() * 260;
      const float size = 26 + next() * 26;
      auto* rect = At(&GetNode(), "Spark", {0.5f, 0.5f}, {0, 0}, {size, size});
      auto* img = Img(rect, sprite, i % 3 == 0 ? Color::White() : kGold);
      img->raycastTarget = false;
      engine::Node* n = &rect->GetNode();
      // The end point lies 180 to 440 units out, then 120 lower, which gives the ring its fall
      // without a separate gravity step.
      const engine::Vec3 to{std::cos(angle) * distance, std::sin(angle) * distance - 120, 0};
      const float time = 0.9f + next() * 0.6f;
      engine::Tween::MoveLocal(n, to, time).SetEase(engine::Ease::OutQuad);
      // The node goes once it is fully transparent; the move lasts equally long, so it is not seen
      // to stop short.
      engine::Tween::Fade(img, 0, time).SetEase(engine::Ease::InQuad).OnComplete([n] { n->GetScene().Destroy(n); });
    }
  }
  bool wasEmitting_ = false;
};

// The level a "Play" press continues with: the first level of the catalogue without stars, in
// package order; the first level when every level has stars.
LevelStageData* NextLevelToPlay() {
  // Null when the catalogue gives no first level; the loop is then skipped and null is returned.
  LevelStageData* first = DDataManager::GetFirstLevel();
  for (LevelStageData* level = first; level; level = DDataManager::GetNextLevel(*level))
    if (level->StarNum == 0) return level;
  return first;
}

void BuildTopBar(UIHUD& hud, Node* hudNode) {
  // The pivot is on the frame's lower edge, which sits 128 below the top of the screen; with a
  // height of 128 the upper edge meets the screen's edge.
  auto* top = Rect(hudNode, "TopFrame", {0, 1}, {1, 1}, {0.5f, 0}, {0, -kTopBar}, {0, kTopBar});
  hud.TopFrame = top;
  // The bar's picture fills the frame; a strip of its top colour reaches far above it, so that the
  // screen's edge stays covered when the frame is lowered below a notch.
  auto* above = Rect(&top->GetNode(), "Above", {0, 1}, {1, 1}, {0.5f, 0}, {0, -2}, {0, 400});
  // The strip overlaps the frame by 2 units so that no seam shows, and the bar picture, created
  // next, covers that overlap.
  Img(above, Picture("white"), Color::Rgb(47, 127, 111));
  Img(Fill(&top->GetNode(), "Bar"), Picture("header_bar"));

  // Play contents: pause, level, clock.
  Node* play = &Fill(&top->GetNode(), "PlayRoot")->GetNode();
  auto* pause = At(play, "Pause", {0, 0.5f}, {70, 0}, {92, 92});
  hud.PauseBtn = Btn(pause, "button_round_blue", "", "icon_pause", [&hud] { hud.OnClickPause(); });
  hud.LevelText = Label(At(play, "Level", {0.5f, 0.5f}, {0, 0}, {320, 70}), "Level 001", 40, kInk, true);
  Img(At(play, "ClockIcon", {1, 0.5f}, {-190, 0}, {48, 48}), Picture("icon_clock"), kGold);
  hud.TimeText = Label(At(play, "Time", {1, 0.5f}, {-90, 0}, {140, 60}), "00:00", 38, kInk, true,
                       TextAnchor::MiddleLeft);
  // The play contents take index 0 of the list and the screen contents index 1; anything that uses
  // the list by position depends on this order.
  hud.ListTopRoot.push_back(play);

  // Screen contents: stars, title, coins.
  Node* screenTop = &Fill(&top->GetNode(), "UIRoot")->GetNode();
  Img(At(screenTop, "StarIcon", {0, 0.5f}, {52, 0}, {56, 56}), Picture("star_lit"));
  hud.Text_Star = Label(At(screenTop, "Stars", {0, 0.5f}, {150, 0}, {130, 60}), "0", 36, kInk, true,
                        TextAnchor::MiddleLeft);
  hud.Text_Title = Label(At(screenTop, "Title", {0.5f, 0.5f}, {0, 0}, {380, 70}), "", 40, kInk, true);
  Img(At(screenTop, "CoinIcon", {1, 0.5f}, {-190, 0}, {56, 56}), Picture("icon_coin"));
  hud.Text_Coin = Label(At(screenTop, "Coins", {1, 0.5f}, {-88, 0}, {140, 60}), "0", 36, kInk, true,
                        TextAnchor::MiddleLeft);
  hud.ListTopRoot.push_back(screenTop);
  // Matches BuildBottomBar, which leaves only StartRoot active: both bars begin in the state for
  // the start screen.
  play->SetActive(false);
}

Node* ToolButton(Node* parent, const std::string& name, float x, EObjectType type, const std::string& icon,
                 const std::string& caption) {
  // Set 12 above the middle, the button spans -46 to 70, and its caption spans -84 to -48, so both
  // fit the 168-unit bar without touching.
  auto* rect = At(parent, name, {0.5f, 0.5f}, {x, 12}, {116, 116});
  auto* btn = rect->GetNode().AddComponent<UToolBtn>();
  btn->EObjectType = type;
  Btn(rect, "button_round_orange", "", icon, [btn] { btn->OnClick(); });
  auto* badge = At(&rect->GetNode(), "Badge", {1, 1}, {-10, -12}, {52, 52});
  // The badge overlaps the button's corner; without this it would take taps meant for the button.
  Img(badge, Pill(52, 52), Color::Rgb(168, 40, 36))->raycastTarget = false;
  btn->Text_Number = Label(Fill(&badge->GetNode(), "Count"), "3", 28, Color::White(), true);
  Label(At(parent, name + "Caption", {0.5f, 0.5f}, {x, -66}, {160, 36}), caption, 26, kInk, true);
  return &rect->GetNode();
}

void BuildBottomBar(UIHUD& hud, Node* hudNode, UIManager& manager) {
  // Mirror image of the top bar: the pivot is on the upper edge, 168 above the bottom of the
  // screen.
  auto* bottom = Rect(hudNode, "BottomFrame", {0, 0}, {1, 0}, {0.5f, 1}, {0, kBottomBar}, {0, kBottomBar});
  hud.BottomFrame = bottom;
  auto* below = Rect(&bottom->GetNode(), "Below", {0, 0}, {1, 0}, {0.5f, 1}, {0, 2}, {0, 400});
  Img(below, Picture("white"), Color::Rgb(19, 63, 54));
  Img(Fill(&bottom->GetNode(), "Bar"), Picture("bottom_bar"));

  // Every set of bar contents fills the same frame and is listed in the order of creation, so only
  // one of them should be active at a time.
  auto root = [&](const std::string& name) {
    Node* n = &Fill(&bottom->GetNode(), name)->GetNode();
    hud.ListBottomRoot.push_back(n);
    return n;
  };
  // BuildGameScene looks this node up by the name PlayRoot to add undo and redo, so the name has
  // to stay.
  Node* play = root("PlayRoot");
  Node* hint = ToolButton(play, "Hint", -220, EObjectType::Hint, "icon_hint", "Hint");
  ToolButton(play, "Bomb", 0, EObjectType::Bomb, "icon_bomb", "Bomb");
  Node* shuffle = ToolButton(play, "Shuffle", 220, EObjectType::Shuffle, "icon_shuffle", "Shuffle");
  hud.TipsBtn = hint->GetComponent<engine::Button>();
  hud.ShuffleBtn = shuffle->GetComponent<engine::Button>();

  Node* start = root("StartRoot");
  Label(At(start, "Tagline", {0.5f, 0.5f}, {0, 0}, {640, 60}), "Pair free tiles of the same face", 32, kInk);

  Node* packages = root("PackagesRoot");
  Btn(At(packages, "Back", {0, 0.5f}, {80, 0}, {100, 100}), "button_round_blue", "", "icon_back",
      [&manager] { manager.PackagesPanelBackToStart(); });
  Node* levels = root("StageLevelRoot");
  Btn(At(levels, "Back", {0, 0.5f}, {80, 0}, {100, 100}), "button_round_blue", "", "icon_back",
      [&manager] { manager.StageLevelBackToAllStage(); });
  root("ResultRoot");
  for (Node* n : hud.ListBottomRoot) n->SetActive(n->Name() == "StartRoot");
}

UIGameStart* BuildStart(Node* root, UIManager& manager) {
  auto* rect = Fill(root, "GameStartPanel");
  Node* node = &rect->GetNode();
  node->SetTag("MainPanel");
  auto* start = node->AddComponent<UIGameStart>();

  auto* bg = At(node, "Background", {0.5f, 0.5f}, {0, 0}, {750, 1334});
  // Stays null when the catalogue has no level or no package for it; the background then falls
  // back to the resource "packagethumnail/Jade bg".
  const DPackageConfigure* first = nullptr;
  if (LevelStageData* level = DDataManager::GetFirstLevel()) first = DDataManager::GetPackgeDataFromLevelData(*level);
  auto bgSprite = engine::Sprite::LoadResource("packagethumnail/" + (first ? first->LevelName : std::string("Jade")) + " bg");
  start->BgImage = Img(bg, bgSprite);
  start->BgImage->raycastTarget = false;
  // The tint reaches past the panel's edges: with the HUD hidden (home from a paused game) the
  // screen is seen from edge to edge.
  auto* tint = Fill(node, "Tint");
  tint->SetOffsetMin({0, -600});
  tint->SetOffsetMax({0, 600});
  Img(tint, Picture("white"), Color{0.04f, 0.16f, 0.13f, 0.45f})->raycastTarget = false;

  auto* title = At(node, "Title", {0.5f, 0.78f}, {0, 40}, {700, 150});
  Label(title, "MAHJONG", 104, kGold, true);
  Label(At(node, "Subtitle", {0.5f, 0.78f}, {0, -50}, {700, 70}), "SOLITAIRE", 46, kInk, true);

  // A fan of three tiles under the title.
  const char* faces[] = {"Tiles/Dragon_TileRed", "Tiles/Bamboo_Tile1", "Tiles/Character_Tile1"};
  for (int i = 0; i < 3; ++i) {
    auto sprite = engine::Sprite::LoadResource(faces[i]);
    // A face that cannot be loaded is left out, and the others keep their places: x is -150, 0 and
    // 150, with the middle tile 24 higher.
    if (!sprite) continue;
    auto* t = At(node, "Tile" + std::to_string(i), {0.5f, 0.5f}, {(i - 1) * 150.0f, 10 + (i == 1 ? 24.0f : 0)},
                 {140, 176});
    auto* tile = Img(t, sprite);
    tile->preserveAspect = true;
    tile->raycastTarget = false;
  }

  auto* playRect = At(node, "Play", {0.5f, 0.24f}, {0, 0}, {400, 140});
  // Clips the light strip to the button. The strip starts at x -500, well outside the button's
  // -200 to 200, and is unseen while it stays there.
  playRect->GetNode().AddComponent<engine::RectMask2D>();
  // The choice is made at the press, not here: BuildGameScene attaches the list screens to the
  // manager only after this button exists. The next level is also looked up then, so stars won in
  // the meantime count.
  Btn(playRect, "button_green", "PLAY", "icon_play", [&manager] {
    if (manager.AllLevelPanel)
      manager.ShowAllLevelPanel();
    else
      manager.PlayGame(NextLevelToPlay());
  }, 52);
  auto* light = At(&playRect->GetNode(), "Light", {0.5f, 0.5f}, {-500, 0}, {70, 180});
  Img(light, Picture("white"), Color{1, 1, 1, 0.35f})->raycastTarget = false;
  auto* anim = playRect->GetNode().AddComponent<BtnHilghLightAnimation>();
  anim->Light = light;
  start->Button_Play = anim;

  return start;
}

// The frame takes the taps because the knob on top lets them through. The knob is only centred
// here; its on and off look is left to USwitchButton.
USwitchButton* Switch(Node* parent, const std::string& name, Vec2 pos) {
  auto* frame = At(parent, name, {0.5f, 0.5f}, pos, {128, 60});
  auto* sw = frame->GetNode().AddComponent<USwitchButton>();
  sw->ImageFrame = Img(frame, Pill(128, 60));
  sw->ImageButton = Img(At(&frame->GetNode(), "Knob", {0.5f, 0.5f}, {0, 0}, {48, 48}), Pill(48, 48));
  sw->ImageButton->raycastTarget = false;
  sw->OnFrameColor = Color::Rgb(70, 170, 90);
  sw->OffFrameColor = Color::Rgb(150, 140, 128);
  return sw;
}

UIGamePause* BuildPause(Node* overlays, UIManager& manager) {
  auto* rect = Fill(overlays, "PausePanel");
  Node* node = &rect->GetNode();
  auto* pause = node->AddComponent<UIGamePause>();
  auto* panel = PopupPanel(node, {580, 860});
  Node* p = &panel->GetNode();
  Label(At(p, "Title", {0.5f, 1}, {0, -80}, {480, 80}), "Paused", 56, kPanelInk, true);

  Img(At(p, "MusicIcon", {0.5f, 1}, {-200, -190}, {60, 60}), Picture("icon_music_on"), kPanelInk);
  Label(At(p, "MusicLabel", {0.5f, 1}, {-40, -190}, {220, 60}), "Music", 38, kPanelInk, true, TextAnchor::MiddleLeft)
      ->GetNode().GetComponent<RectTransform>();
  pause->BtnMusic = Switch(p, "MusicSwitch", {170, 0});
  // Switch places its frame from the panel's centre, but the rows here are measured from the top
  // edge. Both the anchors and the position have to be replaced, or the switch would miss its row
  // at -190.
  pause->BtnMusic->GetComponent<RectTransform>()->SetAnchors({0.5f, 1}, {0.5f, 1});
  pause->BtnMusic->GetComponent<RectTransform>()->SetAnchoredPosition({170, -190});
  Img(At(p, "SoundIcon", {0.5f, 1}, {-200, -280}, {60, 60}), Picture("icon_sound_on"), kPanelInk);
  Label(At(p, "SoundLabel", {0.5f, 1}, {-40, -280}, {220, 60}), "Sound", 38, kPanelInk, true, TextAnchor::MiddleLeft);
  pause->BtnSound = Switch(p, "SoundSwitch", {170, 0});
  pause->BtnSound->GetComponent<RectTransform>()->SetAnchors({0.5f, 1}, {0.5f, 1});
  pause->BtnSound->GetComponent<RectTransform>()->SetAnchoredPosition({170, -280});

  Btn(At(p, "Continue", {0.5f, 1}, {0, -410}, {420, 104}), "button_green", "Continue", "icon_play",
      [pause] { pause->OnClickReturn(); });
  Btn(At(p, "Restart", {0.5f, 1}, {0, -530}, {420, 104}), "button_blue", "Restart", "icon_restart",
      [pause] { pause->OnClickRestart(); });
  Btn(At(p, "Levels", {0.5f, 1}, {0, -650}, {420, 104}), "button_blue", "Levels", "icon_back",
      [&manager] { manager.GameBackToUI(); });
  Btn(At(p, "Home", {0.5f, 1}, {0, -770}, {420, 104}), "button_orange", "Home", "icon_home",
      [pause] { pause->OnClickHome(); });
  return pause;
}

UIGameResult* BuildResult(Node* overlays) {
  auto* rect = Fill(overlays, "GameResultPanel");
  Node* node = &rect->GetNode();
  auto* result = node->AddComponent<UIGameResult>();
  auto* panel = PopupPanel(node, {620, 820});
  Node* p = &panel->GetNode();
  result->UIPanel = p;

  // Two roots with their titles in the same place, for the result screen to show one or the other.
  // Each is stretched over the panel, so offsets inside it count from the panel's edges just as
  // they do for direct children of p.
  Node* won = p->CreateChild("Completed");
  won->AddComponent<RectTransform>()->StretchToParent();
  Label(At(won, "Title", {0.5f, 1}, {0, -86}, {540, 80}), "Level complete!", 52, Color::Rgb(46, 125, 84), true);
  Node* lost = p->CreateChild("Failed");
  lost->AddComponent<RectTransform>()->StretchToParent();
  Label(At(lost, "Title", {0.5f, 1}, {0, -86}, {540, 80}), "No more moves", 52, Color::Rgb(168, 40, 36), true);
  result->Root_Completed = won;
  result->Root_Failed = lost;

  auto* stars = At(p, "Stars", {0.5f, 1}, {0, -240}, {520, 180});
  result->StarPanel = &stars->GetNode();
  result->Sprite_Star_Completed = Picture("star_lit");
  result->Sprite_Star_Failed = Picture("star_unlit");
  // The stars run from left to right at x -170, 0 and 170, and the list keeps that order. The
  // middle one is larger and 24 units higher (16 against -8), and all three start unlit.
  for (int i = 0; i < 3; ++i) {
    const float size = i == 1 ? 168.0f : 136.0f;
    auto* s = At(&stars->GetNode(), "Star" + std::to_string(i), {0.5f, 0.5f}, {(i - 1) * 170.0f, i == 1 ? 16.0f : -8},
                 {size, size});
    result->ListStar.push_back(Img(s, result->Sprite_Star_Failed));
    result->ListStar.back()->raycastTarget = false;
  }
  result->StarParent = &stars->GetNode();

  // Makes one caption and value pair and returns the value's label. Rows are 56 high and the calls
  // step y by 56, so they stack without gaps.
  auto row = [&](const std::string& name, float y, const std::string& caption) {
    Label(At(p, name + "Caption", {0.5f, 1}, {-120, y}, {240, 56}), caption, 36, kPanelInk, false,
          TextAnchor::MiddleLeft);
    return Label(At(p, name, {0.5f, 1}, {130, y}, {220, 56}), "00:00", 38, kPanelInk, true, TextAnchor::MiddleRight);
  };
  result->RecordTimeText = row("Time", -390, "Time");
  result->BestTimeText = row("Best", -446, "Best");
  result->Text_LevelStarTime = row("StarTime", -502, "Time star");
  Img(At(p, "CoinIcon", {0.5f, 1}, {-40, -580}, {60, 60}), Picture("icon_coin"));
  result->Text_Gold = Label(At(p, "Gold", {0.5f, 1}, {60, -580}, {140, 60}), "0", 42, kPanelInk, true,
                            TextAnchor::MiddleLeft);
  Label(At(p, "Plus", {0.5f, 1}, {-92, -580}, {40, 60}), "+", 42, kPanelInk, true);

  auto* restart = At(p, "Restart", {0.5f, 1}, {-140, -700}, {240, 110});
  result->RestartBtn = Btn(restart, "button_blue", "Retry", "icon_restart", [result] { result->OnClickRestart(); }, 36);
  auto* next = At(p, "Next", {0.5f, 1}, {140, -700}, {240, 110});
  result->NextBtn = Btn(next, "button_green", "Next", "icon_play", [result] { result->OnClickNext(); }, 36);

  // Celebration sparks over the panel on a win.
  auto* fx = At(node, "Sparks", {0.5f, 0.5f}, {0, 220}, {10, 10});
  auto* emitter = fx->GetNode().AddComponent<engine::ParticleEmitter>();
  // The emitter marks the moment of the celebration; the sparks themselves are drawn on the canvas.
  emitter->burstCount = 1;
  // One particle of size 0 keeps the emitter alive for 1.2 seconds without showing anything;
  // CanvasSparks takes the start of that life as its signal.
  emitter->lifetimeMin = emitter->lifetimeMax = 1.2f;
  emitter->startSize = emitter->endSize = 0;
  result->CompletedEffect = emitter;
  auto* sparks = fx->GetNode().AddComponent<CanvasSparks>();
  sparks->emitter = emitter;
  sparks->sprite = Picture("fx_spark");
  node->SetActive(false);
  return result;
}

UToolPanel* BuildToolPanel(Node* overlays) {
  auto* rect = Fill(overlays, "ToolPanel");
  Node* node = &rect->GetNode();
  auto* tool = node->AddComponent<UToolPanel>();
  auto* panel = PopupPanel(node, {580, 700});
  Node* p = &panel->GetNode();
  Label(At(p, "Title", {0.5f, 1}, {0, -80}, {480, 70}), "Need a hand?", 50, kPanelInk, true);
  auto* icon = At(p, "Tool", {0.5f, 1}, {0, -220}, {150, 150});
  tool->Image_Tool = Img(icon, Picture("icon_hint"));
  tool->Image_Tool->preserveAspect = true;
  auto* text = At(p, "Text", {0.5f, 1}, {0, -340}, {500, 80});
  auto* t = Label(text, "Watch a video for one more,\nor buy some in the shop.", 30, kPanelInk);
  t->wrap = true;
  Btn(At(p, "Ads", {0.5f, 1}, {0, -470}, {420, 104}), "button_orange", "Watch video", "icon_video",
      [tool] { tool->OnClickAds(); }, 34);
  Btn(At(p, "Buy", {0.5f, 1}, {0, -590}, {420, 104}), "button_blue", "Shop", "icon_shop",
      [tool] { tool->OnClickCoinBuy(); }, 34);
  // Anchored to the panel's top-right corner, unlike the other two buttons, which hang from the
  // middle of the top edge.
  Btn(At(p, "Close", {1, 1}, {-30, -30}, {84, 84}), "button_round_orange", "", "icon_close",
      [tool] { tool->OnClickClosed(); });
  return tool;
}

}  // namespace

GameScreens BuildGameScreens(engine::Scene& scene) {
  GameScreens s;
  s.canvas = scene.CreateNode("Canvas");
  s.canvas->AddComponent<engine::Canvas>()->sortingOrder = 10;
  auto* scaler = s.canvas->AddComponent<engine::CanvasScaler>();
  scaler->referenceResolution = {750, 1334};
  s.canvas->AddComponent<UIResolution>();

  auto* rootRect = Fill(s.canvas, "UIRoot");
  s.root = &rootRect->GetNode();
  s.manager = s.root->AddComponent<UIManager>();

  // Screens first, then the HUD's bars over them, then popups, then the mask over everything.
  s.start = BuildStart(s.root, *s.manager);
  // BuildGameScene finds this node by the name HUD and passes it to the list screens, which go
  // under its bars.
  Node* hudNode = &Fill(s.root, "HUD")->GetNode();
  s.hud = hudNode->AddComponent<UIHUD>();
  BuildTopBar(*s.hud, hudNode);
  BuildBottomBar(*s.hud, hudNode, *s.manager);
  // Records the bar's resting place, so it has to be read before anything moves the frame.
  s.hud->ButtomFramePos = s.hud->BottomFrame->AnchoredPosition();

  s.overlays = &Fill(s.root, "Overlays")->GetNode();
  s.pause = BuildPause(s.overlays, *s.manager);
  s.result = BuildResult(s.overlays);
  s.toolPanel = BuildToolPanel(s.overlays);

  auto* mask = Fill(s.root, "Mask");
  s.manager->image_MaskPanel = Img(mask, Picture("white"), Color::Black());
  // Black over everything, so it must start hidden or the game would open on a blank screen.
  mask->GetNode().SetActive(false);

  s.manager->HUD = s.hud;
  s.manager->GameStartPanel = s.start;
  s.manager->GameResultPanel = s.result;
  s.manager->PausePanel = s.pause;
  s.manager->ToolPanel = s.toolPanel;
  return s;
}
