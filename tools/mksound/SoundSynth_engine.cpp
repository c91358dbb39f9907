// mksound's synthesis: the car's running sounds (engines, tyre squeal, turbo and supercharger,
// road noise). Each is an interactive cue whose layers are loops recorded along the control;
// every loop holds whole cycles of all it sounds, so that it repeats without a seam.
#include <algorithm>
#include <cmath>
#include <vector>

#include "tools/mksound/SoundSynth.h"
#include "tools/mksound/SoundSynth_local.h"

namespace mksound {

namespace {

using dsp::Biquad;
using dsp::sine;

constexpr uint32_t kEngineRate = 16000;
constexpr uint32_t kRunningRate = 22050;

// The loop of one engine layer: frames, the cycles it holds and the control they stand for.
struct EngineLoop {
  size_t frames = 0;
  int32_t cycles = 0;      // engine cycles (two crank turns; one rotor-shaft turn of a rotary)
  double cycleHz = 0.0;    // their frequency as recorded
  float control = 0.0f;    // the control of that speed
};

double cyclesPerTurn(const EngineKind& k) { return k.rotary ? 1.0 : 0.5; }

// About a quarter second of whole engine cycles near the target control, kept within 0 to 1000.
EngineLoop engineLoop(const EngineKind& kind, float target, double seconds) {
  const double hz = engineRpm(target) / 60.0 * cyclesPerTurn(kind);
  EngineLoop l;
  l.cycles = std::max(1, static_cast<int32_t>(std::lround(seconds * hz)));
  const double exact = l.cycles * static_cast<double>(kEngineRate) / hz;
  // Rounding the length down raises the speed a little, rounding up lowers it: the ends stay in.
  l.frames = static_cast<size_t>(target < 500.0f ? std::floor(exact) : std::ceil(exact));
  l.cycleHz = l.cycles * static_cast<double>(kEngineRate) / static_cast<double>(l.frames);
  l.control = static_cast<float>(l.cycleHz * 60.0 / cyclesPerTurn(kind) / kEngineRpmPerControl - kEngineFollowOffset);
  l.control = std::clamp(l.control, 0.0f, 1000.0f);
  return l;
}

// One layer of one part: the firing harmonics (the firing frequency strongest of all, so that
// the engine's note is its speed), the orders of an uneven engine between them, the noise of
// each firing, and a little roughness from firing to firing.
media::SampleBlock engineLayer(const EngineKind& kind, int part, float target, bool muffler, Rng& rng,
                               double seconds) {
  const EngineLoop loop = engineLoop(kind, target, seconds);
  const int32_t firings = kind.firings;
  const double firingHz = loop.cycleHz * firings;
  const double high = loop.control / 1000.0;
  // The spectrum: how fast the harmonics fall (brighter with speed, on load and for a high-revving
  // engine), and what the turbine takes off the top.
  double fall = part == 0 ? 1.25 : (part == 1 ? 0.85 : 1.6);
  fall -= 0.3 * high;
  if (kind.bright) fall -= 0.2;
  if (kind.rotary) fall -= 0.15;
  std::vector<std::pair<double, float>> orders;  // (order of the engine cycle, amplitude)
  const double nyquist = 0.45 * kEngineRate;
  for (int32_t h = 1; h <= 24 && h * firingHz < nyquist; ++h) {
    float a = h == 1 ? 1.0f : static_cast<float>(0.85 / std::pow(static_cast<double>(h), fall));
    if (part == 1 && h % 2 == 1 && h > 1) a *= 1.15f;
    if (muffler && part == 1 && (h == 2 || h == 3)) a *= 1.25f;
    if (kind.turbo) a /= static_cast<float>(1.0 + std::pow(h * firingHz / 2200.0, 2.0));
    a = std::min(a, h == 1 ? 1.0f : 0.85f);
    orders.emplace_back(static_cast<double>(h * firings), a);
  }
  if (kind.uneven) {
    for (int32_t m = 1; m < 2 * firings; ++m) {
      if (m % firings == 0 || m * loop.cycleHz >= nyquist) continue;
      orders.emplace_back(static_cast<double>(m), 0.12f / static_cast<float>(1 + m % firings));
    }
  }
  // One engine cycle as a table, the loop read from it.
  constexpr int kTable = 1024;
  std::vector<float> table(kTable + 1);
  std::vector<double> phases(orders.size());
  for (double& p : phases) p = rng.unit();
  // The firing frequency starts in phase in every layer and part: they sound together at one
  // pitch, and their note adds up rather than cancels.
  phases[0] = 0.0;
  for (int i = 0; i <= kTable; ++i) {
    const double x = static_cast<double>(i) / kTable;
    float v = 0.0f;
    for (size_t o = 0; o < orders.size(); ++o) v += orders[o].second * sine(orders[o].first * x + phases[o]);
    table[static_cast<size_t>(i)] = v;
  }
  // Firing-to-firing roughness: each firing of the loop a little louder or softer.
  const int32_t events = loop.cycles * firings;
  std::vector<float> rough(static_cast<size_t>(events));
  const float depth = part == 1 ? (muffler ? 0.22f : 0.15f) : 0.08f;
  for (float& r : rough) r = 1.0f + depth * rng.uniform();
  // The firings' noise: a band of noise in bursts at each firing.
  Wave hiss = dsp::noise(rng, loop.frames);
  dsp::filterCircular(hiss, Biquad::bandpass(part == 0 ? 1600 : (part == 1 ? 900 : 600), 0.9, kEngineRate));
  float hissLevel = part == 0 ? 0.10f : (part == 1 ? 0.25f : 0.12f);
  if (muffler && part == 1) hissLevel *= 1.5f;
  Wave w(loop.frames);
  for (size_t i = 0; i < loop.frames; ++i) {
    const double cycle = static_cast<double>(i) * loop.cycles / static_cast<double>(loop.frames);
    const double x = (cycle - std::floor(cycle)) * kTable;
    const int ti = static_cast<int>(x);
    const float tone = table[static_cast<size_t>(ti)] +
                       (table[static_cast<size_t>(ti) + 1] - table[static_cast<size_t>(ti)]) * static_cast<float>(x - ti);
    const double event = cycle * firings;
    const size_t e0 = static_cast<size_t>(event) % rough.size();
    const size_t e1 = (e0 + 1) % rough.size();
    const float f = static_cast<float>(event - std::floor(event));
    const float r = rough[e0] + (rough[e1] - rough[e0]) * f;
    const float pulse = std::pow(0.5f + 0.5f * sine(event), 4.0f);
    w[i] = tone * r + hissLevel * hiss[i] * (0.3f + pulse);
  }
  // Off load the exhaust crackles now and then.
  if (part == 2) {
    for (int32_t c = 0; c < 3; ++c) {
      const size_t at = static_cast<size_t>(rng.unit() * static_cast<float>(loop.frames));
      for (size_t j = 0; j < 200; ++j) {
        w[(at + j) % loop.frames] += 0.6f * rng.uniform() * std::exp(-static_cast<float>(j) / 40.0f);
      }
    }
  }
  media::SampleBlock b = toBlock(w, kEngineRate, true, 0.35f);
  return b;
}

// A running loop of whole cycles: n frames at the rate, every frequency a multiple of rate / n.
double wholeCycles(double hz, size_t n, uint32_t rate) {
  const double unit = static_cast<double>(rate) / static_cast<double>(n);
  return std::max(1.0, std::round(hz / unit)) * unit;
}

// A tone that wavers: phase in cycles at time t of a loop of n frames.
double waver(double hz, double vibratoHz, double depth, double t) {
  return hz * t + depth * hz / (vibratoHz * dsp::kTwoPi) * sine(vibratoHz * t);
}

media::KitLayer layerOf(float control, float gain, media::SampleBlock sample) {
  media::KitLayer l;
  l.control = control;
  l.gain = gain;
  l.sample = std::move(sample);
  return l;
}

// A noise loop in a band, swelling and falling swells times over its length.
Wave bandLoop(Rng& rng, size_t n, double low, double high, int swells, float depth) {
  Wave w = dsp::noise(rng, n);
  dsp::filterCircular(w, Biquad::highpass(low, 0.7, kRunningRate));
  dsp::filterCircular(w, Biquad::lowpass(high, 0.7, kRunningRate));
  for (size_t i = 0; i < n; ++i) {
    const double x = static_cast<double>(i) / static_cast<double>(n);
    w[i] *= 1.0f - depth * 0.5f * (1.0f + sine(swells * x));
  }
  return w;
}

}  // namespace

EngineKind engineKind(const std::string& stem) {
  EngineKind k;
  const size_t layout = stem.find('_') + 1;
  const auto digits = [&](size_t at) {
    int32_t n = 0;
    for (; at < stem.size() && stem[at] >= '0' && stem[at] <= '9'; ++at) n = 10 * n + (stem[at] - '0');
    return n > 0 ? n : 4;
  };
  if (stem.compare(layout, 6, "rotary") == 0) {
    k.rotary = true;
    k.firings = digits(layout + 6);
  } else {
    k.firings = digits(layout + 1);
    k.uneven = stem[layout] == 'b' || k.firings % 2 == 1 || k.firings == 8;
  }
  k.turbo = stem.find("turbo") != std::string::npos;
  k.bright = stem.find("hirev") != std::string::npos;
  return k;
}

media::KitCue engineCue(const std::string& stem, bool muffler, bool rival) {
  const EngineKind kind = engineKind(stem);
  Rng rng(stem + (muffler ? "_muf" : "") + (rival ? "_rival" : ""));
  static constexpr float kFull[] = {0.0f, 200.0f, 450.0f, 720.0f, 1000.0f};
  static constexpr float kRival[] = {0.0f, 400.0f, 1000.0f};
  media::KitCue cue;
  cue.id = 0;
  for (int part = 0; part < 3; ++part) {
    media::KitPart p;
    p.follow = true;
    p.followOffset = kEngineFollowOffset;
    // A rival's sound is its exhaust (part 1, which its distance pitches); the others are faint.
    const float gain = rival ? (part == 1 ? 1.0f : 0.3f) : 1.0f;
    const float* targets = rival ? kRival : kFull;
    const int n = rival ? 3 : 5;
    for (int i = 0; i < n; ++i) {
      media::SampleBlock b = engineLayer(kind, part, targets[i], muffler, rng, rival ? 0.18 : 0.25);
      const float control = engineLoop(kind, targets[i], rival ? 0.18 : 0.25).control;
      p.layers.push_back(layerOf(control, gain, std::move(b)));
    }
    cue.partData.push_back(std::move(p));
  }
  return cue;
}

media::KitCue squealCue(uint32_t id, bool wet, bool right) {
  Rng rng(std::string("squeal") + (wet ? "_wet" : "_dry") + (right ? "_r" : "_l"));
  const size_t n = dsp::frames(0.5, kRunningRate);
  media::KitCue cue;
  cue.id = id;
  // Part 0, the squeal's tone: a chirp at the lowest control, a full screech at the top; its
  // pitch rises with the control by half.
  media::KitPart tone;
  tone.follow = true;
  tone.followOffset = 2000.0f;
  static constexpr float kControls[] = {0.0f, 500.0f, 1000.0f};
  for (int i = 0; i < 3; ++i) {
    const double base = wholeCycles((wet ? 620.0 : 900.0) * (1.0 + 0.06 * rng.uniform()), n, kRunningRate);
    const double vibrato = wholeCycles(5.0 + i, n, kRunningRate);
    Wave w(n);
    for (size_t s = 0; s < n; ++s) {
      const double t = static_cast<double>(s) / kRunningRate;
      const double c = waver(base, vibrato, 0.015 + 0.01 * i, t);
      w[s] = sine(c) + (0.25f + 0.15f * i) * sine(2 * c) + 0.1f * i * sine(3 * c);
    }
    Wave grit = bandLoop(rng, n, 1500, 6000, 4, 0.5f);
    for (size_t s = 0; s < n; ++s) w[s] = (wet ? 0.4f : 1.0f) * w[s] + (wet ? 0.6f : 0.25f) * grit[s];
    tone.layers.push_back(layerOf(kControls[i], 0.35f + 0.325f * i, toBlock(w, kRunningRate, true, 0.5f)));
  }
  cue.partData.push_back(std::move(tone));
  // Part 1, the tyre's scrub: noise, a spray of water on a wet road.
  media::KitPart scrub;
  scrub.follow = true;
  scrub.followOffset = 3000.0f;
  for (int i = 0; i < 2; ++i) {
    Wave w = wet ? bandLoop(rng, n, 800, 7000, 3, 0.4f) : bandLoop(rng, n, 1800, 4500, 5, 0.5f);
    scrub.layers.push_back(layerOf(i == 0 ? 0.0f : 1000.0f, i == 0 ? 0.4f : 1.0f, toBlock(w, kRunningRate, true, 0.4f)));
  }
  cue.partData.push_back(std::move(scrub));
  return cue;
}

namespace {

// An induction whine: a tone with its harmonics over a band of rushing air, at two points of
// its control.
media::KitCue whine(const std::string& name, double lowHz, double highHz, float offset, float airLevel) {
  Rng rng(name);
  const size_t n = dsp::frames(0.5, kRunningRate);
  media::KitCue cue;
  media::KitPart p;
  p.follow = true;
  p.followOffset = offset;
  const float controls[] = {100.0f, 800.0f};
  const double tones[] = {lowHz, highHz};
  for (int i = 0; i < 2; ++i) {
    const double hz = wholeCycles(tones[i], n, kRunningRate);
    const double flutter = wholeCycles(7.0, n, kRunningRate);
    Wave air = bandLoop(rng, n, 600 + 800 * i, 4000 + 2000 * i, 2, 0.3f);
    Wave w(n);
    for (size_t s = 0; s < n; ++s) {
      const double t = static_cast<double>(s) / kRunningRate;
      const double c = waver(hz, flutter, 0.004, t);
      w[s] = (i == 0 ? 0.3f : 1.0f) * (sine(c) + 0.3f * sine(2 * c) + 0.1f * sine(3 * c)) + airLevel * air[s];
    }
    p.layers.push_back(layerOf(controls[i], i == 0 ? 0.6f : 1.0f, toBlock(w, kRunningRate, true, 0.35f)));
  }
  cue.partData.push_back(std::move(p));
  return cue;
}

}  // namespace

media::KitCue turboCue() { return whine("turbo", 1800.0, 5200.0, 300.0f, 1.2f); }

media::KitCue superchargerCue() { return whine("supercharger", 1400.0, 4200.0, 200.0f, 0.5f); }

media::KitCue roadNoiseCue() {
  Rng rng("roadnoise");
  const size_t n = dsp::frames(1.0, kRunningRate);
  media::KitCue cue;
  media::KitPart p;
  p.follow = true;
  p.followOffset = 1500.0f;
  // A soft rumble when slow, a rush of tyres and air when fast.
  const double highs[] = {300.0, 1200.0, 2600.0};
  const float gains[] = {0.4f, 0.7f, 1.0f};
  for (int i = 0; i < 3; ++i) {
    Wave w = bandLoop(rng, n, 40, highs[i], 3 + i, 0.25f);
    p.layers.push_back(layerOf(500.0f * static_cast<float>(i), gains[i], toBlock(w, kRunningRate, true, 0.3f)));
  }
  cue.partData.push_back(std::move(p));
  return cue;
}

}  // namespace mksound
