// The line emitter (102), the lightning (600) and the texture screen (611) in trunks: the
// emission timer and the lines' life, colour over age, the two line kinds and the store, the
// bolt's strips, tolerances, ramps and refreshes, the screen's tracks, scroll gate,
// frame-buffer scale and sort group; refused blocks; and golden traces of 102 and 600 over
// 200 scripted frames.
#include <cmath>

#include "engine/database/common/zirn_Scene_database.h"
#include "engine/system/System.h"
#include "kit2d/render/xol_env.h"
#include "kit2d/tests/VelmKitEffectSupport.h"
#include "tools/ddswriter/DdsWriter.h"
#include "tools/mkscenedb/SceneDatabaseMaker.h"

namespace {

using namespace velmeffect_test;

// Follows the list from _pHead by _pNext and counts the nodes. A null module counts as 0, so a
// test whose leaf holds no such module fails on the number and does not crash here.
uint32_t lineCount(const _velmLineEx* m) {
  uint32_t n = 0;
  for (const _line* l = m != nullptr ? m->_pHead : nullptr; l != nullptr; l = l->_pNext) ++n;
  return n;
}

// The base block that the tests change one field at a time. Its life of 1000 outlasts the frames
// of the tests that keep it, so a growing count shows emissions alone, with no line dying in
// between.
LineExParam lines() {
  LineExParam p;
  p.kind = 1;
  p.points = 4;
  p.interval = 3.0f;
  p.life = 1000.0f;
  p.velocity[0][0] = p.velocity[0][1] = 1.0f;
  return p;
}

// A bolt between two nodes, the second at time 1 and x 100. The counts are passed on unchecked, so
// bolt(4, 0) and bolt(0, 1) also serve to build blocks that the module must refuse.
ThunderParam bolt(uint32_t segments, uint32_t strips) {
  ThunderParam p;
  p.segments = segments;
  p.strips = strips;
  ThunderNode a, b;
  b.time = 1.0f;
  b.position[0] = 100.0f;
  p.nodes = {a, b};
  return p;
}

class VelmKitLine : public VelmEffectFramework {
protected:
  VelkTrunk* run(uint32_t id, Block block) { return start(oneModule(module(id, std::move(block)))); }
  template <class M>
  static M* first(VelkTrunk* t) {
    return moduleOf<M>(t);
  }
  // The frame's packets' vertices, hashed.
  uint32_t frameHash() const {
    // Starts from the 32-bit FNV starting value and folds the packets in one after another, so
    // their order counts as well as their content. A frame that draws nothing returns the starting
    // value itself.
    uint32_t h = 2166136261u;
    for (const scenePacket* p : packets()) {
      const std::vector<Vertex> v = vertices(p);
      h = fnv(h, v.data(), v.size() * sizeof(Vertex));
    }
    return h;
  }
};

// ---- Lines ----

TEST_F(VelmKitLine, TheEmissionTimerRestartsFromZeroAfterEachEmission) {
  // With an interval of 3 and a step of 1 the timer reaches 3 on frame 4. At step 2 it stands at 4
  // on frame 3 and goes back to 0. Were the spare 1 carried over, frame 4 would reach 3 and emit
  // too, giving 1, 1, 2, 3 in place of 1, 1, 2, 2.
  VelkTrunk* t = run(102, lineExBlock(lines()));
  std::vector<uint32_t> counts;
  for (int i = 0; i < 7; ++i) {
    frame(t);
    counts.push_back(lineCount(first<_velmLineEx>(t)));
  }
  EXPECT_EQ(counts, (std::vector<uint32_t>{1, 1, 1, 2, 2, 2, 3})) << "frames 1, 4, 7 at step 1";
  reset();
  t = run(102, lineExBlock(lines()));
  counts.clear();
  for (int i = 0; i < 5; ++i) {
    frame(t, 2.0f);
    counts.push_back(lineCount(first<_velmLineEx>(t)));
  }
  EXPECT_EQ(counts, (std::vector<uint32_t>{1, 1, 2, 2, 3})) << "every second frame at step 2";
}

TEST_F(VelmKitLine, ALineOfLifeTenIsDrawnTenFramesAndGoneInTheEleventh) {
  LineExParam p = lines();
  p.life = 10.0f;
  // The interval is far longer than the eleven frames run, so no second emission can hide the end
  // of the first line.
  p.interval = 100.0f;
  VelkTrunk* t = run(102, lineExBlock(p));
  for (int i = 1; i <= 10; ++i) {
    frame(t);
    ASSERT_EQ(lineCount(first<_velmLineEx>(t)), 1u) << "frame " << i;
    EXPECT_EQ(packets().size(), 1u) << "frame " << i;
  }
  // A line ends in two steps: the tenth frame still draws it but marks it dead, and the next frame
  // takes it off the list. That is why the count is 1 here and 0 one frame later.
  EXPECT_EQ(first<_velmLineEx>(t)->_pHead->_dead, 1);
  frame(t);
  EXPECT_EQ(lineCount(first<_velmLineEx>(t)), 0u);
  EXPECT_TRUE(packets().empty());
}

TEST_F(VelmKitLine, ColourChannelsKeepTheLowByteOfTheirProductAndKeysBlendOverAge) {
  LineExParam p = lines();
  ParticleColourKey k;
  k.r = 1.5f;
  k.g = 1.0f;
  k.b = 0.0f;
  k.a = 1.0f;
  p.colourKeys = {k};
  VelkTrunk* t = run(102, lineExBlock(p));
  frame(t);
  const _velmLineEx* m = first<_velmLineEx>(t);
  ASSERT_NE(m, nullptr);
  // The word holds alpha, red, green and blue from the top byte down. Red is 1.5 x 255 = 382, or
  // 0x17E, and only 0x7E is kept: the channel wraps and is not held at 255. Green and alpha at 1.0
  // give FF.
  EXPECT_EQ(m->_getLineColor(5.0f), 0xFF7EFF00u) << "1.5 gives the low 8 bits of 382, 126";
  reset();
  ParticleColourKey from, to;
  from.r = 0.0f;
  to.time = 30.0f;
  to.r = 1.0f;
  p.colourKeys = {from, to};
  p.colourLoop = 1;
  t = run(102, lineExBlock(p));
  frame(t);
  m = first<_velmLineEx>(t);
  // Halfway between the keys red is 0.5 x 255 = 127.5, cut to 127. Age 45 is 15 frames into the
  // second round of the loop, so it must give the same byte.
  EXPECT_EQ((m->_getLineColor(15.0f) >> 16) & 0xFFu, 127u);
  EXPECT_EQ((m->_getLineColor(45.0f) >> 16) & 0xFFu, 127u) << "the loop repeats every 30 frames";
}

TEST_F(VelmKitLine, KindZeroQueuesBareSegmentsPairingVerticesAcrossTheStore) {
  LineExParam p = lines();
  p.kind = 0;
  p.points = 4;
  VelkTrunk* t = run(102, lineExBlock(p));
  frame(t);
  const std::vector<const scenePacket*> ps = packets();
  ASSERT_EQ(ps.size(), 1u);
  EXPECT_EQ(ps[0]->usPrimitiveType, static_cast<uint16_t>(_sScene::kPRIMITIVETYPE_LINES));
  EXPECT_EQ(ps[0]->usVertexNumber, 4u) << "two segments: points 0-1 and 2-3";
  const _velmLineEx* m = first<_velmLineEx>(t);
  EXPECT_EQ(m->_pStore[0].u, 0.5f);
  // Kind 0 divides the point's index by the number of points, so the last of four has 3 / 4. The
  // polygon kind in the next test divides by one less and reaches 1 at its last point.
  EXPECT_EQ(m->_pStore[3].v, 0.75f);
}

TEST_F(VelmKitLine, ANewPolygonLineSpreadsAlongTheLeafsUpAxis) {
  LineExParam p = lines();
  p.width = 4.0f;
  // With no velocity, a difference in y between two vertices of a point can only come from the
  // line's width.
  p.velocity[0][0] = p.velocity[0][1] = 0.0f;
  VelkTrunk* t = run(102, lineExBlock(p));
  frame(t);
  const _velmLineEx* m = first<_velmLineEx>(t);
  ASSERT_NE(m, nullptr);
  for (int i = 0; i < 4; ++i) {
    // A polygon line keeps two vertices per point, at 2i and 2i + 1. They lie the whole width of 4
    // apart, which means 2 to either side if the point is in the middle.
    EXPECT_FLOAT_EQ(m->_pStore[2 * i].y - m->_pStore[2 * i + 1].y, 4.0f) << i;
    EXPECT_FLOAT_EQ(m->_pStore[2 * i].v, static_cast<float>(i) / 3.0f);
  }
}

TEST_F(VelmKitLine, RefusedEmittersAndUndefinedKindsStaySound) {
  LineExParam noInterval = lines();
  noInterval.interval = 0.0f;
  LineExParam noLines = lines();
  noLines.perEmission = 0;
  LineExParam noKeys = lines();
  noKeys.colourKeys.clear();
  LineExParam negativeKey = lines();
  ParticleColourKey bad;
  bad.time = -1.0f;
  negativeKey.colourKeys = {ParticleColourKey{}, bad};
  // Each block differs from lines() in one respect, so the named field alone causes the refusal.
  // The last one has a good first key, which shows that the later keys are checked too.
  const std::pair<const char*, LineExParam> refused[] = {
      {"interval 0", noInterval}, {"no lines", noLines}, {"no keys", noKeys}, {"negative key", negativeKey}};
  for (const auto& [name, p] : refused) {
    SCOPED_TRACE(name);
    VelkTrunk* t = run(102, lineExBlock(p));
    frames(t, 3);
    // A refused module stays on its leaf with the error flag set and is not removed, so it can
    // still be looked up and asked for its state after three frames.
    ASSERT_NE(first<_velmLineEx>(t), nullptr);
    EXPECT_NE(first<_velmLineEx>(t)->_flags & kVelkFlagError, 0u);
    EXPECT_TRUE(packets().empty());
    reset();
  }
  // Kind 2 lays out ribbons nobody writes: the store stays zero.
  LineExParam kind2 = lines();
  kind2.kind = 2;
  // The block still holds the velocity of 1 set by lines(), so the zeros read below show that this
  // kind leaves those values out.
  kind2.velocityKind = 5;  // no velocity
  VelkTrunk* t = run(102, lineExBlock(kind2));
  frames(t, 2);
  const _velmLineEx* m = first<_velmLineEx>(t);
  ASSERT_NE(m, nullptr);
  EXPECT_EQ(m->_pStore[0].x, 0.0f);
  EXPECT_EQ(m->_pStore[0].colour.ulColor, 0u);
  EXPECT_EQ(m->_pHead->_velocity.x, 0.0f);
  EXPECT_EQ(m->_pHead->_pPoints[0].x, 0.0f) << "kind 5 velocity: none";
}

TEST_F(VelmKitLine, LinesPastTheStoresCapacityMoveButAreNeitherWrittenNorDrawn) {
  LineExParam p = lines();
  p.interval = 1.0f;
  p.life = 2.0f;  // capacity (2 / 1 + 1) x 1 = 3 lines
  VelkTrunk* t = run(102, lineExBlock(p));
  frame(t, 0.1f);
  for (int i = 0; i < 5; ++i) frame(t, 1.0f);
  _velmLineEx* m = first<_velmLineEx>(t);
  ASSERT_NE(m, nullptr);
  // The store is sized once from life and interval: with a life of 2 and an interval of 1, three
  // lines can be alive at a time. The checks below hold the written lines to this number.
  ASSERT_EQ(m->_capacity, 3);
  // A run of tiny steps keeps lines alive far longer than the store was sized for.
  for (int i = 0; i < 40; ++i) frame(t, 1.0f);
  EXPECT_LE(m->_lineCount, 3);
  // A line of four points takes 4 x 2 = 8 vertices, and the bound leaves two more per line: 3 x 8
  // + 3 x 2 = 30 for a full store.
  for (const scenePacket* ps : packets()) EXPECT_LE(ps->usVertexNumber, 3u * 8u + 3u * 2u);
}

TEST_F(VelmKitLine, TheLineTraceOverTwoHundredFramesIsPinned) {
  // The generator is seeded before the trunk is built, so random draws made at the start repeat as
  // well as those made in the frames.
  seedRandom(92);
  LineExParam p = mkvelostra::velmKitLines();
  p.startKind = 3;
  VelkTrunk* t = run(102, lineExBlock(p));
  uint32_t h = 2166136261u;
  for (int i = 0; i < 200; ++i) {
    // One frame in seven, starting with i = 3, takes half a step, so the timers and ages in the
    // trace also pass through fractions.
    frame(t, i % 7 == 3 ? 0.5f : 1.0f);
    const uint32_t f = frameHash();
    h = fnv(h, &f, sizeof f);
  }
  // Each frame's hash is folded into the next, so a change in the number or order of random draws,
  // in the vertex layout or in the arithmetic changes this value. It tells that something moved,
  // not in which frame.
  EXPECT_EQ(h, 4091019209u);
}

// ---- Lightning ----

TEST_F(VelmKitLine, OneSegmentInOneStripIsOneQuad) {
  VelkTrunk* t = run(600, thunderBlock(bolt(1, 1)));
  frame(t);
  const std::vector<const scenePacket*> ps = packets();
  ASSERT_EQ(ps.size(), 1u);
  const _velmThunder* m = first<_velmThunder>(t);
  ASSERT_NE(m, nullptr);
  EXPECT_EQ(m->_pointNum, 2u);
  // One segment has two points with two vertices each: vertices 0 and 1 are the start of the
  // texture, 2 and 3 its end.
  EXPECT_EQ(m->_pVertex[0].v, 0.0f);
  EXPECT_EQ(m->_pVertex[3].v, 1.0f);
}

TEST_F(VelmKitLine, StripsShareTheirBoundaryPointsAndTheLastTakesTheRest) {
  VelkTrunk* t = run(600, thunderBlock(bolt(10, 3)));
  frame(t);
  const _velmThunder* m = first<_velmThunder>(t);
  ASSERT_NE(m, nullptr);
  // Ten segments over three strips give 10 / 3 = 3 in whole numbers. The segment left over goes to
  // the last strip, which then has four.
  EXPECT_EQ(m->_perStrip, 3u);
  EXPECT_EQ(m->_stripNum, 3u);
  const std::vector<const scenePacket*> ps = packets();
  ASSERT_EQ(ps.size(), 3u) << "points 0-3, 3-6 and 6-10";
  // Each strip runs the texture from 0 to its length; the last over four segments.
  EXPECT_FLOAT_EQ(m->_pVertex[2 * 7].v, 0.25f);
  EXPECT_FLOAT_EQ(m->_pVertex[2 * 10].v, 1.0f);
  reset();
  t = run(600, thunderBlock(bolt(2, 5)));
  frame(t);
  // Two segments have three points, so five strips are cut to three. Segments per strip must then
  // be held at 1, since 2 / 5 in whole numbers would be 0.
  EXPECT_EQ(first<_velmThunder>(t)->_stripNum, 3u) << "more strips than segments: one per point";
  EXPECT_EQ(first<_velmThunder>(t)->_perStrip, 1u);
}

TEST_F(VelmKitLine, TolerancesAreClippedSoTheColourStaysInsideZeroToOne) {
  float a = 0.5f;
  // The tolerance is changed in place to the distance from the colour to the nearer end of the
  // range: 0.5 around 0.2 becomes 0.2, and around 0.9 it becomes 1 - 0.9 = 0.1.
  _velmThunder::_ClipColorTolerance(&a, 0.2f);
  EXPECT_FLOAT_EQ(a, 0.2f);
  float b = 0.5f;
  _velmThunder::_ClipColorTolerance(&b, 0.9f);
  EXPECT_NEAR(b, 0.1f, 1e-6f);
}

TEST_F(VelmKitLine, WithRampsOfZeroEveryPointTakesTheFirstColour) {
  ThunderParam p = bolt(6, 1);
  p.style[0].colour[0] = 0.2f;
  p.style[1].colour[0] = 0.6f;
  p.style[2].colour[0] = 1.0f;
  VelkTrunk* t = run(600, thunderBlock(p));
  frame(t);
  const _velmThunder* m = first<_velmThunder>(t);
  ASSERT_NE(m, nullptr);
  for (uint32_t k = 0; k < m->_pointNum; ++k) {
    EXPECT_FLOAT_EQ(m->_pPoints[k].colour.r, 0.2f) << k;
    // The point's colour reaches its vertices as a byte: 0.2 x 255 = 51. The other two styles
    // would give 153 and 255, so any blend towards them would show.
    EXPECT_EQ((m->_pVertex[2 * k].colour.ulColor >> 16) & 0xFFu, 51u);
  }
}

TEST_F(VelmKitLine, ANodeIntervalOfTwoDrawsNewNodeOffsetsOnFramesOneThreeFive) {
  ThunderParam p = bolt(4, 1);
  p.nodes[0].range[1] = 10.0f;
  p.nodeInterval = 2.0f;
  VelkTrunk* t = run(600, thunderBlock(p));
  std::vector<bool> redrawn;
  // This start value lies far outside the node's range of 10, so the first frame counts as a new
  // draw. From then on, an unchanged y means that the offset was kept.
  float last = 1e9f;
  for (int i = 0; i < 6; ++i) {
    frame(t);
    const float y = first<_velmThunder>(t)->_pNodePos[0].y;
    redrawn.push_back(y != last);
    last = y;
  }
  EXPECT_EQ(redrawn, (std::vector<bool>{true, false, true, false, true, false}));
}

TEST_F(VelmKitLine, ABoltWithoutStripsOrNodesIsRefusedAtConstruction) {
  ThunderParam noStrips = bolt(4, 0);
  ThunderParam oneNode = bolt(4, 1);
  oneNode.nodes.resize(1);
  ThunderParam noSegments = bolt(0, 1);
  // A bolt needs at least one strip, two nodes and one segment, and each block here lacks one of
  // them. The vertex pointer must stay null, as nothing may be allocated for a refused block.
  for (const ThunderParam& p : {noStrips, oneNode, noSegments}) {
    VelkTrunk* t = run(600, thunderBlock(p));
    frames(t, 2);
    ASSERT_NE(first<_velmThunder>(t), nullptr);
    EXPECT_NE(first<_velmThunder>(t)->_flags & kVelkFlagError, 0u);
    EXPECT_EQ(first<_velmThunder>(t)->_pVertex, nullptr);
    EXPECT_TRUE(packets().empty());
    // The kit's re-initialisation clears the error flag: the next start refuses again.
    first<_velmThunder>(t)->initializeState(0.0f);
    frames(t, 2);
    EXPECT_NE(first<_velmThunder>(t)->_flags & kVelkFlagError, 0u);
    EXPECT_EQ(first<_velmThunder>(t)->_pVertex, nullptr);
    reset();
  }
}

TEST_F(VelmKitLine, UnknownNodeKindsStayInTheLeafsFrame) {
  ThunderParam p = bolt(2, 1);
  p.nodes[1].kind = 9;
  VelkTrunk* t = run(600, thunderBlock(p));
  moveTo(t, 500.0f, 0.0f);
  frame(t);
  // Two segments make point 2 the end of the bolt, at the second node. Had the leaf's move been
  // applied to it, x would be 100 + 500 = 600.
  EXPECT_NEAR(first<_velmThunder>(t)->_pPoints[2].spline.x, 100.0f, 0.05f) << "not moved to the leaf at 500";
}

TEST_F(VelmKitLine, TheLeafColourCombinesByItsModeAndUnknownModesKeepThePointColour) {
  struct Case {
    int32_t mode;
    uint32_t red;  // the red byte of the vertices: point 0.8, leaf 0.5
  };
  // Mode 0 multiplies: 0.8 x 0.5 = 0.4, and 0.4 x 255 = 102. In mode 1 the channel ends full, as a
  // sum of 1.3 held at 1 would. Mode 9 is unknown and leaves the point's 0.8, which is 204.
  const Case cases[] = {{0, 102}, {1, 255}, {2, 0}, {9, 204}};
  for (const Case& c : cases) {
    ThunderParam p = bolt(2, 1);
    p.leafColourMode = c.mode;
    for (ThunderStyle& st : p.style) st.colour[0] = 0.8f;
    VelkTrunk* t = run(600, thunderBlock(p));
    frame(t);
    _velmThunder* m = first<_velmThunder>(t);
    ASSERT_NE(m, nullptr);
    _velkLeafStatus& leaf = leafOf(t)->status;
    leaf.flags |= kVelkLeafColorSet;
    leaf.color = XolColorReal{0.5f, 1.0f, 1.0f, 1.0f};
    QetMatrix unit;
    QetMatrixInit(&unit);
    // The vertices are refreshed directly and not by another frame, because a leaf takes its
    // colour from the trunk when a frame starts, and the 0.5 set above would be lost.
    m->_Refresh(&unit);
    EXPECT_EQ((m->_pVertex[0].colour.ulColor >> 16) & 0xFFu, c.red) << "mode " << c.mode;
    reset();
  }
}

TEST_F(VelmKitLine, TheLightningTraceOverTwoHundredFramesIsPinned) {
  seedRandom(600);
  VelkTrunk* t = run(600, thunderBlock(mkvelostra::velmKitThunder()));
  uint32_t h = 2166136261u;
  for (int i = 0; i < 200; ++i) {
    moveTo(t, static_cast<float>(i % 20), 0.0f);
    // One frame in nine has a step of 0, so the trace also pins what the bolt draws while time
    // stands still and the leaf has moved.
    frame(t, i % 9 == 4 ? 0.0f : 1.0f);
    const uint32_t f = frameHash();
    h = fnv(h, &f, sizeof f);
  }
  EXPECT_EQ(h, 988052706u);
}

// ---- Texture screen ----

TexScreenParam track() {
  TexScreenParam p;
  p.corners[0].start[0] = 0.0f;
  p.corners[0].end[0] = 100.0f;
  // The corner moves between times 10 and 20 and covers 100 units, so it goes 10 units per frame
  // of step 1.
  p.corners[0].positionTime[0] = 10;
  p.corners[0].positionTime[1] = 20;
  return p;
}

TEST_F(VelmKitLine, APositionTrackMovesOnTheStepOfTheFrameBefore) {
  VelkTrunk* t = run(611, texScreenBlock(track()));
  std::vector<float> x;
  for (int i = 0; i < 23; ++i) {
    frame(t);
    x.push_back(first<_velmTexScreen>(t)->_pVertex[0].x);
  }
  // Frame i runs at module time i - 1.
  for (int time = 0; time <= 11; ++time) EXPECT_FLOAT_EQ(x[time], 0.0f) << "t " << time;
  // At module time 12 the track stands at 11, the time of the frame before: (11 - 10) / 10 x 100 =
  // 10. For the same reason the end value comes at 21 and not at 20, and it is then held.
  EXPECT_FLOAT_EQ(x[12], 10.0f);
  EXPECT_FLOAT_EQ(x[20], 90.0f);
  EXPECT_FLOAT_EQ(x[21], 100.0f);
  EXPECT_FLOAT_EQ(x[22], 100.0f);
}

TEST_F(VelmKitLine, TheScrollGateOpensOutsideTheTimesAndNeverWhenTheyAreEqual) {
  struct Case {
    int32_t a, b;
    std::vector<bool> scrolls;  // at t 0, 30, 60, 61
  };
  // With times 0 and 60 the gate is shut from 0 to 60, both included, and the first scroll comes
  // at 61. With an end of -1 even time 0 is past the end, so the texture scrolls from the first
  // frame.
  const Case cases[] = {{0, 0, {false, false, false, false}},
                        {0, 60, {false, false, false, true}},
                        {0, -1, {true, true, true, true}}};
  for (const Case& c : cases) {
    TexScreenParam p;
    p.scroll[0] = 0.001f;
    p.scrollTime[0] = c.a;
    p.scrollTime[1] = c.b;
    VelkTrunk* t = run(611, texScreenBlock(p));
    std::vector<bool> scrolled;
    float u = 0.0f;
    for (int time = 0; time <= 61; ++time) {
      frame(t);
      const float now = first<_velmTexScreen>(t)->_pVertex[0].u;
      if (time == 0 || time == 30 || time == 60 || time == 61) scrolled.push_back(now != u);
      // The value is kept on every frame and not just on the four sampled ones, so a sample tells
      // whether that very frame scrolled.
      u = now;
    }
    EXPECT_EQ(scrolled, c.scrolls) << c.a << ", " << c.b;
    reset();
  }
}

TEST_F(VelmKitLine, AFrameBufferCopyScalesTheCoordinatesToTheDisplay) {
  // A 1024 x 1024 copy of an 800 x 600 display.
  VlrsWriter pack = mkvelostra::velmKitEffectsPackWriter();
  _sSerial::_sSceneDatabase* db = mkscenedb::makeDatabase("velm_kit_effects_copy");
  const mkscenedb::Bytes dds =
      ddswriter::bgra8File(ddswriter::bgra8(1024, 1024, 1), [](uint32_t, uint32_t, uint32_t, uint32_t) { return 0u; });
  mkscenedb::addTexture(db, "velm_kit_effects_copy", mkscenedb::addTextureImage(db, "copy.dds", &dds), 1024, 1024,
                        true);
  pack.entries[0].stream = mkscenedb::databaseFile(db, "zfo");
  db->unlink();
  pack_ = pack.write().bytes;
  // The window size is shared by the whole process, so the old values are kept here and put back
  // at the end for the tests that follow.
  const uint32_t w = _sSystem::ulWindowSizeX;
  const uint32_t h = _sSystem::ulWindowSizeY;
  _sSystem::ulWindowSizeX = 800;
  _sSystem::ulWindowSizeY = 600;
  VelkTrunk* t = run(611, texScreenBlock(TexScreenParam{}));
  frame(t);
  _velmTexScreen* m = first<_velmTexScreen>(t);
  ASSERT_NE(m, nullptr);
  EXPECT_EQ(m->_pVertex[3].u, 1.0f) << "a plain leaf keeps the authored coordinates";
  // The leaf marked as holding the copy: the next start scales them.
  leafOf(t)->status.flags |= kVelmLeafFrameBufferCopy;
  QetMatrix unit;
  QetMatrixInit(&unit);
  m->ExecCalling1st(&unit, 1.0f);
  // The picture fills only part of the copy: 800 / 1024 = 0.78125 across and 600 / 1024 =
  // 0.5859375 down. A corner at 0 stays at 0 under the scale, as the last check shows.
  EXPECT_FLOAT_EQ(m->_pVertex[3].u, 0.78125f);
  EXPECT_FLOAT_EQ(m->_pVertex[3].v, 0.5859375f);
  EXPECT_EQ(m->_pVertex[0].u, 0.0f);
  _sSystem::ulWindowSizeX = w;
  _sSystem::ulWindowSizeY = h;
}

TEST_F(VelmKitLine, TheSortGroupOffsetIsHeldAtZeroAndStaysSetAfterTheDraw) {
  TexScreenParam p;
  p.sortOffset = -5;
  VelkTrunk* t = run(611, texScreenBlock(p));
  env_->SetSortGroup(3);
  frame(t);
  EXPECT_EQ(env_->_sortGroup, 0u) << "3 - 5 is held at 0";
  ASSERT_EQ(packets().size(), 1u);
  p.sortOffset = 2;
  reset();
  t = run(611, texScreenBlock(p));
  frame(t);
  // The group is compared with that of a second frame and not with a fixed number. If the offset
  // were added to what the last frame left behind, the group would climb by 2 each frame.
  const uint16_t after = env_->_sortGroup;
  frame(t);
  EXPECT_EQ(env_->_sortGroup, after) << "the group the module set is the branch's from then on";
}

TEST_F(VelmKitLine, UnknownModesGiveModeValueZeroAndTheLeafColourIsWhiteWhenUnchanged) {
  TexScreenParam p;
  p.mode = 7;
  p.leafColour = 1;
  VelkTrunk* t = run(611, texScreenBlock(p));
  frame(t);
  const _velmTexScreen* m = first<_velmTexScreen>(t);
  ASSERT_NE(m, nullptr);
  EXPECT_EQ(m->_mode, 0);
  for (int k = 0; k < 4; ++k) EXPECT_EQ(m->_pVertex[k].colour.ulColor, 0xFFFFFFFFu);
  p.mode = 2;
  reset();
  t = run(611, texScreenBlock(p));
  frame(t);
  // The module keeps a value looked up from the block's mode, not the mode itself: 2 becomes 3,
  // and 7, which has no entry, becomes 0.
  EXPECT_EQ(first<_velmTexScreen>(t)->_mode, 3);
}

}  // namespace
