#pragma once
// Draws a scene with an SDL renderer: the world (sprites and particles in draw order, seen through
// the main camera), then every canvas. Internal to engine_sdl.
//
// A frame is first written down as a list of drawing calls (which texture, where, tinted how, under
// which clip), then played. The list of the last frame drawn is kept: when the new one is the same,
// nothing is drawn at all, and the target keeps the last picture. When only its end changed (a few
// moving tiles over a board at rest, a clock over a still screen), the unchanged beginning is played
// once into a cached layer and every later frame starts from a copy of it. A renderer that scales on
// the CPU draws scaled pictures from copies kept at their drawn size (see sdl_scaled_copies.h).
#include <algorithm>
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

struct SDL_Renderer;
struct SDL_Texture;
struct SDL_Vertex;
typedef struct _TTF_Font TTF_Font;

namespace engine {

class Scene;
class SdlScaledCopies;
class WorldDrawList;
class Sprite;
class Image;
class Text;
class SpriteRenderer;
class ParticleEmitter;
struct Color;
struct Rect;

class SdlSceneRenderer {
 public:
  // `fontDir` holds the fonts that text labels name.
  SdlSceneRenderer(SDL_Renderer* renderer, std::string fontDir);
  ~SdlSceneRenderer();
  SdlSceneRenderer(const SdlSceneRenderer&) = delete;
  SdlSceneRenderer& operator=(const SdlSceneRenderer&) = delete;

  enum class Mode {
    Cached,  // skip a frame that is the same as the last one, reuse the cached layer
    Full,    // draw every call into the current target; the caches are neither used nor changed
  };

  // Draws into the renderer's current target of width × height pixels (the screen's size). True
  // when the target was drawn on; false when the frame is the same as the last one drawn (the
  // target still holds it).
  bool Draw(Scene& scene, int width, int height, Mode mode = Mode::Cached);
  // The target lost what was drawn on it (made anew, resized, reset): the next frame is drawn whole,
  // and the pictures kept at their drawn size are dropped.
  void Invalidate();

  // The texture of a sprite, made on first use (null when it can't be read).
  SDL_Texture* TextureOf(Sprite& sprite);

  // What the last Cached frame did, for tests and benchmarks.
  struct Stats {
    bool drawn = false;       // anything drawn at all
    bool layerUsed = false;   // started from the cached layer
    bool layerMade = false;   // the cached layer was drawn anew
    int calls = 0;            // calls in the frame's list
    int callsPlayed = 0;      // calls actually played (after the layer)
    int damaged = 0;          // pixels drawn again when only parts were, else 0
    int fromCopies = 0;       // calls drawn from a copy kept at their drawn size
    // When only parts of the target were drawn again (`boxCount` > 0): those parts, [x0, x1) ×
    // [y0, y1) in target pixels, apart from one another; no pixel outside them changed. None when
    // the whole target was drawn (or the layer copied whole), or nothing.
    static constexpr int kMostBoxes = 8;
    struct Box {
      int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    };
    int boxCount = 0;
    Box boxes[kMostBoxes];
  };
  const Stats& LastStats() const { return stats_; }

 private:
  struct TextEntry;
  struct Call;
  struct Frame;
  // A rectangle of target pixels, [x0, x1) × [y0, y1).
  struct PixelBox {
    int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    static PixelBox Whole(int w, int h) { return {0, 0, w, h}; }
    bool Empty() const { return x1 <= x0 || y1 <= y0; }
    long Area() const { return Empty() ? 0 : static_cast<long>(x1 - x0) * (y1 - y0); }
    bool Meets(const PixelBox& o) const { return !Empty() && !o.Empty() && x0 < o.x1 && o.x0 < x1 && y0 < o.y1 && o.y0 < y1; }
    bool Holds(const PixelBox& o) const { return o.x0 >= x0 && o.y0 >= y0 && o.x1 <= x1 && o.y1 <= y1; }
    PixelBox Union(const PixelBox& o) const {
      if (Empty()) return o;
      if (o.Empty()) return *this;
      return {std::min(x0, o.x0), std::min(y0, o.y0), std::max(x1, o.x1), std::max(y1, o.y1)};
    }
  };
  static PixelBox BoundsOf(const Frame& frame, const Call& call);
  // The parts of the target to draw again, apart from one another.
  static std::vector<PixelBox> Damage(const Frame& cur, const Frame& last, size_t from);
  void Build(Scene& scene, Frame& frame);
  void BuildWorld(Scene& scene, Frame& frame);
  void AddSprite(const SpriteRenderer& r, Frame& frame);
  void AddParticles(const ParticleEmitter& e, Frame& frame);
  void BuildCanvases(Scene& scene, Frame& frame);
  void AddImage(const Image& image, float alpha, Frame& frame);
  void AddText(const Text& text, float alpha, Frame& frame);
  // Plays calls [from, to) (only those that touch a box of `only` when given); returns how many.
  // Scaled pictures come from copies at their drawn size when `copies` says so.
  int Play(const Frame& frame, size_t from, size_t to, const std::vector<PixelBox>* only = nullptr,
           bool copies = true);
  void Clear(const Frame& frame);
  bool MakeLayer(const Frame& frame);
  TTF_Font* FontFor(const std::string& file, int pixelSize, bool bold);
  // World rectangle to render pixels (y down).
  void ToPixels(const Rect& world, float& x, float& y, float& w, float& h) const;

  SDL_Renderer* renderer_;
  std::string fontDir_;
  int width_ = 0, height_ = 0;
  uint64_t frame_ = 0;
  bool ttfReady_ = false;
  std::shared_ptr<void> dot_;  // soft round dot for particles without a sprite
  std::map<std::string, TTF_Font*> fonts_;
  std::map<std::string, std::unique_ptr<TextEntry>> texts_;
  std::map<std::string, bool> missingFonts_;
  // Camera view of the frame being drawn.
  float viewX_ = 0, viewY_ = 0, viewW_ = 1, viewH_ = 1;
  // The world's renderers in draw order, kept from frame to frame (engine/render/world_draw_list.h).
  std::unique_ptr<WorldDrawList> world_;

  std::unique_ptr<Frame> last_;   // the last frame drawn in Cached mode (what the target holds)
  std::unique_ptr<Frame> next_;   // the frame being built (kept to reuse its storage)
  bool lastValid_ = false;
  // The cached layer: the first layerCalls_ calls of layerFrame_ played over the background.
  SDL_Texture* layer_ = nullptr;
  int layerW_ = 0, layerH_ = 0;
  uint32_t layerFormat_ = 0;
  std::unique_ptr<Frame> layerFrame_;
  size_t layerCalls_ = 0;
  bool layerValid_ = false;
  // Pictures kept at the size they are drawn at, for the target size copiesW_ × copiesH_.
  std::unique_ptr<SdlScaledCopies> copies_;
  int copiesW_ = 0, copiesH_ = 0;
  Stats stats_;
};

}  // namespace engine
