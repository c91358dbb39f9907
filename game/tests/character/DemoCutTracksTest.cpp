// The cut's frame-range tracks (fades, screen and balloon shakes), the balloon file and the
// balloon layout, the 2D overlay track, the versus banner, extra models and rain drops, off
// screen: records built with demowriter, the renderer's stores and the game clock's frames.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <vector>

#include "engine/database/common/zirn_Scene_database.h"
#include "engine/scene/zirn_model.h"
#include "engine/tests/SceneDatabaseSupport.h"
#include "files/FileManager.h"
#include "game/camera/Camera.h"
#include "game/character/DemoBalloon.h"
#include "game/character/DemoCaption.h"
#include "game/character/DemoDatabase.h"
#include "game/character/DemoExtraModel.h"
#include "game/character/DemoFrameRange.h"
#include "game/character/DemoRain.h"
#include "game/character/DemoVelostra.h"
#include "game/character/DemoVsRival.h"
#include "game/renderer/Renderer.h"
#include "platform/ThreadPool.h"
#include "platform/tests/TempDir.h"
#include "tools/demowriter/DemoWriter.h"
#include "tools/mkdemo/DemoTree.h"

namespace {

using demowriter::Bytes;

// ---- Frame ranges ---------------------------------------------------------------------------

TEST(DemoFrameRange, AFadeReturnsItsLengthOnItsFirstFrameOnly) {
  // Both ends of the range belong to it: 10 to 39 is 39 - 10 + 1 = 30 frames, the length that
  // frame 10 returns below.
  const DEMO::FADE record{10, 39, DEMO::FADE::kFLAG_OUT};
  cDemoFade fade(&record);
  // Frames 11, 39 and 40 are asked before frame 10, and 10 still returns its length afterwards:
  // the answer depends on the frame passed, not on what was asked before. A caller that steps from
  // 9 straight to 11 gets 0 both times.
  for (long frame : {0L, 9L, 11L, 39L, 40L}) EXPECT_EQ(fade.execute(frame), 0) << frame;
  EXPECT_EQ(fade.execute(10), 30);
  EXPECT_TRUE(fade.isActive(39));
  EXPECT_FALSE(fade.isActive(40));
}

// Puts a renderer of its own in the global pointer, so that the margins and offsets a shake sets
// can be read back and no other test's renderer is touched.
class DemoFrameRangeRenderer : public ::testing::Test {
protected:
  void SetUp() override {
    keep_ = cRenderer::_pInstance;
    cRenderer::_pInstance = &renderer_;
    aspect_ = cDemoDatabase::screenAspectRatio;
    // With a ratio of 2 the vertical margin is exactly half the horizontal one, 32 against 16 on
    // the first frame, which the shake test relies on.
    cDemoDatabase::screenAspectRatio = 2.0f;
  }
  // The global pointer has to go back before the fixture's members are destroyed, or it would be
  // left pointing at a dead renderer.
  void TearDown() override {
    cRenderer::_pInstance = keep_;
    cDemoDatabase::screenAspectRatio = aspect_;
  }
  // The renderer keeps margins as fractions of the design width.
  static float pixels(float stored) { return stored * static_cast<float>(cRenderer::kDesignWidth); }
  cRenderer renderer_;
  cRenderer* keep_ = nullptr;
  float aspect_ = 0.0f;
};

// The golden trace of a shake over frames 100 to 160: 32, then x 0.95 while above 4, the
// offset alternating sign by frame, margin and offset kept after the range.
TEST_F(DemoFrameRangeRenderer, AScreenShakeDecaysToItsFloorAndAlternates) {
  const DEMO::VIBRATION record{100, 150};
  cDemoVibScreen shake;
  shake.initialize(&record);
  // One frame short of the range: the shake must neither report itself nor touch the margin yet.
  EXPECT_EQ(shake.execute(99), 0);
  EXPECT_FLOAT_EQ(pixels(renderer_.getScreenMargin().x), 0.0f) << "nothing before the range";
  const float golden[] = {32.0f, 30.4f, 28.88f};
  float expected = 32.0f;
  bool floored = false;
  for (long frame = 100; frame <= 150; ++frame) {
    shake.execute(frame);
    // The first frame shows the full 32, so the decay starts with the second. The floor is tested
    // before multiplying, so the last step lands below it: forty steps give about 4.112, still
    // above 4, and the next gives about 3.907, at frame 141. From there the amplitude stays.
    if (frame > 100 && expected > 4.0f) expected *= 0.95f;
    if (frame <= 102) {
      EXPECT_NEAR(shake.getAmplitude(), golden[frame - 100], 1e-4f) << frame;
    }
    EXPECT_NEAR(shake.getAmplitude(), expected, 1e-3f) << frame;
    if (floored) {
      EXPECT_LE(shake.getAmplitude(), 4.0f) << "stays at the floor once reached";
    }
    // Updated after the check above, so that the frame which first reaches the floor is not itself
    // tested as a later one.
    floored = floored || shake.getAmplitude() <= 4.0f;
    EXPECT_NEAR(pixels(renderer_.getScreenMargin().x), expected, 1e-3f);
    EXPECT_NEAR(pixels(renderer_.getScreenMargin().y), expected / 2.0f, 1e-3f);
    // Even frames shift to the negative side and odd ones to the positive: frame 100 gives -32,
    // frame 101 gives +30.4.
    const float sign = frame % 2 != 0 ? 1.0f : -1.0f;
    EXPECT_NEAR(pixels(renderer_.getScreenOffset().x), sign * expected, 1e-3f) << frame;
  }
  EXPECT_TRUE(floored);
  // Frame 150 is even, so this is about -3.907 pixels and not zero; a shake that recentred the
  // picture after its range would fail the comparison below.
  const float lastOffset = renderer_.getScreenOffset().x;
  for (long frame = 151; frame <= 160; ++frame) shake.execute(frame);
  EXPECT_FLOAT_EQ(renderer_.getScreenOffset().x, lastOffset) << "left as last set";
}

TEST(DemoFrameRange, ABalloonShakeTakesTheDirectionOfItsFrame) {
  const DEMO::VIBRATION record{8, 20};
  cDemoVibBalloon shake;
  shake.initialize(&record);
  float dx = 0.0f, dy = 0.0f;
  // Both frames lie inside the range and differ only in the vertical direction, so a shake that
  // flipped both axes together would be caught.
  ASSERT_TRUE(shake.execute(11, dx, dy));
  EXPECT_EQ(dx, -1.0f);
  EXPECT_EQ(dy, -1.0f);
  ASSERT_TRUE(shake.execute(13, dx, dy));
  EXPECT_EQ(dx, -1.0f);
  EXPECT_EQ(dy, 1.0f);
  // 7 is a value the directions of this test never take, so any write to the outputs outside the
  // range would show.
  dx = dy = 7.0f;
  EXPECT_FALSE(shake.execute(21, dx, dy));
  EXPECT_EQ(dx, 7.0f) << "untouched outside the range";
}

// ---- The balloon file -------------------------------------------------------------------------

demowriter::Balloon balloon(std::vector<demowriter::BalloonChar> chars) {
  // Everything but the characters is fixed. The tests tell the two balloons of a file apart by
  // their character counts, two in the first and one in the second.
  demowriter::Balloon b;
  b.first = 10;
  b.last = 40;
  b.texture = "balloon_a.dds";
  b.x = 100.0f;
  b.y = 50.0f;
  b.textX = 20.0f;
  b.textY = 8.0f;
  b.startAnimation = 1;
  b.chars = std::move(chars);
  b.vibrations = {{10, 14, 0}};
  return b;
}

// The arguments follow the order of the counts at the head of the file: screen shakes at byte 0,
// fades at byte 4, balloons at byte 8. The balloon offsets start at byte 12. The tests below patch
// these positions directly.
Bytes sampleFile() {
  return demowriter::balloonFile({{30, 40, 0}}, {{50, 59, 2}, {70, 79, 1}},
                                 {balloon({{10, u'a', 0}, {30, u'b', 0}}), balloon({{10, u'c', 1}})});
}

TEST(DemoBalloon, TheFileDecodesItsBalloonsShakesAndFades) {
  const Bytes bytes = sampleFile();
  DEMO::HEADER h;
  ASSERT_TRUE(h.parse(bytes.data(), bytes.size()));
  ASSERT_EQ(h.balloons.size(), 2u);
  ASSERT_EQ(h.screenShakes.size(), 1u);
  ASSERT_EQ(h.fades.size(), 2u);
  EXPECT_EQ(h.screenShakes[0].slStartFrame, 30);
  EXPECT_EQ(h.fades[1].slEndFrame, 79);
  EXPECT_EQ(h.fades[1].ulFlags, DEMO::FADE::kFLAG_IN);
  const DEMO::BALLOON* b = DEMO::getBalloon(&h, 0);
  ASSERT_NE(b, nullptr);
  EXPECT_STREQ(b->szTexture, "balloon_a.dds");
  ASSERT_EQ(b->chars.size(), 2u);
  EXPECT_EQ(b->chars[1].slFrame, 30);
  EXPECT_EQ(b->chars[1].usCode, u'b');
  EXPECT_EQ(b->vibrations.size(), 1u);
  // Index 2 equals the count and is the first one outside. As an unsigned number -1 is 4294967295,
  // so a single comparison with the count turns both away.
  EXPECT_EQ(DEMO::getBalloon(&h, 2), nullptr);
  EXPECT_EQ(DEMO::getBalloon(&h, -1), nullptr) << "compared unsigned";
}

// Every cut short of the whole file, and counts and offsets pointing past it, give nothing.
TEST(DemoBalloon, AFileThatDoesNotCheckGivesNothing) {
  const Bytes good = sampleFile();
  DEMO::HEADER h;
  // Covers a cut at each byte, inside the header, the offsets and the records alike. The last
  // length tried is one byte short of the whole, so the sample has no spare bytes at its end.
  for (size_t n = 0; n < good.size(); ++n) {
    EXPECT_FALSE(h.parse(good.data(), n)) << n;
    // No parse succeeds on this header, so lists that are not empty would be the half-read remains
    // of a failed one.
    EXPECT_TRUE(h.balloons.empty() && h.fades.empty() && h.screenShakes.empty());
  }
  // Each call copies the good image first, so a case carries one damaged word and its failure has
  // one cause.
  auto patched = [&good](size_t at, uint32_t v) {
    Bytes b = good;
    demowriter::set32(b, at, v);
    return b;
  };
  // The first balloon's offset, read as a little-endian word. The character and vibration patches
  // below are placed relative to it, at bytes 8 and 160 of the record.
  const uint32_t first = good[12] | good[13] << 8 | good[14] << 16 | good[15] << 24;
  // Several values are chosen to wrap in 32-bit arithmetic. 0x3FFFFFFF offsets of 4 bytes take
  // 0xFFFFFFFC bytes, and adding the 12 bytes before them gives 8, which a careless bound would
  // accept. The offset of size - 100 leaves a hundred bytes, fewer than a record whose vibration
  // count alone sits at byte 160.
  const std::vector<Bytes> bad = {
      patched(0, 0xFFFFFFFFu),                 // screen shakes past the file
      patched(4, 0x40000000u),                 // fades
      patched(8, 0x3FFFFFFFu),                 // balloon offsets
      patched(12, static_cast<uint32_t>(good.size() - 100)),  // a balloon record past the end
      patched(first + 8, 0x7FFFFFFFu),         // characters
      patched(first + 8, 0xFFFFFFFFu),         // a negative character count
      patched(first + 160, 1000),              // vibrations
  };
  for (size_t i = 0; i < bad.size(); ++i) EXPECT_FALSE(h.parse(bad[i].data(), bad[i].size())) << i;
}

TEST(DemoBalloon, AReplacedRecordMustFitAndItsIndexBeBelowTheCount) {
  const Bytes bytes = sampleFile();
  DEMO::HEADER h;
  ASSERT_TRUE(h.parse(bytes.data(), bytes.size()));
  const uint32_t at = h.offsets[1];
  // Starting from the record's own valid bytes means that each change made below is the only thing
  // wrong or new in it.
  std::vector<uint8_t> record(h.image.begin() + at, h.image.begin() + at + DEMO::BALLOON::kSize);
  // The record is good here and the index is not: with two balloons, 2 is one too many.
  EXPECT_FALSE(h.replaceBalloon(2, record.data()));
  // Byte 0 is the low byte of the start frame, whose other bytes are zero for 10, so the frame
  // becomes exactly 77.
  record[0] = 77;
  ASSERT_TRUE(h.replaceBalloon(1, record.data()));
  EXPECT_EQ(h.balloons[1].slStartFrame, 77);
  // Byte 8 is the low byte of the character count, which was 1.
  record[8] = 200;  // 200 characters: past the file
  EXPECT_FALSE(h.replaceBalloon(1, record.data()));
  // The check comes before the exchange: after the refusal the balloon still has its single
  // character, not the 200 of the rejected record.
  EXPECT_EQ(h.balloons[1].chars.size(), 1u) << "kept";
}

// ---- The balloon layout -----------------------------------------------------------------------

DEMO::BALLOON record(std::vector<DEMO::CHAR> chars) {
  // Builds the decoded form directly, so the layout tests do not depend on the file parser. The
  // callers keep the result in a named local because the balloon is initialized with its address.
  DEMO::BALLOON b;
  b.slStartFrame = 10;
  b.slEndFrame = 40;
  b.slStartAnimation = 1;
  b.chars = std::move(chars);
  return b;
}

TEST(DemoBalloon, ColumnsRunRightToLeftByTheirWidestCell) {
  // The numbers below all rest on a cell 32 wide, so a different width stops the test here instead
  // of failing each of them.
  ASSERT_EQ(cDemoDatabase::maxGlyphWidth, 32);
  // Code 10 is a line break and starts the next column. It keeps its place in the character list,
  // which is why 'b' is found at index 2.
  const DEMO::BALLOON r = record({{0, u'a', 0}, {0, 10, 0}, {0, u'b', DEMO::CHAR::kFLAG_LARGE}});
  cDemoBalloon b;
  b.initialize(&r);
  EXPECT_EQ(b.slColumnCount, 2);
  // Stored x is a column's centre, measured leftwards from the right edge. The first column is 32
  // wide, so its centre is -16. After a gap of 16 the second begins at -48, and as a large cell is
  // 1.5 x 32 = 48 wide, its centre is -48 - 24 = -72. The width is 32 + 16 + 48 = 96.
  EXPECT_FLOAT_EQ(b.afColumnX[0], -16.0f);
  EXPECT_FLOAT_EQ(b.afColumnX[1], -72.0f);
  EXPECT_FLOAT_EQ(b.fTextWidth, 96.0f);
  ASSERT_EQ(b.charInfo.size(), 3u);
  EXPECT_FLOAT_EQ(b.charInfo[0].fX, -16.0f - 16.0f);
  EXPECT_FLOAT_EQ(b.charInfo[2].fX, -72.0f - 24.0f) << "a large cell of its column";
  EXPECT_FLOAT_EQ(b.charInfo[2].fScaleY, 1.5f);
}

TEST(DemoBalloon, ColumnsPastTheEighthKeepTheLastStoredX) {
  std::vector<DEMO::CHAR> chars;
  // Ten columns of one character with nine breaks between them, so no break trails the last
  // column.
  for (int c = 0; c < 10; ++c) {
    chars.push_back({0, u'x', 0});
    if (c < 9) chars.push_back({0, 10, 0});
  }
  const DEMO::BALLOON r = record(chars);
  cDemoBalloon b;
  b.initialize(&r);
  EXPECT_EQ(b.slColumnCount, 10);
  // Columns lie 32 + 16 = 48 apart, so column 7 is at -352. Column 9 would be at -448 on its own;
  // instead its character stands at -352 - 16 = -368, while the column count still says ten.
  EXPECT_FLOAT_EQ(b.afColumnX[7], -16.0f - 7 * 48.0f);
  EXPECT_FLOAT_EQ(b.charInfo.back().fX, b.afColumnX[7] - 16.0f) << "column 9 at column 7's x";
}

TEST(DemoBalloon, PopInAlphaAndScaleRunOverTheFirstFiveFrames) {
  const DEMO::BALLOON r = record({});
  cDemoBalloon b;
  b.initialize(&r);
  struct Case {
    long frame;
    float alpha, scale;
  };
  // Alpha climbs by a tenth a frame from 0.6, while the scale overshoots to 1.1 and dips to 0.95
  // before it settles at 1. Frame 15 is the sixth frame, where the outputs must keep what the
  // caller put in.
  for (const Case& c : {Case{10, 0.6f, 1.0f}, Case{11, 0.7f, 1.1f}, Case{13, 0.9f, 0.95f}, Case{14, 1.0f, 1.0f},
                        Case{15, -1.0f, -1.0f}}) {
    // The frame is handed over here; executeStartAnimation takes none and works from the one last
    // executed.
    b.execute(c.frame);
    // -1 is neither an alpha nor a scale of the animation, so an output left alone can be told
    // from one that was written.
    float sx = -1.0f, sy = -1.0f, alpha = -1.0f;
    b.executeStartAnimation(sx, sy, alpha);
    EXPECT_FLOAT_EQ(alpha, c.alpha) << c.frame;
    EXPECT_FLOAT_EQ(sx, c.scale) << c.frame;
    EXPECT_FLOAT_EQ(sy, c.scale) << c.frame;
  }
}

TEST(DemoBalloon, ShakingIsTwelveForTwoFramesThenTwo) {
  DEMO::BALLOON r = record({});
  r.vibrations = {{10, 14}};
  cDemoBalloon b;
  b.initialize(&r);
  std::vector<float> moved;
  // Runs one frame past the shake's last, 14, to see it stop: the final entry has to be 0.
  for (long frame = 10; frame <= 15; ++frame) {
    b.execute(frame);
    float x = 0.0f, y = 0.0f, u = 0.0f, v = 0.0f;
    b.executeVibration(x, y, u, v);
    // The sign changes with the direction of the frame, and only the strength is of interest here.
    moved.push_back(std::fabs(x));
  }
  EXPECT_EQ(moved, (std::vector<float>{12.0f, 12.0f, 2.0f, 2.0f, 2.0f, 0.0f}));
  EXPECT_FALSE(b.bShaking);
}

// A caption file's speaker beyond the name table, also one whose double wraps, names nobody.
TEST(DemoBalloon, ACaptionsSpeakerBeyondTheTableNamesNobody) {
  const uint8_t line[64] = {'A', 0};
  // 64 is just past the table and -1 just before it. The large ones aim at a check made after
  // doubling: 0x40000000 doubled is 0x80000000, negative as a signed 32-bit number, and would slip
  // under an upper bound.
  for (int32_t speaker : {-1, 64, 0x40000000, 0x67000000, 0x7FFFFFFF}) {
    cDemoCaption c;
    c.initialize(line, 1, speaker);
    EXPECT_STREQ(c.getRivalname(), "") << speaker;
    // A speaker that names nobody does not cost the caption its text.
    EXPECT_EQ(c.getCodeUnit(0, 0), u'A');
  }
}

// ---- The overlay track ------------------------------------------------------------------------

// A glare (kind k) whose records carry the frame in x and the trigger on frame trigger.
Bytes glareTrack(int32_t frames, int32_t kind, int32_t trigger) {
  // The track begins with the frame count, the object count and one offset for each object, at
  // bytes 8, 12 and 16. The offsets are written as zero and filled in when their object's position
  // is known.
  Bytes b;
  demowriter::put32(b, static_cast<uint32_t>(frames));
  demowriter::put32(b, 3);
  for (int i = 0; i < 3; ++i) demowriter::put32(b, 0);
  demowriter::set32(b, 8, static_cast<uint32_t>(b.size()));
  demowriter::put32(b, static_cast<uint32_t>(kind));
  for (int32_t f = 0; f < frames; ++f) {
    // Ten floats and the trigger word make one frame's record. The first three are the position,
    // with the frame number in x, so a matrix shows which record it was made from. The last three,
    // 1, 2 and 4, are the scale, different on each axis so that a mix-up shows.
    for (float v : {static_cast<float>(f), 2.0f, 3.0f, 0.0f, 0.0f, 0.0f, 1.0f, 1.0f, 2.0f, 4.0f}) demowriter::putf(b, v);
    demowriter::put32(b, f == trigger ? 1u : 0u);
  }
  demowriter::set32(b, 12, static_cast<uint32_t>(b.size()));
  demowriter::put32(b, 7);  // a kind that makes nothing
  demowriter::set32(b, 16, static_cast<uint32_t>(b.size()));
  // This object needs just one word a frame, unlike the glare's eleven.
  demowriter::put32(b, 2);
  for (int32_t f = 0; f < frames; ++f) demowriter::put32(b, 1);
  return b;
}

TEST(DemoOverlay, ObjectsByKindAndTheFrameClampedToTheRecords) {
  const Bytes track = glareTrack(20, 0, 10);
  cDemoVelostra v;
  ASSERT_TRUE(v.initialize(track.data(), track.size()));
  ASSERT_EQ(v.objects.size(), 3u);
  auto* glare = dynamic_cast<cDemoVelostraGlare*>(v.objects[0]);
  ASSERT_NE(glare, nullptr);
  // A kind that makes nothing keeps its place as a null entry, so indices still match those in the
  // file. The updates below run across that entry.
  EXPECT_EQ(v.objects[1], nullptr);
  EXPECT_NE(dynamic_cast<cDemoVelostraShuchu*>(v.objects[2]), nullptr);
  EXPECT_EQ(glare->slPrevFrame, cDemoVelostraGlare::kNever);
  v.update(-5);
  EXPECT_EQ(glare->slFrame, 0);
  EXPECT_EQ(glare->pCurrent, glare->pFirst) << "frame -5 plays frame 0";
  // Twenty frames have records 0 to 19. The frame number is held at 20, the count, and the record
  // index at 19, so the two limits differ by one.
  v.update(20);
  EXPECT_EQ(glare->slFrame, 20);
  EXPECT_EQ(glare->pCurrent, v.getObjectFrame(0, 19)) << "the frame count itself reads the last record";
  v.update(500);
  EXPECT_EQ(glare->slFrame, 20);
  // The update before had already stopped at 20, so the previous frame is the clamped number and
  // not the 20 or 500 that was asked for by chance.
  EXPECT_EQ(glare->slPrevFrame, 20);
}

TEST(DemoOverlay, AMirroredGlareNegatesTheFirstColumn) {
  const Bytes plain = glareTrack(4, 0, 1), mirrored = glareTrack(4, 1, 1);
  cDemoVelostra a, b;
  ASSERT_TRUE(a.initialize(plain.data(), plain.size()));
  ASSERT_TRUE(b.initialize(mirrored.data(), mirrored.size()));
  // Frame 3 is the last of the four and puts 3 into the position's x. The position is not
  // multiplied by 0.066 as the scale is.
  a.update(3);
  b.update(3);
  _sSerial::_sMatrix34 ma, mb;
  static_cast<cDemoVelostraGlare*>(a.objects[0])->createMatrix(ma);
  static_cast<cDemoVelostraGlare*>(b.objects[0])->createMatrix(mb);
  EXPECT_FLOAT_EQ(ma.m[0][0], 0.066f) << "scale x 1 times 0.066";
  EXPECT_FLOAT_EQ(ma.m[1][1], 2.0f * 0.066f);
  EXPECT_FLOAT_EQ(ma.m[2][2], 4.0f * 0.066f);
  EXPECT_FLOAT_EQ(ma.m[0][3], 3.0f);
  for (int r = 0; r < 3; ++r) {
    EXPECT_FLOAT_EQ(mb.m[r][0], -ma.m[r][0]);
    EXPECT_FLOAT_EQ(mb.m[r][1], ma.m[r][1]);
  }
}

TEST(DemoOverlay, FocusLinesFlickerOnFramesZeroTwoAndFourOfEight) {
  std::vector<long> on;
  // Two rounds of eight, so that the repeat is checked as well as the pattern: 8, 10 and 12 are 0,
  // 2 and 4 again.
  for (long f = 0; f < 16; ++f) {
    if (cDemoVelostraShuchu::triggerTbl[f % 8] != 0) on.push_back(f);
  }
  EXPECT_EQ(on, (std::vector<long>{0, 2, 4, 8, 10, 12}));
}

TEST(DemoOverlay, ATrackThatDoesNotCheckPlaysNothing) {
  Bytes track = glareTrack(20, 0, 10);
  // Byte 4 holds the object count. 0x7FFFFFFF offsets of 4 bytes come to 0xFFFFFFFC, and with the
  // 8 bytes before them the sum wraps to 4 in 32 bits, so the size check has to be wider than
  // that.
  demowriter::set32(track, 4, 0x7FFFFFFFu);
  cDemoVelostra v;
  EXPECT_FALSE(v.initialize(track.data(), track.size()));
  EXPECT_TRUE(v.objects.empty());
  // A refused track can still be updated and drawn, so its owner need not remember that the
  // loading failed.
  v.update(3);
  v.draw();
}

// ---- The versus banner ------------------------------------------------------------------------

TEST(DemoVsRival, TheRivalPanelSlidesInHoldsAndFadesOut) {
  cDemoVsRival banner;
  EXPECT_EQ(banner.slStateA, 0);
  // The animators show the value of their count before stepping it: -256 on the first frame,
  // 492 fifteen frames later.
  banner.update();
  EXPECT_FLOAT_EQ(banner.pPositionA->fValue, cDemoVsRival::xStart);
  // With the first update this makes sixteen: fifteen steps from -256 to 492, and one more call
  // because the value is shown before it is stepped.
  for (int i = 0; i < 15; ++i) banner.update();
  EXPECT_FLOAT_EQ(banner.pPositionA->fValue, cDemoVsRival::xEnd);
  EXPECT_EQ(banner.pColorA->colValue.ulColor, 0xFFFFFFFFu);
  EXPECT_EQ(banner.slStateA, 2) << "the hold";
  EXPECT_FLOAT_EQ(banner.pPositionA->fValue, cDemoVsRival::xEnd);
  for (int i = 0; i < 460; ++i) banner.update();
  EXPECT_EQ(banner.slStateA, 3) << "the fade";
  for (int i = 0; i < 31; ++i) banner.update();
  EXPECT_EQ(banner.slStateA, 4);
  EXPECT_EQ(banner.pColorA->colValue.ulColor >> 24, 0u);
  // The second lane runs through its states with the same updates and has finished too.
  EXPECT_EQ(banner.slStateB, 4);
}

TEST(DemoVsRival, TheFirstFrameStartsAtTheLeftAndSetOutFadesBothLanes) {
  cDemoVsRival banner;
  banner.update();
  banner.update();
  // The second update shows the first step: the way of 492 + 256 = 748 over 15 frames is about
  // 49.87 a frame, so x is about -206.13.
  EXPECT_NEAR(banner.pPositionA->fValue, cDemoVsRival::xStart + 748.0f / 15.0f, 1e-3f);
  EXPECT_FLOAT_EQ(cDemoVsRival::xOffset, -472.0f);
  // Enough to bring both lanes into their hold, and far fewer updates than would let the hold run
  // out by itself, so the fade that follows is setOut's doing.
  for (int i = 0; i < 40; ++i) banner.update();
  ASSERT_EQ(banner.slStateA, 2);
  ASSERT_EQ(banner.slStateB, 2);
  banner.setOut();
  EXPECT_EQ(banner.slStateA, 3);
  EXPECT_EQ(banner.slStateB, 3);
  for (int i = 0; i < 31; ++i) banner.update();
  EXPECT_EQ(banner.pColorA->colValue.ulColor >> 24, 0u);
  EXPECT_EQ(banner.pColorB->colValue.ulColor >> 24, 0u);
  // The alpha is already zero after 31 updates, but the state moves to done only with the next
  // one.
  banner.update();
  EXPECT_EQ(banner.slStateA, 4);
  EXPECT_EQ(banner.slStateB, 4);
}

TEST(DemoVsRival, WithoutItsAnimatorsTheBannerIsDone) {
  cDemoVsRival banner;
  banner.pPositionA = nullptr;
  banner.update();
  EXPECT_EQ(banner.slStateA, 4);
  // The update has just set the state to 4; putting it back to 0 makes the next check test setOut
  // alone.
  banner.slStateA = 0;
  banner.setOut();
  EXPECT_EQ(banner.slStateA, 4);
  banner.draw();
}

// ---- Extra models ---------------------------------------------------------------------------

TEST(DemoExtraModel, AFileThatDoesNotLoadLeavesItEmpty) {
  cDemoExtraModelAnimated m;
  const Bytes anim = demowriter::animRecord(10, {"prop"}, 0);
  EXPECT_EQ(m.initialize("./no/such/model.zfo", anim.data(), anim.size(), nullptr, 0), 0);
  EXPECT_EQ(m.getModelCount(), 0);
  EXPECT_EQ(m.getModel(0), nullptr);
  // The table has an entry for each animated node even when no model was loaded, with -1 for a
  // node that has no part to move.
  ASSERT_EQ(m.nodeTable.size(), 1u);
  EXPECT_EQ(m.nodeTable[0], -1);
  // The frames run on without models and stop at the last.
  m.update(3);
  // The stored frame is the next one to play: after playing 3 it is 4.
  EXPECT_EQ(m.getFrame(), 4);
  // Asking for 3 again is one below the stored 4 and is taken as the same frame repeated, so it
  // does not advance twice.
  m.update(3);
  EXPECT_EQ(m.getFrame(), 4) << "one below: nothing";
  m.update(20);
  // Frame 20 is past the end and is held at 9, the last of ten.
  EXPECT_EQ(m.getFrame(), 9);
  EXPECT_TRUE(m.isFinished());
  m.setFrame(2);
  EXPECT_FALSE(m.isFinished());
  // The stored frame is 2, so 0 is two below, too far for a repeat. The animation goes back, plays
  // 0 and stands at 1.
  m.update(0);
  EXPECT_EQ(m.getFrame(), 1) << "behind: a jump";
}

// The data tree's extra model: the node "prop" moves the part "prop_Shape" only; the material
// "prop_mat" fades through its alpha track (frame f of F at f / F).
class DemoExtraModelFile : public scenedb_test::SceneDatabaseFramework {
protected:
  void SetUp() override {
    SceneDatabaseFramework::SetUp();
    ASSERT_TRUE(dir_.made());
    // The file manager is created on this pool, so the pool has to be running first. TearDown ends
    // them in the opposite order.
    ASSERT_TRUE(pool_.initialize(1, 0));
    ASSERT_NE(gorlan::FileManager::create(&pool_, 0, nullptr), nullptr);
    path_ = dir_.file("prop.zfo");
    ASSERT_TRUE(mkdemo::writeExtraModel(path_));
  }
  void TearDown() override {
    gorlan::FileManager::destroy();
    pool_.terminate();
    SceneDatabaseFramework::TearDown();
  }
  vantortest::TempDir dir_{"vantor-extra-"};
  tavlo::ThreadPool pool_;
  std::string path_;
};

TEST_F(DemoExtraModelFile, OnlyTheShapeOfTheNodesNameMovesAndTheAlphaFades) {
  const Bytes anim = demowriter::animRecord(10, {"prop", "nothing"}, 0);
  const Bytes material = demowriter::materialRecord(10, {{"prop_mat", 1}, {"no_such_state", 1}});
  cDemoExtraModelAnimated m;
  ASSERT_EQ(m.initialize(path_.c_str(), anim.data(), anim.size(), material.data(), material.size()), 2);
  // A node finds its part by its own name with "_Shape" added. So "prop" takes model 0,
  // "prop_Shape", and not model 1, which bears the plain name; "nothing" matches no part.
  ASSERT_EQ(m.nodeTable, (std::vector<int32_t>{0, -1}));
  ASSERT_EQ(m.materialTable.size(), 2u);
  ASSERT_NE(m.materialTable[0], nullptr);
  EXPECT_STREQ(m.materialTable[0]->getName(), "prop_mat");
  EXPECT_EQ(m.materialTable[1], nullptr);
  // The extra model's own drawing set-up.
  const _sSerial::_sState* state = m.materialTable[0];
  EXPECT_STREQ(state->shaderName.getText(), "cstmPT_A") << "the state has a texture";
  EXPECT_EQ(state->fillType, 2);
  EXPECT_EQ(m.getModel(0)->getSortGroup(), cDemoExtraModel::kSortGroup);
  m.update(5);
  EXPECT_FLOAT_EQ(m.getModel(0)->getWorldMatrix()->m[0][3], 5.0f) << "node 0 at frame 5: x = 5";
  EXPECT_FLOAT_EQ(m.getModel(1)->getWorldMatrix()->m[0][3], 0.0f) << "\"prop\" is not \"prop_Shape\"";
  // 5 / 10 x 255 = 127.5, cut to 127. The last frame, 9, gives 229.5 and so 229: the alpha track
  // ends at 0.9 and never reaches full.
  EXPECT_EQ(state->opacity, 127) << "alpha 0.5";
  m.update(9);
  EXPECT_EQ(state->opacity, 229);
  EXPECT_TRUE(m.isFinished());
  m.terminate();
  EXPECT_EQ(m.getModelCount(), 0);
}

// ---- Rain -------------------------------------------------------------------------------------

cCamera camera(const _sSerial::_sVector3d& eye, const _sSerial::_sVector3d& at, const _sSerial::_sVector3d& up) {
  // The view matrix is built here directly, since a drop takes its axes from it and the camera is
  // not updated in these tests.
  cCamera c;
  c.v3Position = eye;
  c.v3Interest = at;
  c.v3Up = up;
  cCamera::buildLookAt(c.mtxView, eye, at, up);
  return c;
}

TEST(DemoRain, AStillDropFallsStraightDown) {
  const cCamera cam = camera({0, 10, 10}, {0, 10, 0}, {0, 1, 0});
  cDemoRain drop;
  drop.v3Position = {1, 2, 3};
  drop.v3Velocity = {0, -4, 0};
  // The second column of the drop's matrix is its streak, minus eight times the velocity: a fall
  // of -4 gives +32, pointing up. The first column is its width and the fourth its position.
  drop.createMatrix(cam.mtxView);
  const auto& m = drop.mtxWorld.m;
  EXPECT_NEAR(m[0][1], 0.0f, 1e-6f);
  EXPECT_NEAR(m[1][1], 32.0f, 1e-4f) << "eight frames of travel against the fall";
  EXPECT_NEAR(m[2][1], 0.0f, 1e-6f);
  // The side axis is perpendicular to the fall and to the camera's back axis.
  const float side[3] = {m[0][0], m[1][0], m[2][0]};
  EXPECT_NEAR(side[1], 0.0f, 1e-6f);
  // The third row of the view matrix is the camera's back axis in world space. A dot product of
  // zero means the streak turns its flat side to the camera.
  EXPECT_NEAR(side[0] * cam.mtxView.m[2][0] + side[1] * cam.mtxView.m[2][1] + side[2] * cam.mtxView.m[2][2], 0.0f, 1e-6f);
  EXPECT_NEAR(std::sqrt(side[0] * side[0] + side[2] * side[2]), 0.01f, 1e-6f);
  EXPECT_FLOAT_EQ(m[0][3], 1.0f);
  drop.step();
  // The pull of 0.05 is added first and the drag applied to the sum: -4.05 x 0.999 = -4.04595. The
  // other order would give -4.046, which this comparison tells apart.
  EXPECT_FLOAT_EQ(drop.v3Velocity.y, (-4.0f - 0.05f) * 0.999f);
  EXPECT_FLOAT_EQ(drop.v3Velocity.x, 0.0f);
}

TEST(DemoRain, ADropBelowTheGroundIsThrownBackInFrontOfTheCamera) {
  std::srand(7);
  const cCamera cam = camera({5, 720, 40}, {5, 720, 0}, {0, 1, 0});
  const float ground = cDemoDatabase::getGroundHeight(1);
  cDemoRain drop;
  // Four below the ground and falling by about four more in the update, so the drop ends some
  // eight below, past the depth of 5 at which it is placed again.
  drop.v3Position = {0, ground - 4.0f, 0};
  drop.v3Velocity = {0, -4, 0};
  drop.update(&cam, 1);
  // A drop that had merely gone on falling would be faster than -4 by now.
  EXPECT_FLOAT_EQ(drop.v3Velocity.y, -4.0f) << "placed again: a fresh speed";
  EXPECT_NEAR(drop.v3Position.y, ground + 6.0f, 3.0f);
  // The camera looks along -z, so ahead of an eye at 40 means a smaller z. The allowed spread
  // covers the random part of the placing.
  EXPECT_NEAR(drop.v3Position.z, 40.0f - 6.0f, 12.0f) << "ahead of the eye";
  EXPECT_NEAR(drop.v3Position.x, 5.0f, 6.0f);
}

TEST(DemoRain, ACameraLookingStraightDownTakesTheCameraAlignedMatrix) {
  // Looking straight down, the camera's back axis is parallel to the fall, so no side axis
  // perpendicular to both is defined. The up vector is -z because y would be parallel to the view
  // as well.
  const cCamera cam = camera({0, 50, 0}, {0, 0, 0}, {0, 0, -1});
  cDemoRain drop;
  drop.v3Position = {1, 2, 3};
  drop.v3Velocity = {0, -4, 0};
  drop.createMatrix(cam.mtxView);
  // The columns of the drop's matrix are the rows of the view matrix, that is, the camera's axes
  // in world space. The first two are scaled to 0.01 and the third keeps its length.
  for (int r = 0; r < 3; ++r) {
    EXPECT_NEAR(drop.mtxWorld.m[r][0], 0.01f * cam.mtxView.m[0][r], 1e-6f);
    EXPECT_NEAR(drop.mtxWorld.m[r][1], 0.01f * cam.mtxView.m[1][r], 1e-6f);
    EXPECT_NEAR(drop.mtxWorld.m[r][2], cam.mtxView.m[2][r], 1e-6f);
  }
}

// The golden trace of one drop from a seeded source: the same seed gives the same fall, frame
// for frame, through its recycling.
TEST(DemoRain, TheSeededFallIsTheGoldenTrace) {
  const cCamera cam = camera({0, 10, 20}, {0, 10, 0}, {0, 1, 0});
  auto trace = [&cam](unsigned seed) {
    // Seeded before initialize, which may draw the first random numbers; the generator is global,
    // so without this the second trace would carry on where the first ended.
    std::srand(seed);
    cDemoRain drop;
    drop.initialize(&cam, 0);
    std::vector<float> ys;
    for (int f = 0; f < 12; ++f) {
      drop.update(&cam, 0);
      ys.push_back(drop.v3Position.y);
    }
    return ys;
  };
  const std::vector<float> a = trace(3), b = trace(3);
  EXPECT_EQ(a, b);
  int recycled = 0;
  // A falling drop only loses height, so a frame that is higher than the one before can only be a
  // drop that was placed again.
  for (size_t i = 1; i < a.size(); ++i) recycled += a[i] > a[i - 1] ? 1 : 0;
  EXPECT_GE(recycled, 1) << "it falls 5 below the ground within twelve frames and comes back";
}

}  // namespace
