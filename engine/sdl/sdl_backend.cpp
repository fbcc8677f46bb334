// The SDL backend: a window (or, with SDL's "offscreen" / "dummy" video driver, a software renderer
// on an RGB888 surface, for CI screenshots without X), input translated into engine::Input, frame
// pacing, screenshots and the sound output.
//
// The game sees a logical screen 750 pixels wide whose height follows the window's shape (750 × 1334
// for a portrait phone window). Every frame is drawn into a texture of that size, which is then
// scaled (linear filtering) to the window; screenshots read that texture, so they have the logical
// size whatever the window size. An off-screen surface of the logical size is drawn on directly.
// A frame in which nothing drawn changed is neither drawn nor presented (the frame texture still
// holds it); the window is drawn again when it is exposed, resized or its textures are reset. When
// only parts of a frame changed, and the window has been shown to keep what was presented last,
// only those parts are copied to the window again (see sdl_present.h).
#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <map>
#include <string>
#include <thread>
#include <vector>

#include "engine/app_options.h"
#include "engine/audio_output.h"
#include "engine/backend.h"
#include "engine/file_write.h"
#include "engine/input.h"
#include "engine/log.h"
#include "engine/render/screen.h"
#include "engine/scene.h"
#include "engine/sdl/sdl_audio_output.h"
#include "engine/sdl/sdl_present.h"
#include "engine/sdl/sdl_scene_renderer.h"

namespace engine {
namespace {

// A PNG of the surface into `out`, through a write-only stream over a string.
bool EncodePng(SDL_Surface* surface, std::string& out) {
  SDL_RWops* rw = SDL_AllocRW();
  if (!rw) return false;
  rw->type = SDL_RWOPS_UNKNOWN;
  rw->hidden.unknown.data1 = &out;
  rw->size = [](SDL_RWops* c) -> Sint64 { return static_cast<Sint64>(static_cast<std::string*>(c->hidden.unknown.data1)->size()); };
  rw->seek = [](SDL_RWops* c, Sint64 offset, int whence) -> Sint64 {
    // Only asking where we are is supported: the encoder writes straight through.
    auto* s = static_cast<std::string*>(c->hidden.unknown.data1);
    if ((whence == RW_SEEK_CUR || whence == RW_SEEK_END) && offset == 0) return static_cast<Sint64>(s->size());
    return -1;
  };
  rw->read = [](SDL_RWops*, void*, size_t, size_t) -> size_t { return 0; };
  rw->write = [](SDL_RWops* c, const void* p, size_t size, size_t n) -> size_t {
    static_cast<std::string*>(c->hidden.unknown.data1)->append(static_cast<const char*>(p), size * n);
    return n;
  };
  rw->close = [](SDL_RWops* c) -> int {
    SDL_FreeRW(c);
    return 0;
  };
  return IMG_SavePNG_RW(surface, rw, 1) == 0 && !out.empty();
}

constexpr int kLogicalWidth = 750;
constexpr int kLogicalHeight = 1334;

int MapKey(SDL_Keycode k) {
  switch (k) {
    case SDLK_BACKSPACE: return KeyBackspace;
    case SDLK_TAB: return KeyTab;
    case SDLK_RETURN:
    case SDLK_KP_ENTER: return KeyReturn;
    case SDLK_ESCAPE:
    case SDLK_AC_BACK: return KeyEscape;
    case SDLK_DELETE: return KeyDelete;
    case SDLK_UP: return KeyUp;
    case SDLK_DOWN: return KeyDown;
    case SDLK_RIGHT: return KeyRight;
    case SDLK_LEFT: return KeyLeft;
    case SDLK_INSERT: return KeyInsert;
    case SDLK_HOME:
    case SDLK_AC_HOME: return KeyHome;
    case SDLK_END: return KeyEnd;
    case SDLK_PAGEUP: return KeyPageUp;
    case SDLK_PAGEDOWN: return KeyPageDown;
    case SDLK_F1: return KeyF1;
    case SDLK_LSHIFT:
    case SDLK_RSHIFT: return KeyShift;
    case SDLK_LCTRL:
    case SDLK_RCTRL: return KeyCtrl;
    default: break;
  }
  if (k >= 32 && k < 127) return k;  // printable keys: their lower-case ASCII code
  return -1;
}

int MapButton(Uint8 b) {
  switch (b) {
    case SDL_BUTTON_LEFT: return 0;
    case SDL_BUTTON_RIGHT: return 1;
    case SDL_BUTTON_MIDDLE: return 2;
    default: return -1;
  }
}

class SdlBackend : public Backend {
 public:
  ~SdlBackend() override {
    scene_.reset();
    if (target_) SDL_DestroyTexture(target_);
    if (renderer_) SDL_DestroyRenderer(renderer_);
    if (surface_) SDL_FreeSurface(surface_);
    if (window_) SDL_DestroyWindow(window_);
    audio_.reset();
    // Subsystems are counted: other users of SDL in the process keep theirs.
    if (sdlReady_) SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS | SDL_INIT_TIMER);
  }

  bool Open(const AppOptions& options, std::string* error) {
    SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "linear");
    // A software renderer draws on the window's own surface; SDL would show that surface through a
    // texture of another renderer (on a software GL, more CPU than the drawing). The system's own
    // blit shows it, and shows only the parts asked for.
    SDL_SetHintWithPriority(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0", SDL_HINT_DEFAULT);
    if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS | SDL_INIT_TIMER) != 0) {
      *error = std::string("could not start the video system (") + SDL_GetError() +
               "); use --headless, or SDL_VIDEODRIVER=offscreen to draw without a window";
      return false;
    }
    sdlReady_ = true;
    IMG_Init(IMG_INIT_PNG);
    const char* driver = SDL_GetCurrentVideoDriver();
    offscreen_ = driver && (std::string(driver) == "offscreen" || std::string(driver) == "dummy");

    int w = options.windowWidth, h = options.windowHeight;
    if (w <= 0 || h <= 0) {
      w = kLogicalWidth;
      h = kLogicalHeight;
      SDL_Rect usable;
      if (!offscreen_ && SDL_GetDisplayUsableBounds(0, &usable) == 0 && usable.w > 0 && usable.h > 0) {
        // Scaled down to fit the desktop with a margin for the title bar, never up.
        float s = std::min({1.0f, usable.h * 0.92f / kLogicalHeight, usable.w * 0.92f / kLogicalWidth});
        w = std::max(1, static_cast<int>(std::lround(kLogicalWidth * s)));
        h = std::max(1, static_cast<int>(std::lround(kLogicalHeight * s)));
      }
    }

    if (offscreen_) {
      surface_ = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_RGB888);
      if (!surface_ || !(renderer_ = SDL_CreateSoftwareRenderer(surface_))) {
        *error = std::string("could not make an off-screen renderer: ") + SDL_GetError();
        return false;
      }
    } else {
      window_ = SDL_CreateWindow(options.program.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, w, h,
                                 SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
      if (!window_) {
        *error = std::string("could not open a window: ") + SDL_GetError();
        return false;
      }
      Uint32 vsync = options.vsync ? SDL_RENDERER_PRESENTVSYNC : 0;
      renderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_ACCELERATED | vsync | SDL_RENDERER_TARGETTEXTURE);
      if (!renderer_) renderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_SOFTWARE | SDL_RENDERER_TARGETTEXTURE);
      if (!renderer_) {
        *error = std::string("could not make a renderer: ") + SDL_GetError();
        return false;
      }
      float hdpi = 0;
      if (SDL_GetDisplayDPI(0, nullptr, &hdpi, nullptr) == 0 && hdpi > 0) Screen::SetDpi(hdpi);
      SDL_RendererInfo info;
      if (options.present == PresentMode::Changed && SDL_GetRendererInfo(renderer_, &info) == 0 && info.name)
        clippedCopyExact_ = ClipExactFor(info.name);
    }
    windowW_ = w;
    windowH_ = h;
    if (!Resize()) {
      *error = std::string("could not make the frame texture: ") + SDL_GetError();
      return false;
    }
    scene_ = std::make_unique<SdlSceneRenderer>(renderer_, DataDirOf(options) + "/fonts");

    if (!options.headless) audio_ = CreateSdlAudioOutput();
    if (!audio_) audio_ = CreateSilentAudioOutput();
    SDL_StartTextInput();
    last_ = SDL_GetPerformanceCounter();
    return true;
  }

  void PumpEvents(Input& input, AppEvents& events) override {
    input.BeginFrame();
    std::vector<Touch> touches = input.Touches();
    SDL_Event e;
    while (SDL_PollEvent(&e)) {
      switch (e.type) {
        case SDL_QUIT: events.quit = true; break;
        case SDL_APP_WILLENTERBACKGROUND: events.paused = true; break;
        case SDL_APP_DIDENTERFOREGROUND: events.resumed = true; break;
        case SDL_WINDOWEVENT:
          switch (e.window.event) {
            case SDL_WINDOWEVENT_CLOSE: events.quit = true; break;
            case SDL_WINDOWEVENT_MINIMIZED:
              minimised_ = true;
              events.paused = true;
              break;
            case SDL_WINDOWEVENT_RESTORED:
            case SDL_WINDOWEVENT_SHOWN:
              if (minimised_) events.resumed = true;
              minimised_ = false;
              WindowDisturbed();
              break;
            case SDL_WINDOWEVENT_FOCUS_GAINED: events.focusGained = true; break;
            case SDL_WINDOWEVENT_FOCUS_LOST: events.focusLost = true; break;
            case SDL_WINDOWEVENT_SIZE_CHANGED:
              windowW_ = std::max(1, e.window.data1);
              windowH_ = std::max(1, e.window.data2);
              Resize();
              WindowDisturbed();
              break;
            case SDL_WINDOWEVENT_EXPOSED:
            case SDL_WINDOWEVENT_DISPLAY_CHANGED: WindowDisturbed(); break;
            default: break;
          }
          break;
        case SDL_MOUSEMOTION: input.SetPointer(ToScreen(e.motion.x, e.motion.y)); break;
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP: {
          input.SetPointer(ToScreen(e.button.x, e.button.y));
          int b = MapButton(e.button.button);
          if (b < 0) break;
          if (e.type == SDL_MOUSEBUTTONDOWN) input.PressButton(b);
          else input.ReleaseButton(b);
          break;
        }
        case SDL_MOUSEWHEEL: {
          float y = e.wheel.preciseY;
          if (e.wheel.direction == SDL_MOUSEWHEEL_FLIPPED) y = -y;
          input.AddWheel(y);
          break;
        }
        case SDL_FINGERDOWN:
        case SDL_FINGERMOTION:
        case SDL_FINGERUP: {
          int id = static_cast<int>(e.tfinger.fingerId);
          Vec2 p{e.tfinger.x * logicalW_, (1 - e.tfinger.y) * logicalH_};
          auto it = std::find_if(touches.begin(), touches.end(), [&](const Touch& t) { return t.fingerId == id; });
          TouchPhase phase = e.type == SDL_FINGERDOWN ? TouchPhase::Began
                             : e.type == SDL_FINGERUP ? TouchPhase::Ended
                                                      : TouchPhase::Moved;
          if (it == touches.end()) {
            if (e.type != SDL_FINGERDOWN) break;
            touches.push_back({id, p, phase});
          } else {
            it->position = p;
            // A touch that began this frame stays "began" until the game has seen it.
            if (!(it->phase == TouchPhase::Began && phase == TouchPhase::Moved)) it->phase = phase;
          }
          break;
        }
        case SDL_KEYDOWN:
        case SDL_KEYUP: {
          if (e.key.repeat) break;
          int k = MapKey(e.key.keysym.sym);
          if (k < 0) break;
          if (e.type == SDL_KEYDOWN) input.PressKey(k);
          else input.ReleaseKey(k);
          break;
        }
        case SDL_TEXTINPUT: input.AddText(e.text.text); break;
        case SDL_RENDER_TARGETS_RESET:
        case SDL_RENDER_DEVICE_RESET:
          // What the frame texture and the cached layer held is gone.
          if (scene_) scene_->Invalidate();
          WindowDisturbed();
          break;
        default: break;
      }
    }
    input.SetTouches(std::move(touches));
    input.SetScreenSize(logicalW_, logicalH_);
    Screen::SetSize(logicalW_, logicalH_);
  }

  void Draw(Scene& scene) override {
    Screen::SetSize(logicalW_, logicalH_);
    if (!target_) {
      // Off screen at the logical size: straight onto the surface.
      if (scene_->Draw(scene, logicalW_, logicalH_)) SDL_RenderPresent(renderer_);
      drawn_ = true;
      return;
    }
    // The frame texture stays the renderer's target from one frame to the next and is left only to
    // show it: switching targets costs a GL driver work even when nothing is drawn after it.
    if (SDL_GetRenderTarget(renderer_) != target_) SDL_SetRenderTarget(renderer_, target_);
    bool changed = scene_->Draw(scene, logicalW_, logicalH_);
    drawn_ = true;
    ++framesSinceDisturbed_;
    const SdlSceneRenderer::Stats& stats = scene_->LastStats();
    int outW = 0, outH = 0;
    WindowPixels(outW, outH);
    bool partial = PartialAllowed(outW, outH);
    // Once the window has been left alone for a moment, it is shown whether it keeps what was
    // presented; the proof presents the frame itself.
    if (partial && !keptProven_ && !probeDone_ && framesSinceDisturbed_ >= kSettleFrames) {
      SDL_SetRenderTarget(renderer_, nullptr);
      SetFrameScaleMode(outW, outH);
      keptProven_ = ProveBackBufferKept(outW, outH);
      probeDone_ = true;
      exposed_ = false;
      lastWhole_ = SDL_GetTicks64();
      if (!keptProven_) Log::I("Window: the window does not keep what was shown; every frame is shown whole");
      return;
    }
    PresentState state;
    state.partialAllowed = partial;
    state.backBufferKept = keptProven_;
    // Now and then the whole frame again, so that nothing unforeseen outlasts a few seconds.
    state.showWhole = exposed_ || (changed && SDL_GetTicks64() - lastWhole_ >= kWholeEveryMs);
    state.frameChanged = changed && stats.drawn;
    state.drawnInBoxes = stats.boxCount > 0;
    PresentBox boxes[SdlSceneRenderer::Stats::kMostBoxes];
    long area = 0;
    for (int i = 0; i < stats.boxCount; ++i) {
      const auto& b = stats.boxes[i];
      boxes[i] = WindowBoxOf({b.x0, b.y0, b.x1, b.y1}, logicalW_, logicalH_, outW, outH);
      area += boxes[i].Area();
    }
    state.boxesSmall = area * 2 < static_cast<long>(outW) * outH;
    PresentKind kind = ChoosePresent(state);
    if (kind == PresentKind::Nothing) return;
    exposed_ = false;
    SDL_SetRenderTarget(renderer_, nullptr);
    SetFrameScaleMode(outW, outH);
    if (kind == PresentKind::Boxes) {
      for (int i = 0; i < stats.boxCount; ++i) {
        if (boxes[i].Empty()) continue;
        SDL_Rect clip{boxes[i].x0, boxes[i].y0, boxes[i].x1 - boxes[i].x0, boxes[i].y1 - boxes[i].y0};
        SDL_RenderSetClipRect(renderer_, &clip);
        SDL_RenderCopy(renderer_, target_, nullptr, nullptr);
      }
      SDL_RenderSetClipRect(renderer_, nullptr);
    } else {
      // The frame covers the whole window and is copied, not blended: no clear is needed under it.
      // (A clear of the window costs a software GL about a quarter of the present.)
      SDL_RenderCopy(renderer_, target_, nullptr, nullptr);
      lastWhole_ = SDL_GetTicks64();
    }
    SDL_RenderPresent(renderer_);
  }

  bool SaveScreenshot(const std::string& pngPath) override {
    if (!drawn_) {
      Log::E("Screenshot not written (nothing drawn yet): {0}", pngPath);
      return false;
    }
    SDL_Surface* shot = SDL_CreateRGBSurfaceWithFormat(0, logicalW_, logicalH_, 32, SDL_PIXELFORMAT_RGB888);
    bool ok = shot != nullptr;
    SDL_SetRenderTarget(renderer_, target_);
    ok = ok && SDL_RenderReadPixels(renderer_, nullptr, SDL_PIXELFORMAT_RGB888, shot->pixels, shot->pitch) == 0;
    SDL_SetRenderTarget(renderer_, nullptr);
    // Encoded in memory, then written with every write and the close checked: the PNG encoder's
    // own file output does not report a short write.
    std::string png;
    ok = ok && EncodePng(shot, png);
    if (!ok) Log::E("Screenshot not written: {0} ({1})", pngPath, SDL_GetError());
    if (shot) SDL_FreeSurface(shot);
    if (!ok) return false;
    std::string why;
    if (!WriteWholeFile(pngPath, png, &why)) {
      Log::E("Screenshot not written: {0} ({1})", pngPath, why);
      return false;
    }
    return true;
  }

  void WaitForNextFrame(int targetFps) override {
    Uint64 freq = SDL_GetPerformanceFrequency();
    if (targetFps > 0) {
      Uint64 period = freq / static_cast<Uint64>(targetFps);
      Uint64 due = last_ + period;
      Uint64 now = SDL_GetPerformanceCounter();
      if (now < due) {
        // A sleep to the nanosecond: the system wakes within some tens of microseconds, close
        // enough for pacing, and a still screen costs no spinning.
        std::this_thread::sleep_for(std::chrono::nanoseconds((due - now) * 1000000000ULL / freq));
        last_ = due;
      } else {
        // Late (a slow frame): start counting again from now instead of rushing to catch up.
        last_ = now;
      }
    } else {
      last_ = SDL_GetPerformanceCounter();
    }
  }

  AudioOutput& Audio() override { return *audio_; }
  int ScreenWidth() const override { return logicalW_; }
  int ScreenHeight() const override { return logicalH_; }
  bool IsHeadless() const override { return false; }

 private:
  // Window points to logical screen pixels, origin bottom-left.
  Vec2 ToScreen(int x, int y) const {
    float sx = static_cast<float>(logicalW_) / windowW_, sy = static_cast<float>(logicalH_) / windowH_;
    return {(x + 0.5f) * sx, logicalH_ - (y + 0.5f) * sy};
  }

  // A window of the frame's own size takes it pixel for pixel: filtering would give the same
  // pixels at a higher cost.
  void SetFrameScaleMode(int outW, int outH) {
    SDL_SetTextureScaleMode(target_, outW == logicalW_ && outH == logicalH_ ? SDL_ScaleModeNearest : SDL_ScaleModeLinear);
  }

  // The window's own size in pixels. Asked of the renderer with no target set (with one, SDL
  // answers the target's size), and remembered until the window is disturbed, so that a frame in
  // which nothing is shown does not leave the frame texture.
  void WindowPixels(int& w, int& h) {
    if (outW_ <= 0 || outH_ <= 0) {
      SDL_Texture* target = SDL_GetRenderTarget(renderer_);
      if (target) SDL_SetRenderTarget(renderer_, nullptr);
      if (SDL_GetRendererOutputSize(renderer_, &outW_, &outH_) != 0) outW_ = outH_ = 0;
      if (target) SDL_SetRenderTarget(renderer_, target);
    }
    w = outW_;
    h = outH_;
  }

  // The window must be shown whole, and whether it keeps what was presented is proven again.
  void WindowDisturbed() {
    outW_ = outH_ = 0;
    exposed_ = true;
    keptProven_ = false;
    probeDone_ = false;
    framesSinceDisturbed_ = 0;
  }

  bool PartialAllowed(int outW, int outH) const {
    return PartialAllowedFor(clippedCopyExact_, logicalW_, logicalH_, outW, outH);
  }

  // After a swap, what the window's back buffer holds is in general not defined: a driver may
  // discard it, or swap between two or three buffers. Here the frame is shown three times, each
  // time with only its first pixel marked in another colour, and the window read back after each
  // swap must hold the whole frame with the last mark; a clipped copy must then give back that
  // pixel as the whole copy did. Any failure, or a read-back that fails, says "not kept".
  bool ProveBackBufferKept(int outW, int outH) {
    const size_t n = static_cast<size_t>(outW) * outH;
    std::vector<Uint32> want(n), got(n);
    const int pitch = outW * 4;
    SDL_RenderCopy(renderer_, target_, nullptr, nullptr);
    bool ok = SDL_RenderReadPixels(renderer_, nullptr, SDL_PIXELFORMAT_ARGB8888, want.data(), pitch) == 0;
    const Uint32 first = want[0];
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_NONE);
    for (Uint32 k = 1; ok && k <= 3; ++k) {
      Uint32 mark = (first ^ (0x404040u * k)) | 0xff000000u;
      SDL_SetRenderDrawColor(renderer_, (mark >> 16) & 0xff, (mark >> 8) & 0xff, mark & 0xff, 255);
      SDL_Rect dot{0, 0, 1, 1};
      SDL_RenderFillRect(renderer_, &dot);
      SDL_RenderPresent(renderer_);
      ok = SDL_RenderReadPixels(renderer_, nullptr, SDL_PIXELFORMAT_ARGB8888, got.data(), pitch) == 0 &&
           (got[0] & 0xffffffu) == (mark & 0xffffffu) &&
           std::equal(got.begin() + 1, got.end(), want.begin() + 1);
    }
    if (ok) {
      PresentBox b = WindowBoxOf({0, 0, 1, 1}, logicalW_, logicalH_, outW, outH);
      SDL_Rect clip{b.x0, b.y0, b.x1 - b.x0, b.y1 - b.y0};
      SDL_RenderSetClipRect(renderer_, &clip);
      SDL_RenderCopy(renderer_, target_, nullptr, nullptr);
      SDL_RenderSetClipRect(renderer_, nullptr);
      ok = SDL_RenderReadPixels(renderer_, nullptr, SDL_PIXELFORMAT_ARGB8888, got.data(), pitch) == 0 && got == want;
    }
    // Whatever the answer, the window ends showing the frame.
    SDL_RenderCopy(renderer_, target_, nullptr, nullptr);
    SDL_RenderPresent(renderer_);
    return ok;
  }

  bool Resize() {
    int h = std::max(1, static_cast<int>(std::lround(static_cast<double>(kLogicalWidth) * windowH_ / windowW_)));
    if ((target_ || direct_) && h == logicalH_) return true;
    logicalW_ = kLogicalWidth;
    logicalH_ = h;
    if (target_) SDL_DestroyTexture(target_);
    target_ = nullptr;
    if (scene_) scene_->Invalidate();
    Screen::SetSize(logicalW_, logicalH_);
    // An off-screen surface of the logical size needs no frame texture.
    direct_ = surface_ && surface_->w == logicalW_ && surface_->h == logicalH_;
    if (direct_) return true;
    Uint32 format = offscreen_ ? SDL_PIXELFORMAT_RGB888 : SDL_PIXELFORMAT_ARGB8888;
    target_ = SDL_CreateTexture(renderer_, format, SDL_TEXTUREACCESS_TARGET, logicalW_, logicalH_);
    // Every pixel of the frame is opaque (it starts as an opaque clear and everything is drawn over
    // it), so it is copied to the window, not blended over it: the same picture, less work.
    if (target_) SDL_SetTextureBlendMode(target_, SDL_BLENDMODE_NONE);
    return target_ != nullptr;
  }

  SDL_Window* window_ = nullptr;
  SDL_Surface* surface_ = nullptr;
  SDL_Renderer* renderer_ = nullptr;
  SDL_Texture* target_ = nullptr;
  std::unique_ptr<SdlSceneRenderer> scene_;
  std::unique_ptr<AudioOutput> audio_;
  bool offscreen_ = false, minimised_ = false, drawn_ = false;
  bool exposed_ = false;  // the window must be shown again even if the frame did not change
  // Showing only what changed: whether this renderer's clipped copy gives the whole copy's pixels,
  // whether the window was shown to keep what was presented last, and since when it was left alone.
  ClipExact clippedCopyExact_ = ClipExact::Never;
  bool keptProven_ = false, probeDone_ = false;
  int framesSinceDisturbed_ = 0;
  int outW_ = 0, outH_ = 0;  // the window's pixels, 0 until asked again (WindowPixels)
  Uint64 lastWhole_ = 0;
  // Frames without a resize or an expose before the window is tried (a resize by dragging sends a
  // stream of them), and the longest stretch of partial presents.
  static constexpr int kSettleFrames = 20;
  static constexpr Uint64 kWholeEveryMs = 10000;
  bool direct_ = false;  // drawing straight onto the off-screen surface
  bool sdlReady_ = false;
  int windowW_ = kLogicalWidth, windowH_ = kLogicalHeight;
  int logicalW_ = kLogicalWidth, logicalH_ = kLogicalHeight;
  Uint64 last_ = 0;
};

}  // namespace

std::unique_ptr<Backend> CreateSdlBackend(const AppOptions& options, std::string* error) {
  std::string ignored;
  if (!error) error = &ignored;
  const char* driver = std::getenv("SDL_VIDEODRIVER");
  bool named = driver && *driver;
  const char* display = std::getenv("DISPLAY");
  const char* wayland = std::getenv("WAYLAND_DISPLAY");
  if (!named && !(display && *display) && !(wayland && *wayland)) {
    *error = "no display available (DISPLAY is not set); run with --headless, or set SDL_VIDEODRIVER=offscreen "
             "to draw frames without a window";
    return nullptr;
  }
  auto backend = std::make_unique<SdlBackend>();
  if (!backend->Open(options, error)) return nullptr;
  return backend;
}

}  // namespace engine
