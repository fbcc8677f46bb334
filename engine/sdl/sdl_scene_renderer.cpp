#include "engine/sdl/sdl_scene_renderer.h"

#include <SDL.h>
#include <SDL_image.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/format.h"
#include "engine/log.h"
#include "engine/render/camera.h"
#include "engine/render/particle_emitter.h"
#include "engine/render/sprite.h"
#include "engine/render/sprite_renderer.h"
#include "engine/scene.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_tree.h"

namespace engine {
namespace {

// Textures belong to one renderer; a sprite may outlive it (sprites are cached). Each renderer gets a
// generation number and a texture made by an older one is neither used nor freed (SDL freed it with
// its renderer).
uint64_t& LiveGeneration() {
  static uint64_t generation = 0;
  return generation;
}

struct TextureBox {
  SDL_Texture* texture = nullptr;
  uint64_t generation = 0;
  ~TextureBox() {
    if (texture && generation == LiveGeneration()) SDL_DestroyTexture(texture);
  }
};

std::shared_ptr<void> Box(SDL_Texture* texture) {
  auto box = std::make_shared<TextureBox>();
  box->texture = texture;
  box->generation = LiveGeneration();
  return box;
}

SDL_Texture* Unbox(const std::shared_ptr<void>& p) {
  auto* box = static_cast<TextureBox*>(p.get());
  return box && box->generation == LiveGeneration() ? box->texture : nullptr;
}

Uint8 Byte(float v) { return static_cast<Uint8>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255)); }

void Tint(SDL_Texture* t, Color c) {
  SDL_SetTextureColorMod(t, Byte(c.r), Byte(c.g), Byte(c.b));
  SDL_SetTextureAlphaMod(t, Byte(c.a));
}

SDL_Texture* MakeDot(SDL_Renderer* renderer) {
  const int n = 32;
  SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, n, n, 32, SDL_PIXELFORMAT_RGBA32);
  if (!s) return nullptr;
  auto* px = static_cast<Uint8*>(s->pixels);
  for (int y = 0; y < n; ++y)
    for (int x = 0; x < n; ++x) {
      float dx = (x + 0.5f) / n * 2 - 1, dy = (y + 0.5f) / n * 2 - 1;
      float d = std::sqrt(dx * dx + dy * dy);
      float a = std::clamp(1.0f - d, 0.0f, 1.0f);
      Uint8* p = px + y * s->pitch + x * 4;
      p[0] = p[1] = p[2] = 255;
      p[3] = Byte(a * a * (3 - 2 * a));
    }
  SDL_Texture* t = SDL_CreateTextureFromSurface(renderer, s);
  SDL_FreeSurface(s);
  if (t) SDL_SetTextureBlendMode(t, SDL_BLENDMODE_BLEND);
  return t;
}

}  // namespace

struct SdlSceneRenderer::TextEntry {
  std::shared_ptr<void> texture;
  int width = 0, height = 0;
  uint64_t lastUsed = 0;
};

SdlSceneRenderer::SdlSceneRenderer(SDL_Renderer* renderer, std::string fontDir)
    : renderer_(renderer), fontDir_(std::move(fontDir)) {
  ++LiveGeneration();
  // TTF_Init counts its callers; the destructor gives this one back.
  ttfReady_ = TTF_Init() == 0;
  if (!ttfReady_) Log::E("Text: {0}", TTF_GetError());
  dot_ = Box(MakeDot(renderer_));
}

SdlSceneRenderer::~SdlSceneRenderer() {
  texts_.clear();
  dot_.reset();
  for (auto& [key, font] : fonts_) TTF_CloseFont(font);
  if (ttfReady_) TTF_Quit();
  // The owner destroys the SDL renderer (and with it every texture) next.
  ++LiveGeneration();
}

SDL_Texture* SdlSceneRenderer::TextureOf(Sprite& sprite) {
  if (SDL_Texture* t = Unbox(sprite.backendTexture)) return t;
  SDL_Surface* surface = nullptr;
  if (!sprite.FilePath().empty()) {
    surface = IMG_Load(sprite.FilePath().c_str());
    if (!surface) Log::W("Picture could not be read: {0} ({1})", sprite.FilePath(), IMG_GetError());
  } else if (!sprite.Pixels().empty()) {
    surface = SDL_CreateRGBSurfaceWithFormatFrom(const_cast<uint8_t*>(sprite.Pixels().data()), sprite.Width(),
                                                 sprite.Height(), 32, sprite.Width() * 4, SDL_PIXELFORMAT_RGBA32);
  }
  SDL_Texture* t = surface ? SDL_CreateTextureFromSurface(renderer_, surface) : nullptr;
  if (surface) SDL_FreeSurface(surface);
  if (t) SDL_SetTextureBlendMode(t, SDL_BLENDMODE_BLEND);
  // A failed load is remembered too (an empty box), so the log line comes once.
  sprite.backendTexture = Box(t);
  return t;
}

void SdlSceneRenderer::Draw(Scene& scene, int width, int height) {
  width_ = width;
  height_ = height;
  ++frame_;
  Camera* camera = Camera::Main();
  if (camera && &camera->GetScene() != &scene) camera = nullptr;
  Color bg = camera ? camera->backgroundColor : Color::Black();
  SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_NONE);
  SDL_SetRenderDrawColor(renderer_, Byte(bg.r), Byte(bg.g), Byte(bg.b), 255);
  SDL_RenderClear(renderer_);
  if (camera && camera->IsActiveAndEnabled()) {
    Rect v = camera->ViewRect();
    viewX_ = v.x;
    viewY_ = v.y;
    viewW_ = v.width;
    viewH_ = v.height;
    DrawWorld(scene);
  }
  DrawCanvases(scene);
  // Labels not drawn for a while give their textures back.
  std::erase_if(texts_, [&](const auto& kv) { return frame_ - kv.second->lastUsed > 120; });
}

void SdlSceneRenderer::ToPixels(const Rect& world, float& x, float& y, float& w, float& h) const {
  float sx = width_ / viewW_, sy = height_ / viewH_;
  x = (world.x - viewX_) * sx;
  w = world.width * sx;
  h = world.height * sy;
  y = height_ - (world.y - viewY_) * sy - h;
}

void SdlSceneRenderer::DrawWorld(Scene& scene) {
  struct Item {
    DrawKey key;
    const SpriteRenderer* sprite = nullptr;
    const ParticleEmitter* particles = nullptr;
  };
  std::vector<Item> items;
  for (SpriteRenderer* r : scene.FindComponentsOfType<SpriteRenderer>())
    if (r->Visible()) items.push_back({r->Key(), r, nullptr});
  for (ParticleEmitter* e : scene.FindComponentsOfType<ParticleEmitter>())
    if (e->IsActiveAndEnabled() && e->ParticleCount() > 0) items.push_back({e->Key(), nullptr, e});
  std::stable_sort(items.begin(), items.end(), [](const Item& a, const Item& b) { return DrawsBefore(a.key, b.key); });
  for (const Item& item : items) {
    if (item.sprite) DrawSprite(*item.sprite);
    if (item.particles) DrawParticles(*item.particles);
  }
}

void SdlSceneRenderer::DrawSprite(const SpriteRenderer& r) {
  SDL_Texture* t = TextureOf(*r.sprite);
  if (!t) return;
  Rect world = r.WorldBounds();
  SDL_FRect dst;
  ToPixels(world, dst.x, dst.y, dst.w, dst.h);
  Vec3 scale = r.GetNode().LossyScale();
  bool fx = r.flipX != (scale.x < 0), fy = r.flipY != (scale.y < 0);
  int flip = (fx ? SDL_FLIP_HORIZONTAL : 0) | (fy ? SDL_FLIP_VERTICAL : 0);
  Tint(t, r.color);
  SDL_RenderCopyExF(renderer_, t, nullptr, &dst, 0, nullptr, static_cast<SDL_RendererFlip>(flip));
}

void SdlSceneRenderer::DrawParticles(const ParticleEmitter& e) {
  SDL_Texture* t = e.sprite ? TextureOf(*e.sprite) : Unbox(dot_);
  if (!t) return;
  std::vector<SDL_Vertex> vertices;
  std::vector<int> indices;
  vertices.reserve(e.Particles().size() * 4);
  indices.reserve(e.Particles().size() * 6);
  float sx = width_ / viewW_, sy = height_ / viewH_;
  for (const auto& p : e.Particles()) {
    float size = e.SizeAt(p);
    if (size <= 0) continue;
    Color c = e.ColorAt(p);
    SDL_Color col{Byte(c.r), Byte(c.g), Byte(c.b), Byte(c.a)};
    float cx = (p.position.x - viewX_) * sx, cy = height_ - (p.position.y - viewY_) * sy;
    float hw = size * sx / 2, hh = size * sy / 2;
    int base = static_cast<int>(vertices.size());
    vertices.push_back({{cx - hw, cy - hh}, col, {0, 0}});
    vertices.push_back({{cx + hw, cy - hh}, col, {1, 0}});
    vertices.push_back({{cx + hw, cy + hh}, col, {1, 1}});
    vertices.push_back({{cx - hw, cy + hh}, col, {0, 1}});
    for (int k : {0, 1, 2, 0, 2, 3}) indices.push_back(base + k);
  }
  if (indices.empty()) return;
  SDL_SetTextureColorMod(t, 255, 255, 255);
  SDL_SetTextureAlphaMod(t, 255);
  SDL_RenderGeometry(renderer_, t, vertices.data(), static_cast<int>(vertices.size()), indices.data(),
                     static_cast<int>(indices.size()));
}

namespace {
// Interface world coordinates are screen pixels with y up; the render target has y down.
SDL_FRect UiToPixels(const Rect& r, int height) { return {r.x, height - r.yMax(), r.width, r.height}; }
}  // namespace

void SdlSceneRenderer::DrawCanvases(Scene& scene) {
  for (Canvas* canvas : Canvas::AllInDrawOrder()) {
    if (&canvas->GetScene() != &scene || !canvas->IsActiveAndEnabled()) continue;
    for (const UiItem& item : CollectUiItems(*canvas)) {
      if (item.clipped) {
        SDL_FRect c = UiToPixels(item.clip, height_);
        SDL_Rect clip{static_cast<int>(std::floor(c.x)), static_cast<int>(std::floor(c.y)),
                      static_cast<int>(std::ceil(c.w)), static_cast<int>(std::ceil(c.h))};
        if (clip.w <= 0 || clip.h <= 0) continue;
        SDL_RenderSetClipRect(renderer_, &clip);
      }
      if (auto* image = dynamic_cast<const Image*>(item.graphic)) DrawImage(*image, item.alpha);
      else if (auto* text = dynamic_cast<const Text*>(item.graphic)) DrawText(*text, item.alpha);
      if (item.clipped) SDL_RenderSetClipRect(renderer_, nullptr);
    }
  }
}

void SdlSceneRenderer::DrawImage(const Image& image, float alpha) {
  Color c = image.DrawColor();
  c.a *= alpha;
  if (c.a <= 0) return;
  Rect r = image.DrawRect();
  if (r.width <= 0 || r.height <= 0) return;
  SDL_FRect dst = UiToPixels(r, height_);
  SDL_Texture* t = image.sprite ? TextureOf(*image.sprite) : nullptr;
  if (!t) {
    if (image.sprite) return;  // a picture that failed to load draws nothing
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
    SDL_SetRenderDrawColor(renderer_, Byte(c.r), Byte(c.g), Byte(c.b), Byte(c.a));
    SDL_RenderFillRectF(renderer_, &dst);
    return;
  }
  Tint(t, c);
  const Sprite& s = *image.sprite;
  if (image.type != Image::Type::Sliced || !s.border.Any()) {
    SDL_RenderCopyF(renderer_, t, nullptr, &dst);
    return;
  }
  // Nine-slice: corners keep their size (scaled by the node), edges stretch along, the centre both.
  float scale = std::abs(image.GetNode().LossyScale().x) * image.pixelsPerUnitMultiplier;
  float bl = s.border.left, br = s.border.right, bt = s.border.top, bb = s.border.bottom;
  float dl = bl * scale, dr = br * scale, dt = bt * scale, db = bb * scale;
  // Borders wider than the rectangle shrink together.
  if (dl + dr > dst.w && dl + dr > 0) {
    float k = dst.w / (dl + dr);
    dl *= k;
    dr *= k;
  }
  if (dt + db > dst.h && dt + db > 0) {
    float k = dst.h / (dt + db);
    dt *= k;
    db *= k;
  }
  float sxs[4] = {0, bl, s.Width() - br, static_cast<float>(s.Width())};
  float sys[4] = {0, bt, s.Height() - bb, static_cast<float>(s.Height())};
  // Whole-pixel seams, so that neighbouring pieces meet without a gap or an overlap.
  float dxs[4] = {std::round(dst.x), std::round(dst.x + dl), std::round(dst.x + dst.w - dr), std::round(dst.x + dst.w)};
  float dys[4] = {std::round(dst.y), std::round(dst.y + dt), std::round(dst.y + dst.h - db), std::round(dst.y + dst.h)};
  for (int j = 0; j < 3; ++j)
    for (int i = 0; i < 3; ++i) {
      SDL_Rect src{static_cast<int>(sxs[i]), static_cast<int>(sys[j]), static_cast<int>(sxs[i + 1] - sxs[i]),
                   static_cast<int>(sys[j + 1] - sys[j])};
      SDL_FRect d{dxs[i], dys[j], dxs[i + 1] - dxs[i], dys[j + 1] - dys[j]};
      if (src.w <= 0 || src.h <= 0 || d.w <= 0 || d.h <= 0) continue;
      SDL_RenderCopyF(renderer_, t, &src, &d);
    }
}

TTF_Font* SdlSceneRenderer::FontFor(const std::string& file, int pixelSize, bool bold) {
  std::string key = Format("{0}|{1}|{2}", file, pixelSize, bold);
  if (auto it = fonts_.find(key); it != fonts_.end()) return it->second;
  // A file that failed once is not tried again every frame.
  if (missingFonts_.count(file)) return nullptr;
  std::string path = fontDir_ + "/" + file;
  TTF_Font* font = TTF_OpenFont(path.c_str(), pixelSize);
  if (!font) {
    Log::W("Font could not be opened: {0} ({1})", path, TTF_GetError());
    missingFonts_[file] = true;
    return nullptr;
  }
  if (bold) TTF_SetFontStyle(font, TTF_STYLE_BOLD);
  fonts_[key] = font;
  return font;
}

void SdlSceneRenderer::DrawText(const Text& text, float alpha) {
  if (text.text.empty()) return;
  Color c = text.DrawColor();
  c.a *= alpha;
  if (c.a <= 0) return;
  Rect r = text.GetRectTransform().WorldRect();
  float scale = std::abs(text.GetNode().LossyScale().y);
  int px = std::max(1, static_cast<int>(std::lround(text.fontSize * scale)));
  int wrap = text.wrap ? std::max(1, static_cast<int>(std::floor(r.width))) : 0;
  int column = static_cast<int>(text.alignment) % 3;  // 0 left, 1 centre, 2 right
  int row = static_cast<int>(text.alignment) / 3;     // 0 upper, 1 middle, 2 lower
  std::string file = text.FontFile();
  std::string key = Format("{0}|{1}|{2}|{3}|{4}|{5}", file, px, wrap, column, text.bold, text.text);
  TextEntry* entry = nullptr;
  if (auto it = texts_.find(key); it != texts_.end()) {
    entry = it->second.get();
  } else {
    TTF_Font* font = ttfReady_ ? FontFor(file, px, text.bold) : nullptr;
    // A label naming a font that cannot be opened still shows, in the font its text would choose.
    if (!font && ttfReady_ && !text.font.empty()) font = FontFor(Text::DefaultFontFile(text.text), px, text.bold);
    if (!font) return;
    TTF_SetFontWrappedAlign(font, column == 0 ? TTF_WRAPPED_ALIGN_LEFT
                                  : column == 1 ? TTF_WRAPPED_ALIGN_CENTER
                                                : TTF_WRAPPED_ALIGN_RIGHT);
    SDL_Surface* s = TTF_RenderUTF8_Blended_Wrapped(font, text.text.c_str(), SDL_Color{255, 255, 255, 255},
                                                    static_cast<Uint32>(wrap));
    auto made = std::make_unique<TextEntry>();
    if (s) {
      made->texture = Box(SDL_CreateTextureFromSurface(renderer_, s));
      made->width = s->w;
      made->height = s->h;
      SDL_FreeSurface(s);
      if (SDL_Texture* t = Unbox(made->texture)) SDL_SetTextureBlendMode(t, SDL_BLENDMODE_BLEND);
    }
    entry = made.get();
    texts_[key] = std::move(made);
  }
  entry->lastUsed = frame_;
  SDL_Texture* t = Unbox(entry->texture);
  if (!t) return;
  SDL_FRect box = UiToPixels(r, height_);
  float w = static_cast<float>(entry->width), h = static_cast<float>(entry->height);
  float x = column == 0 ? box.x : column == 1 ? box.x + (box.w - w) / 2 : box.x + box.w - w;
  float y = row == 0 ? box.y : row == 1 ? box.y + (box.h - h) / 2 : box.y + box.h - h;
  // Whole pixels keep glyphs sharp.
  SDL_FRect dst{std::round(x), std::round(y), w, h};
  Tint(t, c);
  SDL_RenderCopyF(renderer_, t, nullptr, &dst);
}

}  // namespace engine
