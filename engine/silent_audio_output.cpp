// The silent sound output: no device, the same source state as a real one, and a record of every
// play so that tests can check what the game asked to hear.
#include <algorithm>
#include <cstdint>
#include <fstream>
#include <iterator>
#include <string>

#include "engine/audio_output.h"
#include "engine/log.h"

namespace engine {
namespace {

// Keeps only the path and a length; no samples are held.
class SilentClip : public AudioClip {
 public:
  SilentClip(std::string path, float length) : path_(std::move(path)), length_(length) {}
  const std::string& Path() const override { return path_; }
  float LengthSeconds() const override { return length_; }

 private:
  std::string path_;
  float length_;
};

class SilentSource;

// Shared by the output and its sources, so either may be destroyed first.
struct SilentState {
  // Only ever counts up, so an index in the play record stays tied to one source even after that
  // source is destroyed.
  int nextIndex = 0;
  // Non-owning pointers: a source adds itself in its constructor and erases itself in its
  // destructor.
  std::vector<SilentSource*> sources;
  std::vector<PlayedSound> played;
};

class SilentSource : public AudioSource {
 public:
  SilentSource(std::shared_ptr<SilentState> state, int index) : state_(std::move(state)), index_(index) {
    state_->sources.push_back(this);
  }
  ~SilentSource() override { std::erase(state_->sources, this); }
  void SetClip(std::shared_ptr<AudioClip> clip) override {
    // Resets the elapsed time, so the new clip is not measured against the old one's progress; the
    // source stays stopped until Play.
    Stop();
    clip_ = std::move(clip);
  }
  AudioClip* Clip() const override { return clip_.get(); }
  void Play() override;
  void PlayOneShot(std::shared_ptr<AudioClip> clip, float volumeScale) override;
  void Pause() override {
    if (playing_) paused_ = true;
  }
  void UnPause() override { paused_ = false; }
  void Stop() override {
    playing_ = false;
    paused_ = false;
    elapsed_ = 0;
  }
  bool IsPlaying() const override { return playing_ && !paused_; }
  void SetMute(bool mute) override { mute_ = mute; }
  bool Mute() const override { return mute_; }
  void SetLoop(bool loop) override { loop_ = loop; }
  bool Loop() const override { return loop_; }
  void SetVolume(float volume) override { volume_ = std::clamp(volume, 0.0f, 1.0f); }
  float Volume() const override { return volume_; }
  void SetPitch(float pitch) override { pitch_ = pitch; }
  float Pitch() const override { return pitch_; }

  // Ends the main clip once its (pitch-scaled) length has passed, as a device would.
  void Advance(float seconds) {
    // A looping clip does not end by itself, and without a clip there is no length to compare
    // with.
    if (!playing_ || paused_ || loop_ || !clip_) return;
    // At pitch 2 a 3 s clip ends after 1.5 s. The floor of 0.01 keeps time moving forward at zero
    // or negative pitch.
    elapsed_ += seconds * std::max(pitch_, 0.01f);
    if (elapsed_ >= clip_->LengthSeconds()) Stop();
  }

 private:
  std::shared_ptr<SilentState> state_;
  int index_;
  std::shared_ptr<AudioClip> clip_;
  bool playing_ = false, paused_ = false, mute_ = false, loop_ = false;
  float volume_ = 1, pitch_ = 1, elapsed_ = 0;
};

// Length of an Ogg Vorbis file: the last page's granule position (samples) over the rate of the
// identification header; 0 when it is not one.
float OggLength(std::ifstream& in) {
  // WavLength has already read from this stream and may have failed at its end; without clearing
  // the flags the seek would fail too.
  in.clear();
  in.seekg(0);
  std::string data((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  if (data.compare(0, 4, "OggS") != 0) return 0;
  // Reads little-endian, highest byte first: 44 AC 00 00 gives 0xAC44 = 44100. The bounds are
  // checked before each call.
  auto le = [&](size_t at, int bytes) {
    uint64_t v = 0;
    for (int i = bytes - 1; i >= 0; --i) v = (v << 8) | static_cast<unsigned char>(data[at + i]);
    return v;
  };
  size_t id = data.find("\x01vorbis");
  // The 7-byte marker is followed by a 4-byte version and a 1-byte channel count, so the rate
  // occupies offsets 12 to 15.
  if (id == std::string::npos || id + 16 > data.size()) return 0;
  auto rate = static_cast<uint32_t>(le(id + 12, 4));
  size_t last = data.rfind("OggS");
  if (rate == 0 || last == std::string::npos || last + 14 > data.size()) return 0;
  // The granule position is the 8 bytes at offset 6 of the page, hence the check for 14 bytes.
  // 88200 samples at 44100 Hz give 2 s.
  return static_cast<float>(static_cast<double>(le(last + 6, 8)) / rate);
}

// Length of a PCM WAV from its header; 0 when the file is something else.
float WavLength(std::ifstream& in) {
  char riff[12];
  if (!in.read(riff, 12) || std::string(riff, 4) != "RIFF" || std::string(riff + 8, 4) != "WAVE") return 0;
  unsigned byteRate = 0;
  char header[8];
  // Walks the chunks in file order; "fmt " has to come before "data" for the byte rate to be
  // known.
  while (in.read(header, 8)) {
    unsigned size = static_cast<unsigned char>(header[4]) | static_cast<unsigned char>(header[5]) << 8 |
                    static_cast<unsigned char>(header[6]) << 16 | static_cast<unsigned>(static_cast<unsigned char>(header[7])) << 24;
    std::string id(header, 4);
    if (id == "fmt ") {
      char fmt[16];
      if (size < 16 || !in.read(fmt, 16)) return 0;
      byteRate = static_cast<unsigned char>(fmt[8]) | static_cast<unsigned char>(fmt[9]) << 8 |
                 static_cast<unsigned char>(fmt[10]) << 16 | static_cast<unsigned>(static_cast<unsigned char>(fmt[11])) << 24;
      // Skips what is left of the chunk, plus the pad byte that RIFF puts after an odd size: a
      // size of 18 skips 2 more bytes.
      in.seekg(size - 16 + (size & 1), std::ios::cur);
    } else if (id == "data") {
      // Uses the declared size without reading the samples: 176400 bytes at 88200 bytes per second
      // give 2 s.
      return byteRate ? static_cast<float>(size) / static_cast<float>(byteRate) : 0;
    } else {
      in.seekg(size + (size & 1), std::ios::cur);
    }
  }
  return 0;
}

class SilentOutput : public AudioOutput {
 public:
  std::shared_ptr<AudioClip> LoadClip(const std::string& filePath) override {
    std::ifstream in(filePath, std::ios::binary);
    if (!in) {
      Log::W("Audio clip not found: {0}", filePath);
      return nullptr;
    }
    float length = WavLength(in);
    if (length <= 0) length = OggLength(in);
    // A clip of unknown length "plays" until it is stopped.
    return std::make_shared<SilentClip>(filePath, length > 0 ? length : 1e9f);
  }
  std::unique_ptr<AudioSource> CreateSource() override {
    return std::make_unique<SilentSource>(state_, state_->nextIndex++);
  }
  void Update(float realDeltaSeconds) override {
    // Advance at most stops a source and calls no game code, so the list does not change during
    // this loop.
    for (SilentSource* s : state_->sources) s->Advance(realDeltaSeconds);
  }
  bool IsSilent() const override { return true; }
  const std::vector<PlayedSound>& Played() const override { return state_->played; }
  void ClearPlayed() override { state_->played.clear(); }

 private:
  std::shared_ptr<SilentState> state_ = std::make_shared<SilentState>();
};

// Restarts from zero even when already playing or paused, and each call with a clip adds a record.
// A muted source is recorded with volume 0.
void SilentSource::Play() {
  if (!clip_) return;
  playing_ = true;
  paused_ = false;
  elapsed_ = 0;
  state_->played.push_back(PlayedSound{clip_->Path(), index_, mute_ ? 0.0f : volume_, pitch_, loop_, false});
}

// Leaves the main clip and IsPlaying as they are; the sound is recorded but its end is not
// tracked. Volume 0.5 with scale 3 is clamped and recorded as 1.
void SilentSource::PlayOneShot(std::shared_ptr<AudioClip> clip, float volumeScale) {
  if (!clip) return;
  float v = mute_ ? 0.0f : std::clamp(volume_ * volumeScale, 0.0f, 1.0f);
  state_->played.push_back(PlayedSound{clip->Path(), index_, v, pitch_, false, true});
}

}  // namespace

std::unique_ptr<AudioOutput> CreateSilentAudioOutput() { return std::make_unique<SilentOutput>(); }

}  // namespace engine
