#pragma once
// Static helpers of the screens: frame placement between the HUD's bars and the unsafe edges,
// covering backgrounds, and a time text.
#include <string>

namespace engine {
class Image;
class Node;
class RectTransform;
}  // namespace engine

class UIHelper {
 public:
  // Once per flag: the frame's top edge at -GetTopOffset(), its bottom edge at GetBottomOffset().
  static void InitFrame(engine::RectTransform* frame, bool& flag_init);
  // Lowers the node by the top safe-area inset.
  static void InitUITopFrame(engine::RectTransform* TopFrame);
  // Raises the node by the banner height (while one shows) plus the bottom safe-area inset.
  static void InitUIBottomFrame(engine::RectTransform* BottomFrame);
  // Sizes the image so that it covers the screen node, keeping the picture's aspect.
  static void ResizeBG(engine::Image* bg, engine::RectTransform* screen);
  // Scales a world sprite (ImageWidth x ImageHeight pixels, 100 per unit) to cover the screen node.
  static void ResizeBG(engine::Node* bg, float ImageWidth, float ImageHeight, engine::RectTransform* screen);
  // "{0:D2}:{1:D2}" of second / 60 and second % 60; minutes are not wrapped.
  static std::string ConventTimeToStringMMSS(int second);
};
