/*
 * Builds interface nodes in layers: a child node first gets a layout rectangle, then an image,
 * text or button is added to that same node. Picture and Pill supply sprites whose borders decide
 * whether Img draws them nine-sliced. Btn combines the other builders into a background, an
 * optional icon and an optional label. Nothing is kept between calls, and the returned raw
 * pointers refer to components attached to the nodes.
 */
#include "app/game/ui_kit.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/node.h"
#include "engine/render/sprite.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "screens/ui_button.h"

namespace ui_kit {

std::shared_ptr<engine::Sprite> Picture(const std::string& name) {
  auto sprite = engine::Sprite::LoadResource("UI/" + name);
  if (!sprite) return sprite;
  float border = 0;
  // Tested before the shorter "button_" prefix, which would also match and give the round pictures
  // a border of 44.
  if (name.rfind("button_round", 0) == 0)
    border = 0;
  else if (name.rfind("button_", 0) == 0)
    border = 44;
  else if (name == "panel")
    border = 48;
  else if (name == "panel_dark")
    border = 32;
  if (border > 0) sprite->border = {border, border, border, border};
  return sprite;
}

// Needs width >= height, since clamping to [r, width - r] is undefined when the range is reversed;
// equal sides give a disc.
std::shared_ptr<engine::Sprite> Pill(int width, int height) {
  std::vector<uint8_t> px(static_cast<size_t>(width) * height * 4, 255);
  const float r = height / 2.0f;
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x) {
      const float fx = x + 0.5f, fy = y + 0.5f;
      const float cx = std::clamp(fx, r, width - r), cy = r;
      // Distance from the pixel centre to the pill's middle line. Alpha falls from 1 to 0 over one
      // pixel around the edge: at 30 x 10, pixel (0, 5) has d = 4.53 and alpha 248, while corner
      // (0, 0) has d = 6.36 and alpha 0.
      const float d = std::hypot(fx - cx, fy - cy);
      const float a = std::clamp(r - d + 0.5f, 0.0f, 1.0f);
      px[(static_cast<size_t>(y) * width + x) * 4 + 3] = static_cast<uint8_t>(std::lround(a * 255));
    }
  auto sprite = engine::Sprite::FromPixels("pill", width, height, std::move(px));
  // The borders equal the cap radius, so slicing stretches the straight middle and leaves the
  // round ends alone.
  sprite->border = {r, r, r, r};
  return sprite;
}

engine::RectTransform* Rect(engine::Node* parent, const std::string& name, engine::Vec2 anchorMin,
                            engine::Vec2 anchorMax, engine::Vec2 pivot, engine::Vec2 pos, engine::Vec2 size) {
  engine::Node* n = parent->CreateChild(name);
  auto* rt = n->AddComponent<engine::RectTransform>();
  rt->SetAnchors(anchorMin, anchorMax);
  rt->SetPivot(pivot);
  rt->SetSizeDelta(size);
  rt->SetAnchoredPosition(pos);
  return rt;
}

engine::RectTransform* At(engine::Node* parent, const std::string& name, engine::Vec2 anchor, engine::Vec2 pos,
                          engine::Vec2 size) {
  return Rect(parent, name, anchor, anchor, {0.5f, 0.5f}, pos, size);
}

engine::RectTransform* Fill(engine::Node* parent, const std::string& name) {
  engine::Node* n = parent->CreateChild(name);
  auto* rt = n->AddComponent<engine::RectTransform>();
  rt->StretchToParent();
  return rt;
}

engine::Image* Img(engine::RectTransform* rect, const std::shared_ptr<engine::Sprite>& sprite, engine::Color color) {
  auto* img = rect->GetNode().AddComponent<engine::Image>();
  img->sprite = sprite;
  img->color = color;
  // A missing picture leaves sprite null, so it is checked before its border is read.
  if (sprite && sprite->border.Any()) img->type = engine::Image::Type::Sliced;
  return img;
}

engine::Text* Label(engine::RectTransform* rect, const std::string& text, int size, engine::Color color, bool bold,
                    engine::TextAnchor align) {
  auto* t = rect->GetNode().AddComponent<engine::Text>();
  t->text = text;
  t->fontSize = size;
  t->color = color;
  t->bold = bold;
  t->alignment = align;
  t->wrap = false;
  return t;
}

engine::Button* Btn(engine::RectTransform* rect, const std::string& picture, const std::string& label,
                    const std::string& icon, std::function<void()> onClick, int fontSize) {
  Img(rect, Picture(picture));
  auto* button = rect->GetNode().AddComponent<engine::Button>();
  // The press zoom refuses clicks while the pointer only hovers; keep that state looking like a
  // hover highlight rather than a greyed-out button.
  button->disabledColor = engine::Color{0.86f, 0.86f, 0.86f, 1};
  if (onClick) button->onClick.AddListener(std::move(onClick));
  rect->GetNode().AddComponent<UIButton>();
  // Taken as the button's full size, so the rectangle should have both anchors on one point, as At
  // makes it.
  const engine::Vec2 size = rect->SizeDelta();
  if (!icon.empty()) {
    const float s = std::min(size.y * 0.62f, 76.0f);
    // Without a label the icon is centred; otherwise its left edge sits 28 in from the button's.
    // For 300 x 100, s = 62 and x = -91.
    const float x = label.empty() ? 0 : -size.x / 2 + 28 + s / 2;
    auto* ir = At(&rect->GetNode(), "Icon", {0.5f, 0.5f}, {x, 2}, {s, s});
    // The icon lies over the button's picture and must not take the pointer from it.
    Img(ir, Picture(icon))->raycastTarget = false;
  }
  if (!label.empty()) {
    // Room kept for the icon, using the same size formula as above, so change both together. For
    // 300 x 100, left = 82: the label is 194 wide and shifted right by 41, starting 4 past the
    // icon.
    const float left = icon.empty() ? 0 : std::min(size.y * 0.62f, 76.0f) + 20;
    auto* lr = Rect(&rect->GetNode(), "Label", {0, 0}, {1, 1}, {0.5f, 0.5f}, {left / 2, 3}, {-left - 24, 0});
    Label(lr, label, fontSize, engine::Color::White(), true);
  }
  return button;
}

}  // namespace ui_kit
