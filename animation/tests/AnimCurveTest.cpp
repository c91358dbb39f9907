// The curves in every form: the full-form keyed and sampled curves and their compact twins
// evaluated from one table of cases (the key search is one for both), the key constructors and
// stored forms, and the search against a plain segment look-up over many keys.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <random>
#include <string>
#include <vector>

#include "animation/AnimSplineKey.h"
#include "animation/AnimSplineKeyShort.h"
#include "animation/tests/AnimTestSupport.h"

namespace {

using namespace anim_test;
using pelu::AnimSplineKey;
using pelu::AnimSplineKeyShort;

constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();
constexpr uint8_t kSpline = AnimSplineKey::kSPLINE;

class AnimCurve : public AnimFramework {};

// A curve of keys, evaluated both with float and with 16-bit keys (values in [-1, 1]), each in
// the full and the compact form.
struct KeyedCase {
  const char* name;
  std::vector<KeyWords> keys;
  std::vector<std::pair<float, float>> expected;  // frame, value (for the float keys)
  bool shortToo = true;
};

float slope16384() { return tangent(16384); }

std::vector<KeyedCase> keyedCases() {
  const float m = slope16384();
  return {
      {"two keys",
       {{0, 0.0f}, {10, 1.0f}},
       {{0.0f, 0.0f}, {2.5f, 0.15625f}, {5.0f, 0.5f}, {10.0f, 1.0f}, {10.5f, 0.5f}}},
      {"before the first key and NaN give the first key",
       {{5, 0.25f}, {10, 0.75f}},
       {{4.0f, 0.25f}, {-1.0f, 0.25f}, {-1e30f, 0.25f}, {kNaN, 0.25f}, {5.0f, 0.25f}, {10.0f, 0.75f}}},
      {"constant key holds up to the next",
       {{0, 0.0f, 0, AnimSplineKey::kCONSTANT}, {10, 1.0f}},
       {{0.0f, 0.0f}, {2.5f, 0.0f}, {9.99f, 0.0f}, {10.0f, 1.0f}}},
      {"constant and reverse slope is a spline with its tangent reversed",
       {{0, 0.0f, 16384, AnimSplineKey::kCONSTANT | AnimSplineKey::kREVERSE_SLOPE}, {10, 1.0f}},
       {{5.0f, hermite(0.0f, 1.0f, 10.0f, 0.5f, -m, 0.0f)}, {2.0f, hermite(0.0f, 1.0f, 10.0f, 0.2f, -m, 0.0f)}}},
      {"reverse slope starts its segment reversed",
       {{0, 0.0f, 16384, AnimSplineKey::kREVERSE_SLOPE}, {10, 1.0f}},
       {{5.0f, hermite(0.0f, 1.0f, 10.0f, 0.5f, -m, 0.0f)}}},
      {"reverse slope of a segment's start leaves its end's tangent as it is",
       {{0, 0.0f, 16384, AnimSplineKey::kREVERSE_SLOPE}, {10, 1.0f, 8000}},
       {{5.0f, hermite(0.0f, 1.0f, 10.0f, 0.5f, -m, tangent(8000))},
        {2.5f, hermite(0.0f, 1.0f, 10.0f, 0.25f, -m, tangent(8000))}}},
      {"reverse slope ends the previous segment unreversed",
       {{0, 0.0f}, {10, 1.0f, 16384, AnimSplineKey::kREVERSE_SLOPE}},
       {{5.0f, hermite(0.0f, 1.0f, 10.0f, 0.5f, 0.0f, m)}, {7.5f, hermite(0.0f, 1.0f, 10.0f, 0.75f, 0.0f, m)}}},
      {"attributes 1, 2 and 16 evaluate as a spline",
       {{0, 0.0f, 16384, AnimSplineKey::kSPLINE | AnimSplineKey::kDEFAULT | AnimSplineKey::kPOINT}, {10, 1.0f}},
       {{5.0f, hermite(0.0f, 1.0f, 10.0f, 0.5f, m, 0.0f)}}},
      {"three keys: a key's frame gives its value, past the last the segment back to the first",
       {{0, 0.25f, 3000}, {10, 0.5f, -2000}, {20, -0.5f, 1000}},
       {{5.0f, hermite(0.25f, 0.5f, 10.0f, 0.5f, tangent(3000), tangent(-2000))},
        {10.0f, 0.5f},
        {15.0f, hermite(0.5f, -0.5f, 10.0f, 0.5f, tangent(-2000), tangent(1000))},
        {20.0f, -0.5f},
        {20.5f, hermite(-0.5f, 0.25f, 1.0f, 0.5f, tangent(1000), tangent(3000))},
        {25.0f, hermite(-0.5f, 0.25f, 1.0f, 5.0f, tangent(1000), tangent(3000))}}},
      {"keys at 0 and 30", {{0, 0.0f}, {30, 1.0f}}, {{30.0f, 1.0f}, {31.0f, 0.0f}, {30.5f, 0.5f}, {15.0f, 0.5f}}},
      {"one key gives its value everywhere",
       {{7, 0.75f}},
       {{0.0f, 0.75f}, {7.0f, 0.75f}, {100.0f, 0.75f}, {kNaN, 0.75f}}},
      {"no key gives 0", {}, {{0.0f, 0.0f}, {3.0f, 0.0f}, {kNaN, 0.0f}}},
      // The float nearest pi/2 lies above it: slope words of +-32767 give tangents of -+2.29e7.
      {"vertical slopes come out with the opposite sign",
       {{0, 0.0f, 32767}, {10, 0.0f, -32767}},
       {{5.0f, hermite(0.0f, 0.0f, 10.0f, 0.5f, tangent(32767), tangent(-32767))}},
       false},
  };
}

// Relative tolerance 1e-6 for float keys (the library and the oracle write the cubic two ways),
// and the 16-bit code's step for 16-bit keys.
void expectValue(float got, float want, float tolerance, const std::string& what) {
  if (std::isnan(want)) {
    EXPECT_TRUE(std::isnan(got)) << what;
    return;
  }
  EXPECT_NEAR(got, want, tolerance * std::max(1.0f, std::fabs(want))) << what;
}

TEST_F(AnimCurve, KeyedCurvesOfBothKeyTypesInBothForms) {
  for (const KeyedCase& c : keyedCases()) {
    SCOPED_TRACE(c.name);
    pelu::AnimCurveFloat* full = fullFloatCurve(c.keys);
    pelu::AnimCurveFloatPrimitive* compact = compactFloatCurve(c.keys);
    pelu::AnimCurveShort* fullShort = fullShortCurve(c.keys);
    pelu::AnimCurveShortPrimitive* compactShort = compactShortCurve(c.keys);
    for (const auto& [frame, want] : c.expected) {
      const std::string at = "frame " + std::to_string(frame);
      expectValue(full->calcValue(frame), want, 1e-6f, at + " full float");
      float out = 0.0f;
      compact->calcValue(frame, &out);
      EXPECT_EQ(out, full->calcValue(frame)) << at << " compact float";
      if (!c.shortToo) continue;
      expectValue(fullShort->calcValue(frame), want, 1e-4f, at + " full 16-bit");
      compactShort->calcValue(frame, &out);
      EXPECT_EQ(out, fullShort->calcValue(frame)) << at << " compact 16-bit";
    }
    full->unlink();
    fullShort->unlink();
    compact->release();
    compactShort->release();
  }
}

// A key's own frame gives its stored value exactly (decoded for 16-bit keys).
TEST_F(AnimCurve, KeyFramesGiveTheStoredValueExactly) {
  const std::vector<KeyWords> keys = {{0, 0.3f, 1200}, {4, -0.7f, -900}, {9, 0.11f, 32000}, {30, 0.9f}};
  pelu::AnimCurveFloat* f = fullFloatCurve(keys);
  pelu::AnimCurveShort* s = fullShortCurve(keys);
  for (const KeyWords& k : keys) {
    EXPECT_EQ(f->calcValue(k.frame), k.value) << k.frame;
    EXPECT_EQ(s->calcValue(k.frame), static_cast<float>(shortKey(k).value) / 32767.0f) << k.frame;
  }
  f->unlink();
  s->unlink();
}

// Sampled curves: linear between whole frames, the last sample toward the first, the sample
// index kept in [0, n].
TEST_F(AnimCurve, SampledCurvesInBothForms) {
  const struct {
    const char* name;
    std::vector<float> samples;
    std::vector<std::pair<float, float>> expected;
  } cases[] = {
      {"0, 10, 20",
       {0.0f, 10.0f, 20.0f},
       {{0.5f, 5.0f},
        {2.0f, 20.0f},
        {2.5f, 10.0f},
        {3.0f, 0.0f},
        {1.0f, 10.0f},
        {-0.5f, 0.0f},
        {-7.0f, 0.0f},
        {3.5f, 0.0f},
        {1000.0f, 0.0f},
        {1e30f, 0.0f},
        {std::numeric_limits<float>::infinity(), 0.0f},
        {-std::numeric_limits<float>::infinity(), 0.0f},
        {kNaN, 0.0f}}},
      {"a, b, c, d",
       {2.0f, 3.0f, 5.0f, 7.0f},
       {{1.0f, 3.0f}, {1.25f, 0.75f * 3.0f + 0.25f * 5.0f}, {3.5f, 0.5f * 7.0f + 0.5f * 2.0f}, {4.0f, 2.0f}}},
      {"one sample", {4.0f}, {{0.0f, 4.0f}, {0.5f, 4.0f}, {1.0f, 4.0f}}},
      {"no sample", {}, {{0.0f, 0.0f}, {1.5f, 0.0f}}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    pelu::AnimCurveFloatPlot* full = fullFloatPlot(c.samples);
    pelu::AnimCurveFloatPlotPrimitive* compact = compactFloatPlot(c.samples);
    for (const auto& [frame, want] : c.expected) {
      EXPECT_FLOAT_EQ(full->calcValue(frame), want) << frame;
      float out = -1.0f;
      compact->calcValue(frame, &out);
      EXPECT_EQ(out, full->calcValue(frame)) << frame;
    }
    full->unlink();
    compact->release();
  }
  const struct {
    std::vector<short> samples;
    float frame;
    float want;
  } shorts[] = {{{0, 32767}, 0.5f, 0.5f},
                {{-32768}, 0.0f, -32768.0f / 32767.0f},
                {{32767, -32767}, 0.5f, 0.0f},
                {{32767, -32767}, 1.0f, -1.0f},
                {{32767, -32767}, 2.0f, 1.0f}};
  for (const auto& c : shorts) {
    pelu::AnimCurveShortPlot* full = fullShortPlot(c.samples);
    pelu::AnimCurveShortPlotPrimitive* compact =
        compactShortPlot(std::vector<int16_t>(c.samples.begin(), c.samples.end()));
    EXPECT_FLOAT_EQ(full->calcValue(c.frame), c.want) << c.frame;
    float out = 0.0f;
    compact->calcValue(c.frame, &out);
    EXPECT_EQ(out, full->calcValue(c.frame)) << c.frame;
    full->unlink();
    compact->release();
  }
  EXPECT_FLOAT_EQ(-32768.0f / 32767.0f, -1.0000305f);
}

// The key constructors code tangent and value as the stored words do.
TEST(AnimCurveKeys, ConstructorsCodeTangentsAndValues) {
  const AnimSplineKey f(12, 2.5f, 1.0f, AnimSplineKey::kREVERSE_SLOPE);
  EXPECT_EQ(f.frame, 12);
  EXPECT_EQ(f.value, 2.5f);
  EXPECT_EQ(f.slope, 16383);
  EXPECT_EQ(f.attribute, 4);
  const AnimSplineKeyShort s(7, 0.5f, 1.0f, AnimSplineKey::kSPLINE);
  EXPECT_EQ(s.value, 16383);
  EXPECT_EQ(s.slope, 16383);
  EXPECT_EQ(s.frame, 7);
  EXPECT_EQ(s.attribute, 1);
  EXPECT_EQ(AnimSplineKey(0, 0.0f, -1.0f, AnimSplineKey::kSPLINE).slope, -16383);
  EXPECT_EQ(AnimSplineKey(0, 0.0f, 0.0f, AnimSplineKey::kSPLINE).slope, 0);
  // Out of their ranges (and NaN) the codes saturate rather than wrap.
  EXPECT_EQ(AnimSplineKeyShort(0, 3.0f, 0.0f, AnimSplineKey::kSPLINE).value, 32767);
  EXPECT_EQ(AnimSplineKeyShort(0, -3.0f, 0.0f, AnimSplineKey::kSPLINE).value, -32768);
  EXPECT_EQ(AnimSplineKeyShort(0, kNaN, kNaN, AnimSplineKey::kSPLINE).value, 0);
  EXPECT_EQ(AnimSplineKeyShort(0, 0.0f, kNaN, AnimSplineKey::kSPLINE).slope, 0);
  EXPECT_GT(AnimSplineKey(0, 0.0f, 1e30f, AnimSplineKey::kSPLINE).slope, 32760);
  // The float nearest pi/2 lies above it: +-32767 decode to tangents of about -+2.29e7.
  EXPECT_LT(tangent(32767), -2.2e7f);
  EXPECT_GT(tangent(32767), -2.4e7f);
  EXPECT_GT(tangent(-32767), 2.2e7f);
}

// 9 and 7 bytes, frame first, then value, slope, attribute; an attribute alone as 32 bits.
TEST(AnimCurveKeys, StoredFormsInBothByteOrders) {
  AnimSplineKey f;
  f.frame = 0x0102;
  f.value = 1.0f;
  f.slope = -2;
  f.attribute = 0x0C;
  EXPECT_EQ(writeValue(f), (Bytes{0x02, 0x01, 0x00, 0x00, 0x80, 0x3F, 0xFE, 0xFF, 0x0C}));
  EXPECT_EQ(writeValue(f, true), (Bytes{0x01, 0x02, 0x3F, 0x80, 0x00, 0x00, 0xFF, 0xFE, 0x0C}));
  AnimSplineKeyShort s;
  s.frame = 3;
  s.value = -32768;
  s.slope = 0x1234;
  s.attribute = 1;
  EXPECT_EQ(writeValue(s), (Bytes{0x03, 0x00, 0x00, 0x80, 0x34, 0x12, 0x01}));
  EXPECT_EQ(writeValue(s, true), (Bytes{0x00, 0x03, 0x80, 0x00, 0x12, 0x34, 0x01}));
  for (bool big : {false, true}) {
    AnimSplineKey fb;
    EXPECT_EQ(readValue(writeValue(f, big), fb, big).error, 0);
    EXPECT_EQ(fb.frame, f.frame);
    EXPECT_EQ(fb.value, f.value);
    EXPECT_EQ(fb.slope, f.slope);
    EXPECT_EQ(fb.attribute, f.attribute);
    AnimSplineKeyShort sb;
    EXPECT_EQ(readValue(writeValue(s, big), sb, big).error, 0);
    EXPECT_EQ(sb.value, s.value);
    EXPECT_EQ(sb.slope, s.slope);
  }
  const AnimSplineKey::KEY_ATTRIBUTE a = AnimSplineKey::kPOINT;
  EXPECT_EQ(writeValue(a), (Bytes{0x10, 0x00, 0x00, 0x00}));
  AnimSplineKey::KEY_ATTRIBUTE back = AnimSplineKey::kSPLINE;
  EXPECT_EQ(readValue(Bytes{0x08, 0, 0, 0}, back).error, 0);
  EXPECT_EQ(back, AnimSplineKey::kCONSTANT);
  // A short key stream is a short read, not a key.
  AnimSplineKey cut;
  EXPECT_NE(readValue(Bytes{0x02, 0x01, 0x00}, cut).error, 0);
  // The name table: five pairs and its end.
  const kormelin::EnumTag* t = pelu::__enumAnimSplineKey__KEY_ATTRIBUTE;
  const std::pair<int, const char*> names[] = {
      {1, "kSPLINE"}, {2, "kDEFAULT"}, {4, "kREVERSE_SLOPE"}, {8, "kCONSTANT"}, {16, "kPOINT"}};
  for (int i = 0; i < 5; ++i) {
    EXPECT_EQ(t[i].value, names[i].first);
    EXPECT_STREQ(t[i].name, names[i].second);
  }
  EXPECT_EQ(t[5].name, nullptr);
}

// The halving search against std::upper_bound over sorted keys, at frames between, on and
// beyond the keys; and over unsorted keys (a damaged stream) it still ends.
TEST_F(AnimCurve, SearchFindsTheSegmentAPlainLookUpFinds) {
  std::mt19937 random(20240611u);
  for (int round = 0; round < 20; ++round) {
    const int n = 2 + round * 7;
    std::vector<KeyWords> words;
    uint16_t frame = static_cast<uint16_t>(random() % 5);
    for (int i = 0; i < n; ++i) {
      words.push_back({frame, static_cast<float>(random() % 2001) / 1000.0f - 1.0f,
                       static_cast<int16_t>(static_cast<int>(random() % 40001) - 20000)});
      frame = static_cast<uint16_t>(frame + 1 + random() % 9);
    }
    pelu::AnimCurveFloat* curve = fullFloatCurve(words);
    const std::vector<AnimSplineKey> keys = floatKeys(words);
    const float last = keys.back().frame;
    for (float x = keys.front().frame; x <= last + 0.9f; x += 0.37f) {
      // The segment: the last key at or before x, except that x on the last key ends the
      // segment before it; beyond the last key the segment back to the first.
      auto it = std::upper_bound(keys.begin(), keys.end(), x,
                                 [](float v, const AnimSplineKey& k) { return v < static_cast<float>(k.frame); });
      size_t k = static_cast<size_t>(it - keys.begin()) - 1;
      if (k == keys.size() - 1 && x == last) k = keys.size() - 2;
      const AnimSplineKey& next = k + 1 < keys.size() ? keys[k + 1] : keys[0];
      EXPECT_EQ(curve->calcValue(x), keys[k].calcValue(x, next)) << "keys " << n << " frame " << x;
    }
    curve->unlink();
  }
  std::vector<KeyWords> unsorted;
  for (int i = 0; i < 50; ++i) unsorted.push_back({static_cast<uint16_t>(random() % 100), 0.5f});
  unsorted[0].frame = 0;
  pelu::AnimCurveFloat* curve = fullFloatCurve(unsorted);
  for (float x = -2.0f; x < 110.0f; x += 0.5f) (void)curve->calcValue(x);
  curve->unlink();
}

// The full-form search takes the key count as 16 bits: 65537 keys are searched as one.
template <class CURVE>
void expectKeyCountTakenAs16Bits() {
  CURVE* curve = make<CURVE>();
  curve->_vecKeys.setArraySize(65537);
  for (int32_t i = 0; i < curve->_vecKeys._size; ++i) {
    curve->_vecKeys[i].frame = static_cast<uint16_t>(i);
    curve->_vecKeys[i].value = static_cast<decltype(curve->_vecKeys[i].value)>(i % 2 == 0 ? 100 : 200);
  }
  EXPECT_EQ(curve->calcValue(41.0f), curve->_vecKeys[0].decoded());  // one key: key 0's value
  curve->unlink();
}

TEST_F(AnimCurve, KeyCountIsTakenAs16Bits) {
  expectKeyCountTakenAs16Bits<pelu::AnimCurveFloat>();
  expectKeyCountTakenAs16Bits<pelu::AnimCurveShort>();
}

}  // namespace
