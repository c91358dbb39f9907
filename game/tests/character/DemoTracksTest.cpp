// Track resources and their iterators: strides, optional blocks, clamping, the shape keys'
// search table and weight headers, lights, materials, cars, audio clips, overlays and records
// that do not check.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "game/character/DemoResource.h"
#include "platform/tests/TempDir.h"
#include "tools/demowriter/DemoWriter.h"

namespace {

using demowriter::Bytes;

// Bit 0 of the flags chooses the longer transform, 40 bytes against 28. The second half leaves
// that bit clear, so its iterator has no scale to read and must answer 1. Transforms lie frame by
// frame with the nodes of a frame side by side, so with three nodes the next frame starts 120 or
// 84 bytes on.
TEST(DemoTracks, AnimationStridesAndItsOptionalBlocksInTheirStoredOrder) {
  struct Case {
    uint32_t flags;
    uint32_t stride;
  } const cases[] = {{1u, 40u}, {0u, 28u}};
  for (const Case& c : cases) {
    const Bytes record = demowriter::animRecord(4, {"a", "b", "c"}, c.flags);
    cDemoAnimResource r;
    ASSERT_TRUE(r.initialize(record.data(), record.size()));
    EXPECT_EQ(r.getStride(), c.stride);
    EXPECT_EQ(r.getTransform(1) - r.getTransform(0), static_cast<ptrdiff_t>(3 * c.stride));  // a frame of 3 nodes
    EXPECT_EQ(r.getTransformByIndex(1) - r.getTransformByIndex(0), static_cast<ptrdiff_t>(c.stride));
  }
  // Bits 1, 5 and 4: the left hand first, then the aura, then the lip block.
  const Bytes record = demowriter::animRecord(5, {"root"}, (1u << 1) | (1u << 5) | (1u << 4));
  // The order is not that of the bits: the aura (bit 5) lies in front of the lip block (bit 4). A
  // reader that walked the bits upward would give both blocks the wrong bytes, which the values
  // below would show as well as the pointers.
  cDemoAnimResource r;
  ASSERT_TRUE(r.initialize(record.data(), record.size()));
  ASSERT_NE(r.pLeftHand, nullptr);
  ASSERT_NE(r.pAura, nullptr);
  ASSERT_NE(r.pLipParams, nullptr);
  EXPECT_EQ(r.pRightHand, nullptr);
  EXPECT_EQ(r.pEye, nullptr);
  EXPECT_LT(r.pLeftHand, r.pAura);
  EXPECT_LT(r.pAura, r.pLipParams);
  EXPECT_EQ(r.pLipPoints, r.pLipParams + 12);
  // The third argument is the answer for a block the record does not have, as with pTail below.
  // The values tell block and frame apart: 1003 is frame 3 of the left hand, 5004 is frame 4 of
  // the aura.
  EXPECT_EQ(r.getBlockValue(r.pLeftHand, 3, -1), 1003);
  EXPECT_EQ(r.getBlockValue(r.pAura, 9, -1), 5004);  // clamped to the last frame
  EXPECT_EQ(r.getBlockValue(r.pTail, 0, -1), -1);
  cDemoAnimIterator it;
  it.initialize(&r, 2);
  // The 9s are there to be overwritten: a call that found no lip point and left the vector alone
  // would leave x at 9, not 4.
  _sSerial::_sVector3d lip = {9, 9, 9};
  it.getLipnTeethPoint(40, lip);
  EXPECT_FLOAT_EQ(lip.x, 4.0f);
  EXPECT_FLOAT_EQ(it.getScaleX(), 1.0f);  // no scale records
}

// Animation, camera and car iterators are driven past their ends by steps, by a start frame and by
// setFrame(). Each must stay inside its track, since the pointers and matrices it gives out are
// read from the record at that place.
TEST(DemoTracks, IteratorsStayOnTheLastFrame) {
  const Bytes anim = demowriter::animRecord(3, {"a", "b"}, 1u);
  cDemoAnimResource a;
  ASSERT_TRUE(a.initialize(anim.data(), anim.size()));
  cDemoAnimIterator ai;
  ai.initialize(&a, 1);
  // Three frames leave two real steps; the other eighteen must change nothing.
  for (int step = 0; step < 20; ++step) ai.next();
  EXPECT_EQ(ai.getFrame(), 2);
  _sSerial::_sMatrix34 m;
  ai.createMatrix(m);
  EXPECT_FLOAT_EQ(m.m[0][3], 2.0f);  // the last frame's translation
  EXPECT_FLOAT_EQ(m.m[0][0], 1.0f);
  // The answer is an index over frames and nodes together, frame * 2 + node here. Going under the
  // start returns to frame 0 but keeps node 1, so 0 * 2 + 1 = 1, not 0.
  EXPECT_EQ(ai.testUnderrun(-1), 1);  // node index kept, frame 0

  const Bytes camera = demowriter::cameraRecord(4);
  cDemoCameraResource c;
  ASSERT_TRUE(c.initialize(camera.data(), camera.size()));
  cDemoCameraIterator ci;
  // A start below zero is raised to frame 0. With four frames both the ten steps and setFrame(99)
  // end on index 3.
  ci.initialize(&c, -5);
  EXPECT_EQ(ci.getIndex(), 0);
  for (int step = 0; step < 10; ++step) ci.next();
  EXPECT_EQ(ci.getIndex(), 3);
  ci.setFrame(99);
  EXPECT_EQ(ci.getIndex(), 3);

  const Bytes cars = demowriter::carRecord(3, {"PLAYER_CAR", "RIVAL_CAR", "THIRD"});
  cDemoCarResource car;
  ASSERT_TRUE(car.initialize(cars.data(), cars.size()));
  // Both counts are kept: the one callers loop over stops at two, while the stored one still tells
  // what the record holds. A record with more cars is therefore accepted, not refused.
  EXPECT_EQ(car.getCarCount(), 2);  // cut to two
  EXPECT_EQ(car.getStoredCarCount(), 3);
  EXPECT_EQ(car.getCarId(0), 30);  // PLAYER_CAR
  EXPECT_EQ(car.getCarId(1), 31);  // RIVAL_CAR
  cDemoCarIterator qi;
  // Start frame 7 of a three-frame track becomes frame 2, and the matrix below takes its
  // translation from there.
  qi.initialize(&car, 7);
  EXPECT_EQ(qi.getFrame(), 2);
  _sSerial::_sMatrix34 cm;
  qi.createMatrix(cm);
  EXPECT_FLOAT_EQ(cm.m[0][3], 2.0f);
}

// A header is given as key, first frame, last frame, with both ends included, so frame 10 belongs
// to both headers here and the later one must win. The same answer is needed whether the iterator
// starts on the frame or steps onto it, or a blend would depend on how playback got there.
TEST(DemoTracks, WeightHeadersSelectTheLaterOfTwoSharingAFrame) {
  const Bytes record = demowriter::shapeRecord(21, 3, 2, {{0, 0, 10}, {1, 10, 20}});
  cDemoShapeResource r;
  ASSERT_TRUE(r.initialize(record.data(), record.size()));
  cDemoShapeIterator byFrame;
  byFrame.initialize(&r, 10);
  EXPECT_EQ(byFrame.getHeader(), 1);
  // The previous key is the one the blend starts from: key 0 of the header before. The first
  // header has none before it, so the record's default key, 2, takes its place.
  EXPECT_EQ(byFrame.getPreviousKey(), 0);
  cDemoShapeIterator stepped;
  stepped.initialize(&r, 9);
  EXPECT_EQ(stepped.getHeader(), 0);
  EXPECT_EQ(stepped.getPreviousKey(), 2);  // the default key before the first header
  stepped++;
  EXPECT_EQ(stepped.getFrame(), 10);
  EXPECT_EQ(stepped.getHeader(), 1);
  EXPECT_EQ(stepped.getPreviousKey(), 0);
  EXPECT_FLOAT_EQ(stepped.getWeight(), 1.0f);  // weight 0 at the header's first frame
  // Going back from frame 10 to frame 5 must look the header up again; one that was just moved
  // forward would stay at 1.
  stepped -= 5;
  EXPECT_EQ(stepped.getHeader(), 0);
  EXPECT_EQ(r.getNextWeightHeader(1), -1);
  // A key of -1 gives null and not the first key. Key 2 is the last of the three and still valid.
  EXPECT_EQ(stepped.getShapeKey(-1), nullptr);
  ASSERT_NE(stepped.getShapeKey(2), nullptr);
  int16_t expression = 0, mouth = 0;
  ASSERT_TRUE(r.getKey(2, expression, mouth));
  EXPECT_EQ(expression, 2);
  EXPECT_EQ(mouth, 102);
  // A frame before the first header finds none.
  const Bytes late = demowriter::shapeRecord(30, 1, 0, {{0, 5, 29}});
  // The one header covers frames 5 to 29. Frame 2 gets -1 and not the nearest header, so callers
  // must be ready for a frame without one.
  cDemoShapeResource l;
  ASSERT_TRUE(l.initialize(late.data(), late.size()));
  EXPECT_EQ(l.findWeightHeader(2), -1);
  EXPECT_EQ(l.findWeightHeader(5), 0);
}

// The entry count is the frame count divided by 64 and rounded up: 128 gives 2, 129 gives 3, and
// no frames give an empty table. Entry i names the header that holds frame i * 64, where a search
// can begin.
TEST(DemoTracks, TheSearchTableHasABlockPer64Frames) {
  struct Case {
    int32_t frames;
    size_t entries;
  } const cases[] = {{128, 2}, {129, 3}, {1, 1}, {0, 0}};
  for (const Case& c : cases) {
    // The headers run to frame 140 in all four records, even the one without frames, and the
    // record is still accepted: a header's end is not held to the frame count.
    const Bytes record = demowriter::shapeRecord(c.frames, 1, 0, {{0, 0, 70}, {0, 70, 140}});
    cDemoShapeResource r;
    ASSERT_TRUE(r.initialize(record.data(), record.size()));
    EXPECT_EQ(r.getSearchTable().size(), c.entries) << c.frames;
    if (c.frames == 129) {
      EXPECT_EQ(r.getSearchTable()[1], 0);  // frame 64 lies in the first header, which ends at 70
      // Entry 2 stands for frame 128, which lies in the second header, 70 to 140.
      EXPECT_EQ(r.getSearchTable()[2], 1);
    }
  }
}

TEST(DemoTracks, AConstantLightAndMaterialsAndClips) {
  const Bytes constant = demowriter::lightRecord(10, true);
  cDemoLightResource l;
  ASSERT_TRUE(l.initialize(constant.data(), constant.size()));
  cDemoLightIterator li;
  li.initialize(&l, 0);
  // A constant light has one transform for all frames, so the pointer itself must stay the same,
  // also for frame 50 of a ten-frame track.
  const uint8_t* first = li.getCurrent();
  for (int f : {0, 5, 9, 50}) {
    li.setFrame(f);
    EXPECT_EQ(li.getCurrent(), first) << f;
    EXPECT_EQ(l.getTransform(f), first) << f;
  }
  // The iterator keeps -1 as its frame for a constant light, even after the setFrame() calls
  // above. Code that uses getFrame() as an index must allow for that.
  EXPECT_EQ(li.getFrame(), -1);

  const Bytes materials = demowriter::materialRecord(4, {{"alpha", 1u}, {"colour", 2u}, {"both", 3u}});
  cDemoMaterialResource m;
  ASSERT_TRUE(m.initialize(materials.data(), materials.size()));
  cDemoMaterialIterator mi;
  // Material 2 has both flag bits: one alpha value followed by three colour values, hence stride
  // 4, alpha at 0 and colour at 1. Without alpha, as in material 1 below, the colour moves to 0
  // and the alpha index is -1.
  ASSERT_TRUE(mi.initialize(&m, 2, 1));
  EXPECT_EQ(mi.getStride(), 4);
  EXPECT_EQ(mi.getAlphaIndex(), 0);
  EXPECT_EQ(mi.getColorIndex(), 1);
  EXPECT_FLOAT_EQ(mi.getValue(1), 0.25f + 1.0f);
  mi.setFrame(40);  // bounded to the last frame
  EXPECT_EQ(mi.getFrame(), 3);
  ASSERT_TRUE(mi.initialize(&m, 1, 0));
  EXPECT_EQ(mi.getAlphaIndex(), -1);
  EXPECT_EQ(mi.getColorIndex(), 0);
  // Three materials are numbered 0 to 2, so 3 is the first number refused.
  EXPECT_FALSE(mi.initialize(&m, 3, 0));
  // The value is clamped to 0 to 1, multiplied by 255 and cut, not rounded: 0.999 * 255 = 254.7
  // gives 254, and 0.5 * 255 = 127.5 gives 127.
  struct Case {
    float value;
    uint8_t expected;
  } const bytes[] = {{1.0f, 255}, {0.999f, 254}, {-0.5f, 0}, {2.0f, 255}, {0.5f, 127}};
  for (const Case& c : bytes) EXPECT_EQ(cDemoMaterialIterator::float2u8(c.value), c.expected) << c.value;

  const Bytes audio = demowriter::audioRecord({{10, 40, "vTST011B0230.adx"}, {0, 90, "bgm.adx"}});
  cDemoAudioResource a;
  ASSERT_TRUE(a.initialize(audio.data(), audio.size()));
  char id[16];
  // For this name the identifier is the six characters in front of the extension.
  a.getCaptionIdentifier(0, id, sizeof id);
  EXPECT_STREQ(id, "1B0230");
  cDemoAudioIterator ai;
  ai.initialize(&a);
  EXPECT_TRUE(ai.canContinue());
  // Two clips, so index 5 is brought back to the last one, 1.
  EXPECT_EQ(ai.testOverrun(5), 1);
  const Bytes none = demowriter::audioRecord({});
  EXPECT_FALSE(a.initialize(none.data(), none.size()));  // no clips: absent

  // Kind 7 does not make the record invalid. That object alone is left out, with kind -1 and no
  // frame data, and the others keep their places.
  const Bytes vost = demowriter::vostRecord(3, {0, 2, 7});
  cDemoVelostraResource v;
  ASSERT_TRUE(v.initialize(vost.data(), vost.size()));
  EXPECT_EQ(v.getObjectKind(0), 0);
  EXPECT_EQ(v.getObjectKind(1), 2);
  EXPECT_EQ(v.getObjectKind(2), -1);  // an unknown kind makes no object
  EXPECT_EQ(v.getObjectFrame(2, 0), nullptr);
}

TEST(DemoTracks, RecordsThatDoNotCheckAreAbsent) {
  // Each case takes a good record and overwrites the 32-bit word at byte `at`, so the damage is
  // one count or offset that no longer fits the bytes. The camera goes just one frame too far;
  // others are chosen huge. With 0x40000000 nodes of 28 bytes the product is 7 * 2^32, which
  // 32-bit arithmetic turns into 0 and a careless size check would accept.
  struct Case {
    const char* what;
    Bytes record;
    size_t at;
    uint32_t value;
  };
  std::vector<Case> cases = {
      {"anim frames", demowriter::animRecord(3, {"a"}, 0), 0, 0x7FFFFFFFu},
      {"anim nodes", demowriter::animRecord(3, {"a"}, 0), 4, 0x40000000u},
      {"anim blocks", demowriter::animRecord(3, {"a"}, 0), 8, 0xFEu},
      {"shape keys", demowriter::shapeRecord(10, 2, 0, {{0, 0, 9}}), 4, 0x3FFFFFFFu},
      {"shape headers", demowriter::shapeRecord(10, 2, 0, {{0, 0, 9}}), 16, 5u},
      {"shape e below s", demowriter::shapeRecord(10, 2, 0, {{0, 0, 9}}), 32, 0xFFFFFFFFu},
      {"shape weights", demowriter::shapeRecord(10, 2, 0, {{0, 0, 9}}), 32, 0x7FFFFFF0u},
      {"camera", demowriter::cameraRecord(3), 0, 4u},
      {"light", demowriter::lightRecord(3, false), 0, 9u},
      {"material block", demowriter::materialRecord(3, {{"m", 3u}}), 8, 0xFFFFFF00u},
      {"material frames", demowriter::materialRecord(3, {{"m", 3u}}), 0, 1000u},
      {"car frames", demowriter::carRecord(3, {"A"}), 0, 0x10000000u},
      {"car count", demowriter::carRecord(3, {"A"}), 4, 0x7FFFFFFFu},
      {"clips", demowriter::audioRecord({{0, 1, "x"}}), 4, 2u},
      {"vost objects", demowriter::vostRecord(2, {0}), 4, 0x40000000u},
  };
  for (Case& c : cases) {
    demowriter::set32(c.record, c.at, c.value);
    std::unique_ptr<cDemoResourceBase> r;
    const std::string what = c.what;
    // rfind() from position 0 tests the start of the label, so the label's first word picks the
    // class. A new case needs a label that matches one of these lines, or the ASSERT_NE below
    // stops the test.
    if (what.rfind("anim", 0) == 0) r = std::make_unique<cDemoAnimResource>();
    if (what.rfind("shape", 0) == 0) r = std::make_unique<cDemoShapeResource>();
    if (what == "camera") r = std::make_unique<cDemoCameraResource>();
    if (what == "light") r = std::make_unique<cDemoLightResource>();
    if (what.rfind("material", 0) == 0) r = std::make_unique<cDemoMaterialResource>();
    if (what.rfind("car", 0) == 0) r = std::make_unique<cDemoCarResource>();
    if (what == "clips") r = std::make_unique<cDemoAudioResource>();
    if (what.rfind("vost", 0) == 0) r = std::make_unique<cDemoVelostraResource>();
    ASSERT_NE(r, nullptr) << c.what;
    EXPECT_FALSE(r->initialize(c.record.data(), c.record.size())) << c.what;
    EXPECT_FALSE(r->isValid()) << c.what;
  }
}

// A track with frames reports them while it holds its record, and none before, once released,
// or once a record it refused took the place of a good one.
template <class Resource>
void expectFramesOnlyWhileHeld(const char* what, const Bytes& good, size_t at, uint32_t bad) {
  // The good record must have three frames, and `at` and `bad` must make it one that initialize()
  // refuses.
  SCOPED_TRACE(what);
  Resource r;
  EXPECT_EQ(r.getFrameCount(), 0) << "never loaded";
  ASSERT_TRUE(r.initialize(good.data(), good.size()));
  EXPECT_EQ(r.getFrameCount(), 3);
  r.terminate();
  EXPECT_FALSE(r.isValid());
  EXPECT_EQ(r.getFrameCount(), 0) << "released";
  Bytes refused = good;
  demowriter::set32(refused, at, bad);
  // The good record is loaded again because terminate() has just emptied the resource. Without
  // this a refusal would find nothing to clear, and the last check would pass by itself.
  ASSERT_TRUE(r.initialize(good.data(), good.size()));
  EXPECT_FALSE(r.initialize(refused.data(), refused.size()));
  EXPECT_EQ(r.getFrameCount(), 0) << "refused after a good record";
}

// For the shape and the last track the damaged word is at byte 4 and is not the frame count. A
// reader that took the frame count before checking the rest would still report 3 after the
// refusal.
TEST(DemoTracks, AReleasedOrRefusedTrackHasNoFrames) {
  expectFramesOnlyWhileHeld<cDemoAnimResource>("anim", demowriter::animRecord(3, {"a"}, 0), 0, 0x7FFFFFFFu);
  expectFramesOnlyWhileHeld<cDemoShapeResource>("shape", demowriter::shapeRecord(3, 2, 0, {{0, 0, 2}}), 4, 0x3FFFFFFFu);
  expectFramesOnlyWhileHeld<cDemoCameraResource>("camera", demowriter::cameraRecord(3), 0, 4u);
  expectFramesOnlyWhileHeld<cDemoLightResource>("light", demowriter::lightRecord(3, false), 0, 9u);
  expectFramesOnlyWhileHeld<cDemoMaterialResource>("material", demowriter::materialRecord(3, {{"m", 3u}}), 0, 1000u);
  expectFramesOnlyWhileHeld<cDemoCarResource>("car", demowriter::carRecord(3, {"A"}), 0, 0x10000000u);
  expectFramesOnlyWhileHeld<cDemoVelostraResource>("vost", demowriter::vostRecord(3, {0}), 4, 0x40000000u);
}

TEST(DemoTracks, ALooseTrackFileIsReadWholeAndOwned) {
  vantortest::TempDir dir("vantor-demotrack-");
  const std::string path = dir.file("cam.dat");
  ASSERT_TRUE(demowriter::writeFile(path, demowriter::cameraRecord(5)));
  cDemoCameraResource c;
  ASSERT_TRUE(c.initialize(path.c_str()));
  // The resource read the bytes itself, so the flag must mark them as its own to release.
  EXPECT_NE(c.flags & cDemoResourceBase::kFLAG_OWNS_DATA, 0u);
  EXPECT_EQ(c.getFrameCount(), 5);
  // A file that cannot be read also ends the hold on the good track loaded before.
  EXPECT_FALSE(c.initialize(dir.file("missing.dat").c_str()));
  EXPECT_FALSE(c.isValid());
}

}  // namespace
