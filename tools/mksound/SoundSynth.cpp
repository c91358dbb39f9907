// mksound's synthesis: the tools, and the cues of the effect sheet (signals, jingles, coin, menu
// sounds, impacts, road and car noises).
#include "tools/mksound/SoundSynth.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "tools/mksound/SoundSynth_local.h"

namespace mksound {

// Folds the seed's bytes into 64 bits by xor and multiply, so a name gives the same sequence on
// each run. The final or with 1 keeps the state from being zero, a value xorshift could never
// leave.
Rng::Rng(const std::string& seed) {
  uint64_t h = 1469598103934665603ull;
  for (unsigned char c : seed) h = (h ^ c) * 1099511628211ull;
  state_ = h | 1;
}

// The three shifted xors can each be undone, so a nonzero state never becomes zero. The order and
// the shift counts fix the sequence; changing them changes the sounds that draw from it.
uint64_t Rng::next() {
  state_ ^= state_ << 13;
  state_ ^= state_ >> 7;
  state_ ^= state_ << 17;
  return state_;
}

// Takes the top 24 bits, which a float holds exactly, and divides by 2^24. The result can be 0 but
// stays below 1.
float Rng::unit() { return static_cast<float>(next() >> 40) * (1.0f / 16777216.0f); }
float Rng::uniform() { return 2.0f * unit() - 1.0f; }

// Scales by the wave's own loudest sample, so the gains used while building a wave set the balance
// between its layers and not its final loudness. With peak 0.7 the loudest sample becomes about
// 22937.
media::SampleBlock toBlock(const Wave& wave, uint32_t rate, bool loops, float peak, uint32_t loopStart) {
  float top = 0.0f;
  for (float v : wave) top = std::max(top, std::fabs(v));
  // A silent or empty wave has no peak to divide by; the scale of 0 leaves it silent.
  const float scale = top > 0.0f ? peak / top : 0.0f;
  media::SampleBlock b;
  b.codec = media::SampleCodec::kAdpcm4;
  b.rate = rate;
  b.loops = loops;
  b.loopStart = loops ? loopStart : 0;
  // An empty wave still yields one sample, of value 0, so the block is never without data.
  b.pcm.resize(std::max<size_t>(1, wave.size()));
  for (size_t i = 0; i < wave.size(); ++i) {
    b.pcm[i] = static_cast<int16_t>(std::lrint(std::clamp(wave[i] * scale, -1.0f, 1.0f) * 32767.0f));
  }
  return b;
}

namespace dsp {

namespace {

constexpr int kTable = 4096;

// Filled once, on the first call. The extra entry at 4096 repeats the start of the cycle, so
// interpolation from entry 4095 has a right-hand neighbour.
const std::array<float, kTable + 1>& sineTable() {
  static const std::array<float, kTable + 1> table = [] {
    std::array<float, kTable + 1> t{};
    for (int i = 0; i <= kTable; ++i) t[static_cast<size_t>(i)] = static_cast<float>(std::sin(kTwoPi * i / kTable));
    return t;
  }();
  return table;
}

// Divides through by a0, so the stored filter has an implied a0 of 1 and keeps five coefficients.
Biquad fromCoefficients(double b0, double b1, double b2, double a0, double a1, double a2) {
  Biquad f;
  f.b0 = static_cast<float>(b0 / a0);
  f.b1 = static_cast<float>(b1 / a0);
  f.b2 = static_cast<float>(b2 / a0);
  f.a1 = static_cast<float>(a1 / a0);
  f.a2 = static_cast<float>(a2 / a0);
  return f;
}

}  // namespace

// The phase is in cycles, not radians, and just its fraction counts. A phase of -0.25 becomes
// 0.75, which is table entry 3072, giving -1. Values between entries are interpolated linearly.
float sine(double cycles) {
  const double x = (cycles - std::floor(cycles)) * kTable;
  const int i = static_cast<int>(x);
  const float f = static_cast<float>(x - i);
  const auto& t = sineTable();
  return t[static_cast<size_t>(i)] + (t[static_cast<size_t>(i) + 1] - t[static_cast<size_t>(i)]) * f;
}

// The cutoff is capped at 0.45 of the rate, 9922.5 Hz at 22050, to stay clear of half the rate,
// where sin(w) and with it the filter's damping vanish. q must not be zero. A q near 0.7 gives a
// level pass band without a peak at the cutoff.
Biquad Biquad::lowpass(double hz, double q, double rate) {
  const double w = kTwoPi * std::min(hz, rate * 0.45) / rate, c = std::cos(w), a = std::sin(w) / (2 * q);
  return fromCoefficients((1 - c) / 2, 1 - c, (1 - c) / 2, 1 + a, -2 * c, 1 - a);
}

Biquad Biquad::highpass(double hz, double q, double rate) {
  const double w = kTwoPi * std::min(hz, rate * 0.45) / rate, c = std::cos(w), a = std::sin(w) / (2 * q);
  return fromCoefficients((1 + c) / 2, -(1 + c), (1 + c) / 2, 1 + a, -2 * c, 1 - a);
}

// This form has a gain of 1 at the centre whatever q is. A higher q narrows the band, so less of a
// noise input gets through.
Biquad Biquad::bandpass(double hz, double q, double rate) {
  const double w = kTwoPi * std::min(hz, rate * 0.45) / rate, c = std::cos(w), a = std::sin(w) / (2 * q);
  return fromCoefficients(a, 0, -a, 1 + a, -2 * c, 1 - a);
}

Wave noise(Rng& rng, size_t n) {
  Wave w(n);
  for (float& v : w) v = rng.uniform();
  return w;
}

// The filter comes by value: its running state starts from the caller's copy, and the caller's own
// filter is left as it was.
void filter(Wave& w, Biquad f) {
  for (float& v : w) v = f.step(v);
}

void filterCircular(Wave& w, Biquad f) {
  // A first pass settles the filter on the wave's own end, the second is kept.
  for (float v : w) f.step(v);
  // The settled filter is passed on with its state, so the first output sample continues from the
  // last one and the loop's seam does not click.
  filter(w, f);
}

// Adds to what is there and never lengthens the target: samples of b that would fall past the end
// of a are dropped.
void mixInto(Wave& a, const Wave& b, size_t at, float gain) {
  for (size_t i = 0; i < b.size() && at + i < a.size(); ++i) a[at + i] += b[i] * gain;
}

// Folds what rings past n back onto the start, as it would sound over the next round of a loop.
// With n at 100, sample 250 is added to sample 50. A shorter wave is padded with silence. For a
// wave that isn't empty n must be above 0, as it is the divisor.
void wrapTail(Wave& w, size_t n) {
  if (w.size() <= n) {
    w.resize(n, 0.0f);
    return;
  }
  for (size_t i = n; i < w.size(); ++i) w[i % n] += w[i];
  w.resize(n);
}

// A straight rise to 1 over the attack, then an exponential fall in which decay is the time to
// drop to about 0.37, not the time to silence. An attack of 0 is allowed: the division is then
// never reached.
float envelope(double t, double attack, double decay) {
  if (t < 0) return 0.0f;
  if (t < attack) return static_cast<float>(t / attack);
  return static_cast<float>(std::exp(-(t - attack) / decay));
}

// Seconds must not be negative, since the result is unsigned. At 22050, 0.06 s gives 1323 frames.
size_t frames(double seconds, uint32_t rate) { return static_cast<size_t>(std::lround(seconds * rate)); }

// Note numbers are MIDI's: 69 is 440 Hz and 12 steps double the pitch, so 81 gives 880 Hz.
// Fractions of a note work too.
double noteHz(double note) { return 440.0 * std::exp2((note - 69.0) / 12.0); }

}  // namespace dsp

namespace {

using dsp::Biquad;
using dsp::envelope;
using dsp::frames;
using dsp::noteHz;
using dsp::sine;

// At this rate nothing above 11025 Hz can be held. The helpers below use this constant directly,
// so their waves must go to toBlock with the same rate.
constexpr uint32_t kEffectRate = 22050;

// A soft square (odd harmonics falling faster than a square's): signal tones, coin, menus.
float softSquare(double cycles) {
  return sine(cycles) + 0.30f * sine(3 * cycles) + 0.12f * sine(5 * cycles) + 0.05f * sine(7 * cycles);
}

// A tone of one note with an attack and a decay, from start seconds on.
void addTone(Wave& w, double hz, double start, double length, double decay, float gain, bool square) {
  const size_t a = frames(start, kEffectRate), n = frames(length, kEffectRate);
  // Stops at the wave's end as well as the note's, so the caller must size the wave before adding
  // tones. A note that overruns it is cut before its release fade.
  for (size_t i = 0; i < n && a + i < w.size(); ++i) {
    const double t = static_cast<double>(i) / kEffectRate;
    // Phase counts from the note's own start, so the tone begins at zero wherever it is placed.
    const double c = hz * t;
    const float shape = square ? softSquare(c) : sine(c) + 0.2f * sine(2 * c);
    // The note stops within 10 ms at its end, without a click.
    const float release = static_cast<float>(std::min(1.0, (length - t) / 0.01));
    w[a + i] += gain * shape * envelope(t, 0.003, decay) * release;
  }
}

// A bell: a few inharmonic partials, each ringing down.
void addBell(Wave& w, double hz, double start, double decay, float gain) {
  static constexpr double kRatio[] = {1.0, 2.76, 5.40, 8.93};
  static constexpr float kLevel[] = {1.0f, 0.5f, 0.25f, 0.12f};
  const size_t a = frames(start, kEffectRate);
  for (size_t i = a; i < w.size(); ++i) {
    const double t = static_cast<double>(i - a) / kEffectRate;
    float v = 0.0f;
    // Higher partials die sooner: with a decay of 0.7 s the four take 0.7, 0.35, 0.23 and 0.175 s,
    // so the strike is bright and the tail nearly pure.
    for (int p = 0; p < 4; ++p) v += kLevel[p] * sine(hz * kRatio[p] * t) * envelope(t, 0.002, decay / (1 + p));
    w[i] += gain * v;
  }
}

// A thump: a sine falling in pitch, as a body hits.
void addThump(Wave& w, double start, double hz, double decay, float gain) {
  const size_t a = frames(start, kEffectRate);
  double phase = 0;
  for (size_t i = a; i < w.size(); ++i) {
    const double t = static_cast<double>(i - a) / kEffectRate;
    // The phase is summed step by step because the pitch moves; multiplying the current pitch by t
    // would bend it wrongly. The pitch starts at 2.5 times hz and settles within a few times 20
    // ms: for 70 Hz it is 175 at the hit and about 109 after 20 ms.
    phase += hz * (1.0 + 1.5 * std::exp(-t / 0.02)) / kEffectRate;
    w[i] += gain * sine(phase) * envelope(t, 0.002, decay);
  }
}

// Noise through a band, shaped by an attack and a decay.
void addNoise(Wave& w, Rng& rng, double start, double hz, double q, double decay, float gain) {
  const size_t a = frames(start, kEffectRate);
  Biquad f = Biquad::bandpass(hz, q, kEffectRate);
  // Draws one random number for each frame up to the wave's end, even once the envelope has faded.
  // Changing a wave's length therefore changes the random numbers that later layers get.
  for (size_t i = a; i < w.size(); ++i) {
    const double t = static_cast<double>(i - a) / kEffectRate;
    w[i] += gain * f.step(rng.uniform()) * envelope(t, 0.001, decay);
  }
}

// Ringing modes of a struck body: metal rings long, concrete hardly.
void addModes(Wave& w, Rng& rng, double start, const double* hz, int n, double decay, float gain) {
  const size_t a = frames(start, kEffectRate);
  for (int m = 0; m < n; ++m) {
    // Each mode is detuned by up to 2 percent, so names with different seeds ring a little
    // differently. The array hz must hold at least n entries.
    const double f = hz[m] * (1.0 + 0.02 * rng.uniform());
    for (size_t i = a; i < w.size(); ++i) {
      const double t = static_cast<double>(i - a) / kEffectRate;
      w[i] += gain / (1 + m) * sine(f * t) * envelope(t, 0.001, decay / (1 + 0.5 * m));
    }
  }
}

// A plain substring test, so the order of the checks in the functions below decides which family a
// name with several matching parts gets.
bool has(const std::string& name, const char* part) { return name.find(part) != std::string::npos; }

// An impact: of a car, a wall or a guard rail, strong or light.
Wave impact(Rng& rng, const std::string& name) {
  const bool strong = has(name, "strong");
  Wave w(frames(strong ? 0.9 : 0.45, kEffectRate));
  const float g = strong ? 1.0f : 0.5f;
  if (has(name, "car")) {
    static constexpr double kMetal[] = {310, 720, 1480, 2650};
    addThump(w, 0, 70, 0.10, g);
    addNoise(w, rng, 0, 1800, 0.7, strong ? 0.18 : 0.08, 0.9f * g);
    addModes(w, rng, 0.005, kMetal, 4, strong ? 0.25 : 0.12, 0.5f * g);
    // The crunch goes on a moment.
    if (strong) addNoise(w, rng, 0.06, 900, 0.8, 0.15, 0.5f);
  } else if (has(name, "guard")) {
    static constexpr double kRail[] = {480, 1190, 2120, 3400};
    addThump(w, 0, 110, 0.06, 0.6f * g);
    addNoise(w, rng, 0, 2500, 1.0, 0.05, 0.6f * g);
    addModes(w, rng, 0.002, kRail, 4, strong ? 0.45 : 0.25, 0.7f * g);
  } else {
    addThump(w, 0, 55, strong ? 0.16 : 0.09, g);
    addNoise(w, rng, 0, 600, 0.6, strong ? 0.12 : 0.06, 0.8f * g);
    addNoise(w, rng, 0.01, 3000, 0.8, 0.04, 0.3f * g);
  }
  return w;
}

// A loop of noise whose loudness swells and falls in whole cycles over its length.
Wave noiseLoop(Rng& rng, double seconds, double lowHz, double highHz, int swells, float depth) {
  Wave w = dsp::noise(rng, frames(seconds, kEffectRate));
  // Both filters run circularly because the wave will repeat; a plain pass would leave a start-up
  // transient at each return to the start.
  dsp::filterCircular(w, Biquad::highpass(lowHz, 0.7, kEffectRate));
  dsp::filterCircular(w, Biquad::lowpass(highHz, 0.7, kEffectRate));
  for (size_t i = 0; i < w.size(); ++i) {
    const double x = static_cast<double>(i) / w.size();
    // The quarter-cycle offset starts the loop at its quietest point. With a depth of 0.6 the
    // factor begins at 0.4 and rises to 1 halfway through a swell.
    w[i] *= 1.0f - depth * 0.5f * (1.0f + sine(swells * x + 0.25));
  }
  return w;
}

// Short clicks scattered over a loop (gravel, rain drops, rattles), each wrapped round its end.
void addClicks(Wave& w, Rng& rng, int count, double hz, double decay, float gain) {
  for (int c = 0; c < count; ++c) {
    const size_t at = static_cast<size_t>(rng.unit() * static_cast<float>(w.size()));
    // Six decay times leave about 0.25 percent of the level, so the click can end there unheard.
    Wave click(frames(decay * 6, kEffectRate));
    addNoise(click, rng, 0, hz * (0.8 + 0.4 * rng.unit()), 2.0, decay, gain * (0.5f + 0.5f * rng.unit()));
    for (size_t i = 0; i < click.size(); ++i) w[(at + i) % w.size()] += click[i];
  }
}

// An unknown name returns an empty wave, which effectCue takes as the sign to try carNoise. A new
// branch must therefore give its wave a length, and a signal's name takes precedence over the
// substring families.
Wave signal(const std::string& name) {
  Wave w;
  if (name == "start_signal_3_2_1") {
    w.assign(frames(0.40, kEffectRate), 0.0f);
    addTone(w, noteHz(81), 0, 0.32, 0.25, 1.0f, true);  // A5
  } else if (name == "start_signal_go") {
    w.assign(frames(1.0, kEffectRate), 0.0f);
    addTone(w, noteHz(93), 0, 0.95, 0.6, 1.0f, true);  // A6
  } else if (name == "check_point") {
    w.assign(frames(1.2, kEffectRate), 0.0f);
    addBell(w, noteHz(88), 0, 0.7, 0.8f);     // E6
    addBell(w, noteHz(95), 0.12, 0.8, 0.8f);  // B6
  } else if (name == "time_extend_counter") {
    w.assign(frames(0.07, kEffectRate), 0.0f);
    addTone(w, noteHz(93), 0, 0.06, 0.03, 1.0f, false);
  } else if (name == "time_aleat") {
    w.assign(frames(0.30, kEffectRate), 0.0f);
    addTone(w, 1000, 0, 0.10, 0.2, 1.0f, true);
    addTone(w, 1000, 0.15, 0.10, 0.2, 1.0f, true);
  } else if (name == "miss") {
    w.assign(frames(0.7, kEffectRate), 0.0f);
    double phase = 0;
    for (size_t i = 0; i < w.size(); ++i) {
      const double t = static_cast<double>(i) / kEffectRate;
      // Summing the phase lets the pitch slide from 420 to 200 Hz over the 0.7 s without jumps.
      phase += (420 - 220 * t / 0.7) / kEffectRate;
      // A buzzer: a rough saw falling by an octave.
      const float saw = static_cast<float>(2 * (phase - std::floor(phase)) - 1);
      w[i] = saw * envelope(t, 0.01, 0.5) * static_cast<float>(std::min(1.0, (0.7 - t) / 0.02));
    }
    dsp::filter(w, Biquad::lowpass(2500, 0.7, kEffectRate));
  } else if (name == "laptime_newrecord") {
    w.assign(frames(1.5, kEffectRate), 0.0f);
    const double notes[] = {84, 88, 91, 96};  // C6 E6 G6 C7
    // The notes start 0.11 s apart and the last is held: it begins at 0.33 s and ends at 1.43 s,
    // inside the 1.5 s wave.
    for (int i = 0; i < 4; ++i) addTone(w, noteHz(notes[i]), 0.11 * i, i == 3 ? 1.1 : 0.12, i == 3 ? 0.5 : 0.1, 0.8f, true);
  } else if (name == "credit_cell_sound_1" || name == "credit_cell_sound_2") {
    // The coin: a short B5, then a ringing E6; with credit enough, a G6 above it.
    w.assign(frames(0.75, kEffectRate), 0.0f);
    addTone(w, noteHz(83), 0, 0.08, 0.5, 0.9f, true);
    addTone(w, noteHz(88), 0.08, 0.65, 0.22, 0.9f, true);
    // Starts later but ends with the E6, both at 0.73 s, so the chord stops together just before
    // the wave does.
    if (name == "credit_cell_sound_2") addTone(w, noteHz(91), 0.16, 0.57, 0.2, 0.6f, true);
  } else if (name == "complete") {
    // Done: a rising major arpeggio ending on a held C7.
    w.assign(frames(0.6, kEffectRate), 0.0f);
    const double notes[] = {84, 88, 91, 96};
    for (int i = 0; i < 4; ++i) addTone(w, noteHz(notes[i]), 0.07 * i, i == 3 ? 0.35 : 0.08, i == 3 ? 0.25 : 0.06, 0.8f, true);
  } else if (name == "time_aleat_light") {
    // One light tick per warning second.
    w.assign(frames(0.12, kEffectRate), 0.0f);
    addTone(w, 1200, 0, 0.09, 0.05, 0.8f, true);
  } else if (name == "card_eject_bell") {
    // The card eject's bell: a struck high pair that rings out.
    w.assign(frames(0.9, kEffectRate), 0.0f);
    addTone(w, noteHz(96), 0, 0.02, 0.8, 0.8f, true);
    addTone(w, noteHz(103), 0, 0.02, 0.6, 0.4f, true);
  } else if (name == "cursol_move") {
    w.assign(frames(0.06, kEffectRate), 0.0f);
    addTone(w, 2000, 0, 0.05, 0.015, 1.0f, false);
  } else if (name == "decide") {
    w.assign(frames(0.35, kEffectRate), 0.0f);
    addTone(w, noteHz(81), 0, 0.08, 0.1, 0.9f, true);
    addTone(w, noteHz(88), 0.07, 0.27, 0.12, 0.9f, true);
  } else if (name == "kettei_norm" || name == "select_a") {
    // Decide and enter: a rising pair, the entry one shorter.
    const double length = name == "select_a" ? 0.25 : 0.35;
    w.assign(frames(length, kEffectRate), 0.0f);
    addTone(w, noteHz(84), 0, 0.07, 0.08, 0.9f, true);
    // The second note's length follows the wave's, ending 0.02 s before its end: for 0.25 s it
    // runs from 0.06 to 0.23 s.
    addTone(w, noteHz(91), 0.06, length - 0.08, 0.1, 0.9f, true);
  } else if (name == "select_b" || name == "button02") {
    // A page or a music step: one short click tone.
    w.assign(frames(0.12, kEffectRate), 0.0f);
    addTone(w, noteHz(name == "select_b" ? 86 : 93), 0, 0.1, 0.04, 0.9f, true);
  } else if (name == "class_gauge_stop") {
    w.assign(frames(0.04, kEffectRate), 0.0f);
    addTone(w, 1500, 0, 0.035, 0.01, 0.8f, false);
  } else if (name == "cancel") {
    w.assign(frames(0.30, kEffectRate), 0.0f);
    addTone(w, noteHz(76), 0, 0.08, 0.1, 0.9f, true);
    addTone(w, noteHz(69), 0.07, 0.22, 0.1, 0.9f, true);
  }
  return w;
}

// A burst of pops: an exhaust's afterfire and misfires.
Wave pops(Rng& rng, int count) {
  // Gaps are at most 0.13 s, so the length always leaves at least 0.25 s after the last pop
  // begins. Three pops get 0.51 s, the third starting at 0.26 s at the latest.
  Wave w(frames(0.12 + 0.13 * count, kEffectRate), 0.0f);
  double at = 0;
  for (int i = 0; i < count; ++i) {
    addThump(w, at, 70 + 30 * rng.unit(), 0.05, 0.9f);
    addNoise(w, rng, at, 700, 0.8, 0.03, 1.0f);
    at += 0.07 + 0.06 * rng.unit();
  }
  return w;
}

// Picks a family by the first matching part of the name, from one list for loops and another for
// one-shots. Both lists end in a general noise, so no name comes back empty.
Wave carNoise(Rng& rng, const std::string& name, bool loops) {
  Wave w;
  if (loops) {
    if (has(name, "reaf") || has(name, "leaf")) {
      w = noiseLoop(rng, 2.0, 1500, 7000, 6, 0.6f);
      addClicks(w, rng, 60, 3000, 0.004, 0.5f);
    } else if (has(name, "suppression")) {  // gravel
      w = noiseLoop(rng, 2.0, 200, 2500, 4, 0.3f);
      addClicks(w, rng, 160, 1800, 0.003, 1.0f);
    } else if (has(name, "glass")) {  // grass
      w = noiseLoop(rng, 2.0, 2000, 9000, 5, 0.5f);
    } else if (has(name, "gutter")) {
      w = noiseLoop(rng, 1.0, 150, 1200, 1, 0.2f);
      // The 14 knocks divide the one-second loop evenly, so the gap across the seam equals the
      // others. A knock lasts 0.06 s, under the 0.071 s spacing, so the last one fits without
      // being cut by mixInto.
      for (int i = 0; i < 14; ++i) {
        Wave knock(frames(0.06, kEffectRate), 0.0f);
        addThump(knock, 0, 90, 0.02, 1.5f);
        dsp::mixInto(w, knock, frames(i / 14.0, kEffectRate));
      }
    } else if (has(name, "hard_wall")) {  // scraping
      w = noiseLoop(rng, 1.5, 900, 4000, 6, 0.4f);
      dsp::filterCircular(w, Biquad::bandpass(1700, 1.5, kEffectRate));
      for (size_t i = 0; i < w.size(); ++i) {
        const double x = static_cast<double>(i) / w.size();
        // Here x runs from 0 to 1 over the 1.5 s loop, so 1.5 * 1320 is 1980 whole cycles, a 1320
        // Hz squeal. The wobble makes 9 whole cycles, and both meet at the seam.
        w[i] += 0.3f * sine(1.5 * 1320 * x + 0.3 * sine(9 * x));
      }
    } else if (has(name, "wind")) {
      w = noiseLoop(rng, 3.0, 100, 900, 2, 0.5f);
    } else if (has(name, "tires_outside")) {
      w = noiseLoop(rng, 1.0, 60, 700, 20, 0.6f);
    } else if (has(name, "tires_inside")) {
      w = noiseLoop(rng, 1.0, 200, 1600, 30, 0.3f);
    } else if (name == "rain") {
      w = noiseLoop(rng, 3.0, 400, 6000, 3, 0.15f);
      addClicks(w, rng, 300, 4000, 0.003, 1.5f);
    } else if (has(name, "revalert")) {
      // The limiter's alert: two beeps in each quarter second.
      w.assign(frames(0.25, kEffectRate), 0.0f);
      addTone(w, 2200, 0, 0.06, 0.1, 1.0f, true);
      // Half a loop after the first, so the beeps stay evenly spaced when the loop repeats.
      addTone(w, 2200, 0.125, 0.06, 0.1, 1.0f, true);
    } else {
      w = noiseLoop(rng, 2.0, 200, 3000, 4, 0.3f);
    }
    return w;
  }
  if (has(name, "collision")) return impact(rng, name);
  if (has(name, "landing")) {
    w.assign(frames(0.5, kEffectRate), 0.0f);
    addThump(w, 0, 48, 0.14, 1.0f);
    addNoise(w, rng, 0, 400, 0.7, 0.08, 0.6f);
  } else if (has(name, "road_connection")) {
    w.assign(frames(0.25, kEffectRate), 0.0f);
    addThump(w, 0, 90, 0.03, 0.8f);
    addThump(w, 0.06, 90, 0.03, 0.7f);
  } else if (has(name, "mizootoshi") || (has(name, "drain_stomp"))) {
    w.assign(frames(0.35, kEffectRate), 0.0f);
    addThump(w, 0, 65, 0.06, 1.0f);
    addNoise(w, rng, 0.01, 1200, 1.0, 0.05, 0.5f);
  } else if (has(name, "drain_cap")) {
    static constexpr double kCap[] = {820, 1930, 3100};
    w.assign(frames(0.45, kEffectRate), 0.0f);
    addThump(w, 0, 120, 0.03, 0.6f);
    addModes(w, rng, 0, kCap, 3, 0.12, 0.8f);
  } else if (has(name, "puddle")) {
    const bool small = has(name, "norm");
    w.assign(frames(small ? 0.30 : 0.45, kEffectRate), 0.0f);
    addNoise(w, rng, 0, 1400, 0.6, small ? 0.07 : 0.12, 1.0f);
    addClicks(w, rng, small ? 8 : 16, 2500, 0.004, 0.6f);
  } else if (has(name, "gensokutai")) {  // rumble strips
    w.assign(frames(0.6, kEffectRate), 0.0f);
    for (int i = 0; i < 18; ++i) addThump(w, i / 30.0, 60, 0.015, 0.8f);
  } else if (has(name, "branch")) {
    w.assign(frames(0.6, kEffectRate), 0.0f);
    addNoise(w, rng, 0, 4000, 0.5, 0.2, 0.7f);
    addClicks(w, rng, 30, 3000, 0.003, 0.6f);
  } else if (has(name, "retractable")) {
    w.assign(frames(0.6, kEffectRate), 0.0f);
    double phase = 0;
    for (size_t i = 0; i < w.size(); ++i) {
      const double t = static_cast<double>(i) / kEffectRate;
      phase += (110 + 40 * t) / kEffectRate;
      // A saw would click if it began or stopped at full level; the smaller of the times to either
      // end fades it over 30 ms at both.
      w[i] = static_cast<float>(2 * (phase - std::floor(phase)) - 1) * 0.5f * static_cast<float>(std::min(1.0, std::min(t, 0.6 - t) / 0.03));
    }
    dsp::filter(w, Biquad::lowpass(1500, 0.7, kEffectRate));
  } else if (has(name, "afterfire")) {
    w = pops(rng, 1);
  } else if (has(name, "missfire")) {
    w = pops(rng, 3);
  } else if (has(name, "shift_type")) {
    w.assign(frames(0.3, kEffectRate), 0.0f);
    addThump(w, 0, 140, 0.02, 0.8f);
    // The part is looked for in the whole name, so "_b" anywhere in it adds the second knock.
    if (has(name, "_b")) addThump(w, 0.05, 160, 0.02, 0.6f);
    addNoise(w, rng, 0.02, 1500, 0.7, 0.05, 0.3f);
  } else if (has(name, "blowoff")) {
    // The turbo's valve: a hiss falling from 3 to 1 kHz.
    w.assign(frames(0.55, kEffectRate), 0.0f);
    const double start = 2600 + 800 * rng.unit();
    Biquad f;
    for (size_t i = 0; i < w.size(); i += 64) {
      const double t = static_cast<double>(i) / kEffectRate;
      // The centre is worked out once in 64 frames, about 2.9 ms, sparing a sine and cosine for
      // each sample. It shrinks by e each 0.35 s: 3000 Hz is near 1104 Hz by then.
      f.retune(Biquad::bandpass(start * std::exp(-t / 0.35), 2.0, kEffectRate));
      // The bound on j handles a last block shorter than 64 frames.
      for (size_t j = i; j < std::min(w.size(), i + 64); ++j) {
        const double tj = static_cast<double>(j) / kEffectRate;
        w[j] = f.step(rng.uniform()) * envelope(tj, 0.01, 0.18);
      }
    }
  } else {
    w.assign(frames(0.2, kEffectRate), 0.0f);
    addNoise(w, rng, 0, 1000, 1.0, 0.05, 1.0f);
  }
  return w;
}

}  // namespace

// The name alone seeds the generator, so the id has no effect on the sound and a renamed cue gets
// different noise.
media::KitCue effectCue(uint32_t id, const std::string& name, bool loops) {
  Rng rng(name);
  Wave w = signal(name);
  if (w.empty()) w = carNoise(rng, name, loops);
  // Impacts and the coin are scaled to a higher peak than the rest, 0.9 against 0.7, or about 2.2
  // dB louder at the top.
  const float peak = has(name, "collision") || has(name, "credit") ? 0.9f : 0.7f;
  media::KitCue cue;
  cue.id = id;
  media::KitPart part;
  media::KitLayer layer;
  // No loop start is passed, so a looping cue repeats from its first sample. That is why the loop
  // builders must make the whole wave seamless.
  layer.sample = toBlock(w, kEffectRate, loops, peak);
  part.layers.push_back(std::move(layer));
  cue.partData.push_back(std::move(part));
  return cue;
}

}  // namespace mksound
