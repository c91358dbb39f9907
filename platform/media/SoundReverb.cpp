// The sound kit's reverb.
#include "platform/media/SoundReverb.h"

#include <algorithm>
#include <cmath>

namespace media {

namespace {

// Line lengths in frames at 48 kHz; the right channel's are a little longer, which decorrelates
// the two sides.
constexpr int32_t kCombFrames[4] = {1693, 1759, 1623, 1547};
constexpr int32_t kAllpassFrames[2] = {605, 480};
constexpr int32_t kSpread = 25;
constexpr int32_t kPredelayFrames = 960;  // 20 ms at most

struct Preset {
  float feedback;   // the combs' feedback: the room's size
  float damp;       // how fast the high frequencies die
  float level;      // what the reverb adds to the output
  int32_t predelay; // frames
};
// Small room, room, bathroom-like hard room, hall, large hall, cave, arena, open air.
constexpr Preset kRooms[Reverb::kPresets] = {
    {0.70f, 0.50f, 0.30f, 240}, {0.78f, 0.45f, 0.30f, 360}, {0.82f, 0.20f, 0.28f, 240}, {0.86f, 0.35f, 0.26f, 480},
    {0.90f, 0.35f, 0.24f, 720}, {0.92f, 0.20f, 0.24f, 960}, {0.90f, 0.50f, 0.22f, 960}, {0.60f, 0.70f, 0.20f, 120},
};

float stepComb(Reverb::Line& l, float in, float feedback, float damp) {
  float& cell = l.buffer[static_cast<size_t>(l.at)];
  const float out = cell;
  l.store = out * (1.0f - damp) + l.store * damp;
  cell = in + l.store * feedback;
  if (++l.at == static_cast<int32_t>(l.buffer.size())) l.at = 0;
  return out;
}

float stepAllpass(Reverb::Line& l, float in) {
  float& cell = l.buffer[static_cast<size_t>(l.at)];
  const float delayed = cell;
  cell = in + delayed * 0.5f;
  if (++l.at == static_cast<int32_t>(l.buffer.size())) l.at = 0;
  return delayed - in;
}

}  // namespace

Reverb::Reverb() {
  for (int32_t c = 0; c < 2; ++c) {
    for (int32_t i = 0; i < 4; ++i) combs_[c][i].buffer.assign(static_cast<size_t>(kCombFrames[i] + c * kSpread), 0.0f);
    for (int32_t i = 0; i < 2; ++i) {
      allpasses_[c][i].buffer.assign(static_cast<size_t>(kAllpassFrames[i] + c * kSpread), 0.0f);
    }
  }
  predelay_.buffer.assign(kPredelayFrames, 0.0f);
  setPreset(0);
}

void Reverb::setPreset(int32_t preset) {
  preset_ = std::clamp<int32_t>(preset, 0, kPresets - 1);
  const Preset& p = kRooms[preset_];
  feedback_ = p.feedback;
  damp_ = p.damp;
  level_ = p.level;
  predelay_.at = 0;
  predelay_.buffer.assign(static_cast<size_t>(std::max(1, p.predelay)), 0.0f);
  // The longest comb's echoes fall by the feedback each round: the tail is gone (below -90 dB)
  // after log(1e-4.5) / log(feedback) rounds.
  const float rounds = std::log(3.2e-5f) / std::log(feedback_);
  tailFrames_ = static_cast<int32_t>(rounds * static_cast<float>(kCombFrames[1] + kSpread)) + p.predelay +
                kAllpassFrames[0] * 4;
}

void Reverb::clear() {
  for (auto& side : combs_) {
    for (Line& l : side) {
      std::fill(l.buffer.begin(), l.buffer.end(), 0.0f);
      l.store = 0.0f;
    }
  }
  for (auto& side : allpasses_) {
    for (Line& l : side) std::fill(l.buffer.begin(), l.buffer.end(), 0.0f);
  }
  std::fill(predelay_.buffer.begin(), predelay_.buffer.end(), 0.0f);
}

void Reverb::process(const float* wetLeft, const float* wetRight, float* left, float* right, int32_t n) {
  for (int32_t i = 0; i < n; ++i) {
    float& cell = predelay_.buffer[static_cast<size_t>(predelay_.at)];
    const float in = cell;
    cell = (wetLeft[i] + wetRight[i]) * 0.25f;
    if (++predelay_.at == static_cast<int32_t>(predelay_.buffer.size())) predelay_.at = 0;
    for (int32_t c = 0; c < 2; ++c) {
      float sum = 0.0f;
      for (Line& comb : combs_[c]) sum += stepComb(comb, in, feedback_, damp_);
      for (Line& pass : allpasses_[c]) sum = stepAllpass(pass, sum);
      (c == 0 ? left : right)[i] += sum * level_;
    }
  }
}

}  // namespace media
