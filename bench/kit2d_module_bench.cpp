// The 2D kit's value modules beside a plain loop (see kit2d.cmake): 10,000 leaves, each running
// a translate sine, a rotate sine and a scale sine, one exec pass of the trunk (the leaves'
// matrix rebuilds and module chains), against a loop that rebuilds the same leaf matrices and
// applies the same three sines from the same parameters, read once into arrays.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cmath>
#include <cstdint>
#include <vector>

#include "bench/BenchClock.h"
#include "bench/BenchCompare.h"
#include "bench/KitBenchTrunk.h"
#include "kit2d/ZuvoVelostraSystem.h"
#include "kit2d/momentum/velm_laws.h"
#include "kit2d/velk_branch.h"
#include "kit2d/velk_data_instance.h"
#include "kit2d/velk_leaf.h"
#include "kit2d/velk_mom_lib.h"
#include "kit2d/velk_trunk.h"
#include "tools/velkwriter/VelkModuleBlocks.h"

namespace {

// With 20 passes over 10 x 1,000 leaves, one timed call covers 200,000 leaf rebuilds and 600,000
// sines on each side.
constexpr int kBranches = 10;
constexpr float kLeavesPerBranch = 1000.0f;
constexpr int kFrames = 20;

// These three constants feed both sides: benchTrunk writes them into the module blocks and waveOf
// turns them into the plain loop's parameters, so a change here reaches both.
const velkwriter::Sine kMove{120, {-50, -20, 0}, {50, 20, 0}, 0};
const velkwriter::Sine kTurn{90, {0, 0, -30}, {0, 0, 30}, 15};
const velkwriter::Sine kGrow{60, {0.75f, 0.75f, 1}, {1.25f, 1.25f, 1}, 30};

velkwriter::VldaWriter benchTrunk() {
  velkwriter::Trunk trunk;
  for (int b = 0; b < kBranches; ++b) {
    velkwriter::LeafControl leaf;
    leaf.resourceType = 9;
    leaf.inheritRotation = 1;
    leaf.makeMin = kLeavesPerBranch;
    velkwriter::MomList list;
    // The order matters because matrix products do not commute: the plain loop also translates,
    // then rotates, then scales.
    list.moms = {velkwriter::moduleOf(6, velkwriter::translateSinBlock(kMove, 0, 0)),
                 velkwriter::moduleOf(26, velkwriter::rotateSinBlock(kTurn, 0)),
                 velkwriter::moduleOf(46, velkwriter::scaleSinBlock(kGrow, 0))};
    leaf.momLists = {list};
    velkwriter::Branch branch;
    branch.branchFlags = 1;
    branch.leafControls = {leaf};
    trunk.branches.push_back(branch);
  }
  velkwriter::VldaWriter w;
  w.trunks = {trunk};
  return w;
}

// One sine's parameters as the plain loop keeps them.
struct Wave {
  // Degrees per unit of the counter; sineAt adds the phase, also in degrees, before converting to
  // the kit's angle units.
  float speed;
  KfVector centre;
  KfVector amplitude;
  float phase;
};

// Speed, centre and amplitude come from VelmSinShapeOf, so this bench holds no derivation of its
// own; only the phase is passed through unchanged.
Wave waveOf(const velkwriter::Sine& s) {
  const KfVector a = {s.first.x, s.first.y, s.first.z, 0.0f};
  const KfVector b = {s.second.x, s.second.y, s.second.z, 0.0f};
  const VelmSinShape shape = VelmSinShapeOf(s.period, a, b);
  return Wave{shape.speed, shape.centre, shape.amplitude, s.phase};
}

// The angle is cut to a whole number of angle units before the sine is taken, so the fraction is
// lost. Calling std::sin on the uncut angle would give slightly different values.
float sineAt(float counter, const Wave& w) {
  const int32_t angle = QetTruncToInt32((counter * w.speed + w.phase) * kQetDegreeToAngle);
  return std::sin(static_cast<float>(angle) * kQetAngleToRadian);
}

void BM_SineModules(benchmark::State& state) {
  // Declared before the trunk that receives its address, so it is destroyed after it. The modules
  // are registered before the trunk is built.
  VelkMomServer server;
  ZuvoVelostraSystem::initializeMomentums(&server);
  KitBenchTrunk run(benchTrunk(), &server);
  VelkTrunk& trunk = run.trunk;

  const std::vector<_velkLeaf*> leaves = run.leaves();
  // A copy, so later exec passes cannot change it. The first branch's matrix serves for all
  // leaves, since benchTrunk fills every branch alike.
  const QetMatrix parent = trunk._ppBranch[0]->status.matrix;
  // Every leaf's parameters, read once.
  std::vector<Wave> moves(leaves.size(), waveOf(kMove));
  std::vector<Wave> turns(leaves.size(), waveOf(kTurn));
  std::vector<Wave> grows(leaves.size(), waveOf(kGrow));
  // The plain loop reads these but does not advance them, so each of its frames evaluates the
  // sines at counter 1.
  std::vector<float> counters(leaves.size(), 1.0f);

  const auto ours = [&]() -> int64_t {
    const Clock::time_point start = Clock::now();
    for (int f = 0; f < kFrames; ++f) trunk.ServerExec(1.0f);
    return nanosecondsSince(start);
  };
  const auto peer = [&]() -> int64_t {
    const Clock::time_point start = Clock::now();
    for (int f = 0; f < kFrames; ++f) {
      for (size_t i = 0; i < leaves.size(); ++i) {
        QetMatrix& m = leaves[i]->matrix;
        // Starting again from the parent keeps the transforms from piling up over the 20 frames,
        // as the matrix is the leaf's own and keeps its last value.
        QetMatrixCopy(&m, &parent);
        const float c = counters[i];
        const Wave& mv = moves[i];
        const float s = sineAt(c, mv);
        const KfVector t = {mv.centre.x + s * mv.amplitude.x, mv.centre.y + s * mv.amplitude.y,
                            mv.centre.z + s * mv.amplitude.z, 0.0f};
        QetMatrixTranslate(&m, &t);
        const Wave& tn = turns[i];
        const float r = sineAt(c, tn);
        const QetRotation rotation = VelmRotationOf(KfVector{r * tn.amplitude.x + tn.centre.x, r * tn.amplitude.y + tn.centre.y,
                                                             r * tn.amplitude.z + tn.centre.z, 0.0f});
        QetMatrixRotate(&m, &rotation);
        const Wave& gr = grows[i];
        const float g = sineAt(c, gr);
        const KfVector scale = {g * gr.amplitude.x + gr.centre.x, g * gr.amplitude.y + gr.centre.y,
                                g * gr.amplitude.z + gr.centre.z, 0.0f};
        QetMatrixScale(&m, &scale);
      }
      // Makes the leaf pointers visible to the optimizer once a frame, so the matrix writes made
      // through them are not dropped as unused.
      benchmark::DoNotOptimize(leaves.data());
    }
    return nanosecondsSince(start);
  };
  for (auto _ : state) {
    benchCompare(state, "modules_us", ours, "plain_loop_us", peer, kFrames);
  }
}
// One iteration is enough because each lambda repeats the work kFrames times and reads the clock
// itself.
BENCHMARK(BM_SineModules)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace
