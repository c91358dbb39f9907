// The after-fire, the car aura and the shimmer emitter: the flame's burst and its end at trunk
// frame 90, its placement on the exhaust node, its trunk data made endless once (on trunk data
// of the kit's writer and on the data tree's shared instance), the aura's placement, colours and
// doubled pace, and the shimmer pool's slots, life and particles handed to the executor.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <vector>

#include "game/effect/CarAura.h"
#include "game/effect/ShimmerEmitter.h"
#include "game/effect/VostAfterFire.h"
#include "game/particles/ParticleExecutor.h"
#include "game/particles/ShimmerParticles.h"
#include "game/renderer/Renderer.h"
#include "game/renderer/ShaderPreset.h"
#include "game/screens2d/VostData.h"
#include "game/tests/screens2d/VostLayerFixture.h"
#include "game/kit2d_modules/velm_custom_particle.h"
#include "kit2d/velk_data_instance.h"
#include "kit2d/velk_trunk.h"
#include "game/tests/particles/ParticleFixture.h"
#include "kit2d/math/qet_chunk_adr.h"
#include "kit2d/velk_data_format.h"
#include "kormelin/System.h"
#include "tools/velkwriter/VelkWriter.h"

namespace {

using Vec = _sSerial::_sVector3d;

_sSerial::_sMatrix34 pose(const Vec& x, const Vec& y, const Vec& z, const Vec& t) {
  _sSerial::_sMatrix34 m;
  const Vec* c[4] = {&x, &y, &z, &t};
  for (int k = 0; k < 4; ++k) {
    m.m[0][k] = c[k]->x;
    m.m[1][k] = c[k]->y;
    m.m[2][k] = c[k]->z;
  }
  return m;
}

// The after-fire and the aura run as the 2D layer's screen objects on the data tree's EFX
// resources (the layer's fixture writes them); each frame here is the object's update, its draw
// and the kit's post step of a drawn trunk, as the layer runs them.
class AfterFire : public vostlayer_test::VostLayerFixture {
protected:
  // One frame of the flame; true when it was drawn.
  static bool frameOf(cVostAfterFire& fire, float step = 1.0f) {
    fire.onUpdate(step);
    fire.bDrawn = false;
    fire.onDraw();
    const bool drawn = fire.bDrawn;
    if (drawn && fire.pTrunk != nullptr) fire.pTrunk->ServerPostExec();
    return drawn;
  }
  static float trunkTime(const cVostAfterFire& fire) { return fire.pTrunk->_trunkTime; }
  // The after-fire resource rewritten with a start delay of `delay` frames.
  static void writeDelayedFlame(float delay) {
    mkvelostra::ScreenTable table;
    for (mkvelostra::ScreenTable& t : mkvelostra::vostScreenTables()) {
      if (t.name == cVostAfterFire::kName) table = t;
    }
    ASSERT_FALSE(table.trunks.empty());
    velkwriter::VldaWriter w = mkvelostra::screenTrunkWriter(table);
    w.trunks[0].startDelay = delay;
    ASSERT_TRUE(mkvelostra::writeDataFile("data/VELOSTRA/EFX/eff_car_afterfire_m.velq", w.write().bytes));
  }
};

TEST_F(AfterFire, WithoutAWorldMatrixItNeverAdvances) {
  cVostAfterFire fire;
  EXPECT_STREQ(fire.szPath, "./data/VELOSTRA/EFX/eff_car_afterfire_m");
  fire.initialize();
  ASSERT_NE(fire.pTrunk, nullptr) << "the data tree's flame";
  EXPECT_EQ(fire.fLife, 180.0f);
  EXPECT_TRUE(fire.bTimed);
  fire.emit();
  EXPECT_TRUE(fire.bUpdating);
  EXPECT_TRUE(fire.bVisible);
  const float before = trunkTime(fire);
  for (int i = 0; i < 200; ++i) frameOf(fire);
  EXPECT_EQ(trunkTime(fire), before);
  EXPECT_FALSE(fire.bFinished);
  EXPECT_TRUE(fire.bUpdating) << "still live";
  EXPECT_EQ(fire.fLife, 180.0f) << "the auto-release level is never counted down";
}

// Emitted before its trunk began it is made live without a restart; emitted later it restarts.
TEST_F(AfterFire, ABurstRestartsOnlyATrunkThatHasBegun) {
  writeDelayedFlame(5.0f);
  const _sSerial::_sMatrix34 m = _sSerial::_sMatrix34::unit;
  cVostAfterFire fire;
  fire.initialize();
  ASSERT_NE(fire.pTrunk, nullptr);
  fire.entryWorldMatrix(&m);
  fire.emit();
  frameOf(fire, 2.0f);
  ASSERT_FALSE(fire.isBegun()) << "within its start delay";
  const float delay = fire.pTrunk->_delayCount;
  EXPECT_GT(delay, 0.0f);
  fire.emit();
  EXPECT_EQ(fire.pTrunk->_delayCount, delay) << "no restart of a trunk that has not begun";
  for (int i = 0; i < 10; ++i) frameOf(fire, 2.0f);
  ASSERT_TRUE(fire.isBegun());
  EXPECT_GT(trunkTime(fire), 0.0f);
  fire.emit();
  EXPECT_FALSE(fire.isBegun()) << "restarted from its first frame";
  EXPECT_EQ(trunkTime(fire), 0.0f);
  // The speed factor scales the step.
  fire.fSpeed = 0.5f;
  const float t0 = trunkTime(fire);
  frameOf(fire, 4.0f);
  EXPECT_FLOAT_EQ(trunkTime(fire), t0 + 2.0f);
}

// The flame follows the node turned half round its vertical axis: axes a tenth long, x and z
// reversed, the position kept.
TEST_F(AfterFire, ThePlacementIsTheNodeTurnedAndATenthInSize) {
  const Vec x = {0.8f, 0.0f, -0.6f}, y = {0.0f, 1.0f, 0.0f}, z = {0.6f, 0.0f, 0.8f}, t = {3.0f, 0.5f, -7.0f};
  const _sSerial::_sMatrix34 node = pose(x, y, z, t);
  cVostAfterFire fire;
  fire.initialize();
  fire.entryWorldMatrix(&node);
  fire.emit();
  frameOf(fire);
  const _sSerial::_sMatrix34& p = fire.matrix;
  for (int r = 0; r < 3; ++r) {
    const float xr = r == 0 ? x.x : r == 1 ? x.y : x.z;
    const float yr = r == 0 ? y.x : r == 1 ? y.y : y.z;
    const float zr = r == 0 ? z.x : r == 1 ? z.y : z.z;
    EXPECT_NEAR(p.m[r][0], -0.1f * xr, 1e-6f) << r;
    EXPECT_NEAR(p.m[r][1], 0.1f * yr, 1e-6f) << r;
    EXPECT_NEAR(p.m[r][2], -0.1f * zr, 1e-6f) << r;
  }
  EXPECT_EQ(p.m[0][3], 3.0f);
  EXPECT_EQ(p.m[1][3], 0.5f);
  EXPECT_EQ(p.m[2][3], -7.0f);
}

// The update whose step reaches trunk frame 90 marks the burst finished; the draw after it still
// draws and then hides the flame; nothing more until the next burst.
TEST_F(AfterFire, TheDrawAfterFrameNinetyDrawsThenHides) {
  const _sSerial::_sMatrix34 m = _sSerial::_sMatrix34::unit;
  cVostAfterFire fire;
  fire.initialize();
  ASSERT_NE(fire.pTrunk, nullptr);
  fire.entryWorldMatrix(&m);
  fire.emit();
  const float start = trunkTime(fire);
  int frames = 0, draws = 0;
  while (fire.bUpdating && frames < 200) {
    if (frameOf(fire)) ++draws;
    ++frames;
  }
  EXPECT_EQ(frames, static_cast<int>(90.0f - start)) << "the frame whose step reaches 90 is the last";
  EXPECT_EQ(draws, frames) << "the finishing frame still drawn";
  EXPECT_FALSE(fire.bUpdating) << "hidden after its last draw";
  EXPECT_FALSE(fire.bFinished);
  const float ended = trunkTime(fire);
  EXPECT_FALSE(frameOf(fire)) << "no draw while hidden";
  EXPECT_EQ(trunkTime(fire), ended) << "no step while hidden";
  fire.emit();
  EXPECT_TRUE(fire.bUpdating);
  EXPECT_EQ(trunkTime(fire), 0.0f) << "the next burst from its first frame";
  EXPECT_TRUE(frameOf(fire));
}

// The kit's trunk data made endless: every trunk's end time -1.0, every branch's word at 56 up
// by 0x2000 unless already above 0x1FFF; a second pass changes nothing.
TEST_F(AfterFire, TheTrunkDataIsMadeEndlessOnce) {
  velkwriter::VldaWriter w;
  for (int t = 0; t < 2; ++t) {
    velkwriter::Trunk trunk;
    trunk.endTime = 90.0f + static_cast<float>(t);
    for (int32_t group : {0, 8191, 8192, 9000}) {
      velkwriter::Branch b;
      b.sortGroup = group;
      trunk.branches.push_back(b);
    }
    w.trunks.push_back(trunk);
  }
  velkwriter::VldaImage image = w.write();
  const _velqHeader header = VelkSolveChunkVLDA(QetChunkOf(image.bytes.data()), static_cast<uint32_t>(image.bytes.size()));
  ASSERT_TRUE(header);
  EXPECT_EQ(cVostAfterFire::patchTrunkData(header), 2u + 2u * 2u);
  const int32_t want[4] = {0x2000, 8191 + 0x2000, 8192, 9000};
  for (uint32_t t = 0; t < 2; ++t) {
    const _velqTrunkControl trunk = VelkGetTrunkData(&header, t);
    ASSERT_TRUE(trunk);
    EXPECT_EQ(trunk.endTime(), -1.0f);
    for (uint32_t b = 0; b < 4; ++b) EXPECT_EQ(trunk.branch(b).sortGroup(), want[b]) << t << " " << b;
  }
  const std::vector<uint8_t> once = image.bytes;
  EXPECT_EQ(cVostAfterFire::patchTrunkData(header), 0u);
  EXPECT_EQ(image.bytes, once) << "idempotent on the shared instance";
  EXPECT_EQ(cVostAfterFire::patchTrunkData(_velqHeader()), 0u) << "no image";
}

// Every after-fire starting on the shared data instance finds its trunk data endless already.
TEST_F(AfterFire, TheSharedInstanceIsPatchedOnStart) {
  cVostAfterFire first, second;
  first.initialize();
  ASSERT_NE(first.pData, nullptr);
  VelkDataInst* inst = first.pData->getDataInst();
  ASSERT_NE(inst, nullptr);
  const _velqTrunkControl trunk = VelkGetTrunkData(&inst->_pHeader, 0);
  ASSERT_TRUE(trunk);
  EXPECT_EQ(trunk.endTime(), -1.0f);
  for (uint32_t b = 0; b < trunk.branchNum(); ++b) EXPECT_GE(trunk.branch(b).sortGroup(), 0x2000) << b;
  EXPECT_EQ(cVostAfterFire::patchTrunkData(inst->_pHeader), 0u);
  second.initialize();
  EXPECT_EQ(cVostAfterFire::patchTrunkData(inst->_pHeader), 0u) << "the second start changed nothing";
}

class CarAura : public vostlayer_test::VostLayerFixture {};

// The aura: its size scales the emitter's axes (the position kept), its colours go into the
// particle module's records, and it runs two steps a call; off until its owner makes it live.
TEST_F(CarAura, TheAuraFollowsItsMatrixSizeAndColours) {
  cCarAura aura;
  aura.initialize();
  ASSERT_NE(aura.pStorage, nullptr);
  ASSERT_NE(aura.pTrunk, nullptr) << "the data tree's aura";
  EXPECT_FALSE(aura.bUpdating) << "off until its owner makes it live";
  EXPECT_FALSE(aura.bVisible);
  EXPECT_EQ(aura.fAuraSize, 1.0f);
  EXPECT_EQ(aura.v4ColorHigh.x, 1.0f);
  EXPECT_EQ(aura.v4ColorHigh.z, 1.0f);
  EXPECT_EQ(aura.v4ColorHigh.y, 0.0f);
  const _sSerial::_sMatrix34 m = pose({0, 0, 1}, {0, 1, 0}, {-1, 0, 0}, {5, 1, 2});
  aura.setEmitterMatrix(m);
  aura.setSize(2.0f);
  aura.setColor({0.1f, 0.2f, 0.3f, 0.0f}, {0.4f, 0.5f, 0.6f, 0.0f});
  aura.onUpdate(0.5f);
  EXPECT_EQ(aura.matrix.m[0][3], 0.0f) << "not live: not placed";
  aura.bUpdating = aura.bVisible = true;
  aura.onUpdate(0.5f);
  for (int r = 0; r < 3; ++r) {
    for (int c = 0; c < 3; ++c) EXPECT_FLOAT_EQ(aura.matrix.m[r][c], 2.0f * m.m[r][c]) << r << c;
    EXPECT_EQ(aura.matrix.m[r][3], m.m[r][3]);
  }
  auto* module = dynamic_cast<_velmCustomParticle*>(aura.getMom(cCarAura::kColorModuleKey));
  ASSERT_NE(module, nullptr) << "the particle module under key 1";
  ASSERT_TRUE(module->pool.allocated());
  for (int32_t i = 0; i < module->pool.size(); ++i) {
    for (const VelmColourRange& r : module->pool.records()[i].colourRanges) {
      EXPECT_EQ(r.min[0], 0.1f);
      EXPECT_EQ(r.min[1], 0.2f);
      EXPECT_EQ(r.min[2], 0.3f);
      EXPECT_EQ(r.max[0], 0.4f);
      EXPECT_EQ(r.max[1], 0.5f);
      EXPECT_EQ(r.max[2], 0.6f);
    }
  }
  EXPECT_EQ(cCarAura::writeColours(nullptr, aura.v4ColorLow, aura.v4ColorHigh), 0u);
  aura.destroy();
  EXPECT_EQ(aura.pStorage, nullptr);
  EXPECT_EQ(aura.pTrunk, nullptr);
}

// A filed module that adds up the steps its exec is given (an id no module class has).
class StepSum : public _velkMomBase {
public:
  static constexpr uint32_t kId = 2099;
  StepSum(_velkTrunkStatus* t, _velkBranchStatus* b, _velkLeafStatus* l) : _velkMomBase(t, b, l, 0) {
    iVostGlobalSpace::current().Insert(t, this);
  }
  ~StepSum() override { iVostGlobalSpace::current().Remove(_pTrunkStatus, this); }
  static _velkMomBase* SetUp(_velkTrunkStatus* t, _velkBranchStatus* b, _velkLeafStatus* l) { return new StepSum(t, b, l); }
  static unsigned long GetId() { return kId; }
  void _swapCallback(unsigned long) override { cVostGlobalSpace::callbackMakeMomentum(_pTrunkStatus, this); }
  void ExecCallingNow(QetMatrix*, float step) override { fSum += step; }
  float fSum = 0.0f;
};

// Each call steps the animation twice by dt (nothing while off); with no module under key 1
// the colours stay unwritten and the aura still animates.
TEST_F(CarAura, TwoStepsACallAndAMissingModuleStillAnimates) {
  _velkGetDefaultMomentumServer()->AttachMomentum(&StepSum::SetUp, &StepSum::GetId, 0);
  const mkvelostra::ScreenTable table{
      "EFX", cCarAura::kName,
      {mkvelostra::ScreenTrunk{{mkvelostra::ScreenBranch{0, {vostlayer_test::leafOf(0, {vostlayer_test::mom(StepSum::kId, vostlayer_test::words({0}), 7)})}}}}}};
  ASSERT_TRUE(mkvelostra::writeDataFile("data/VELOSTRA/EFX/car_aura_3D_m.velq", mkvelostra::screenTrunkWriter(table).write().bytes));
  cCarAura aura;
  aura.initialize();
  ASSERT_NE(aura.pTrunk, nullptr);
  aura.bUpdating = aura.bVisible = true;
  aura.setColor({0.1f, 0.2f, 0.3f, 0.0f}, {0.4f, 0.5f, 0.6f, 0.0f});
  aura.onUpdate(0.75f);
  auto* steps = dynamic_cast<StepSum*>(aura.getMom(7));
  ASSERT_NE(steps, nullptr) << "the aura animates";
  EXPECT_EQ(aura.getMom(cCarAura::kColorModuleKey), nullptr);
  const float started = steps->fSum;
  for (int call = 1; call <= 3; ++call) {
    aura.onUpdate(0.75f);
    EXPECT_FLOAT_EQ(steps->fSum - started, 2.0f * 0.75f * static_cast<float>(call)) << call;
  }
  aura.bUpdating = false;
  aura.onUpdate(0.75f);
  EXPECT_FLOAT_EQ(steps->fSum - started, 2.0f * 0.75f * 3.0f) << "off: nothing runs";
  EXPECT_EQ(aura.v4ColorLow.x, 0.1f);
}

class ShimmerEmitter : public particle_test::ParticleWorld {};

// The lowest free slot; a full pool drops the particle.
TEST_F(ShimmerEmitter, EmitTakesTheLowestFreeSlot) {
  cEffectManager::cShimmerEmitter shimmer;
  shimmer.initialize(2, 3);
  EXPECT_EQ(shimmer.getSources().size(), 2u);
  for (int i = 0; i < 3; ++i) EXPECT_TRUE(shimmer.emit(1, {0, 0, 0}, 7.0f, 0.01f));
  EXPECT_FALSE(shimmer.emit(0, {0, 0, 0}, 7.0f, 0.01f)) << "full";
  EXPECT_EQ(shimmer.getLastSlot(), 2u);
  EXPECT_EQ(shimmer.getParticles()[1].ulSource, 1u);
  EXPECT_EQ(shimmer.getParticles()[1].fLife, 1.0f);
  shimmer.destroy();
  EXPECT_TRUE(shimmer.getParticles().empty());
}

// A particle of life 1.0 stays 22 updates (0.9^22 < 0.1), rising from its moving source, and
// every update hands it to the executor's shimmer kind.
TEST_F(ShimmerEmitter, AParticleLivesTwentyTwoUpdatesAndIsHandedOn) {
  cParticleExecutor executor;
  executor.initialize(4, nullptr, 4, nullptr, 4, nullptr, 4, nullptr, 0, nullptr, 64, nullptr, 0, nullptr, 0, nullptr, 1,
                      false);
  cEffectManager::cShimmerEmitter shimmer;
  shimmer.initialize(1, 4);
  shimmer.setEmitter(0, {1, 2, 3});
  ASSERT_TRUE(shimmer.emit(0, {0, 0.5f, 0}, 0.0f, 0.02f));
  int updates = 0;
  while (shimmer.getActiveNumber() > 0 && updates < 100) {
    shimmer.update(&executor);
    ++updates;
  }
  EXPECT_EQ(updates, 22);
  EXPECT_EQ(executor.getShimmer()->getSeedNumber(), 22u) << "emitted the last time too";
  EXPECT_NEAR(shimmer.getParticles()[0].v3Offset.y, 0.5f + 22 * 0.02f, 1e-5f);
  EXPECT_NEAR(shimmer.getParticles()[0].fLife, std::pow(0.9f, 22.0f), 1e-5f);
  executor.destroy();
}

}  // namespace
