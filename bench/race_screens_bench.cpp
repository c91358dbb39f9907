// The in-race display beside its peer (see race_screens.cmake), on the data tree's screen
// resources in a run folder, with the 2D layer made as the application makes it (no GL). The
// race pack's parts are made directly (no race behind them) and handed to the pack, so that its
// frame is the one a race frame runs.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cmath>
#include <ctime>
#include <memory>
#include <vector>

#include "bench/BenchClock.h"
#include "bench/BenchCompare.h"
#include "engine/scene/zirn_primitive.h"
#include "engine/scene/zirn_scene.h"
#include "engine/scene/zirn_scene_manager.h"
#include "files/FileManager.h"
#include "game/app/Timer.h"
#include "game/race_screens/Vost2DLeftBlock.h"
#include "game/race_screens/Vost2DRightBlock.h"
#include "game/race_screens/Vost2DTacho.h"
#include "game/race_screens/VostGamePack.h"
#include "game/race_screens/VostWrongWay.h"
#include "game/screens2d/VostEffect.h"
#include "game/screens2d/VostEffectManager.h"
#include "game/screens2d/VostManager.h"
#include "kormelin/System.h"
#include "platform/ThreadPool.h"
#include "platform/tests/TempDir.h"
#include "tools/mkvelostra/VostScreens.h"

namespace {

class Layer {
public:
  Layer() {
    chdir(dir_.path().c_str());
    kormelin::System::initializeSystem(0, nullptr);
    _sScene::initialize();
    mkvelostra::writeVostScreens("data");
    pool_.initialize(1, 0);
    gorlan::FileManager::create(&pool_, 0, nullptr);
    _sPrimitive::initializeWorkBuffer(1u << 22, 16384);
    for (unsigned id : {10u, 3u, 1u}) {
      auto m = std::make_unique<_sSceneManager>();
      m->initialize(id);
      m->createPacketList(4096);
      managers_.push_back(std::move(m));
    }
    clock_ = std::make_unique<cTimer>();
    cVostEffectManager::create();
    cVostManager::initialize();
  }
  ~Layer() {
    cVostManager::destroy();
    cVostEffectManager::destroy();
    clock_.reset();
    for (auto& m : managers_) m->terminate();
    managers_.clear();
    _sPrimitive::terminateWorkBuffer();
    gorlan::FileManager::destroy();
    pool_.terminate();
    _sScene::terminate();
    while (kormelin::System::isRunning()) kormelin::System::terminateSystem();
  }

private:
  vantortest::TempDir dir_{"racescreensbench"};
  tavlo::ThreadPool pool_;
  std::vector<std::unique_ptr<_sSceneManager>> managers_;
  std::unique_ptr<cTimer> clock_;
};

// A network battle's display: the pack with both blocks, the meter and the wrong-way notice,
// started as the standing display starts it.
struct Display {
  cVostGamePack pack;
  Display() {
    pack.cVostPack::initialize();
    pack.pLeftBlock = new cVost2DLeftBlock;
    pack.pLeftBlock->initialize(5);
    pack.pLeftBlock->slSplitCount = 3;
    pack.pRightBlock = new cVost2DRightBlock;
    pack.pRightBlock->initialize(5);
    pack.pTacho = new cVost2DTacho;
    pack.pTacho->initialize();
    pack.pWrongWay = new cVostWrongWay;
    pack.pWrongWay->initialize();
    pack.onDrawStanding(false);
  }
};

void BM_RaceFrame(benchmark::State& state) {
  Layer layer;
  Display display;
  cVostGamePack& pack = display.pack;
  cVostEffect* left = pack.pLeftBlock->pEffect;
  cVostEffect* right = pack.pRightBlock->pEffect;
  cVostEffect* meter = pack.pTacho->pMeter;
  constexpr int kFrames = 1000;
  int32_t t = 0;
  // What a race writes in a frame.
  auto raceWrites = [&](int f) {
    t += 17;
    pack.rightBlock.slRaceTime = t;
    pack.rightBlock.slTimeLeft = 60 - t / 1000;
    pack.rightBlock.aslSectionTime[0] = t;
    pack.rightBlock.aucRestart[0] = 1;
    pack.fGap = static_cast<float>(f % 200) * 0.05f - 5.0f;
    pack.meter.slSpeed = f % 250;
    pack.meter.fTacho = static_cast<float>(f * 37 % 8000);
    pack.bWrongWay = (f & 64) != 0;
  };
  // A warm-up frame: the once-only texts and lists are written.
  cTimer::_nPauseTime += 400;
  raceWrites(0);
  pack.onTick();
  auto ours = [&] {
    const int64_t start = threadNanoseconds();
    for (int f = 0; f < kFrames; ++f) {
      cTimer::_nPauseTime += 17;
      raceWrites(f);
      pack.onTick();
    }
    return threadNanoseconds() - start;
  };
  const cVostBlock raceTime = left->findBlock(1, 2067);
  const cVostBlock remain = left->findBlock(0, 2067);
  const cVostBlock split = left->findBlock(3, 2067);
  const cVostBlock advantage = right->findBlock(0, 2067);
  const cVostBlock needle = meter->findBlock(0, 2025);
  const cVostBlock speed = meter->findBlock(1, 2025);
  std::vector<cVostBlock> digits;
  for (int32_t d = 0; d < 5; ++d) digits.push_back(right->findEntry(0, 2067, 96, d, 32));
  int64_t sink = 0;
  float g = 1.0f;
  float b = 1.0f;
  auto peer = [&] {
    const int64_t start = threadNanoseconds();
    for (int f = 0; f < kFrames; ++f) {
      cTimer::_nPauseTime += 17;
      raceWrites(f);
      sink += raceTime.setS32(88, cVost2DLeftBlock::encodeTime(pack.rightBlock.slRaceTime));
      sink += remain.setS32(88, pack.rightBlock.slTimeLeft);
      sink += split.setS32(88, cVost2DLeftBlock::encodeTime(pack.rightBlock.aslSectionTime[0]));
      // The advantage counter: its eased colour on every digit, its state, its value.
      const float e = (pack.fGap + 3.0f) / 3.0f;
      g += ((e > 1.0f ? 1.0f : (e < 0.0f ? 0.25f : std::fmin(e + 0.25f, 1.0f))) - g) * 0.2f;
      b += ((e > 1.0f ? 1.0f : (e < 0.0f ? 0.0f : e)) - b) * 0.2f;
      for (const cVostBlock& digit : digits) {
        sink += digit.setF32(16, 1.0f) + digit.setF32(20, g) + digit.setF32(24, b) + digit.setF32(28, 1.0f);
      }
      sink += advantage.setS32(48, 0);
      sink += advantage.setS32(52, advantage.s32(44));
      sink += advantage.setS32(88, static_cast<int32_t>(pack.fGap * 10.0f));
      sink += needle.setS32(72, static_cast<int32_t>(pack.meter.fTacho));
      sink += speed.setS32(72, pack.meter.slSpeed);
      pack.pWrongWay->bWasWrongWay = pack.pWrongWay->bWrongWayNow;
      pack.pWrongWay->bWrongWayNow = pack.bWrongWay;
    }
    return threadNanoseconds() - start;
  };
  for (auto _ : state) benchCompare(state, "pack_us", ours, "direct_us", peer, kFrames);
  // The pack really wrote: the race time of the last frame is on its counter.
  if (raceTime.s32(88) != cVost2DLeftBlock::encodeTime(pack.rightBlock.slRaceTime) || !raceTime.holds(92)) {
    state.SkipWithError("the pack did not write the race time");
  }
  benchmark::DoNotOptimize(sink);
  pack.destroy();
}
BENCHMARK(BM_RaceFrame)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace
