/*
 * Builds a demonstration scene in two layers that share one coordinate plan: sprites and particles
 * in the world, controls on a canvas of 750 by 1334 units. BuildGalleryScene makes the world
 * first, then the canvas, and hands its stretched root to BuildControls. Helpers place text and
 * panels by their top-left corner, and WorldY converts the same rows into world heights, so
 * sprites land in the gaps left between controls. After assembly the motion comes from looping
 * tweens and emitters.
 */
#include "app/gallery/gallery_scene.h"

#include <string>

#include "app/gallery/gallery_pictures.h"
#include "engine/format.h"
#include "engine/log.h"
#include "engine/render/camera.h"
#include "engine/render/particle_emitter.h"
#include "engine/render/screen.h"
#include "engine/render/sorting_group.h"
#include "engine/render/sprite.h"
#include "engine/render/sprite_renderer.h"
#include "engine/scene.h"
#include "engine/sequence.h"
#include "engine/time.h"
#include "engine/tween.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/canvas_scaler.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_mask_2d.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/scroll_rect.h"
#include "engine/ui/text.h"
#include "engine/ui/text_input.h"
#include "engine/ui/toggle.h"
#include "engine/ui/ui_tween.h"

using namespace engine;

namespace {

const Color kInk = Color::Rgb(240, 240, 232);
const Color kAccent = Color::Rgb(232, 170, 60);
const Color kPanel = Color::Rgb(38, 70, 66);

// Screen layout in interface units from the top-left corner of the 750 × 1334 canvas.
RectTransform* Place(Node* parent, const std::string& name, float x, float top, float w, float h) {
  // Both anchors and the pivot sit at the parent's top-left corner, so the size delta is the real
  // size and the position is an offset from that corner. Interface y grows upwards, hence the
  // minus sign below: a top of 240 becomes an anchored y of -240.
  Node* n = parent->CreateChild(name);
  auto* rt = n->AddComponent<RectTransform>();
  rt->SetAnchors({0, 1}, {0, 1});
  rt->SetPivot({0, 1});
  rt->SetSizeDelta({w, h});
  rt->SetAnchoredPosition({x, -top});
  return rt;
}

// The text rectangle covers the whole parent, so the alignment alone decides where the words sit
// inside a button or panel.
Text* Label(Node* parent, const std::string& name, const std::string& s, int size, TextAnchor align, Color color = kInk) {
  Node* n = parent->CreateChild(name);
  n->AddComponent<RectTransform>()->StretchToParent();
  auto* t = n->AddComponent<Text>();
  t->text = s;
  t->fontSize = size;
  t->alignment = align;
  t->color = color;
  return t;
}

Text* LabelAt(Node* parent, const std::string& name, const std::string& s, int size, float x, float top, float w,
              float h, TextAnchor align = TextAnchor::MiddleLeft, Color color = kInk) {
  RectTransform* rt = Place(parent, name, x, top, w, h);
  auto* t = rt->GetNode().AddComponent<Text>();
  t->text = s;
  t->fontSize = size;
  t->alignment = align;
  t->color = color;
  return t;
}

// Sliced drawing keeps the corners of the small source picture unstretched at larger sizes, and
// the colour tints it, so one sprite can serve many controls.
Image* Panel(Node* parent, const std::string& name, float x, float top, float w, float h, Color color,
             const std::shared_ptr<Sprite>& sprite) {
  RectTransform* rt = Place(parent, name, x, top, w, h);
  auto* img = rt->GetNode().AddComponent<Image>();
  img->sprite = sprite;
  img->type = Image::Type::Sliced;
  img->color = color;
  return img;
}

// Fires a burst from its emitter every `period` seconds of game time.
class Fireworks : public Component {
 public:
  // Longer than the 1.2 second maximum lifetime that BuildWorld gives the burst's particles, so
  // one burst is gone before the next.
  float period = 1.5f;
  // Looks up the emitter on its own node and fires at once, so the first burst does not wait for a
  // full period. Without an emitter the component shows nothing.
  void Start() override {
    emitter_ = GetNode().GetComponent<ParticleEmitter>();
    if (emitter_) emitter_->Play();
  }
  void Update() override {
    elapsed_ += Time::DeltaTime();
    if (elapsed_ >= period && emitter_) {
      // Restarting from zero drops the overshoot: a frame of 4 seconds gives one burst, not two.
      elapsed_ = 0;
      emitter_->Play();
    }
  }

 private:
  ParticleEmitter* emitter_ = nullptr;
  float elapsed_ = 0;
};

// World y of a screen row given in interface units from the top (camera: 100 pixels a unit).
float WorldY(float top) { return 6.67f - top / 100; }

void BuildWorld(Scene& scene) {
  Node* camNode = scene.CreateNode("Main Camera");
  camNode->SetTag("MainCamera");
  camNode->SetLocalPosition({0, 0, -10});
  auto* cam = camNode->AddComponent<Camera>();
  // Half the view's height in world units: 2 * 6.67 * 100 gives the 1334 rows of the canvas.
  // WorldY starts from the same 6.67, so the two must change together.
  cam->orthographicSize = 6.67f;
  cam->backgroundColor = Color::Rgb(22, 44, 42);

  auto tile = TilePicture();
  // Three tiles overlapping by order in layer: the higher order is drawn over.
  const Color tints[] = {Color::White(), Color::Rgb(255, 225, 225), Color::Rgb(225, 235, 255)};
  for (int i = 0; i < 3; ++i) {
    Node* n = scene.CreateNode(Format("Tile order {0}", i));
    n->SetLocalPosition({-3.1f + i * 0.45f, WorldY(170), 0});
    auto* r = n->AddComponent<SpriteRenderer>();
    r->sprite = tile;
    r->color = tints[i];
    r->sortingOrder = i;
  }
  // A sorting group of order -1 keeps its tile (order 9) under a plain tile of order 0.
  Node* group = scene.CreateNode("Group -1");
  group->AddComponent<SortingGroup>(-1);
  Node* under = group->CreateChild("Tile order 9");
  // This tile and the next are 0.4 apart in x and 0.2 in y so that they overlap; by their own
  // orders alone, 9 would be drawn over 0.
  under->SetLocalPosition({-1.2f, WorldY(160), 0});
  auto* ur = under->AddComponent<SpriteRenderer>();
  ur->sprite = tile;
  ur->color = Color::Rgb(210, 255, 210);
  ur->sortingOrder = 9;
  Node* over = scene.CreateNode("Tile order 0");
  over->SetLocalPosition({-0.8f, WorldY(180), 0});
  over->AddComponent<SpriteRenderer>()->sprite = tile;

  // A tile that moves (world position tween) and one that changes colour and scale in a sequence.
  Node* mover = scene.CreateNode("Moving tile");
  mover->SetLocalPosition({0.2f, WorldY(170), 0});
  auto* mr = mover->AddComponent<SpriteRenderer>();
  mr->sprite = tile;
  mr->sortingOrder = 5;
  // Loops of -1 repeat without end, and Yoyo runs back the same way, so the tile swings between x
  // 0.2 and 1.3 with no jump at either end.
  Tween::MoveLocal(mover, {1.3f, WorldY(170), 0}, 1.2f).SetEase(Ease::InOutSine).SetLoops(-1, LoopType::Yoyo);

  // Particles: a burst every 1.5 seconds and a continuous trickle of sparks.
  Node* burst = scene.CreateNode("Burst");
  burst->SetLocalPosition({2.7f, WorldY(170), 0});
  auto* be = burst->AddComponent<ParticleEmitter>();
  be->burstCount = 60;
  be->speedMin = 0.6f;
  be->speedMax = 1.6f;
  be->lifetimeMin = 0.6f;
  be->lifetimeMax = 1.2f;
  be->startSize = 0.22f;
  be->endSize = 0.02f;
  be->gravity = {0, -1.2f};
  be->startColor = Color::Rgb(255, 230, 120);
  be->endColor = {1, 0.3f, 0.2f, 0};
  be->sortingOrder = 20;
  burst->AddComponent<Fireworks>();

  Node* sparks = scene.CreateNode("Sparks");
  sparks->SetLocalPosition({2.7f, WorldY(170), 0});
  auto* se = sparks->AddComponent<ParticleEmitter>();
  se->looping = true;
  se->rateOverTime = 25;
  se->angleMin = 60;
  se->angleMax = 120;
  se->speedMin = 0.4f;
  se->speedMax = 0.9f;
  se->startSize = 0.16f;
  se->endSize = 0;
  se->startColor = Color::Rgb(160, 220, 255);
  se->endColor = {0.6f, 0.8f, 1, 0};
  se->sortingOrder = 19;
  se->playOnStart = true;

  // Bottom: a tile walking round a rectangle in a sequence, changing colour on the way.
  Node* walker = scene.CreateNode("Sequence tile");
  walker->SetLocalPosition({0.6f, WorldY(1200), 0});
  auto* wr = walker->AddComponent<SpriteRenderer>();
  wr->sprite = tile;
  float y0 = WorldY(1200), y1 = WorldY(1260);
  // Append waits for the steps before it, and Join runs alongside the step just appended, so the
  // colour changes during the move. One round lasts 0.8 + 0.4 + 0.3 + 0.8 + 0.4 + 0.3 = 3.0
  // seconds. The last steps bring back the starting position, scale 1 and white; a new step has to
  // keep that path closed, or the loop jumps at its restart.
  Tween::NewSequence(scene)
      .Append(Tween::MoveLocal(walker, {2.6f, y0, 0}, 0.8f))
      .Join(Tween::ColorTo(wr, Color::Rgb(255, 200, 120), 0.8f))
      .Append(Tween::MoveLocal(walker, {2.6f, y1, 0}, 0.4f))
      .Append(Tween::ScaleLocal(walker, 0.7f, 0.3f))
      .Append(Tween::MoveLocal(walker, {0.6f, y1, 0}, 0.8f))
      .Join(Tween::ColorTo(wr, Color::White(), 0.8f))
      .Append(Tween::MoveLocal(walker, {0.6f, y0, 0}, 0.4f))
      .Append(Tween::ScaleLocal(walker, 1.0f, 0.3f))
      .SetLoops(-1);
}

void BuildControls(Node* root) {
  // One near-white picture is shared by the panels and buttons below and coloured by each image's
  // tint. Its slice borders are 12 + 3 = 15 pixels, leaving an 18-pixel middle of the 48 to
  // stretch.
  auto panel = RoundedPanel(48, 48, 12, 3, Color::White(), Color::Rgb(225, 225, 225), Color::Rgb(150, 150, 150));

  // Sprites caption and text samples.
  LabelAt(root, "Caption", "Orders 0 1 2; group -1 holding order 9; move tween; particles", 19,
          20, 240, 710, 30, TextAnchor::MiddleCenter, Color::Rgb(190, 210, 200));
  LabelAt(root, "Latin", "The quick brown fox jumps over the lazy dog. 0123456789", 28, 25, 280, 700, 80,
          TextAnchor::UpperLeft);
  LabelAt(root, "CJK",
          "\xE4\xB8\x80\xE8\x90\xAC \xE4\xB9\x9D\xE8\x90\xAC \xE6\x9D\xB1\xE5\x8D\x97\xE8\xA5\xBF\xE5\x8C\x97 "
          "\xE4\xB8\xAD\xE7\x99\xBC\xE7\x99\xBD \xE6\xA2\x85\xE8\x98\xAD\xE8\x8F\x8A\xE7\xAB\xB9 "
          "\xE6\x98\xA5\xE5\xA4\x8F\xE7\xA7\x8B\xE5\x86\xAC",
          32, 25, 370, 700, 50, TextAnchor::MiddleLeft, Color::Rgb(255, 220, 160));
  Image* alignBox = Panel(root, "Alignments", 25, 430, 700, 50, kPanel, panel);
  Label(&alignBox->GetNode(), "Left", "left", 22, TextAnchor::MiddleLeft);
  Label(&alignBox->GetNode(), "Centre", "centre", 22, TextAnchor::MiddleCenter);
  Label(&alignBox->GetNode(), "Right", "right", 22, TextAnchor::MiddleRight);

  // Buttons and a toggle.
  Image* pressImage = Panel(root, "Press button", 25, 500, 220, 80, kAccent, panel);
  auto* press = pressImage->GetNode().AddComponent<Button>();
  Text* pressLabel = Label(&pressImage->GetNode(), "Label", "Pressed 0 times", 24, TextAnchor::MiddleCenter,
                           Color::Rgb(40, 30, 10));
  // The count lives in the closure, which is why the lambda is mutable and needs no component. The
  // captured label is a plain pointer; it stays valid as long as the button's child node does.
  press->onClick.AddListener([pressLabel, count = 0]() mutable {
    ++count;
    pressLabel->text = Format("Pressed {0} times", count);
    Log::I("Gallery button pressed {0} times", count);
  });
  Image* offImage = Panel(root, "Disabled button", 265, 500, 220, 80, kAccent, panel);
  offImage->GetNode().AddComponent<Button>()->SetInteractable(false);
  Label(&offImage->GetNode(), "Label", "Disabled", 24, TextAnchor::MiddleCenter, Color::Rgb(40, 30, 10));

  Image* toggleBox = Panel(root, "Toggle", 505, 510, 60, 60, Color::White(), panel);
  RectTransform* checkRt = Place(&toggleBox->GetNode(), "Check", 12, 12, 36, 36);
  auto* check = checkRt->GetNode().AddComponent<Image>();
  check->color = Color::Rgb(46, 125, 84);
  // Clicks on the mark must reach the box beneath, which carries the Toggle.
  check->raycastTarget = false;
  auto* toggle = toggleBox->GetNode().AddComponent<Toggle>();
  toggle->graphic = check;
  Text* toggleLabel = LabelAt(root, "Toggle label", "Sound off", 24, 575, 510, 160, 60);
  toggle->onValueChanged.AddListener([toggleLabel](bool on) { toggleLabel->text = on ? "Sound on" : "Sound off"; });
  // Comes after the listener is added, so a change event from this call finds it and can replace
  // the initial "Sound off" label.
  toggle->SetIsOn(true);

  // A single-line text input.
  Image* field = Panel(root, "Text input", 25, 600, 700, 64, Color::White(), panel);
  RectTransform* textRt = Place(&field->GetNode(), "Text", 16, 0, 668, 64);
  auto* typed = textRt->GetNode().AddComponent<Text>();
  typed->fontSize = 28;
  typed->alignment = TextAnchor::MiddleLeft;
  typed->color = Color::Rgb(30, 30, 30);
  typed->wrap = false;
  RectTransform* holderRt = Place(&field->GetNode(), "Placeholder", 16, 0, 668, 64);
  auto* holder = holderRt->GetNode().AddComponent<Text>();
  holder->text = "Type here";
  holder->fontSize = 28;
  holder->alignment = TextAnchor::MiddleLeft;
  holder->color = Color::Rgb(140, 140, 140);
  auto* input = field->GetNode().AddComponent<TextInput>();
  input->textComponent = typed;
  input->placeholder = holder;
  input->characterLimit = 30;

  // A scroll area with thirty items.
  Image* view = Panel(root, "Scroll area", 25, 690, 330, 440, kPanel, panel);
  view->GetNode().AddComponent<RectMask2D>();
  auto* scroll = view->GetNode().AddComponent<ScrollRect>();
  scroll->horizontal = false;
  Node* contentNode = view->GetNode().CreateChild("Content");
  auto* content = contentNode->AddComponent<RectTransform>();
  // Anchored along the whole top edge: the x size delta of 0 means the view's own width, and the
  // pivot on the top edge makes the height extend downwards.
  content->SetAnchors({0, 1}, {1, 1});
  content->SetPivot({0.5f, 1});
  const int items = 30;
  const float itemH = 56, gap = 6;
  // One gap above each item and one after the last: 30 * (56 + 6) + 6 = 1866 units. The last item
  // starts at 6 + 29 * 62 = 1804 and ends at 1860, leaving the final gap.
  content->SetSizeDelta({0, items * (itemH + gap) + gap});
  scroll->content = content;
  for (int i = 0; i < items; ++i) {
    Image* item = Panel(contentNode, Format("Item {0}", i + 1), 8, gap + i * (itemH + gap), 314, itemH,
                        i % 2 ? Color::Rgb(70, 110, 100) : Color::Rgb(84, 128, 116), panel);
    item->GetNode().AddComponent<Button>();
    Label(&item->GetNode(), "Label", Format("Item {0}", i + 1), 24, TextAnchor::MiddleCenter);
  }

  // Right column: a nine-slice panel and the tweens.
  Image* slice = Panel(root, "Nine-slice", 380, 690, 345, 130, Color::Rgb(120, 170, 230), panel);
  Label(&slice->GetNode(), "Label", "Nine-slice panel", 26, TextAnchor::MiddleCenter, Color::Rgb(20, 30, 50));

  LabelAt(root, "Tweens caption", "Tweens: position, alpha, colour, scale", 18, 380, 830, 345, 30,
          TextAnchor::MiddleCenter, Color::Rgb(190, 210, 200));
  Image* mover = Panel(root, "Anchored move", 390, 870, 70, 70, kAccent, panel);
  // From 390 to 645 the 70-unit square stays within the column of 380 to 725, with 10 to spare on
  // both sides.
  UiTween::AnchorPosX(&mover->GetRectTransform(), 645, 1.4f).SetEase(Ease::InOutSine).SetLoops(-1, LoopType::Yoyo);
  Image* fader = Panel(root, "Fade", 390, 955, 70, 70, Color::White(), panel);
  Tween::Fade(fader, 0.1f, 1.0f).SetEase(Ease::InOutSine).SetLoops(-1, LoopType::Yoyo);
  Image* colour = Panel(root, "Colour", 485, 955, 70, 70, Color::Rgb(230, 80, 80), panel);
  Tween::ColorTo(colour, Color::Rgb(80, 120, 240), 1.3f).SetEase(Ease::Linear).SetLoops(-1, LoopType::Yoyo);
  // A zero-sized holder fixes the centre, since Place positions by the top-left corner and the
  // square has to grow evenly around its middle. At scale 1.35 it spans 94.5 units, 567.75 to
  // 662.25, so it clears the colour square that ends at 555.
  RectTransform* pulseRt = Place(root, "Scale holder", 615, 990, 0, 0);  // the centre of the pulsing square
  Node* pulse = pulseRt->GetNode().CreateChild("Scale");
  auto* prt = pulse->AddComponent<RectTransform>();
  prt->SetSizeDelta({70, 70});
  auto* pimg = pulse->AddComponent<Image>();
  pimg->sprite = panel;
  pimg->type = Image::Type::Sliced;
  pimg->color = Color::Rgb(120, 220, 140);
  Tween::ScaleLocal(pulse, 1.35f, 0.7f).SetEase(Ease::InOutQuad).SetLoops(-1, LoopType::Yoyo);

  // Read once while the scene is built; the label is not refreshed if the screen changes later.
  Rect safe = Screen::SafeArea();
  LabelAt(root, "Screen", Format("Screen {0}x{1}, {2} dpi, safe area {3}x{4}", Screen::Width(), Screen::Height(),
                                 static_cast<int>(Screen::Dpi()), static_cast<int>(safe.width),
                                 static_cast<int>(safe.height)),
          18, 380, 1060, 345, 60, TextAnchor::MiddleCenter, Color::Rgb(170, 190, 180));
  LabelAt(root, "Sequence caption", "Sequence: move, colour, scale", 20, 25, 1190, 360, 30, TextAnchor::MiddleLeft,
          Color::Rgb(190, 210, 200));
}

}  // namespace

void BuildGalleryScene(Scene& scene) {
  BuildWorld(scene);
  Node* canvasNode = scene.CreateNode("Canvas");
  canvasNode->AddComponent<Canvas>();
  auto* scaler = canvasNode->AddComponent<CanvasScaler>();
  scaler->referenceResolution = {750, 1334};
  // Matching the width alone keeps 750 units across on every screen shape, so the fixed x
  // positions fit; the visible height then varies.
  scaler->matchWidthOrHeight = 0;
  Node* root = canvasNode->CreateChild("Root");
  root->AddComponent<RectTransform>()->StretchToParent();
  auto* title = LabelAt(root, "Title", "Engine gallery", 40, 0, 16, 750, 64, TextAnchor::MiddleCenter);
  title->bold = true;
  BuildControls(root);
}
