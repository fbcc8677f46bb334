#pragma once
// Copies of pictures kept at the size they are drawn at, for a renderer that scales on the CPU.
// Internal to engine_sdl.
//
// SDL's software renderer scales a smoothly filtered picture into a temporary picture of the drawn
// size and then blends that onto the target one to one, every time it is drawn. A copy scaled once by
// the same routine, from the same part of the picture to the same whole-pixel size, and then drawn
// one to one with the same blending and tint, gives the same bytes without the scaling. Only calls
// for which that holds are served from copies (see `Draw`); every other call is the caller's.
//
// A copy is made the second time a picture is drawn at a size (many tiles share one picture; a size
// seen once, as in a zoom, is not worth a copy). Copies are dropped least recently used first past
// a budget of bytes, all at once by `Clear` (the target was resized or made anew), and one by one
// by `Sweep` once their picture is gone.
#include <cstddef>
#include <cstdint>
#include <functional>
#include <list>
#include <memory>
#include <unordered_map>

struct SDL_Renderer;
struct SDL_Texture;

namespace engine {

class SdlScaledCopies {
 public:
  static constexpr size_t kDefaultBudget = size_t{48} << 20;
  // Copies are made only for a software renderer; for any other `Draw` always returns false.
  explicit SdlScaledCopies(SDL_Renderer* renderer, size_t budgetBytes = kDefaultBudget);
  ~SdlScaledCopies();
  SdlScaledCopies(const SdlScaledCopies&) = delete;
  SdlScaledCopies& operator=(const SdlScaledCopies&) = delete;

  // One copy of a picture onto the target, as SDL_RenderCopyExF with no angle would draw it.
  struct Request {
    SDL_Texture* texture = nullptr;
    const int* src = nullptr;  // x, y, w, h of the part of the picture; null for the whole
    float dst[4] = {0, 0, 0, 0};
    uint8_t blend = 0;                       // an SDL_BlendMode
    uint8_t flip = 0;                        // SDL_RendererFlip bits
    uint8_t rgba[4] = {255, 255, 255, 255};  // tint
  };

  // The current render target's size.
  struct Target {
    int w = 0, h = 0;
  };

  // Draws the request from a copy when that gives the pixels drawing it directly gives, and the copy
  // exists or is worth making now. False: nothing was drawn, the caller draws the request itself.
  // The caller keeps to this: the current target is `target`, with its whole viewport, no clip
  // rectangle is set, and the renderer has no scale. `owner` is asked for only when a copy is made:
  // it returns what keeps the texture alive (a copy never outlives it).
  bool Draw(const Request& request, const Target& target, const std::function<std::weak_ptr<void>()>& owner);

  // Starts a frame: copies used in the frame being drawn are not dropped to make room.
  void BeginFrame() {
    ++frame_;
    drawnFromCopies_ = 0;
  }
  // Drops every copy.
  void Clear();
  // Drops the copies whose picture is gone.
  void Sweep();

  size_t Bytes() const { return bytes_; }
  size_t Copies() const { return copies_; }
  // Requests drawn from a copy since the last BeginFrame.
  int DrawnFromCopies() const { return drawnFromCopies_; }

 private:
  struct Key {
    SDL_Texture* texture = nullptr;
    int src[4] = {0, 0, 0, 0};
    int w = 0, h = 0;
    uint8_t scaleMode = 0;
    bool flipped = false;  // a flipped copy is kept in the format the renderer flips in
    uint32_t format = 0;   // the copy's pixel format
    bool operator==(const Key&) const = default;
  };
  struct KeyHash {
    size_t operator()(const Key& k) const;
  };
  struct Entry {
    Key key;
    std::weak_ptr<void> owner;
    SDL_Texture* copy = nullptr;  // null while the size has been seen only once
    size_t bytes = 0;
    uint64_t lastFrame = 0;
    bool failed = false;  // SDL could not make the copy
  };
  using Lru = std::list<Entry>;

  SDL_Texture* Make(const Key& key);
  // Makes room for `bytes` more; false when only copies of this frame are left to drop.
  bool Room(size_t bytes);
  void Drop(Lru::iterator it);

  SDL_Renderer* renderer_;
  bool enabled_ = false;
  size_t budget_;
  size_t bytes_ = 0;
  size_t copies_ = 0;
  uint64_t frame_ = 1;
  int drawnFromCopies_ = 0;
  Lru lru_;  // most recently used first
  std::unordered_map<Key, Lru::iterator, KeyHash> index_;
};

}  // namespace engine
