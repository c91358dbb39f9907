// The custom particle module (2001) and the particle system module (2041): emission (the
// two-step delay, stop rules, pool limits, line density, ramps), life distribution, the key
// curves and their caps, pattern cells, end rules, the leaf-colour combination, the camera
// tests, ground contact, brake, the snap angles, model particles, refused data and both
// modules' golden traces.
#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstring>
#include <set>
#include <vector>

#include "engine/scene/zirn_camera.h"
#include "engine/scene/zirn_model.h"
#include "game/kit2d_modules/VelmCameraTurn.h"
#include "game/kit2d_modules/VelmParticleEmit.h"
#include "game/kit2d_modules/VelmParticleKeys.h"
#include "game/kit2d_modules/velm_custom_particle.h"
#include "game/kit2d_modules/velm_particle_system.h"
#include "game/tests/kit2d_modules/VelmMaterialSupport.h"
#include "kit2d/render/xol_env.h"
#include "tools/velkwriter/VelmEmitterBlocks.h"

namespace {

using namespace velmmaterial_test;
using Custom = _velmCustomParticle;
using System = _velmParticleSystem;

// The translation sits in the fourth element of each of the first three rows, so the matrix is
// read row by row. The placing tests below take a particle's position from the same three
// elements.
QetMatrix at(float x, float y, float z) {
  QetMatrix m;
  QetMatrixInit(&m);
  m.m[3] = x, m.m[7] = y, m.m[11] = z;
  return m;
}

int32_t liveCount(const Custom* m) { return m->pool.liveCount; }

// A birth turned about Z and then X; and the same birth sheared, with a last row that a
// placement does not read.
QetMatrix turnedBirth() {
  QetMatrix turned = at(0.0f, 0.0f, 0.0f);
  QetMatrixRotateZ(&turned, 5000);
  QetMatrixRotateX(&turned, -12000);
  return turned;
}

// The two changes in the first three rows leave them no longer perpendicular, so code that assumes
// a pure rotation gives other numbers here. The 0.25 and 2.0 go into the fourth row, and a
// placement that copied that row would show them instead of 0, 0, 0, 1.
QetMatrix shearedBirth() {
  QetMatrix sheared = turnedBirth();
  sheared.m[1] += 0.3f, sheared.m[8] -= 0.7f, sheared.m[12] = 0.25f, sheared.m[15] = 2.0f;
  return sheared;
}


// Key i stands at exactly time i with the value i + 1, because both ends of each range are equal
// and leave nothing to chance. The continue flag is set on the last key as well, which is what
// lets a curve loop when it reaches its end.
std::vector<EmitterScaleKey> scaleKeysOf(int n) {
  std::vector<EmitterScaleKey> keys(static_cast<size_t>(n));
  for (int i = 0; i < n; ++i) {
    keys[static_cast<size_t>(i)].timeMin = keys[static_cast<size_t>(i)].timeMax = static_cast<float>(i);
    keys[static_cast<size_t>(i)].next = 1;
    keys[static_cast<size_t>(i)].x[0] = keys[static_cast<size_t>(i)].x[1] = static_cast<float>(i + 1);
  }
  return keys;
}

// Builds trunks holding one leaf with one emitter, and steps a module by hand where a test needs
// the made count of single steps. Its two parameter sets differ from the defaults in pool and life
// only, so a test states just what it is about.
class VelmEmitterFramework : public VelmMaterialFramework {
protected:
  static CustomParticleParam custom() {
    CustomParticleParam p;
    // Room for 64 particles and a life of 100 frames: in the short runs below, a particle that
    // dies or a pool that fills does so because the test asked for it.
    p.pool = 64;
    p.life = 100.0f;
    return p;
  }
  static ParticleSystemParam system() {
    ParticleSystemParam p;
    p.pool = 64;
    p.life = 100.0f;
    return p;
  }
  VelkTrunk* customOn(const CustomParticleParam& p, std::vector<int32_t> slots = {kWhite}) {
    return leavesAt(1.0f, {leafOn(std::move(slots), {vostMom(2001, customParticleBlock(p), 30)})});
  }
  VelkTrunk* systemOn(const ParticleSystemParam& p, std::vector<int32_t> slots = {kWhite}) {
    return leavesAt(1.0f, {leafOn(std::move(slots), {vostMom(2041, particleSystemBlock(p), 31)})});
  }
  // The made count after each of n exec steps driven by hand at the leaf's place.
  template <class M>
  static std::vector<int32_t> madePerStep(M* m, int n, const QetMatrix& where) {
    std::vector<int32_t> out;
    // The exec call takes a pointer it could write through, so it gets a copy and the caller's
    // matrix stays as it was. All n steps share this one copy.
    QetMatrix w = where;
    for (int i = 0; i < n; ++i) {
      // The made count only adds up over the module's run, so the emission of one step is the
      // difference around the call. The live count would not do, since deaths lower it.
      const int32_t before = m->pool.madeCount;
      m->ExecCallingNow(&w, 1.0f);
      out.push_back(m->pool.madeCount - before);
    }
    return out;
  }
  static _sCamera* camera() { return g_pEnv->_pCurrentCamera->_pCamera; }
};

// ---- Shared key curves ----

TEST(VelmParticleKeys, InterpolationCodesAndZeroLengthSegments) {
  // From 10 to 20 over 10 frames. Code 0 is linear: 15 halfway. Code 2 squares the fraction, 10 +
  // 10 x 0.25 = 12.5, and code 3 is its mirror, 10 + 10 x 0.75 = 17.5. Codes 4 and 7 still hold
  // the start at 9 of 10 frames.
  struct Case {
    int32_t code;
    float elapsed, expected;
  } cases[] = {{0, 5.0f, 15.0f}, {1, 10.0f, 20.0f}, {2, 5.0f, 12.5f}, {3, 5.0f, 17.5f}, {4, 9.0f, 10.0f}, {7, 9.0f, 10.0f}};
  for (const Case& c : cases) {
    EXPECT_NEAR(velmInterpolate(c.code, 10.0f, 20.0f, c.elapsed, 10.0f, 2.0f), c.expected, 1e-4f) << c.code;
  }
  // Start and end time are both 7, so a fraction of the segment would be 0 divided by 0. The curve
  // has to answer with the end value before it divides.
  VelmCurve curve{1, 0, 1.0f, 0, 7.0f, 7.0f};
  EXPECT_EQ(velmCurveValue(curve, 7.0f, 0.2f, 0.9f, 0.0f), 0.9f) << "a zero-length segment gives its end value";
  curve.interp = 4;
  curve.startTime = 0.0f;
  // The start value 0.5 times 255 is 127.5, and the byte is truncated, not rounded, to 127.
  EXPECT_EQ(velmChannelByte(velmCurveValue(curve, 6.0f, 0.5f, 1.0f, 0.0f)), 127u) << "step holds the start x 255";
}

TEST(VelmParticleKeys, LeafColourCombinesByBlendCodeAndClamps) {
  // Red, green, blue and alpha, while the packed words run alpha, red, green, blue from the top
  // byte. Red shows the codes apart: 0x80 plus a quarter of 255 is 191 (BF), and 255 times a
  // quarter is 63 (3F).
  const float leaf[4] = {0.25f, 0.5f, 1.0f, 1.0f};
  struct Case {
    int32_t code;
    uint32_t word, expected;
  } cases[] = {
      {5, 0xFFFFFFFFu, 0x00BF7F00u},  // subtract: alpha and blue 1 - 1 = 0; red 1 - 63/255; green just below 128
      {4, 0x80808080u, 0xFFBFFFFFu},  // add, clamped at 255
      {0, 0xFFFFFFFFu, 0xFF3F7FFFu},  // multiply
  };
  for (const Case& c : cases) EXPECT_EQ(velmCombineLeafColour(c.word, leaf, c.code), c.expected) << c.code;
}

TEST(VelmParticleKeys, TheAlphaMultiplierScalesTheClampedAlphaByte) {
  // A living particle's colour word without the leaf's colour: red, green and blue times the
  // brightness, the alpha byte the clamped curve value scaled by the multiplier and clamped
  // again; halfway along every curve, for multipliers that keep, halve, overflow, zero and
  // turn the byte negative.
  Custom::_stParticlePV p{};
  for (VelmCurve* c : {&p.scaleCurve, &p.colourCurve, &p.alphaCurve, &p.brightCurve}) *c = VelmCurve{1, 0, 1.0f, 0, 10.0f, 0.0f};
  p.scaleTime = p.colourTime = p.alphaTime = p.brightTime = 5.0f;
  // Red falls, green stands still and blue rises, and all three meet at 0.5 halfway. One expected
  // word therefore covers a falling, a flat and a rising channel.
  const float from[3] = {1.0f, 0.5f, 0.0f}, to[3] = {0.0f, 0.5f, 1.0f};
  for (int k = 0; k < 3; ++k) p.colourStart[k] = from[k], p.colourEnd[k] = to[k];
  p.alphaStart = 0.2f, p.alphaEnd = 1.0f;  // 0.6 halfway: byte 153
  p.brightStart = p.brightEnd = 0.5f;
  VelmCurveAt at[4];
  // The four positions come out in the order scale, colour, alpha, brightness. The colour word is
  // then built from these positions, so the kind and fraction checked here are its inputs.
  velmCurvesAt(&p, kVelmEpsilon, at);
  for (int k = 0; k < 4; ++k) {
    EXPECT_EQ(at[k].kind, VelmCurveAt::kBetween) << k;
    EXPECT_EQ(at[k].f, 0.5f) << k;
  }
  // 0.5 x 255 truncates to 127, and 127 x 0.5 = 63.5 truncates to 63, which is 3F. Truncating once
  // at the end would also give 63 here; the next test holds the values where the order of the
  // steps shows.
  const uint32_t rgb = 0x003F3F3Fu;  // each channel's 127 x 0.5, truncated
  struct Case {
    float multiplier;
    uint32_t alpha;
  } cases[] = {{1.0f, 153u}, {0.5f, 76u}, {2.0f, 255u}, {0.0f, 0u}, {-1.0f, 0u}};
  // The multiplier works on the byte 153 and not on the curve value: 153 x 0.5 = 76.5 gives 76,
  // 153 x 2 = 306 clamps to 255, and a negative product clamps to 0. The null pointer stands for
  // no leaf colour, so red, green and blue stay the same in all five cases.
  for (const Case& c : cases) {
    EXPECT_EQ(velmColourWordOf(&p, cVostBlock(), at, nullptr, c.multiplier), c.alpha << 24 | rgb) << c.multiplier;
  }
}

TEST(VelmParticleKeys, TheColourWordTruncatesAndClampsEachChannelAsTheScalarStepsDo) {
  // Channels and alphas past 1, below 0, past 2^31 / 255 (their truncation is out of range),
  // NaN and ordinary, brightnesses that overflow, zero, negate and are NaN: each channel's
  // byte truncated and clamped (velmChannelByte), times the brightness truncated and clamped
  // again; the alpha byte truncated, clamped and scaled by the multiplier. A byte clamped
  // first and then dimmed, or a negative or NaN one turned positive by a negative
  // brightness or multiplier, shows the first clamp at both ends.
  const float nan = std::nanf("");
  struct Case {
    float rgb[3], alpha, bright, multiplier;
  } cases[] = {
      {{2.0f, -0.5f, 1e10f}, 0.6f, 1.0f, 1.0f},     {{nan, 0.5f, 1.0f}, 2.0f, 0.5f, 1.0f},
      {{0.999f, 1e-3f, 9e6f}, -1.0f, 300.0f, 0.5f}, {{1.0f, 1.0f, 1.0f}, 1e10f, -1.0f, 2.0f},
      {{0.25f, 0.75f, -1e10f}, nan, nan, 1.0f},     {{3e7f, 0.1f, 0.9f}, 0.3f, 1.5f, 0.0f},
      {{2.0f, 1e10f, 0.5f}, 2.0f, 0.5f, 0.5f},      {{-0.5f, nan, 0.2f}, -0.5f, -0.5f, -1.0f},
  };
  for (const Case& c : cases) {
    Custom::_stParticlePV p{};
    // The starts stay 0 from the zeroed particle. With a fraction of 1 the colour and alpha go
    // through the interpolation and still arrive at the end value, while the brightness takes the
    // end value directly.
    for (int k = 0; k < 3; ++k) p.colourEnd[k] = c.rgb[k];  // from 0 all the way: the end value
    p.alphaEnd = c.alpha;
    p.brightEnd = c.bright;
    const VelmCurveAt at[4] = {{VelmCurveAt::kEnd, 0.0f},
                               {VelmCurveAt::kBetween, 1.0f},
                               {VelmCurveAt::kBetween, 1.0f},
                               {VelmCurveAt::kEnd, 0.0f}};
    uint32_t expected = 0;
    const uint32_t shifts[3] = {16, 8, 0};
    for (int k = 0; k < 3; ++k) {
      // The channel is clamped before the brightness dims it. Red 2.0 at brightness 0.5 is 510,
      // clamped to 255, then 127; dimming first would give 255.
      const int32_t lit = QetTruncToInt32(static_cast<float>(velmChannelByte(c.rgb[k])) * c.bright);
      expected |= static_cast<uint32_t>(std::clamp(lit, 0, 255)) << shifts[k];
    }
    const auto alpha = static_cast<uint32_t>(std::clamp(QetTruncToInt32(c.alpha * 255.0f), 0, 255));
    // Alpha follows the same order with the multiplier in place of the brightness: 2.0 is clamped
    // to 255 before a multiplier of 0.5 halves it. The brightness does not touch alpha.
    expected |= velmScaledAlphaByte(alpha, c.multiplier) << 24;
    EXPECT_EQ(velmColourWordOf(&p, cVostBlock(), at, nullptr, c.multiplier), expected)
        << c.rgb[0] << " " << c.rgb[1] << " " << c.rgb[2] << " " << c.alpha << " " << c.bright;
  }
  // The colour and alpha curves each at their end, their start or between, apart: each value
  // where its own curve stands (at.of), from a start unlike the end.
  const VelmCurveAt stands[] = {{VelmCurveAt::kEnd, 0.0f},
                                {VelmCurveAt::kStart, 0.0f},
                                {VelmCurveAt::kBetween, 0.25f},
                                {VelmCurveAt::kBetween, 1.0f}};
  // Two of the starts lie outside 0 to 1, so values between start and end also need the clamp. Red
  // from 0.5 to 2.0 at a quarter is 0.875, which makes byte 223.
  const float from[3] = {0.5f, 1.5f, -0.25f}, alphaFrom = 0.75f;
  // Each case runs through all sixteen pairs of a colour position and an alpha position. Code that
  // used one curve's position for the other would pass where the two are equal and fail in the
  // remaining pairs.
  for (const Case& c : cases) {
    for (const VelmCurveAt& colourAt : stands) {
      for (const VelmCurveAt& alphaAt : stands) {
        Custom::_stParticlePV p{};
        for (int k = 0; k < 3; ++k) p.colourStart[k] = from[k], p.colourEnd[k] = c.rgb[k];
        p.alphaStart = alphaFrom, p.alphaEnd = c.alpha;
        p.brightStart = p.brightEnd = c.bright;
        const VelmCurveAt at[4] = {{VelmCurveAt::kEnd, 0.0f}, colourAt, alphaAt, {VelmCurveAt::kEnd, 0.0f}};
        uint32_t expected = 0;
        const uint32_t shifts[3] = {16, 8, 0};
        for (int k = 0; k < 3; ++k) {
          // The expected value uses the position's own of(), so this loop does not test the
          // interpolation formula. It tests that the right position is applied to the right
          // channel, followed by the same truncations and clamps.
          const uint32_t byte = velmChannelByte(colourAt.of(from[k], c.rgb[k]));
          const int32_t lit = QetTruncToInt32(static_cast<float>(byte) * c.bright);
          expected |= static_cast<uint32_t>(std::clamp(lit, 0, 255)) << shifts[k];
        }
        const int32_t alpha = QetTruncToInt32(alphaAt.of(alphaFrom, c.alpha) * 255.0f);
        expected |= velmScaledAlphaByte(static_cast<uint32_t>(std::clamp(alpha, 0, 255)), c.multiplier) << 24;
        // The brightness starts and ends at the same value here, so its position has no influence
        // and a mismatch points to the colour or the alpha.
        EXPECT_EQ(velmColourWordOf(&p, cVostBlock(), at, nullptr, c.multiplier), expected)
            << "colour " << colourAt.kind << " " << colourAt.f << ", alpha " << alphaAt.kind << " " << alphaAt.f
            << "; to " << c.rgb[0] << " " << c.rgb[1] << " " << c.rgb[2] << " " << c.alpha;
      }
    }
  }
}

TEST(VelmParticleKeys, ModelFramesAndBlendCodes) {
  // Forward with loop / without, backward below the start.
  EXPECT_EQ(velmModelFrameStep(0, 3, 1, 3, 4, true), 1);
  // Frame 3 is the top of the span 1 to 3. Going up from there, a loop goes back to 1 and a single
  // run stays on 3. The next two calls give the bounds the other way round under code 1 and get
  // the same answers.
  EXPECT_EQ(velmModelFrameStep(0, 3, 1, 3, 4, false), 3);
  EXPECT_EQ(velmModelFrameStep(1, 3, 3, 1, 4, true), 1);
  EXPECT_EQ(velmModelFrameStep(1, 3, 3, 1, 4, false), 3);
  // Codes 2 and 3 go down: from 1, the bottom of the same span, a loop jumps to 3 and a single run
  // stays on 1.
  EXPECT_EQ(velmModelFrameStep(2, 1, 1, 3, 4, true), 3);
  EXPECT_EQ(velmModelFrameStep(3, 1, 3, 1, 4, false), 1);
  // Frames from the data at the ends of the 32-bit range step without overflowing.
  EXPECT_EQ(velmModelFrameStep(0, INT32_MAX, 0, INT32_MAX, INT32_MAX, false), INT32_MAX);
  // One below INT32_MIN does not exist in 32 bits and computing it is undefined in C++. The bound
  // therefore has to be compared before the frame is lowered.
  EXPECT_EQ(velmModelFrameStep(2, INT32_MIN, INT32_MIN, 0, 4, false), INT32_MIN);
  // Fifty percent of the speed spread over 10 frames: half of INT32_MIN still fits in 32 bits, and
  // the division happens in float before the truncation.
  EXPECT_EQ(velmParticleSlowDown(INT32_MIN, 50.0f, 10.0f), QetTruncToInt32(static_cast<float>(INT32_MIN / 2) / 10.0f))
      << "a speed of INT32_MIN (a NaN range) slows down without overflow";
  const uint8_t expected[6] = {3, 4, 5, 7, 6, 3};
  for (int32_t code = 0; code < 6; ++code) EXPECT_EQ(velmModelBlendCode(code), expected[code]) << code;
}

TEST(VelmParticlePlacing, PlacementAndTurnGiveTheKitChainsResultsBitForBit) {
  // The in-line placement against QetMatrixInit, SetTranslate, Scale and Mul, and the turn
  // with the view's unit up against the same turn built from QetVectorUnit: turned and
  // sheared births, uneven scales, a signed zero and a tiny up axis.
  const QetMatrix turned = turnedBirth();
  const QetMatrix sheared = shearedBirth();
  struct Case {
    QetMatrix rotation;
    KfVector t, scale, eye, up;
  } cases[] = {
      {turned, {1.0f, -2.0f, 3.0f, 0.0f}, {2.0f, 0.5f, 3.0f, 0.0f}, {10.0f, 20.0f, 30.0f, 0.0f}, {0.0f, 1.0f, 0.0f, 0.0f}},
      {sheared, {-0.0f, 7.5f, -4.0f, 0.0f}, {0.1f, -1.5f, 8.0f, 0.0f}, {-3.0f, 0.5f, 9.0f, 0.0f}, {0.2f, 0.9f, -0.1f, 0.0f}},
      {sheared, {0.0f, 0.0f, 0.0f, 0.0f}, {1.0f, 1.0f, 1.0f, 0.0f}, {0.0f, 0.0f, 1e-4f, 0.0f}, {1e-4f, 0.0f, 0.0f, 0.0f}},
  };
  for (const Case& c : cases) {
    // The reference is the chain of library calls: a translation matrix multiplied by the scaled
    // birth rotation. The in-line placement has to repeat its float operations in an order that
    // gives the same bits.
    QetMatrix chain;
    QetMatrixInit(&chain);
    QetMatrixSetTranslate(&chain, &c.t);
    QetMatrix rs = c.rotation;
    QetMatrixScale(&rs, &c.scale);
    QetMatrixMul(&chain, &rs);
    const QetMatrix placed = velmPlaceScaled(c.t, c.rotation, c.scale);
    // The bytes are compared because a float comparison would accept 0.0 for -0.0. The difference
    // of the two addresses is the index of the case.
    EXPECT_EQ(std::memcmp(placed.m, chain.m, sizeof chain.m), 0) << "placement, case " << &c - cases;

    QetMatrix expected = chain;
    const auto unit = [](float x, float y, float z) {
      KfVector v{x, y, z, 0.0f};
      QetVectorUnit(&v);
      return v;
    };
    // The turn replaces the rotation but has to keep the particle's size. The length of each row
    // of the placed matrix is measured first and multiplied back in once the new axes are known.
    float lengths[3];
    for (int r = 0; r < 3; ++r) {
      const float* row = expected.m + r * 4;
      lengths[r] = std::sqrt(row[0] * row[0] + row[1] * row[1] + row[2] * row[2]);
    }
    const KfVector up = unit(c.up.x, c.up.y, c.up.z);
    // The z axis points from the particle to the eye and x is the cross product of up and z, so x
    // is perpendicular to both. Up and z are not made perpendicular to each other, so the axes are
    // skewed when the eye is above or below the particle.
    const KfVector z = unit(c.eye.x - expected.m[3], c.eye.y - expected.m[7], c.eye.z - expected.m[11]);
    const KfVector x = unit(up.y * z.z - up.z * z.y, up.z * z.x - up.x * z.z, up.x * z.y - up.y * z.x);
    const KfVector columns[3] = {x, up, z};
    for (int r = 0; r < 3; ++r) {
      // The three unit vectors become the columns: element r of vector k goes to row r, scaled by
      // that row's old length. The translation in the fourth column is carried over unchanged.
      for (int k = 0; k < 3; ++k) expected.m[r * 4 + k] = (&columns[k].x)[r] * lengths[r];
      expected.m[r * 4 + 3] = chain.m[r * 4 + 3];
    }
    sVelmCameraView view;
    view.present = true;
    view.camera.position = c.eye;
    view.camera.up = c.up;
    // This view carries the unit up axis ready-made, while the plain camera further down has only
    // the raw one and its turn must make the unit itself. Both have to end in the same bits.
    view.up = up;
    QetMatrix viewTurned = chain;
    velmTurnToCamera(&viewTurned, view, true);
    sVelmCamera camera;
    camera.position = c.eye;
    camera.up = c.up;
    QetMatrix cameraTurned = chain;
    velmTurnToCamera(&cameraTurned, camera, true);
    EXPECT_EQ(std::memcmp(viewTurned.m, expected.m, sizeof expected.m), 0) << "view turn, case " << &c - cases;
    EXPECT_EQ(std::memcmp(cameraTurned.m, expected.m, sizeof expected.m), 0) << "camera turn, case " << &c - cases;
  }
}

#if defined(__SSE2__)
TEST(VelmParticlePlacing, QuadsStraightFromTheTurnAreTheQuadsOfTheTurnedMatrices) {
  // Four placements turned together and their quads written from the turn, against each one
  // turned alone and its quad written from the stored matrix: sheared and uneven scales, a
  // signed zero, a particle at the eye (the turn's +X), one quad not written; and the
  // placement of three rows against the whole one.
  const QetMatrix turned = turnedBirth();
  const QetMatrix sheared = shearedBirth();
  // The third particle is placed at exactly this point, so its direction to the eye has zero
  // length and cannot be made a unit vector.
  const KfVector eye{10.0f, 20.0f, 30.0f, 0.0f};
  const KfVector up = velmTurnUnit(0.2f, 0.9f, -0.1f);
  struct Particle {
    QetMatrix rotation;
    KfVector t, scale;
    VelmQuadJob job;
  } particles[4] = {
      {turned, {1.0f, -2.0f, 3.0f, 0.0f}, {2.0f, 0.5f, 3.0f, 0.0f},
       {nullptr, 1.0f, 2.0f, {0.0f, 0.0f, 0.0f}, 0x80FF2010u, 0.0f, 1.0f, 0.0f, 1.0f}},
      {sheared, {-0.0f, 7.5f, -4.0f, 0.0f}, {0.1f, -1.5f, 8.0f, 0.0f},
       {nullptr, 3.5f, 0.25f, {0.5f, -1.0f, 2.0f}, 0xFFFFFFFFu, 0.25f, 0.5f, 0.75f, 1.0f}},
      {turned, {10.0f, 20.0f, 30.0f, 0.0f}, {1.0f, 1.0f, 1.0f, 0.0f},
       {nullptr, 0.3f, 0.7f, {-0.25f, 0.125f, -3.0f}, 0x01020304u, 0.5f, 0.0f, 1.0f, 0.5f}},
      {sheared, {-5.0f, 0.0f, 12.0f, 0.0f}, {4.0f, 4.0f, 0.5f, 0.0f},
       {nullptr, 1.0f, 1.0f, {0.0f, 0.0f, 0.0f}, 0u, 0.0f, 1.0f, 0.0f, 1.0f}},
  };
  constexpr int kVertices = 4 * kVelmParticleVertices;
  _sPolyVertexPCT expected[kVertices], written[kVertices];
  // Both buffers start with the same filler pattern. A quad that nobody writes compares equal at
  // the end, and a stray write into its slots shows as a difference.
  std::memset(expected, 0xAB, sizeof expected);
  std::memset(written, 0xAB, sizeof written);
  QetMatrix placed[4];
  for (int k = 0; k < 4; ++k) {
    Particle& p = particles[k];
    placed[k] = velmPlaceScaled(p.t, p.rotation, p.scale);
    // The last argument asks for three rows only. The fourth must still read 0, 0, 0, 1, also for
    // the sheared births, whose own fourth row holds other numbers.
    const QetMatrix rows3 = velmPlaceScaled(p.t, p.rotation, p.scale, true);
    EXPECT_EQ(std::memcmp(rows3.m, placed[k].m, 12 * sizeof(float)), 0) << "three rows, particle " << k;
    const float last[4] = {0.0f, 0.0f, 0.0f, 1.0f};
    EXPECT_EQ(std::memcmp(rows3.m + 12, last, sizeof last), 0) << "last row, particle " << k;
    // The job of the fourth particle keeps its null output pointer, which tells the four-wide
    // store to skip it. Its slots keep the filler in both buffers.
    if (k == 3) continue;  // its quad is not written
    p.job.out = written + kVelmParticleVertices * k;
    // The turn works in place, and the untouched placements are the input of the four-wide turn
    // after the loop, so a copy is turned here.
    QetMatrix alone = placed[k];
    velmTurnToEye(&alone, eye, up, true);
    const VelmQuadJob& j = p.job;
    velmStoreParticleQuad(expected + kVelmParticleVertices * k, j.width, j.height,
                          _sSerial::_sVector3d{j.centre[0], j.centre[1], j.centre[2]}, j.colour, j.u0, j.u1, j.v0, j.v1,
                          alone.m);
  }
  const float* const e[4] = {placed[0].m, placed[1].m, placed[2].m, placed[3].m};
  // The jobs are copied only now, after the loop has filled in their output pointers. Copied
  // earlier, they would all be null and no quad would be written.
  const VelmQuadJob jobs[4] = {particles[0].job, particles[1].job, particles[2].job, particles[3].job};
  velmStoreTurnedQuads(velmTurnFour(e, eye, up), jobs);
  for (int k = 0; k < 4; ++k) {
    EXPECT_EQ(std::memcmp(written + kVelmParticleVertices * k, expected + kVelmParticleVertices * k,
                          kVelmParticleVertices * sizeof(_sPolyVertexPCT)),
              0)
        << "quad " << k;
  }
}
#endif

TEST(VelmParticlePlacing, EveryParticleOfARunGetsTheQuadOfItsOwnTurn) {
  // A live list of 37 particles (runs of 16, 16 and 5) faced a run at a time, each placement
  // different, against each one turned alone and its quad written from the turned matrix: the
  // quads written straight from the turns of whole fours, the fours after a particle that
  // faces itself (the 23rd) and the ones left over, each in its own slots.
  constexpr int kCount = 37;
  // Index 22 is the 23rd particle, in the second run (16 to 31) and there in the second group of
  // four (20 to 23). Whole groups thus come both before and after the one it breaks.
  constexpr int kFacesItself = 22;
  const KfVector eye{10.0f, 20.0f, 30.0f, 0.0f};
  const KfVector up = velmTurnUnit(0.2f, 0.9f, -0.1f);
  struct Particle {
    Particle* next;
    int index;
  } particles[kCount];
  struct Placed {
    QetMatrix m;
    int index;
  };
  // Rotation, position and all three scales depend on the index, so a quad written from a
  // neighbour's matrix cannot match by chance.
  const auto placement = [](int i) {
    QetMatrix rotation = at(0.0f, 0.0f, 0.0f);
    QetMatrixRotateZ(&rotation, 700 * i);
    QetMatrixRotateX(&rotation, -1100 * i);
    const float f = static_cast<float>(i);
    return velmPlaceScaled(KfVector{f - 18.0f, 0.5f * f, 3.0f - 0.25f * f, 0.0f}, rotation,
                           KfVector{1.0f + 0.125f * f, 2.0f - 0.03125f * f, 0.5f + f, 0.0f});
  };
  const auto jobOf = [](int i, _sPolyVertexPCT* out) {
    const float f = static_cast<float>(i);
    // The output pointer is the particle's own slot, index times the vertices of one quad. The
    // order in which the quads are written therefore does not matter, only that each lands in its
    // place.
    return VelmQuadJob{out + kVelmParticleVertices * i, 1.0f + f, 0.5f * f, {0.25f * f, -f, 2.0f},
                       0x01020304u * static_cast<uint32_t>(i + 1), 0.01f * f, 1.0f - 0.01f * f, 0.02f * f, 0.5f};
  };
  const auto storeQuad = [](const VelmQuadJob& j, const QetMatrix& m) {
    velmStoreParticleQuad(j.out, j.width, j.height, _sSerial::_sVector3d{j.centre[0], j.centre[1], j.centre[2]},
                          j.colour, j.u0, j.u1, j.v0, j.v1, m.m);
  };
  // The list is linked in array order, so the order of the update calls can be checked against the
  // index.
  for (int i = 0; i < kCount; ++i) particles[i] = Particle{i + 1 < kCount ? &particles[i + 1] : nullptr, i};
  constexpr int kVertices = kCount * kVelmParticleVertices;
  std::vector<_sPolyVertexPCT> expected(kVertices), written(kVertices);
  std::memset(expected.data(), 0xAB, kVertices * sizeof(_sPolyVertexPCT));
  std::memset(written.data(), 0xAB, kVertices * sizeof(_sPolyVertexPCT));
  for (int i = 0; i < kCount; ++i) {
    QetMatrix alone = placement(i);
    velmTurnToEye(&alone, eye, up, true);
    storeQuad(jobOf(i, expected.data()), alone);
  }
  sVelmCameraView view;
  view.present = true;
  view.camera.position = eye;
  view.up = up;
  std::vector<int> updated, faced;
  // The three callbacks split the work: the first places a particle, the second takes a matrix
  // already turned and stores its quad, and the third offers a job so that the quad can be written
  // straight from the turn. Either the second or the third path writes a given particle's quad.
  velmFaceParticleRuns<Particle, Placed>(
      particles, true, view,
      [&](Particle* p, Placed* placed) {
        updated.push_back(p->index);
        *placed = Placed{placement(p->index), p->index};
      },
      [&](Placed& placed, bool turned) {
        // The flag says that the matrix already faces the eye. If it were false, the stored quad
        // would still have its birth rotation.
        EXPECT_TRUE(turned) << placed.index;
        faced.push_back(placed.index);
        storeQuad(jobOf(placed.index, written.data()), placed.m);
      },
      [&](const Placed& placed, VelmQuadJob* job) {
        // One refusal sends the whole group of four to the second callback, and with it the rest
        // of that run; particles 20, 21 and 23 are in the expected list although they would have
        // offered a job.
        if (placed.index == kFacesItself) return false;
        *job = jobOf(placed.index, written.data());
        return true;
      });
  // This has to be an assertion that ends the test, because the next line indexes the vector up to
  // the count.
  ASSERT_EQ(updated.size(), static_cast<size_t>(kCount));
  for (int i = 0; i < kCount; ++i) EXPECT_EQ(updated[i], i);
#if defined(__SSE2__)
  // The second run's first four straight from the turn; from the four holding the 23rd every
  // particle of the run faces itself; the last run's four straight, its fifth faces itself.
  const std::vector<int> selfFaced = {20, 21, 22, 23, 24, 25, 26, 27, 28, 29, 30, 31, 36};
  // The second run holds indices 16 to 31: 16 to 19 go straight and 20 to 31 face themselves. The
  // last run holds 32 to 36: one whole group and 36 left over. Without the four-wide path this
  // split is not promised, but the quads below must match in any build.
  EXPECT_EQ(faced, selfFaced);
#endif
  for (int i = 0; i < kCount; ++i) {
    EXPECT_EQ(std::memcmp(written.data() + kVelmParticleVertices * i, expected.data() + kVelmParticleVertices * i,
                          kVelmParticleVertices * sizeof(_sPolyVertexPCT)),
              0)
        << "quad " << i;
  }
}

// ---- Custom particle: emission ----

class VelmParticleCustom : public VelmEmitterFramework {};

TEST_F(VelmParticleCustom, EmissionWaitsTwoStepsStopsByCountAndByPool) {
  CustomParticleParam p = custom();
  VelkTrunk* t = customOn(p);
  std::vector<int32_t> made;
  for (int i = 0; i < 4; ++i) {
    frame(t);
    made.push_back(mom<Custom>(t)->pool.madeCount);
  }
  EXPECT_EQ(made, (std::vector<int32_t>{0, 0, 1, 2})) << "nothing in the first two steps, at once in the third";
  reset();

  // The limit is looked at between emissions and does not cut one short: 4, then 8, still under
  // 10, then 12, and no more. The eight frames leave time for emissions that must not come.
  p.countMin = p.countMax = 4;
  p.stopRule = 1;
  p.stopLimit = 10.0f;
  t = customOn(p);
  frames(t, 8);
  EXPECT_EQ(mom<Custom>(t)->pool.madeCount, 12) << "the third emission reaches the limit";
  reset();

  p = custom();
  p.pool = 8;
  // Twenty are asked for per step with room for eight, and with a life of 100 none leaves in five
  // frames. The live count has to stop at the pool size.
  p.countMin = p.countMax = 20;
  t = customOn(p);
  frames(t, 5);
  EXPECT_EQ(liveCount(mom<Custom>(t)), 8) << "a full pool makes fewer";
  reset();

  p = custom();
  p.countMin = p.countMax = 0;
  p.interval = 5.0f;
  t = customOn(p);
  frames(t, 6);
  EXPECT_EQ(mom<Custom>(t)->fEmitTimer, 5.0f) << "a count of 0 keeps the timer";
}

TEST_F(VelmParticleCustom, LineDensityFillsThePathBackToTheLastEmission) {
  CustomParticleParam p = custom();
  // The pool holds all that this test makes, about 500 particles, so the counts below come from
  // the density and not from a full pool.
  p.pool = 1000;
  p.lineDensity = 1;
  p.density = 0.5f;
  VelkTrunk* t = customOn(p);
  frames(t, 1);
  Custom* m = mom<Custom>(t);
  // The frame before and these two steps are the three that the first emission needs. It happens
  // at the origin, which becomes the start of the path measured by the next step.
  madePerStep(m, 2, at(0, 0, 0));
  QetMatrix there = at(30, 0, 0);
  const std::vector<int32_t> made = madePerStep(m, 1, there);
  // A path of 30 at density 0.5 gives 15, less one is 14 parts: 13 particles on the points between
  // and the normal one at the end.
  EXPECT_EQ(made[0], 14) << "13 on the path and the normal one";
  std::vector<float> xs;
  for (const Custom::_stParticlePV* q = m->pool.live(); q != nullptr && xs.size() < 14; q = q->next) {
    xs.push_back(q->position.x);
  }
  // Sorting makes neighbours on the path neighbours in the vector whatever the order of the list.
  // Equal gaps of 30 / 14 show that nothing is doubled or left out.
  std::sort(xs.begin(), xs.end());
  for (size_t i = 1; i < xs.size(); ++i) EXPECT_NEAR(xs[i] - xs[i - 1], 30.0f / 14.0f, 1e-3f);
  // The emitter goes from 30 to 5030. Cut to 1000, the same rule gives 1000 x 0.5 - 1 = 499;
  // without the cap one step could ask for thousands of particles.
  EXPECT_EQ(madePerStep(m, 1, at(5030, 0, 0))[0], 499) << "a move of 5000 counts as 1000: k = 499";
}

TEST_F(VelmParticleCustom, LivesOfTheSecondDistributionLieWithinAFrameOfTheMiddle) {
  CustomParticleParam p = custom();
  p.lifeDistribution = 1;
  p.life = 100.0f;
  // The bounds are far wider than the 99 to 101 checked below, so a life drawn evenly between them
  // would fail almost at once.
  p.lifeRange[0] = 80.0f, p.lifeRange[1] = 120.0f;
  p.countMin = p.countMax = 50;
  p.stopRule = 1;
  p.stopLimit = 50.0f;
  VelkTrunk* t = customOn(p);
  frames(t, 1);
  Custom* m = mom<Custom>(t);
  // With the frame before, the third step makes all 50 in one go and the fourth makes none, as the
  // limit of 50 is reached.
  madePerStep(m, 3, at(0, 0, 0));
  int n = 0;
  std::set<float> lives;
  for (const Custom::_stParticlePV* q = m->pool.live(); q != nullptr; q = q->next, ++n) {
    EXPECT_GE(q->life, 99.0f);
    EXPECT_LE(q->life, 101.0f);
    lives.insert(q->life);
  }
  EXPECT_EQ(n, 50);
  // Lying near the middle is not enough: a life that was simply set to 100 would pass the bounds
  // but give a single value here.
  EXPECT_GT(lives.size(), 10u);
}

TEST_F(VelmParticleCustom, OneInitialColourKeyIsDrawnAfreshEachStep) {
  CustomParticleParam p = custom();
  p.initColour[0].r[0] = 0.0f;
  VelkTrunk* t = customOn(p);
  std::set<float> reds;
  for (int i = 0; i < 8; ++i) {
    frame(t);
    Custom* m = mom<Custom>(t);
    // The particle at the head of the list is looked at after each frame. The first two frames
    // have none, so at most six reds are gathered, and four different ones are enough to rule out
    // a colour drawn once for the whole run.
    if (m->pool.live() != nullptr) reds.insert(m->pool.live()->colourStart[0]);
  }
  EXPECT_GE(reds.size(), 4u);
}

TEST_F(VelmParticleCustom, AModelLeafKeepsOneParticle) {
  CustomParticleParam p = custom();
  p.countMin = p.countMax = 3;
  p.facing = 0;
  VelkTrunk* t = leavesAt(1.0f, {velmdraw_test::objectLeaf({vostMom(2001, customParticleBlock(p), 30)})});
  frame(t);
  // Taken after the first frame, when nothing has been emitted yet, so this is the count of the
  // leaf's own models without a particle.
  const size_t leafOwn = models(defaultManager_).size();
  frames(t, 5);
  Custom* m = mom<Custom>(t);
  ASSERT_NE(m, nullptr);
  EXPECT_FALSE(m->isDisabled());
  // The block asks for a pool of 64 and three particles at a time. On a model leaf the pool is cut
  // to one, so the later emissions find it full.
  EXPECT_EQ(m->pool.size(), 1);
  EXPECT_EQ(liveCount(m), 1);
  EXPECT_GT(models(defaultManager_).size(), leafOwn) << "drawn through the leaf's model";
  // A model index past the arrays draws nothing.
  m->pool.live()->modelIndex = 7;
  frame(t);
  EXPECT_EQ(models(defaultManager_).size(), leafOwn);
}

// ---- Custom particle: curves and update ----

TEST_F(VelmParticleCustom, CurvesStopAtTheTenthCopiedKeyAndLoopOnIt) {
  CustomParticleParam p = custom();
  p.countMin = p.countMax = 1;
  p.stopRule = 1;
  p.stopLimit = 1.0f;
  // One key more than the ten that a particle copies. The eleventh, at time 10, would show as key
  // index 10.
  p.scale = scaleKeysOf(11);
  VelkTrunk* t = customOn(p);
  frames(t, 3);
  Custom* m = mom<Custom>(t);
  ASSERT_NE(m->pool.live(), nullptr);
  EXPECT_EQ(m->pool.live()->scaleKeys, 10);
  int32_t highest = 0;
  bool looped = false;
  for (int i = 0; i < 30; ++i) {
    frame(t);
    const int32_t key = m->pool.live()->scaleCurve.key;
    highest = std::max(highest, key);
    // The highest key is updated first, so a smaller key after index 9 can only mean that the
    // curve has gone back. The life of 100 keeps the same particle in view for all 30 frames.
    looped = looped || (highest == 9 && key < 9);
  }
  EXPECT_EQ(highest, 9) << "the eleventh key is never read";
  EXPECT_TRUE(looped) << "the tenth key's continue flag loops the curve";
}

TEST_F(VelmParticleCustom, PatternCellsRunThroughTheGridsEnd) {
  for (int loop = 0; loop < 2; ++loop) {
    reset();
    CustomParticleParam p = custom();
    p.stopRule = 1;
    p.stopLimit = 1.0f;
    p.pattern.on = 1;
    p.grid = 4;
    // A grid of 4 by 4 has cells 0 to 15. With a first cell of 14 and a last one of 2 the run has
    // to pass from 15 to 0 and not stop at the grid's end.
    p.pattern.first = 14;
    p.pattern.last = 2;
    p.pattern.loop = loop;
    p.pattern.framesPer = 1.0f;
    VelkTrunk* t = customOn(p, {kSheet});
    std::vector<int32_t> cells;
    for (int i = 0; i < 7; ++i) {
      frame(t);
      const Custom::_stParticlePV* q = mom<Custom>(t)->pool.live();
      if (q != nullptr) cells.push_back(q->frame);
    }
    // The cell advances already in the frame of birth, so the first one seen is 15 and not 14.
    // Seven frames less the two of the delay give five cells, and the fifth tells a loop (back to
    // 14) from a hold on 2.
    const int32_t last = loop != 0 ? 14 : 2;
    EXPECT_EQ(cells, (std::vector<int32_t>{15, 0, 1, 2, last})) << loop;
  }
}

TEST_F(VelmParticleCustom, EndRuleTwoKillsAtTheSpeedLimitAndBehindTheCameraKills) {
  CustomParticleParam p = custom();
  p.endRule = 2;
  // Under this end rule the life value is read as a speed: the particle dies when its speed has
  // fallen to 0.5, not after half a frame.
  p.life = 0.5f;
  p.stopRule = 1;
  p.stopLimit = 1.0f;
  p.velocity[1][0] = p.velocity[1][1] = 1.0f;
  p.accel[1][0] = p.accel[1][1] = -0.125f;
  VelkTrunk* t = customOn(p);
  frames(t, 2);
  Custom* m = mom<Custom>(t);
  std::vector<int32_t> dead;
  for (int i = 0; i < 3; ++i) {
    frame(t);
    // A particle that dies stays in the list for that frame, so its flag can be read. If the list
    // were empty, -1 would make the comparison fail instead of following a null pointer.
    dead.push_back(m->pool.live() != nullptr ? m->pool.live()->dead : -1);
  }
  EXPECT_EQ(dead, (std::vector<int32_t>{0, 0, 1})) << "speeds 0.75, 0.625, 0.5";
  reset();

  _sCamera* c = camera();
  c->vPosition = {0.0f, 0.0f, 100.0f};
  c->vInterest = {0.0f, 0.0f, 0.0f};
  c->setLookAt();
  CustomParticleParam behind = custom();
  const float back[3] = {c->vPosition.x - c->vInterest.x, c->vPosition.y - c->vInterest.y,
                         c->vPosition.z - c->vInterest.z};
  // The step from the point of interest to the camera is added once more to the camera's position:
  // with the camera at z = 100 looking at 0, the particle is born at z = 200.
  for (int k = 0; k < 3; ++k) behind.origin[k] = (&c->vPosition.x)[k] + back[k];
  t = customOn(behind);
  frames(t, 3);
  ASSERT_NE(mom<Custom>(t)->pool.live(), nullptr);
  EXPECT_EQ(mom<Custom>(t)->pool.live()->dead, 1) << "behind the camera with life left";
}

TEST_F(VelmParticleCustom, SpinSpeedsSlowByTheirStepWrapStopAtZeroAndZStopsOnTheGround) {
  // Each spin's speed less its slow-down times the step (truncated, the difference wrapping as
  // 32-bit integers do), 0 below 0; the Z speed 0 on the ground; then each angle turned by its
  // speed times the step, X and Y not at all on the ground.
  CustomParticleParam p = custom();
  // The module turns a particle only about axes whose spin is switched on, so all three modes are
  // set before the particles below are passed in by hand.
  for (EmitterSpin* spin : {&p.spinX, &p.spinY, &p.spinZ}) spin->mode = 1;
  VelkTrunk* t = customOn(p);
  frame(t);
  Custom* m = mom<Custom>(t);
  struct Case {
    uint8_t ground;
    float step;
    // Ordinary numbers first, then values at the ends of the 32-bit range. The negative slow-down
    // speeds a spin up, and the large angles have to wrap when the speed is added.
    int32_t slow[3], speed[3], angle[3];  // Z, X, Y
  } cases[] = {
      {0, 1.5f, {3, 5, 7}, {100, 200, 300}, {10, 20, 30}},
      {1, 1.0f, {3, 5, 7}, {100, 200, 300}, {10, 20, 30}},
      {0, 1.0f, {50, 1000, -4}, {10, 20, 30}, {-5, 7, INT32_MAX}},
      {1, 2.0f, {10, 2000000000, 0}, {INT32_MIN + 5, 5, INT32_MIN + 5}, {1, 2, 3}},
      {0, 0.5f, {-7, 2000000000, 3}, {INT32_MAX, 123456, 0}, {INT32_MIN, 0, -1}},
  };
  for (const Case& c : cases) {
    // The particle lives outside the pool and starts zeroed. It needs a life well above the step,
    // or the exec could treat it as ended.
    Custom::_stParticlePV q{};
    q.life = q.lifeLess3 = 50.0f;
    q.onGround = c.ground;
    int32_t* const slows[3] = {&q.slowZ, &q.slowX, &q.slowY};
    int32_t* const speeds[3] = {&q.speedZ, &q.speedX, &q.speedY};
    int32_t* const angles[3] = {&q.angleZ, &q.angleX, &q.angleY};
    for (int k = 0; k < 3; ++k) *slows[k] = c.slow[k], *speeds[k] = c.speed[k], *angles[k] = c.angle[k];
    m->_ParticleMainExec(&q, nullptr, 0, c.step);
    for (int k = 0; k < 3; ++k) {
      // In the first case, for Z: 3 x 1.5 = 4.5 truncates to 4, which leaves 96 of the speed of
      // 100. The slow-down is truncated before the subtraction, so the fraction is lost in each
      // step and not gathered.
      int32_t speed = velmWrapSub(c.speed[k], QetTruncToInt32(static_cast<float>(c.slow[k]) * c.step));
      if (speed < 0 || (k == 0 && c.ground != 0)) speed = 0;
      // The new speed, not the old one, turns the angle: 96 x 1.5 = 144, so Z goes from 10 to 154.
      // On the ground the X and Y angles become 0 instead of keeping their value, while Z keeps
      // its angle because its speed is 0.
      const int32_t angle = k != 0 && c.ground != 0
                                ? 0
                                : velmWrapAdd(c.angle[k], QetTruncToInt32(static_cast<float>(speed) * c.step));
      EXPECT_EQ(*speeds[k], speed) << "spin " << k << " ground " << int{c.ground} << " step " << c.step;
      EXPECT_EQ(*slows[k], c.slow[k]) << "spin " << k;
      EXPECT_EQ(*angles[k], angle) << "spin " << k << " ground " << int{c.ground} << " step " << c.step;
    }
  }
}

TEST_F(VelmParticleCustom, GroundContactDiesSticksOrBounces) {
  for (int32_t rule = 0; rule < 3; ++rule) {
    reset();
    CustomParticleParam p = custom();
    p.facing = 0;
    p.stopRule = 1;
    p.stopLimit = 1.0f;
    // From height 1 with a speed of -2 the first move ends at -1, below the plane, so contact
    // happens in the frame of birth. The particle is then put back at height 0.
    p.origin[1] = 1.0f;
    p.velocity[1][0] = p.velocity[1][1] = -2.0f;
    p.ground = 1;
    p.contact = rule;
    p.bounceKeep = 50.0f;
    VelkTrunk* t = customOn(p);
    frames(t, 3);
    Custom* m = mom<Custom>(t);
    const Custom::_stParticlePV* q = m->pool.live();
    ASSERT_NE(q, nullptr);
    if (rule == 0) {
      EXPECT_EQ(q->dead, 1);
      continue;
    }
    EXPECT_EQ(q->dead, 0);
    EXPECT_EQ(q->onGround, 1);
    EXPECT_NEAR(q->position.y, 0.0f, 1e-5f) << "on the plane";
    frame(t);
    if (rule == 1) {
      EXPECT_NEAR(m->pool.live()->position.y, 0.0f, 1e-5f) << "stuck";
    } else {
      // Half of the speed of 2 is kept and reversed, so one more frame lifts the particle by 1.
      EXPECT_NEAR(m->pool.live()->position.y, 1.0f, 1e-5f) << "half the speed back up";
    }
  }
}

TEST_F(VelmParticleCustom, SnapAnglesOfStillParticlesDifferBetweenTheModules) {
  VelkTrunk* t = customOn(custom());
  VelkTrunk* s = systemOn(system());
  frame(t);
  frame(s);
  Custom::_stParticlePV cp{};
  System::_stParticlePV sp{};
  cp.snapAngle = sp.snapAngle = 0.3f;
  const KfVector still{1.0f, 2.0f, 3.0f, 0.0f};
  EXPECT_EQ(mom<Custom>(t)->_calcPrimitiveSnapY(&cp, still, still), 0.3f) << "2001 keeps its angle";
  // Without a move there is no direction, and the two modules differ: this one works out an angle
  // from a cosine of 0, a quarter turn, and does not keep the old 0.3.
  EXPECT_NEAR(mom<System>(s)->_calcPrimitiveSnapY(&sp, still, still), 1.5707964f, 1e-6f) << "2041 takes acos(0)";
  // Moving left on the screen gives a negative angle in both.
  const _sCamera* c = camera();
  // The first row of the view matrix is the screen's x axis in world space. Subtracting it moves
  // the point one unit to the left, however the camera is turned.
  const KfVector left{still.x - c->mtxView.m[0][0], still.y - c->mtxView.m[0][1], still.z - c->mtxView.m[0][2], 0};
  EXPECT_LT(mom<Custom>(t)->_calcPrimitiveSnapY(&cp, still, left), 0.0f);
  EXPECT_LT(mom<System>(s)->_calcPrimitiveSnapY(&sp, still, left), 0.0f);
}

TEST_F(VelmParticleCustom, DataItCannotUseDisablesIt) {
  struct Case {
    const char* name;
    CustomParticleParam p;
  };
  std::vector<Case> cases;
  CustomParticleParam p = custom();
  p.scale.clear();
  cases.push_back({"no scale keys", p});
  p = custom();
  p.colour.clear();
  cases.push_back({"no colour keys", p});
  p = custom();
  p.pattern.on = 1;
  p.grid = 4;
  // Cells count from 0, so 15 is the last one of a 4 by 4 grid and 16 is the first outside.
  p.pattern.last = 16;
  cases.push_back({"a cell outside the grid", p});
  p = custom();
  p.pool = 0;
  cases.push_back({"no pool", p});
  for (const Case& c : cases) {
    reset();
    VelkTrunk* t = customOn(c.p);
    // Four frames reach past the two-step delay. An emitter that had accepted the data would have
    // drawn by now, so the empty list of quads means something.
    frames(t, 4);
    EXPECT_TRUE(mom<Custom>(t)->isDisabled()) << c.name;
    EXPECT_TRUE(quads().empty()) << c.name;
  }
  reset();
  VelkTrunk* t = leavesAt(1.0f, {leafOn({kWhite}, {cutByEnd(vostMom(2001, customParticleBlock(custom()), 30))})});
  frames(t, 4);
  // Two different states are checked: values that make no sense disable a module, while a block
  // that does not lie wholly inside the image leaves it inert.
  EXPECT_TRUE(mom<Custom>(t)->isInert()) << "488 of its 492 bytes inside the image";
  EXPECT_TRUE(quads().empty());
}

TEST_F(VelmParticleCustom, WithoutACameraEveryFacingModeStillDraws) {
  XolCamera* xc = g_pEnv->_pCurrentCamera;
  _sCamera* kept = xc->_pCamera;
  for (int32_t facing = 0; facing < 5; ++facing) {
    reset();
    xc->_pCamera = nullptr;
    CustomParticleParam p = custom();
    p.facing = facing;
    p.cameraRelative = 1;
    p.cameraOffset = 2.0f;
    p.velocity[0][1] = 1.0f;
    VelkTrunk* t = customOn(p);
    ParticleSystemParam q = system();
    q.facing = facing;
    q.cameraRelative = 1;
    VelkTrunk* s = systemOn(q);
    frames(t, 4);
    frames(s, 4);
    // The camera is restored before the checks, and the checks do not leave the test when they
    // fail. The next pass and the tests after this one thus find it in place.
    xc->_pCamera = kept;
    // Four frames less the two of the delay, one particle each. Emission must not depend on a
    // camera, even with positions relative to it.
    EXPECT_EQ(liveCount(mom<Custom>(t)), 2) << facing;
    EXPECT_EQ(mom<System>(s)->pool.liveCount, 2) << facing;
  }
}

TEST_F(VelmParticleCustom, BothModulesFaceTheCameraOfTheFrameTheyDraw) {
  // Facing mode 1 turns each quad's x edge across the line to the eye and the camera's up
  // axis; the camera moves between frames, and each frame's quads face where it is then.
  _sCamera* c = camera();
  c->vPosition = {0.0f, 30.0f, 200.0f};
  c->vInterest = {0.0f, 0.0f, 0.0f};
  c->setLookAt();
  CustomParticleParam p = custom();
  // The wide box gives the quads different lines to the eye. A single orientation shared by the
  // whole batch would fail for most of them.
  p.shape = 2;
  p.box[0] = p.box[1] = p.box[2] = 60.0f;
  p.countMin = p.countMax = 4;
  ParticleSystemParam q = system();
  q.shape = 2;
  q.box[0] = q.box[1] = q.box[2] = 60.0f;
  q.countMin = q.countMax = 4;
  const float eyes[3][3] = {{0.0f, 30.0f, 200.0f}, {180.0f, -40.0f, 60.0f}, {-90.0f, 120.0f, -150.0f}};
  for (int module = 0; module < 2; ++module) {
    SCOPED_TRACE(module == 0 ? "custom" : "system");
    reset();
    VelkTrunk* t = module == 0 ? customOn(p) : systemOn(q);
    frameAt(t, 1.0f);  // emission waits two steps
    frameAt(t, 1.0f);
    for (const auto& eye : eyes) {
      c->vPosition = {eye[0], eye[1], eye[2]};
      c->setLookAt();
      frameAt(t, 1.0f);
      const std::vector<Vertex> v = queued();
      ASSERT_GE(v.size(), 6u) << "a frame of quads";
      // The second row of the view matrix is the camera's up axis in world space.
      const float up[3] = {c->mtxView.m[1][0], c->mtxView.m[1][1], c->mtxView.m[1][2]};
      for (size_t k = 0; k + 6 <= v.size(); k += 6) {
        // Vertex 0 and 2 differ in x only; vertices 1 and 2 are a diagonal.
        const float e[3] = {v[k + 2].x - v[k].x, v[k + 2].y - v[k].y, v[k + 2].z - v[k].z};
        // The middle of the diagonal is the centre of the quad, so this is the line from the
        // particle to the eye.
        const float d[3] = {eye[0] - 0.5f * (v[k + 1].x + v[k + 2].x), eye[1] - 0.5f * (v[k + 1].y + v[k + 2].y),
                            eye[2] - 0.5f * (v[k + 1].z + v[k + 2].z)};
        const float le = std::sqrt(e[0] * e[0] + e[1] * e[1] + e[2] * e[2]);
        const float ld = std::sqrt(d[0] * d[0] + d[1] * d[1] + d[2] * d[2]);
        ASSERT_GT(le, 0.0f);
        // Divided by both lengths, the dot product is the cosine of the angle, so the tolerance is
        // the same for large and small quads. Zero means that the edge lies across the line of
        // sight.
        EXPECT_NEAR((e[0] * d[0] + e[1] * d[1] + e[2] * d[2]) / (le * ld), 0.0f, 1e-4f) << "quad " << k / 6;
        EXPECT_NEAR((e[0] * up[0] + e[1] * up[1] + e[2] * up[2]) / le, 0.0f, 1e-4f) << "quad " << k / 6;
      }
    }
  }
}

TEST_F(VelmParticleCustom, SlotsNoLiveParticleWritesHoldTheClearedVertex) {
  // The batch holds a slot per counted particle: one that no particle fills (a count one
  // past the live list) and those of particles that die in the pass hold the cleared vertex.
  CustomParticleParam p = custom();
  p.countMin = p.countMax = 3;
  p.life = 4.0f;
  VelkTrunk* t = customOn(p);
  for (int i = 0; i < 3; ++i) frameAt(t, 1.0f);
  Custom* m = mom<Custom>(t);
  ASSERT_NE(m, nullptr);
  // The particles that died in the pass stay listed until the next exec recycles them: the
  // first frame in which some die is looked at.
  int32_t listed = 0, died = 0;
  for (int i = 0; i < 20 && died == 0; ++i) {
    // The count is raised by hand so that the batch reserves one slot more than the list can fill.
    // It is lowered right after the frame, before the pool uses it for its own bookkeeping.
    ++m->pool.liveCount;
    frameAt(t, 1.0f);
    --m->pool.liveCount;
    // Both counts start again in each pass, so after the loop they describe the same frame as the
    // queued vertices.
    listed = died = 0;
    for (const auto* q = m->pool.live(); q != nullptr; q = q->next) {
      ++listed;
      died += q->dead != 0 ? 1 : 0;
    }
  }
  const std::vector<Vertex> v = queued();
  ASSERT_EQ(v.size(), static_cast<size_t>(6 * (listed + 1)));
  ASSERT_GE(died, 1);
  int cleared = 0;
  for (size_t k = 0; k < v.size(); k += 6) {
    bool slotCleared = true;
    for (size_t j = k; j < k + 6; ++j) {
      slotCleared = slotCleared && v[j].colour == 0xFFFF0000u && v[j].x == 0.0f && v[j].y == 0.0f && v[j].z == 0.0f &&
                    v[j].u == 0.0f && v[j].v == 0.0f;
    }
    cleared += slotCleared ? 1 : 0;
  }
  const Vertex& last = v.back();
  EXPECT_EQ(last.colour, 0xFFFF0000u) << "the slot past the live list";
  EXPECT_EQ(last.x, 0.0f);
  EXPECT_EQ(last.y, 0.0f);
  EXPECT_EQ(last.z, 0.0f);
  // Equality works both ways: no dead particle has left a quad in its slot, and no living one has
  // missed writing its own.
  EXPECT_EQ(cleared, died + 1) << "the slots of the particles that died in the pass and the one past them";
}

TEST_F(VelmParticleCustom, ShortLivesConvertTheirDivisionsSafely) {
  CustomParticleParam p = custom();
  // With percent times the life less 3 is the divisor, which is -1 for this life and 0 for the
  // life of 3 further down. The results of such divisions then have to be converted to integers.
  p.life = 2.0f;
  p.percentTimes = 1;
  p.spinZ = EmitterSpin{1, {0.0f, 0.0f}, {10.0f, 10.0f}, 50.0f, 100.0f};
  p.follow = 50.0f;
  VelkTrunk* t = customOn(p);
  frames(t, 8);
  // One particle is made per frame, so a life of 2 leaves at most two living and one that is dead
  // but not yet recycled. The second module's bound of 4 follows in the same way from a life of 3.
  EXPECT_LE(liveCount(mom<Custom>(t)), 3);
  ParticleSystemParam q = system();
  q.life = 3.0f;
  q.percentTimes = 1;
  q.spin = EmitterSpin{1, {0.0f, 0.0f}, {10.0f, 10.0f}, 50.0f, 100.0f};
  VelkTrunk* s = systemOn(q);
  frames(s, 8);
  EXPECT_LE(mom<System>(s)->pool.liveCount, 4);
}

TEST_F(VelmParticleCustom, EachSpinTurnsTheDrawnParticlesAboutItsOwnAxis) {
  // A textured leaf's particles spinning about one axis at a time: every particle drawn has
  // turned about that axis and about no other; without spins none has turned.
  struct Case {
    // The two member pointers pair a spin of the written block with the angle it should turn in
    // the particle. An X spin that reached the Y angle would fail both the zero check and the
    // count.
    const char* axis;
    EmitterSpin CustomParticleParam::*spin;
    int32_t Custom::_stParticlePV::*angle;
  } cases[] = {{"x", &CustomParticleParam::spinX, &Custom::_stParticlePV::angleX},
               {"y", &CustomParticleParam::spinY, &Custom::_stParticlePV::angleY},
               {"z", &CustomParticleParam::spinZ, &Custom::_stParticlePV::angleZ},
               {"none", nullptr, nullptr}};
  for (const Case& c : cases) {
    CustomParticleParam p = custom();
    if (c.spin != nullptr) p.*c.spin = EmitterSpin{1, {0.0f, 0.0f}, {10.0f, 10.0f}, 0.0f, 100.0f};
    VelkTrunk* t = customOn(p);
    frames(t, 6);
    const Custom* m = mom<Custom>(t);
    ASSERT_GT(liveCount(m), 0) << c.axis;
    int turning = 0;
    for (const Custom::_stParticlePV* q = m->pool.live(); q != nullptr; q = q->next) {
      for (const auto angle : {&Custom::_stParticlePV::angleX, &Custom::_stParticlePV::angleY,
                               &Custom::_stParticlePV::angleZ}) {
        // Where no spin is set the pointer is null and equals none of the three, so all the angles
        // are checked to be 0.
        if (angle != c.angle) {
          EXPECT_EQ(q->*angle, 0) << c.axis;
        }
      }
      if (c.angle != nullptr && q->*c.angle != 0) ++turning;
    }
    if (c.angle != nullptr) {
      // Also the particle born in the last frame must have turned, since a particle is stepped in
      // the frame of its birth.
      EXPECT_EQ(turning, liveCount(m)) << c.axis;
    }
    reset();
  }
}

// ---- Particle system ----

class VelmParticleSystem : public VelmEmitterFramework {};

TEST_F(VelmParticleSystem, RampsInAndOutAndStopsByCount) {
  ParticleSystemParam p = system();
  p.pool = 1000;
  p.countMin = p.countMax = 20;
  p.rampIn = 10.0f;
  p.rampOut = 4.0f;
  VelkTrunk* t = systemOn(p);
  frames(t, 1);
  System* m = mom<System>(t);
  // Together with the frame before, this uses up the two-step delay, so the ramp starts with the
  // first of the eleven steps below.
  madePerStep(m, 1, at(0, 0, 0));
  // The ramp takes ten steps to the full count: step k makes 20 x k / 10, so 2, 4 and so on to 20,
  // and then stays there.
  EXPECT_EQ(madePerStep(m, 11, at(0, 0, 0)), (std::vector<int32_t>{2, 4, 6, 8, 10, 12, 14, 16, 18, 20, 20}));
  // Clearing this word of the block while the module runs ends the emission, and the ramp out
  // takes over: three, two and one quarter of 20, then nothing.
  m->block().setS32(308, 0);
  EXPECT_EQ(madePerStep(m, 5, at(0, 0, 0)), (std::vector<int32_t>{15, 10, 5, 0, 0}));
  reset();

  p = system();
  p.countMin = p.countMax = 4;
  p.stopRule = 1;
  p.stopLimit = 10.0f;
  t = systemOn(p);
  frames(t, 8);
  EXPECT_EQ(mom<System>(t)->pool.madeCount, 12);
}

TEST_F(VelmParticleSystem, TheBrakeSlowsEachMoveAfterTheFirst) {
  ParticleSystemParam p = system();
  p.brake = 50.0f;
  p.facing = 0;
  p.stopRule = 1;
  p.stopLimit = 1.0f;
  p.velocity[1][0] = p.velocity[1][1] = 2.0f;
  VelkTrunk* t = systemOn(p);
  frames(t, 2);
  System* m = mom<System>(t);
  std::vector<float> moves;
  float y = 0.0f;
  for (int i = 0; i < 4; ++i) {
    frame(t);
    // The particle starts at height 0, so the difference to the last height is the move of this
    // frame alone.
    moves.push_back(m->pool.live()->position.y - y);
    y = m->pool.live()->position.y;
  }
  // The first move has the full speed of 2 and the second half of it. From then on a move is 95
  // percent of the one before: 0.95, and 0.95 x 0.95 = 0.9025.
  const float expected[4] = {2.0f, 1.0f, 0.95f, 0.9025f};
  for (int i = 0; i < 4; ++i) EXPECT_NEAR(moves[static_cast<size_t>(i)], expected[i], 1e-5f) << i;
}

TEST_F(VelmParticleSystem, AllFourteenKeysAreFollowedAndPercentTimesUseLifeLessThree) {
  ParticleSystemParam p = system();
  p.scale = scaleKeysOf(14);
  p.life = 53.0f;
  p.percentTimes = 1;
  // With percent times this 50 is a share of the life less 3 and not a frame number.
  p.colour[0].timeMin = p.colour[0].timeMax = 50.0f;
  VelkTrunk* t = systemOn(p);
  frames(t, 3);
  System* m = mom<System>(t);
  ASSERT_NE(m->pool.live(), nullptr);
  // Ten is the cap for a particle of the other module, which copies its keys. This one follows the
  // whole list of fourteen.
  EXPECT_EQ(m->pool.live()->scaleCount(), 14);
  EXPECT_FLOAT_EQ(m->pool.live()->colourCurve.endTime, 25.0f) << "50% of 53 - 3";
  reset();
  p = system();
  p.scale = scaleKeysOf(14);
  p.stopRule = 1;
  p.stopLimit = 1.0f;
  t = systemOn(p);
  int32_t highest = 0;
  for (int i = 0; i < 20; ++i) {
    frame(t);
    m = mom<System>(t);
    if (m->pool.live() != nullptr) highest = std::max(highest, m->pool.live()->scaleCurve.key);
  }
  EXPECT_EQ(highest, 13);
}

TEST_F(VelmParticleSystem, ASecondStartEmptiesThePoolAndEmitsAtOnce) {
  ParticleSystemParam p = system();
  p.countMin = p.countMax = 3;
  VelkTrunk* t = systemOn(p);
  frames(t, 6);
  System* m = mom<System>(t);
  // Six frames less the two of the delay make four emissions of three, none of them old enough to
  // die.
  EXPECT_EQ(m->pool.liveCount, 12);
  QetMatrix w = at(0, 0, 0);
  m->ExecCalling1st(&w, 1.0f);
  EXPECT_EQ(m->pool.liveCount, 0);
  // The restart does not bring the delay back: the very next step emits, and exactly three are
  // alive because the older twelve are gone.
  m->ExecCallingNow(&w, 1.0f);
  EXPECT_EQ(m->pool.liveCount, 3);
}

TEST_F(VelmParticleSystem, AModelParticleNearTheCameraIsNotSeen) {
  // The two distances lie on either side of the limit of 22.5, so the same set-up is seen once
  // hidden and once drawn.
  for (float distance : {20.0f, 30.0f}) {
    reset();
    ParticleSystemParam p = system();
    p.pool = 1;
    p.facing = 0;
    p.cameraRelative = 1;
    p.origin[2] = -distance;
    p.scaleMultiplier = 10.0f;
    VelkTrunk* t = leavesAt(1.0f, {velmdraw_test::objectLeaf({vostMom(2041, particleSystemBlock(p), 31)})});
    frames(t, 2);
    // After two frames the delay is over but nothing has been emitted, so this is the leaf's own
    // count. The next frame adds the particle's model only if it is seen.
    const size_t leafOwn = models(defaultManager_).size();
    frame(t);
    ASSERT_NE(mom<System>(t)->pool.live(), nullptr);
    if (distance < 22.5f) {
      EXPECT_EQ(models(defaultManager_).size(), leafOwn) << "within 22.5 of the camera: transparent, not queued";
    } else {
      EXPECT_GT(models(defaultManager_).size(), leafOwn);
    }
  }
}

// ---- Golden traces ----

class VelmEmitterGolden : public VelmEmitterFramework {
protected:
  uint32_t trace(const LeafControl& leaf) {
    // All draws come from this seed, which is set before the trunk is built so that both runs see
    // the same sequence from the first draw.
    seedRandom(2026);
    VelkTrunk* t = leavesAt(1.0f, {leaf});
    // The starting value of the 32-bit FNV hash. A frame that drew nothing still has this value,
    // which is how the count of drawn frames below tells it apart.
    uint32_t all = 2166136261u;
    int drawn = 0;
    for (int i = 0; i < 300; ++i) {
      // Full, half and zero steps are mixed. The zero step wins where both conditions hold, as in
      // frame 7, and shows what a module does when no time passes.
      const float step = i % 13 == 7 ? 0.0f : (i % 5 == 2 ? 0.5f : 1.0f);
      frameAt(t, step);
      uint32_t h = frameHash();
      // Model particles leave no vertices in the frame's hash, so the world matrices of the queued
      // models are added to it.
      for (const scenePacket* p : models(defaultManager_)) {
        const _sSerial::_sMatrix34* w = p->pModel->getWorldMatrix();
        if (w != nullptr) h = fnv(h, w, sizeof *w);
      }
      drawn += h != 2166136261u ? 1 : 0;
      all = fnv(all, &h, sizeof h);
    }
    // A module that refused its data would also hash to a steady value. At least 251 of the 300
    // frames must have drawn something for the trace to count.
    EXPECT_GT(drawn, 250);
    reset();
    return all;
  }
};

TEST_F(VelmEmitterGolden, BothModulesHashToTheirPinnedTracesTwice) {
  CustomParticleParam sparks = custom();
  sparks.countMin = 1, sparks.countMax = 3;
  sparks.shape = 2;
  sparks.box[0] = sparks.box[1] = sparks.box[2] = 8.0f;
  sparks.velocity[0][0] = -1.0f, sparks.velocity[0][1] = 1.0f;
  sparks.velocity[1][0] = 1.0f, sparks.velocity[1][1] = 3.0f;
  sparks.accel[1][0] = sparks.accel[1][1] = -0.05f;
  sparks.life = 40.0f;
  sparks.lifeRange[0] = 50.0f;
  sparks.spinZ = EmitterSpin{1, {0.0f, 90.0f}, {2.0f, 8.0f}, 50.0f, 100.0f};
  sparks.colour = {EmitterColourKey{}, EmitterColourKey{}};
  sparks.colour[1].timeMin = 20.0f, sparks.colour[1].timeMax = 30.0f, sparks.colour[1].b[0] = sparks.colour[1].b[1] = 0.2f;
  sparks.alpha = {EmitterValueKey{}, EmitterValueKey{}};
  // Alpha reaches 0 at frame 40, the full life set above, so the longest-lived sparks fade out
  // completely before they end.
  sparks.alpha[1].timeMin = sparks.alpha[1].timeMax = 40.0f, sparks.alpha[1].value[0] = sparks.alpha[1].value[1] = 0.0f;
  sparks.pattern.on = 1, sparks.grid = 4, sparks.pattern.last = 15, sparks.pattern.loop = 1, sparks.pattern.random = 1;
  sparks.flutter = 1, sparks.flutterPlane = 3, sparks.flutterDrift = 20.0f, sparks.flutterLift = 10.0f;
  sparks.ground = 1, sparks.contact = 2, sparks.planeHeight = -20.0f;
  sparks.follow = 10.0f, sparks.inherit[1] = 50.0f;
  ParticleSystemParam glitter = system();
  glitter.countMin = 1, glitter.countMax = 4;
  glitter.radius = 10.0f;
  glitter.velocityMode = 1, glitter.radial[0] = 0.5f, glitter.radial[1] = 2.0f;
  glitter.brake = 20.0f, glitter.rampIn = 30.0f, glitter.rampOut = 20.0f;
  glitter.stopRule = 2, glitter.stopLimit = 200.0f;
  glitter.spin = EmitterSpin{2, {0.0f, 45.0f}, {4.0f, 4.0f}, 20.0f, 50.0f};
  glitter.facing = 4;
  glitter.initColour = {EmitterInitColourKey{}, EmitterInitColourKey{}};
  glitter.initColour[0].timeMin = 10.0f, glitter.initColour[0].timeMax = 20.0f, glitter.initColour[0].next = 1;
  glitter.initColour[1].timeMin = 10.0f, glitter.initColour[1].timeMax = 20.0f, glitter.initColour[1].next = 2;
  glitter.initColour[1].r[0] = glitter.initColour[1].r[1] = 0.3f;
  struct Case {
    const char* name;
    LeafControl leaf;
    uint32_t pinned;
  } cases[] = {
      {"custom", leafOn({kSheet}, {mover(0.5f, 0.25f), vostMom(2001, customParticleBlock(sparks))}), 1035535726u},
      {"system", leafOn({kWhite}, {mover(-0.25f, 0.5f), vostMom(2041, particleSystemBlock(glitter))}), 2000130730u},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The second run follows a reset and a new seed, so a difference between the two points to
    // state left over from the first run.
    const uint32_t first = trace(c.leaf);
    EXPECT_EQ(trace(c.leaf), first) << "two runs agree";
    // The hash covers the raw bytes, so the last bit of a float or one random draw more or less
    // changes it. The new value is printed on failure, to be pinned if the change is wanted.
    EXPECT_EQ(first, c.pinned) << first;
  }
}

}  // namespace
