// mksound's synthesis: the tunes (a few bars of drums, bass, chords and a tune over them, that
// loop) and the voices (vowels through formant filters, with their consonants, and a jingle).
#include <algorithm>
#include <cmath>
#include <vector>

#include "tools/mksound/SoundSynth.h"
#include "tools/mksound/SoundSynth_local.h"

namespace mksound {

namespace {

using dsp::Biquad;
using dsp::envelope;
using dsp::frames;
using dsp::noteHz;
using dsp::sine;

constexpr uint32_t kMusicRate = 22050;

struct Style {
  double bpm;
  bool minor;
  int key;           // MIDI note of the key's root in the bass octave
  int progression;   // which of the four
  bool drive;        // a kick on every beat, a busier bass
};

Style styleOf(const std::string& name, Rng& rng) {
  Style s{120, false, 36 + static_cast<int>(rng.next() % 7), static_cast<int>(rng.next() % 2), false};
  if (name.find("RACE") != std::string::npos) {
    s.bpm = 138 + 4 * static_cast<double>(rng.next() % 4);
    s.minor = rng.next() % 3 != 0;
    s.drive = true;
  } else if (name.find("RESULT") != std::string::npos) {
    s.bpm = 100;
  } else if (name.find("ATTRACT") != std::string::npos) {
    s.bpm = 128;
    s.drive = true;
  }
  return s;
}

// Four bars, a chord each: the chord's root above the key and whether it is minor.
struct Chord {
  int root;
  bool minor;
};
constexpr Chord kMajor[2][4] = {{{0, false}, {7, false}, {9, true}, {5, false}}, {{0, false}, {9, true}, {5, false}, {7, false}}};
constexpr Chord kMinor[2][4] = {{{0, true}, {8, false}, {3, false}, {10, false}}, {{0, true}, {5, true}, {10, false}, {3, false}}};

void addNote(Wave& w, double start, double length, double hz, float gain, double attack, double decay, int shape,
             double vibrato = 0.0) {
  const size_t a = frames(start, kMusicRate);
  const size_t n = frames(length + 0.08, kMusicRate);
  double phase = 0.0;
  for (size_t i = 0; i < n && a + i < w.size(); ++i) {
    const double t = static_cast<double>(i) / kMusicRate;
    const double f = hz * (1.0 + vibrato * sine(5.5 * t) * std::min(1.0, t / 0.2));
    phase += f / kMusicRate;
    float v;
    if (shape == 0) {  // soft square
      v = sine(phase) + 0.3f * sine(3 * phase) + 0.12f * sine(5 * phase);
    } else if (shape == 1) {  // saw-like, for the bass
      v = sine(phase) + 0.5f * sine(2 * phase) + 0.33f * sine(3 * phase) + 0.25f * sine(4 * phase);
    } else {  // mellow, for the chords
      v = sine(phase) + 0.2f * sine(2 * phase) + 0.1f * sine(3 * phase);
    }
    const float release = static_cast<float>(t < length ? 1.0 : std::max(0.0, 1.0 - (t - length) / 0.08));
    w[a + i] += gain * v * envelope(t, attack, decay) * release;
  }
}

void addDrum(Wave& w, Rng& rng, double start, int kind, float gain) {
  const size_t a = frames(start, kMusicRate);
  const size_t n = frames(kind == 0 ? 0.35 : (kind == 1 ? 0.25 : 0.06), kMusicRate);
  Biquad snare = Biquad::bandpass(1800, 0.8, kMusicRate);
  Biquad hat = Biquad::highpass(6500, 0.7, kMusicRate);
  double phase = 0.0;
  for (size_t i = 0; i < n && a + i < w.size(); ++i) {
    const double t = static_cast<double>(i) / kMusicRate;
    float v = 0.0f;
    if (kind == 0) {  // kick: a sine falling from 150 to 50 Hz
      phase += (50 + 100 * std::exp(-t / 0.03)) / kMusicRate;
      v = sine(phase) * envelope(t, 0.001, 0.12);
    } else if (kind == 1) {  // snare: a band of noise and a body
      phase += 185.0 / kMusicRate;
      v = snare.step(rng.uniform()) * 1.6f * envelope(t, 0.001, 0.08) + 0.4f * sine(phase) * envelope(t, 0.001, 0.05);
    } else {  // hat
      v = hat.step(rng.uniform()) * envelope(t, 0.001, 0.015);
    }
    w[a + i] += gain * v;
  }
}

}  // namespace

media::SampleBlock tune(const std::string& name) {
  Rng rng(name);
  const Style st = styleOf(name, rng);
  const double beat = 60.0 / st.bpm;
  const double bar = 4 * beat;
  const size_t length = frames(4 * bar, kMusicRate);
  Wave w(length + frames(1.0, kMusicRate), 0.0f);
  const Chord* chords = st.minor ? kMinor[st.progression] : kMajor[st.progression];
  // The tune: each bar a motif on the chord's notes, the same rhythm every bar, its notes moving.
  static constexpr double kRhythm[2][6] = {{0, 1, 1.5, 2, 3, 3.5}, {0, 0.5, 1, 2, 2.5, 3}};
  const int rhythm = static_cast<int>(rng.next() % 2);
  int motif[6];
  for (int& m : motif) m = static_cast<int>(rng.next() % 5);
  for (int b = 0; b < 4; ++b) {
    const Chord c = chords[b];
    const double t0 = b * bar;
    const int root = st.key + c.root;
    const int third = c.minor ? 3 : 4;
    // Drums.
    for (int q = 0; q < 4; ++q) {
      if (st.drive || q % 2 == 0) addDrum(w, rng, t0 + q * beat, 0, 0.9f);
      if (q % 2 == 1) addDrum(w, rng, t0 + q * beat, 1, 0.5f);
      for (int e = 0; e < 2; ++e) addDrum(w, rng, t0 + (q + 0.5 * e) * beat, 2, e == 0 ? 0.25f : 0.15f);
    }
    // Bass: the root in eighths (quarters when calm), the fifth on the last.
    const int steps = st.drive ? 8 : 4;
    for (int e = 0; e < steps; ++e) {
      const int note = root + (e == steps - 1 ? 7 : 0);
      addNote(w, t0 + e * bar / steps, bar / steps * 0.8, noteHz(note), 0.45f, 0.005, 0.25, 1);
    }
    // Chords: the triad held through the bar.
    for (int interval : {0, third, 7}) addNote(w, t0, bar * 0.95, noteHz(root + 24 + interval), 0.12f, 0.05, 2.0, 2);
    // The tune, an octave above the chords.
    const int tones[5] = {0, third, 7, 12, 12 + third};
    for (int i = 0; i < 6; ++i) {
      const double start = t0 + kRhythm[rhythm][i] * beat;
      const double next = i + 1 < 6 ? kRhythm[rhythm][i + 1] * beat : 4 * beat;
      const int note = root + 36 + tones[(motif[i] + b) % 5];
      addNote(w, start, (t0 + next - start) * 0.85, noteHz(note), 0.22f, 0.01, 0.6, 0, 0.006);
    }
  }
  dsp::filter(w, Biquad::lowpass(7000, 0.7, kMusicRate));
  // The notes ringing past the last bar sound again at the start, as the loop goes round.
  dsp::wrapTail(w, length);
  return toBlock(w, kMusicRate, true, 0.6f);
}

namespace {

// A vowel's first three formants.
struct Vowel {
  double f1, f2, f3;
};
constexpr Vowel kE = {530, 1840, 2480};
constexpr Vowel kI = {300, 2250, 3000};
constexpr Vowel kIh = {400, 1950, 2550};
constexpr Vowel kO = {500, 850, 2400};
constexpr Vowel kA = {730, 1090, 2440};
constexpr Vowel kR = {350, 1200, 1650};
constexpr Vowel kN = {280, 1500, 2500};

// One stretch of a voice: from one vowel to the next, voiced or a hiss, at a pitch moving from
// one value to another.
struct Segment {
  Vowel from, to;
  double seconds;
  double pitchFrom, pitchTo;
  float voiced;  // 0 a hiss, 1 a voice
  float hissHz;  // the hiss's band
};

// Sings the segments through three formant filters.
Wave speak(Rng& rng, const std::vector<Segment>& segments) {
  double total = 0;
  for (const Segment& s : segments) total += s.seconds;
  Wave w(frames(total + 0.05, kMusicRate), 0.0f);
  Biquad f[3];
  Biquad hiss;
  double phase = 0.0;
  size_t at = 0;
  for (const Segment& s : segments) {
    const size_t n = frames(s.seconds, kMusicRate);
    for (size_t i = 0; i < n && at < w.size(); ++i, ++at) {
      const double x = static_cast<double>(i) / static_cast<double>(n);
      if (i % 64 == 0) {
        const double g[3] = {s.from.f1 + (s.to.f1 - s.from.f1) * x, s.from.f2 + (s.to.f2 - s.from.f2) * x,
                             s.from.f3 + (s.to.f3 - s.from.f3) * x};
        for (int k = 0; k < 3; ++k) f[k].retune(Biquad::bandpass(g[k], 6.0 + 2.0 * k, kMusicRate));
        hiss.retune(Biquad::bandpass(s.hissHz, 1.5, kMusicRate));
      }
      const double pitch = s.pitchFrom + (s.pitchTo - s.pitchFrom) * x;
      phase += pitch / kMusicRate;
      // The glottis: a falling series of harmonics up to 4 kHz.
      float source = 0.0f;
      for (int h = 1; h * pitch < 4000.0 && h <= 24; ++h) source += sine(h * phase) / static_cast<float>(h);
      const float voice = f[0].step(source) + 0.6f * f[1].step(source) + 0.3f * f[2].step(source);
      const float breath = hiss.step(rng.uniform());
      // Each stretch fades in and out over 15 ms.
      const double edge = std::min(x * s.seconds, (1 - x) * s.seconds);
      const float fade = static_cast<float>(std::min(1.0, edge / 0.015));
      w[at] += fade * (s.voiced * voice * 3.0f + (1.0f - s.voiced) * breath * 1.5f);
    }
  }
  return w;
}

}  // namespace

media::SampleBlock rev(const std::string& name) {
  Rng rng(name);
  // Idle, a quick rise to the top, a slower fall back: the firing rate follows the speed.
  const double idleHz = 25.0 + 10.0 * rng.unit();
  const double topHz = idleHz * (5.0 + 2.0 * rng.unit());
  const int32_t harmonics = 3 + static_cast<int32_t>(rng.unit() * 3.0f);
  const size_t n = frames(1.6, kMusicRate);
  Wave w(n, 0.0f);
  double phase = 0.0;
  for (size_t i = 0; i < n; ++i) {
    const double t = static_cast<double>(i) / kMusicRate;
    const double rise = t < 0.2 ? 0.0 : (t < 0.6 ? (t - 0.2) / 0.4 : (t < 1.4 ? 1.0 - (t - 0.6) / 0.8 : 0.0));
    const double hz = idleHz + (topHz - idleHz) * rise * rise;
    phase += hz / kMusicRate;
    float v = 0.0f;
    for (int32_t h = 1; h <= harmonics; ++h) v += sine(phase * h) / static_cast<float>(h);
    w[i] = v * (0.5f + 0.5f * static_cast<float>(rise)) + 0.05f * rng.uniform();
  }
  return toBlock(w, kMusicRate, false, 0.7f);
}

media::SampleBlock voice(const std::string& name) {
  Rng rng(name);
  std::vector<Segment> words;
  if (name == "VOICE:READY") {
    words = {{kR, kE, 0.16, 170, 185, 1, 0}, {kE, kE, 0.14, 185, 175, 1, 0},
             {kE, kE, 0.03, 0, 0, 0, 3500},  // the d's burst
             {kI, kI, 0.26, 170, 130, 1, 0}};
  } else if (name == "VOICE:GO") {
    words = {{kO, kO, 0.03, 0, 0, 0, 1500},  // the g's burst
             {kO, kO, 0.45, 150, 210, 1, 0}, {kO, kO, 0.12, 210, 140, 1, 0}};
  } else if (name == "VOICE:FINISH") {
    words = {{kIh, kIh, 0.09, 0, 0, 0, 4500},  // f
             {kIh, kIh, 0.14, 190, 200, 1, 0}, {kN, kN, 0.07, 190, 180, 1, 0}, {kIh, kIh, 0.14, 180, 140, 1, 0},
             {kIh, kIh, 0.18, 0, 0, 0, 3200}};  // sh
  } else {
    words = {{kA, kA, 0.18, 180, 190, 1, 0}, {kO, kO, 0.22, 170, 140, 1, 0}};
  }
  Wave w = speak(rng, words);
  // The jingle: two chimes as the voice ends.
  const size_t end = w.size();
  w.resize(end + frames(0.5, kMusicRate), 0.0f);
  for (int c = 0; c < 2; ++c) {
    const double hz = noteHz(84 + 7 * c);
    const size_t a = end - frames(0.05, kMusicRate) + frames(0.1 * c, kMusicRate);
    for (size_t i = a; i < w.size(); ++i) {
      const double t = static_cast<double>(i - a) / kMusicRate;
      w[i] += 0.25f * (sine(hz * t) + 0.4f * sine(2.76 * hz * t)) * envelope(t, 0.002, 0.15);
    }
  }
  return toBlock(w, kMusicRate, false, 0.7f);
}

}  // namespace mksound
