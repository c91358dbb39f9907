// The compact curves: the stored form of every kind through the holder (byte-exact round trips
// in both byte orders), the identifiers that hold nothing, the key search over packed ranges and
// its wrap, the sampled blend, the compounds, refused ranges, and sharing between holders.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "animation/AnimCurveDelegater.h"
#include "animation/tests/AnimTestSupport.h"

namespace {

using namespace anim_test;
using pelu::AnimCurveDelegater;
using pelu::AnimCurvePrimitive;

// One curve of each kind, with keys of every attribute and a fractional slope.
std::vector<std::function<AnimCurvePrimitive*()>> oneOfEachKind() {
  // Frames rise from 0 to 20 with uneven gaps of 4, 5 and 11. The slopes include 32767, the
  // largest a signed 16-bit field holds, so a narrowed or sign-confused field would not survive
  // the round trip.
  const std::vector<KeyWords> keys = {
      {0, 0.25f, 1200, 1}, {4, -0.5f, -900, 4}, {9, 0.75f, 0, 8}, {20, 1.0f, 32767, 16}};
  // The order matters: the maker at index i has to build the kind whose type identifier is i + 1.
  // The round-trip test compares both getTypeID and the first stored byte with that number, and
  // CutBodiesFail uses it to name the kind in its messages.
  return {
      [=] { return compactFloatCurve(keys); },
      [] {
        return compactFloatPlot({0.5f, -1.5f, 3.25f});
      },
      [=] { return compactShortCurve(keys); },
      [] {
        // Both ends of the 16-bit range are among the samples, so sign handling is covered in
        // either byte order.
        return compactShortPlot({-32768, 0, 32767, 100});
      },
      [=] {
        auto* c = new pelu::AnimCurveVec3Primitive;
        const auto k = floatKeys(keys);
        // The three ranges have different lengths (3, 2 and 4 keys) and y starts one key later, so
        // swapped or shifted ranges give other bytes and other values. The curve outlives k, so
        // this relies on set keeping keys of its own.
        EXPECT_TRUE(c->set(k.data(), 3, k.data() + 1, 2, k.data(), 4));
        return c;
      },
      [=] {
        auto* c = new pelu::AnimCurveVec3Compound;
        // Keyed and sampled components are mixed on purpose, since each component is stored with
        // its own kind. The compound takes over the reference passed in, which is why the
        // components are not released here.
        EXPECT_TRUE(c->setComponent(0, compactFloatCurve(keys)));
        EXPECT_TRUE(c->setComponent(1, compactFloatPlot({1.0f, 2.0f})));
        EXPECT_TRUE(c->setComponent(2, compactFloatCurve({{2, 5.0f}, {6, 7.0f}})));
        return c;
      },
      [=] {
        auto* c = new pelu::AnimCurveQuaternionPrimitive;
        const auto k = shortKeys(keys);
        // The lengths 2, 3, 2 and 4 add up to 11 keys. Only the first three counts are stored; the
        // length of w follows from the total.
        EXPECT_TRUE(c->set(k.data(), 2, k.data(), 3, k.data() + 2, 2, k.data(), 4));
        return c;
      },
      [=] {
        auto* c = new pelu::AnimCurveQuaternionCompound;
        EXPECT_TRUE(c->setComponent(0, compactShortPlot({0, 32767})));
        EXPECT_TRUE(c->setComponent(1, compactShortCurve(keys)));
        EXPECT_TRUE(c->setComponent(2, compactShortPlot({-100})));
        EXPECT_TRUE(c->setComponent(3, compactShortCurve({{0, 1.0f}, {30, -1.0f}})));
        return c;
      },
  };
}

// Evaluates any kind into a buffer of the greatest width and returns as many values as the kind
// gives. The slots start at -9, a value the expected results here do not contain, so a component
// the curve failed to write shows up in the comparison.
std::vector<float> valuesAt(const AnimCurvePrimitive& c, float frame) {
  float v[AnimCurvePrimitive::kMaxValueCount] = {-9.0f, -9.0f, -9.0f, -9.0f};
  c.calcValue(frame, v);
  return std::vector<float>(v, v + AnimCurvePrimitive::valueCountOf(c.getTypeID()));
}

// Each curve is written, read into an empty holder and written again. Equal bytes show that
// nothing stored was lost, and equal values show that the curve read back also evaluates alike.
TEST(CompactCurve, EveryKindRoundTripsByteExactInBothOrders) {
  const auto makers = oneOfEachKind();
  ASSERT_EQ(makers.size(), 8u);
  for (size_t kind = 0; kind < makers.size(); ++kind) {
    SCOPED_TRACE(kind + 1);
    // The holder takes over the reference the maker returns, so the curve goes away with the
    // holder at the end of each pass.
    AnimCurveDelegater holder(makers[kind]());
    ASSERT_EQ(holder.get()->getTypeID(), static_cast<int>(kind + 1));
    for (const bool big : {false, true}) {
      const Bytes bytes = writeValue(holder, big);
      ASSERT_FALSE(bytes.empty());
      EXPECT_EQ(bytes[0], kind + 1);
      AnimCurveDelegater back;
      const ReadResult r = readValue(bytes, back, big);
      EXPECT_EQ(r.error, 0);
      EXPECT_EQ(r.left, 0u);
      ASSERT_NE(back.get(), nullptr);
      EXPECT_EQ(back.get()->getTypeID(), static_cast<int>(kind + 1));
      EXPECT_EQ(writeValue(back, big), bytes);
      // The frames cover a time before the start, whole and fractional frames inside, the last key
      // at 20, and times past the end where keyed curves wrap. Equality is exact because both
      // curves compute from the same stored numbers.
      for (const float frame : {-1.0f, 0.0f, 0.5f, 3.0f, 4.0f, 9.5f, 20.0f, 21.0f, 40.0f}) {
        EXPECT_EQ(valuesAt(*back.get(), frame), valuesAt(*holder.get(), frame)) << frame;
      }
    }
  }
}

// The bodies as the format gives them, little-endian.
TEST(CompactCurve, BodiesAreLaidOutAsStored) {
  {
    // Frame 0x0102 has two different bytes, so the expected 02 01 shows the byte order. The slope
    // is stored as the plain signed number -2, not as a converted tangent.
    AnimCurveDelegater holder(compactFloatCurve({{0x0102, 1.0f, -2, 0x0C}}));
    EXPECT_EQ(writeValue(holder), LE().u8(1).u16(1).u16(0x0102).f32(1.0f).s16(-2).u8(0x0C).b);
  }
  {
    AnimCurveDelegater holder(compactShortPlot({-2, 3}));
    EXPECT_EQ(writeValue(holder), LE().u8(4).u16(2).s16(-2).s16(3).b);
  }
  {
    auto* c = new pelu::AnimCurveVec3Primitive;
    const auto k = floatKeys({{1, 2.0f}, {3, 4.0f}});
    // An empty middle range: y starts at key 1 and z also starts at key 1, with 2 keys in all.
    // Equal starts are how an empty y is stored.
    ASSERT_TRUE(c->set(k.data(), 1, nullptr, 0, k.data() + 1, 1));
    AnimCurveDelegater holder(c);
    EXPECT_EQ(writeValue(holder),
              LE().u8(5).u16(1).u16(1).u16(2).u16(1).f32(2.0f).s16(0).u8(1).u16(3).f32(4.0f).s16(0).u8(1).b);
  }
  {
    auto* c = new pelu::AnimCurveQuaternionPrimitive;
    const auto k = shortKeys({{1, 0.5f}});
    ASSERT_TRUE(c->set(k.data(), 1, k.data(), 1, nullptr, 0, k.data(), 1));
    AnimCurveDelegater holder(c);
    // Ten bits per count, x lowest: x = 1, y = 1, z = 0. The count of w has no bits of its own; it
    // is what remains of the total, 3 - (1 + 1 + 0) = 1. The value 0.5 is stored as 16383, because
    // 0.5 * 32767 = 16383.5 is cut, not rounded.
    const uint32_t counts = 1 | 1 << 10;
    EXPECT_EQ(writeValue(holder), LE().u8(7)
                                      .u32(counts)
                                      .u16(3)
                                      .u16(1)
                                      .s16(16383)
                                      .s16(0)
                                      .u8(1)
                                      .u16(1)
                                      .s16(16383)
                                      .s16(0)
                                      .u8(1)
                                      .u16(1)
                                      .s16(16383)
                                      .s16(0)
                                      .u8(1)
                                      .b);
  }
  {
    auto* c = new pelu::AnimCurveVec3Compound;
    ASSERT_TRUE(c->setComponent(0, compactFloatPlot({1.0f})));
    ASSERT_TRUE(c->setComponent(2, compactFloatCurve({{2, 3.0f}})));
    AnimCurveDelegater holder(c);
    // A missing component is written as an empty sampled one.
    EXPECT_EQ(writeValue(holder),
              LE().u8(6).u8(2).u16(1).f32(1.0f).u8(2).u16(0).u8(1).u16(1).u16(2).f32(3.0f).s16(0).u8(1).b);
  }
}

TEST(CompactCurve, IdentifiersZeroAndAboveEightHoldNothingAndConsumeOneByte) {
  AnimCurveDelegater empty;
  EXPECT_EQ(writeValue(empty), Bytes{0});
  for (const unsigned id : {0u, 9u, 200u, 255u}) {
    SCOPED_TRACE(id);
    AnimCurveDelegater holder;
    // Four of the five bytes must be left: without a kind there is no body to read, so the bytes
    // after the identifier belong to whatever comes next in the stream.
    const ReadResult r = readValue(Bytes{static_cast<unsigned char>(id), 1, 0, 0, 0}, holder);
    EXPECT_EQ(r.error, 0);
    EXPECT_EQ(r.left, 4u);
    EXPECT_TRUE(holder.isEmpty());
    // A holder that holds a curve keeps it.
    AnimCurveDelegater full(compactFloatPlot({1.0f}));
    const AnimCurvePrimitive* before = full.get();
    EXPECT_EQ(readValue(Bytes{static_cast<unsigned char>(id)}, full).error, 0);
    EXPECT_EQ(full.get(), before);
  }
}

// A holder read again lets go of what it held rather than losing it.
TEST(CompactCurve, ReadingIntoAFullHolderReleasesItsCurve) {
  AnimCurvePrimitive* old = compactFloatPlot({1.0f});
  old->addReference();  // the test's own
  // The holder adopts the creator's reference without adding one, so the count is 2 here: the
  // holder's and the test's. After the second read only the test's is left, and old can still be
  // inspected until it is released.
  AnimCurveDelegater holder(old);
  EXPECT_EQ(old->getReferenceCount(), 2);
  const Bytes next = writeValue(AnimCurveDelegater(compactFloatPlot({5.0f})));
  EXPECT_EQ(readValue(next, holder).error, 0);
  EXPECT_EQ(old->getReferenceCount(), 1);
  EXPECT_EQ(valuesAt(*holder.get(), 0.0f), std::vector<float>{5.0f});
  old->release();
}

TEST(CompactCurve, KeyedSearchAndTheWrapAfterTheLastKey) {
  const std::vector<KeyWords> words = {{0, 0.2f, 500}, {10, 0.6f, -700}, {20, -0.4f, 300}};
  auto* c = compactFloatCurve(words);
  const float m0 = tangent(500), m1 = tangent(-700), m2 = tangent(300);
  // Frame 5 lies between keys 0 and 10, so the blend runs at t = 5 / 10 = 0.5 over a length of 10.
  // On a key, as at frame 10, the stored value must come back exactly.
  EXPECT_FLOAT_EQ(c->calcValue(5.0f), hermite(0.2f, 0.6f, 10, 0.5f, m0, m1));
  EXPECT_EQ(c->calcValue(10.0f), 0.6f);
  EXPECT_FLOAT_EQ(c->calcValue(12.5f), hermite(0.6f, -0.4f, 10, 0.25f, m1, m2));
  EXPECT_EQ(c->calcValue(20.0f), -0.4f);
  // Past the last key the curve runs back to the first key over a segment of length 1. The time on
  // it is not limited to 0..1: frame 25 gives t = 25 - 20 = 5, so the spline is evaluated far
  // beyond its end.
  EXPECT_FLOAT_EQ(c->calcValue(25.0f), hermite(-0.4f, 0.2f, 1, 5.0f, m2, m0));
  c->release();
  auto* two = compactFloatCurve({{0, 0.0f}, {30, 1.0f}});
  EXPECT_EQ(two->calcValue(30.0f), 1.0f);
  // With flat slopes the wrap segment is easy to follow: t = 0.5 lies halfway from 1 to 0, and at
  // frame 31, t = 1 reaches the first key's value 0.
  EXPECT_FLOAT_EQ(two->calcValue(30.5f), 0.5f);
  EXPECT_FLOAT_EQ(two->calcValue(31.0f), 0.0f);
  two->release();
}

// Components of packed curves are curves of their own ranges: each wraps to its own first key.
TEST(CompactCurve, PackedRangesAreSearchedAsCurvesOfTheirOwn) {
  // Ten keys at frames 0, 4, ... 36, each with its own value and slope, so a search that strays
  // into a neighbouring range gives a different result.
  std::vector<KeyWords> words;
  for (int i = 0; i < 10; ++i) {
    words.push_back(
        {static_cast<uint16_t>(i * 4), static_cast<float>(i) / 10.0f - 0.4f, static_cast<int16_t>(i * 1000 - 4000)});
  }
  const std::vector<pelu::AnimSplineKey> f = floatKeys(words);
  auto* vec3 = new pelu::AnimCurveVec3Primitive;
  // The starts are running sums of the lengths: x has 3 keys, so y starts at 3; y has 2, so z
  // starts at 3 + 2 = 5; z has 4, which makes 9 keys in all.
  ASSERT_TRUE(vec3->set(f.data(), 3, f.data() + 3, 2, f.data() + 5, 4));
  EXPECT_EQ(vec3->_yStart, 3);
  EXPECT_EQ(vec3->_zStart, 5);
  EXPECT_EQ(vec3->_keyCount, 9);
  const std::vector<pelu::AnimSplineKeyShort> s = shortKeys(words);
  auto* quat = new pelu::AnimCurveQuaternionPrimitive;
  ASSERT_TRUE(quat->set(s.data(), 2, s.data() + 2, 2, s.data() + 4, 3, s.data() + 7, 3));
  // Here too w is the remainder: 10 keys less 2 + 2 + 3 leaves the last 3.
  EXPECT_EQ(quat->_keyCounts, 2u | 2u << 10 | 3u << 20);
  EXPECT_EQ(quat->_keyCount, 10);
  // Half-open index pairs into words, matching the lengths passed to set above. They have to be
  // changed together.
  const std::pair<int, int> vecRanges[] = {{0, 3}, {3, 5}, {5, 9}};
  const std::pair<int, int> quatRanges[] = {{0, 2}, {2, 4}, {4, 7}, {7, 10}};
  // A step of 0.75 is exact in a float, so the loop lands on whole frames as well as between them.
  // It starts before the first key and ends at 39.5, past the last key of each range.
  for (float frame = -1.0f; frame < 40.0f; frame += 0.75f) {
    float v[4];
    vec3->calcValue(frame, v);
    for (int c = 0; c < 3; ++c) {
      auto* alone = compactFloatCurve(
          std::vector<KeyWords>(words.begin() + vecRanges[c].first, words.begin() + vecRanges[c].second));
      EXPECT_EQ(v[c], alone->calcValue(frame)) << "vec3 " << c << " at " << frame;
      alone->release();
    }
    quat->calcValue(frame, v);
    for (int c = 0; c < 4; ++c) {
      auto* alone = compactShortCurve(
          std::vector<KeyWords>(words.begin() + quatRanges[c].first, words.begin() + quatRanges[c].second));
      EXPECT_EQ(v[c], alone->calcValue(frame)) << "quaternion " << c << " at " << frame;
      alone->release();
    }
  }
  // After key 4 (frame 16) y runs back to key 3, its own first.
  const float y = vec3->calcValue(16.5f, 3, 5);
  EXPECT_FLOAT_EQ(y, hermite(f[4].value, f[3].value, 1.0f, 0.5f, tangent(f[4].slope), tangent(f[3].slope)));
  // A range of one key gives it, an empty one 0; ranges are cut to the keys.
  EXPECT_EQ(vec3->calcValue(100.0f, 2, 3), f[2].value);
  EXPECT_EQ(vec3->calcValue(1.0f, 4, 4), 0.0f);
  // The end 500 is cut to the 9 keys, which leaves key 8 alone. In the next call the start is
  // itself past the keys, so the range is empty and gives 0.
  EXPECT_EQ(vec3->calcValue(1.0f, 8, 500), f[8].value);
  EXPECT_EQ(vec3->calcValue(1.0f, 700, 500), 0.0f);
  vec3->release();
  quat->release();
}

// A sample's index is its frame. A fractional frame blends a sample with the next one, and after
// the last sample the next one is the first again.
TEST(CompactCurve, SampledBlendWithinTheCount) {
  auto* c = compactFloatPlot({2.0f, 3.0f, 5.0f, 7.0f});
  EXPECT_EQ(c->calcValue(1.0f), 3.0f);
  EXPECT_FLOAT_EQ(c->calcValue(1.25f), 0.75f * 3.0f + 0.25f * 5.0f);
  // Frame 3.5 is still below the count of 4, so sample 3 blends with sample 0: 0.5 * 7 + 0.5 * 2 =
  // 4.5.
  EXPECT_FLOAT_EQ(c->calcValue(3.5f), 0.5f * 7.0f + 0.5f * 2.0f);
  // Frames outside the samples give the first one unblended, whether just at the count, below 0 or
  // very far past the end.
  EXPECT_EQ(c->calcValue(4.0f), 2.0f);
  EXPECT_EQ(c->calcValue(-0.5f), 2.0f);
  EXPECT_EQ(c->calcValue(1e9f), 2.0f);
  c->release();
  auto* s = compactShortPlot({32767, -32767});
  // Codes are divided by 32767, so 32767 and -32767 become exactly 1 and -1 and their midpoint is
  // exactly 0.
  EXPECT_EQ(s->calcValue(0.5f), 0.0f);
  EXPECT_EQ(s->calcValue(1.0f), -1.0f);
  s->release();
}

// A compound's component kinds come from the stream: 1 keyed, anything else sampled (for a
// quaternion: 3 keyed, anything else sampled).
TEST(CompactCurve, CompoundComponentsTakeTheirKindFromTheStream) {
  // x is kind 1 with a single key of 4, y is kind 2 with a single sample of 5, and z carries the
  // unknown kind 7, whose body must be read as samples.
  const Bytes vec =
      LE().u8(6).u8(1).u16(1).u16(0).f32(4.0f).s16(0).u8(1).u8(2).u16(1).f32(5.0f).u8(7).u16(1).f32(6.0f).b;
  AnimCurveDelegater holder;
  const ReadResult r = readValue(vec, holder);
  EXPECT_EQ(r.error, 0);
  EXPECT_EQ(r.left, 0u);
  const auto* c = static_cast<const pelu::AnimCurveVec3Compound*>(holder.get());
  ASSERT_NE(c, nullptr);
  // The cast above does not check the kind, so this has to hold before _components may be read.
  ASSERT_EQ(c->getTypeID(), 6);
  EXPECT_EQ(c->_components[0]->getTypeID(), 1);
  EXPECT_EQ(c->_components[1]->getTypeID(), 2);
  EXPECT_EQ(c->_components[2]->getTypeID(), 2);
  EXPECT_EQ(valuesAt(*c, 0.0f), (std::vector<float>{4.0f, 5.0f, 6.0f}));
  // Written back, the third component says what it is.
  EXPECT_EQ(writeValue(holder)[1 + 1 + 2 + 9 + 1 + 2 + 4], 2);

  // x is keyed (3) and y sampled (4). z has kind 0 with no samples and must evaluate to 0, and w
  // has kind 9, which is read as samples like 4.
  const Bytes quat = LE().u8(8)
                         .u8(3)
                         .u16(1)
                         .u16(0)
                         .s16(32767)
                         .s16(0)
                         .u8(1)
                         .u8(4)
                         .u16(1)
                         .s16(-32767)
                         .u8(0)
                         .u16(0)
                         .u8(9)
                         .u16(1)
                         .s16(16383)
                         .b;
  AnimCurveDelegater q;
  EXPECT_EQ(readValue(quat, q).error, 0);
  ASSERT_NE(q.get(), nullptr);
  const auto* qc = static_cast<const pelu::AnimCurveQuaternionCompound*>(q.get());
  EXPECT_EQ(qc->_components[0]->getTypeID(), 3);
  EXPECT_EQ(qc->_components[1]->getTypeID(), 4);
  EXPECT_EQ(qc->_components[2]->getTypeID(), 4);
  EXPECT_EQ(qc->_components[3]->getTypeID(), 4);
  EXPECT_EQ(valuesAt(*qc, 0.0f), (std::vector<float>{1.0f, -1.0f, 0.0f, 16383.0f / 32767.0f}));
  // A compound read again lets go of the components it held.
  auto* reread = new pelu::AnimCurveVec3Compound;
  AnimCurvePrimitive* held = compactFloatPlot({1.0f});
  held->addReference();  // the test's own
  ASSERT_TRUE(reread->setComponent(1, held));
  // The first byte is skipped because the identifier is read by the holder; a curve read directly
  // expects only its body.
  EXPECT_EQ(readValue(Bytes(vec.begin() + 1, vec.end()), *reread).error, 0);
  EXPECT_EQ(held->getReferenceCount(), 1);
  EXPECT_EQ(valuesAt(*reread, 0.0f), (std::vector<float>{4.0f, 5.0f, 6.0f}));
  held->release();
  reread->release();
  // Only the component kinds of their own sort are taken by a compound built in memory.
  pelu::AnimCurveVec3Compound built;
  AnimCurvePrimitive* wrong = compactShortPlot({1});
  EXPECT_FALSE(built.setComponent(0, wrong));
  AnimCurvePrimitive* right = compactFloatPlot({1.0f});
  // A refused component stays with the caller: right can be offered again on the next line, and
  // wrong is released by the test. Once accepted, right belongs to the compound and must not be
  // released here.
  EXPECT_FALSE(built.setComponent(3, right));  // there are three
  EXPECT_TRUE(built.setComponent(2, right));
  wrong->release();
}

// A stored count of zero is not an error and does not clear the curve: the two keys stay and still
// evaluate. A curve that never held samples stays at count 0 with a null array.
TEST(CompactCurve, ACountOfZeroKeepsWhatTheCurveHeld) {
  auto* c = compactFloatCurve({{0, 1.0f}, {10, 2.0f}});
  EXPECT_EQ(readValue(LE().u16(0).b, *c).error, 0);
  EXPECT_EQ(c->_keyCount, 2);
  EXPECT_EQ(c->calcValue(10.0f), 2.0f);
  c->release();
  pelu::AnimCurveShortPlotPrimitive fresh;
  EXPECT_EQ(readValue(LE().u16(0).b, fresh).error, 0);
  EXPECT_EQ(fresh._valCount, 0);
  EXPECT_EQ(fresh._vals, nullptr);
}

// Ranges that would be searched past the keys are refused as damaged.
TEST(CompactCurve, PackedRangesPastTheKeysAreRefused) {
  const auto key = [](LE& le, uint16_t frame) { le.u16(frame).f32(0.5f).s16(0).u8(1); };
  // A body is accepted when yStart <= zStart <= count. Equal numbers are fine and mean an empty
  // range, so 0, 0 of 2 gives both keys to z, while 1, 1 of 0 fails because z would start past the
  // end.
  const struct {
    const char* name;
    unsigned yStart, zStart, count;
    bool refused;
  } vec3[] = {
      {"3/5/9", 3, 5, 9, false},           {"y after z", 6, 5, 9, true}, {"z past the count", 3, 10, 9, true},
      {"all empty but z", 0, 0, 2, false}, {"nothing", 0, 0, 0, false},  {"starts without keys", 1, 1, 0, true}};
  for (const auto& c : vec3) {
    SCOPED_TRACE(c.name);
    LE le;
    le.u8(5).u16(c.yStart).u16(c.zStart).u16(c.count);
    // As many keys are written as the count announces, so an error can only come from the ranges
    // and not from a stream that ends early.
    for (unsigned i = 0; i < c.count; ++i) key(le, static_cast<uint16_t>(i));
    AnimCurveDelegater holder;
    EXPECT_EQ(readValue(le.b, holder).error != 0, c.refused);
  }
  // The three ten-bit counts together may not exceed the total. 2 + 2 + 3 = 7 fits 7 keys and
  // leaves w empty, but not 6; with all thirty bits set the sum is 3 * 1023 = 3069.
  const struct {
    const char* name;
    uint32_t counts;
    unsigned count;
    bool refused;
  } quat[] = {{"2/2/3 of 10", 2 | 2 << 10 | 3 << 20, 10, false},
              {"7 of 7, w empty", 2 | 2 << 10 | 3 << 20, 7, false},
              {"7 of 6", 2 | 2 << 10 | 3 << 20, 6, true},
              {"bits 30 and 31 are not read", 1u | 3u << 30, 1, false},
              {"3069 of 100", 0x3FFFFFFF, 100, true}};
  for (const auto& c : quat) {
    SCOPED_TRACE(c.name);
    LE le;
    le.u8(7).u32(c.counts).u16(c.count);
    for (unsigned i = 0; i < c.count; ++i) le.u16(i).s16(100).s16(0).u8(1);
    AnimCurveDelegater holder;
    EXPECT_EQ(readValue(le.b, holder).error != 0, c.refused);
  }
}

// Damaged bodies: a stream that ends inside a body fails, whatever the kind.
TEST(CompactCurve, CutBodiesFail) {
  const auto makers = oneOfEachKind();
  for (size_t kind = 0; kind < makers.size(); ++kind) {
    const Bytes whole = writeValue(AnimCurveDelegater(makers[kind]()));
    // Every proper prefix is tried, from the identifier alone to the whole less one byte. Counts
    // stand before the data they announce, so each missing byte is noticed.
    for (size_t cut = 1; cut < whole.size(); ++cut) {
      AnimCurveDelegater holder;
      EXPECT_NE(readValue(Bytes(whole.begin(), whole.begin() + static_cast<long>(cut)), holder).error, 0)
          << "kind " << kind + 1 << " cut at " << cut;
    }
  }
}

// Copies of a holder share its curve; the last one to let go deletes it.
TEST(CompactCurve, HoldersShareTheirCurve) {
  AnimCurvePrimitive* curve = compactFloatPlot({3.0f});
  {
    AnimCurveDelegater a(curve);
    AnimCurveDelegater b = a;
    AnimCurveDelegater c;
    c = b;
    EXPECT_EQ(curve->getReferenceCount(), 3);
    c = c;  // itself
    EXPECT_EQ(curve->getReferenceCount(), 3);
    // A move hands over b's reference, so the count stays at 3 and b is left empty.
    AnimCurveDelegater moved = std::move(b);
    EXPECT_TRUE(b.isEmpty());
    EXPECT_EQ(curve->getReferenceCount(), 3);
    a.reset();
    EXPECT_EQ(valuesAt(*moved.get(), 0.0f), std::vector<float>{3.0f});
    // After the reset, moved and c hold the curve; this third reference keeps it alive past the
    // block. Without it the curve would be deleted there and the count read below would touch
    // freed memory.
    curve->addReference();
  }
  EXPECT_EQ(curve->getReferenceCount(), 1);
  curve->release();
  // A sole holder assigned to itself keeps its curve alive (ASan sees any use after a delete).
  AnimCurveDelegater only(compactFloatPlot({4.0f}));
  // The second name makes this a self-assignment that is not visible as one in the expression.
  // With a count of 1, letting go before taking hold again would delete the curve.
  AnimCurveDelegater& same = only;
  only = same;
  ASSERT_NE(only.get(), nullptr);
  EXPECT_EQ(only.get()->getReferenceCount(), 1);
  EXPECT_EQ(valuesAt(*only.get(), 0.0f), std::vector<float>{4.0f});
}

}  // namespace
