// The drop and ripple particle modules: the drops' one primitive, alpha bytes, pauses, tilt
// scale and refusals; the ripples' bursts and stop rules, pre-run, life rules, colour words,
// cell advance, second quads and refusals; the disabled flag across a restart; the pool's
// lists; and both modules' golden traces over a scripted run.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/scene/opengl/zirn_poly_vertex.h"
#include "engine/scene/zirn_primitive.h"
#include "game/kit2d_modules/VelmParticleDraw.h"
#include "game/kit2d_modules/VelmParticleFacing.h"
#include "game/kit2d_modules/VelmParticlePool.h"
#include "game/kit2d_modules/velm_drop_particle.h"
#include "game/kit2d_modules/velm_ripple_particle.h"
#include "game/tests/kit2d_modules/VelmMaterialSupport.h"

namespace {

using namespace velmmaterial_test;

// Covers particles from the bottom up: the pool's linked lists, the quad writer, the drop and
// ripple modules, and last a hash of whole scripted runs. The pool test uses this small record,
// which has the links and the dead mark that the pool works on. In the module tests a parameter
// block starts a module on a leaf with a chosen set of textures, frames are stepped, and both the
// pool's records and the queued vertices are read back. A live list runs from the newest particle
// to the oldest, and the vertices follow that order. The closing traces depend on the random seed,
// the step script and the draw order, so a change to any of these changes the pinned hashes.
struct Record {
  int32_t id;
  int32_t dead;
  Record* prev;
  Record* next;
};

// Follows the next links from the given head; a null head, meaning an empty list, gives an empty
// vector.
std::vector<int32_t> ids(const Record* p) {
  std::vector<int32_t> out;
  for (; p != nullptr; p = p->next) out.push_back(p->id);
  return out;
}

TEST(VelmParticlePool, TakesInArrayOrderKeepsTheNewestFirstAndRecyclesTheDead) {
  VelmParticlePool<Record> pool;
  EXPECT_FALSE(pool.allocate(0));
  EXPECT_FALSE(pool.allocate(kVelmMaxParticles + 1));
  ASSERT_TRUE(pool.allocate(4));
  for (int32_t i = 0; i < 4; ++i) pool.records()[i].id = i;
  EXPECT_EQ(ids(pool.idle()), (std::vector<int32_t>{0, 1, 2, 3}));
  // Records 0, 1 and 2 leave the idle list in array order, and each goes in at the head of the
  // live list, which therefore reads 2, 1, 0.
  for (int i = 0; i < 3; ++i) pool.makeLive(pool.take());
  EXPECT_EQ(ids(pool.live()), (std::vector<int32_t>{2, 1, 0}));
  EXPECT_EQ(pool.liveCount, 3);
  pool.records()[1].dead = 1;
  pool.records()[2].dead = 1;
  // Recycling unlinks the dead records and returns them to the idle list, which then holds three:
  // the untouched record 3 and the two returned. The made count stays at 3, as it counts particles
  // ever made and not those alive.
  pool.recycle();
  EXPECT_EQ(ids(pool.live()), (std::vector<int32_t>{0}));
  EXPECT_EQ(pool.liveCount, 1);
  EXPECT_EQ(pool.madeCount, 3);
  EXPECT_EQ(ids(pool.idle()).size(), 3u);
  // The records ahead of this one are gone, so as the new head it must not point back at any of
  // them.
  EXPECT_EQ(pool.live()->prev, nullptr);
  pool.take();
  pool.take();
  pool.take();
  EXPECT_EQ(pool.take(), nullptr) << "the free list ran out";
  // Eight bytes cannot hold four records. The failed call also leaves the pool without the storage
  // it had before.
  velmSetAllocationLimit(8);
  EXPECT_FALSE(pool.allocate(4)) << "memory that cannot be had";
  // The limit outlasts this pool, so it is lifted again at once; the check before it is non-fatal,
  // so this line is reached even when that check fails.
  velmSetAllocationLimit(UINT64_MAX);
  EXPECT_FALSE(pool.allocated());
}

// A batch begun without its texture holds the untextured vertex form: a quad written into it
// takes that form and stays inside the batch, the reservation behind it untouched; a textured
// batch takes its texture coordinates.
TEST(VelmParticleQuads, AQuadTakesItsBatchsVertexFormAndStaysInsideIt) {
  for (const bool textured : {true, false}) {
    SCOPED_TRACE(textured ? "textured" : "untextured");
    const uint32_t stride = textured ? sizeof(_sPolyVertexPCT) : sizeof(_sPolyVertexPC);
    const uint32_t guardBytes = 64;
    // The buffer has room for two quads in this form plus the guard. An untextured batch written
    // with the larger textured stride would therefore run into the guard bytes.
    _sPrimitive::initializeWorkBuffer(2 * kVelmParticleVertices * stride + guardBytes, 16);
    _sPrimitive batch;
    if (textured) {
      ASSERT_TRUE(batch.setup(kVelmParticleType, kVelmParticleFormat, 2 * kVelmParticleVertices));
    } else {
      ASSERT_TRUE(velmBeginParticleBatch(&batch, nullptr, false, 0, 2, 0, true));
    }
    // Reserved directly after the batch, it takes the rest of the buffer. The pattern filled in
    // below shows any byte written past the second quad.
    _sPrimitive guard;
    ASSERT_TRUE(guard.setup(1, 9, guardBytes / sizeof(_sPolyVertexPC)));
    auto* guarded = static_cast<uint8_t*>(guard.getVertexList());
    std::fill_n(guarded, guardBytes, uint8_t{0xAB});
    // The position is counted in vertices and not in bytes, so the second quad starts one quad's
    // vertex count further on.
    for (int32_t at : {0, kVelmParticleVertices}) {
      velmWriteParticleQuad(&batch, at, 2.0f, 4.0f, {10.0f, 20.0f, 5.0f}, 0xFF112233u, 0.25f, 0.75f, 0.0f, 1.0f,
                            _sSerial::_sMatrix34::unit);
    }
    EXPECT_TRUE(std::all_of(guarded, guarded + guardBytes, [](uint8_t b) { return b == 0xAB; }))
        << "the quad ran past its batch";
    const auto* bytes = static_cast<const uint8_t*>(batch.getVertexList());
    const _sPolyVertexPCT* pct = reinterpret_cast<const _sPolyVertexPCT*>(bytes);
    const _sPolyVertexPC* pc = reinterpret_cast<const _sPolyVertexPC*>(bytes);
    // The last vertex of the second quad: (x1, y0) at its place in the batch's own form.
    const int last = 2 * kVelmParticleVertices - 1;
    // The quad is 2 wide and 4 high around (10, 20), which puts x1 at 10 + 1 = 11 and y0 at 20 - 2
    // = 18. Only the pointer of the batch's own form is read.
    const float x = textured ? pct[last].x : pc[last].x, y = textured ? pct[last].y : pc[last].y;
    const uint32_t colour = textured ? pct[last].color : pc[last].color;
    EXPECT_FLOAT_EQ(x, 11.0f);
    EXPECT_FLOAT_EQ(y, 18.0f);
    EXPECT_EQ(colour, 0xFF112233u);
    if (textured) {
      EXPECT_FLOAT_EQ(pct[last].u, 0.75f);
      EXPECT_FLOAT_EQ(pct[last].v, 1.0f);
    }
    _sPrimitive::terminateWorkBuffer();
  }
}

class VelmDrop : public VelmMaterialFramework {
protected:
  // Both speeds are negative, so a drop's y decreases with time.
  static DropParam drops(int32_t n) {
    DropParam p;
    p.count = n;
    p.size[0] = 100.0f, p.size[1] = 80.0f, p.size[2] = 40.0f;
    p.speedMin = -2.0f, p.speedMax = -1.0f;
    p.widthMin = 2.0f, p.widthMax = 4.0f;
    p.lengthMin = 10.0f, p.lengthMax = 20.0f;
    return p;
  }
  // An empty slot list gives a leaf without a texture, which the module refuses to draw.
  VelkTrunk* dropsAt(float step, const DropParam& p, std::vector<int32_t> slots = {kStreak}) {
    return leavesAt(step, {leafOn(std::move(slots), {vostMom(2031, dropParticleBlock(p), 12)})});
  }
};

TEST_F(VelmDrop, AllDropsGoIntoOnePrimitiveOfSixVerticesEach) {
  VelkTrunk* t = dropsAt(1.0f, drops(5));
  frame(t);
  ASSERT_EQ(quads().size(), 1u);
  // Five drops of six vertices share a single primitive, so the number of drops does not change
  // the number of draw calls.
  EXPECT_EQ(quads()[0]->usVertexNumber, 30);
  EXPECT_EQ(quads()[0]->usPrimitiveType, kVelmParticleType);
  EXPECT_EQ(space_.entries.size(), 1u) << "filed";
  auto* m = mom<_velmDropParticle>(t);
  EXPECT_EQ(m->pool.liveCount, 5);
  // The quad's corners: two triangles sharing (x0, y0) and (x1, y1).
  const std::vector<Vertex> v = queued();
  EXPECT_FLOAT_EQ(v[1].x, v[3].x);
  EXPECT_FLOAT_EQ(v[2].y, v[4].y);
  EXPECT_FLOAT_EQ(v[0].u, 0.0f);
  EXPECT_FLOAT_EQ(v[5].u, 1.0f);
  EXPECT_FLOAT_EQ(v[5].v, 1.0f);
}

TEST_F(VelmDrop, AlphaBytesAreTruncatedAndClamped) {
  // Half alpha is 127.5 and is cut to 127, and 0.999 is 254.7 and is cut to 254. Values outside
  // 0..1 go to the nearer end, and a NaN gives 0.
  struct Case {
    float alpha;
    uint32_t byte;
  } cases[] = {{1.0f, 255}, {0.5f, 127}, {-0.2f, 0}, {0.999f, 254}, {3.0f, 255}, {std::nanf(""), 0}};
  for (const Case& c : cases) EXPECT_EQ(_velmDropParticle::alphaByte(c.alpha), c.byte) << c.alpha;
  DropParam p = drops(2);
  p.alpha = 0.5f;
  VelkTrunk* t = dropsAt(1.0f, p);
  frame(t);
  // The alpha sits in the top byte, 0x7F for 0.5, over a white colour.
  for (const Vertex& v : queued()) EXPECT_EQ(v.colour, 0x7FFFFFFFu);
}

TEST_F(VelmDrop, AZeroStepDrawsWithoutMoving) {
  VelkTrunk* still = dropsAt(0.0f, drops(4));
  frameAt(still, 0.0f);
  const std::vector<Vertex> first = queued();
  frameAt(still, 0.0f);
  const std::vector<Vertex> second = queued();
  ASSERT_EQ(first.size(), 24u);
  // A step of 0 must still queue all the vertices, at the same heights as in the frame before.
  for (size_t i = 0; i < first.size(); ++i) EXPECT_FLOAT_EQ(first[i].y, second[i].y);
  VelkTrunk* falling = dropsAt(1.0f, drops(4));
  frame(falling);
  const std::vector<Vertex> a = queued();
  frame(falling);
  const std::vector<Vertex> b = queued();
  EXPECT_LT(b[0].y, a[0].y) << "falling";
}

TEST_F(VelmDrop, TheTiltScalesTheWidthAndEqualBoundsTakeTheLowScale) {
  DropParam p = drops(1);
  p.widthMin = p.widthMax = 4.0f;
  p.scaleLow = 1.0f, p.scaleHigh = 2.0f;
  // The result is the tilt's place between the bounds, held to 0..1: (20 - 10) / (30 - 10) = 0.5.
  // The sign of the tilt does not count, so -90 lies past 45 and gives 1. Equal bounds would
  // divide by zero and give 0, the low scale.
  struct Case {
    float low, high, tiltX, tiltY, s;
  } cases[] = {{0, 45, 0, 0, 0.0f}, {0, 45, 45, 0, 1.0f}, {0, 45, 0, -90, 1.0f}, {10, 30, 20, 0, 0.5f},
               {20, 20, 40, 0, 0.0f}, {20, -20, 40, 0, 0.0f}};
  for (const Case& c : cases) {
    reset();
    p.tiltLow = c.low, p.tiltHigh = c.high, p.tiltX = c.tiltX, p.tiltY = c.tiltY;
    VelkTrunk* t = dropsAt(1.0f, p);
    frame(t);
    EXPECT_FLOAT_EQ(mom<_velmDropParticle>(t)->calcParticleScale(), c.s) << c.low << " " << c.high;
  }
}

TEST_F(VelmDrop, RefusedDataDrawsNothingAndARestartChecksAgain) {
  VelkTrunk* none = dropsAt(1.0f, drops(0));
  frame(none);
  EXPECT_TRUE(quads().empty()) << "fewer than one drop";
  auto* m = mom<_velmDropParticle>(none);
  ASSERT_NE(m, nullptr);
  EXPECT_TRUE(m->isDisabled());
  // The disabled flag lives in the kit's flag word: a restart clears it and the start checks
  // the block again.
  m->block().setS32(52, 3);
  // Going back to frame 0 restarts the modules; the block now asks for three drops, which makes 18
  // vertices.
  none->setFrame(0.0f);
  frame(none);
  ASSERT_EQ(quads().size(), 1u);
  EXPECT_EQ(quads()[0]->usVertexNumber, 18);

  reset();
  VelkTrunk* bare = dropsAt(1.0f, drops(3), {});
  frames(bare, 2);
  EXPECT_TRUE(quads().empty()) << "no texture";

  reset();
  // The pool is allocated when the module starts, so the limit has to be in place before the trunk
  // is built and run.
  velmSetAllocationLimit(64);
  VelkTrunk* starved = dropsAt(1.0f, drops(8));
  frame(starved);
  velmSetAllocationLimit(UINT64_MAX);
  EXPECT_TRUE(quads().empty()) << "no pool";

  reset();
  // More vertices than the frame's work buffer holds: the reservation is refused.
  VelkTrunk* big = dropsAt(1.0f, drops(kVelmMaxParticles));
  frame(big);
  EXPECT_TRUE(quads().empty());
}

TEST_F(VelmDrop, WithoutACameraTheBoxAndTheTurnStayInTheLeafsFrame) {
  // The kit's camera without its engine camera: no current camera.
  XolCamera* camera = g_pEnv->_pCurrentCamera;
  _sCamera* kept = camera->_pCamera;
  camera->_pCamera = nullptr;
  DropParam p = drops(2);
  p.cameraRelative = 1;
  VelkTrunk* t = dropsAt(1.0f, p);
  frames(t, 3);
  // The pointer goes back before the check, so that whatever runs next finds the camera whole even
  // if the check fails.
  camera->_pCamera = kept;
  EXPECT_EQ(quads().size(), 1u);
}

class VelmRipple : public VelmMaterialFramework {
protected:
  // A block that the module accepts, which the tests then change in one or two places. It needs at
  // least one colour key, as the module disables itself without any. Life rule 3 keeps particles
  // alive through the runs that count them.
  static RippleParam ripples() {
    RippleParam p;
    p.pool = 16;
    p.interval = 10.0f;
    p.perEmission = 1;
    p.lifeRule = 3;
    p.colourKeys = {RippleColourKey{}};
    return p;
  }
  // The default single texture gives one quad per particle; a second slot adds the flat quad.
  VelkTrunk* ripplesOn(const RippleParam& p, std::vector<int32_t> slots = {kSheet}) {
    return leavesAt(1.0f, {leafOn(std::move(slots), {vostMom(2030, rippleParticleBlock(p), 13)})});
  }
  static _velmRippleParticle* ripple(VelkTrunk* t) { return mom<_velmRippleParticle>(t); }
};

// The limit is compared before a burst of three. The counts 0, 3 and 6 are below 7, so three
// bursts run and the total reaches 9, above the limit; at 9 no further burst starts.
TEST_F(VelmRipple, TheCountStopsBurstsBeforeEachBurstNotPerParticle) {
  RippleParam p = ripples();
  p.perEmission = 3;
  p.stopRule = 1;
  p.stopLimit = 7.0f;
  VelkTrunk* t = ripplesOn(p);
  std::vector<int32_t> made;
  for (int k = 0; k < 45; ++k) {
    frame(t);
    if (k % 10 == 0) made.push_back(ripple(t)->pool.madeCount);
  }
  EXPECT_EQ(made, (std::vector<int32_t>{3, 6, 9, 9, 9}));
  EXPECT_EQ(space_.entries.size(), 0u) << "unfiled";
  // Rule 2: by the emitter's age.
  reset();
  p.stopRule = 2;
  // Bursts fall at ages 0 and 10. The next would come at 20, past the limit of 15, so two bursts
  // of three make 6.
  p.stopLimit = 15.0f;
  t = ripplesOn(p);
  frames(t, 40);
  EXPECT_EQ(ripple(t)->pool.madeCount, 6);
}

TEST_F(VelmRipple, APreRunMakesItsBurstsAtTheStartEachSteppedInItsPass) {
  RippleParam p = ripples();
  p.perEmission = 1;
  p.preRun = 30.0f;
  // The three bursts of the pre-run use up this limit. Without it the first frame would add a
  // burst of its own.
  p.stopRule = 1;
  p.stopLimit = 3.0f;
  RippleColourKey late;
  late.time = 100.0f;
  p.colourKeys = {RippleColourKey{}, late};
  VelkTrunk* t = ripplesOn(p);
  frame(t);
  std::vector<float> times;
  for (auto* r = ripple(t)->pool.live(); r != nullptr; r = r->next) times.push_back(r->colourTime);
  // 30, 20 and 10 from the pre-run, and the first frame's step.
  EXPECT_EQ(times, (std::vector<float>{11.0f, 21.0f, 31.0f}));
  ASSERT_EQ(quads().size(), 1u);
  EXPECT_EQ(quads()[0]->usVertexNumber, 18) << "all three drawn in the first frame";
}

TEST_F(VelmRipple, LifeTwentyIsDrawnTwentyFramesTheLastTransparent) {
  // A pool of one and a long interval leave a single particle to follow. In its twentieth frame it
  // is still queued, with a colour word of 0, and the next exec takes it off the live list before
  // anything is drawn.
  RippleParam p = ripples();
  p.pool = 1;
  p.interval = 1000.0f;
  p.lifeRule = 0;
  p.life = 20.0f;
  VelkTrunk* t = ripplesOn(p);
  for (int k = 1; k <= 20; ++k) {
    frame(t);
    ASSERT_EQ(quads().size(), 1u) << "frame " << k;
    EXPECT_EQ(queued()[0].colour, k < 20 ? 0xFFFFFFFFu : 0u) << "frame " << k;
  }
  frame(t);
  EXPECT_TRUE(quads().empty()) << "recycled in the next exec";
  EXPECT_EQ(ripple(t)->pool.liveCount, 0);
}

TEST_F(VelmRipple, SpeedRulesActOnASpeedOfZero) {
  // Rule 1 keeps a particle while its speed is below the life value, rule 2 while it is above.
  // Both comparisons are strict, so a speed of 0 against a value of 0 ends the particle under
  // either rule.
  struct Case {
    int32_t rule;
    float life;
    bool lives;
  } cases[] = {{1, 0.5f, true}, {2, 0.5f, false}, {1, 0.0f, false}, {2, 0.0f, false}, {2, -1.0f, true}};
  for (const Case& c : cases) {
    reset();
    RippleParam p = ripples();
    p.interval = 1000.0f;
    p.lifeRule = c.rule;
    p.life = c.life;
    VelkTrunk* t = ripplesOn(p);
    frames(t, 3);
    EXPECT_EQ(ripple(t)->pool.liveCount, c.lives ? 1 : 0) << "rule " << c.rule << " life " << c.life;
  }
}

TEST_F(VelmRipple, ColourWordsKeepTheLowEightBitsAndFollowTheCurve) {
  RippleParam p = ripples();
  RippleColourKey a;
  // 1.2 x 255 is 306, and its low eight bits are 306 - 256 = 50, or 0x32: the value wraps instead
  // of stopping at 255.
  a.first[0] = 1.2f;
  a.first[1] = 0.0f;
  a.first[2] = 0.5f;
  a.second[3] = 0.0f;
  // Copied after the edits, so the two keys differ only in time and green. Halfway, at time 5,
  // green is 0.5, which becomes 0x7F.
  RippleColourKey b = a;
  b.time = 10.0f;
  b.first[1] = 1.0f;
  p.colourKeys = {a, b};
  VelkTrunk* t = ripplesOn(p);
  frame(t);
  auto* m = ripple(t);
  EXPECT_EQ(m->_getParticleColor(0.0f, 1), 0xFF32007Fu) << "1.2 gives 50";
  EXPECT_EQ(m->_getParticleColor(5.0f, 1), 0xFF327F7Fu);
  EXPECT_EQ(m->_getParticleColor(50.0f, 1), 0xFF32FF7Fu) << "past the curve the last key";
  // The second argument picks the colour set; the second set has alpha 0 over white.
  EXPECT_EQ(m->_getParticleColor(5.0f, 2), 0x00FFFFFFu);
  // A single key holds for the whole life.
  reset();
  p.colourKeys = {a};
  t = ripplesOn(p);
  frame(t);
  EXPECT_EQ(ripple(t)->_getParticleColor(7.0f, 1), 0xFF32007Fu);
}

// The particle advances in the frame it is made, so the first cell seen is 15 and not 14. After 15
// the 4 x 4 grid continues at 0, and after the end cell 2, which is shown too, the loop goes back
// to 14.
TEST_F(VelmRipple, CellsAdvanceThroughTheGridsEndAndLoop) {
  RippleParam p = ripples();
  p.interval = 1000.0f;
  p.pattern = 1;
  p.grid = 4;
  p.startCell = 14;
  p.endCell = 2;
  p.loop = 1;
  p.frameTime = 1.0f;
  VelkTrunk* t = ripplesOn(p);
  std::vector<int32_t> cells;
  for (int k = 0; k < 6; ++k) {
    frame(t);
    cells.push_back(ripple(t)->pool.live()->cell);
  }
  EXPECT_EQ(cells, (std::vector<int32_t>{15, 0, 1, 2, 14, 15}));
  EXPECT_EQ(ripple(t)->lFrameRule, 1);
  // The cell's rectangle: cell 15 of a 4 x 4 grid.
  const std::vector<Vertex> v = queued();
  EXPECT_FLOAT_EQ(v[0].u, 0.75f);
  EXPECT_FLOAT_EQ(v[0].v, 0.75f);
  EXPECT_FLOAT_EQ(v[5].u, 1.0f);
}

TEST_F(VelmRipple, RandomStartCellsStayInTheirRange) {
  struct Case {
    int32_t start, end, backward;
  } cases[] = {{2, 5, 0}, {14, 2, 0}, {3, 9, 1}, {9, 3, 1}};
  for (const Case& c : cases) {
    reset();
    RippleParam p = ripples();
    p.pool = 32;
    p.interval = 1.0f;
    p.pattern = 1;
    p.grid = 4;
    p.startCell = c.start;
    p.endCell = c.end;
    p.backward = c.backward;
    p.randomStart = 1;
    // Cells change far too slowly to advance within the 20 frames, so what is read below is the
    // randomly chosen start cell.
    p.frameTime = 100.0f;
    VelkTrunk* t = ripplesOn(p);
    frames(t, 20);
    for (auto* r = ripple(t)->pool.live(); r != nullptr; r = r->next) {
      const int32_t lo = std::min(c.start, c.end), hi = std::max(c.start, c.end);
      const bool inside = r->cell >= lo && r->cell <= hi;
      // Through the grid's end (start above end forward, start below end backward) the range is
      // the outside.
      const bool wraps = (c.backward == 0) == (c.start > c.end);
      // From 14 forward to 2 the allowed cells are 14, 15, 0, 1 and 2, so 3 to 13 must not occur.
      // The two end cells belong to the range in either direction, which is why they are accepted
      // apart from the outside test.
      EXPECT_TRUE(wraps ? (!inside || r->cell == lo || r->cell == hi) : inside) << r->cell;
    }
  }
}

TEST_F(VelmRipple, ASecondQuadOnlyWithASecondTexture) {
  RippleParam p = ripples();
  VelkTrunk* one = ripplesOn(p, {kSheet});
  frame(one);
  EXPECT_EQ(quads().size(), 1u);
  reset();
  VelkTrunk* two = ripplesOn(p, {kSheet, kWhite});
  frame(two);
  ASSERT_EQ(quads().size(), 2u);
  // The two textures cannot share a batch, so the second quads go into a primitive of their own.
  EXPECT_NE(quads()[0]->pAttribute->pTexture, quads()[1]->pAttribute->pTexture);
  // The second quad lies flat: its corners share one y.
  const std::vector<Vertex> flat = vertices(quads()[1]);
  EXPECT_NEAR(flat[0].y, flat[1].y, 1e-4f);
  EXPECT_NEAR(flat[0].y, flat[5].y, 1e-4f);
}

TEST_F(VelmRipple, DataItCannotUseDisablesIt) {
  struct Case {
    const char* what;
    void (*edit)(RippleParam&);
  } cases[] = {
      {"no colour key", [](RippleParam& p) { p.colourKeys.clear(); }},
      {"a key of negative time", [](RippleParam& p) { p.colourKeys[0].time = -1.0f; }},
      {"size curve 1 with one key", [](RippleParam& p) { p.sizeCurve = 1, p.sizeKeys = {SizeKey{}}; }},
      {"size curve 2 without keys", [](RippleParam& p) { p.sizeCurve = 2; }},
      {"pattern entry past the resources", [](RippleParam& p) { p.pattern = 1, p.patternResource = 1; }},
      {"pattern cell outside the grid", [](RippleParam& p) { p.pattern = 1, p.grid = 2, p.endCell = 4; }},
      {"a grid of no divisions", [](RippleParam& p) { p.pattern = 1, p.grid = 0; }},
      {"no pool", [](RippleParam& p) { p.pool = 0; }},
  };
  for (const Case& c : cases) {
    reset();
    RippleParam p = ripples();
    // A single edit spoils parameters that would otherwise work, so each refusal has one cause.
    // With a grid of 2 the cells are 0 to 3, which makes end cell 4 the first one outside.
    c.edit(p);
    VelkTrunk* t = ripplesOn(p);
    frames(t, 3);
    EXPECT_TRUE(ripple(t)->isDisabled()) << c.what;
    EXPECT_TRUE(quads().empty()) << c.what;
  }
}

TEST_F(VelmRipple, TheSizeCurveScalesBothQuads) {
  RippleParam p = ripples();
  p.interval = 1000.0f;
  p.widthMin = p.widthMax = 10.0f;
  p.heightMin = p.heightMax = 10.0f;
  p.sizeCurve = 1;
  // A key holds its time, then the width factor, then the height factor.
  p.sizeKeys = {SizeKey{0.0f, 1.0f, 1.0f}, SizeKey{10.0f, 3.0f, 2.0f}};
  VelkTrunk* t = ripplesOn(p);
  frames(t, 5);
  auto* r = ripple(t)->pool.live();
  EXPECT_FLOAT_EQ(r->scaleTime, 5.0f);
  const std::vector<Vertex> v = queued();
  // Width 10 x (1 + 5 x 0.2) = 20, height 10 x 1.5 = 15 (the quad turned toward the camera on
  // the axis: its width lies in x, its height in y).
  EXPECT_NEAR(std::hypot(v[4].x - v[0].x, v[4].z - v[0].z), 20.0f, 1e-3f) << v[4].x << " " << v[0].x;
  EXPECT_NEAR(v[0].y - v[1].y, 15.0f, 1e-3f) << v[0].y << " " << v[1].y;
}

TEST_F(VelmRipple, WorldModeParticlesStayWhereTheyWereMade) {
  RippleParam p = ripples();
  p.worldMode = 1;
  p.radius = 0.0f;
  p.interval = 5.0f;
  VelkTrunk* t = ripplesOn(p);
  // The emitter is moved before each frame runs, so a burst sees the new place. Bursts come in
  // frames 0 and 5, at x = 0 and 3 x 5 = 15; by the last frame the emitter stands at 18 and the
  // particles have not followed.
  for (int k = 0; k < 7; ++k) {
    QetMatrixInit(&t->_status.matrix);
    QetMatrixTranslateXYZ(&t->_status.matrix, 3.0f * static_cast<float>(k), 0.0f, 0.0f);
    frame(t);
  }
  auto* m = ripple(t);
  ASSERT_EQ(m->pool.liveCount, 2);
  const auto* newest = m->pool.live();
  const auto* oldest = newest->next;
  EXPECT_FLOAT_EQ(oldest->position[0], 0.0f);
  EXPECT_FLOAT_EQ(newest->position[0], 15.0f) << "made in frame 5 where the emitter stood";
  // Drawn through the identity: the vertices stand at the positions.
  const std::vector<Vertex> v = queued();
  // Vertices 1 and 5 lie on opposite sides of the quad, so their mean is its centre. The newest
  // particle's six vertices come first.
  EXPECT_NEAR((v[1].x + v[5].x) * 0.5f, 15.0f, 1e-3f);
  EXPECT_NEAR((v[7].x + v[11].x) * 0.5f, 0.0f, 1e-3f);
}

// The script's step of frame i.
float scriptedStep(int i) {
  // This test comes first and wins where both match: frame 7 is also 2 modulo 5 and steps by 0,
  // not 0.5. The mix puts frozen and half steps into the hashed run.
  if (i % 13 == 7) return 0.0f;
  if (i % 5 == 2) return 0.5f;
  return 1.0f;
}

class VelmParticleGolden : public VelmMaterialFramework {
protected:
  std::vector<uint32_t> trace(const LeafControl& leaf) {
    // Seeding has to come before the trunk is built, because starting a module can already draw
    // random numbers. With the reset at the end, a second call begins from the same state.
    seedRandom(2026);
    VelkTrunk* t = leavesAt(1.0f, {leaf});
    std::vector<uint32_t> out;
    for (int i = 0; i < 120; ++i) {
      frameAt(t, scriptedStep(i));
      out.push_back(frameHash());
    }
    reset();
    return out;
  }
  static uint32_t fold(const std::vector<uint32_t>& hashes) {
    // The start value is the one that a frame with nothing queued hashes to, as the count of drawn
    // frames below relies on.
    uint32_t all = 2166136261u;
    for (uint32_t h : hashes) all = fnv(all, &h, sizeof h);
    return all;
  }
};

TEST_F(VelmParticleGolden, DropsAndRipplesHashToTheirPinnedTracesTwice) {
  DropParam drops;
  drops.count = 12;
  drops.speedMin = -3.0f;
  drops.speedMax = -1.0f;
  drops.widthMax = 4.0f;
  drops.lengthMax = 24.0f;
  drops.tiltX = 10.0f;
  drops.alpha = 0.7f;
  RippleParam ripples;
  ripples.shape = 3;
  ripples.pool = 24;
  ripples.interval = 6.0f;
  ripples.perEmission = 2;
  ripples.lifeRule = 0;
  ripples.life = 25.0f;
  ripples.preRun = 12.0f;
  ripples.widthMax = 16.0f;
  ripples.sizeCurve = 1;
  // Two keys share time 10, so the factors jump there from (1, 2) to (2, 1), and the span between
  // them has no length to divide by.
  ripples.sizeKeys = {SizeKey{0.0f, 0.5f, 0.5f}, SizeKey{10.0f, 1.0f, 2.0f}, SizeKey{10.0f, 2.0f, 1.0f}};
  RippleColourKey gone;
  gone.time = 25.0f;
  gone.first[3] = 0.0f;
  ripples.colourKeys = {RippleColourKey{}, gone};
  ripples.pattern = 1;
  ripples.grid = 4;
  ripples.endCell = 15;
  ripples.randomStart = 1;
  ripples.frameTime = 3.0f;
  struct Case {
    const char* name;
    LeafControl leaf;
    uint32_t pinned;
  } cases[] = {
      {"drops", leafOn({kStreak}, {vostMom(2031, dropParticleBlock(drops))}), 1740856384u},
      {"ripples", leafOn({kSheet, kWhite}, {mover(0.5f, 0.25f), vostMom(2030, rippleParticleBlock(ripples))}), 2752712009u},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::vector<uint32_t> first = trace(c.leaf);
    const std::vector<uint32_t> second = trace(c.leaf);
    // Comparing two runs first separates a run that does not repeat itself from one that repeats
    // but no longer matches its pinned value.
    EXPECT_EQ(first, second) << "two runs agree frame by frame";
    const int drawn = static_cast<int>(std::count_if(first.begin(), first.end(), [](uint32_t h) { return h != 2166136261u; }));
    // More than 100 of the 120 frames must have queued something, so that a trace of empty frames
    // cannot pass.
    EXPECT_GT(drawn, 100);
    // On a mismatch the message shows the hash actually obtained. A changed count or order of
    // random draws is enough to alter it, even where the picture looks alike.
    EXPECT_EQ(fold(first), c.pinned) << fold(first);
  }
}

}  // namespace
