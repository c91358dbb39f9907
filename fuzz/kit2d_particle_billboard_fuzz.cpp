// Fuzzes the particle system with descriptors taken from the bytes, as a module's parameter
// block would give them: 56 little-endian words (missing ones 0), the particle count capped at
// 4,096; an optional 57th word is the time between steps. For both spread modes and each of
// plain steps, steps with an emitter matrix, with wind, and with both, the system is set up
// in a block of exactly KfParticleBillboardCalcSize bytes followed by a guard, every setter
// and getter runs (in the wind runs), and 20 steps at increasing times follow. Checked: the
// block size, the guard, the live count, and every written vertex (a size never below 0, a
// texture cell inside the texture, the last word 0).
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <type_traits>
#include <vector>

#include "engine/math/zirn_random_core.h"
#include "fuzz/fuzz_checks.h"
#include "kit2d/math/qet_matrix.h"
#include "kit2d/render/kf_particle_billboard.h"

namespace {

using fuzzcheck::check;

constexpr int32_t kMaxParticles = 4096;
constexpr size_t kDescriptorWords = 56;
constexpr int kSteps = 20;
constexpr size_t kGuard = 64;
constexpr unsigned char kGuardByte = 0xA5;

static_assert(sizeof(KfParticleBillboardDesc) == kDescriptorWords * 4);
static_assert(std::is_trivially_copyable_v<KfParticleBillboardDesc>);

float asFloat(uint32_t w) {
  float f;
  std::memcpy(&f, &w, sizeof f);
  return f;
}

// The descriptor word by word (it is 56 plain 4-byte fields, no pointer).
KfParticleBillboardDesc decode(fuzzcheck::ByteReader& in) {
  KfParticleBillboardDesc d;
  auto* bytes = reinterpret_cast<unsigned char*>(&d);
  for (size_t i = 0; i < kDescriptorWords; ++i) {
    const uint32_t w = in.take(4);
    std::memcpy(bytes + 4 * i, &w, 4);
  }
  if (d.count > kMaxParticles) d.count = kMaxParticles;
  return d;
}

volatile float g_sink = 0.0f;

bool sameBits(const float* a, const float* b, size_t n) { return std::memcmp(a, b, n * sizeof(float)) == 0; }

// Every setter and getter once, with values of the descriptor's own.
void setters(KfParticleBillboard* sys, const KfParticleBillboardDesc& d) {
  float out[4];
  KfParticleBillboard_SetBaseColor(sys, d.color0);
  KfParticleBillboard_GetBaseColor(sys, out);
  check(sameBits(out, d.color0, 4));
  KfParticleBillboard_ChengeEndBirth(sys, d.endEmission * 2.0f);
  const float end = KfParticleBillboard_GetEndBirth(sys);
  const float wanted = d.endEmission * 2.0f;
  check(std::memcmp(&end, &wanted, sizeof end) == 0);
  check(KfParticleBillboard_GetBirthType(sys) == d.birthType);
  KfParticleBillboard_ChengeBirthRadius(sys, d.startSizeRange);
  const float radius = KfParticleBillboard_GetBirthRadius(sys);
  check(std::memcmp(&radius, &d.startSizeRange, sizeof radius) == 0);
  KfParticleBillboard_ChengeBirthBox(sys, d.v0Range);
  KfParticleBillboard_GetBirthBox(sys, out);
  check(sameBits(out, d.v0Range, 4));
  check(KfParticleBillboard_CheckRadially(sys) == (d.radial != 0 ? 1 : 0));
  KfParticleBillboard_ChengeV0_direct(sys, d.acceleration, nullptr);
  KfParticleBillboard_ChengeV0_direct(sys, nullptr, d.birthBox);
  float v0[4];
  KfParticleBillboard_GetV0_direct(sys, v0, out);
  check(sameBits(v0, d.acceleration, 4) && sameBits(out, d.birthBox, 4));
  KfParticleBillboard_ChengeV0_radially(sys, d.radialSpeedRange, d.radialSpeed, d.radialElevationRange,
                                        d.radialElevation);
  float speed, speedRange, elevation, elevationRange;
  KfParticleBillboard_GetV0_radially(sys, &speed, &speedRange, &elevation, &elevationRange);
  check(std::memcmp(&speed, &d.radialSpeedRange, 4) == 0 && std::memcmp(&elevation, &d.radialElevationRange, 4) == 0);
  KfParticleBillboard_ChengeAcceleration(sys, d.v0);
  KfParticleBillboard_GetAcceleration(sys, out);
  check(sameBits(out, d.v0, 4));
  KfParticleBillboard_BirthEndFadeOFF(sys);
  check(sys->endFade == 0);
  KfParticleBillboard_SetAccelerationPlusV0(sys, d.drag);
  // Any step index, also outside the six steps.
  KfParticleBillboard_SetRotationPatternAnimation(sys, d.patternTable, d.patternInterval);
  KfParticleBillboard_SetScaleRatioY(sys, d.startSizeRange);
  KfParticleBillboard_SetColorMiddle2(sys, d.color3);
  check(sys->fourKeyColor == 1);
  g_sink = g_sink + KfPaticleBillboardExp(d.drag) + KfPaticleBillboardExp(-d.fadeIn);
}

// What a step leaves behind.
void checkStep(const KfParticleBillboard* sys, int32_t count) {
  check(sys->liveCount >= 0 && sys->liveCount <= count);
  for (int32_t i = 0; i < sys->liveCount; ++i) {
    const XolParticleVertex& v = sys->vertices[i];
    check(!(v.width < 0.0f) && !(v.height < 0.0f));
    for (float c : {v.u0, v.v0, v.u1, v.v1}) check(c >= 0.0f && c <= 1.0f);
    check(v.last == 0);
  }
}

// The emitter: turned about all three axes and moved.
QetMatrix emitterMatrix() {
  QetMatrix m;
  QetMatrixInit(&m);
  QetMatrixTranslateXYZ(&m, 12.0f, -3.0f, 40.0f);
  QetMatrixRotateXYZ(&m, 3000, 9000, -5000);
  return m;
}

void run(const KfParticleBillboardDesc& d, uint32_t flags, bool withEmitter, bool withWind, float dt) {
  const uint32_t size = KfParticleBillboardCalcSize(&d);
  const int32_t count = d.count > 0 ? d.count : 0;
  check(size == sizeof(KfParticleBillboard) + static_cast<uint32_t>(count) * (100u + 48u));
  // 8-byte aligned storage for the block, then the guard.
  std::vector<uint64_t> storage((size + kGuard) / sizeof(uint64_t) + 1);
  auto* block = reinterpret_cast<unsigned char*>(storage.data());
  std::memset(block + size, kGuardByte, storage.size() * sizeof(uint64_t) - size);
  auto* sys = reinterpret_cast<KfParticleBillboard*>(block);
  _sRandom::initRandMT(20240607u);
  KfParticleBillboardInit(sys, &d, flags);
  check(sys->count == count);
  check(sys->patternCount <= 32);
  if (withWind) setters(sys, d);
  const QetMatrix m = emitterMatrix();
  const QetMatrix* emitter = withEmitter ? &m : nullptr;
  const float wind[3] = {d.birthBox[0], d.birthBox[1], d.birthBox[2]};
  // The first particle's birth as a call of its own, into a record outside the system.
  if (count > 0) {
    KfParticleBillboardSub scratch = sys->particles[0];
    _sSerial::_sMatrix44 engine;
    QetMatrixToEngine(&engine, m);
    KfPaticleBillboardSetUpSub(&scratch, sys, 3, withEmitter ? &engine : nullptr);
    check(scratch.cycle == sys->particles[0].cycle);
  }
  for (int k = 0; k < kSteps; ++k) {
    const float t = static_cast<float>(k) * dt;
    if (withWind) {
      KfParticleBillboardCalculateOrbit_WithWind(sys, t, wind, emitter);
    } else {
      KfParticleBillboardCalculateOrbit(sys, t, emitter);
    }
    checkStep(sys, count);
  }
  // A null wind changes nothing at all.
  const int32_t live = sys->liveCount;
  KfParticleBillboardCalculateOrbit_WithWind(sys, static_cast<float>(kSteps) * dt, nullptr, emitter);
  check(sys->liveCount == live);
  const auto* end = block + storage.size() * sizeof(uint64_t);
  for (const unsigned char* g = block + size; g < end; ++g) check(*g == kGuardByte);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzzcheck::ByteReader in{data, size};
  const KfParticleBillboardDesc d = decode(in);
  // The time between steps: the 57th word when given and usable, else 3.
  float dt = in.at + 4 <= size ? asFloat(in.take(4)) : 3.0f;
  if (!std::isfinite(dt) || dt <= 0.0f || dt > 1.0e6f) dt = 3.0f;
  check(KfParticleBillboardCalcSize(nullptr) == 0);
  KfParticleBillboardInit(nullptr, &d, 0);
  for (uint32_t flags : {0u, 1u}) {
    for (int form = 0; form < 4; ++form) run(d, flags, (form & 1) != 0, (form & 2) != 0, dt);
  }
  return 0;
}
