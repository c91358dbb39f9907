// Private to mksound's synthesis: oscillators, noise, filters and envelopes.
#pragma once

#include <cmath>
#include <cstddef>
#include <cstdint>

#include "tools/mksound/SoundSynth.h"

namespace mksound::dsp {

constexpr double kTwoPi = 6.283185307179586;

// sin(2 pi x) from a table: fast enough for a few million calls, and the same on every run.
float sine(double cycles);

// A second-order filter (the usual biquad forms).
struct Biquad {
  float b0 = 1, b1 = 0, b2 = 0, a1 = 0, a2 = 0;
  float x1 = 0, x2 = 0, y1 = 0, y2 = 0;
  static Biquad lowpass(double hz, double q, double rate);
  static Biquad highpass(double hz, double q, double rate);
  static Biquad bandpass(double hz, double q, double rate);  // 0 dB at the centre
  // Takes another filter's coefficients and keeps its own state (a sweep).
  void retune(const Biquad& other) {
    b0 = other.b0;
    b1 = other.b1;
    b2 = other.b2;
    a1 = other.a1;
    a2 = other.a2;
  }
  float step(float x) {
    const float y = b0 * x + b1 * x1 + b2 * x2 - a1 * y1 - a2 * y2;
    x2 = x1;
    x1 = x;
    y2 = y1;
    y1 = y;
    return y;
  }
};

// A wave of n samples of white noise (-1 to 1).
Wave noise(Rng& rng, size_t n);
// Filters a wave in place as if it repeated for ever: it loops without a seam.
void filterCircular(Wave& w, Biquad f);
void filter(Wave& w, Biquad f);
// Adds b to a from sample at on (as far as a reaches).
void mixInto(Wave& a, const Wave& b, size_t at, float gain = 1.0f);
// Folds what lies past n back onto the start, and cuts to n: the tail of a looped phrase rings
// into its start.
void wrapTail(Wave& w, size_t n);
// An attack-decay envelope: a linear rise over attack seconds, then e^(-t / decay).
float envelope(double t, double attack, double decay);
size_t frames(double seconds, uint32_t rate);
// Equal temperament: the frequency of a MIDI note.
double noteHz(double note);

}  // namespace mksound::dsp
