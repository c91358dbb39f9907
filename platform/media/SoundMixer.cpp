// The sound kit's mixer: its commands, the stepping of layers it shares with the kit's clock,
// and the rendering of a block.
#include "platform/media/SoundMixer.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#if defined(__x86_64__) && defined(__GNUC__)
#include <immintrin.h>
#define MEDIA_MIX_WIDE 1
#elif defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace media {

namespace {

constexpr uint64_t kOne = 1ull << 32;
constexpr uint64_t kMaxIncrement = 64ull << 32;
// The interpolation's fraction: the top 24 bits of a position's 32, what a float holds exactly.
constexpr float kFraction24 = 1.0f / 16777216.0f;

}  // namespace

MixSample makeMixSample(const SampleBlock& block) {
  MixSample m;
  m.rate = block.rate;
  m.frames = static_cast<uint32_t>(block.pcm.size());
  m.loops = block.loops && block.loopStart < m.frames;
  m.loopStart = m.loops ? block.loopStart : 0;
  const auto value = [&](uint32_t i) {
    if (i >= m.frames) i = m.loops ? m.loopStart : m.frames;
    return i < m.frames ? static_cast<float>(block.pcm[i]) * (1.0f / 32768.0f) : 0.0f;
  };
  m.values.resize(m.frames);
  m.steps.resize(m.frames);
  for (uint32_t i = 0; i < m.frames; ++i) {
    m.values[i] = value(i);
    m.steps[i] = (value(i + 1) - value(i)) * kFraction24;
  }
  return m;
}

float sanitizeVolume(float v) { return std::isfinite(v) ? std::clamp(v, 0.0f, kMaxVolume) : 0.0f; }

float sanitizePitch(float cents) { return std::isfinite(cents) ? std::clamp(cents, -kMaxPitchCents, kMaxPitchCents) : 0.0f; }

float sanitizeAngle(float degrees) {
  if (!std::isfinite(degrees)) return 0.0f;
  float a = std::fmod(degrees, 360.0f);
  if (a > 180.0f) a -= 360.0f;
  if (a <= -180.0f) a += 360.0f;
  return a;
}

int32_t clampControl(int32_t control) { return std::clamp<int32_t>(control, 0, 1000); }

uint64_t layerIncrement(const MixPart& part, const MixLayer& layer, float cents, int32_t control) {
  if (layer.sample == nullptr) return kOne;
  double ratio = static_cast<double>(layer.sample->rate) / kOutputRate;
  ratio *= std::exp2(static_cast<double>(sanitizePitch(cents)) / 1200.0);
  if (part.follow) {
    const double at = static_cast<double>(layer.control) + part.followOffset;
    if (at > 0.0) ratio *= (clampControl(control) + static_cast<double>(part.followOffset)) / at;
  }
  const double step = ratio * static_cast<double>(kOne);
  if (!(step >= 1.0)) return 1;
  if (step >= static_cast<double>(kMaxIncrement)) return kMaxIncrement;
  return static_cast<uint64_t>(std::llround(step));
}

bool layerLoops(const MixSample& sample, MixLoop loop) {
  return loop == MixLoop::kLoop || (loop == MixLoop::kAsRecorded && sample.loops);
}

uint32_t layerLoopStart(const MixSample& sample) { return sample.loops ? sample.loopStart : 0; }

void advanceCursor(LayerCursor& cursor, const MixSample& sample, bool loops, uint64_t increment, uint64_t frames) {
  if (cursor.ended) return;
  const uint64_t end = static_cast<uint64_t>(sample.frames) << 32;
  cursor.pos += increment * frames;
  if (cursor.pos < end) return;
  if (!loops) {
    cursor.ended = true;
    return;
  }
  const uint64_t start = static_cast<uint64_t>(layerLoopStart(sample)) << 32;
  cursor.pos = start + (cursor.pos - start) % (end - start);
}

void layerWeights(const MixPart& part, int32_t control, float* weights) {
  const float c = static_cast<float>(clampControl(control));
  float lo = -1.0f, hi = 2000.0f, least = 2000.0f, most = -1.0f;
  for (int32_t i = 0; i < part.layerCount; ++i) {
    const float at = part.layers[i].control;
    if (at <= c) lo = std::max(lo, at);
    if (at >= c) hi = std::min(hi, at);
    least = std::min(least, at);
    most = std::max(most, at);
  }
  // Below the lowest recording the lowest sounds alone, above the highest the highest.
  if (lo < 0.0f) lo = hi = least;
  if (hi > 1000.0f) lo = hi = most;
  float wLo = 1.0f, wHi = 0.0f;
  if (hi > lo) {
    const float t = (c - lo) / (hi - lo);
    wLo = std::sqrt(1.0f - t);
    wHi = std::sqrt(t);
  }
  for (int32_t i = 0; i < part.layerCount; ++i) {
    const float at = part.layers[i].control;
    weights[i] = at == lo ? wLo : (at == hi ? wHi : 0.0f);
  }
}

void panGains(float degrees, float* left, float* right) {
  float a = sanitizeAngle(degrees);
  // Behind the listener the sides are as in front.
  if (a > 90.0f) a = 180.0f - a;
  if (a < -90.0f) a = -180.0f - a;
  const float t = (a + 90.0f) / 180.0f * 1.57079632679f;
  *left = std::cos(t);
  *right = std::sin(t);
}

namespace {

// Where a layer's resampled block goes: into a block of its own (kInto false), or straight onto
// the dry buses at fixed gains (kInto true: the usual case of a voice whose settings hold).
struct Into {
  float* __restrict left = nullptr;
  float* __restrict right = nullptr;
  float gainLeft = 0.0f, gainRight = 0.0f;
};

#ifdef MEDIA_MIX_WIDE
// Eight frames at a time where a step is at most one frame (the usual case: samples recorded at
// the output's rate or below): the eight frames then read at most eight neighbouring frames of
// the sample, one 256-bit load of values and one of steps from the first one on, and each
// frame's value and step are picked out of those by its offset from the first. The same
// products and sums as one frame at a time; from frame j on, while the eight frames lie within
// the sample and before end; returns where it stopped and moves pos on to there.
template <bool kInto>
__attribute__((target("avx2"))) int32_t resampleNear(const MixSample& s, uint64_t& cursor, uint64_t inc, int32_t j,
                                                     int32_t end, float* __restrict v, const Into& into) {
  uint64_t pos = cursor;
  const uint32_t frames = s.frames;
  if (j + 8 > end || (pos >> 32) + 8 > frames) return j;
  // As many groups of eight as lie before end and leave the eight sample frames read within the
  // sample.
  const uint64_t room = ((static_cast<uint64_t>(frames - 8) << 32) | 0xFFFFFFFFu) - pos;
  const int32_t groups = static_cast<int32_t>(std::min<uint64_t>(room / (8 * inc) + 1, static_cast<uint64_t>((end - j) / 8)));
  const int32_t stop = j + 8 * groups;
  const float* __restrict values = s.values.data();
  const float* __restrict steps = s.steps.data();
  float* __restrict left = into.left;
  float* __restrict right = into.right;
  const __m256 gl = _mm256_set1_ps(into.gainLeft), gr = _mm256_set1_ps(into.gainRight);
  const auto times = [&](uint64_t k) { return static_cast<long long>(k * inc); };
  // Frames 0, 1, 4, 5 and 2, 3, 6, 7: taking the same word of both in each 128-bit half puts
  // the eight in order.
  const __m256i near = _mm256_setr_epi64x(times(0), times(1), times(4), times(5));
  const __m256i far = _mm256_setr_epi64x(times(2), times(3), times(6), times(7));
  for (; j < stop; j += 8) {
    const size_t first = static_cast<size_t>(pos >> 32);
    // Each output frame's position from the first sample frame: its high word the whole frames
    // (0 to 7), its low word the fraction.
    const __m256i low = _mm256_set1_epi64x(static_cast<long long>(static_cast<uint32_t>(pos)));
    const __m256 n = _mm256_castsi256_ps(_mm256_add_epi64(low, near));
    const __m256 f = _mm256_castsi256_ps(_mm256_add_epi64(low, far));
    const __m256i whole = _mm256_castps_si256(_mm256_shuffle_ps(n, f, _MM_SHUFFLE(3, 1, 3, 1)));
    const __m256i fraction = _mm256_castps_si256(_mm256_shuffle_ps(n, f, _MM_SHUFFLE(2, 0, 2, 0)));
    const __m256 x = _mm256_cvtepi32_ps(_mm256_srli_epi32(fraction, 8));
    const __m256 value = _mm256_permutevar8x32_ps(_mm256_loadu_ps(values + first), whole);
    const __m256 step = _mm256_permutevar8x32_ps(_mm256_loadu_ps(steps + first), whole);
    const __m256 out = _mm256_add_ps(value, _mm256_mul_ps(step, x));
    if (kInto) {
      _mm256_storeu_ps(left + j, _mm256_add_ps(_mm256_loadu_ps(left + j), _mm256_mul_ps(out, gl)));
      _mm256_storeu_ps(right + j, _mm256_add_ps(_mm256_loadu_ps(right + j), _mm256_mul_ps(out, gr)));
    } else {
      _mm256_storeu_ps(v + j, out);
    }
    pos += 8 * inc;
  }
  cursor = pos;
  return j;
}

bool wideVectors() {
  static const bool supported = __builtin_cpu_supports("avx2");
  return supported;
}
#endif

// One layer's block, resampled: kMixBlockFrames values from the cursor on (0 past the end of a
// one-shot), and the cursor moves on.
template <bool kInto>
void resampleLayer(const MixSample& s, bool loops, LayerCursor& cursor, uint64_t inc, float* __restrict v,
                   const Into& into) {
  const float* __restrict values = s.values.data();
  const float* __restrict steps = s.steps.data();
  const uint64_t end = static_cast<uint64_t>(s.frames) << 32;
  const uint64_t loopLength = end - (static_cast<uint64_t>(layerLoopStart(s)) << 32);
  uint64_t pos = cursor.pos;
  int32_t o = 0;
  while (o < kMixBlockFrames) {
    if (pos >= end) {
      if (!loops) {
        cursor.ended = true;
        if (!kInto) std::fill(v + o, v + kMixBlockFrames, 0.0f);
        break;
      }
      do {
        pos -= loopLength;
      } while (pos >= end);
    }
    // Frames until the cursor passes the last frame: no test inside the run.
    const uint64_t left = (end - pos + inc - 1) / inc;
    const int32_t m = static_cast<int32_t>(std::min<uint64_t>(left, static_cast<uint64_t>(kMixBlockFrames - o)));
    int32_t j = o;
#ifdef MEDIA_MIX_WIDE
    if (inc <= kOne && wideVectors()) j = resampleNear<kInto>(s, pos, inc, j, o + m, v, into);
#endif
#if defined(__SSE2__)
    // Four frames at a time: the four fractions side by side (their low 32 bits wrap as the
    // positions' do).
    const uint64_t inc2 = 2 * inc, inc3 = 3 * inc, inc4 = 4 * inc;
    const uint32_t low = static_cast<uint32_t>(pos);
    const uint32_t step = static_cast<uint32_t>(inc);
    __m128i fractions = _mm_set_epi32(static_cast<int32_t>(low + 3 * step), static_cast<int32_t>(low + 2 * step),
                                      static_cast<int32_t>(low + step), static_cast<int32_t>(low));
    const __m128i advance = _mm_set1_epi32(static_cast<int32_t>(4 * step));
    const __m128 gl = _mm_set1_ps(into.gainLeft), gr = _mm_set1_ps(into.gainRight);
    for (; j + 4 <= o + m; j += 4) {
      const size_t i0 = pos >> 32, i1 = (pos + inc) >> 32, i2 = (pos + inc2) >> 32, i3 = (pos + inc3) >> 32;
      const __m128 value = _mm_setr_ps(values[i0], values[i1], values[i2], values[i3]);
      const __m128 step = _mm_setr_ps(steps[i0], steps[i1], steps[i2], steps[i3]);
      const __m128 f = _mm_cvtepi32_ps(_mm_srli_epi32(fractions, 8));
      const __m128 out = _mm_add_ps(value, _mm_mul_ps(step, f));
      if (kInto) {
        _mm_storeu_ps(into.left + j, _mm_add_ps(_mm_loadu_ps(into.left + j), _mm_mul_ps(out, gl)));
        _mm_storeu_ps(into.right + j, _mm_add_ps(_mm_loadu_ps(into.right + j), _mm_mul_ps(out, gr)));
      } else {
        _mm_storeu_ps(v + j, out);
      }
      fractions = _mm_add_epi32(fractions, advance);
      pos += inc4;
    }
#endif
    for (; j < o + m; ++j) {
      const size_t at = pos >> 32;
      const float out = values[at] + steps[at] * static_cast<float>(static_cast<uint32_t>(pos) >> 8);
      if (kInto) {
        into.left[j] += out * into.gainLeft;
        into.right[j] += out * into.gainRight;
      } else {
        v[j] = out;
      }
      pos += inc;
    }
    o += m;
  }
  cursor.pos = cursor.ended ? end : pos;
}

// A bus takes a block scaled by a gain that moves from g by dg a frame (the block ends on
// g + kMixBlockFrames x dg). The whole block, so that it runs on vectors.
void addScaled(const float* __restrict v, float* __restrict bus, float g, float dg) {
  if (dg == 0.0f) {
    for (int32_t j = 0; j < kMixBlockFrames; ++j) bus[j] += v[j] * g;
    return;
  }
  for (int32_t j = 0; j < kMixBlockFrames; ++j) bus[j] += v[j] * (g + dg * static_cast<float>(j + 1));
}

}  // namespace

Mixer::Mixer()
    : slots_(kMixerSlots),
      dryL_(kMixBlockFrames),
      dryR_(kMixBlockFrames),
      wetL_(kMixBlockFrames),
      wetR_(kMixBlockFrames),
      block_(kMixBlockFrames) {
  active_.reserve(kMixerSlots);
}

bool Mixer::voiceActive(int32_t slot) const { return slot >= 0 && slot < kMixerSlots && slots_[slot].active; }

void Mixer::start(Slot& s, const MixCue* cue, MixLoop loop) {
  s.cue = cue;
  s.loop = loop;
  s.fresh = true;
  s.dirty = true;
  for (auto& part : s.cursor) {
    for (LayerCursor& c : part) c = LayerCursor{};
  }
}

void Mixer::deactivate(int32_t slot) {
  Slot& s = slots_[slot];
  if (!s.active) return;
  s.active = false;
  s.cue = nullptr;
  active_.erase(std::find(active_.begin(), active_.end(), static_cast<int16_t>(slot)));
}

void Mixer::apply(const MixCommand& c) {
  if (c.op == MixOp::kReverb) {
    reverb_.setPreset(c.index);
    return;
  }
  if (c.slot < 0 || c.slot >= kMixerSlots) return;
  Slot& s = slots_[c.slot];
  MixSettings& m = s.settings;
  s.dirty = true;
  const int32_t part = c.index < kMixParts ? c.index : -1;
  const int32_t side = c.index < 2 ? c.index : -1;
  switch (c.op) {
    case MixOp::kStart:
      if (c.cue == nullptr || !c.cue->sampled) {
        deactivate(c.slot);
        return;
      }
      start(s, c.cue, c.loop);
      s.paused = false;
      if (!s.active) {
        s.active = true;
        active_.push_back(c.slot);
      }
      return;
    case MixOp::kStop:
      deactivate(c.slot);
      return;
    case MixOp::kReset:
      deactivate(c.slot);
      m = MixSettings{};
      s.paused = false;
      return;
    case MixOp::kPause:
      s.paused = c.value != 0.0f;
      return;
    case MixOp::kVolume:
      m.volume = sanitizeVolume(c.value);
      return;
    case MixOp::kPitch:
      m.pitch = sanitizePitch(c.value);
      return;
    case MixOp::kPan:
      m.pan = sanitizeAngle(c.value);
      return;
    case MixOp::kControl:
      m.control = clampControl(static_cast<int32_t>(c.value));
      return;
    case MixOp::kPartVolume:
      if (part >= 0) m.partVolume[part] = sanitizeVolume(c.value);
      return;
    case MixOp::kPartPitch:
      if (part >= 0) m.partPitch[part] = sanitizePitch(c.value);
      return;
    case MixOp::kPartPan:
      if (part >= 0) m.partPan[part] = sanitizeAngle(c.value);
      return;
    case MixOp::kDry:
      if (side >= 0) m.dry[side] = sanitizeVolume(c.value);
      return;
    case MixOp::kWet:
      if (side >= 0) m.wet[side] = sanitizeVolume(c.value);
      return;
    case MixOp::kReverb:
      return;
  }
}

void Mixer::prepare(Slot& s) {
  const MixCue& cue = *s.cue;
  const MixSettings& m = s.settings;
  for (int32_t p = 0; p < cue.partCount; ++p) {
    const MixPart& part = cue.parts[p];
    float panL = 0.0f, panR = 0.0f;
    panGains(m.pan + m.partPan[p], &panL, &panR);
    const float level = m.volume * m.partVolume[p];
    const float cents = m.pitch + m.partPitch[p];
    float weights[kMixLayers] = {};
    layerWeights(part, m.control, weights);
    for (int32_t l = 0; l < part.layerCount; ++l) {
      const MixLayer& layer = part.layers[l];
      const float a = level * weights[l] * layer.gain;
      float* t = s.target[p][l];
      t[0] = a * panL * m.dry[0];
      t[1] = a * panR * m.dry[1];
      t[2] = a * panL * m.wet[0];
      t[3] = a * panR * m.wet[1];
      s.increment[p][l] = layerIncrement(part, layer, cents, m.control);
    }
  }
  s.dirty = false;
}

bool Mixer::renderVoice(Slot& s) {
  if (s.dirty) prepare(s);
  const MixCue& cue = *s.cue;
  bool sounding = false;
  const float step = 1.0f / kMixBlockFrames;
  float* buses[4] = {dryL_.data(), dryR_.data(), wetL_.data(), wetR_.data()};
  for (int32_t p = 0; p < cue.partCount; ++p) {
    const MixPart& part = cue.parts[p];
    for (int32_t l = 0; l < part.layerCount; ++l) {
      const MixLayer& layer = part.layers[l];
      LayerCursor& cursor = s.cursor[p][l];
      if (cursor.ended || layer.sample == nullptr) continue;
      const MixSample& sample = *layer.sample;
      const bool loops = layerLoops(sample, s.loop);
      const uint64_t inc = s.increment[p][l];
      const float* target = s.target[p][l];
      float* g = s.gain[p][l];
      if (s.fresh) std::copy(target, target + 4, g);
      bool any = false;
      for (int32_t b = 0; b < 4; ++b) any = any || g[b] != 0.0f || target[b] != 0.0f;
      if (!any) {
        // A silent layer keeps its place, as the kit's clock moves it.
        advanceCursor(cursor, sample, loops, inc, kMixBlockFrames);
      } else {
        const bool held = g[0] == target[0] && g[1] == target[1];
        const bool dry = g[2] == 0.0f && g[3] == 0.0f && target[2] == 0.0f && target[3] == 0.0f;
        if (held && dry) {
          resampleLayer<true>(sample, loops, cursor, inc, nullptr, Into{buses[0], buses[1], g[0], g[1]});
        } else {
          resampleLayer<false>(sample, loops, cursor, inc, block_.data(), Into{});
          for (int32_t b = 0; b < 4; ++b) {
            if (g[b] == 0.0f && target[b] == 0.0f) continue;
            addScaled(block_.data(), buses[b], g[b], (target[b] - g[b]) * step);
            if (b >= 2) wetIdleBlocks_ = 0;
          }
        }
        // The block ends on the targets exactly, whatever the rounding of the steps.
        std::copy(target, target + 4, g);
      }
      if (!cursor.ended) sounding = true;
    }
  }
  s.fresh = false;
  return sounding;
}

void Mixer::render(float* left, float* right) {
  std::fill(dryL_.begin(), dryL_.end(), 0.0f);
  std::fill(dryR_.begin(), dryR_.end(), 0.0f);
  std::fill(wetL_.begin(), wetL_.end(), 0.0f);
  std::fill(wetR_.begin(), wetR_.end(), 0.0f);
  wetIdleBlocks_ = std::min(wetIdleBlocks_ + 1, 1 << 20);
  for (size_t i = 0; i < active_.size();) {
    const int16_t slot = active_[i];
    if (slots_[slot].paused || renderVoice(slots_[slot])) {
      ++i;
    } else {
      deactivate(slot);
    }
  }
  // The reverb runs while its input sounds and until its tail has died away.
  if (static_cast<int64_t>(wetIdleBlocks_) * kMixBlockFrames <= reverb_.tailFrames()) {
    reverb_.process(wetL_.data(), wetR_.data(), dryL_.data(), dryR_.data(), kMixBlockFrames);
  } else if (static_cast<int64_t>(wetIdleBlocks_ - 1) * kMixBlockFrames <= reverb_.tailFrames()) {
    reverb_.clear();
  }
  std::copy(dryL_.begin(), dryL_.end(), left);
  std::copy(dryR_.begin(), dryR_.end(), right);
}

}  // namespace media
