// The sound kit's mixer rendering one second of 48 kHz stereo (188 blocks) from 32 looping
// voices, each at a pitch and a pan of its own, against its peer: a plain loop that sums the
// same 32 voices, resampled beforehand with the same steps, into the same buses with the same
// gains. The counters: "mixer_us" and "plain_us", "ratio"
// (mixer / plain), and "realtime_percent", the mixer's time as a share of the second it renders.
// The fastest of 10 alternating rounds in each of 4 iterations counts: the machine is shared.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <vector>

#include "platform/media/SoundMixer.h"

namespace {

constexpr int kVoices = 32;
constexpr int kBlocks = (media::kOutputRate + media::kMixBlockFrames - 1) / media::kMixBlockFrames;
constexpr int kFrames = kBlocks * media::kMixBlockFrames;

struct Scene {
  std::vector<media::MixSample> samples;
  std::vector<media::MixCue> cues;
  std::vector<float> cents, pan;
  // The peer's input: each voice resampled beforehand, and its two gains.
  std::vector<std::vector<float>> resampled;
  std::vector<float> gainL, gainR;
};

Scene makeScene() {
  Scene s;
  s.samples.reserve(kVoices);
  s.cues.resize(kVoices);
  uint32_t noise = 12345;
  for (int v = 0; v < kVoices; ++v) {
    media::SampleBlock b;
    b.codec = media::SampleCodec::kPcm16;
    b.rate = v % 2 == 0 ? 22050 : 32000;
    b.loops = true;
    const double hz = 110.0 * (1 + v % 7);
    for (uint32_t i = 0; i < b.rate; ++i) {
      noise = noise * 1664525u + 1013904223u;
      const double x = 0.4 * std::sin(2 * M_PI * hz * i / b.rate) + 0.1 * (static_cast<double>(noise >> 8) / 8388608.0 - 1);
      b.pcm.push_back(static_cast<int16_t>(x * 32767));
    }
    s.samples.push_back(media::makeMixSample(b));
    media::MixCue& c = s.cues[static_cast<size_t>(v)];
    c.partCount = 1;
    c.sampled = true;
    c.parts[0].layerCount = 1;
    c.parts[0].layers[0].sample = &s.samples.back();
    s.cents.push_back(-600.0f + 1200.0f * static_cast<float>(v) / (kVoices - 1));
    s.pan.push_back(-80.0f + 160.0f * static_cast<float>(v) / (kVoices - 1));
  }
  // The same steps and gains the mixer takes, applied beforehand.
  for (int v = 0; v < kVoices; ++v) {
    const media::MixCue& c = s.cues[static_cast<size_t>(v)];
    const media::MixSample& m = *c.parts[0].layers[0].sample;
    const uint64_t inc = media::layerIncrement(c.parts[0], c.parts[0].layers[0], s.cents[static_cast<size_t>(v)], 0);
    std::vector<float> out(kFrames);
    media::LayerCursor cursor;
    for (int i = 0; i < kFrames; ++i) {
      const size_t at = static_cast<size_t>(cursor.pos >> 32);
      const float f = static_cast<float>(static_cast<uint32_t>(cursor.pos) >> 8);
      out[static_cast<size_t>(i)] = m.values[at] + m.steps[at] * f;
      media::advanceCursor(cursor, m, true, inc, 1);
    }
    s.resampled.push_back(std::move(out));
    float l = 0, r = 0;
    media::panGains(s.pan[static_cast<size_t>(v)], &l, &r);
    s.gainL.push_back(0.5f * l);
    s.gainR.push_back(0.5f * r);
  }
  return s;
}

int64_t nanosecondsOf(auto&& f) {
  const auto start = std::chrono::steady_clock::now();
  f();
  return std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::steady_clock::now() - start).count();
}

void BM_MixerSecondOf32Voices(benchmark::State& state) {
  Scene scene = makeScene();
  media::Mixer mixer;
  for (int v = 0; v < kVoices; ++v) {
    media::MixCommand c;
    c.slot = static_cast<int16_t>(v);
    c.op = media::MixOp::kVolume;
    c.value = 0.5f;
    mixer.apply(c);
    c.op = media::MixOp::kPitch;
    c.value = scene.cents[static_cast<size_t>(v)];
    mixer.apply(c);
    c.op = media::MixOp::kPan;
    c.value = scene.pan[static_cast<size_t>(v)];
    mixer.apply(c);
    c.op = media::MixOp::kStart;
    c.cue = &scene.cues[static_cast<size_t>(v)];
    mixer.apply(c);
  }
  std::vector<float> left(media::kMixBlockFrames), right(media::kMixBlockFrames);
  float sink = 0;
  const auto mixed = [&] {
    return nanosecondsOf([&] {
      for (int b = 0; b < kBlocks; ++b) {
        mixer.render(left.data(), right.data());
        sink += left[7] + right[9];
      }
    });
  };
  const auto plain = [&] {
    return nanosecondsOf([&] {
      for (int b = 0; b < kBlocks; ++b) {
        std::fill(left.begin(), left.end(), 0.0f);
        std::fill(right.begin(), right.end(), 0.0f);
        const size_t at = static_cast<size_t>(b) * media::kMixBlockFrames;
        for (int v = 0; v < kVoices; ++v) {
          const float* in = scene.resampled[static_cast<size_t>(v)].data() + at;
          const float gl = scene.gainL[static_cast<size_t>(v)], gr = scene.gainR[static_cast<size_t>(v)];
          for (int i = 0; i < media::kMixBlockFrames; ++i) {
            left[static_cast<size_t>(i)] += gl * in[i];
            right[static_cast<size_t>(i)] += gr * in[i];
          }
        }
        sink += left[7] + right[9];
      }
    });
  };
  int64_t ours = INT64_MAX, peer = INT64_MAX;
  for (auto _ : state) {
    for (int round = 0; round < 10; ++round) {
      ours = std::min(ours, mixed());
      peer = std::min(peer, plain());
    }
  }
  benchmark::DoNotOptimize(sink);
  state.counters["mixer_us"] = static_cast<double>(ours) / 1000.0;
  state.counters["plain_us"] = static_cast<double>(peer) / 1000.0;
  state.counters["ratio"] = static_cast<double>(ours) / static_cast<double>(peer);
  state.counters["realtime_percent"] = 100.0 * static_cast<double>(ours) / (1e9 * kFrames / media::kOutputRate);
}
BENCHMARK(BM_MixerSecondOf32Voices)->Iterations(4)->Unit(benchmark::kMillisecond);

}  // namespace
