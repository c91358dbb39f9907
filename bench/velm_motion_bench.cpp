// A chain of eight motion modules on 1,000 leaves against a plain loop of the same matrix
// products (bench/velm_motion.cmake).
#include <benchmark/benchmark.h>

#include <chrono>
#include <cmath>
#include <cstdint>
#include <memory>
#include <vector>

#include "bench/BenchClock.h"
#include "bench/BenchCompare.h"
#include "engine/scene/zirn_scene.h"
#include "game/vostmodules/VostModuleTable.h"
#include "kit2d/velk_branch.h"
#include "kit2d/velk_data_instance.h"
#include "kit2d/velk_leaf.h"
#include "kit2d/velk_trunk.h"
#include "kormelin/System.h"
#include "tools/velkwriter/VelmMotionBlocks.h"
#include "tools/velkwriter/VostModuleBlocks.h"

namespace {

using namespace velkwriter;

// Runs eight motion modules on each of 1,000 leaves for 20 frames and times them against the same
// matrix products written out by hand. A trunk makes the leaves and their chains once; after that
// one side walks each chain and calls its modules, while the other applies turn, shear and
// moveLocal in the same order. Matrices are 4 by 4 with the translation in m[3], m[7] and m[11].
// Both sides write into one array and reset each matrix before using it.
constexpr int kLeaves = 1000;
constexpr int kFrames = 20;
constexpr float kTurn = 1.5f;       // degrees a frame about z
constexpr float kShear = 0.1f;      // XY
constexpr float kShearRate = 1e-3f; // YX per frame
constexpr float kNeedle = 0.5f;     // of 0 to 90 degrees

// The eight modules of every leaf, in chain order.
std::vector<Mom> chainOf() {
  // Matrix products do not commute, so the order is part of the result, and the plain loop has to
  // follow any change made here.
  Shear6 lean;
  lean.xy = kShear;
  Shear6 grow;
  grow.yx = kShearRate;
  TranslateNormal2Param move;
  move.move = {2.0f, 1.0f, 0.0f};
  TransMatrixSoftParam cursor;
  cursor.columns = 4;
  cursor.rows = 1;
  cursor.columnPitch = 10;
  return {vostMom(2079, rotateNormal2Block({0, 0, kTurn})),
          vostMom(2077, scaleNormal2Block({1.1f, 0.9f, 1.0f})),
          vostMom(2065, shearNormalBlock(lean)),
          vostMom(2069, shearAddBlock(0, grow)),
          vostMom(2013, rotateSoftBlock(RotateSoftParam{{0, 0, 0}, {0, 0, 90.0f}, 0.0f, 1.0f, kNeedle})),
          vostMom(2034, positionSoftBlock({5.0f, 6.0f, 0.0f})),
          vostMom(2078, translateNormal2Block(move)),
          vostMom(2038, transMatrixSoftBlock(cursor))};
}

VldaWriter leavesOf() {
  Branch b;
  b.branchFlags = 1;
  for (int i = 0; i < kLeaves; ++i) {
    LeafControl l;
    l.resourceType = 8;
    l.inheritRotation = 1;
    MomList list;
    list.moms = chainOf();
    l.momLists = {list};
    b.leafControls.push_back(l);
  }
  Trunk t;
  t.branches = {b};
  VldaWriter w;
  w.trunks = {t};
  return w;
}

// M := M x Rz(z) Ry(y) Rx(x) from authored degrees, each turn from its integer kit angle.
void turn(float* m, const float* degrees) {
  const auto sc = [](float d, float* s, float* c) {
    const float r = static_cast<float>(QetTruncToInt32(d * kQetDegreeToAngle)) * kQetAngleToRadian;
    *s = std::sin(r);
    *c = std::cos(r);
  };
  float s, c;
  sc(degrees[2], &s, &c);
  for (int i = 0; i < 4; ++i) {
    // Both old values are saved first, since each new column needs both. At 90 degrees s is 1 and
    // c is 0, so column 0 takes the old column 1 and column 1 takes minus the old column 0.
    const float a = m[i * 4], b = m[i * 4 + 1];
    m[i * 4] = c * a + s * b;
    m[i * 4 + 1] = -s * a + c * b;
  }
  sc(degrees[1], &s, &c);
  for (int i = 0; i < 4; ++i) {
    const float a = m[i * 4], b = m[i * 4 + 2];
    m[i * 4] = c * a - s * b;
    m[i * 4 + 2] = s * a + c * b;
  }
  sc(degrees[0], &s, &c);
  for (int i = 0; i < 4; ++i) {
    const float a = m[i * 4 + 1], b = m[i * 4 + 2];
    m[i * 4 + 1] = c * a + s * b;
    m[i * 4 + 2] = -s * a + c * b;
  }
}
// M := M x H for a shear H: columns 0 to 2 of every row gain the sheared terms.
void shear(float* m, float xy, float yx) {
  for (int i = 0; i < 4; ++i) {
    const float x = m[i * 4];
    const float y = m[i * 4 + 1];
    const float z = m[i * 4 + 2];
    // The products with 0.0f stand for the four shears that are not passed in. Strict
    // floating-point rules keep them from being folded away, so they still cost time.
    m[i * 4] = x + y * yx + z * 0.0f;
    m[i * 4 + 1] = x * xy + y + z * 0.0f;
    m[i * 4 + 2] = x * 0.0f + y * 0.0f + z;
  }
}
// Moves along the matrix's own first two axes, so earlier turns and scales affect the distance. On
// an identity matrix a move of 2, 1 adds 2 to m[3] and 1 to m[7].
void moveLocal(float* m, float x, float y) {
  for (int i = 0; i < 4; ++i) m[i * 4 + 3] += x * m[i * 4] + y * m[i * 4 + 1];
}

void BM_MotionChain(benchmark::State& state) {
  kormelin::System::initializeSystem(0, nullptr);
  _sScene::initialize();
  {
    VelkMomServer server;
    vostAttachModules(&server);
    Bytes image = leavesOf().write().bytes;
    VelkDataInst inst(QetChunkOf(image.data()), static_cast<uint32_t>(image.size()), false);
    VelkTrunk trunk(1.0f);
    if (trunk.Start(&inst, 0, nullptr, &server, nullptr) != 1) state.SkipWithError("the trunk did not start");
    trunk.ServerExec(1.0f);  // the leaves and their chains
    std::vector<_velkMomBase*> chains;
    const _velkBranch* b = trunk._ppBranch != nullptr ? trunk._ppBranch[0] : nullptr;
    for (uint32_t i = 0; b != nullptr && i < b->status.leafControlNum; ++i) {
      const _velkLeaf* l = b->status.ppLeafList[i];
      if (l != nullptr) chains.push_back(l->status.pMomentum);
    }
    if (chains.size() != static_cast<size_t>(kLeaves)) state.SkipWithError("not every leaf was made");
    std::vector<QetMatrix> out(kLeaves);
    float sum = 0.0f;

    const auto ours = [&]() -> int64_t {
      const Clock::time_point start = Clock::now();
      for (int f = 0; f < kFrames; ++f) {
        for (size_t i = 0; i < chains.size(); ++i) {
          QetMatrix& m = out[i];
          QetMatrixInit(&m);
          m.m[3] = static_cast<float>(i);
          for (_velkMomBase* mod = chains[i]; mod != nullptr; mod = mod->_pNext) mod->_serverExec(&m, 1.0f);
          // The trunk is not run here, so the module clocks are advanced by hand, after the whole
          // chain has used the current time.
          for (_velkMomBase* mod = chains[i]; mod != nullptr; mod = mod->_pNext) mod->_localTime += 1.0f;
        }
      }
      const int64_t ns = nanosecondsSince(start);
      // One element goes into sum, which is handed to DoNotOptimize at the end so that the results
      // count as used.
      sum += out[7].m[0];
      return ns;
    };
    std::vector<float> time(kLeaves, 1.0f);
    // The authored angles, read at run time as the modules read their blocks.
    const std::vector<float> spin = {0.0f, 0.0f, kTurn * 1.0f};
    const std::vector<float> needle = {0.0f, 0.0f, 90.0f * kNeedle};
    const auto peer = [&]() -> int64_t {
      const Clock::time_point start = Clock::now();
      for (int f = 0; f < kFrames; ++f) {
        for (size_t i = 0; i < chains.size(); ++i) {
          float* m = out[i].m;
          for (int k = 0; k < 16; ++k) m[k] = (k % 5 == 0) ? 1.0f : 0.0f;
          m[3] = static_cast<float>(i);
          turn(m, spin.data());
          for (int r = 0; r < 4; ++r) {
            m[r * 4] *= 1.1f;
            m[r * 4 + 1] *= 0.9f;
          }
          shear(m, kShear, 0.0f);
          // Kept apart from the shear above because one call with both terms would lose their
          // cross product: column 0 also gains xy times yx of itself, 0.0001 at time 1.
          shear(m, 0.0f, time[i] * kShearRate);
          turn(m, needle.data());
          // The translation is overwritten, not added to, so the start value i ends here and the
          // next move works from 5, 6, 0.
          m[3] = 5.0f;
          m[7] = 6.0f;
          m[11] = 0.0f;
          moveLocal(m, 2.0f, 1.0f);
          moveLocal(m, 0.0f, 0.0f);
          time[i] += 1.0f;
        }
      }
      const int64_t ns = nanosecondsSince(start);
      sum += out[7].m[0];
      return ns;
    };
    for (auto _ : state) benchCompare(state, "modules_us", ours, "plain_us", peer, kFrames);
    benchmark::DoNotOptimize(sum);
  }
  _sScene::terminate();
  kormelin::System::terminateSystem();
}
BENCHMARK(BM_MotionChain)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace
