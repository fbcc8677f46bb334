// Every Chinese text the editor shows has its glyphs in the shipped CJK subset.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/log.h"
#include "engine/raster/font_raster.h"

namespace {

using engine::raster::FontRaster;
using engine::raster::Image;

// The UTF-8 characters of a text, one string each.
std::vector<std::string> Characters(const std::string& s) {
  std::vector<std::string> out;
  for (size_t i = 0; i < s.size();) {
    unsigned char c = static_cast<unsigned char>(s[i]);
    size_t n = c < 0x80 ? 1 : c < 0xE0 ? 2 : c < 0xF0 ? 3 : 4;
    out.push_back(s.substr(i, n));
    i += n;
  }
  return out;
}

bool SamePixels(const Image& a, const Image& b) {
  if (a.Width() != b.Width() || a.Height() != b.Height()) return false;
  for (int y = 0; y < a.Height(); ++y)
    for (int x = 0; x < a.Width(); ++x)
      if (!(a.Pixel(x, y) == b.Pixel(x, y))) return false;
  return true;
}

TEST(EditorFontTest, ModeAndResultTextsHaveTheirGlyphs) {
  engine::Log::SetStderr(false);
  auto font = FontRaster::Open(std::string(MAHJONG_DATA_DIR) + "/fonts/NotoSansCJKTC-Subset.otf", 32);
  ASSERT_NE(font, nullptr);
  // A character the subset leaves out draws the font's missing-glyph box.
  const Image missing = font->Render("\xE9\xBE\x98", engine::Color::White());  // U+9F98
  ASSERT_FALSE(missing.Empty());
  const std::string texts[] = {"当前操作方式:", "删除模式", "粘贴模式", "无", "保存成功 ", "打开成功 ", "保存失败 ",
                               "打开失败 "};
  for (const std::string& text : texts) {
    for (const std::string& ch : Characters(text)) {
      if (ch.size() < 3) continue;
      Image drawn = font->Render(ch, engine::Color::White());
      EXPECT_FALSE(drawn.Empty()) << ch;
      EXPECT_FALSE(SamePixels(drawn, missing)) << "no glyph for " << ch << " in " << text;
    }
  }
}

}  // namespace
