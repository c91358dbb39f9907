// The ending player's roll tick and draw queueing beside the bare arithmetic of the roll (see
// attract_ending.cmake). Goal: the tick under 0.3 ms, 2 % of a 16.67 ms frame.
#include <benchmark/benchmark.h>

#include <time.h>

#include <algorithm>
#include <cstdint>
#include <memory>
#include <vector>

#include "bench/BenchClock.h"
#include "bench/BenchCompare.h"
#include "engine/font/fit/zirn_fit_font_manager.h"
#include "engine/math/zirn_random_core.h"
#include "engine/scene/zirn_scene.h"
#include "engine/scene/zirn_scene_manager.h"
#include "game/attract/EndingPlayer.h"
#include "kormelin/System.h"

namespace {

// Times 200-tick batches of the player's tick and draw against the same number of ticks of a plain
// array loop, once both have been advanced by the same number of ticks. Both sides keep their
// state between batches, so each batch carries the roll on from where the last one stopped. The
// queued packets are not executed here, so the result covers queueing and not rendering.
constexpr const char* kIpaGothic = "/usr/share/fonts/opentype/ipafont-gothic/ipag.ttf";

// The peer: the roll's positions and the two corner alphas of every line, as plain arrays.
struct PlainRoll {
  std::vector<float> y;
  std::vector<int32_t> in, out, top, bottom;
  PlainRoll() : y(kEndRollLines), in(kEndRollLines), out(kEndRollLines), top(kEndRollLines), bottom(kEndRollLines) {
    // Lines start below the band, 23 units a row: row 2 starts at -446.
    for (int i = 0; i < kEndRollLines; ++i) y[i] = -400.0f - 23.0f * static_cast<float>(endRollTbl[i].row);
  }
  void tick() {
    for (int i = 0; i < kEndRollLines; ++i) {
      // A line past the top is frozen, its counters and alphas kept.
      if (y[i] > 400.0f) continue;
      y[i] += 1.5f;
      if (y[i] > -370.0f) ++in[i];
      if (y[i] > 330.0f) ++out[i];
      // The bottom alpha trails the top by 10 ticks. The top reaches 255 at count 20 (260
      // clamped); the bottom has no upper clamp, and the limit of 29 stops it at 13 * 19 = 247.
      if (in[i] <= 29) {
        top[i] = std::min(255, 13 * in[i]);
        bottom[i] = 13 * std::max(0, in[i] - 10);
      }
      // The fade-out starts from 255 and mirrors the lag: the top is 0 at count 20, the bottom at
      // 30, well before the line passes 400.
      if (out[i] > 0) {
        top[i] = std::max(0, 255 - 13 * out[i]);
        bottom[i] = std::max(0, 255 - 13 * std::max(0, out[i] - 10));
      }
    }
  }
};

void BM_EndingRollTick(benchmark::State& state) {
  kormelin::System::initializeSystem(0, nullptr);
  _sScene::initialize();
  _sFiTFontManager* fonts = _sFiTFontManager::create(nullptr, 1);
  if (!fonts->setupSlotFromFile(0, 4096, kIpaGothic, nullptr, nullptr, nullptr, 4096)) {
    state.SkipWithError("IPA Gothic missing");
  } else {
    _sSceneManager manager;
    manager.initialize(3);
    manager.createPacketList(1 << 14);
    // A fixed seed gives every run the same random sequence.
    _sRandom::initRandMT(5489);
    auto player = std::make_unique<cEndingPlayer>();
    player->initialize();
    for (int i = 0; i < cEndingPlayer::kTitleTicks; ++i) player->tick();
    // Into the middle of the roll, where the band is full of lines.
    for (int i = 0; i < 1500; ++i) player->tick();
    PlainRoll plain;
    for (int i = 0; i < cEndingPlayer::kTitleTicks + 1500; ++i) plain.tick();
    constexpr int kTicks = 200;
    for (auto _ : state) {
      benchCompare(
          state, "ending_us",
          [&] {
            const int64_t t0 = threadNanoseconds();
            for (int i = 0; i < kTicks; ++i) {
              manager.beginPacketList();
              player->tick();
              player->draw();
              fonts->clear();
            }
            return threadNanoseconds() - t0;
          },
          "plain_us",
          [&] {
            const int64_t t0 = threadNanoseconds();
            for (int i = 0; i < kTicks; ++i) plain.tick();
            // Keeps the compiler from dropping the loop, whose results nothing else reads.
            benchmark::DoNotOptimize(plain.top.data());
            return threadNanoseconds() - t0;
          },
          kTicks);
    }
    // The player goes while the manager, fonts and scene it was used with still exist.
    player.reset();
    manager.terminate();
  }
  _sFiTFontManager::destroy();
  _sScene::terminate();
  while (kormelin::System::isRunning()) kormelin::System::terminateSystem();
}
BENCHMARK(BM_EndingRollTick)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
