#pragma once
// Draws a scene with an SDL renderer: the world (sprites and particles in draw order, seen through
// the main camera), then every canvas. Internal to engine_sdl.
#include <cstdint>
#include <map>
#include <memory>
#include <string>

struct SDL_Renderer;
struct SDL_Texture;
typedef struct _TTF_Font TTF_Font;

namespace engine {

class Scene;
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

  // Draws into the renderer's current target of width × height pixels (the screen's size).
  void Draw(Scene& scene, int width, int height);

  // The texture of a sprite, made on first use (null when it can't be read).
  SDL_Texture* TextureOf(Sprite& sprite);

 private:
  struct TextEntry;
  void DrawWorld(Scene& scene);
  void DrawSprite(const SpriteRenderer& r);
  void DrawParticles(const ParticleEmitter& e);
  void DrawCanvases(Scene& scene);
  void DrawImage(const Image& image, float alpha);
  void DrawText(const Text& text, float alpha);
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
};

}  // namespace engine
