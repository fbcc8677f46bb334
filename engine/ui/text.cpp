/*
 * Picks a label's font file: a named font wins, otherwise the text is decoded from UTF-8 and
 * scanned for CJK characters.
 */
#include "engine/ui/text.h"

namespace engine {

bool Text::HasCjk(const std::string& utf8) {
  for (size_t i = 0; i < utf8.size();) {
    auto c = static_cast<unsigned char>(utf8[i]);
    uint32_t cp = 0;
    int len = 1;
    if (c < 0x80) cp = c;
    else if ((c >> 5) == 6) { cp = c & 0x1f; len = 2; }
    else if ((c >> 4) == 14) { cp = c & 0x0f; len = 3; }
    else if ((c >> 3) == 30) { cp = c & 0x07; len = 4; }
    // Each following byte adds six bits: E4 B8 AD starts as 4 and becomes 0x4E2D. The size check
    // stops at a character cut short.
    for (int k = 1; k < len && i + k < utf8.size(); ++k) cp = (cp << 6) | (static_cast<unsigned char>(utf8[i + k]) & 0x3f);
    // CJK radicals and punctuation up to the Hangul syllables, and the full-width forms.
    if ((cp >= 0x2E80 && cp <= 0xD7AF) || (cp >= 0xFF00 && cp <= 0xFFEF) || cp >= 0x20000) return true;
    i += len;
  }
  return false;
}

std::string Text::FontFile() const {
  if (!font.empty()) return font;
  return DefaultFontFile(text);
}

std::string Text::DefaultFontFile(const std::string& utf8) {
  return HasCjk(utf8) ? "NotoSansCJKTC-Subset.otf" : "DejaVuSans.ttf";
}

}  // namespace engine
