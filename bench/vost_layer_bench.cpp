// The 2D layer beside its peers (see vost_layer.cmake). Both run in a run folder holding the
// benchmarks' resources, with the layer made as the application makes it (no GL).
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <ctime>
#include <filesystem>
#include <memory>
#include <vector>

#include "bench/BenchClock.h"
#include "bench/BenchCompare.h"
#include "engine/scene/zirn_primitive.h"
#include "engine/scene/zirn_scene.h"
#include "engine/scene/zirn_scene_manager.h"
#include "files/FileManager.h"
#include "game/app/Timer.h"
#include "game/screens2d/GlobalSpace.h"
#include "game/screens2d/VostEffect.h"
#include "game/screens2d/VostEffectManager.h"
#include "game/screens2d/VostFade.h"
#include "game/screens2d/VostManager.h"
#include "kit2d/velk_mom_base.h"
#include "kit2d/velk_mom_lib.h"
#include "kit2d/velk_trunk.h"
#include "kormelin/System.h"
#include "platform/ThreadPool.h"
#include "platform/tests/TempDir.h"
#include "tools/mkvelostra/KitDemo.h"
#include "tools/mkvelostra/VostScreens.h"
#include "tools/velkwriter/VostModuleBlocks.h"

namespace {

using namespace velkwriter;

// A filed module of the second counter's id (its block: the value at 88), as the layer files
// every game module.
class BenchCounter : public _velkMomBase {
public:
  BenchCounter(_velkTrunkStatus* t, _velkBranchStatus* b, _velkLeafStatus* l) : _velkMomBase(t, b, l, 0) {
    iVostGlobalSpace::current().Insert(t, this);
  }
  ~BenchCounter() override { iVostGlobalSpace::current().Remove(_pTrunkStatus, this); }
  static _velkMomBase* SetUp(_velkTrunkStatus* t, _velkBranchStatus* b, _velkLeafStatus* l) {
    return new BenchCounter(t, b, l);
  }
  static unsigned long GetId() { return 2067; }
};

class Layer {
public:
  Layer() {
    chdir(dir_.path().c_str());
    kormelin::System::initializeSystem(0, nullptr);
    _sScene::initialize();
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
    _velkGetDefaultMomentumServer()->AttachMomentum(&BenchCounter::SetUp, &BenchCounter::GetId, 0);
  }
  ~Layer() {
    effects_.clear();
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
  std::string write(const mkvelostra::ScreenTable& table) {
    const std::string stem = "data/VELOSTRA/BENCH/" + table.name;
    std::filesystem::create_directories("data/VELOSTRA/BENCH");
    mkvelostra::writeDataFile(stem + ".velx", mkvelostra::screenPack());
    mkvelostra::writeDataFile(stem + ".velq", mkvelostra::screenTrunkWriter(table).write().bytes);
    return "./" + stem;
  }
  cVostEffect* start(const std::string& path) {
    effects_.push_back(std::make_unique<cVostEffect>(path.c_str()));
    effects_.back()->initialize(0L);
    return effects_.back().get();
  }
  std::vector<std::unique_ptr<cVostEffect>>& effects() { return effects_; }

private:
  vantortest::TempDir dir_{"vostbench"};
  tavlo::ThreadPool pool_;
  std::vector<std::unique_ptr<_sSceneManager>> managers_;
  std::unique_ptr<cTimer> clock_;
  std::vector<std::unique_ptr<cVostEffect>> effects_;
};

void BM_LayerUpdate(benchmark::State& state) {
  Layer layer;
  mkvelostra::ScreenLeaf leaf;
  const std::string path = layer.write({"JP", "one_leaf", {mkvelostra::ScreenTrunk{{mkvelostra::ScreenBranch{0, {leaf}}}}}});
  for (int i = 0; i < 254; ++i) layer.start(path);  // with the two standing effects: 256
  cVostManager* manager = cVostManager::g_pVostManager;
  constexpr int kFrames = 200;
  auto ours = [&] {
    const int64_t start = threadNanoseconds();
    for (int f = 0; f < kFrames; ++f) {
      cTimer::_nPrev = cTimer::_nFrameTime;
      cTimer::_nFrameTime += 17;
      manager->update();
    }
    return threadNanoseconds() - start;
  };
  std::vector<VelkTrunk*> trunks;
  for (auto& e : layer.effects()) trunks.push_back(e->getTrunk());
  trunks.push_back(manager->pInitEffect->getTrunk());
  trunks.push_back(manager->getFade()->getTrunk());
  auto peer = [&] {
    const int64_t start = threadNanoseconds();
    for (int f = 0; f < kFrames; ++f) {
      for (VelkTrunk* t : trunks) t->ServerExec(1.02f);
    }
    return threadNanoseconds() - start;
  };
  for (auto _ : state) benchCompare(state, "layer_us", ours, "plain_us", peer, kFrames);
}
BENCHMARK(BM_LayerUpdate)->Unit(benchmark::kMillisecond)->Iterations(1);

void BM_CounterSetter(benchmark::State& state) {
  Layer layer;
  mkvelostra::ScreenBranch branch;
  for (int32_t k = 0; k < 10; ++k) {
    Block counter;
    counter.words.assign(25, 0);
    mkvelostra::ScreenLeaf leaf;
    leaf.leafControlId = k;
    leaf.lists = {mkvelostra::screenList(0, {vostMom(2067, counter, k)})};
    branch.leaves.push_back(leaf);
  }
  const std::string path = layer.write({"JP", "counters", {mkvelostra::ScreenTrunk{{branch}}}});
  std::vector<cVostEffect*> effects;
  for (int i = 0; i < 100; ++i) effects.push_back(layer.start(path));
  std::vector<cVostBlock> blocks;
  for (cVostEffect* e : effects) {
    for (int32_t k = 0; k < 10; ++k) blocks.push_back(cVostBlock(*e->getMomParam(k)));
  }
  constexpr int kCalls = 10000;
  int64_t sink = 0;
  auto ours = [&] {
    const int64_t start = threadNanoseconds();
    for (int i = 0; i < kCalls; ++i) sink += effects[static_cast<size_t>(i % 100)]->setCounterDraw2(i / 100 % 10, i);
    return threadNanoseconds() - start;
  };
  auto peer = [&] {
    const int64_t start = threadNanoseconds();
    for (int i = 0; i < kCalls; ++i) {
      sink += blocks[static_cast<size_t>(i % 100 * 10 + i / 100 % 10)].setS32(88, i);
    }
    return threadNanoseconds() - start;
  };
  for (auto _ : state) benchCompare(state, "setter_us", ours, "direct_us", peer, kCalls);
  benchmark::DoNotOptimize(sink);
}
BENCHMARK(BM_CounterSetter)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace
