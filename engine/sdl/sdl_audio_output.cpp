// Sound output over SDL_mixer: every voice is a mixer channel; a source owns the channel of its main
// clip and the channels of its one-shots, so pause, stop, mute and volume reach all of them.
#include "engine/sdl/sdl_audio_output.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <map>
#include <vector>

#include "engine/audio_output.h"
#include "engine/log.h"

namespace engine {
namespace {

constexpr int kChannels = 32;
constexpr int kFrequency = 44100;

struct DeviceFormat {
  int frequency = kFrequency;
  int channels = 2;
};

// A loaded clip in the device's format (signed 16-bit samples), with copies at other pitches.
//
// Pitch: SDL_mixer plays a chunk at the device rate only, so a pitch p is realised by resampling the
// clip once into a copy p times shorter (linear interpolation between neighbouring sample frames) and
// playing that copy. Speed and pitch change together, as a changed playback rate would. Copies are
// cached per clip for pitches rounded to 1/100 and live as long as the clip.
class SdlClip : public AudioClip {
 public:
  SdlClip(std::string path, Mix_Chunk* chunk, DeviceFormat format)
      : path_(std::move(path)), chunk_(chunk), format_(format) {}
  ~SdlClip() override {
    for (auto& [key, copy] : pitched_) Mix_FreeChunk(copy);
    Mix_FreeChunk(chunk_);
  }
  const std::string& Path() const override { return path_; }
  float LengthSeconds() const override {
    return static_cast<float>(Frames(chunk_)) / static_cast<float>(format_.frequency);
  }

  Mix_Chunk* ChunkAt(float pitch) {
    int key = static_cast<int>(std::lround(pitch * 100));
    if (key <= 0) key = 1;
    if (key == 100) return chunk_;
    auto it = pitched_.find(key);
    if (it != pitched_.end()) return it->second;
    Mix_Chunk* copy = Resample(static_cast<float>(key) / 100.0f);
    if (!copy) return chunk_;
    pitched_[key] = copy;
    return copy;
  }

 private:
  Uint32 Frames(const Mix_Chunk* chunk) const {
    return chunk->alen / static_cast<Uint32>(sizeof(Sint16) * format_.channels);
  }

  Mix_Chunk* Resample(float pitch) const {
    const int ch = format_.channels;
    const Uint32 frames = Frames(chunk_);
    if (frames < 2) return nullptr;
    const auto outFrames = static_cast<Uint32>(static_cast<double>(frames) / pitch);
    if (outFrames == 0) return nullptr;
    auto* out = static_cast<Mix_Chunk*>(SDL_malloc(sizeof(Mix_Chunk)));
    auto* samples = static_cast<Sint16*>(SDL_malloc(static_cast<size_t>(outFrames) * ch * sizeof(Sint16)));
    if (!out || !samples) {
      SDL_free(out);
      SDL_free(samples);
      return nullptr;
    }
    const auto* in = reinterpret_cast<const Sint16*>(chunk_->abuf);
    for (Uint32 i = 0; i < outFrames; ++i) {
      double pos = static_cast<double>(i) * pitch;
      auto i0 = static_cast<Uint32>(pos);
      if (i0 >= frames - 1) i0 = frames - 2;
      double t = std::min(1.0, pos - i0);
      for (int c = 0; c < ch; ++c) {
        double a = in[i0 * ch + c], b = in[(i0 + 1) * ch + c];
        samples[i * ch + c] = static_cast<Sint16>(std::lround(a + (b - a) * t));
      }
    }
    out->allocated = 1;  // Mix_FreeChunk frees the buffer too
    out->abuf = reinterpret_cast<Uint8*>(samples);
    out->alen = outFrames * ch * static_cast<Uint32>(sizeof(Sint16));
    out->volume = MIX_MAX_VOLUME;
    return out;
  }

  std::string path_;
  Mix_Chunk* chunk_;
  DeviceFormat format_;
  std::map<int, Mix_Chunk*> pitched_;
};

class SdlSource;

struct Voice {
  SdlSource* owner = nullptr;
  bool main = false;
  float volumeScale = 1;  // one-shot scale
  std::shared_ptr<AudioClip> clip;  // keeps the chunk alive while it plays
};

// Shared by the output and its sources; the device stays open while any of them lives.
struct Mixer {
  DeviceFormat format;
  Voice voices[kChannels];
  std::vector<PlayedSound> played;
  int nextSource = 0;
  ~Mixer() {
    Mix_HaltChannel(-1);
    for (Voice& v : voices) v.clip.reset();
    Mix_CloseAudio();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
  }
};

class SdlSource : public AudioSource {
 public:
  SdlSource(std::shared_ptr<Mixer> mixer, int index) : mixer_(std::move(mixer)), index_(index) {}
  ~SdlSource() override { HaltAll(); }

  void SetClip(std::shared_ptr<AudioClip> clip) override {
    StopMain();
    paused_ = false;
    clip_ = std::move(clip);
  }
  AudioClip* Clip() const override { return clip_.get(); }

  void Play() override {
    StopMain();
    if (!clip_) return;
    // Playing again ends a pause: the new start must be heard.
    paused_ = false;
    if (!StartMain()) return;
    mixer_->played.push_back({clip_->Path(), index_, mute_ ? 0.0f : volume_, pitch_, loop_, false});
  }

  void PlayOneShot(std::shared_ptr<AudioClip> clip, float volumeScale) override {
    if (!clip) return;
    int channel = Start(clip, 0);
    if (channel < 0) return;
    mixer_->voices[channel] = {this, false, volumeScale, clip};
    ApplyVolume(channel);
    float v = mute_ ? 0.0f : std::clamp(volume_ * volumeScale, 0.0f, 1.0f);
    mixer_->played.push_back({clip->Path(), index_, v, pitch_, false, true});
  }

  void Pause() override {
    ForOwn([](int c) { Mix_Pause(c); });
    if (!paused_) pausedAt_ = SDL_GetTicks();
    paused_ = true;
  }
  void UnPause() override {
    ForOwn([](int c) { Mix_Resume(c); });
    if (paused_) pausedMs_ += SDL_GetTicks() - pausedAt_;
    paused_ = false;
  }
  void Stop() override {
    HaltAll();
    paused_ = false;
  }
  bool IsPlaying() const override { return OwnsMain() && Mix_Playing(mainChannel_) && !Mix_Paused(mainChannel_); }

  void SetMute(bool mute) override {
    mute_ = mute;
    ForOwn([this](int c) { ApplyVolume(c); });
  }
  bool Mute() const override { return mute_; }
  // SDL_mixer fixes a channel's loop count when it starts, and callers set the flag right after
  // Play: a playing main clip that is to loop starts over looping (unheard in the frame of its
  // start); one that is to stop looping ends after the pass it is in.
  void SetLoop(bool loop) override {
    if (loop == loop_) return;
    loop_ = loop;
    if (!OwnsMain() || !Mix_Playing(mainChannel_)) return;
    if (loop) {
      StopMain();
      StartMain();
    } else if (mainLengthMs_ > 0) {
      Uint32 now = paused_ ? pausedAt_ : SDL_GetTicks();
      Uint32 into = (now - mainStartMs_ - pausedMs_) % mainLengthMs_;
      Mix_ExpireChannel(mainChannel_, static_cast<int>(std::max<Uint32>(1, mainLengthMs_ - into)));
    }
  }
  bool Loop() const override { return loop_; }
  void SetVolume(float volume) override {
    volume_ = std::clamp(volume, 0.0f, 1.0f);
    ForOwn([this](int c) { ApplyVolume(c); });
  }
  float Volume() const override { return volume_; }
  void SetPitch(float pitch) override { pitch_ = pitch; }  // applies from the next play
  float Pitch() const override { return pitch_; }

 private:
  // Starts the main clip with the current loop flag; false when no channel was free.
  bool StartMain() {
    int channel = Start(clip_, loop_ ? -1 : 0);
    if (channel < 0) return false;
    mixer_->voices[channel] = {this, true, 1.0f, clip_};
    mainChannel_ = channel;
    ApplyVolume(channel);
    const Mix_Chunk* chunk = Mix_GetChunk(channel);
    const auto bytesPerSecond = static_cast<Uint64>(mixer_->format.frequency) * mixer_->format.channels * sizeof(Sint16);
    mainLengthMs_ = chunk && bytesPerSecond ? static_cast<Uint32>(static_cast<Uint64>(chunk->alen) * 1000 / bytesPerSecond) : 0;
    mainStartMs_ = paused_ ? pausedAt_ : SDL_GetTicks();
    pausedMs_ = 0;
    return true;
  }

  int Start(const std::shared_ptr<AudioClip>& clip, int loops) {
    auto* sdlClip = static_cast<SdlClip*>(clip.get());
    int channel = Mix_PlayChannel(-1, sdlClip->ChunkAt(pitch_), loops);
    if (channel < 0 || channel >= kChannels) {
      Log::W("Audio: no free channel for {0}", clip->Path());
      if (channel >= 0) Mix_HaltChannel(channel);
      return -1;
    }
    // The channel may have been taken from a voice that had just finished.
    Voice& old = mixer_->voices[channel];
    if (old.owner && old.owner != this && old.main) old.owner->mainChannel_ = -1;
    if (old.owner == this && old.main) mainChannel_ = -1;
    if (paused_) Mix_Pause(channel);
    return channel;
  }
  void ApplyVolume(int channel) {
    float v = mute_ ? 0.0f : volume_ * mixer_->voices[channel].volumeScale;
    Mix_Volume(channel, static_cast<int>(std::lround(std::clamp(v, 0.0f, 1.0f) * MIX_MAX_VOLUME)));
  }
  bool OwnsMain() const {
    return mainChannel_ >= 0 && mixer_->voices[mainChannel_].owner == this && mixer_->voices[mainChannel_].main;
  }
  template <class F>
  void ForOwn(F f) {
    for (int c = 0; c < kChannels; ++c)
      if (mixer_->voices[c].owner == this) f(c);
  }
  void StopMain() {
    if (OwnsMain()) {
      Mix_HaltChannel(mainChannel_);
      mixer_->voices[mainChannel_] = {};
    }
    mainChannel_ = -1;
  }
  void HaltAll() {
    ForOwn([this](int c) {
      Mix_HaltChannel(c);
      mixer_->voices[c] = {};
    });
    mainChannel_ = -1;
  }

  std::shared_ptr<Mixer> mixer_;
  int index_;
  std::shared_ptr<AudioClip> clip_;
  int mainChannel_ = -1;
  bool paused_ = false, mute_ = false, loop_ = false;
  float volume_ = 1, pitch_ = 1;
  // Where the main clip is in its pass: when it started, its length, time spent paused since.
  Uint32 mainStartMs_ = 0, mainLengthMs_ = 0, pausedAt_ = 0, pausedMs_ = 0;
};

class SdlAudioOutput : public AudioOutput {
 public:
  explicit SdlAudioOutput(std::shared_ptr<Mixer> mixer) : mixer_(std::move(mixer)) {}

  std::shared_ptr<AudioClip> LoadClip(const std::string& filePath) override {
    Mix_Chunk* chunk = Mix_LoadWAV(filePath.c_str());
    if (!chunk) {
      Log::W("Audio clip could not be read: {0} ({1})", filePath, Mix_GetError());
      return nullptr;
    }
    return std::make_shared<SdlClip>(filePath, chunk, mixer_->format);
  }
  std::unique_ptr<AudioSource> CreateSource() override {
    return std::make_unique<SdlSource>(mixer_, mixer_->nextSource++);
  }
  void Update(float) override {
    // Release finished voices (and the clips they kept alive).
    for (int c = 0; c < kChannels; ++c)
      if (mixer_->voices[c].owner && !Mix_Playing(c)) mixer_->voices[c] = {};
  }
  bool IsSilent() const override { return false; }
  const std::vector<PlayedSound>& Played() const override { return mixer_->played; }
  void ClearPlayed() override { mixer_->played.clear(); }

 private:
  std::shared_ptr<Mixer> mixer_;
};

}  // namespace

std::unique_ptr<AudioOutput> CreateSdlAudioOutput() {
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
    Log::W("No sound device ({0}); playing silently", SDL_GetError());
    return nullptr;
  }
  Mix_Init(MIX_INIT_OGG);
  // No format changes allowed: the pitch resampler relies on 16-bit samples.
  if (Mix_OpenAudioDevice(kFrequency, AUDIO_S16SYS, 2, 1024, nullptr, 0) != 0) {
    Log::W("No sound device ({0}); playing silently", Mix_GetError());
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    return nullptr;
  }
  auto mixer = std::make_shared<Mixer>();
  Uint16 format = 0;
  Mix_QuerySpec(&mixer->format.frequency, &format, &mixer->format.channels);
  Mix_AllocateChannels(kChannels);
  return std::make_unique<SdlAudioOutput>(std::move(mixer));
}

}  // namespace engine
