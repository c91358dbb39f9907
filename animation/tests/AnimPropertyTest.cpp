// The element properties: static values, empty and missing slots, the rotation between whole
// frames, the quaternion interpolations, mirroring with the skeleton filter, the camera and
// model-node channels, and the library-wide settings.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "animation/CameraProperty.h"
#include "animation/Environment.h"
#include "animation/ModelNodeProperty.h"
#include "animation/SceneNodeProperty.h"
#include "animation/SkeletonFilter.h"
#include "animation/tests/AnimTestSupport.h"
#include "engine/system/System.h"

namespace {

using namespace anim_test;
using _sSerial::_sQuaternion;
using _sSerial::_sVector3d;
using _sSerial::_sVector4d;
using pelu::SceneElementProperty;
using pelu::SceneNodeProperty;

class AnimProperty : public AnimFramework {
protected:
  void TearDown() override {
    pelu::Environment::_invSlerpEpsilon = 0.0f;
    AnimFramework::TearDown();
  }

  // A scene-node property whose slots hold the curves (null: empty); it holds them.
  static SceneNodeProperty* node(std::vector<pelu::AnimCurve*> curves, bool animated = true) {
    auto* p = make<SceneNodeProperty>();
    p->_bHasAnim = animated;
    p->_translation = {1.0f, 2.0f, 3.0f};
    p->_scale = {4.0f, 5.0f, 6.0f};
    p->_quaternion = {0.1f, 0.2f, 0.3f, 0.9f};
    p->_curveVector.setArraySize(static_cast<int32_t>(curves.size()));
    for (size_t i = 0; i < curves.size(); ++i) {
      if (curves[i] == nullptr) continue;
      p->_curveVector.set(static_cast<int32_t>(i), curves[i]);
      curves[i]->unlink();
    }
    return p;
  }
  // Ten constant curves of 10, 11, ..., 19.
  static std::vector<pelu::AnimCurve*> tenConstants() {
    std::vector<pelu::AnimCurve*> curves;
    for (int i = 0; i < 10; ++i) curves.push_back(constantCurve(10.0f + static_cast<float>(i)));
    return curves;
  }
};

void expectVector(const _sVector3d& v, float x, float y, float z) {
  EXPECT_EQ(v.x, x);
  EXPECT_EQ(v.y, y);
  EXPECT_EQ(v.z, z);
}

void expectQuaternion(const _sQuaternion& q, const _sQuaternion& want, float tolerance = 0.0f) {
  EXPECT_NEAR(q.x, want.x, tolerance);
  EXPECT_NEAR(q.y, want.y, tolerance);
  EXPECT_NEAR(q.z, want.z, tolerance);
  EXPECT_NEAR(q.w, want.w, tolerance);
}

// The spherical interpolation worked in double, the shorter way: the oracle.
_sQuaternion slerpOracle(const _sQuaternion& a, _sQuaternion b, double t) {
  double d = double(a.x) * b.x + double(a.y) * b.y + double(a.z) * b.z + double(a.w) * b.w;
  if (d < 0) {
    d = -d;
    b = {-b.x, -b.y, -b.z, -b.w};
  }
  const double theta = std::acos(d);
  const double k0 = std::sin((1 - t) * theta) / std::sin(theta), k1 = std::sin(t * theta) / std::sin(theta);
  return {float(k0 * a.x + k1 * b.x), float(k0 * a.y + k1 * b.y), float(k0 * a.z + k1 * b.z),
          float(k0 * a.w + k1 * b.w)};
}

TEST_F(AnimProperty, UnanimatedPropertiesGiveTheirStaticValuesWhateverTheSlotsHold) {
  for (const bool full : {false, true}) {
    SceneNodeProperty* p = node(full ? tenConstants() : std::vector<pelu::AnimCurve*>{}, false);
    for (const float frame : {0.0f, 3.5f, 100.0f}) {
      _sVector3d t, s;
      _sQuaternion q;
      p->calcTranslation(t, frame, false);
      expectVector(t, 1.0f, 2.0f, 3.0f);
      p->calcScale(s, frame);
      expectVector(s, 4.0f, 5.0f, 6.0f);
      p->calcQuaternion(q, frame, false);
      expectQuaternion(q, {0.1f, 0.2f, 0.3f, 0.9f});
      p->calcTranslation(t, frame, true);
      expectVector(t, 1.0f, 2.0f, -3.0f);
      p->calcQuaternion(q, frame, true);
      expectQuaternion(q, {0.1f, 0.2f, -0.3f, -0.9f});
    }
    p->unlink();
  }
}

TEST_F(AnimProperty, EmptyAndMissingSlotsTakeTheStaticComponent) {
  std::vector<pelu::AnimCurve*> curves = tenConstants();
  curves[1]->unlink();
  curves[1] = nullptr;  // translation y
  curves[8]->unlink();
  curves[8] = nullptr;  // scale y
  SceneNodeProperty* p = node(curves);
  _sVector3d t, s;
  p->calcTranslation(t, 2.0f, false);
  expectVector(t, 10.0f, 2.0f, 12.0f);
  p->calcScale(s, 2.0f);
  expectVector(s, 17.0f, 5.0f, 19.0f);
  p->unlink();

  // A vector shorter than the layout: the slots it does not reach are empty.
  SceneNodeProperty* shortOne = node({constantCurve(7.0f), constantCurve(8.0f)});
  _sQuaternion q;
  shortOne->calcTranslation(t, 1.5f, false);
  expectVector(t, 7.0f, 8.0f, 3.0f);
  shortOne->calcScale(s, 1.5f);
  expectVector(s, 4.0f, 5.0f, 6.0f);
  shortOne->calcQuaternion(q, 1.0f, false);
  expectQuaternion(q, {0.1f, 0.2f, 0.3f, 0.9f});
  shortOne->unlink();
}

// The rotation curves are read at whole frames only: at 4.0 the four values, not normalised;
// at 4.25 the spherical blend of the values at 4 and 5, not the curves' values at 4.25.
TEST_F(AnimProperty, RotationIsSampledAtWholeFramesAndInterpolatedOnTheSphere) {
  std::vector<pelu::AnimCurve*> curves(10, nullptr);
  const std::vector<float> x = {0, 0, 0, 0, 0.0f, 0.6f}, w = {1, 1, 1, 1, 2.0f, 0.8f};
  curves[3] = fullFloatPlot(x);
  curves[6] = fullFloatPlot(w);
  SceneNodeProperty* p = node(curves);
  p->_quaternion = {0.0f, 0.0f, 0.0f, 1.0f};
  _sQuaternion q;
  p->calcQuaternion(q, 4.0f, false);
  expectQuaternion(q, {0.0f, 0.0f, 0.0f, 2.0f});  // unnormalised, as the curves give it
  p->calcQuaternion(q, 5.0f, false);
  expectQuaternion(q, {0.6f, 0.0f, 0.0f, 0.8f});
  p->calcQuaternion(q, 4.25f, false);
  // q0 = (0, 0, 0, 2) is not a unit quaternion: d = 1.6 > 1, so the blend is linear.
  expectQuaternion(q, {0.75f * 0.0f + 0.25f * 0.6f, 0.0f, 0.0f, 0.75f * 2.0f + 0.25f * 0.8f}, 1e-6f);
  p->calcQuaternion(q, 5.5f, false);  // between (0.6, 0, 0, 0.8) and sample 0 wrapped in at 6
  expectQuaternion(q, slerpOracle({0.6f, 0, 0, 0.8f}, {0, 0, 0, 1}, 0.5), 1e-6f);
  p->calcQuaternion(q, 5.5f, true);
  const _sQuaternion m = slerpOracle({0.6f, 0, 0, 0.8f}, {0, 0, 0, 1}, 0.5);
  expectQuaternion(q, {m.x, m.y, -m.z, -m.w}, 1e-6f);
  p->unlink();
}

TEST_F(AnimProperty, InterpolationTakesTheShortWayAndBlendsNearlyEqualRotationsLinearly) {
  const _sQuaternion a = {0.0f, 0.0f, std::sin(0.3f), std::cos(0.3f)};
  const _sQuaternion b = {0.0f, 0.0f, std::sin(0.9f), std::cos(0.9f)};
  _sQuaternion out;
  SceneElementProperty::shortestArc(out, a, b, 0.25f);
  expectQuaternion(out, slerpOracle(a, b, 0.25), 1e-6f);
  // Toward -b: the short way, to the same rotation.
  SceneElementProperty::shortestArc(out, a, {-b.x, -b.y, -b.z, -b.w}, 0.25f);
  expectQuaternion(out, slerpOracle(a, b, 0.25), 1e-6f);
  // The negated rotation itself: the result stays a for every t.
  for (const float t : {0.1f, 0.5f, 0.9f}) {
    SceneElementProperty::shortestArc(out, a, {-a.x, -a.y, -a.z, -a.w}, t);
    expectQuaternion(out, a, 1e-6f);
  }
  // 1 - |d| below 2^-23: linear weights.
  const _sQuaternion c = {0.0f, 0.0f, 0.0f, 1.0f};
  const _sQuaternion n = {1e-4f, 0.0f, 0.0f, 1.0f};
  SceneElementProperty::shortestArc(out, c, n, 0.25f);
  EXPECT_EQ(out.x, 0.25f * 1e-4f);
  EXPECT_EQ(out.w, 0.75f * 1.0f + 0.25f * 1.0f);
  // The output may be one of the inputs.
  _sQuaternion inPlace = a;
  SceneElementProperty::shortestArc(inPlace, inPlace, b, 0.25f);
  expectQuaternion(inPlace, slerpOracle(a, b, 0.25), 1e-6f);
}

TEST_F(AnimProperty, SlerpEndsAtItsThresholdsAndIgnoresTheReferenceAtEpsilonZero) {
  const _sQuaternion start = {0.0f, 0.0f, 0.0f, 1.0f};
  const _sQuaternion target = {0.0f, 0.0f, std::sin(0.7f), std::cos(0.7f)};
  const struct {
    float t;
    int end;  // 0 start, 1 target, -1 in between
  } cases[] = {{0.0f, 0},  {1.0f / 16777216.0f, 0},        {1.0f / 8388608.0f, -1},
               {0.5f, -1}, {1.0f - 1.0f / 8388608.0f, -1}, {1.0f - 1.0f / 16777216.0f, 1},
               {1.0f, 1}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.t);
    _sQuaternion out;
    SceneElementProperty::slerp(out, target, start, c.t, nullptr);
    if (c.end == 0) expectQuaternion(out, start);
    if (c.end == 1) expectQuaternion(out, target);
    if (c.end == -1) {
      expectQuaternion(out, slerpOracle(start, target, c.t), 1e-6f);
      const bool atStart = out.x == start.x && out.y == start.y && out.z == start.z && out.w == start.w;
      const bool atTarget = out.x == target.x && out.y == target.y && out.z == target.z && out.w == target.w;
      EXPECT_FALSE(atStart || atTarget);
    }
    // With the setting at 0, a reference changes nothing.
    for (const _sQuaternion& r : {_sQuaternion{1, 0, 0, 0}, _sQuaternion{0, 0, -1, 0}}) {
      _sQuaternion withReference;
      SceneElementProperty::slerp(withReference, target, start, c.t, &r);
      expectQuaternion(withReference, out);
    }
  }
}

// With the setting above (A.B)^2, the reference picks the arc: A toward the target, B toward
// its negation.
TEST_F(AnimProperty, SlerpWithAReferencePicksTheArcNearerIt) {
  pelu::Environment::_invSlerpEpsilon = 2.0f;
  const _sQuaternion start = {0.0f, 0.0f, 0.0f, 1.0f};
  const _sQuaternion target = {0.0f, 0.0f, std::sin(0.5f), std::cos(0.5f)};
  const double t = 0.5;
  const _sQuaternion a = slerpOracle(start, target, t);
  // B: from start toward -target along its own arc.
  const double x = std::cos(0.5), phi = std::acos(-x);
  const double k0 = std::sin((1 - t) * phi) / std::sin(phi), k1 = std::sin(t * phi) / std::sin(phi);
  const _sQuaternion b = {0.0f, 0.0f, float(-k1 * target.z), float(k0 * start.w - k1 * target.w)};
  _sQuaternion out;
  SceneElementProperty::slerp(out, target, start, 0.5f, &a);
  expectQuaternion(out, a, 1e-6f);
  SceneElementProperty::slerp(out, target, start, 0.5f, &b);
  expectQuaternion(out, b, 1e-6f);
  // Unless the arcs are too far from orthogonal for the setting (at t = 0.5 they are exactly
  // orthogonal; at 0.25, (A.B)^2 is about 0.5): then the shorter arc.
  pelu::Environment::_invSlerpEpsilon = 0.25f;
  SceneElementProperty::slerp(out, target, start, 0.25f, &b);
  expectQuaternion(out, slerpOracle(start, target, 0.25), 1e-6f);
  SceneElementProperty::slerp(out, target, start, 0.5f, &b);
  expectQuaternion(out, b, 1e-6f);
  // A reference as near the one arc as the other (here orthogonal to both): B.
  pelu::Environment::_invSlerpEpsilon = 2.0f;
  const _sQuaternion aside = {1.0f, 0.0f, 0.0f, 0.0f};
  SceneElementProperty::slerp(out, target, start, 0.5f, &aside);
  expectQuaternion(out, b, 1e-6f);
}

// Start and target a half turn apart (dot 0): with a reference the arc rule takes B, toward the
// negated target, when the arcs are too far from orthogonal; without one, the shortest arc goes
// toward the target itself.
TEST_F(AnimProperty, SlerpWithAReferenceTakesBWhenTheDotIsZero) {
  const _sQuaternion start = {0.0f, 0.0f, 0.0f, 1.0f};
  const _sQuaternion target = {0.0f, 0.0f, 1.0f, 0.0f};
  const float t = 0.25f;
  const float k0 = std::sin((1.0f - t) * 1.5707964f), k1 = std::sin(t * 1.5707964f);
  const _sQuaternion reference = {0.0f, 0.0f, 0.0f, 1.0f};
  _sQuaternion out;
  SceneElementProperty::slerp(out, target, start, t, &reference);
  expectQuaternion(out, {0.0f, 0.0f, -k1, k0}, 1e-6f);
  SceneElementProperty::slerp(out, target, start, t, nullptr);
  expectQuaternion(out, {0.0f, 0.0f, k1, k0}, 1e-6f);
}

TEST_F(AnimProperty, MirroringReflectsThroughZAndTheFilterAddsItsOffset) {
  std::vector<pelu::AnimCurve*> curves(10, nullptr);
  curves[0] = constantCurve(1.0f);
  curves[1] = constantCurve(2.0f);
  curves[2] = constantCurve(3.0f);
  SceneNodeProperty* p = node(curves);
  pelu::SkeletonFilter filter(4);
  filter.setTranslationOffset(2, {0.5f, 0.5f, 0.5f});
  _sVector3d t;
  p->calcTranslation(t, 0.0f, &filter, 2, true);
  expectVector(t, 1.5f, 2.5f, -3.5f);
  p->calcTranslation(t, 0.0f, &filter, 2, false);
  expectVector(t, 1.5f, 2.5f, 3.5f);
  p->calcTranslation(t, 0.0f, &filter, 1, true);  // a node without an offset
  expectVector(t, 1.0f, 2.0f, -3.0f);
  p->calcTranslation(t, 0.0f, &filter, 99, false);  // past the table: no offset
  expectVector(t, 1.0f, 2.0f, 3.0f);
  p->calcTranslation(t, 0.0f, nullptr, 2, true);
  expectVector(t, 1.0f, 2.0f, -3.0f);
  _sVector3d s;
  p->calcScale(s, 0.0f);  // never mirrored
  expectVector(s, 4.0f, 5.0f, 6.0f);
  p->unlink();
}

TEST_F(AnimProperty, CameraSlotsArePositionUpTargetFov) {
  auto* camera = make<pelu::CameraProperty>();
  camera->_position = {1, 2, 3};
  camera->_upVector = {0, 1, 0};
  camera->_target = {7, 8, 9};
  camera->_fovY = 0.8f;
  _sVector3d v;
  camera->calcVector(v, pelu::CameraProperty::kSLOT_TARGET, camera->_target, 0.0f);
  expectVector(v, 7, 8, 9);  // not animated
  EXPECT_EQ(camera->calcFovY(2.0f), 0.8f);
  camera->_bHasAnim = true;
  camera->_curveVector.setArraySize(10);
  for (int i = 0; i < 10; ++i) {
    if (i == 4) continue;  // up y stays static
    pelu::AnimCurve* c = constantCurve(100.0f + static_cast<float>(i));
    camera->_curveVector.set(i, c);
    c->unlink();
  }
  camera->calcVector(v, pelu::CameraProperty::kSLOT_POSITION, camera->_position, 1.0f);
  expectVector(v, 100, 101, 102);
  camera->calcVector(v, pelu::CameraProperty::kSLOT_UP_VECTOR, camera->_upVector, 1.0f);
  expectVector(v, 103, 1, 105);
  camera->calcVector(v, pelu::CameraProperty::kSLOT_TARGET, camera->_target, 1.0f);
  expectVector(v, 106, 107, 108);
  EXPECT_EQ(camera->calcFovY(1.0f), 109.0f);
  camera->unlink();
}

TEST_F(AnimProperty, ModelColoursComeFromTheirFourSlotsAndMissingOnesGiveZero) {
  auto* model = make<pelu::ModelNodeProperty>();
  model->_curveVector.setArraySize(10 + 4 * 2 - 1);  // colour 1 lacks its alpha slot
  for (int i = 10; i < model->_curveVector._size; ++i) {
    if (i == 11) continue;  // colour 0 green is empty
    pelu::AnimCurve* c = constantCurve(static_cast<float>(i) / 100.0f);
    model->_curveVector.set(i, c);
    c->unlink();
  }
  _sVector4d colour;
  model->calcDiffuseColor(colour, 3.0f, 0);
  EXPECT_EQ(colour.x, 0.10f);
  EXPECT_EQ(colour.y, 0.0f);
  EXPECT_EQ(colour.z, 0.12f);
  EXPECT_EQ(colour.w, 0.13f);
  model->calcDiffuseColor(colour, 3.0f, 1);
  EXPECT_EQ(colour.x, 0.14f);
  EXPECT_EQ(colour.z, 0.16f);
  EXPECT_EQ(colour.w, 0.0f);
  for (const unsigned long index : {2ul, 0x40000000ul, ~0ul}) {
    model->calcDiffuseColor(colour, 3.0f, index);
    EXPECT_EQ(colour.x + colour.y + colour.z + colour.w, 0.0f) << index;
  }
  model->unlink();
}

TEST(AnimPropertyEnvironment, DependOnTimeTakesTheEngineRateForZero) {
  const uint32_t interval = _sSystem::ulIntervalCount;
  const struct {
    uint32_t interval;
    uint16_t fps;
    uint16_t want;
  } cases[] = {{1, 0, 60}, {2, 0, 30}, {0, 0, 60}, {2, 24, 24}, {3, 0, 20}};
  for (const auto& c : cases) {
    pelu::Environment::_updateMode = 0;
    _sSystem::ulIntervalCount = c.interval;
    pelu::Environment::dependOnTime(c.fps);
    EXPECT_EQ(pelu::Environment::_framePerSecond, c.want) << c.interval << " " << c.fps;
    EXPECT_EQ(pelu::Environment::_updateMode, 1);
  }
  _sSystem::ulIntervalCount = interval;
  pelu::Environment::_updateMode = 0;
  pelu::Environment::_framePerSecond = 0;
}

}  // namespace
