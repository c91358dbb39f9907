// The compact records: which holder carries each channel, the quantised default rotation,
// mirroring and the skeleton filter, the stored forms (the scene-node record's fixed three
// holders, the material record's older layout), copies that share their curves, and the field
// kinds of the compact types.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "animation/MaterialColorPropertyPrimitive.h"
#include "animation/SceneNodePropertyPrimitive.h"
#include "animation/SkeletonFilter.h"
#include "animation/TexturePropertyPrimitive.h"
#include "animation/tests/AnimTestSupport.h"
#include "kormelin/ArrayField.h"
#include "kormelin/PrimitiveField.h"
#include "kormelin/System.h"

namespace {

using namespace anim_test;
using _sSerial::_sQuaternion;
using _sSerial::_sVector2d;
using _sSerial::_sVector3d;
using pelu::AnimCurvePrimitive;
using pelu::MaterialColorPropertyPrimitive;
using pelu::SceneNodePropertyPrimitive;
using pelu::TexturePropertyPrimitive;

void expectVector(const _sVector3d& v, float x, float y, float z) {
  EXPECT_EQ(v.x, x);
  EXPECT_EQ(v.y, y);
  EXPECT_EQ(v.z, z);
}

// A record with stored defaults (1, 2, 3), scale (4, 5, 6) and rotation about 0.6 / 0.8.
SceneNodePropertyPrimitive recordWithDefaults() {
  SceneNodePropertyPrimitive r;
  r._name = "node";
  r._translation = {1.0f, 2.0f, 3.0f};
  r._scale = {4.0f, 5.0f, 6.0f};
  r.setQuaternion({0.0f, 0.0f, 0.6f, 0.8f});
  return r;
}

// Holder n of the record carries a vector curve of (n + 1) * 10, (n + 1) * 10 + 1, ... or a
// rotation curve of 0.1 * (n + 1), ...
TEST(CompactRecord, EachChannelTakesItsHolderByTheFlagsBeforeIt) {
  const struct {
    uint16_t flags;
    int translation, rotation, scale;  // holder, or -1 for the stored default
  } cases[] = {{0, -1, -1, -1}, {1, 0, -1, -1}, {2, -1, 0, -1}, {3, 0, 1, -1},
               {4, -1, -1, 0},  {5, 0, -1, 1},  {6, -1, 0, 1},  {7, 0, 1, 2}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.flags);
    SceneNodePropertyPrimitive r = recordWithDefaults();
    r._flags = c.flags;
    r.setCurveVectorSize(3);
    for (unsigned n = 0; n < 3; ++n) {
      const float base = static_cast<float>(n + 1);
      if (static_cast<int>(n) == c.rotation) {
        r.setPrimitiveCurve(n, constantRotation(0.1f * base, 0.0f, 0.0f, 0.5f));
      } else {
        r.setPrimitiveCurve(n, constantVec3(base * 10.0f, base * 10.0f + 1.0f, base * 10.0f + 2.0f));
      }
    }
    _sVector3d t, s;
    _sQuaternion q;
    r.calcTranslation(t, 3.0f, false);
    r.calcScale(s, 3.0f);
    r.calcQuaternion(q, 3.0f, false);
    if (c.translation < 0) {
      expectVector(t, 1.0f, 2.0f, 3.0f);
    } else {
      const float b = static_cast<float>(c.translation + 1) * 10.0f;
      expectVector(t, b, b + 1.0f, b + 2.0f);
    }
    if (c.scale < 0) {
      expectVector(s, 4.0f, 5.0f, 6.0f);
    } else {
      const float b = static_cast<float>(c.scale + 1) * 10.0f;
      expectVector(s, b, b + 1.0f, b + 2.0f);
    }
    if (c.rotation < 0) {
      EXPECT_EQ(q.z, static_cast<float>(static_cast<int16_t>(0.6f * 32767.0f)) / 32767.0f);
    } else {
      EXPECT_EQ(q.x, static_cast<float>(static_cast<int16_t>(0.1f * (c.rotation + 1) * 32767.0f)) / 32767.0f);
    }
  }
}

// A flag whose holder is empty (or past the curve count) takes the stored default.
TEST(CompactRecord, AFlagWithoutItsCurveTakesTheDefault) {
  SceneNodePropertyPrimitive r = recordWithDefaults();
  r._flags = 7;
  r.setCurveVectorSize(2);
  r.setPrimitiveCurve(0, constantVec3(9, 9, 9));
  r.setPrimitiveCurve(2, constantVec3(8, 8, 8));  // past the count of 2
  _sVector3d t, s;
  _sQuaternion q;
  r.calcTranslation(t, 0.0f, false);
  expectVector(t, 9, 9, 9);
  r.calcQuaternion(q, 0.5f, false);
  EXPECT_EQ(q.w, r.getQuaternion().w);
  r.calcScale(s, 0.0f);
  expectVector(s, 4, 5, 6);
}

// A rotation holder whose curve writes three values (a damaged stream's choice) leaves w 0, at
// a whole frame as between two, whatever the caller's quaternion held.
TEST(CompactRecord, ARotationCurveOfThreeValuesLeavesWZero) {
  SceneNodePropertyPrimitive r = recordWithDefaults();
  r._flags = SceneNodePropertyPrimitive::kFLAG_ROTATION;
  r.setCurveVectorSize(1);
  r.setPrimitiveCurve(0, constantVec3(0.25f, 0.5f, 0.75f));
  _sQuaternion q = {9.0f, 9.0f, 9.0f, 9.0f};
  r.calcQuaternion(q, 2.0f, false);
  EXPECT_EQ(q.x, 0.25f);
  EXPECT_EQ(q.z, 0.75f);
  EXPECT_EQ(q.w, 0.0f);
  q = {9.0f, 9.0f, 9.0f, 9.0f};
  r.calcQuaternion(q, 2.5f, false);
  EXPECT_EQ(q.w, 0.0f);
}

TEST(CompactRecord, DefaultRotationIsHeldAsSixteenBitCodes) {
  SceneNodePropertyPrimitive r;
  r.setQuaternion({0.70710678f, 0.0f, -0.5f, 0.70710678f});
  EXPECT_EQ(r._quaternion.x, 23169);
  EXPECT_EQ(r._quaternion.z, -16383);
  EXPECT_EQ(r._quaternion.w, 23169);
  _sQuaternion q;
  r.calcQuaternion(q, 0.0f, false);
  EXPECT_FLOAT_EQ(q.x, 0.70708334f);
  EXPECT_EQ(q.x, 23169.0f / 32767.0f);
  r.setQuaternion({1.0f, -1.0f, 2.0f, -2.0f});  // beyond 1 the code saturates
  EXPECT_EQ(r._quaternion.x, 32767);
  EXPECT_EQ(r._quaternion.y, -32767);
  EXPECT_EQ(r._quaternion.z, 32767);
  EXPECT_EQ(r._quaternion.w, -32768);
  r.calcQuaternion(q, 0.0f, false);
  EXPECT_EQ(q.x, 1.0f);
}

TEST(CompactRecord, MirrorReflectsThroughZAndTheFilterAddsItsOffset) {
  SceneNodePropertyPrimitive r = recordWithDefaults();
  pelu::SkeletonFilter filter(3);
  filter.setTranslationOffset(1, {0.5f, 0.0f, 1.0f});
  _sVector3d t;
  r.calcTranslation(t, 0.0f, true);
  expectVector(t, 1, 2, -3);
  r.calcTranslation(t, 0.0f, &filter, 1, true);
  expectVector(t, 1.5f, 2.0f, -4.0f);
  r.calcTranslation(t, 0.0f, &filter, 1, false);
  expectVector(t, 1.5f, 2.0f, 4.0f);
  _sQuaternion q, m;
  r._flags = SceneNodePropertyPrimitive::kFLAG_ROTATION;
  r.setCurveVectorSize(1);
  r.setPrimitiveCurve(0, constantRotation(0.1f, 0.2f, 0.3f, 0.4f));
  r.calcQuaternion(q, 2.5f, false);
  r.calcQuaternion(m, 2.5f, true);
  EXPECT_EQ(m.x, q.x);
  EXPECT_EQ(m.y, q.y);
  EXPECT_EQ(m.z, -q.z);
  EXPECT_EQ(m.w, -q.w);
  _sVector3d s;
  r.calcScale(s, 0.0f);
  expectVector(s, 4, 5, 6);
}

// A curve that counts its evaluations and gives a rotation about x of the frame's angle.
class CountingRotation : public pelu::AnimCurvePrimitive {
public:
  void calcValue(float frame, void* out) const override {
    frames.push_back(frame);
    auto* q = static_cast<float*>(out);
    q[0] = std::sin(frame * 0.05f);
    q[1] = 0.0f;
    q[2] = 0.0f;
    q[3] = std::cos(frame * 0.05f);
  }
  int getTypeID() const override { return kTYPE_QUATERNION_COMPOUND; }
  mutable std::vector<float> frames;
};

TEST(CompactRecord, RotationIsReadAtWholeFramesAndInterpolatedBetween) {
  SceneNodePropertyPrimitive r;
  r._flags = SceneNodePropertyPrimitive::kFLAG_ROTATION;
  r.setCurveVectorSize(1);
  auto* curve = new CountingRotation;
  r.setPrimitiveCurve(0, curve);
  _sQuaternion q;
  r.calcQuaternion(q, 12.0f, false);
  EXPECT_EQ(curve->frames, std::vector<float>{12.0f});
  EXPECT_EQ(q.x, std::sin(0.6f));
  curve->frames.clear();
  r.calcQuaternion(q, 12.25f, false);
  EXPECT_EQ(curve->frames, (std::vector<float>{12.0f, 13.0f}));
  // Rotations about one axis: the spherical blend lands on the angle between.
  EXPECT_NEAR(q.x, std::sin(12.25f * 0.05f), 1e-6f);
  EXPECT_NEAR(q.w, std::cos(12.25f * 0.05f), 1e-6f);
  // The negated rotation at the next frame is the same rotation: the blend stays on it (the
  // codes make |d| a little below 1, so the blend is spherical and the tolerance its own).
  SceneNodePropertyPrimitive flip;
  flip._flags = SceneNodePropertyPrimitive::kFLAG_ROTATION;
  flip.setCurveVectorSize(1);
  auto* turns = new pelu::AnimCurveQuaternionCompound;
  ASSERT_TRUE(turns->setComponent(0, compactShortPlot({0, 0})));
  ASSERT_TRUE(turns->setComponent(1, compactShortPlot({0, 0})));
  ASSERT_TRUE(turns->setComponent(2, compactShortPlot({23169, -23169})));
  ASSERT_TRUE(turns->setComponent(3, compactShortPlot({23169, -23169})));
  flip.setPrimitiveCurve(0, turns);
  for (const float t : {0.25f, 0.5f, 0.75f}) {
    flip.calcQuaternion(q, t, false);
    EXPECT_NEAR(q.z, 23169.0f / 32767.0f, 2e-5f) << t;
    EXPECT_NEAR(q.w, 23169.0f / 32767.0f, 2e-5f) << t;
  }
}

TEST(CompactRecord, BuildingInMemory) {
  SceneNodePropertyPrimitive r;
  r._flags = 7;
  r.setHasTranslationAnim(false);
  EXPECT_EQ(r._flags, 6);
  r.setHasScaleAnim(false);
  r.setHasQuaternionAnim(true);
  EXPECT_EQ(r._flags, 2);
  r.setHasTranslationAnim(true);
  EXPECT_EQ(r._flags, 3);
  // Index 3 is past the three holders: nothing changes and the curve stays the caller's.
  AnimCurvePrimitive* curve = constantVec3(1, 2, 3);
  r.setPrimitiveCurve(3, curve);
  for (const auto& holder : r._curves) EXPECT_TRUE(holder.isEmpty());
  EXPECT_EQ(curve->getReferenceCount(), 1);
  curve->release();
  r.setCurveVectorSize(9);  // three holders is all there is
  EXPECT_EQ(r._curveCount, 3);
  EXPECT_EQ(r._curveVector._size, 0);
  // The base record's vector.
  TexturePropertyPrimitive t;
  t.setCurveVectorSize(2);
  EXPECT_EQ(t._curveVector._size, 2);
  AnimCurvePrimitive* past = compactFloatPlot({1.0f});
  t.setPrimitiveCurve(2, past);
  EXPECT_EQ(past->getReferenceCount(), 1);
  past->release();
  t.setPrimitiveCurve(1, compactFloatPlot({2.0f}));
  EXPECT_NE(t.getCurve(1), nullptr);
  t.setCurveVectorSize(0);
  EXPECT_EQ(t.getCurve(1), nullptr);
}

// name, flags, index, u32 count, holders, translation, rotation (4 f32), scale.
TEST(CompactRecord, SceneNodeRecordStreamsInItsStoredOrder) {
  SceneNodePropertyPrimitive r = recordWithDefaults();
  r._flags = 5;
  r._sameNameIndex = 2;
  r.setCurveVectorSize(2);
  r.setPrimitiveCurve(0, constantVec3(7, 8, 9));
  r.setPrimitiveCurve(1, constantVec3(1, 1, 1));
  const Bytes holder0 = writeValue(r._curves[0]);
  const Bytes holder1 = writeValue(r._curves[1]);
  const Bytes want = LE().text("node")
                         .u16(5)
                         .u8(2)
                         .u32(2)
                         .raw(holder0)
                         .raw(holder1)
                         .f32(1)
                         .f32(2)
                         .f32(3)
                         .f32(0.0f)
                         .f32(0.0f)
                         .f32(19660.0f / 32767.0f)
                         .f32(26213.0f / 32767.0f)
                         .f32(4)
                         .f32(5)
                         .f32(6)
                         .b;
  for (const bool big : {false, true}) {
    const Bytes bytes = writeValue(r, big);
    if (!big) {
      EXPECT_EQ(bytes, want);
    }
    SceneNodePropertyPrimitive back;
    const ReadResult result = readValue(bytes, back, big);
    EXPECT_EQ(result.error, 0);
    EXPECT_EQ(result.left, 0u);
    EXPECT_STREQ(back._name.getText(), "node");
    EXPECT_EQ(back._flags, 5);
    EXPECT_EQ(back._sameNameIndex, 2);
    EXPECT_EQ(back._curveCount, 2);
    EXPECT_EQ(writeValue(back, big), bytes);
    _sVector3d s;
    back.calcScale(s, 0.0f);
    expectVector(s, 1, 1, 1);
  }
  // A rotation read from floats is quantised.
  SceneNodePropertyPrimitive read;
  EXPECT_EQ(readValue(LE().text("")
                          .u16(0)
                          .u8(0)
                          .u32(0)
                          .f32(0)
                          .f32(0)
                          .f32(0)
                          .f32(0.70710678f)
                          .f32(0)
                          .f32(-0.5f)
                          .f32(1.0f)
                          .f32(1)
                          .f32(1)
                          .f32(1)
                          .b,
                      read)
                .error,
            0);
  EXPECT_EQ(read._quaternion.x, 23169);
  EXPECT_EQ(read._quaternion.z, -16383);
  EXPECT_EQ(read._quaternion.w, 32767);
}

// More than three stored curves is no record: refused before any is read into the holders.
TEST(CompactRecord, ACurveCountAboveThreeIsRefused) {
  for (const uint32_t count : {4u, 65539u, 0xFFFFFFFFu}) {
    SCOPED_TRACE(count);
    LE le;
    le.text("n").u16(7).u8(0).u32(count);
    for (int i = 0; i < 5; ++i) le.raw(writeValue(pelu::AnimCurveDelegater(constantVec3(1, 2, 3))));
    SceneNodePropertyPrimitive r;
    EXPECT_NE(readValue(le.b, r).error, 0);
    for (const auto& holder : r._curves) EXPECT_TRUE(holder.isEmpty());
  }
  // Three, and a record read again drops what it held before.
  SceneNodePropertyPrimitive r;
  r.setCurveVectorSize(3);
  AnimCurvePrimitive* old = constantVec3(0, 0, 0);
  old->addReference();
  r.setPrimitiveCurve(2, old);
  EXPECT_EQ(readValue(LE().text("n")
                          .u16(1)
                          .u8(0)
                          .u32(1)
                          .raw(writeValue(pelu::AnimCurveDelegater(constantVec3(1, 2, 3))))
                          .f32(0)
                          .f32(0)
                          .f32(0)
                          .f32(0)
                          .f32(0)
                          .f32(0)
                          .f32(1)
                          .f32(1)
                          .f32(1)
                          .f32(1)
                          .b,
                      r)
                .error,
            0);
  EXPECT_EQ(r._curveCount, 1);
  EXPECT_TRUE(r._curves[2].isEmpty());
  EXPECT_EQ(old->getReferenceCount(), 1);
  old->release();
}

// Copies share the curves (and so evaluate as their source), also after the source is gone;
// nothing is deleted twice.
TEST(CompactRecord, CopiesShareTheirCurvesAndOutliveTheSource) {
  auto* source = new SceneNodePropertyPrimitive(recordWithDefaults());
  source->_flags = 5;
  source->setCurveVectorSize(2);
  source->setPrimitiveCurve(0, constantVec3(7, 8, 9));
  source->setPrimitiveCurve(1, constantVec3(2, 2, 2));
  SceneNodePropertyPrimitive copy;
  copy = *source;
  EXPECT_EQ(copy._curves[0].get(), source->_curves[0].get());
  EXPECT_EQ(copy._curves[0].get()->getReferenceCount(), 2);
  copy = copy;
  EXPECT_EQ(copy._curves[0].get()->getReferenceCount(), 2);
  kormelin::Vector<SceneNodePropertyPrimitive> records;
  records.setArraySize(2);
  records[1] = *source;
  kormelin::Vector<SceneNodePropertyPrimitive> vectorCopy;
  vectorCopy = records;
  delete source;
  _sVector3d t, s;
  for (const SceneNodePropertyPrimitive* r : {&copy, &vectorCopy[1]}) {
    r->calcTranslation(t, 1.0f, false);
    expectVector(t, 7, 8, 9);
    r->calcScale(s, 1.0f);
    expectVector(s, 2, 2, 2);
    EXPECT_STREQ(r->_name.getText(), "node");
  }
  EXPECT_EQ(copy._curves[0].get()->getReferenceCount(), 3);

  MaterialColorPropertyPrimitive m;
  m._flags = MaterialColorPropertyPrimitive::kFLAG_DIFFUSE;
  m.setCurveVectorSize(1);
  m.setPrimitiveCurve(0, constantVec3(0.5f, 0.25f, 1.0f));
  m._alpha = 0.3f;
  MaterialColorPropertyPrimitive mc(m);
  TexturePropertyPrimitive tex;
  tex._flags = 1;
  tex.setCurveVectorSize(1);
  tex.setPrimitiveCurve(0, compactFloatPlot({0.125f}));
  tex._offsetV = 0.75f;
  TexturePropertyPrimitive tc;
  tc = tex;
  m.setCurveVectorSize(0);
  tex.setCurveVectorSize(0);
  _sVector3d d;
  mc.calcDiffuseColor(d, 0.0f);
  expectVector(d, 0.5f, 0.25f, 1.0f);
  float a = 0.0f;
  mc.calcAlpha(a, 0.0f);
  EXPECT_EQ(a, 0.3f);
  _sVector2d uv;
  tc.calcUVOffset(uv, 0.0f);
  EXPECT_EQ(uv.x, 0.125f);
  EXPECT_EQ(uv.y, 0.75f);
}

// Each colour channel's curve sits at the number of animated channels before it.
TEST(CompactRecord, MaterialChannelsTakeTheirCurvesInChannelOrder) {
  const struct {
    uint16_t flags;
    std::vector<int> curveOf;  // per channel alpha .. emission: curve index, -1 stored
  } cases[] = {{0x00, {-1, -1, -1, -1, -1, -1}},
               {0x30, {-1, -1, -1, -1, 0, 1}},
               {0x3F, {0, 1, 2, 3, 4, 5}},
               {0x12, {-1, 0, -1, -1, 1, -1}}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.flags);
    MaterialColorPropertyPrimitive m;
    m._flags = c.flags;
    m._alpha = 0.5f;
    m._diffuseColor = {0.1f, 0.1f, 0.1f};
    m._ambientColor = {0.2f, 0.2f, 0.2f};
    m._specularColor = {0.3f, 0.3f, 0.3f};
    m._constantColor = {0.4f, 0.4f, 0.4f};
    m._emissionColor = {0.5f, 0.5f, 0.5f};
    int curves = 0;
    for (int v : c.curveOf) curves += v >= 0;
    m.setCurveVectorSize(static_cast<unsigned>(curves));
    for (int i = 0; i < curves; ++i) {
      const float v = 10.0f + static_cast<float>(i);
      m.setPrimitiveCurve(static_cast<unsigned>(i), i == 0 && (c.flags & 1) != 0
                                                        ? static_cast<AnimCurvePrimitive*>(compactFloatPlot({v}))
                                                        : constantVec3(v, v, v));
    }
    float alpha = 0.0f;
    m.calcAlpha(alpha, 1.0f);
    EXPECT_EQ(alpha, c.curveOf[0] < 0 ? 0.5f : 10.0f + static_cast<float>(c.curveOf[0]));
    void (MaterialColorPropertyPrimitive::*colours[])(_sVector3d&, float)
        const = {&MaterialColorPropertyPrimitive::calcDiffuseColor, &MaterialColorPropertyPrimitive::calcAmbientColor,
                 &MaterialColorPropertyPrimitive::calcSpecularColor, &MaterialColorPropertyPrimitive::calcConstantColor,
                 &MaterialColorPropertyPrimitive::calcEmissionColor};
    for (int ch = 1; ch < 6; ++ch) {
      _sVector3d colour;
      (m.*colours[ch - 1])(colour, 1.0f);
      const float want = c.curveOf[ch] < 0 ? 0.1f * static_cast<float>(ch) : 10.0f + static_cast<float>(c.curveOf[ch]);
      EXPECT_FLOAT_EQ(colour.x, want) << "channel " << ch;
    }
  }
  // A curve of another width than its channel's is read into room enough: an alpha from a
  // rotation curve takes its first value.
  MaterialColorPropertyPrimitive m;
  m._flags = MaterialColorPropertyPrimitive::kFLAG_ALPHA;
  m.setCurveVectorSize(1);
  m.setPrimitiveCurve(0, constantRotation(0.5f, 0.5f, 0.5f, 0.5f));
  float alpha = 0.0f;
  m.calcAlpha(alpha, 0.0f);
  EXPECT_EQ(alpha, 16383.0f / 32767.0f);
  // The setters give the record back.
  MaterialColorPropertyPrimitive s;
  s.setAlphaAnim(true).setEmissionColorAnim(true).setAmbientColorAnim(true).setAmbientColorAnim(false);
  EXPECT_EQ(s._flags, 0x21);
  s.setDiffuseColorAnim(true).setSpecularColorAnim(true).setConstantColorAnim(true);
  EXPECT_EQ(s._flags, 0x3B);
}

TEST(CompactRecord, TextureOffsetsTakeTheirCurvesInOrder) {
  const struct {
    uint16_t flags;
    float u, v;
  } cases[] = {{0, 0.25f, 0.5f}, {1, 10.0f, 0.5f}, {2, 0.25f, 10.0f}, {3, 10.0f, 11.0f}};
  for (const auto& c : cases) {
    TexturePropertyPrimitive t;
    t._flags = c.flags;
    t._offsetU = 0.25f;
    t._offsetV = 0.5f;
    t.setCurveVectorSize(2);
    t.setPrimitiveCurve(0, compactFloatPlot({10.0f}));
    t.setPrimitiveCurve(1, compactFloatPlot({11.0f}));
    _sVector2d uv;
    t.calcUVOffset(uv, 0.0f);
    EXPECT_EQ(uv.x, c.u) << c.flags;
    EXPECT_EQ(uv.y, c.v) << c.flags;
  }
  TexturePropertyPrimitive t;
  EXPECT_EQ(&t.setHasOffsetUAnim(true).setHasOffsetVAnim(true), &t);
  EXPECT_EQ(t._flags, 3);
  t.setHasOffsetUAnim(false);
  EXPECT_EQ(t._flags, 2);
}

MaterialColorPropertyPrimitive sampleMaterial() {
  MaterialColorPropertyPrimitive m;
  m._name = "paint";
  m._flags = MaterialColorPropertyPrimitive::kFLAG_ALPHA | MaterialColorPropertyPrimitive::kFLAG_SPECULAR;
  m._sameNameIndex = 1;
  m.setCurveVectorSize(2);
  m.setPrimitiveCurve(0, compactFloatCurve({{0, 0.0f}, {10, 1.0f}}));
  m.setPrimitiveCurve(1, constantVec3(0.1f, 0.2f, 0.3f));
  m._alpha = 0.5f;
  m._diffuseColor = {1, 2, 3};
  m._ambientColor = {4, 5, 6};
  m._specularColor = {7, 8, 9};
  m._constantColor = {10, 11, 12};
  m._emissionColor = {13, 14, 15};
  return m;
}

TEST(CompactRecord, MaterialAndTextureRecordsRoundTrip) {
  const MaterialColorPropertyPrimitive m = sampleMaterial();
  const Bytes curves = LE().u32(2).raw(writeValue(m._curveVector[0])).raw(writeValue(m._curveVector[1])).b;
  EXPECT_EQ(writeValue(m), LE().text("paint")
                               .u16(9)
                               .u8(1)
                               .raw(curves)
                               .f32(0.5f)
                               .f32(1)
                               .f32(2)
                               .f32(3)
                               .f32(4)
                               .f32(5)
                               .f32(6)
                               .f32(7)
                               .f32(8)
                               .f32(9)
                               .f32(10)
                               .f32(11)
                               .f32(12)
                               .f32(13)
                               .f32(14)
                               .f32(15)
                               .b);
  for (const bool big : {false, true}) {
    const Bytes bytes = writeValue(m, big);
    MaterialColorPropertyPrimitive back;
    const ReadResult r = readValue(bytes, back, big);
    EXPECT_EQ(r.error, 0);
    EXPECT_EQ(r.left, 0u);
    EXPECT_EQ(writeValue(back, big), bytes);
    float a = 0.0f;
    back.calcAlpha(a, 5.0f);
    EXPECT_EQ(a, 0.5f);
    _sVector3d c;
    back.calcEmissionColor(c, 5.0f);
    expectVector(c, 13, 14, 15);
  }
  TexturePropertyPrimitive t;
  t._name = "scroll";
  t._flags = 2;
  t.setCurveVectorSize(1);
  t.setPrimitiveCurve(0, compactFloatPlot({0.0f, 1.0f}));
  t._offsetU = 0.25f;
  t._offsetV = -1.0f;
  EXPECT_EQ(writeValue(t),
            LE().text("scroll").u16(2).u8(0).u32(1).raw(writeValue(t._curveVector[0])).f32(0.25f).f32(-1.0f).b);
  TexturePropertyPrimitive back;
  EXPECT_EQ(readValue(writeValue(t, true), back, true).error, 0);
  _sVector2d uv;
  back.calcUVOffset(uv, 0.5f);
  EXPECT_EQ(uv.x, 0.25f);
  EXPECT_EQ(uv.y, 0.5f);
  // A curve count the bytes do not hold fails on the bytes, not on memory.
  MaterialColorPropertyPrimitive huge;
  EXPECT_NE(readValue(LE().text("x").u16(0).u8(0).u32(0xFFFFFFF0u).u8(0).u8(0).b, huge).error, 0);
  EXPECT_EQ(huge._curveVector._size, 0);
}

// Streams of library version 1002 knew no constant colour: one more triple stands after the
// specular colour and is dropped; constant and emission read as 0. Written again, the record
// uses today's layout with all five colours.
TEST(CompactRecord, Version1002MaterialLayoutReadsAndIsWrittenInToday) {
  const MaterialColorPropertyPrimitive m = sampleMaterial();
  Bytes old = writeValue(m);
  old.resize(old.size() - 12);  // today's layout less one triple: the older one
  kormelin::System::initializeSystem(0, nullptr);
  {
    kormelin::ObjectDatabase db;
    db.addLibrary(pelu::Libpelu::getLibrary());
    db.setLocalLibraryVersion(pelu::Libpelu::getLibrary(), 1002);
    MaterialColorPropertyPrimitive back;
    const ReadResult r = readValue(old, back, false, &db);
    EXPECT_EQ(r.error, 0);
    EXPECT_EQ(r.left, 0u);
    _sVector3d c;
    back.calcSpecularColor(c, 0.0f);
    expectVector(c, 0.1f, 0.2f, 0.3f);
    expectVector(back._ambientColor, 4, 5, 6);
    expectVector(back._specularColor, 7, 8, 9);
    expectVector(back._constantColor, 0, 0, 0);
    expectVector(back._emissionColor, 0, 0, 0);
    const Bytes today = writeValue(back);
    EXPECT_EQ(today.size(), old.size() + 12);
    MaterialColorPropertyPrimitive again;
    EXPECT_EQ(readValue(today, again).error, 0);
    expectVector(again._specularColor, 7, 8, 9);
    expectVector(again._emissionColor, 0, 0, 0);
    // Read over a record that held colours, the older layout still leaves constant and
    // emission 0.
    MaterialColorPropertyPrimitive over = sampleMaterial();
    EXPECT_EQ(readValue(old, over, false, &db).left, 0u);
    expectVector(over._constantColor, 0, 0, 0);
    expectVector(over._emissionColor, 0, 0, 0);
    // Version 1003 streams, and operators outside a database, read today's layout.
    db.setLocalLibraryVersion(pelu::Libpelu::getLibrary(), 1003);
    MaterialColorPropertyPrimitive current;
    EXPECT_EQ(readValue(writeValue(m), current, false, &db).left, 0u);
    expectVector(current._emissionColor, 13, 14, 15);
  }
  kormelin::System::terminateSystem();
}

// The field kinds of the compact types: abstract, named after the type, in the library, below
// the framework's kinds; at run time the scene-node record's array kind is registered by the
// database schema and the other kinds of the scene-node record, the holder and the curves are
// not.
template <class T>
void expectKinds(const std::string& name, bool arrayAtStart) {
  SCOPED_TRACE(name);
  EXPECT_EQ(kormelin::PrimitiveField<T>::getClassObject(), nullptr);
  EXPECT_EQ(kormelin::ArrayField<T>::getClassObject() != nullptr, arrayAtStart);
  const kormelin::ClassObject* p = kormelin::PrimitiveField<T>::registerClass();
  const kormelin::ClassObject* a = kormelin::ArrayField<T>::registerClass();
  ASSERT_TRUE(p != nullptr && a != nullptr);
  EXPECT_STREQ(p->_pName, ("kormelin::PrimitiveField<" + name + ">").c_str());
  EXPECT_STREQ(a->_pName, ("kormelin::ArrayField<" + name + ">").c_str());
  EXPECT_STREQ(p->_pSuperClass->_pName, "kormelin::PrimitiveFieldAbstract");
  EXPECT_STREQ(a->_pSuperClass->_pName, "kormelin::ArrayFieldAbstract");
  EXPECT_EQ(p->_pOwnerLibrary, pelu::Libpelu::getLibrary());
  EXPECT_EQ(a->_pOwnerLibrary, pelu::Libpelu::getLibrary());
  EXPECT_FALSE(p->isConcrete());
  EXPECT_FALSE(a->isConcrete());
  EXPECT_EQ(p->_create(), nullptr);
  EXPECT_EQ(a->_create(), nullptr);
  EXPECT_EQ(kormelin::PrimitiveField<T>::registerClass(), p);  // once
}

class CompactRecordKinds : public AnimFramework {};

TEST_F(CompactRecordKinds, TheTwentyFourKindsOfTheCompactTypes) {
  expectKinds<SceneNodePropertyPrimitive>("pelu::SceneNodePropertyPrimitive", true);
  expectKinds<MaterialColorPropertyPrimitive>("pelu::MaterialColorPropertyPrimitive", true);
  expectKinds<TexturePropertyPrimitive>("pelu::TexturePropertyPrimitive", true);
  expectKinds<pelu::AnimCurveDelegater>("pelu::AnimCurveDelegater", false);
#define EXPECT_CURVE_KINDS_(ID, T) expectKinds<T>(#T, false);
  PELU_COMPACT_CURVE_KINDS(EXPECT_CURVE_KINDS_)
#undef EXPECT_CURVE_KINDS_
  // The storage of a record or curve is framed by the stream; the key kinds are 9 and 7 bytes.
  EXPECT_EQ(kormelin::FieldType<SceneNodePropertyPrimitive>::kStoredSize, 0);
  EXPECT_EQ(kormelin::FieldType<pelu::AnimSplineKey>::kStoredSize, 9);
  EXPECT_EQ(kormelin::FieldType<pelu::AnimSplineKeyShort>::kStoredSize, 7);
  EXPECT_EQ(kormelin::FieldType<pelu::AnimSplineKey::KEY_ATTRIBUTE>::kStoredSize, 4);
  const kormelin::ClassObject* keys = kormelin::PrimitiveField<pelu::AnimSplineKey::KEY_ATTRIBUTE>::registerClass();
  ASSERT_NE(keys, nullptr);
  EXPECT_STREQ(keys->_pName, "kormelin::PrimitiveField<pelu::AnimSplineKey::KEY_ATTRIBUTE>");
  EXPECT_STREQ(kormelin::ArrayField<pelu::AnimSplineKey>::getClassObject()->_pName,
               "kormelin::ArrayField<pelu::AnimSplineKey>");
}

}  // namespace
