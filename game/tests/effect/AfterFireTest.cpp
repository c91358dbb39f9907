// The after-fire, the car aura and the shimmer emitter: the flame's burst and its end at trunk
// frame 90, its placement on the exhaust node, its trunk data made endless once (on trunk data
// of the kit's writer, read through the kit's record views), the aura's placement, colours and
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

TEST(AfterFire, WithoutAWorldMatrixItNeverAdvances) {
  cVostAfterFire fire;
  fire.initialize();
  EXPECT_EQ(fire.fAutoReleaseLevel, 180.0f);
  EXPECT_TRUE(fire.bAutoRelease);
  fire.emit();
  EXPECT_TRUE(fire.bLive);
  EXPECT_TRUE(fire.bVisible);
  for (int i = 0; i < 200; ++i) fire.onUpdate(1.0f);
  EXPECT_EQ(fire.fTrunkTime, 0.0f);
  EXPECT_FALSE(fire.bFinished);
  EXPECT_TRUE(fire.bLive);
}

// Emitted before its trunk began it is made live without a restart; emitted later it restarts.
TEST(AfterFire, ABurstRestartsOnlyATrunkThatHasBegun) {
  const _sSerial::_sMatrix34 m = _sSerial::_sMatrix34::unit;
  cVostAfterFire fire;
  fire.initialize();
  fire.entryWorldMatrix(&m);
  fire.emit();
  EXPECT_EQ(fire.ulRestarts, 0u);
  fire.onUpdate(10.0f);
  fire.onUpdate(10.0f);
  EXPECT_EQ(fire.fTrunkTime, 20.0f);
  fire.emit();
  EXPECT_EQ(fire.ulRestarts, 1u);
  EXPECT_EQ(fire.fTrunkTime, 0.0f) << "from its first frame";
  // The speed factor scales the step.
  fire.fSpeed = 0.5f;
  fire.onUpdate(10.0f);
  EXPECT_EQ(fire.fTrunkTime, 5.0f);
}

// The flame follows the node turned half round its vertical axis: axes a tenth long, x and z
// reversed, the position kept.
TEST(AfterFire, ThePlacementIsTheNodeTurnedAndATenthInSize) {
  const Vec x = {0.8f, 0.0f, -0.6f}, y = {0.0f, 1.0f, 0.0f}, z = {0.6f, 0.0f, 0.8f}, t = {3.0f, 0.5f, -7.0f};
  const _sSerial::_sMatrix34 node = pose(x, y, z, t);
  cVostAfterFire fire;
  fire.initialize();
  fire.entryWorldMatrix(&node);
  fire.emit();
  fire.onUpdate(1.0f);
  const _sSerial::_sMatrix34& p = fire.mtxPlacement;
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
TEST(AfterFire, TheDrawAfterFrameNinetyDrawsThenHides) {
  const _sSerial::_sMatrix34 m = _sSerial::_sMatrix34::unit;
  cVostAfterFire fire;
  fire.initialize();
  fire.entryWorldMatrix(&m);
  fire.emit();
  int frames = 0;
  while (fire.bLive && frames < 200) {
    fire.onUpdate(1.0f);
    fire.onDraw();
    ++frames;
  }
  EXPECT_EQ(frames, 90) << "frames 0 to 89 step, the ninetieth reaches 90";
  EXPECT_FALSE(fire.bLive) << "hidden after its last draw";
  EXPECT_EQ(fire.ulDraws, 90u) << "the finishing frame still drawn";
  fire.onUpdate(1.0f);
  fire.onDraw();
  EXPECT_EQ(fire.ulDraws, 90u);
  EXPECT_EQ(fire.fTrunkTime, 90.0f) << "no step while hidden";
  fire.emit();
  EXPECT_TRUE(fire.bLive);
  EXPECT_EQ(fire.fTrunkTime, 0.0f);
}

// The kit's trunk data made endless: every trunk's end time -1.0, every branch's sort group up
// by 0x2000 unless already above 0x1FFF; a second pass changes nothing.
TEST(AfterFire, TheTrunkDataIsMadeEndlessOnce) {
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

// The aura: its size scales the emitter's axes (the position kept), its colours go into the
// colour module's list when there is one, and it runs two steps a call.
TEST(CarAura, TheAuraFollowsItsMatrixSizeAndColours) {
  kormelin::System::initializeSystem(0, nullptr);
  {
    cCarAura aura;
    aura.initialize();
    EXPECT_FALSE(aura.bLive) << "off until its owner makes it live";
    EXPECT_EQ(aura.fAuraSize, 1.0f);
    EXPECT_EQ(aura.v4ColorHigh.x, 1.0f);
    EXPECT_EQ(aura.v4ColorHigh.z, 1.0f);
    EXPECT_EQ(aura.v4ColorHigh.y, 0.0f);
    const _sSerial::_sMatrix34 m = pose({0, 0, 1}, {0, 1, 0}, {-1, 0, 0}, {5, 1, 2});
    aura.setEmitterMatrix(m);
    aura.setSize(2.0f);
    aura.setColor({0.1f, 0.2f, 0.3f, 0.0f}, {0.4f, 0.5f, 0.6f, 0.0f});
    aura.onUpdate(0.5f);
    EXPECT_EQ(aura.fTime, 0.0f) << "not live: nothing runs";
    aura.bLive = true;
    aura.onUpdate(0.5f);
    EXPECT_FLOAT_EQ(aura.fTime, 1.0f) << "two steps of dt";
    for (int r = 0; r < 3; ++r) {
      for (int c = 0; c < 3; ++c) EXPECT_FLOAT_EQ(aura.mtxPlacement.m[r][c], 2.0f * m.m[r][c]) << r << c;
      EXPECT_EQ(aura.mtxPlacement.m[r][3], m.m[r][3]);
    }
    // Without a colour module the colours stay unwritten; with one, every entry takes them.
    uint32_t n = 9;
    EXPECT_EQ(aura.getColorModule(&n), nullptr);
    EXPECT_EQ(n, 0u);
    cCarAura::sColorRange list[3] = {};
    aura.pColorList = list;
    aura.ulColorEntries = 3;
    aura.onUpdate(0.5f);
    for (const cCarAura::sColorRange& e : list) {
      EXPECT_EQ(e.fLow[0], 0.1f);
      EXPECT_EQ(e.fLow[2], 0.3f);
      EXPECT_EQ(e.fHigh[1], 0.5f);
    }
    aura.destroy();
    EXPECT_EQ(aura.pStorage, nullptr);
  }
  kormelin::System::terminateSystem();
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
