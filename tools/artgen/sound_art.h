#pragma once
// Every sound and the music of the game, synthesised: "bg1" is a calm 64-second pentatonic loop
// (plucked melody, pads, bass and bells) made on a circular buffer so it loops without a seam; the
// effects are short one-shots.
#include <string>
#include <vector>

struct SoundClip {
  std::string name;  // the name the game plays it by; the file is "Sounds/<name>.wav"
  int rate;
  std::vector<float> samples;
};

class SoundArt {
 public:
  static constexpr int kMusicRate = 22050;
  static constexpr int kEffectRate = 44100;
  static constexpr double kMusicSeconds = 64.0;

  static const std::vector<std::string>& Names();
  static std::vector<SoundClip> Make();
  static SoundClip Music();
  // One effect by name; empty samples for an unknown name.
  static SoundClip Effect(const std::string& name);
};
