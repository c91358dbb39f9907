// The sound kit's mixer: its commands, the stepping of layers it shares with the kit's clock,
// and the rendering of a block.
#include "platform/media/SoundMixer.h"

#include <algorithm>
#include <cmath>

namespace media {

namespace {

constexpr uint64_t kOne = 1ull << 32;
constexpr uint64_t kMaxIncrement = 64ull << 32;
constexpr float kFraction = 1.0f / 4294967296.0f;

}  // namespace

MixSample makeMixSample(const SampleBlock& block) {
  MixSample m;
  m.rate = block.rate;
  m.frames = static_cast<uint32_t>(block.pcm.size());
  m.loops = block.loops && block.loopStart < m.frames;
  m.loopStart = m.loops ? block.loopStart : 0;
  m.data.resize(static_cast<size_t>(m.frames) + 1);
  for (uint32_t i = 0; i < m.frames; ++i) m.data[i] = static_cast<float>(block.pcm[i]) * (1.0f / 32768.0f);
  m.data[m.frames] = m.loops ? m.data[m.loopStart] : 0.0f;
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

// One layer into the buses: n frames from its cursor, the gains moving by their steps each
// frame. Stops early when a one-shot passes its last frame.
template <bool kRamp, bool kWet>
void mixLayer(const MixSample& s, bool loops, LayerCursor& cursor, uint64_t inc, int32_t n, float* g,
              const float* dg, float* dl, float* dr, float* wl, float* wr) {
  const float* d = s.data.data();
  const uint64_t end = static_cast<uint64_t>(s.frames) << 32;
  const uint64_t loopLength = end - (static_cast<uint64_t>(layerLoopStart(s)) << 32);
  uint64_t pos = cursor.pos;
  float g0 = g[0], g1 = g[1], g2 = g[2], g3 = g[3];
  int32_t o = 0;
  while (o < n) {
    if (pos >= end) {
      if (!loops) {
        cursor.ended = true;
        break;
      }
      do {
        pos -= loopLength;
      } while (pos >= end);
    }
    // Frames until the cursor passes the last frame: no test inside the run.
    const uint64_t left = (end - pos + inc - 1) / inc;
    const int32_t m = static_cast<int32_t>(std::min<uint64_t>(left, static_cast<uint64_t>(n - o)));
    for (int32_t j = o; j < o + m; ++j) {
      const size_t i = static_cast<size_t>(pos >> 32);
      const float f = static_cast<float>(static_cast<uint32_t>(pos)) * kFraction;
      const float a = d[i];
      const float v = a + (d[i + 1] - a) * f;
      pos += inc;
      if (kRamp) {
        g0 += dg[0];
        g1 += dg[1];
      }
      dl[j] += v * g0;
      dr[j] += v * g1;
      if (kWet) {
        if (kRamp) {
          g2 += dg[2];
          g3 += dg[3];
        }
        wl[j] += v * g2;
        wr[j] += v * g3;
      }
    }
    o += m;
  }
  cursor.pos = pos;
  if (cursor.ended) cursor.pos = end;
}

}  // namespace

Mixer::Mixer()
    : slots_(kMixerSlots),
      dryL_(kMixBlockFrames),
      dryR_(kMixBlockFrames),
      wetL_(kMixBlockFrames),
      wetR_(kMixBlockFrames) {
  active_.reserve(kMixerSlots);
}

bool Mixer::voiceActive(int32_t slot) const { return slot >= 0 && slot < kMixerSlots && slots_[slot].active; }

void Mixer::start(Slot& s, const MixCue* cue, MixLoop loop) {
  s.cue = cue;
  s.loop = loop;
  s.fresh = true;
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
  const int32_t part = c.index < kMixParts ? c.index : -1;
  const int32_t side = c.index < 2 ? c.index : -1;
  switch (c.op) {
    case MixOp::kStart:
      if (c.cue == nullptr || !c.cue->sampled) {
        deactivate(c.slot);
        return;
      }
      start(s, c.cue, c.loop);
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

bool Mixer::renderVoice(Slot& s) {
  const MixCue& cue = *s.cue;
  const MixSettings& m = s.settings;
  bool sounding = false;
  const float step = 1.0f / kMixBlockFrames;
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
      LayerCursor& cursor = s.cursor[p][l];
      if (cursor.ended || layer.sample == nullptr) continue;
      const MixSample& sample = *layer.sample;
      const bool loops = layerLoops(sample, s.loop);
      const uint64_t inc = layerIncrement(part, layer, cents, m.control);
      const float a = level * weights[l] * layer.gain;
      const float target[4] = {a * panL * m.dry[0], a * panR * m.dry[1], a * panL * m.wet[0], a * panR * m.wet[1]};
      float* g = s.gain[p][l];
      if (s.fresh) std::copy(target, target + 4, g);
      const bool ramp = g[0] != target[0] || g[1] != target[1] || g[2] != target[2] || g[3] != target[3];
      const bool wet = target[2] != 0.0f || target[3] != 0.0f || g[2] != 0.0f || g[3] != 0.0f;
      const bool silent = !ramp && g[0] == 0.0f && g[1] == 0.0f && !wet;
      if (silent) {
        // A silent layer keeps its place, as the kit's clock moves it.
        advanceCursor(cursor, sample, loops, inc, kMixBlockFrames);
      } else {
        const float dg[4] = {(target[0] - g[0]) * step, (target[1] - g[1]) * step, (target[2] - g[2]) * step,
                             (target[3] - g[3]) * step};
        float* dl = dryL_.data();
        float* dr = dryR_.data();
        float* wl = wetL_.data();
        float* wr = wetR_.data();
        if (ramp && wet) {
          mixLayer<true, true>(sample, loops, cursor, inc, kMixBlockFrames, g, dg, dl, dr, wl, wr);
        } else if (ramp) {
          mixLayer<true, false>(sample, loops, cursor, inc, kMixBlockFrames, g, dg, dl, dr, wl, wr);
        } else if (wet) {
          mixLayer<false, true>(sample, loops, cursor, inc, kMixBlockFrames, g, dg, dl, dr, wl, wr);
        } else {
          mixLayer<false, false>(sample, loops, cursor, inc, kMixBlockFrames, g, dg, dl, dr, wl, wr);
        }
        // The block ends on the targets exactly, whatever the rounding of the steps.
        std::copy(target, target + 4, g);
        if (wet) wetIdleBlocks_ = 0;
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
    if (renderVoice(slots_[slot])) {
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
