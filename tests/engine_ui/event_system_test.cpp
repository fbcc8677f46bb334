/*
 * Drives the interface event system with simulated input and checks which element receives which
 * event. Helpers build images and buttons at given screen points; others set the pointer, buttons
 * or keys on the scene's input and step the scene one frame, which is when the events are
 * delivered. Recording components and click counters then show the outcome. The tests cover
 * clicks, stacking, disabled and hidden elements, drags, toggles and text entry.
 */
#include "engine/ui/event_system.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/log.h"
#include "engine/render/screen.h"
#include "engine/scene.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/canvas_scaler.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "engine/ui/text_input.h"
#include "engine/ui/toggle.h"

namespace engine {
namespace {

// Writes down every pointer event it gets.
class Recorder : public Component,
                 public IPointerEnterHandler,
                 public IPointerExitHandler,
                 public IPointerDownHandler,
                 public IPointerUpHandler,
                 public IPointerClickHandler,
                 public IBeginDragHandler,
                 public IDragHandler,
                 public IEndDragHandler {
 public:
  // Kept in order of arrival, so a test can compare the whole sequence and not just the counts.
  std::vector<std::string> events;
  void OnPointerEnter(PointerEventData&) override { events.push_back("enter"); }
  void OnPointerExit(PointerEventData&) override { events.push_back("exit"); }
  void OnPointerDown(PointerEventData&) override { events.push_back("down"); }
  void OnPointerUp(PointerEventData&) override { events.push_back("up"); }
  void OnPointerClick(PointerEventData&) override { events.push_back("click"); }
  void OnBeginDrag(PointerEventData&) override { events.push_back("begin"); }
  void OnDrag(PointerEventData&) override { events.push_back("drag"); }
  void OnEndDrag(PointerEventData&) override { events.push_back("end"); }
  int Count(const std::string& e) const { return static_cast<int>(std::count(events.begin(), events.end(), e)); }
};

// Takes drags only.
class DragTaker : public Component, public IBeginDragHandler, public IDragHandler, public IEndDragHandler {
 public:
  // Takes no press or click, so a button placed inside it can still be clicked while drags go to
  // this component.
  int begins = 0, drags = 0, ends = 0;
  void OnBeginDrag(PointerEventData&) override { ++begins; }
  void OnDrag(PointerEventData&) override { ++drags; }
  void OnEndDrag(PointerEventData&) override { ++ends; }
};

// A 750 × 1334 screen and a canvas at scale 1: interface positions are screen pixels.
class EventSystemTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Log::SetStderr(false);
    // Gives each test the default screen size, whatever an earlier test set.
    Screen::Reset();
    canvasNode = scene.CreateNode("Canvas");
    canvasNode->AddComponent<Canvas>();
    canvasNode->AddComponent<CanvasScaler>();
  }
  void TearDown() override { Screen::Reset(); }

  // An image centred at screen point `centre`.
  Image* MakeImage(const std::string& name, Vec2 centre, Vec2 size, Node* parent = nullptr) {
    // A parent passed in must already have a RectTransform, because the position is worked out
    // from its world rect. For a check mark centred at (300, 300) in a 60 by 60 box with the same
    // centre, the box's corner is (270, 270) and the anchored position becomes (30, 30).
    Node* n = (parent ? parent : canvasNode)->CreateChild(name);
    auto* rt = n->AddComponent<RectTransform>();
    rt->SetAnchors({0, 0}, {0, 0});
    rt->SetSizeDelta(size);
    Vec2 origin{0, 0};  // anchors at the parent's lower-left corner
    if (parent) {
      Rect pr = parent->GetComponent<RectTransform>()->WorldRect();
      origin = {pr.x, pr.y};
    }
    rt->SetAnchoredPosition(centre - origin);
    return n->AddComponent<Image>();
  }
  Button* MakeButton(const std::string& name, Vec2 centre, Vec2 size, int* clicks, Node* parent = nullptr) {
    Image* image = MakeImage(name, centre, size, parent);
    auto* b = image->GetNode().AddComponent<Button>();
    // The listener keeps the pointer to the caller's counter, so that counter has to live for as
    // long as the button can still be clicked.
    b->onClick.AddListener([clicks] { ++*clicks; });
    return b;
  }

  // Input set on the scene takes effect only here; setting the pointer or a button alone delivers
  // no event.
  void Frame() { scene.Step(1.0f / 60); }
  void MoveTo(Vec2 p) {
    scene.GetInput().SetPointer(p);
    Frame();
  }
  void Press(Vec2 p) {
    scene.GetInput().SetPointer(p);
    scene.GetInput().PressButton(0);
    Frame();
  }
  void Release(Vec2 p) {
    scene.GetInput().SetPointer(p);
    scene.GetInput().ReleaseButton(0);
    Frame();
  }
  // Press and release fall into separate frames, as with a real click.
  void Click(Vec2 p) {
    Press(p);
    Release(p);
  }
  // Needs an event system to be present in the scene, since the result is dereferenced without a
  // check.
  EventSystem& Events() { return *scene.FindSystem<EventSystem>(); }

  Scene scene;
  Node* canvasNode = nullptr;
};

TEST_F(EventSystemTest, ClickNeedsPressAndReleaseOverTheSameButton) {
  int clicks = 0;
  MakeButton("Ok", {200, 300}, {100, 60}, &clicks);
  Click({210, 310});
  EXPECT_EQ(clicks, 1);
  Press({200, 300});
  Release({500, 900});  // released elsewhere: no click
  EXPECT_EQ(clicks, 1);
  Press({500, 900});
  Release({200, 300});  // pressed elsewhere: no click either
  EXPECT_EQ(clicks, 1);
  Click({260, 300});  // outside the 100-wide button (150..250)
  EXPECT_EQ(clicks, 1);
}

TEST_F(EventSystemTest, ClickListenerKeepsItsStateAndMayRemoveItself) {
  int calls = 0;
  Button* b = MakeButton("Counter", {200, 300}, {100, 60}, &calls);
  int seen = 0;
  // The counter lives inside the listener. If each click ran a fresh copy of it, seen would stay
  // at 1 instead of reaching 3.
  b->onClick.AddListener([&seen, n = 0]() mutable { seen = ++n; });
  int once = 0;
  int id = 0;
  // id is captured by reference because its value is known only after AddListener returns, which
  // is before the first click. Removing itself in the middle of a call must not disturb the other
  // listeners, whose counts still reach 3.
  id = b->onClick.AddListener([&] {
    ++once;
    b->onClick.RemoveListener(id);
  });
  Click({200, 300});
  Click({200, 300});
  Click({200, 300});
  EXPECT_EQ(calls, 3);
  EXPECT_EQ(seen, 3);
  EXPECT_EQ(once, 1);
}

TEST_F(EventSystemTest, TopmostElementWins) {
  int below = 0, above = 0;
  MakeButton("Below", {300, 300}, {200, 200}, &below);
  // Horizontally, the lower button covers 200 to 400 and this one 250 to 450. The point at 380
  // lies in both, the point at 220 only in the lower one.
  MakeButton("Above", {350, 300}, {200, 200}, &above);  // a later sibling draws over
  Click({380, 300});
  EXPECT_EQ(above, 1);
  EXPECT_EQ(below, 0);
  Click({220, 300});  // only the lower one there
  EXPECT_EQ(below, 1);

  // A plain image on top takes the pointer and swallows the click; one that does not catch the
  // pointer lets it through.
  Image* cover = MakeImage("Cover", {220, 300}, {40, 40});
  // The cover has no click handler of its own. The click still does not fall through to the
  // button, because stacking decides the target before handlers are looked for.
  Click({220, 300});
  EXPECT_EQ(below, 1);
  EXPECT_TRUE(Events().IsPointerOverGameObject());
  cover->raycastTarget = false;
  Click({220, 300});
  EXPECT_EQ(below, 2);
}

TEST_F(EventSystemTest, DisabledButtonGetsNothingAndBlocksWhatIsBelow) {
  int below = 0, top = 0;
  MakeButton("Below", {300, 300}, {200, 200}, &below);
  Button* b = MakeButton("Top", {300, 300}, {100, 100}, &top);
  // A disabled button stays in the stacking order. It ignores the click but also keeps it from the
  // button underneath.
  b->SetInteractable(false);
  Click({300, 300});
  EXPECT_EQ(top, 0);
  EXPECT_EQ(below, 0);
  b->SetInteractable(true);
  Click({300, 300});
  EXPECT_EQ(top, 1);

  // A canvas group that forbids input disables the button too.
  auto* group = b->GetNode().AddComponent<CanvasGroup>();
  // The button's own flag is still on, so this shows that the group's flag is taken into account
  // as well.
  group->interactable = false;
  Click({300, 300});
  EXPECT_EQ(top, 1);
  // Not catching the pointer at all: the click reaches the button below.
  group->blocksRaycasts = false;
  Click({300, 300});
  EXPECT_EQ(below, 1);
  // A hidden button is not there.
  group->blocksRaycasts = true;
  group->interactable = true;
  b->GetNode().SetActive(false);
  Click({300, 300});
  EXPECT_EQ(top, 1);
  EXPECT_EQ(below, 2);
}

TEST_F(EventSystemTest, EnterExitDownUpClickInOrder) {
  Image* image = MakeImage("Item", {400, 400}, {100, 100});
  auto* rec = image->GetNode().AddComponent<Recorder>();
  // Starts off the image, so that the first event recorded is a true enter.
  MoveTo({100, 100});
  EXPECT_FALSE(Events().IsPointerOverGameObject());
  MoveTo({400, 400});
  EXPECT_TRUE(Events().IsPointerOverGameObject());
  Click({400, 400});
  MoveTo({100, 100});
  // The click follows the up, and exit comes only once the pointer leaves, not at the release.
  EXPECT_EQ(rec->events, (std::vector<std::string>{"enter", "down", "up", "click", "exit"}));
}

TEST_F(EventSystemTest, DragBeginsPastTheThresholdAndCancelsTheClick) {
  // A button inside a panel that takes drags (as in a scroll area).
  Image* panel = MakeImage("Panel", {375, 600}, {600, 600});
  auto* drag = panel->GetNode().AddComponent<DragTaker>();
  int clicks = 0;
  // The button handles presses but no drags, so the drag has to be passed up to the panel around
  // it.
  MakeButton("Item", {375, 600}, {200, 100}, &clicks, &panel->GetNode());

  Press({375, 600});
  MoveTo({375, 609});  // 9 pixels: below the threshold of 10
  EXPECT_EQ(drag->begins, 0);
  Release({375, 609});
  EXPECT_EQ(clicks, 1);  // a small wobble still clicks

  Press({375, 600});
  MoveTo({375, 611});
  EXPECT_EQ(drag->begins, 1);
  // The frame that begins a drag also delivers its first drag event, so one move counts in both.
  EXPECT_EQ(drag->drags, 1);
  MoveTo({375, 640});
  EXPECT_EQ(drag->drags, 2);
  // The release lands over the button that was pressed, which would count as a click had no drag
  // begun.
  MoveTo({375, 600});  // back over the button: still a drag
  Release({375, 600});
  EXPECT_EQ(drag->ends, 1);
  EXPECT_EQ(clicks, 1);  // no click after a drag
}

TEST_F(EventSystemTest, PressGivesWayToTheDragWithAnUp) {
  Image* image = MakeImage("Both", {375, 600}, {300, 300});
  auto* rec = image->GetNode().AddComponent<Recorder>();
  Press({375, 600});
  MoveTo({375, 700});
  Release({375, 700});
  EXPECT_EQ(rec->Count("begin"), 1);
  EXPECT_EQ(rec->Count("end"), 1);
  EXPECT_EQ(rec->Count("click"), 0);
  // The press ends once in total: the element must not get one up when the drag begins and another
  // at the release.
  EXPECT_EQ(rec->Count("up"), 1);
}

TEST_F(EventSystemTest, ToggleFlipsOnClick) {
  Image* box = MakeImage("Toggle", {300, 300}, {60, 60});
  Image* check = MakeImage("Check", {300, 300}, {40, 40}, &box->GetNode());
  // Lets the pointer reach the box that carries the toggle, not the mark drawn on top of it.
  check->raycastTarget = false;
  auto* toggle = box->GetNode().AddComponent<Toggle>();
  toggle->graphic = check;
  std::vector<bool> seen;
  toggle->onValueChanged.AddListener([&](bool on) { seen.push_back(on); });
  Frame();
  // The mark follows the toggle's state, which starts off, so it is hidden after the first frame.
  EXPECT_FALSE(check->Enabled());
  Click({300, 300});
  Click({300, 300});
  EXPECT_EQ(seen, (std::vector<bool>{true, false}));
  // With false as the second argument the state and the mark change but the listeners are not
  // called, so seen keeps its two entries.
  toggle->SetIsOn(true, false);
  EXPECT_TRUE(check->Enabled());
  EXPECT_EQ(seen.size(), 2u);
}

TEST_F(EventSystemTest, TextInputTakesTypedTextWhileFocused) {
  Image* field = MakeImage("Field", {375, 500}, {400, 60});
  Node* label = field->GetNode().CreateChild("Label");
  label->AddComponent<RectTransform>()->StretchToParent();
  auto* text = label->AddComponent<Text>();
  auto* input = field->GetNode().AddComponent<TextInput>();
  input->textComponent = text;
  // The limit counts characters, not bytes: "a", one CJK character, "b" and "c" make 4 characters
  // in 6 bytes.
  input->characterLimit = 4;
  std::string ended;
  input->onEndEdit.AddListener([&](const std::string& s) { ended = s; });

  // Text typed without focus is dropped, not kept for later, or it would show up after the click
  // below.
  scene.GetInput().AddText("ignored");  // not focused yet
  Frame();
  EXPECT_EQ(input->GetText(), "");
  Click({375, 500});
  EXPECT_TRUE(input->IsFocused());
  scene.GetInput().AddText("a\xE6\x9D\xB1");  // "a" and one CJK character
  Frame();
  scene.GetInput().AddText("bcd");  // only two more fit
  Frame();
  // The literal is split because a hex escape takes in all the hex digits that follow; written in
  // one piece, "b" and "c" would be read as part of \xB1.
  EXPECT_EQ(input->GetText(), "a\xE6\x9D\xB1" "bc");
  // Each press removes one character: first "c", then "b", then the CJK character. The key has to
  // be released in between, so that the next press counts as a new one.
  scene.GetInput().PressKey(KeyBackspace);
  Frame();
  scene.GetInput().ReleaseKey(KeyBackspace);
  scene.GetInput().PressKey(KeyBackspace);
  Frame();
  EXPECT_EQ(input->GetText(), "a\xE6\x9D\xB1");
  scene.GetInput().ReleaseKey(KeyBackspace);
  scene.GetInput().PressKey(KeyBackspace);
  Frame();
  EXPECT_EQ(input->GetText(), "a");  // the CJK character goes whole, not byte by byte
  // Return gives up the focus and hands the final text to onEndEdit.
  scene.GetInput().PressKey(KeyReturn);
  Frame();
  EXPECT_FALSE(input->IsFocused());
  EXPECT_EQ(ended, "a");
  // A press elsewhere ends an edit too.
  Click({375, 500});
  EXPECT_TRUE(input->IsFocused());
  // The field spans 175 to 575 across and 470 to 530 up, so this point is well outside it.
  Click({100, 100});
  EXPECT_FALSE(input->IsFocused());
}

}  // namespace
}  // namespace engine
