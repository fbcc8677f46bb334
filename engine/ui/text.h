#pragma once
// An interface text label drawn inside the node's rectangle. The backend draws it with the fonts of
// the data folder's "fonts" folder: DejaVu Sans for Latin text, the Noto Sans CJK subset as soon as a
// text holds CJK characters (or the font named here, a file name in that folder).
#include <string>

#include "engine/ui/graphic.h"

namespace engine {

enum class TextAnchor {
  UpperLeft, UpperCenter, UpperRight,
  MiddleLeft, MiddleCenter, MiddleRight,
  LowerLeft, LowerCenter, LowerRight,
};

class Text : public Graphic {
 public:
  Text() { raycastTarget = false; }

  std::string text;
  int fontSize = 28;  // interface units
  std::string font;   // file name in data/fonts; empty: chosen by the text
  TextAnchor alignment = TextAnchor::MiddleCenter;
  bool wrap = true;         // break lines at the rectangle's width; false: one line per '\n'
  bool bold = false;

  // True when the text holds characters of the CJK blocks.
  static bool HasCjk(const std::string& utf8);
  // The font file name the backend uses for this label.
  std::string FontFile() const;
  // The font chosen by the text itself (used when no font is named, or the named one is missing).
  static std::string DefaultFontFile(const std::string& utf8);
};

}  // namespace engine
