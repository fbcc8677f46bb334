#pragma once
// Sound output: clips loaded by path, and sources that play them. A source plays one clip at a time
// (or many one-shots over it) with its own volume, pitch, loop and mute.
// The silent output (no device, --headless, tests) keeps the same state and records what was played.
#include <memory>
#include <string>
#include <vector>

namespace engine {

class AudioClip {
 public:
  virtual ~AudioClip() = default;
  virtual const std::string& Path() const = 0;
  virtual float LengthSeconds() const = 0;
};

class AudioSource {
 public:
  virtual ~AudioSource() = default;
  virtual void SetClip(std::shared_ptr<AudioClip> clip) = 0;
  virtual AudioClip* Clip() const = 0;
  virtual void Play() = 0;  // from the start of the clip
  virtual void PlayOneShot(std::shared_ptr<AudioClip> clip, float volumeScale = 1.0f) = 0;
  virtual void Pause() = 0;
  virtual void UnPause() = 0;
  virtual void Stop() = 0;
  virtual bool IsPlaying() const = 0;
  virtual void SetMute(bool mute) = 0;
  virtual bool Mute() const = 0;
  virtual void SetLoop(bool loop) = 0;
  virtual bool Loop() const = 0;
  virtual void SetVolume(float volume) = 0;  // clamped to [0, 1]
  virtual float Volume() const = 0;
  virtual void SetPitch(float pitch) = 0;
  virtual float Pitch() const = 0;
};

// One entry of what a silent output was asked to play.
struct PlayedSound {
  std::string clip;    // the clip's path
  int source = -1;     // index of the source in creation order
  float volume = 1;    // effective volume (source volume times one-shot scale; 0 when muted)
  float pitch = 1;
  bool loop = false;
  bool oneShot = false;
};

class AudioOutput {
 public:
  virtual ~AudioOutput() = default;
  // Loads a WAV or OGG file; null (and one log line) when it can't be read.
  virtual std::shared_ptr<AudioClip> LoadClip(const std::string& filePath) = 0;
  virtual std::unique_ptr<AudioSource> CreateSource() = 0;
  // Called once per frame (ends finished voices, advances what needs advancing).
  virtual void Update(float realDeltaSeconds) = 0;
  virtual bool IsSilent() const = 0;
  // What was played, in order (silent output only; a real device may return an empty list).
  virtual const std::vector<PlayedSound>& Played() const = 0;
  virtual void ClearPlayed() = 0;
};

// The silent output: no device, the same state, a record of every play.
std::unique_ptr<AudioOutput> CreateSilentAudioOutput();

}  // namespace engine
