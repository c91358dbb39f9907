// The four per-particle key curves of the custom particle module (2001) and the particle
// system module (2041), written once over either record: entering a key, advancing a curve,
// evaluating the scale and the colour word, and the first keys at birth.
//
// A record P holds the four segments (scaleCurve, colourCurve, alphaCurve, brightCurve), their
// values and clocks, lifeLess3, and the key ranges it copied at birth through
// scaleRange(i), colourRange(i), alphaRange(i), brightRange(i) and their counts; a key at or
// past a count enters its time but keeps its end values. Blocks of both modules keep the scale
// lock at 0, the leaf-colour flag at 4 and the blend code at 8.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "game/kit2d_modules/VelmParticleDraw.h"
#include "game/kit2d_modules/VelmParticleKeys.h"
#include "kit2d/math/qet_matrix.h"
#include "kit2d/velk_leaf.h"

// Where a module keeps its per-particle curves.
struct VelmCurveLists {
  uint32_t scale;
  uint32_t colour;
  uint32_t alpha;
  uint32_t bright;
  uint32_t percentFlag;  // key times in percent of life - 3
  float eps;             // a segment this short evaluates to its end
};

template <class P>
VelmKeyTime velmKeyTimeOf(const P* p, const cVostBlock& b, const VelmCurveLists& l) {
  return VelmKeyTime{b.s32(l.percentFlag) != 0, p->lifeLess3};
}

template <class P>
void velmEnterScaleKey(P* p, const cVostBlock& b, const VelmCurveLists& l, int32_t key) {
  for (int k = 0; k < 4; ++k) {
    p->scaleStart[k] = p->scaleEnd[k];
    p->offsetStart[k] = p->offsetEnd[k];
  }
  velmEnterKeyTime(&p->scaleCurve, b, l.scale, kVelmScaleKeyBytes, key, velmKeyTimeOf(p, b, l));
  if (key < 0 || key >= p->scaleCount()) return;
  const VelmScaleRange& r = p->scaleRange(key);
  for (int k = 0; k < 3; ++k) p->scaleEnd[k] = velmParticleBetween(r.min[k], r.max[k]);
  p->scaleEnd[3] = 1.0f;
  velmLockScale(p->scaleEnd, b.s32(0));
  for (int k = 0; k < 4; ++k) p->offsetEnd[k] = r.offset[k];
}

template <class P>
void velmEnterColourKey(P* p, const cVostBlock& b, const VelmCurveLists& l, int32_t key) {
  for (int k = 0; k < 3; ++k) p->colourStart[k] = p->colourEnd[k];
  velmEnterKeyTime(&p->colourCurve, b, l.colour, kVelmColourKeyBytes, key, velmKeyTimeOf(p, b, l));
  if (key < 0 || key >= p->colourCount()) return;
  const VelmColourRange& r = p->colourRange(key);
  for (int k = 0; k < 3; ++k) p->colourEnd[k] = velmParticleBetween(r.min[k], r.max[k]);
}

template <class P>
void velmEnterAlphaKey(P* p, const cVostBlock& b, const VelmCurveLists& l, int32_t key) {
  p->alphaStart = p->alphaEnd;
  velmEnterKeyTime(&p->alphaCurve, b, l.alpha, kVelmValueKeyBytes, key, velmKeyTimeOf(p, b, l));
  if (key < 0 || key >= p->alphaCount()) return;
  p->alphaEnd = velmParticleBetween(p->alphaRange(key).min, p->alphaRange(key).max);
}

template <class P>
void velmEnterBrightKey(P* p, const cVostBlock& b, const VelmCurveLists& l, int32_t key) {
  p->brightStart = p->brightEnd;
  velmEnterKeyTime(&p->brightCurve, b, l.bright, kVelmValueKeyBytes, key, velmKeyTimeOf(p, b, l));
  if (key < 0 || key >= p->brightCount()) return;
  p->brightEnd = velmParticleBetween(p->brightRange(key).min, p->brightRange(key).max);
}

// A curve whose clock has passed its segment's end: the next key entered (and the curve
// restarted at 0 after a loop), or the curve held (velmAdvanceCurvePast). Out of line: a
// particle's curves mostly run within their segments.
template <class P, class Enter>
[[gnu::noinline]] void velmEnterParticleCurveKey(P* p, VelmCurve* c, float* clock, int32_t count, const cVostBlock& b,
                                                 uint32_t listAt, uint32_t keyBytes, Enter enter) {
  bool loop = false;
  const int32_t k = velmAdvanceCurvePast(c, clock, count, b, listAt, keyBytes, &loop);
  if (k < 0) return;
  enter(p, k);
  if (loop) c->startTime = 0.0f;
}
// One curve advanced by s: its clock runs while the curve runs, and past the segment's end the
// next key is entered (and the curve restarted at 0 after a loop).
template <class P, class Enter>
[[gnu::always_inline]] inline void velmAdvanceParticleCurve(P* p, VelmCurve* c, float* clock, float s, int32_t count,
                                                            const cVostBlock& b, uint32_t listAt, uint32_t keyBytes,
                                                            Enter enter) {
  if (c->running != 0) *clock += s;
  if (!(*clock > c->endTime)) return;
  velmEnterParticleCurveKey(p, c, clock, count, b, listAt, keyBytes, enter);
}

// The scale curve advanced.
template <class P>
[[gnu::always_inline]] inline void velmAdvanceScaleCurve(P* p, const cVostBlock& b, const VelmCurveLists& l, float s) {
  velmAdvanceParticleCurve(p, &p->scaleCurve, &p->scaleTime, s, p->scaleCount(), b, l.scale, kVelmScaleKeyBytes,
                           [&](P* q, int32_t k) { velmEnterScaleKey(q, b, l, k); });
}
// The colour, alpha and brightness curves advanced.
template <class P>
[[gnu::always_inline]] inline void velmAdvanceColourCurves(P* p, const cVostBlock& b, const VelmCurveLists& l,
                                                           float s) {
  velmAdvanceParticleCurve(p, &p->colourCurve, &p->colourTime, s, p->colourCount(), b, l.colour, kVelmColourKeyBytes,
                           [&](P* q, int32_t k) { velmEnterColourKey(q, b, l, k); });
  velmAdvanceParticleCurve(p, &p->alphaCurve, &p->alphaTime, s, p->alphaCount(), b, l.alpha, kVelmValueKeyBytes,
                           [&](P* q, int32_t k) { velmEnterAlphaKey(q, b, l, k); });
  velmAdvanceParticleCurve(p, &p->brightCurve, &p->brightTime, s, p->brightCount(), b, l.bright, kVelmValueKeyBytes,
                           [&](P* q, int32_t k) { velmEnterBrightKey(q, b, l, k); });
}
// The scale curve advanced and evaluated into the scale vector and the pivot offset.
template <class P>
[[gnu::always_inline]] inline void velmParticleScale(P* p, const cVostBlock& b, const VelmCurveLists& l, float s,
                                                     KfVector* scale, KfVector* offset) {
  velmAdvanceScaleCurve(p, b, l, s);
  velmLinearScaleAt(p, p->scaleTime, l.eps, scale, offset);
}

// Where the four curves stand at their clocks (velmCurveAt of the scale, colour, alpha and
// brightness curves). When all four are linear their four divisions are one instruction,
// each lane velmCurveAt's arithmetic.
template <class P>
[[gnu::always_inline]] inline void velmCurvesAt(const P* p, float eps, VelmCurveAt at[4]) {
  const VelmCurve* const c[4] = {&p->scaleCurve, &p->colourCurve, &p->alphaCurve, &p->brightCurve};
  const float clocks[4] = {p->scaleTime, p->colourTime, p->alphaTime, p->brightTime};
#if defined(__SSE2__)
  if ((c[0]->interp | c[1]->interp | c[2]->interp | c[3]->interp) == 0) {
    // The record keeps the four curves in a row: each one's end and start times one pair.
    static_assert(offsetof(P, colourCurve) == offsetof(P, scaleCurve) + sizeof(VelmCurve) &&
                      offsetof(P, alphaCurve) == offsetof(P, colourCurve) + sizeof(VelmCurve) &&
                      offsetof(P, brightCurve) == offsetof(P, alphaCurve) + sizeof(VelmCurve) &&
                      offsetof(VelmCurve, startTime) == offsetof(VelmCurve, endTime) + 4,
                  "the four curves in a row, each end time before its start time");
    const auto times = [](const VelmCurve* curve) {
      return _mm_loadl_pi(_mm_setzero_ps(), reinterpret_cast<const __m64*>(&curve->endTime));
    };
    const __m128 low = _mm_unpacklo_ps(times(c[0]), times(c[1]));   // end 0, end 1, start 0, start 1
    const __m128 high = _mm_unpacklo_ps(times(c[2]), times(c[3]));  // end 2, end 3, start 2, start 3
    const __m128 end = _mm_movelh_ps(low, high);
    const __m128 start = _mm_movehl_ps(high, low);
    const __m128 clock = _mm_setr_ps(clocks[0], clocks[1], clocks[2], clocks[3]);
    const __m128 length = _mm_sub_ps(end, start);
    const __m128 t = _mm_div_ps(_mm_sub_ps(clock, start), length);
    const __m128 magnitude = _mm_and_ps(length, _mm_castsi128_ps(_mm_set1_epi32(0x7FFFFFFF)));
    const int ends = _mm_movemask_ps(_mm_cmple_ps(magnitude, _mm_set1_ps(eps)));
    float f[4];
    _mm_storeu_ps(f, t);
    for (int k = 0; k < 4; ++k) {
      at[k] = (ends >> k & 1) != 0 ? VelmCurveAt{VelmCurveAt::kEnd, 0.0f} : VelmCurveAt{VelmCurveAt::kBetween, f[k]};
    }
    return;
  }
#endif
  for (int k = 0; k < 4; ++k) at[k] = velmCurveAt(*c[k], clocks[k], eps);
}

// The scale vector and the pivot offset where the scale curve stands.
template <class P>
[[gnu::always_inline]] inline void velmLinearScaleOf(const P* p, const VelmCurveAt& at, KfVector* scale,
                                                     KfVector* offset) {
  // The four values of each in the lanes of one register: each lane at.of's arithmetic.
  using Lanes = float __attribute__((vector_size(16)));
  const auto lanes = [](const float* f) {
    Lanes l;
    std::memcpy(&l, f, sizeof l);
    return l;
  };
  const Lanes a = lanes(p->scaleStart), b = lanes(p->scaleEnd);
  const Lanes oa = lanes(p->offsetStart), ob = lanes(p->offsetEnd);
  Lanes v = b, o = ob;
  if (at.kind == VelmCurveAt::kStart) {
    v = a, o = oa;
  } else if (at.kind == VelmCurveAt::kBetween) {
    v = a + (b - a) * at.f;
    o = oa + (ob - oa) * at.f;
  }
  std::memcpy(scale, &v, sizeof v);
  std::memcpy(offset, &o, sizeof o);
}

// The curves' values at a time (the named forms of the evaluation).
template <class P>
[[gnu::always_inline]] inline void velmLinearScaleAt(const P* p, float time, float eps, KfVector* scale,
                                                     KfVector* offset) {
  velmLinearScaleOf(p, velmCurveAt(p->scaleCurve, time, eps), scale, offset);
}
template <class P>
uint32_t velmColourAt(const P* p, float time, float eps) {
  const VelmCurveAt at = velmCurveAt(p->colourCurve, time, eps);
  uint32_t word = 0;
  const uint32_t shifts[3] = {16, 8, 0};
  for (int k = 0; k < 3; ++k) word |= velmChannelByte(at.of(p->colourStart[k], p->colourEnd[k])) << shifts[k];
  return word;
}
template <class P>
float velmAlphaAt(const P* p, float time, float eps) {
  return velmCurveValue(p->alphaCurve, time, p->alphaStart, p->alphaEnd, eps) * 255.0f;
}
template <class P>
float velmBrightAt(const P* p, float time, float eps) {
  return velmCurveValue(p->brightCurve, time, p->brightStart, p->brightEnd, eps);
}

// A clamped alpha byte scaled by the multiplier, clamped.
inline uint32_t velmScaledAlphaByte(uint32_t alpha, float multiplier) {
  const int32_t a = QetTruncToInt32(static_cast<float>(alpha) * multiplier);
  return a < 0 ? 0u : (a > 255 ? 255u : static_cast<uint32_t>(a));
}
// The alpha byte scaled by the multiplier, clamped.
inline uint32_t velmScaleAlpha(uint32_t word, float multiplier) {
  return (word & 0x00FFFFFFu) | velmScaledAlphaByte(word >> 24, multiplier) << 24;
}

// The colour word of a living particle: the colour, alpha and brightness curves advanced;
// red, green and blue times the brightness; with the leaf-colour flag, combined with the
// leaf's colour by the blend code; then its alpha byte scaled by the multiplier
// (velmScaleAlpha). leafColour: the leaf when the block's leaf-colour flag is on, else null
// (velmLeafColourOf, read once for a pass).
// The colour word where the curves stand (at: velmCurvesAt's, the colour, alpha and
// brightness curves' at 1, 2 and 3).
template <class P>
[[gnu::always_inline]] inline uint32_t velmColourWordOf(const P* p, const cVostBlock& b, const VelmCurveAt* at,
                                                        const _velkLeafStatus* leafColour, float alphaMultiplier) {
#if defined(__SSE2__)
  // The four channels in the lanes of one register, blue first: each lane truncated as
  // QetTruncToInt32 truncates (out of range and NaN give INT32_MIN) and clamped to 0 .. 255,
  // red, green and blue then times the brightness (alpha times 1, exact) and truncated and
  // clamped again, by the saturating packs; the low lanes' bytes are the word. Red, green
  // and blue come from their curve in the lanes of one register (each lane at.of's
  // arithmetic), the alpha curve's value beside them: the record keeps each alpha value
  // after the colour's three.
  using Lanes = float __attribute__((vector_size(16)));
  static_assert(offsetof(P, alphaStart) == offsetof(P, colourStart) + 12 &&
                    offsetof(P, alphaEnd) == offsetof(P, colourEnd) + 12,
                "red, green, blue and alpha in a row");
  Lanes from, to;
  std::memcpy(&from, reinterpret_cast<const char*>(p) + offsetof(P, colourStart), sizeof from);
  std::memcpy(&to, reinterpret_cast<const char*>(p) + offsetof(P, colourEnd), sizeof to);
  Lanes rgba;
  if (at[1].kind == VelmCurveAt::kBetween && at[2].kind == VelmCurveAt::kBetween) {
    rgba = from + (to - from) * Lanes{at[1].f, at[1].f, at[1].f, at[2].f};
  } else {
    rgba = to;
    if (at[1].kind == VelmCurveAt::kStart) {
      rgba = from;
    } else if (at[1].kind == VelmCurveAt::kBetween) {
      rgba = from + (to - from) * at[1].f;
    }
    rgba[3] = at[2].of(p->alphaStart, p->alphaEnd);
  }
  rgba = rgba * 255.0f;
  const float bright = at[3].of(p->brightStart, p->brightEnd);
  const __m128i zero = _mm_setzero_si128();
  const auto bytes = [&zero](__m128 v) {
    const __m128i i = _mm_cvttps_epi32(v);
    return _mm_packus_epi16(_mm_packs_epi32(i, zero), zero);
  };
  const Lanes channels = __builtin_shufflevector(rgba, rgba, 2, 1, 0, 3);
  // The first bytes as floats: each lane truncated, converted back (a value past 2^24 may
  // round, but stays past 255; out of range and NaN come back as -2^31) and clamped to 0 ..
  // 255, the packs' bytes.
  const __m128 first = _mm_min_ps(_mm_max_ps(_mm_cvtepi32_ps(_mm_cvttps_epi32(channels)), _mm_setzero_ps()),
                                  _mm_set1_ps(255.0f));
  // Without the leaf's colour the alpha byte is the alpha curve's value truncated and clamped
  // (the brightness leaves it as it is), then scaled by the multiplier (velmScaledAlphaByte):
  // the alpha lane's factor.
  const float alphaFactor = leafColour != nullptr ? 1.0f : alphaMultiplier;
  const __m128 lit = _mm_mul_ps(first, _mm_setr_ps(bright, bright, bright, alphaFactor));
  uint32_t word = static_cast<uint32_t>(_mm_cvtsi128_si32(bytes(lit)));
  if (leafColour == nullptr) return word;
#else
  const float alpha = at[2].of(p->alphaStart, p->alphaEnd) * 255.0f;
  uint32_t rgb = 0;
  const uint32_t shifts[3] = {16, 8, 0};
  for (int k = 0; k < 3; ++k) rgb |= velmChannelByte(at[1].of(p->colourStart[k], p->colourEnd[k])) << shifts[k];
  const int32_t a = QetTruncToInt32(alpha);
  const float bright = at[3].of(p->brightStart, p->brightEnd);
  uint32_t word = (a < 0 ? 0u : (a > 255 ? 255u : static_cast<uint32_t>(a))) << 24;
  for (uint32_t shift : {16u, 8u, 0u}) {
    const int32_t c = QetTruncToInt32(static_cast<float>((rgb >> shift) & 0xFFu) * bright);
    word |= (c < 0 ? 0u : (c > 255 ? 255u : static_cast<uint32_t>(c))) << shift;
  }
#endif
  if (leafColour != nullptr) {
    const float colour[4] = {leafColour->color.r, leafColour->color.g, leafColour->color.b, leafColour->color.a};
    return velmScaleAlpha(velmCombineLeafColour(word, colour, b.s32(8)), alphaMultiplier);
  }
  // Without the leaf's colour the alpha byte is the alpha curve's value truncated and clamped
  // (the brightness leaves it as it is): its scaling starts from that value, beside the
  // packing of the colour instead of after it.
  const int32_t a = QetTruncToInt32(at[2].of(p->alphaStart, p->alphaEnd) * 255.0f);
  const uint32_t clamped = a < 0 ? 0u : (a > 255 ? 255u : static_cast<uint32_t>(a));
  return (word & 0x00FFFFFFu) | velmScaledAlphaByte(clamped, alphaMultiplier) << 24;
}

// The leaf whose colour the particles' colour words combine with: the leaf with the block's
// leaf-colour flag on, else null.
inline const _velkLeafStatus* velmLeafColourOf(const cVostBlock& b, const _velkLeafStatus* leaf) {
  return b.s32(4) != 0 ? leaf : nullptr;
}

// The first keys at birth from the emitter-level curves (easy draws in the order colour end
// time, red, green, blue, alpha end time, alpha, brightness end time, brightness, scale end
// time, x, y, z): start values from the current initial colour and scale, the three colour
// clocks running, the scale clock running, the scale lock on both scales.
template <class P>
void velmParticleFirstKeys(P* p, const cVostBlock& b, const VelmCurveLists& l, const VelmInitColour& colour,
                           const VelmInitScale& scale) {
  p->colourCurve.running = p->alphaCurve.running = p->brightCurve.running = 1;
  velmEnterColourKey(p, b, l, 0);
  velmEnterAlphaKey(p, b, l, 0);
  velmEnterBrightKey(p, b, l, 0);
  p->colourStart[0] = static_cast<float>(colour.current[2]) / 255.0f;
  p->colourStart[1] = static_cast<float>(colour.current[1]) / 255.0f;
  p->colourStart[2] = static_cast<float>(colour.current[0]) / 255.0f;
  p->alphaStart = static_cast<float>(colour.current[3]) / 255.0f;
  p->brightStart = colour.currentBright;
  p->scaleCurve.running = 1;
  velmEnterScaleKey(p, b, l, 0);
  for (int k = 0; k < 4; ++k) {
    p->scaleStart[k] = scale.current[k];
    p->offsetStart[k] = scale.currentOffset[k];
  }
  velmLockScale(p->scaleStart, b.s32(0));
}
