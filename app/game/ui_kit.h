#pragma once
// Small builders for the game's interface: layout rectangles, pictures, labels and buttons in the
// game's look (cream ink on deep green, cream panels with brown ink, gold accents).
#include <functional>
#include <memory>
#include <string>

#include "engine/math.h"
#include "engine/ui/text.h"

namespace engine {
class Button;
class Image;
class Node;
class RectTransform;
class Sprite;
}  // namespace engine

namespace ui_kit {

inline constexpr engine::Color kInk = engine::Color::Rgb(246, 240, 222);
inline constexpr engine::Color kPanelInk = engine::Color::Rgb(92, 58, 30);
inline constexpr engine::Color kGold = engine::Color::Rgb(240, 186, 64);
inline constexpr engine::Color kShade{0, 0, 0, 0.62f};

// A picture of data/UI ("button_green"); nine-slice borders for the button and panel pictures.
std::shared_ptr<engine::Sprite> Picture(const std::string& name);
// A rounded pill / disc drawn in code (white, to be tinted).
std::shared_ptr<engine::Sprite> Pill(int width, int height);

// A child with a layout rectangle: anchors, pivot, anchored position and size.
engine::RectTransform* Rect(engine::Node* parent, const std::string& name, engine::Vec2 anchorMin,
                            engine::Vec2 anchorMax, engine::Vec2 pivot, engine::Vec2 pos, engine::Vec2 size);
// A child centred on the parent's point (ax, ay) (fractions), offset by pos.
engine::RectTransform* At(engine::Node* parent, const std::string& name, engine::Vec2 anchor, engine::Vec2 pos,
                          engine::Vec2 size);
// A child stretched over the parent.
engine::RectTransform* Fill(engine::Node* parent, const std::string& name);

engine::Image* Img(engine::RectTransform* rect, const std::shared_ptr<engine::Sprite>& sprite,
                   engine::Color color = engine::Color::White());
engine::Text* Label(engine::RectTransform* rect, const std::string& text, int size,
                    engine::Color color = kInk, bool bold = false,
                    engine::TextAnchor align = engine::TextAnchor::MiddleCenter);
// A button picture with press zoom; `label` (may be empty) and `icon` (may be empty) on it.
engine::Button* Btn(engine::RectTransform* rect, const std::string& picture, const std::string& label,
                    const std::string& icon, std::function<void()> onClick, int fontSize = 38);

}  // namespace ui_kit
