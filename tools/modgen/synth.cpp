#include "synth.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

namespace modgen {

namespace {

constexpr double kPi = 3.14159265358979323846;
constexpr uint32_t kMelodicRate = 8287;  // sounds at C-2 in a MOD
// Drums are sampled at the rate of B-3, the highest note of a MOD, so that
// hats and snares keep their top up to 15 kHz.
const uint32_t kDrumRate = static_cast<uint32_t>(std::lround(kMelodicRate * std::exp2(23.0 / 12.0)));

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
  Noise noise;
  double phase = 0;
  for (int i = 0; i < n; ++i) {
    double t = static_cast<double>(i) / kDrumRate;
    double freq = 48 + 130 * std::exp(-t * 30);
    phase += freq / kDrumRate;
    double body = std::sin(2 * kPi * phase) * std::exp(-t * 9);
    // The beater: a short burst of noise and a high click on top.
    double click = std::exp(-t * 260) * (0.35 * noise.Next() + 0.4 * std::sin(2 * kPi * 1800 * t));
    w[i] = std::tanh(1.6 * body) + click;
  }
  return Sample{"kick", Quantise(w), 0, 0, 50, kDrumRate, 60};
}

Sample MakeSnare() {
  const int n = static_cast<int>(kDrumRate * 0.26);
  std::vector<double> w(n);
  Noise noise;
  double prev = 0;
  for (int i = 0; i < n; ++i) {
    double t = static_cast<double>(i) / kDrumRate;
    double shell =
        (std::sin(2 * kPi * 180 * t) + 0.5 * std::sin(2 * kPi * 330 * t)) * std::exp(-t * 32) * 0.6;
    double nz = noise.Next();
    // The wires: white noise with its lowest part taken off, a crack first.
    double bright = nz - 0.6 * prev;
    prev = nz;
    double wires = bright * (0.75 * std::exp(-t * 13) + 0.6 * std::exp(-t * 90));
    w[i] = shell + wires;
  }
  return Sample{"snare", Quantise(w), 0, 0, 62, kDrumRate, 60};
}

namespace {

// A metallic ring: square waves at inharmonic frequencies, as cymbals of
// drum machines are made, mixed with noise whose low part is removed.
std::vector<double> Metal(int n, double decay, double metal_gain, uint32_t seed) {
  static const double kRatios[6] = {1.0, 1.342, 1.2312, 1.6532, 1.9523, 2.1523};
  const double base = 3100.0;
  std::vector<double> w(n);
  Noise noise;
  noise.state = seed;
  double prev = 0, hp = 0;
  for (int i = 0; i < n; ++i) {
    double t = static_cast<double>(i) / kDrumRate;
    double m = 0;
    for (double r : kRatios) m += std::sin(2 * kPi * base * r * t) > 0 ? 1.0 : -1.0;
    double nz = noise.Next();
    hp = 0.6 * (hp + nz - prev);  // one-pole high-pass near 5 kHz
    prev = nz;
    w[i] = (metal_gain * m / 6.0 + hp) * std::exp(-t * decay) * std::min(1.0, i / 8.0);
  }
  return w;
}

Sample HatOf(const char* name, double seconds, double decay, uint32_t seed, uint8_t volume) {
  std::vector<double> w = Metal(static_cast<int>(kDrumRate * seconds), decay, 0.35, seed);
  return Sample{name, Quantise(w, 118.0), 0, 0, volume, kDrumRate, 60};
}

}  // namespace

Sample MakeClosedHat() { return HatOf("closed hat", 0.08, 48, 0xBEEF01u, 52); }
Sample MakeOpenHat() { return HatOf("open hat", 0.42, 9, 0xBEEF02u, 46); }
Sample MakeCrash() {
  std::vector<double> w = Metal(static_cast<int>(kDrumRate * 1.5), 2.6, 0.5, 0xC0FFEEu);
  return Sample{"crash", Quantise(w, 118.0), 0, 0, 44, kDrumRate, 60};
}

Sample MakeBass() {
  // 128 samples per cycle at 8287 Hz: C-2 sounds as C2 (64.7 Hz).
  Sample s = SingleCycleInstrument("bass", 128, 24, 22.0, 7.0, 0.75, false, 0, 36);
  s.volume = 36;
  return s;
}

Sample MakeLead(double duty, const char* name, LeadRange range) {
  // Two pulse oscillators a little apart in pitch (a loop of 'kLoopCycles'
  // cycles of one against one cycle more of the other, so the loop is
  // seamless), a breath of noise in the attack and a bright start that
  // settles: closer to a sampled synthesiser than a bare chip pulse.
  const bool wide = range == LeadRange::kWide;
  const int cycle = wide ? 64 : 32;
  const uint32_t rate = wide ? kMelodicRate * 2 : kMelodicRate;
  constexpr int kLoopCycles = 48;
  const int attack = 14 * cycle;
  const int loop = kLoopCycles * cycle;
  const int max_h = cycle / 2 - 2;
  std::vector<double> w(attack + loop);
  Noise noise;
  double breath = 0;
  for (int i = 0; i < attack + loop; ++i) {
    double k = std::min(1.0, static_cast<double>(i) / attack);
    double tone = 40.0 + (14.0 - 40.0) * k;
    double level = 1.0 + (0.8 - 1.0) * k;
    double a = static_cast<double>(i) / cycle;
    double b = a * (kLoopCycles + 1) / kLoopCycles;
    breath += 0.5 * (noise.Next() - breath);
    double v = PulseAt(a, max_h, duty, tone) + 0.7 * PulseAt(b, max_h, duty, tone) + 0.5 * breath * (1.0 - k);
    w[i] = v * level;
  }
  Sample s{name, Quantise(w), static_cast<uint32_t>(attack), static_cast<uint32_t>(loop), 40, rate, 60};
  return s;
}

Sample MakeGuitar() {
  // A plucked string (Karplus-Strong): a burst of noise circulating in a
  // delay line one period long, softened a little on every round. Root C4
  // at 16574 Hz, so a MOD plays it from C3 to B4.
  const uint32_t rate = kMelodicRate * 2;
  const double period = rate / 261.6256;
  const int n = static_cast<int>(rate * 1.6);
  std::vector<double> w(n);
  Noise noise;
  noise.state = 0x5EED5u;
  const int whole = static_cast<int>(period);
  const double frac = period - whole;
  double lp = 0;
  for (int i = 0; i < n; ++i) {
    if (i <= whole) {
      lp += 0.7 * (noise.Next() - lp);  // the pick: bright but not harsh
      w[i] = lp;
      continue;
    }
    // One period back, read between two samples, then averaged with its
    // neighbour: the string's loss of highs.
    double back = w[i - whole] * (1 - frac) + w[i - whole - 1] * frac;
    double older = w[i - whole - 1] * (1 - frac) + (i - whole - 2 >= 0 ? w[i - whole - 2] : 0) * frac;
    w[i] = 0.996 * (0.62 * back + 0.38 * older);
  }
  for (int i = 0; i < n; ++i) w[i] *= std::min(1.0, (n - i) / 800.0);  // no click at the end
  return Sample{"guitar", Quantise(w), 0, 0, 48, rate, 60};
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
      v += voice.gain * SawAt(phase, std::min(max_h, 24), 6.0);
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
  const Partial partials[] = {{1.0, 1.0, 2.6},   {2.0, 0.5, 4.5},    {3.0, 0.3, 7.0},
                              {4.16, 0.3, 10.0}, {5.43, 0.22, 14.0}, {6.8, 0.16, 20.0}};
  std::vector<double> w(n);
  for (int i = 0; i < n; ++i) {
    double t = static_cast<double>(i) / kMelodicRate;
    double v = 0;
    for (const Partial& p : partials) {
      if (p.ratio * f0 * 4 > kMelodicRate) continue;  // room for an octave up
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
    double tone = 3.0 + 16.0 * std::exp(-t * 12);
    double level = std::exp(-t * 7);
    for (int i = 0; i < cycle; ++i)
      w.push_back(level * PulseAt(static_cast<double>(i) / cycle, cycle / 2 - 1, 0.5, tone));
  }
  return Sample{"pluck", Quantise(w), 0, 0, 36, kMelodicRate, 60};
}

}  // namespace modgen
