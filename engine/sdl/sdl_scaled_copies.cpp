#include "engine/sdl/sdl_scaled_copies.h"

#include <SDL.h>

#include <cmath>

namespace engine {
namespace {

// Entries for sizes seen once are cheap but not free: past this many the oldest go.
constexpr size_t kMostEntries = 4096;

// The whole-pixel rectangle the software renderer draws a float rectangle at (it truncates), or
// false when the values do not make one.
bool Truncated(const float* f, int* out) {
  for (int i = 0; i < 4; ++i) {
    if (!std::isfinite(f[i]) || std::fabs(f[i]) > 1e8f) return false;
    out[i] = static_cast<int>(f[i]);
  }
  return true;
}

}  // namespace

size_t SdlScaledCopies::KeyHash::operator()(const Key& k) const {
  size_t h = std::hash<const void*>()(k.texture);
  for (int v : {k.src[0], k.src[1], k.src[2], k.src[3], k.w, k.h, k.scaleMode * 2 + (k.flipped ? 1 : 0),
                static_cast<int>(k.format)})
    h = h * 1000003u ^ static_cast<size_t>(static_cast<unsigned>(v));
  return h;
}

SdlScaledCopies::SdlScaledCopies(SDL_Renderer* renderer, size_t budgetBytes)
    : renderer_(renderer), budget_(budgetBytes) {
  SDL_RendererInfo info;
  // Other renderers scale on the GPU: a copy would only cost memory there.
  enabled_ = renderer_ && SDL_GetRendererInfo(renderer_, &info) == 0 && (info.flags & SDL_RENDERER_SOFTWARE) &&
             (info.flags & SDL_RENDERER_TARGETTEXTURE);
}

SdlScaledCopies::~SdlScaledCopies() { Clear(); }

void SdlScaledCopies::Clear() {
  while (!lru_.empty()) Drop(std::prev(lru_.end()));
}

void SdlScaledCopies::Sweep() {
  for (auto it = lru_.begin(); it != lru_.end();) {
    auto next = std::next(it);
    if (it->owner.expired()) Drop(it);
    it = next;
  }
}

void SdlScaledCopies::Drop(Lru::iterator it) {
  if (it->copy) {
    SDL_DestroyTexture(it->copy);
    bytes_ -= it->bytes;
    --copies_;
  }
  index_.erase(it->key);
  lru_.erase(it);
}

bool SdlScaledCopies::Room(size_t bytes) {
  if (bytes > budget_) return false;
  // Entries at the back without a copy are passed over: they cost no room.
  auto it = lru_.end();
  while (bytes_ + bytes > budget_ && it != lru_.begin()) {
    --it;
    if (it->lastFrame == frame_) return false;
    if (!it->copy) continue;
    auto victim = it++;
    Drop(victim);
  }
  return bytes_ + bytes <= budget_;
}

SDL_Texture* SdlScaledCopies::Make(const Key& key) {
  SDL_Texture* copy = SDL_CreateTexture(renderer_, key.format, SDL_TEXTUREACCESS_TARGET, key.w, key.h);
  if (!copy) return nullptr;
  SDL_Texture* target = SDL_GetRenderTarget(renderer_);
  if (SDL_SetRenderTarget(renderer_, copy) != 0) {
    SDL_DestroyTexture(copy);
    return nullptr;
  }
  // Scaled as the renderer scales a picture before blending it: no blending, no tint, the texture's
  // own filter, into a picture of the drawn size (in the picture's format, or in the one the
  // renderer flips in).
  SDL_SetTextureScaleMode(copy, static_cast<SDL_ScaleMode>(key.scaleMode));
  SDL_SetTextureBlendMode(key.texture, SDL_BLENDMODE_NONE);
  SDL_SetTextureColorMod(key.texture, 255, 255, 255);
  SDL_SetTextureAlphaMod(key.texture, 255);
  SDL_Rect src{key.src[0], key.src[1], key.src[2], key.src[3]};
  int drawn = SDL_RenderCopy(renderer_, key.texture, &src, nullptr);
  // The copy is only read from now on; a flush here keeps a failure in this frame's drawing.
  if (drawn == 0) drawn = SDL_RenderFlush(renderer_);
  SDL_SetRenderTarget(renderer_, target);
  if (drawn != 0) {
    SDL_DestroyTexture(copy);
    return nullptr;
  }
  return copy;
}

bool SdlScaledCopies::Draw(const Request& r, const Target& target,
                           const std::function<std::weak_ptr<void>()>& owner) {
  if (!enabled_ || !r.texture) return false;
  Key key;
  key.texture = r.texture;
  uint32_t format = 0;
  int tw = 0, th = 0;
  if (SDL_QueryTexture(r.texture, &format, nullptr, &tw, &th) != 0) return false;
  // The scaling routine works on 32-bit pixels of 8 bits a channel; others are converted first.
  if (SDL_BYTESPERPIXEL(format) != 4 || format == SDL_PIXELFORMAT_ARGB2101010 || SDL_ISPIXELFORMAT_FOURCC(format))
    return false;
  SDL_ScaleMode mode = SDL_ScaleModeNearest;
  if (SDL_GetTextureScaleMode(r.texture, &mode) != 0) return false;
  // Nearest scaling is done in one step together with the blending, in arithmetic of its own.
  if (mode != SDL_ScaleModeLinear) return false;
  key.scaleMode = static_cast<uint8_t>(mode);
  if (r.src) {
    for (int i = 0; i < 4; ++i) key.src[i] = r.src[i];
    if (key.src[0] < 0 || key.src[1] < 0 || key.src[2] <= 0 || key.src[3] <= 0 || key.src[0] + key.src[2] > tw ||
        key.src[1] + key.src[3] > th)
      return false;
  } else {
    key.src[2] = tw;
    key.src[3] = th;
  }
  int d[4];
  if (!Truncated(r.dst, d)) return false;
  // Unscaled copies have nothing to spare; copies cut by the target's edge are scaled otherwise.
  if (d[2] <= 0 || d[3] <= 0 || (d[2] == key.src[2] && d[3] == key.src[3])) return false;
  if (d[0] < 0 || d[1] < 0 || d[2] > target.w - d[0] || d[3] > target.h - d[1] || d[2] > 0xffff || d[3] > 0xffff)
    return false;
  key.w = d[2];
  key.h = d[3];
  key.flipped = r.flip != SDL_FLIP_NONE;
  // A flipped picture is scaled into 32-bit ARGB with alpha (kept as it is when it has none).
  key.format = format;
  if (key.flipped && SDL_ISPIXELFORMAT_ALPHA(format)) key.format = SDL_PIXELFORMAT_ARGB8888;

  auto found = index_.find(key);
  Lru::iterator it;
  if (found != index_.end()) {
    it = found->second;
    // Gone: the texture this key names now (if any) is another one at the same address.
    if (it->owner.expired()) {
      Drop(it);
      found = index_.end();
    }
  }
  if (found == index_.end()) {
    // First sight: remembered, drawn directly.
    while (lru_.size() >= kMostEntries && lru_.back().lastFrame != frame_) Drop(std::prev(lru_.end()));
    if (lru_.size() >= kMostEntries) return false;
    lru_.push_front(Entry{key, owner(), nullptr, 0, frame_, false});
    index_[key] = lru_.begin();
    return false;
  }
  lru_.splice(lru_.begin(), lru_, it);
  it->lastFrame = frame_;
  if (!it->copy) {
    size_t bytes = static_cast<size_t>(key.w) * key.h * 4;
    // A copy SDL could not make is not tried again every frame.
    if (it->failed || !Room(bytes)) return false;
    it->copy = Make(key);
    it->failed = !it->copy;
    if (!it->copy) return false;
    it->bytes = bytes;
    bytes_ += bytes;
    ++copies_;
  }
  SDL_SetTextureBlendMode(it->copy, static_cast<SDL_BlendMode>(r.blend));
  SDL_SetTextureColorMod(it->copy, r.rgba[0], r.rgba[1], r.rgba[2]);
  SDL_SetTextureAlphaMod(it->copy, r.rgba[3]);
  SDL_FRect dst{static_cast<float>(d[0]), static_cast<float>(d[1]), static_cast<float>(d[2]),
                static_cast<float>(d[3])};
  int drawn = key.flipped
                  ? SDL_RenderCopyExF(renderer_, it->copy, nullptr, &dst, 0, nullptr, static_cast<SDL_RendererFlip>(r.flip))
                  : SDL_RenderCopyF(renderer_, it->copy, nullptr, &dst);
  if (drawn != 0) return false;
  ++drawnFromCopies_;
  return true;
}

}  // namespace engine
