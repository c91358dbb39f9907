// The layer draw modules: their timers (wrap, clamp, ping-pong writing the shared direction,
// the curves), the colour rule, the sort groups and placements, the cells of grid and table
// mode with the pivot taken from the cell before, the hidden word and the construction test,
// the first version's world offsets, and the layers that faults skip.
#include <gtest/gtest.h>

#include <climits>
#include <vector>

#include "game/tests/vostmodules/VelmLayerSupport.h"
#include "game/vostmodules/velm_layer_draw.h"
#include "game/vostmodules/velm_layer_motion.h"

namespace {

using namespace velmlayer_test;

// The timing words are duration, curve, repeat and direction, in that order. Direction is the
// fourth word, at byte 12, which is where the ping-pong test reads it back.
LayerColour colourOf(float duration, int32_t curve, int32_t repeat, int32_t direction = 0) {
  LayerColour c;
  c.timing = {duration, curve, repeat, direction};
  return c;
}

// One layer of the sheet's 32 x 32 cells in grid mode, own colour white, no motion.
LayerDrawParam gridOf(std::vector<LayerRecord> layers) {
  // The one default motion is needed: a layer whose motion index lies outside the table is
  // skipped, so with no motions nothing would be drawn.
  LayerDrawParam p;
  p.cellWidth = 32;
  p.cellHeight = 32;
  p.motions = {LayerMotion{}};
  p.layers = std::move(layers);
  return p;
}

LayerRecord layerOf(int32_t pattern, int32_t sortOffset = 0, int32_t placement = 0, int32_t x = 0) {
  LayerRecord l;
  l.pattern = pattern;
  l.sortOffset = sortOffset;
  l.placement = placement;
  l.x = x;
  return l;
}

class VelmDrawLayer : public VelmLayerFramework {
protected:
  // Id 2063 gets the second version's block and any other id the first version's, so the same
  // parameters can be run through both modules.
  VelkTrunk* layers(uint32_t id, const LayerDrawParam& p, int32_t sortGroup = 0) {
    return start(trunkOf({sheetLeaf({vostMom(id, id == 2063 ? layerDraw2Block(p) : layerDrawBlock(p), 8)})},
                         sortGroup));
  }
  // Gives one box for each queued quad, in queue order. A skipped layer leaves no gap, so an index
  // here matches the layer's index only when all layers draw.
  std::vector<Box> boxes() const {
    std::vector<Box> out;
    for (const scenePacket* q : quads()) out.push_back(boxOf(vertices(q)));
    return out;
  }
};

TEST_F(VelmDrawLayer, TimersWrapClampAndTurn) {
  LayerDrawParam p = gridOf({layerOf(0)});
  // Going by the checks below, repeat 0 is ping-pong, 1 wraps, 2 clamps and 7 leaves the time
  // unbounded; a fourth argument of 1 runs the timer backwards. Entry 2, the ping-pong one, is
  // left out of the table and tested alone.
  p.colours = {colourOf(60, 1, 1), colourOf(60, 1, 1, 1), colourOf(60, 1, 0), colourOf(60, 1, 2),
               colourOf(60, 1, 2, 1), colourOf(60, 1, 7)};
  // Loaded once and kept, because two trunks are started on this instance further down and have to
  // share its records.
  VelkDataInst* inst = load(trunkOf({sheetLeaf({vostMom(2063, layerDraw2Block(p), 8)})}));
  VelkTrunk* t = start(inst);
  frame(t);
  auto* m = moduleOf<_velmLayerDraw2>(t, 0, 0);
  ASSERT_NE(m, nullptr);
  ASSERT_EQ(m->vpColor.size(), 6u);
  struct Case {
    size_t timer;
    float from;
    std::vector<float> then;
    const char* what;
  } cases[] = {
      {0, 59.5f, {0, 1}, "wrap: past D gives 0, not 0.5"},
      {1, 0.5f, {60, 59}, "wrap backwards: past 0 gives exactly D"},
      {3, 59.5f, {60, 60}, "clamp holds D"},
      {4, 0.5f, {0, 0}, "clamp backwards holds 0"},
      {5, 59.5f, {60.5f, 61.5f}, "another mode: unbounded"},
  };
  for (const Case& c : cases) {
    cLayerMotion2* timer = m->vpColor[c.timer];
    // Sets the time directly, which discards what the first frame added. From 59.5 a step of 1
    // passes the duration of 60, so each mode has to show what it does at the end.
    timer->fTime = c.from;
    for (float want : c.then) {
      timer->update(1.0f);
      EXPECT_FLOAT_EQ(timer->fTime, want) << c.what;
    }
  }
  // Ping-pong: reaching D writes the direction 1 into the shared record and turns.
  cLayerMotion2* ping = m->vpColor[2];
  ping->fTime = 59.5f;
  EXPECT_EQ(ping->update(1.0f), 0);
  EXPECT_FLOAT_EQ(ping->fTime, 60);
  // The turn is written to the record and not only to the timer, so it is visible to other modules
  // that read the same data.
  EXPECT_EQ(ping->pRecord.s32(12), 1);
  ping->update(1.0f);
  EXPECT_FLOAT_EQ(ping->fTime, 59) << "running backwards";
  // A module made now from the same record starts at D and runs backwards.
  VelkTrunk* later = start(inst);
  frame(later);
  auto* other = moduleOf<_velmLayerDraw2>(later, 0, 0);
  ASSERT_NE(other, nullptr);
  EXPECT_FLOAT_EQ(other->vpColor[2]->fTime, 59) << "60, less its first frame";
  ping->fTime = 0.5f;
  // 0.5 less 1 falls below 0, so the time is held at 0 and the direction word goes back to 0.
  ping->update(1.0f);
  EXPECT_FLOAT_EQ(ping->fTime, 0);
  EXPECT_EQ(ping->pRecord.s32(12), 0) << "turned forwards again";
  ping->destroy();
  EXPECT_FALSE(ping->pRecord);
  EXPECT_FLOAT_EQ(ping->fTime, 0);
}

TEST_F(VelmDrawLayer, CurvesAtHalfTheDuration) {
  LayerDrawParam p = gridOf({layerOf(0)});
  // Repeat 9 is none of the wrapping or clamping modes, so the times set below stay as they are.
  // The last entry has a duration of 0 and has to give a factor of 0 where a plain division would
  // fail.
  p.colours = {colourOf(60, 0, 9), colourOf(60, 1, 9), colourOf(60, 2, 9), colourOf(60, 3, 9), colourOf(60, 4, 9),
               colourOf(0, 1, 9)};
  VelkTrunk* t = layers(2063, p);
  frame(t);
  auto* m = moduleOf<_velmLayerDraw2>(t, 0, 0);
  ASSERT_NE(m, nullptr);
  // At 30 of 60 the time is 0.5. Curve 2 gives its square, 0.25, and curve 3 the mirror of that, 1
  // - 0.5 x 0.5 = 0.75. Curve 4 gives 0.
  const float want[] = {0.5f, 0.5f, 0.25f, 0.75f, 0.0f, 0.0f};
  for (size_t k = 0; k < 6; ++k) {
    m->vpColor[k]->fTime = 30;
    EXPECT_NEAR(m->vpColor[k]->getFactor(), want[k], 1e-6f) << "curve row " << k;
  }
  // Curve 0 gives the same 0.5 as curve 1 at the middle, so its two ends are checked as well.
  m->vpColor[0]->fTime = 60;
  EXPECT_NEAR(m->vpColor[0]->getFactor(), 1.0f, 1e-6f);
  m->vpColor[0]->fTime = 0;
  EXPECT_NEAR(m->vpColor[0]->getFactor(), 0.0f, 1e-6f);
}

TEST_F(VelmDrawLayer, MotionMatrixLerpsOffsetsAnglesAndScales) {
  LayerMotion motion;
  motion.timing = {10, 1, 2, 0};
  // The distance between these two ends is 2^32 - 1, which does not fit a 32-bit integer, so the
  // difference cannot be formed in int32_t.
  motion.x[0] = INT32_MIN;
  motion.x[1] = INT32_MAX;
  motion.y[0] = 10;
  motion.y[1] = -10;
  motion.angleZ[1] = 90;
  motion.scaleX[1] = 3;
  LayerDrawParam p = gridOf({layerOf(0)});
  p.motions = {motion};
  VelkTrunk* t = layers(2063, p);
  frame(t);
  auto* m = moduleOf<_velmLayerDraw2>(t, 0, 0);
  ASSERT_NE(m, nullptr);
  cLayerMotion2* timer = m->vpMotion[0];
  // At the full duration the factor is 1 and the matrix has to show the end values. The
  // translation is in column 3.
  timer->fTime = 10;
  _sSerial::_sMatrix34 out;
  EXPECT_EQ(timer->getMatrix(&out), &out);
  EXPECT_FLOAT_EQ(out.m[0][3], static_cast<float>(INT32_MAX)) << "b - a formed without overflow";
  EXPECT_FLOAT_EQ(out.m[1][3], -10);
  EXPECT_FLOAT_EQ(out.m[2][3], 0);
  // A quarter turn about Z, its x column scaled by 3.
  EXPECT_NEAR(out.m[0][0], 0, 1e-6f);
  EXPECT_NEAR(out.m[1][0], 3, 1e-6f);
  EXPECT_NEAR(out.m[0][1], -1, 1e-6f);
  timer->fTime = 5;
  timer->getMatrix(&out);
  EXPECT_FLOAT_EQ(out.m[1][3], 0);
  // At half time the angle is 45 degrees and the scale is halfway from 1 to 3, so the x column has
  // length 2 whatever its direction. Comparing squares avoids the root.
  EXPECT_NEAR(out.m[0][0] * out.m[0][0] + out.m[1][0] * out.m[1][0], 2 * 2, 1e-5f) << "scale 2 at half";

  // The first version's motion has no scale.
  cLayerMotion first;
  // Runs on the very record the second version used, so a scale of 3 is present in the data and
  // must be ignored: the x column keeps length 1.
  first.initialize(timer->pRecord);
  first.fTime = 10;
  first.getMatrix(&out);
  EXPECT_NEAR(out.m[1][0], 1, 1e-6f);
}

TEST_F(VelmDrawLayer, ColourRuleClampsAndLerpsWithBrightness) {
  LayerRecord own = layerOf(0);
  own.color[0] = 0.999f;
  own.color[1] = 1.0f;
  own.color[2] = -0.5f;
  own.color[3] = 1;
  LayerRecord tabled = layerOf(0);
  // An index of 0 makes this layer take its colour from the table, while the first layer uses its
  // own.
  tabled.colour = 0;
  LayerColour c = colourOf(2, 1, 2);
  c.red[0] = 0;
  c.alpha[1] = 0;
  c.brightness[1] = 0.5f;
  LayerDrawParam p = gridOf({own, tabled});
  p.colours = {c};
  frame(layers(2063, p));
  ASSERT_EQ(quads().size(), 2u);
  // Channels are cut off, not rounded: 0.999 x 255 is 254.7 and gives 0xFE.
  EXPECT_EQ(vertices(quads()[0])[0].colour, 0xFFFEFF00u) << "0.999 gives 254, 1 gives 255, below 0 gives 0";
  // After one frame of 2 the factor is 0.5: brightness 0.75, red 0.5 x 0.75, alpha 0.5.
  EXPECT_EQ(vertices(quads()[1])[0].colour, 0x7F5FBFBFu);
}

TEST_F(VelmDrawLayer, SortGroupsAndPlacementsChain) {
  LayerDrawParam p = gridOf({layerOf(0, -5), layerOf(1, 2, 0, 10), layerOf(2, 2, 1, 5), layerOf(3, 1, 0, -20)});
  frame(layers(2063, p, 5));
  const std::vector<const scenePacket*> q = quads();
  ASSERT_EQ(q.size(), 4u);
  // The base is 5. Layer 0 gives 5 - 5 = 0 and layer 1 gives 5 + 2 = 7. Layer 2 has placement 1
  // and adds its 2 to layer 1's 7, which makes 9. Layer 3 has placement 0 and starts from the base
  // again: 6.
  const uint16_t want[] = {0, 7, 9, 6};
  for (size_t i = 0; i < 4; ++i) EXPECT_EQ(q[i]->pAttribute->usSortGroup, want[i]) << "layer " << i;
  const std::vector<Box> b = boxes();
  EXPECT_FLOAT_EQ((b[1].x0 + b[1].x1) / 2, 10);
  EXPECT_FLOAT_EQ((b[2].x0 + b[2].x1) / 2, 15) << "placement 1 adds to the layer before";
  EXPECT_FLOAT_EQ((b[3].x0 + b[3].x1) / 2, -20);

  // Base 3, offset -5: 0; a draw parameter's group replaces the base in 2063, never in 2044.
  for (uint32_t id : {2063u, 2044u}) {
    reset();
    space_.defaultParam = {true, 20};
    LayerDrawParam one = gridOf({layerOf(0, -5)});
    one.uvs = {LayerUV{}};  // the first version's grid texture
    frame(layers(id, one, 3));
    ASSERT_EQ(quads().size(), 1u);
    // With the parameter's group, 20 - 5 = 15. Without it 3 - 5 would be negative, and the
    // unsigned group is held at 0.
    EXPECT_EQ(quads()[0]->pAttribute->usSortGroup, id == 2063 ? 15 : 0) << id;
  }
}

TEST_F(VelmDrawLayer, CellsOfGridAndTableMode) {
  struct Case {
    LayerDrawParam p;
    float u0, u1, v0, v1;
    const char* what;
  } cases[] = {
      {gridOf({layerOf(9)}), 32.0f / 256, 64.0f / 256, 0.5f, 1, "row by row: 9 is column 1, row 1"},
      {gridOf({layerOf(3)}), 32.0f / 256, 64.0f / 256, 0.5f, 1, "column by column: 3 is column 1, row 1"},
      {gridOf({layerOf(1)}), 0, 1, 0.5f, 1, "cell width 0: the texture's, one column"},
      {gridOf({layerOf(3)}), 0, 0.9375f, 0, 0.9375f, "order 2, 48 x 48 on 256 x 256: the whole grid"},
      {gridOf({layerOf(9)}), 64.0f / 256, 32.0f / 256, 1, 0.5f, "flipped both ways"},
  };
  cases[1].p.gridOrder = 1;
  cases[2].p.cellWidth = 0;
  cases[3].p.gridOrder = 2;
  cases[3].p.gridResource = kMany;
  // Order 2 picks the texture by the pattern, so this number must have no effect: texture 3 is
  // expected, not 15. Five whole cells of 48 make 240 of 256, or 0.9375.
  cases[3].p.gridTexture = 15;
  cases[3].p.cellWidth = 48;
  cases[3].p.cellHeight = 48;
  cases[4].p.flipU = 1;
  cases[4].p.flipV = 1;
  for (Case& c : cases) {
    SCOPED_TRACE(c.what);
    reset();
    VelkTrunk* t = layers(2063, c.p);
    frame(t);
    ASSERT_EQ(quads().size(), 1u);
    const std::vector<Vertex> v = vertices(quads()[0]);
    EXPECT_FLOAT_EQ(v[0].u, c.u0);
    EXPECT_FLOAT_EQ(v[1].u, c.u1);
    EXPECT_FLOAT_EQ(v[0].v, c.v0);
    EXPECT_FLOAT_EQ(v[2].v, c.v1);
    if (c.p.gridOrder == 2) {
      EXPECT_EQ(quads()[0]->pAttribute->pTexture, texture(t, kMany, 3)) << "the pattern picks the texture";
    } else {
      EXPECT_EQ(quads()[0]->pAttribute->pTexture, texture(t, kSheet, 0));
    }
  }

  // Table mode: a pattern past the table draws its last record.
  reset();
  LayerDrawParam table = gridOf({layerOf(7)});
  table.cellMode = 0;
  for (int i = 0; i < 5; ++i) {
    LayerUV uv;
    uv.x = 32.0f * i;
    uv.width = 32;
    uv.height = 16;
    table.uvs.push_back(uv);
  }
  table.uvs[4].resource = kSolids;
  table.uvs[4].texture = 2;
  table.uvs[4].x = 4;
  table.uvs[4].width = 8;
  VelkTrunk* t = layers(2063, table);
  frame(t);
  ASSERT_EQ(quads().size(), 1u);
  const std::vector<Vertex> v = vertices(quads()[0]);
  // Pattern 7 is held to the last of the five records. Its texture is 16 wide, so u runs from 4 /
  // 16 to (4 + 8) / 16.
  EXPECT_FLOAT_EQ(v[0].u, 0.25f) << "record 4: x 4 of 16";
  EXPECT_FLOAT_EQ(v[1].u, 0.75f);
  EXPECT_FLOAT_EQ(v[2].v, 1.0f);
  EXPECT_EQ(quads()[0]->pAttribute->pTexture, texture(t, kSolids, 2));
  const Box b = boxOf(v);
  EXPECT_FLOAT_EQ(b.x1 - b.x0, 8) << "the record's size";
  EXPECT_FLOAT_EQ(b.y1 - b.y0, 16);
  auto* m = moduleOf<_velmLayerDraw2>(t, 0, 0);
  ASSERT_NE(m, nullptr);
  EXPECT_TRUE(m->calcUV(7)) << "called directly past the table: the previous cell stays";
  EXPECT_FLOAT_EQ(m->fU0, 0.25f);
}

TEST_F(VelmDrawLayer, PivotsTakeTheCellBeforeTheirOwn) {
  LayerDrawParam p = gridOf({layerOf(0), layerOf(1)});
  p.cellMode = 0;
  LayerUV big;
  big.width = 32;
  big.height = 32;
  LayerUV small;
  small.width = 16;
  small.height = 16;
  p.uvs = {big, small};
  // Pivot 0 puts the quad's centre half a cell right and down, but measured on the previous cell.
  // Layer 0 is centred at x 8 and reaches 16 each way, -8 to 24; layer 1 is centred at 16 and
  // reaches 8, 8 to 24.
  p.layers[0].pivot = 0;
  p.layers[1].pivot = 0;
  frame(layers(2063, p));
  const std::vector<Box> b = boxes();
  ASSERT_EQ(b.size(), 2u);
  // Layer 0: the pivot of the last layer's 16 x 16 cell (8, -8), its own 32 x 32 extent.
  EXPECT_FLOAT_EQ(b[0].x0, -8);
  EXPECT_FLOAT_EQ(b[0].x1, 24);
  EXPECT_FLOAT_EQ(b[0].y1, 8);
  // Layer 1: the pivot of layer 0's 32 x 32 cell (16, -16), its own 16 x 16 extent.
  EXPECT_FLOAT_EQ(b[1].x0, 8);
  EXPECT_FLOAT_EQ(b[1].x1, 24);
  EXPECT_FLOAT_EQ(b[1].y1, -8);
}

TEST_F(VelmDrawLayer, HiddenLayersKeepTheirTimersRunning) {
  LayerMotion slide;
  slide.timing = {10, 1, 2, 0};
  slide.x[1] = 100;
  LayerDrawParam p = gridOf({layerOf(0)});
  p.motions = {slide};
  VelkTrunk* t = layers(2063, p);
  frame(t);
  auto* m = moduleOf<_velmLayerDraw2>(t, 0, 0);
  ASSERT_NE(m, nullptr);
  ASSERT_EQ(quads().size(), 1u);
  EXPECT_TRUE(m->setEnable(false));
  EXPECT_TRUE(m->isHidden());
  // One visible frame and these four bring the timer to 5. The frame after showing the layer again
  // makes it 6 of 10, so x is 60 on the way to 100.
  for (int i = 0; i < 4; ++i) {
    frame(t);
    EXPECT_TRUE(quads().empty());
  }
  EXPECT_FLOAT_EQ(m->vpMotion[0]->fTime, 5);
  EXPECT_TRUE(m->setEnable(true));
  frame(t);
  ASSERT_EQ(quads().size(), 1u);
  const Box b = boxOf(vertices(quads()[0]));
  EXPECT_FLOAT_EQ((b.x0 + b.x1) / 2, 60) << "shown again at its advanced state";
}

TEST_F(VelmDrawLayer, TheConstructionTestFailsForGood) {
  struct Case {
    int32_t hidden;
    size_t resources;
    bool inert;
  } cases[] = {{1, 1, true}, {0, 1, false}, {1, 3, false}, {-1, 1, false}, {3, 3, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.hidden) + " with " + std::to_string(c.resources));
    reset();
    LayerDrawParam p = gridOf({layerOf(0)});
    p.hidden = c.hidden;
    LeafControl leaf = sheetLeaf({vostMom(2063, layerDraw2Block(p), 8)});
    leaf.resources.resize(c.resources);
    VelkTrunk* t = start(trunkOf({leaf}));
    frame(t);
    auto* m = moduleOf<_velmLayerDraw2>(t, 0, 0);
    ASSERT_NE(m, nullptr);
    EXPECT_EQ(m->isBroken(), c.inert);
    // Shows the modules that are merely hidden, so each case that passed the test has to draw its
    // quad, whatever its hidden word was.
    m->setEnable(true);
    frame(t);
    EXPECT_EQ(quads().size(), c.inert ? 0u : 1u) << "enabling later does not undo the test";
    if (c.inert) {
      EXPECT_TRUE(m->vpBatch.empty());
      EXPECT_TRUE(m->vpMotion.empty());
    }
  }
}

TEST_F(VelmDrawLayer, FaultsSkipTheirLayerForTheFrame) {
  struct Case {
    LayerRecord bad;
    float cellWidth;
    const char* what;
  } cases[] = {
      {layerOf(-1), 32, "a negative pattern"},
      {layerOf(0), 300, "a cell wider than the texture"},
      {layerOf(0), 32, "a colour index past the table"},
      {layerOf(0), 32, "a motion index past the table"},
      {layerOf(0), 32, "a negative motion index"},
  };
  cases[2].bad.colour = 1;
  cases[3].bad.motion = 1;
  cases[4].bad.motion = -1;
  for (Case& c : cases) {
    SCOPED_TRACE(c.what);
    reset();
    // The faulty layer stands between two good ones, so a count of 2 shows that the loop carries
    // on past it. The cell width belongs to the whole grid, so 300 on a texture 256 wide loses all
    // three.
    LayerDrawParam p = gridOf({layerOf(2), c.bad, layerOf(3)});
    p.cellWidth = c.cellWidth;
    p.colours = {colourOf(10, 1, 1)};
    frame(layers(2063, p));
    EXPECT_EQ(quads().size(), c.cellWidth > 256 ? 0u : 2u);
  }
  // Table mode: a UV record naming no resource or no texture, and an empty table.
  for (int which = 0; which < 3; ++which) {
    reset();
    LayerDrawParam p = gridOf({layerOf(0), layerOf(1)});
    p.cellMode = 0;
    LayerUV uv;
    uv.width = uv.height = 8;
    p.uvs = {uv, uv};
    // Only record 1 is spoiled in the first two rounds, so layer 0 still draws. An empty table
    // leaves no record to fall back on, and nothing draws.
    if (which == 0) p.uvs[1].resource = 9;
    if (which == 1) p.uvs[1].texture = 4;
    if (which == 2) p.uvs.clear();
    frame(layers(2063, p));
    EXPECT_EQ(quads().size(), which == 2 ? 0u : 1u) << which;
  }
  // A grid naming a resource the leaf does not list.
  reset();
  LayerDrawParam p = gridOf({layerOf(0)});
  p.gridResource = 7;
  frame(layers(2063, p));
  EXPECT_TRUE(quads().empty());
  // A layer table with more layers than its table holds makes the module inert.
  reset();
  Block past = layerDraw2Block(gridOf({layerOf(0)}));
  // Block 3 is the layer table and its first word the count, raised here to 2^30 while a single
  // record is present.
  past.blocks[3].words[0] = 1u << 30;
  VelkTrunk* t = start(trunkOf({sheetLeaf({vostMom(2063, past, 8)})}));
  frame(t);
  EXPECT_TRUE(quads().empty());
}

TEST_F(VelmDrawLayer, FirstVersionOffsetsInWorldAxesFromTheLeaf) {
  LayerDrawParam p = gridOf({layerOf(0, 0, 0, 5), layerOf(1, 0, 1, 5)});
  p.motions[0].scaleX[0] = p.motions[0].scaleX[1] = 4;  // not read by the first version
  p.uvs = {LayerUV{}};                                  // its grid texture: the sheet
  VelkTrunk* t = start(trunkOf({sheetLeaf({mover(10, 0), vostMom(2044, layerDrawBlock(p), 8)})}));
  frame(t);
  const std::vector<Box> b = boxes();
  ASSERT_EQ(b.size(), 2u);
  EXPECT_FLOAT_EQ((b[0].x0 + b[0].x1) / 2, 15) << "the leaf's x 10 and the layer's 5";
  EXPECT_FLOAT_EQ(b[0].x1 - b[0].x0, 32) << "no scale";
  EXPECT_FLOAT_EQ((b[1].x0 + b[1].x1) / 2, 20) << "placement 1 adds to the running offset";
  // Down the columns: vertex 1 is the bottom-left.
  const std::vector<Vertex> v = vertices(quads()[0]);
  EXPECT_FLOAT_EQ(v[1].x, v[0].x);
  EXPECT_LT(v[1].y, v[0].y);
  EXPECT_FLOAT_EQ(v[1].u, v[0].u);
}

TEST_F(VelmDrawLayer, SettersWriteTheSharedRecords) {
  LayerDrawParam p = gridOf({layerOf(0), layerOf(1)});
  VelkTrunk* t = layers(2063, p);
  frame(t);
  auto* m = moduleOf<_velmLayerDraw2>(t, 0, 0);
  ASSERT_NE(m, nullptr);
  EXPECT_TRUE(m->setPattern(1, 9));
  // The module has two layers, so index 2 is just past the end, and -1 on the next line is before
  // the start. Both are refused with false.
  EXPECT_FALSE(m->setPattern(2, 9));
  EXPECT_FALSE(m->setColorIndex(-1, 0));
  // Colours both layers green; the next call then turns layer 0 red. In the other order the red
  // would be overwritten.
  EXPECT_TRUE(m->setColor(0, 1, 0, 1));
  EXPECT_TRUE(m->setLayerColor(0, 1, 0, 0, 1));
  EXPECT_TRUE(m->setSurface(1));
  frame(t);
  EXPECT_TRUE(quads().empty()) << "grid texture 1 is not in the sheet's database";
  // Naming a texture that exists brings the quads back, so a failed lookup costs the frame and
  // does not stop the module.
  m->setSurface(0);
  frame(t);
  ASSERT_EQ(quads().size(), 2u);
  EXPECT_EQ(vertices(quads()[0])[0].colour, 0xFFFF0000u);
  EXPECT_EQ(vertices(quads()[1])[0].colour, 0xFF00FF00u);
  EXPECT_FLOAT_EQ(vertices(quads()[1])[0].v, 0.5f) << "pattern 9: row 1";
}

// Two screens of as many layers as the module takes, one batch each, ended in one frame: no
// batch is left alive once the kit's deletion list is emptied (one list object each would
// overflow the list, which never deletes what it refuses).
TEST_F(VelmDrawLayer, TheMostLayersEndedLeaveNoBatchAlive) {
  for (uint32_t id : {2063u, 2044u}) {
    SCOPED_TRACE(id);
    reset();
    // No UV records are given, because this test counts batch objects and not quads.
    const LayerDrawParam p = gridOf(std::vector<LayerRecord>(_velmLayerDrawBase::kMaxLayers, layerOf(0)));
    VelkTrunk* a = layers(id, p);
    VelkTrunk* b = layers(id, p);
    frame(a);
    frame(b);
    EXPECT_EQ(space_.drawObjects, 2 * _velmLayerDrawBase::kMaxLayers);
    // Dropping the trunks hands their batches to the kit's deletion list, and DeleteAll then
    // empties it. The count can only be 0 after both steps.
    reset();
    XolContainer::DeleteAll();
    EXPECT_EQ(space_.drawObjects, 0) << "batches outlived their module and the deletion list";
  }
}

}  // namespace
