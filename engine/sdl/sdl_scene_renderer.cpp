#include "engine/sdl/sdl_scene_renderer.h"

#include <SDL.h>
#include <SDL_image.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

#include "engine/format.h"
#include "engine/log.h"
#include "engine/render/camera.h"
#include "engine/render/particle_emitter.h"
#include "engine/render/sprite.h"
#include "engine/render/sprite_renderer.h"
#include "engine/render/world_draw_list.h"
#include "engine/scene.h"
#include "engine/sdl/sdl_scaled_copies.h"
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
  bool opaque = false;  // every pixel of the picture has full alpha: drawn without blending
  ~TextureBox() {
    if (texture && generation == LiveGeneration()) SDL_DestroyTexture(texture);
  }
};

std::shared_ptr<void> Box(SDL_Texture* texture, bool opaque = false) {
  auto box = std::make_shared<TextureBox>();
  box->texture = texture;
  box->generation = LiveGeneration();
  box->opaque = opaque;
  return box;
}

SDL_Texture* Unbox(const std::shared_ptr<void>& p) {
  auto* box = static_cast<TextureBox*>(p.get());
  return box && box->generation == LiveGeneration() ? box->texture : nullptr;
}

bool OpaqueBox(const std::shared_ptr<void>& p) {
  auto* box = static_cast<TextureBox*>(p.get());
  return box && box->opaque;
}

// True when no pixel of the surface lets anything under it show through.
bool Opaque(SDL_Surface* s) {
  if (!s || SDL_HasColorKey(s)) return false;
  const SDL_PixelFormat* f = s->format;
  if (f->palette) {
    for (int i = 0; i < f->palette->ncolors; ++i)
      if (f->palette->colors[i].a != 255) return false;
    return true;
  }
  if (!f->Amask) return true;
  if (f->BytesPerPixel != 4) return false;
  if (SDL_MUSTLOCK(s) && SDL_LockSurface(s) != 0) return false;
  bool opaque = true;
  for (int y = 0; y < s->h && opaque; ++y) {
    const auto* row = reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(s->pixels) + y * s->pitch);
    for (int x = 0; x < s->w; ++x)
      if ((row[x] & f->Amask) != f->Amask) {
        opaque = false;
        break;
      }
  }
  if (SDL_MUSTLOCK(s)) SDL_UnlockSurface(s);
  return opaque;
}

Uint8 Byte(float v) { return static_cast<Uint8>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255)); }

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

// One drawing call. Two calls that compare equal draw the same pixels over the same picture.
struct SdlSceneRenderer::Call {
  enum Op : uint8_t { Copy, CopyEx, Fill, Geometry, Clip, Unclip };
  uint8_t op = Copy;
  uint8_t blend = SDL_BLENDMODE_BLEND;
  uint8_t flip = SDL_FLIP_NONE;
  bool whole = true;                    // the whole picture (else `src`)
  uint8_t rgba[4] = {255, 255, 255, 255};  // tint, or the fill's colour
  SDL_Texture* texture = nullptr;
  int src[4] = {0, 0, 0, 0};            // source rectangle; the clip rectangle of Clip
  float dst[4] = {0, 0, 0, 0};
  int first = 0, count = 0, indexFirst = 0, indexCount = 0;  // Geometry: ranges of the frame's arrays
  bool operator==(const Call&) const = default;
};

struct SdlSceneRenderer::Frame {
  int width = 0, height = 0;
  uint8_t background[3] = {0, 0, 0};
  std::vector<Call> calls;
  std::vector<SDL_Vertex> vertices;
  std::vector<int> indices;
  // The textures the calls name stay alive while the frame is remembered, so that a texture made
  // later can never take the address of one named here.
  std::vector<std::shared_ptr<void>> keep;

  void Reset(int w, int h) {
    width = w;
    height = h;
    calls.clear();
    vertices.clear();
    indices.clear();
    keep.clear();
  }
  void Keep(const std::shared_ptr<void>& box) {
    if (keep.empty() || keep.back() != box) keep.push_back(box);
  }
  bool SameCanvas(const Frame& o) const {
    return width == o.width && height == o.height && std::equal(background, background + 3, o.background);
  }
  bool operator==(const Frame& o) const {
    return SameCanvas(o) && calls == o.calls && indices == o.indices && vertices.size() == o.vertices.size() &&
           (vertices.empty() ||
            std::memcmp(vertices.data(), o.vertices.data(), vertices.size() * sizeof(SDL_Vertex)) == 0);
  }
};

SdlSceneRenderer::SdlSceneRenderer(SDL_Renderer* renderer, std::string fontDir)
    : renderer_(renderer), fontDir_(std::move(fontDir)) {
  ++LiveGeneration();
  // TTF_Init counts its callers; the destructor gives this one back.
  ttfReady_ = TTF_Init() == 0;
  if (!ttfReady_) Log::E("Text: {0}", TTF_GetError());
  dot_ = Box(MakeDot(renderer_));
  last_ = std::make_unique<Frame>();
  next_ = std::make_unique<Frame>();
  layerFrame_ = std::make_unique<Frame>();
  copies_ = std::make_unique<SdlScaledCopies>(renderer_);
  world_ = std::make_unique<WorldDrawList>();
}

SdlSceneRenderer::~SdlSceneRenderer() {
  last_.reset();
  next_.reset();
  layerFrame_.reset();
  copies_.reset();
  if (layer_) SDL_DestroyTexture(layer_);
  texts_.clear();
  dot_.reset();
  for (auto& [key, font] : fonts_) TTF_CloseFont(font);
  if (ttfReady_) TTF_Quit();
  // The owner destroys the SDL renderer (and with it every texture) next.
  ++LiveGeneration();
}

void SdlSceneRenderer::Invalidate() {
  lastValid_ = false;
  layerValid_ = false;
  copies_->Clear();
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
  bool opaque = t && Opaque(surface);
  if (surface) SDL_FreeSurface(surface);
  if (t) SDL_SetTextureBlendMode(t, SDL_BLENDMODE_BLEND);
  // A failed load is remembered too (an empty box), so the log line comes once.
  sprite.backendTexture = Box(t, opaque);
  return t;
}

void SdlSceneRenderer::Build(Scene& scene, Frame& frame) {
  frame.Reset(width_, height_);
  Camera* camera = Camera::Main();
  if (camera && &camera->GetScene() != &scene) camera = nullptr;
  Color bg = camera ? camera->backgroundColor : Color::Black();
  frame.background[0] = Byte(bg.r);
  frame.background[1] = Byte(bg.g);
  frame.background[2] = Byte(bg.b);
  if (camera && camera->IsActiveAndEnabled()) {
    Rect v = camera->ViewRect();
    viewX_ = v.x;
    viewY_ = v.y;
    viewW_ = v.width;
    viewH_ = v.height;
    BuildWorld(scene, frame);
  }
  BuildCanvases(scene, frame);
}

bool SdlSceneRenderer::Draw(Scene& scene, int width, int height, Mode mode) {
  width_ = width;
  height_ = height;
  ++frame_;
  Frame& cur = *next_;
  Build(scene, cur);
  // Labels not drawn for a while give their textures back.
  std::erase_if(texts_, [&](const auto& kv) { return frame_ - kv.second->lastUsed > 120; });
  const size_t n = cur.calls.size();
  if (mode == Mode::Full) {
    Clear(cur);
    Play(cur, 0, n, nullptr, false);
    return true;
  }
  stats_ = {};
  stats_.calls = static_cast<int>(n);
  if (lastValid_ && cur == *last_) return false;
  stats_.drawn = true;
  // Copies made for another size of target are not drawn at the sizes this one needs.
  if (width != copiesW_ || height != copiesH_) {
    copies_->Clear();
    copiesW_ = width;
    copiesH_ = height;
  }
  copies_->BeginFrame();
  copies_->Sweep();

  // The largest n for which calls [0, n) of this frame and `other` are the same and no clip is open
  // at n (what comes after n can be drawn on its own). Particles end the run: they change every frame.
  auto cutBetween = [](const Frame& one, const Frame& other, size_t limit) {
    size_t cut = 0;
    bool clipOpen = false;
    size_t end = std::min({limit, one.calls.size(), other.calls.size()});
    for (size_t i = 0; i < end; ++i) {
      const Call& c = one.calls[i];
      if (c.op == Call::Geometry || !(c == other.calls[i])) break;
      if (c.op == Call::Clip) clipOpen = true;
      if (c.op == Call::Unclip) clipOpen = false;
      if (!clipOpen) cut = i + 1;
    }
    return cut;
  };
  auto cutBefore = [&](const Frame& other, size_t limit) { return cutBetween(cur, other, limit); };
  size_t shared = lastValid_ && cur.SameCanvas(*last_) ? cutBefore(*last_, n) : 0;
  bool layerFits = layerValid_ && layerCalls_ <= n && cur.SameCanvas(*layerFrame_) &&
                   cutBefore(*layerFrame_, layerCalls_) == layerCalls_;
  // A layer pays for itself when it spares a fair number of calls, or a few that cover much of the
  // screen (a scaled background under tiles that all move); one that stopped short of what stays
  // the same is drawn again further on.
  constexpr size_t kWorthALayer = 8;
  auto worthALayer = [&](size_t calls) {
    if (calls >= kWorthALayer) return true;
    long area = 0;
    for (size_t i = 0; i < calls; ++i) area += BoundsOf(cur, cur.calls[i]).Area();
    return area * 2 >= static_cast<long>(cur.width) * cur.height;
  };
  bool useLayer = layerFits && shared < layerCalls_ + kWorthALayer;
  if (!useLayer && shared > 0 && shared < n && worthALayer(shared)) {
    layerFrame_->Reset(cur.width, cur.height);
    std::copy(cur.background, cur.background + 3, layerFrame_->background);
    layerFrame_->calls.assign(cur.calls.begin(), cur.calls.begin() + static_cast<std::ptrdiff_t>(shared));
    layerFrame_->keep = cur.keep;
    layerCalls_ = shared;
    layerValid_ = MakeLayer(cur);
    useLayer = layerValid_;
    stats_.layerMade = useLayer;
  }
  if (useLayer) {
    SDL_SetTextureBlendMode(layer_, SDL_BLENDMODE_NONE);
    SDL_SetTextureColorMod(layer_, 255, 255, 255);
    SDL_SetTextureAlphaMod(layer_, 255);
    stats_.layerUsed = true;
    // When the target holds the last frame over this same layer, only the part that changed is
    // drawn again: that part of the layer, then the calls over it.
    bool targetOnLayer = lastValid_ && !stats_.layerMade && last_->SameCanvas(cur) &&
                         cutBetween(*last_, *layerFrame_, layerCalls_) == layerCalls_;
    std::vector<PixelBox> damage;
    if (targetOnLayer) damage = Damage(cur, *last_, layerCalls_);
    else damage.push_back(PixelBox::Whole(cur.width, cur.height));
    long area = 0;
    for (const PixelBox& b : damage) area += b.Area();
    if (area == 0) {
      stats_.drawn = false;
    } else if (area * 10 >= static_cast<long>(cur.width) * cur.height * 6) {
      SDL_RenderCopy(renderer_, layer_, nullptr, nullptr);
      stats_.callsPlayed = Play(cur, layerCalls_, n);
    } else {
      for (const PixelBox& b : damage) {
        SDL_Rect r{b.x0, b.y0, b.x1 - b.x0, b.y1 - b.y0};
        SDL_RenderCopy(renderer_, layer_, &r, &r);
      }
      stats_.callsPlayed = Play(cur, layerCalls_, n, &damage);
      stats_.damaged = static_cast<int>(area);
      if (damage.size() <= static_cast<size_t>(Stats::kMostBoxes))
        for (const PixelBox& b : damage) stats_.boxes[stats_.boxCount++] = {b.x0, b.y0, b.x1, b.y1};
    }
  } else {
    Clear(cur);
    stats_.callsPlayed = Play(cur, 0, n);
  }
  stats_.fromCopies = copies_->DrawnFromCopies();
  std::swap(last_, next_);
  lastValid_ = true;
  return true;
}

bool SdlSceneRenderer::MakeLayer(const Frame& frame) {
  SDL_Texture* target = SDL_GetRenderTarget(renderer_);
  // The layer has the format of what it is copied onto; drawing straight onto a surface is the
  // off-screen backend's RGB888 surface.
  Uint32 format = SDL_PIXELFORMAT_RGB888;
  if (target) SDL_QueryTexture(target, &format, nullptr, nullptr, nullptr);
  if (!layer_ || layerW_ != frame.width || layerH_ != frame.height || layerFormat_ != format) {
    if (layer_) SDL_DestroyTexture(layer_);
    layer_ = SDL_CreateTexture(renderer_, format, SDL_TEXTUREACCESS_TARGET, frame.width, frame.height);
    layerW_ = frame.width;
    layerH_ = frame.height;
    layerFormat_ = format;
    if (!layer_) return false;
    SDL_SetTextureScaleMode(layer_, SDL_ScaleModeNearest);
  }
  if (SDL_SetRenderTarget(renderer_, layer_) != 0) return false;
  Clear(frame);
  Play(frame, 0, layerCalls_);
  SDL_SetRenderTarget(renderer_, target);
  return true;
}

void SdlSceneRenderer::Clear(const Frame& frame) {
  SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_NONE);
  SDL_SetRenderDrawColor(renderer_, frame.background[0], frame.background[1], frame.background[2], 255);
  SDL_RenderClear(renderer_);
}

SdlSceneRenderer::PixelBox SdlSceneRenderer::BoundsOf(const Frame& frame, const Call& c) {
  double x0 = 0, y0 = 0, x1 = 0, y1 = 0;
  switch (c.op) {
    case Call::Copy:
    case Call::CopyEx:
    case Call::Fill:
      x0 = c.dst[0];
      y0 = c.dst[1];
      x1 = static_cast<double>(c.dst[0]) + c.dst[2];
      y1 = static_cast<double>(c.dst[1]) + c.dst[3];
      break;
    case Call::Geometry: {
      if (c.count <= 0) return {};
      x0 = y0 = 1e30;
      x1 = y1 = -1e30;
      for (int k = 0; k < c.count; ++k) {
        const SDL_FPoint& v = frame.vertices[static_cast<size_t>(c.first + k)].position;
        x0 = std::min<double>(x0, v.x);
        y0 = std::min<double>(y0, v.y);
        x1 = std::max<double>(x1, v.x);
        y1 = std::max<double>(y1, v.y);
      }
      break;
    }
    case Call::Clip:
      // A clip that changes changes what the calls under it show.
      x0 = c.src[0];
      y0 = c.src[1];
      x1 = static_cast<double>(c.src[0]) + c.src[2];
      y1 = static_cast<double>(c.src[1]) + c.src[3];
      break;
    case Call::Unclip: return {};
  }
  // Out to whole pixels with a margin: renderers round and filter at the edges. Anything not a
  // number covers the whole target.
  auto edge = [](double v, double lo, double hi) { return v == v ? std::clamp(v, lo, hi) : lo; };
  const double w = frame.width, h = frame.height;
  PixelBox b;
  b.x0 = static_cast<int>(std::floor(edge(x0 == x0 ? x0 - 2 : -1e9, 0, w)));
  b.y0 = static_cast<int>(std::floor(edge(y0 == y0 ? y0 - 2 : -1e9, 0, h)));
  b.x1 = static_cast<int>(std::ceil(edge(x1 == x1 ? x1 + 2 : 1e9, 0, w)));
  b.y1 = static_cast<int>(std::ceil(edge(y1 == y1 ? y1 + 2 : 1e9, 0, h)));
  return b;
}

std::vector<SdlSceneRenderer::PixelBox> SdlSceneRenderer::Damage(const Frame& cur, const Frame& last, size_t from) {
  // What the calls that differ covered or cover now...
  std::vector<PixelBox> boxes;
  size_t m = std::max(cur.calls.size(), last.calls.size());
  for (size_t i = from; i < m; ++i) {
    const Call* was = i < last.calls.size() ? &last.calls[i] : nullptr;
    const Call* now = i < cur.calls.size() ? &cur.calls[i] : nullptr;
    if (was && now && *was == *now && now->op != Call::Geometry) continue;
    for (PixelBox b : {was ? BoundsOf(last, *was) : PixelBox{}, now ? BoundsOf(cur, *now) : PixelBox{}})
      if (!b.Empty()) boxes.push_back(b);
  }
  // Many small boxes are one: past a handful, keeping them apart costs more than it spares.
  constexpr size_t kMostBoxes = Stats::kMostBoxes;
  // ...grown until every call that touches a box lies inside it, so that no call is drawn in part
  // (a renderer may sample a cut picture differently) and none outside the boxes is touched, and
  // boxes that overlap made one: in the end every call lies in one box or meets none.
  for (bool grown = true; grown;) {
    grown = false;
    for (size_t a = 0; a < boxes.size(); ++a)
      for (size_t b = boxes.size(); b-- > a + 1;)
        if (boxes[a].Meets(boxes[b]) || boxes.size() > kMostBoxes) {
          boxes[a] = boxes[a].Union(boxes[b]);
          boxes.erase(boxes.begin() + static_cast<std::ptrdiff_t>(b));
          grown = true;
        }
    for (size_t i = from; i < cur.calls.size(); ++i) {
      PixelBox c = BoundsOf(cur, cur.calls[i]);
      if (c.Empty()) continue;
      for (PixelBox& d : boxes)
        if (c.Meets(d) && !d.Holds(c)) {
          d = d.Union(c);
          grown = true;
        }
    }
  }
  return boxes;
}

int SdlSceneRenderer::Play(const Frame& frame, size_t from, size_t to, const std::vector<PixelBox>* only,
                           bool copies) {
  int played = 0;
  // Copies are drawn only where nothing cuts the picture: a clip changes how SDL scales it.
  bool clipped = false;
  for (size_t i = from; i < to; ++i) {
    const Call& c = frame.calls[i];
    if (c.op == Call::Clip) clipped = true;
    if (c.op == Call::Unclip) clipped = false;
    if (only && c.op != Call::Clip && c.op != Call::Unclip) {
      PixelBox b = BoundsOf(frame, c);
      if (std::none_of(only->begin(), only->end(), [&](const PixelBox& d) { return b.Meets(d); })) continue;
    }
    ++played;
    switch (c.op) {
      case Call::Copy:
      case Call::CopyEx: {
        if (copies && !clipped) {
          SdlScaledCopies::Request r;
          r.texture = c.texture;
          r.src = c.whole ? nullptr : c.src;
          std::copy(c.dst, c.dst + 4, r.dst);
          r.blend = c.blend;
          r.flip = c.op == Call::CopyEx ? c.flip : static_cast<uint8_t>(SDL_FLIP_NONE);
          std::copy(c.rgba, c.rgba + 4, r.rgba);
          // What keeps the texture alive is looked up only when a copy of it is made.
          auto owner = [&]() -> std::weak_ptr<void> {
            for (const auto& box : frame.keep)
              if (Unbox(box) == c.texture) return box;
            return {};
          };
          if (copies_->Draw(r, {frame.width, frame.height}, owner)) break;
        }
        SDL_SetTextureBlendMode(c.texture, static_cast<SDL_BlendMode>(c.blend));
        SDL_SetTextureColorMod(c.texture, c.rgba[0], c.rgba[1], c.rgba[2]);
        SDL_SetTextureAlphaMod(c.texture, c.rgba[3]);
        SDL_Rect src{c.src[0], c.src[1], c.src[2], c.src[3]};
        SDL_FRect dst{c.dst[0], c.dst[1], c.dst[2], c.dst[3]};
        if (c.op == Call::CopyEx)
          SDL_RenderCopyExF(renderer_, c.texture, c.whole ? nullptr : &src, &dst, 0, nullptr,
                            static_cast<SDL_RendererFlip>(c.flip));
        else
          SDL_RenderCopyF(renderer_, c.texture, c.whole ? nullptr : &src, &dst);
        break;
      }
      case Call::Fill: {
        SDL_SetRenderDrawBlendMode(renderer_, static_cast<SDL_BlendMode>(c.blend));
        SDL_SetRenderDrawColor(renderer_, c.rgba[0], c.rgba[1], c.rgba[2], c.rgba[3]);
        SDL_FRect dst{c.dst[0], c.dst[1], c.dst[2], c.dst[3]};
        SDL_RenderFillRectF(renderer_, &dst);
        break;
      }
      case Call::Geometry:
        SDL_SetTextureBlendMode(c.texture, SDL_BLENDMODE_BLEND);
        SDL_SetTextureColorMod(c.texture, 255, 255, 255);
        SDL_SetTextureAlphaMod(c.texture, 255);
        SDL_RenderGeometry(renderer_, c.texture, frame.vertices.data() + c.first, c.count,
                           frame.indices.data() + c.indexFirst, c.indexCount);
        break;
      case Call::Clip: {
        SDL_Rect clip{c.src[0], c.src[1], c.src[2], c.src[3]};
        SDL_RenderSetClipRect(renderer_, &clip);
        break;
      }
      case Call::Unclip: SDL_RenderSetClipRect(renderer_, nullptr); break;
    }
  }
  return played;
}

void SdlSceneRenderer::ToPixels(const Rect& world, float& x, float& y, float& w, float& h) const {
  float sx = width_ / viewW_, sy = height_ / viewH_;
  x = (world.x - viewX_) * sx;
  w = world.width * sx;
  h = world.height * sy;
  y = height_ - (world.y - viewY_) * sy - h;
}

void SdlSceneRenderer::BuildWorld(Scene& scene, Frame& frame) {
  for (const WorldDrawList::Item& item : world_->Collect(scene)) {
    if (item.sprite) AddSprite(*item.sprite, frame);
    if (item.particles) AddParticles(*item.particles, frame);
  }
}

namespace {

void SetTint(uint8_t* rgba, Color c) {
  rgba[0] = Byte(c.r);
  rgba[1] = Byte(c.g);
  rgba[2] = Byte(c.b);
  rgba[3] = Byte(c.a);
}

// Opaque pictures under an opaque tint are copied: blending them would give the same pixels slower.
uint8_t BlendFor(const std::shared_ptr<void>& box, const uint8_t* rgba) {
  return OpaqueBox(box) && rgba[3] == 255 ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND;
}

}  // namespace

void SdlSceneRenderer::AddSprite(const SpriteRenderer& r, Frame& frame) {
  SDL_Texture* t = TextureOf(*r.sprite);
  if (!t) return;
  Rect world = r.WorldBounds();
  Call c;
  c.op = Call::CopyEx;
  c.texture = t;
  ToPixels(world, c.dst[0], c.dst[1], c.dst[2], c.dst[3]);
  Vec3 scale = r.GetNode().LossyScale();
  bool fx = r.flipX != (scale.x < 0), fy = r.flipY != (scale.y < 0);
  c.flip = static_cast<uint8_t>((fx ? SDL_FLIP_HORIZONTAL : 0) | (fy ? SDL_FLIP_VERTICAL : 0));
  SetTint(c.rgba, r.color);
  c.blend = BlendFor(r.sprite->backendTexture, c.rgba);
  frame.calls.push_back(c);
  frame.Keep(r.sprite->backendTexture);
}

void SdlSceneRenderer::AddParticles(const ParticleEmitter& e, Frame& frame) {
  SDL_Texture* t = e.sprite ? TextureOf(*e.sprite) : Unbox(dot_);
  if (!t) return;
  Call c;
  c.op = Call::Geometry;
  c.texture = t;
  c.first = static_cast<int>(frame.vertices.size());
  c.indexFirst = static_cast<int>(frame.indices.size());
  float sx = width_ / viewW_, sy = height_ / viewH_;
  for (const auto& p : e.Particles()) {
    float size = e.SizeAt(p);
    if (size <= 0) continue;
    Color col = e.ColorAt(p);
    SDL_Color sc{Byte(col.r), Byte(col.g), Byte(col.b), Byte(col.a)};
    float cx = (p.position.x - viewX_) * sx, cy = height_ - (p.position.y - viewY_) * sy;
    float hw = size * sx / 2, hh = size * sy / 2;
    int base = static_cast<int>(frame.vertices.size()) - c.first;
    frame.vertices.push_back({{cx - hw, cy - hh}, sc, {0, 0}});
    frame.vertices.push_back({{cx + hw, cy - hh}, sc, {1, 0}});
    frame.vertices.push_back({{cx + hw, cy + hh}, sc, {1, 1}});
    frame.vertices.push_back({{cx - hw, cy + hh}, sc, {0, 1}});
    for (int k : {0, 1, 2, 0, 2, 3}) frame.indices.push_back(base + k);
  }
  c.count = static_cast<int>(frame.vertices.size()) - c.first;
  c.indexCount = static_cast<int>(frame.indices.size()) - c.indexFirst;
  if (c.indexCount == 0) return;
  frame.calls.push_back(c);
  frame.Keep(e.sprite ? e.sprite->backendTexture : dot_);
}

namespace {
// Interface world coordinates are screen pixels with y up; the render target has y down.
SDL_FRect UiToPixels(const Rect& r, int height) { return {r.x, height - r.yMax(), r.width, r.height}; }

void SetDst(float* dst, const SDL_FRect& r) {
  dst[0] = r.x;
  dst[1] = r.y;
  dst[2] = r.w;
  dst[3] = r.h;
}
}  // namespace

void SdlSceneRenderer::BuildCanvases(Scene& scene, Frame& frame) {
  for (Canvas* canvas : Canvas::AllInDrawOrder()) {
    if (&canvas->GetScene() != &scene || !canvas->IsActiveAndEnabled()) continue;
    for (const UiItem& item : CollectUiItems(*canvas)) {
      size_t mark = frame.calls.size();
      if (item.clipped) {
        SDL_FRect c = UiToPixels(item.clip, height_);
        Call clip;
        clip.op = Call::Clip;
        clip.src[0] = static_cast<int>(std::floor(c.x));
        clip.src[1] = static_cast<int>(std::floor(c.y));
        clip.src[2] = static_cast<int>(std::ceil(c.w));
        clip.src[3] = static_cast<int>(std::ceil(c.h));
        if (clip.src[2] <= 0 || clip.src[3] <= 0) continue;
        frame.calls.push_back(clip);
      }
      if (auto* image = dynamic_cast<const Image*>(item.graphic)) AddImage(*image, item.alpha, frame);
      else if (auto* text = dynamic_cast<const Text*>(item.graphic)) AddText(*text, item.alpha, frame);
      if (item.clipped) {
        // A clip around nothing is left out.
        if (frame.calls.size() == mark + 1) frame.calls.pop_back();
        else frame.calls.push_back(Call{.op = Call::Unclip});
      }
    }
  }
}

void SdlSceneRenderer::AddImage(const Image& image, float alpha, Frame& frame) {
  Color c = image.DrawColor();
  c.a *= alpha;
  if (c.a <= 0) return;
  Rect r = image.DrawRect();
  if (r.width <= 0 || r.height <= 0) return;
  SDL_FRect dst = UiToPixels(r, height_);
  SDL_Texture* t = image.sprite ? TextureOf(*image.sprite) : nullptr;
  if (!t) {
    if (image.sprite) return;  // a picture that failed to load draws nothing
    Call fill;
    fill.op = Call::Fill;
    fill.blend = SDL_BLENDMODE_BLEND;
    SetTint(fill.rgba, c);
    SetDst(fill.dst, dst);
    frame.calls.push_back(fill);
    return;
  }
  const Sprite& s = *image.sprite;
  Call copy;
  copy.op = Call::Copy;
  copy.texture = t;
  SetTint(copy.rgba, c);
  copy.blend = BlendFor(s.backendTexture, copy.rgba);
  frame.Keep(s.backendTexture);
  if (image.type != Image::Type::Sliced || !s.border.Any()) {
    SetDst(copy.dst, dst);
    frame.calls.push_back(copy);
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
  copy.whole = false;
  for (int j = 0; j < 3; ++j)
    for (int i = 0; i < 3; ++i) {
      int src[4] = {static_cast<int>(sxs[i]), static_cast<int>(sys[j]), static_cast<int>(sxs[i + 1] - sxs[i]),
                    static_cast<int>(sys[j + 1] - sys[j])};
      SDL_FRect d{dxs[i], dys[j], dxs[i + 1] - dxs[i], dys[j + 1] - dys[j]};
      if (src[2] <= 0 || src[3] <= 0 || d.w <= 0 || d.h <= 0) continue;
      std::copy(src, src + 4, copy.src);
      SetDst(copy.dst, d);
      frame.calls.push_back(copy);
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

void SdlSceneRenderer::AddText(const Text& text, float alpha, Frame& frame) {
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
  Call copy;
  copy.op = Call::Copy;
  copy.texture = t;
  SetDst(copy.dst, SDL_FRect{std::round(x), std::round(y), w, h});
  SetTint(copy.rgba, c);
  frame.calls.push_back(copy);
  frame.Keep(entry->texture);
}

}  // namespace engine
