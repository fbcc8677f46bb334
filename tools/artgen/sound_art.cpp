/*
 * Renders the music and the one-shot effects to sample arrays by adding notes and noise to a
 * Synth. Make() walks Names(), sends "bg1" to Music() and the other names to Effect(), where each
 * branch mixes sounds into its own Synth and ends with Finish(). Music() uses a circular Synth and
 * skips Finish(), because faded edges would put a dip at the loop point. Where reverb is used it
 * comes before the level is set, since the echoes change the peak.
 */
#include "tools/artgen/sound_art.h"

#include <algorithm>
#include <cstdint>

#include "tools/artgen/synth.h"

namespace {

// Seeded generator for the melody and the crackles: the same notes on every run.
class Dice {
 public:
  explicit Dice(std::uint32_t seed) : state_(seed) {}
  int Below(int n) {
    // The state wraps modulo 2^32. The low bits of such a generator repeat after short cycles, so
    // eight of them are dropped before the remainder is taken; n must be positive.
    state_ = state_ * 1664525u + 1013904223u;
    return static_cast<int>((state_ >> 8) % static_cast<std::uint32_t>(n));
  }
  // Twenty bits fit a float exactly, so the result lies in [0, 1) and never rounds up to 1.
  float Unit() { return Below(1 << 20) / static_cast<float>(1 << 20); }

 private:
  std::uint32_t state_;
};

// Fading after normalising can only lower samples, so the peak never ends up above the requested
// value.
std::vector<float> Finish(Synth& s, float peak) {
  s.Normalize(peak);
  s.FadeEdges(0.003f);
  return s.Samples();
}

}  // namespace

const std::vector<std::string>& SoundArt::Names() {
  static const std::vector<std::string> names = {"bg1",       "choose",    "eliminate", "brick", "pair",
                                                 "win",       "star",      "failed",    "firework1",
                                                 "firework2", "rate",      "get",       "menuclick"};
  return names;
}

SoundClip SoundArt::Music() {
  const double beat = 0.8;  // 75 beats a minute
  const double bar = 4 * beat;
  // The length has to equal the twenty bars: 20 * 4 * 0.8 s = 64 s. A new tempo or bar count needs
  // a matching kMusicSeconds, or the loop breaks.
  Synth s(kMusicRate, kMusicSeconds, /*circular=*/true);
  // D major pentatonic; five chords of four bars each fill the twenty bars.
  const int scale[] = {62, 64, 66, 69, 71};
  struct Chord {
    int root;
    // Upper chord tones, not strictly a third and a fifth: 43, 62, 67 is G, D, G.
    int third, fifth;
  };
  const Chord chords[] = {{50, 66, 69}, {47, 62, 66}, {52, 67, 71}, {43, 62, 67}, {45, 64, 69}};
  Dice dice(20240611u);
  int degree = 10;  // index into the pentatonic scale over several octaves
  // Five degrees make an octave: degree 10 gives 62 + 24 - 12 = 74. A negative d would index
  // outside the scale.
  auto pitchOf = [&](int d) { return scale[d % 5] + 12 * (d / 5) - 12; };
  // Note starts in beats within the bar; -1 ends a shorter pattern.
  const double patterns[][4] = {{0, 1, 2, 3}, {0, 1.5, 2, 3}, {0, 2, 2.5, -1}, {0, 1, 3, -1}, {0, 0.5, 1, 2}};
  for (int b = 0; b < 20; ++b) {
    const Chord& c = chords[b / 4];
    double t0 = b * bar;
    // In bar 0 the pads begin at -0.4 s, which the circular buffer wraps to 63.6 s.
    if (b % 4 == 0) {
      // Pads start a little early and overlap the next chord, so changes blend.
      for (int note : {c.root + 12, c.third, c.fifth}) s.Pad(t0 - 0.4, 4 * bar + 0.8, Synth::Midi(note), 0.05f);
      s.Bell(t0, Synth::Midi(c.fifth + 12), 0.05f, 3.0f, 2.0f, 1.2f);
    }
    s.Pluck(t0, Synth::Midi(c.root - 12 + 12), 0.22f, 3.0f);
    s.Pluck(t0 + 2 * beat, Synth::Midi(c.root + 7), 0.12f, 2.0f);
    if (b % 4 == 3) {
      // End of a phrase: one long note on a chord tone.
      s.Pluck(t0, Synth::Midi(c.fifth + 12), 0.16f, 3.2f);
      continue;
    }
    const double* pattern = patterns[dice.Below(5)];
    for (int i = 0; i < 4 && pattern[i] >= 0; ++i) {
      degree += dice.Below(5) - 2;
      // Random steps of -2 to 2 are held between degree 8 (MIDI 69) and degree 15 (MIDI 86).
      degree = std::clamp(degree, 8, 15);
      s.Pluck(t0 + pattern[i] * beat, Synth::Midi(static_cast<float>(pitchOf(degree))), 0.15f + 0.04f * dice.Unit(), 2.4f);
    }
  }
  s.Reverb(0.35f, 2.2f);
  s.Normalize(0.5f);
  return {"bg1", kMusicRate, s.Samples()};
}

// The clip length in each branch must leave room for the last note and its reverb, because a Synth
// that is not circular drops what runs past the end.
SoundClip SoundArt::Effect(const std::string& name) {
  const int r = kEffectRate;
  if (name == "choose") {
    Synth s(r, 0.3);
    s.Pluck(0, 880, 0.5f, 0.28f);
    s.Pluck(0, 1320, 0.15f, 0.2f);
    s.Noise(0, 0.03, 0.3f, 3000, 2, 80);
    return {name, r, Finish(s, 0.6f)};
  }
  if (name == "menuclick") {
    Synth s(r, 0.09);
    s.Noise(0, 0.05, 0.6f, 2500, 3, 120);
    s.Sweep(0, 0.06, 1400, 900, 0.4f);
    return {name, r, Finish(s, 0.55f)};
  }
  if (name == "eliminate") {
    Synth s(r, 0.5);
    const float centres[] = {600, 1100, 1900, 3200, 4800};
    // Five overlapping bursts climb in pitch, 45 ms apart; the last runs from 0.18 to 0.48 s,
    // inside the 0.5 s clip.
    for (int i = 0; i < 5; ++i) s.Noise(i * 0.045, 0.3, 0.5f, centres[i], 1.5f, 9, 0.04f);
    s.Sweep(0, 0.4, 380, 1500, 0.25f, 0.05f);
    s.LowPass(6000);
    s.Reverb(0.2f, 0.6f);
    return {name, r, Finish(s, 0.65f)};
  }
  if (name == "brick") {
    Synth s(r, 0.28);
    s.Noise(0, 0.12, 0.9f, 1800, 4, 60);
    s.Noise(0, 0.08, 0.5f, 3600, 6, 90);
    // Ratios 2.76 and 5.4 are not whole multiples, so this knocks like a solid object instead of
    // sounding a clear note.
    s.Tone(0, 0.18, 520, 0.35f, {{1, 1.0f, 40}, {2.76f, 0.5f, 60}, {5.4f, 0.25f, 90}}, 0.001f, 0.02f);
    s.Reverb(0.15f, 0.4f);
    return {name, r, Finish(s, 0.75f)};
  }
  if (name == "pair") {
    Synth s(r, 0.9);
    s.Bell(0, 1318.5f, 0.5f, 0.6f, 2.0f, 1.2f);
    s.Bell(0.12, 1975.5f, 0.45f, 0.7f, 2.0f, 1.2f);
    s.Reverb(0.25f, 0.8f);
    return {name, r, Finish(s, 0.6f)};
  }
  if (name == "win") {
    Synth s(r, 2.4);
    const int notes[] = {74, 76, 78, 81, 83, 86};
    for (int i = 0; i < 6; ++i) s.Pluck(i * 0.09, Synth::Midi(static_cast<float>(notes[i])), 0.4f, 1.2f);
    for (int n : {86, 90, 93}) s.Bell(0.6, Synth::Midi(static_cast<float>(n)), 0.25f, 1.6f, 2.0f, 1.5f);
    s.Pluck(0.6, Synth::Midi(50), 0.4f, 1.6f);
    s.Reverb(0.3f, 1.2f);
    return {name, r, Finish(s, 0.75f)};
  }
  if (name == "star") {
    Synth s(r, 0.9);
    s.Bell(0, 1760, 0.5f, 0.75f, 3.5f, 1.6f);
    s.Sweep(0.02, 0.3, 2000, 4200, 0.1f);
    s.Reverb(0.2f, 0.7f);
    return {name, r, Finish(s, 0.65f)};
  }
  if (name == "failed") {
    Synth s(r, 0.8);
    const std::vector<Synth::Partial> soft = {{1, 1.0f, 3}, {2, 0.3f, 5}, {3, 0.1f, 8}};
    s.Tone(0, 0.3, Synth::Midi(62), 0.4f, soft, 0.01f, 0.15f);
    s.Tone(0.28, 0.45, Synth::Midi(57), 0.45f, soft, 0.01f, 0.3f, 0.004f, 5.0f);
    s.Reverb(0.2f, 0.6f);
    return {name, r, Finish(s, 0.55f)};
  }
  if (name == "firework1") {
    Synth s(r, 1.7);
    s.Sweep(0, 0.6, 600, 2400, 0.25f, 0.05f);
    s.Noise(0.62, 1.0, 1.0f, 150, 0.7f, 6);
    s.Noise(0.62, 0.8, 0.5f, 900, 1.0f, 10);
    s.LowPass(3500);
    s.Reverb(0.3f, 1.0f);
    return {name, r, Finish(s, 0.75f)};
  }
  if (name == "firework2") {
    Synth s(r, 1.5);
    Dice dice(77u);
    s.Noise(0, 0.8, 0.8f, 200, 0.8f, 8);
    // Forty short crackles start between 0.05 and 1.05 s, centred between 2000 and 6000 Hz.
    for (int i = 0; i < 40; ++i)
      s.Noise(0.05 + dice.Unit() * 1.0, 0.04, 0.3f + 0.4f * dice.Unit(), 2000 + 4000 * dice.Unit(), 3, 200, 0.001f);
    s.Reverb(0.3f, 1.0f);
    return {name, r, Finish(s, 0.7f)};
  }
  if (name == "rate") {
    Synth s(r, 0.55);
    s.Sweep(0, 0.2, 1200, 3000, 0.3f);
    s.Bell(0.08, 2637, 0.25f, 0.4f, 2.0f, 1.0f);
    s.Reverb(0.2f, 0.5f);
    return {name, r, Finish(s, 0.55f)};
  }
  if (name == "get") {
    Synth s(r, 0.55);
    const std::vector<Synth::Partial> coin = {{1, 1.0f, 8}, {2, 0.5f, 10}, {3, 0.3f, 14}};
    s.Tone(0, 0.09, 987.8f, 0.45f, coin, 0.002f, 0.01f);
    s.Tone(0.08, 0.4, 1318.5f, 0.45f, coin, 0.002f, 0.2f);
    s.Reverb(0.15f, 0.5f);
    return {name, r, Finish(s, 0.6f)};
  }
  // Unknown names end here, and so does "bg1", which has no branch above.
  return {name, r, {}};
}

std::vector<SoundClip> SoundArt::Make() {
  std::vector<SoundClip> out;
  for (const std::string& name : Names()) out.push_back(name == "bg1" ? Music() : Effect(name));
  return out;
}
