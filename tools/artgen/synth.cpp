/*
 * Mixes sounds into one sample buffer and then processes that buffer as a whole. Tone, Bell, Sweep
 * and Noise compute a sound sample by sample and hand each value to Add(), which wraps or drops
 * indexes outside the buffer; Pluck and Pad are presets of Tone. LowPass and Reverb run over the
 * mix through Process(), so they affect only what was added before them. Nothing limits the level
 * on the way, so Normalize belongs after the last sound and filter.
 */
#include "tools/artgen/synth.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace {
constexpr double kTau = 2.0 * std::numbers::pi;
}

Synth::Synth(int sampleRate, double seconds, bool circular)
    : rate_(sampleRate), circular_(circular), buffer_(static_cast<size_t>(std::lround(seconds * sampleRate)), 0.0f) {}

float Synth::Midi(float note) { return 440.0f * std::pow(2.0f, (note - 69.0f) / 12.0f); }

void Synth::Add(long index, float v) {
  long n = static_cast<long>(buffer_.size());
  if (n == 0) return;
  if (circular_) {
    // In C++ the remainder keeps the sign of the index, hence the correction below: with n = 100,
    // -5 becomes 95.
    index %= n;
    if (index < 0) index += n;
  } else if (index < 0 || index >= n) {
    return;
  }
  buffer_[static_cast<size_t>(index)] += v;
}

float Synth::NextNoise() {
  // Xorshift, which never reaches zero from a non-zero state. The low 24 bits are scaled to [-1,
  // 1). The state runs on between Noise calls, so bursts in one Synth differ, while a new Synth
  // repeats the same sequence.
  noiseState_ ^= noiseState_ << 13;
  noiseState_ ^= noiseState_ >> 17;
  noiseState_ ^= noiseState_ << 5;
  return (noiseState_ & 0xFFFFFF) / 8388608.0f - 1.0f;
}

void Synth::Tone(double start, double dur, float freq, float amp, const std::vector<Partial>& partials, float attack,
                 float release, float vibratoDepth, float vibratoRate) {
  long first = std::lround(start * rate_);
  long count = std::lround(dur * rate_);
  // Phases are accumulated instead of computed from t, so vibrato bends the pitch without jumps in
  // the wave.
  std::vector<double> phase(partials.size(), 0.0);
  for (long i = 0; i < count; ++i) {
    double t = static_cast<double>(i) / rate_;
    double env = attack > 0 ? std::min(1.0, t / attack) : 1.0;
    double left = dur - t;
    // A release longer than the note starts part-way down: length 0.28 with release 0.3 begins at
    // 0.93 of full level.
    if (release > 0 && left < release) env *= std::max(0.0, left / release);
    double f = freq * (1.0 + vibratoDepth * std::sin(kTau * vibratoRate * t));
    double v = 0;
    for (size_t p = 0; p < partials.size(); ++p) {
      phase[p] += kTau * f * partials[p].ratio / rate_;
      v += partials[p].amp * std::exp(-partials[p].decay * t) * std::sin(phase[p]);
    }
    Add(first + i, static_cast<float>(amp * env * v));
  }
}

void Synth::Pluck(double start, float freq, float amp, float length) {
  Tone(start, length, freq, amp,
       {{1, 1.0f, 1.6f}, {2, 0.45f, 2.8f}, {3, 0.25f, 4.5f}, {4, 0.12f, 6.5f}, {5, 0.07f, 9.0f}, {6.02f, 0.04f, 12.0f}},
       0.004f, 0.3f);
}

void Synth::Pad(double start, double dur, float freq, float amp) {
  // With decay 0 only the envelope shapes the level. The 1.003 partial beats slowly against the
  // fundamental, about 1.3 times a second at 440 Hz.
  const std::vector<Partial> partials = {{1, 1.0f, 0}, {2, 0.28f, 0}, {3, 0.1f, 0}, {1.003f, 0.6f, 0}, {0.5f, 0.2f, 0}};
  // The ramps take at most 35% and 45% of the note, so they never overlap.
  Tone(start, dur, freq, amp, partials, static_cast<float>(std::min(2.0, dur * 0.35)),
       static_cast<float>(std::min(2.5, dur * 0.45)), 0.002f, 0.3f);
}

void Synth::Bell(double start, float freq, float amp, float length, float ratio, float index) {
  long first = std::lround(start * rate_);
  long count = std::lround(length * rate_);
  double pc = 0, pm = 0;
  for (long i = 0; i < count; ++i) {
    double t = static_cast<double>(i) / rate_;
    // One envelope drives both loudness and modulation depth, so the tone grows purer as it fades.
    // At the end it still stands at e^-4, about 0.018, which the 50 ms tail takes to zero.
    double env = std::min(1.0, t / 0.002) * std::exp(-4.0 * t / length);
    double tail = std::min(1.0, (length - t) / 0.05);
    pm += kTau * freq * ratio / rate_;
    pc += kTau * freq / rate_;
    double v = std::sin(pc + index * env * std::sin(pm));
    Add(first + i, static_cast<float>(amp * env * tail * v));
  }
}

void Synth::Sweep(double start, double dur, float f0, float f1, float amp, float attack) {
  long first = std::lround(start * rate_);
  long count = std::lround(dur * rate_);
  double ph = 0;
  for (long i = 0; i < count; ++i) {
    double t = static_cast<double>(i) / rate_;
    double u = t / dur;
    // Equal times give equal pitch ratios: 600 to 2400 Hz passes 1200 Hz halfway. Both frequencies
    // must be positive.
    double f = f0 * std::pow(static_cast<double>(f1) / f0, u);
    ph += kTau * f / rate_;
    double env = std::min(1.0, t / attack) * std::pow(1.0 - u, 1.5);
    Add(first + i, static_cast<float>(amp * env * std::sin(ph)));
  }
}

void Synth::Noise(double start, double dur, float amp, float centreHz, float q, float decay, float attack) {
  // RBJ band-pass biquad (constant peak gain).
  double w0 = kTau * centreHz / rate_;
  double alpha = std::sin(w0) / (2.0 * q);
  double a0 = 1 + alpha;
  double b0 = alpha / a0, b2 = -alpha / a0, a1 = -2 * std::cos(w0) / a0, a2 = (1 - alpha) / a0;
  double x1 = 0, x2 = 0, y1 = 0, y2 = 0;
  long first = std::lround(start * rate_);
  long count = std::lround(dur * rate_);
  for (long i = 0; i < count; ++i) {
    double t = static_cast<double>(i) / rate_;
    double x = NextNoise();
    // The x1 term is absent because its coefficient is zero in this band-pass; x1 is kept only to
    // become x2.
    double y = b0 * x + b2 * x2 - a1 * y1 - a2 * y2;
    x2 = x1;
    x1 = x;
    y2 = y1;
    y1 = y;
    // The envelope is applied after the filter, so the filter cannot blur the attack. The last
    // factor closes the final 10 ms.
    double env = std::min(1.0, t / attack) * std::exp(-decay * t) * std::min(1.0, (dur - t) / 0.01);
    Add(first + i, static_cast<float>(amp * env * y));
  }
}

// Calls the filter once per sample in playing order and relies on it to keep its state between
// calls. A buffer that is not circular gets one lap, and a tail past its end is lost.
template <class Filter>
void Synth::Process(Filter&& filter) {
  // A circular buffer is filtered twice round: the first lap only builds the filter's state, so the
  // second lap sees the end of the buffer before its start, just as the loop will be played.
  const size_t n = buffer_.size();
  if (n == 0) return;
  std::vector<float> in = buffer_;
  if (circular_)
    for (size_t i = 0; i < n; ++i) filter(in[i]);
  for (size_t i = 0; i < n; ++i) buffer_[i] = filter(in[i]);
}

void Synth::LowPass(float cutoffHz) {
  // Share of the remaining difference taken up per sample: 3500 Hz at a rate of 44100 gives 1 -
  // e^-0.499, about 0.39.
  float a = 1.0f - std::exp(static_cast<float>(-kTau * cutoffHz / rate_));
  float state = 0.0f;
  Process([&](float x) { return state += a * (x - state); });
}

// Four parallel combs build the decaying echoes, then two stages in series thicken them. The decay
// time must be positive, and the rate high enough for the 1.7 ms line to hold at least one sample,
// since positions are taken modulo the line length.
void Synth::Reverb(float mix, float seconds) {
  struct Comb {
    std::vector<float> line;
    size_t pos = 0;
    float feedback = 0, damp = 0.25f, store = 0;
  };
  struct AllPass {
    std::vector<float> line;
    size_t pos = 0;
  };
  std::vector<Comb> combs;
  for (float ms : {29.7f, 37.1f, 41.1f, 43.7f}) {
    Comb c;
    c.line.assign(static_cast<size_t>(ms * 0.001f * rate_), 0.0f);
    // Feedback for a 60 dB decay in `seconds`.
    c.feedback = std::pow(10.0f, -3.0f * ms * 0.001f / seconds);
    combs.push_back(std::move(c));
  }
  std::vector<AllPass> passes;
  for (float ms : {5.0f, 1.7f}) passes.push_back({std::vector<float>(static_cast<size_t>(ms * 0.001f * rate_), 0.0f)});
  Process([&](float x) {
    float wet = 0;
    for (Comb& c : combs) {
      float y = c.line[c.pos];
      // Blending with the previous value dulls the echo on each pass, so high frequencies die away
      // sooner than low ones.
      c.store = y * (1 - c.damp) + c.store * c.damp;
      c.line[c.pos] = x + c.store * c.feedback;
      c.pos = (c.pos + 1) % c.line.size();
      wet += y;
    }
    wet *= 0.25f;
    for (AllPass& a : passes) {
      float b = a.line[a.pos];
      float y = -0.7f * wet + b;
      a.line[a.pos] = wet + 0.7f * b;
      a.pos = (a.pos + 1) % a.line.size();
      wet = y;
    }
    return x + mix * wet;
  });
}

void Synth::Normalize(float peak) {
  float m = 0;
  for (float v : buffer_) m = std::max(m, std::fabs(v));
  // Leaves a silent buffer alone and avoids dividing by zero.
  if (m <= 0) return;
  for (float& v : buffer_) v *= peak / m;
}

void Synth::FadeEdges(float seconds) {
  // The cap at half the buffer keeps the two ramps from overlapping.
  size_t k = std::min(buffer_.size() / 2, static_cast<size_t>(seconds * rate_));
  for (size_t i = 0; i < k; ++i) {
    float g = static_cast<float>(i) / k;
    buffer_[i] *= g;
    buffer_[buffer_.size() - 1 - i] *= g;
  }
}
