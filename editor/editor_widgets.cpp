/*
 * Creates interface nodes piece by piece: Place makes a node with its rectangle, Panel adds a
 * fill, and buttons, toggles and fields put their behaviour and child labels on top of a panel.
 * The builders return raw pointers to components on the new nodes, which stay owned by the node
 * tree. Positions inside a composite widget are relative to its own panel, so moving the widget
 * moves its parts.
 */
#include "editor/editor_widgets.h"

#include <algorithm>

#include "engine/node.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text_input.h"
#include "engine/ui/toggle.h"

using namespace engine;

namespace EditorWidgets {

// Anchor and pivot share one corner, so the position is the plain distance between the two corners
// and a change of size grows away from it.
RectTransform* Place(Node* parent, const std::string& name, float x, float y, float w, float h, Corner corner) {
  Node* n = parent->CreateChild(name);
  auto* rt = n->AddComponent<RectTransform>();
  if (corner == Corner::TopLeft) {
    rt->SetAnchors({0, 1}, {0, 1});
    rt->SetPivot({0, 1});
    rt->SetSizeDelta({w, h});
    // Interface y grows upwards, so a distance of 10 below the top edge is stored as -10.
    rt->SetAnchoredPosition({x, -y});
  } else {
    rt->SetAnchors({0, 0}, {0, 0});
    rt->SetPivot({0, 0});
    rt->SetSizeDelta({w, h});
    rt->SetAnchoredPosition({x, y});
  }
  return rt;
}

Image* Panel(Node* parent, const std::string& name, float x, float y, float w, float h, Color color, Corner corner) {
  RectTransform* rt = Place(parent, name, x, y, w, h, corner);
  auto* img = rt->GetNode().AddComponent<Image>();
  img->color = color;
  return img;
}

// Stretches with its parent instead of taking a rectangle, so it stays aligned if the parent is
// resized.
Text* Label(Node* parent, const std::string& name, const std::string& text, int size, TextAnchor align, Color color) {
  Node* n = parent->CreateChild(name);
  n->AddComponent<RectTransform>()->StretchToParent();
  auto* t = n->AddComponent<Text>();
  t->text = text;
  t->fontSize = size;
  t->alignment = align;
  t->color = color;
  return t;
}

Text* LabelAt(Node* parent, const std::string& name, const std::string& text, int size, float x, float y, float w,
              float h, TextAnchor align, Color color, Corner corner) {
  RectTransform* rt = Place(parent, name, x, y, w, h, corner);
  auto* t = rt->GetNode().AddComponent<Text>();
  t->text = text;
  t->fontSize = size;
  t->alignment = align;
  t->color = color;
  return t;
}

Button* MakeButton(Node* parent, const std::string& name, const std::string& label, float x, float y, float w,
                   float h, Color color, Corner corner, int fontSize) {
  Image* img = Panel(parent, name, x, y, w, h, color, corner);
  auto* b = img->GetNode().AddComponent<Button>();
  Label(&img->GetNode(), "Label", label, fontSize, TextAnchor::MiddleCenter);
  return b;
}

Toggle* MakeToggle(Node* parent, const std::string& name, const std::string& label, float x, float y, float w,
                   float h, bool on, Corner corner, int fontSize) {
  // A nearly transparent back catches the click over the whole rectangle.
  Image* back = Panel(parent, name, x, y, w, h, Color{1, 1, 1, 0.06f}, corner);
  // Leaves 6 units above and below, up to a box of 34. A height of 56 gives a box of 34 at 11 from
  // the top; a height of 30 gives 18 at 6. The check mark is 12 smaller than the box, so the
  // height has to exceed 24.
  float box = std::min(h - 12, 34.0f);
  float top = (h - box) / 2;
  Image* frame = Panel(&back->GetNode(), "Box", 6, top, box, box, Color::White());
  // The box and the check let the pointer through to the back, which carries the toggle.
  frame->raycastTarget = false;
  Image* check = Panel(&frame->GetNode(), "Check", 6, 6, box - 12, box - 12, Color::Rgb(46, 125, 84));
  check->raycastTarget = false;
  // Starts 6 units after the box and ends 2 short of the right edge.
  LabelAt(&back->GetNode(), "Label", label, fontSize, box + 12, 0, w - box - 14, h)->wrap = false;
  auto* toggle = back->GetNode().AddComponent<Toggle>();
  toggle->graphic = check;
  // The check mark is assigned first so that it can follow the starting state.
  toggle->SetIsOn(on, false);
  return toggle;
}

TextInput* MakeInput(Node* parent, const std::string& name, const std::string& placeholder, float x, float y, float w,
                     float h, Corner corner) {
  Image* field = Panel(parent, name, x, y, w, h, Color::White(), corner);
  // The typed text and the placeholder occupy the same rectangle, so one appears exactly where the
  // other was.
  Text* typed = LabelAt(&field->GetNode(), "Text", "", 24, 10, 0, w - 20, h, TextAnchor::MiddleLeft, kDarkInk);
  typed->wrap = false;
  Text* holder = LabelAt(&field->GetNode(), "Placeholder", placeholder, 24, 10, 0, w - 20, h, TextAnchor::MiddleLeft,
                         Color::Rgb(140, 140, 140));
  holder->wrap = false;
  auto* input = field->GetNode().AddComponent<TextInput>();
  input->textComponent = typed;
  input->placeholder = holder;
  input->characterLimit = 40;
  return input;
}

}  // namespace EditorWidgets
