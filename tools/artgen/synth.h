#pragma once
// A small offline synthesiser: notes made of decaying partials, FM bells, filtered noise, sweeps,
// a Schroeder reverb. A circular synth wraps everything that runs past the end back to the start
// (notes, filter and reverb tails), so its buffer loops without a seam.
#include <cstdint>
#include <vector>

class Synth {
 public:
  struct Partial {
    float ratio;  // of the note's frequency
    float amp;
    float decay;  // per second, exponential
  };

  Synth(int sampleRate, double seconds, bool circular = false);

  int Rate() const { return rate_; }
  const std::vector<float>& Samples() const { return buffer_; }

  static float Midi(float note);  // 69 = A4 = 440 Hz

  // A note of `dur` seconds: partials, a linear attack and a linear release at its end.
  void Tone(double start, double dur, float freq, float amp, const std::vector<Partial>& partials, float attack,
            float release, float vibratoDepth = 0.0f, float vibratoRate = 5.0f);
  // Plucked string (bright attack, upper partials fading first).
  void Pluck(double start, float freq, float amp, float length = 2.5f);
  // Soft sustained pad with a slow attack.
  void Pad(double start, double dur, float freq, float amp);
  // FM bell: modulator at `ratio` of the frequency, its index fading with the note.
  void Bell(double start, float freq, float amp, float length, float ratio = 3.5f, float index = 2.5f);
  // Sine whose frequency glides exponentially from f0 to f1, with an attack and an exponential fade.
  void Sweep(double start, double dur, float f0, float f1, float amp, float attack = 0.005f);
  // Band-passed noise with a linear attack and exponential decay (per second).
  void Noise(double start, double dur, float amp, float centreHz, float q, float decay, float attack = 0.002f);

  void LowPass(float cutoffHz);
  void Reverb(float mix, float seconds);
  void Normalize(float peak);
  // Short fades at both ends against clicks (one-shot sounds only).
  void FadeEdges(float seconds);

 private:
  void Add(long index, float v);
  float NextNoise();
  template <class Filter>
  void Process(Filter&& filter);

  int rate_;
  bool circular_;
  std::vector<float> buffer_;
  std::uint32_t noiseState_ = 0x9E3779B9u;
};
