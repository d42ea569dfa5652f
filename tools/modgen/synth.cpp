#include "synth.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

namespace modgen {

namespace {

constexpr double kPi = 3.14159265358979323846;
constexpr uint32_t kMelodicRate = 8287;  // sounds at C-2 in a MOD
constexpr uint32_t kDrumRate = 16574;    // sounds at C-3 in a MOD

// Deterministic noise (the output must not change between builds).
struct Noise {
  uint32_t state = 0x1234567u;
  double Next() {
    state = state * 1664525u + 1013904223u;
    return static_cast<double>(state >> 8) / 8388608.0 - 1.0;
  }
};

// Scales to a peak of 'peak' (of 127) and rounds to 8 bits.
std::vector<int8_t> Quantise(const std::vector<double>& wave, double peak = 124.0) {
  double max_abs = 1e-9;
  for (double v : wave) max_abs = std::max(max_abs, std::fabs(v));
  std::vector<int8_t> out(wave.size());
  for (size_t i = 0; i < wave.size(); ++i) {
    long v = std::lround(wave[i] / max_abs * peak);
    out[i] = static_cast<int8_t>(std::clamp(v, -127L, 127L));
  }
  return out;
}

// Band-limited saw: the sum of harmonics below the sample's Nyquist, each
// also shaped by 'tone' (amplitude falls as exp(-h / tone)).
double SawAt(double phase_cycles, int max_harmonic, double tone) {
  double v = 0;
  for (int h = 1; h <= max_harmonic; ++h) v += std::sin(2 * kPi * h * phase_cycles) / h * std::exp(-h / tone);
  return v;
}

double PulseAt(double phase_cycles, int max_harmonic, double duty, double tone) {
  double v = 0;
  for (int h = 1; h <= max_harmonic; ++h)
    v += std::sin(kPi * h * duty) / h * std::cos(2 * kPi * h * phase_cycles) * std::exp(-h / tone);
  return v;
}

// A pitched instrument of one cycle length: 'attack_cycles' cycles whose
// brightness falls from tone_start to tone_end, then one cycle looped.
Sample SingleCycleInstrument(const char* name, int cycle, int attack_cycles, double tone_start,
                             double tone_end, double sustain_level, bool pulse, double duty, int root_midi) {
  const int max_h = cycle / 2 - 1;
  std::vector<double> wave;
  const int total_cycles = attack_cycles + 1;
  for (int c = 0; c < total_cycles; ++c) {
    double k = std::min(1.0, static_cast<double>(c) / attack_cycles);
    double tone = tone_start + (tone_end - tone_start) * k;
    double level = 1.0 + (sustain_level - 1.0) * k;
    for (int i = 0; i < cycle; ++i) {
      double phase = static_cast<double>(i) / cycle;
      double v = pulse ? PulseAt(phase, max_h, duty, tone) : SawAt(phase, max_h, tone);
      wave.push_back(v * level);
    }
  }
  Sample s;
  s.name = name;
  s.data = Quantise(wave);
  s.loop_start = static_cast<uint32_t>(attack_cycles * cycle);
  s.loop_length = static_cast<uint32_t>(cycle);
  s.rate_hz = kMelodicRate;
  s.root_midi = root_midi;
  return s;
}

}  // namespace

Sample MakeKick() {
  const int n = static_cast<int>(kDrumRate * 0.34);
  std::vector<double> w(n);
  double phase = 0;
  for (int i = 0; i < n; ++i) {
    double t = static_cast<double>(i) / kDrumRate;
    double freq = 48 + 110 * std::exp(-t * 28);
    phase += freq / kDrumRate;
    double body = std::sin(2 * kPi * phase) * std::exp(-t * 9);
    double click = (i < 40) ? (1.0 - i / 40.0) * 0.5 : 0;
    w[i] = std::tanh(1.6 * (body + click));
  }
  Sample s{"kick", Quantise(w), 0, 0, 64, kDrumRate, 60};
  return s;
}

Sample MakeSnare() {
  const int n = static_cast<int>(kDrumRate * 0.22);
  std::vector<double> w(n);
  Noise noise;
  double lp = 0;
  for (int i = 0; i < n; ++i) {
    double t = static_cast<double>(i) / kDrumRate;
    double tone = std::sin(2 * kPi * 185 * t) * std::exp(-t * 30) * 0.7;
    double nz = noise.Next();
    lp += 0.55 * (nz - lp);  // soften the top a little
    w[i] = tone + lp * std::exp(-t * 16);
  }
  return Sample{"snare", Quantise(w), 0, 0, 60, kDrumRate, 60};
}

namespace {
Sample HatOf(const char* name, double seconds, double decay, uint32_t seed) {
  const int n = static_cast<int>(kDrumRate * seconds);
  std::vector<double> w(n);
  Noise noise;
  noise.state = seed;
  double prev = 0;
  for (int i = 0; i < n; ++i) {
    double t = static_cast<double>(i) / kDrumRate;
    double nz = noise.Next();
    double hp = nz - prev;  // first difference: a bright, thin noise
    prev = nz;
    w[i] = hp * std::exp(-t * decay);
  }
  return Sample{name, Quantise(w, 110.0), 0, 0, 40, kDrumRate, 60};
}
}  // namespace

Sample MakeClosedHat() { return HatOf("closed hat", 0.07, 55, 0xBEEF01u); }
Sample MakeOpenHat() { return HatOf("open hat", 0.32, 11, 0xBEEF02u); }

Sample MakeBass() {
  // 128 samples per cycle at 8287 Hz: C-2 sounds as C2 (64.7 Hz).
  Sample s = SingleCycleInstrument("bass", 128, 24, 14.0, 4.0, 0.75, false, 0, 36);
  s.volume = 56;
  return s;
}

Sample MakeLead(double duty, const char* name) {
  Sample s = SingleCycleInstrument(name, 32, 10, 9.0, 5.0, 0.85, true, duty, 60);
  s.volume = 40;
  return s;
}

Sample MakePadChord(bool minor) {
  // One loop of N samples holds a whole number of cycles of every voice, so
  // it repeats seamlessly: root 80 cycles (64 samples each, C3 at C-2), a
  // just third (96 minor, 100 major), a just fifth (120), and detuned
  // doubles of root and fifth that beat slowly against them.
  const int n_loop = 64 * 80;
  const int n_attack = n_loop / 2;
  const int third = minor ? 96 : 100;
  struct Voice {
    int cycles;
    double gain;
  };
  const Voice voices[] = {{80, 1.0}, {81, 0.7}, {third, 0.8}, {120, 0.8}, {119, 0.5}, {160, 0.35}};
  std::vector<double> w(n_attack + n_loop);
  for (int i = 0; i < n_attack + n_loop; ++i) {
    double v = 0;
    for (const Voice& voice : voices) {
      double phase = static_cast<double>(voice.cycles) * i / n_loop;
      int max_h = std::max(1, static_cast<int>((n_loop / 2.0 * 0.8) / voice.cycles));
      v += voice.gain * SawAt(phase, std::min(max_h, 24), 3.0);
    }
    double env = (i < n_attack) ? std::sin(0.5 * kPi * i / n_attack) : 1.0;
    w[i] = v * env;
  }
  Sample s{minor ? "pad minor" : "pad major",
           Quantise(w),
           static_cast<uint32_t>(n_attack),
           static_cast<uint32_t>(n_loop),
           34,
           kMelodicRate,
           48};
  return s;
}

Sample MakeBell() {
  const int n = static_cast<int>(kMelodicRate * 1.3);
  const double f0 = kMelodicRate / 32.0;  // C4 at C-2
  struct Partial {
    double ratio, gain, decay;
  };
  const Partial partials[] = {
      {1.0, 1.0, 2.6}, {2.0, 0.45, 4.5}, {3.0, 0.2, 7.0}, {4.16, 0.18, 11.0}, {5.43, 0.08, 16.0}};
  std::vector<double> w(n);
  for (int i = 0; i < n; ++i) {
    double t = static_cast<double>(i) / kMelodicRate;
    double v = 0;
    for (const Partial& p : partials) {
      if (p.ratio * f0 * 8 > kMelodicRate) continue;  // keep room when played up
      v += p.gain * std::sin(2 * kPi * p.ratio * f0 * t) * std::exp(-t * p.decay);
    }
    double attack = std::min(1.0, i / 24.0);
    w[i] = v * attack;
  }
  return Sample{"bell", Quantise(w), 0, 0, 44, kMelodicRate, 60};
}

Sample MakePluck() {
  const int cycle = 32;
  const int cycles = static_cast<int>(kMelodicRate * 0.45) / cycle;
  std::vector<double> w;
  for (int c = 0; c < cycles; ++c) {
    double t = static_cast<double>(c * cycle) / kMelodicRate;
    double tone = 2.0 + 8.0 * std::exp(-t * 12);
    double level = std::exp(-t * 7);
    for (int i = 0; i < cycle; ++i)
      w.push_back(level * PulseAt(static_cast<double>(i) / cycle, cycle / 2 - 1, 0.5, tone));
  }
  return Sample{"pluck", Quantise(w), 0, 0, 36, kMelodicRate, 60};
}

}  // namespace modgen
