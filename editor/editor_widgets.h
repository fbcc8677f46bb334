#pragma once
// Small builders for the editor's interface: rectangles placed from a corner of their parent,
// labels, plain buttons, toggles and a text field. Positions and sizes are interface units.
#include <string>

#include "engine/math.h"
#include "engine/ui/text.h"

namespace engine {
class Button;
class Image;
class Node;
class RectTransform;
class TextInput;
class Toggle;
}  // namespace engine

namespace EditorWidgets {

enum class Corner { TopLeft, BottomLeft };

const engine::Color kInk = engine::Color::Rgb(240, 240, 232);
const engine::Color kDarkInk = engine::Color::Rgb(30, 30, 30);
const engine::Color kPanel = engine::Color::Rgb(34, 52, 56);
const engine::Color kButton = engine::Color::Rgb(64, 112, 150);
const engine::Color kButtonWarn = engine::Color::Rgb(160, 78, 64);
const engine::Color kButtonGo = engine::Color::Rgb(58, 130, 84);

// A rectangle whose corner is `x` right of and `y` away from the parent's same corner.
engine::RectTransform* Place(engine::Node* parent, const std::string& name, float x, float y, float w, float h,
                             Corner corner = Corner::TopLeft);
// A plain filled rectangle.
engine::Image* Panel(engine::Node* parent, const std::string& name, float x, float y, float w, float h,
                     engine::Color color, Corner corner = Corner::TopLeft);
// A label over the whole parent.
engine::Text* Label(engine::Node* parent, const std::string& name, const std::string& text, int size,
                    engine::TextAnchor align = engine::TextAnchor::MiddleCenter, engine::Color color = kInk);
engine::Text* LabelAt(engine::Node* parent, const std::string& name, const std::string& text, int size, float x,
                      float y, float w, float h, engine::TextAnchor align = engine::TextAnchor::MiddleLeft,
                      engine::Color color = kInk, Corner corner = Corner::TopLeft);
// A filled button with a centred label (the label is its first child, named "Label").
engine::Button* MakeButton(engine::Node* parent, const std::string& name, const std::string& label, float x, float y,
                           float w, float h, engine::Color color = kButton, Corner corner = Corner::TopLeft,
                           int fontSize = 24);
// A check box with a label to its right; the whole rectangle takes the click.
engine::Toggle* MakeToggle(engine::Node* parent, const std::string& name, const std::string& label, float x,
                           float y, float w, float h, bool on, Corner corner = Corner::TopLeft, int fontSize = 22);
// A white single-line field with a grey placeholder.
engine::TextInput* MakeInput(engine::Node* parent, const std::string& name, const std::string& placeholder, float x,
                             float y, float w, float h, Corner corner = Corner::TopLeft);

}  // namespace EditorWidgets
