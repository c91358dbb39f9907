// The quad batch: cell rectangles and pivots, the two vertex layouts, the render settings it
// hands on, the quads it skips rather than writes astray, and its deferred deletion with the
// draw-object counter.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

#include "engine/database/common/zirn_Scene_database.h"
#include "engine/scene/opengl/zirn_poly_vertex.h"
#include "game/renderer/Renderer.h"
#include "game/renderer/ShaderPreset.h"
#include "game/tests/vostmodules/VelmDrawSupport.h"
#include "game/vostmodules/MomPrimitive.h"
#include "kit2d/render/xol_object3d.h"

namespace {

using velmdraw_test::VelmDrawFramework;

// The fields stand in the order in which calcUV takes its pointers, the u pair before the v pair,
// and the brace lists of expected rectangles rely on it.
struct Uv {
  float u0, u1, v0, v1;
};

class VelmDrawQuad : public VelmDrawFramework {
protected:
  // The order of the addTexture calls fixes the texture numbers the tests use: 0 is 64 x 32, 1 is
  // 256 x 256 and 2 is 5 x 5. A fourth texture would make number 3 valid and break the check for
  // numbers outside the database.
  void SetUp() override {
    VelmDrawFramework::SetUp();
    db_ = scenedb_test::database("quad_test");
    addTexture("t64x32", 64, 32);
    addTexture("t256", 256, 256);
    addTexture("t5", 5, 5);
    texture_ = new XolTexture(reinterpret_cast<QetChunk*>(db_), false);
  }
  void TearDown() override {
    batches_.clear();
    delete texture_;
    db_->unlink();
    VelmDrawFramework::TearDown();
  }
  void addTexture(const char* name, unsigned short w, unsigned short h) {
    _sSerial::_sTexture* t = scenedb_test::texture(name, "t.dds");
    t->width = w;
    t->height = h;
    scenedb_test::add(db_, t);
  }
  // A batch initialised without a shader, owned by the test.
  cMomPrimitive* batch() {
    // Each batch sits behind its own unique_ptr, so a pointer returned earlier stays valid when a
    // later call makes the vector grow.
    batches_.push_back(std::make_unique<cMomPrimitive>());
    batches_.back()->initialize(-1);
    return batches_.back().get();
  }
  static Uv uvOf(const cMomPrimitive& b, int32_t cell) {
    // No case expects -9, so an output that calcUV leaves unwritten fails the later comparison
    // instead of passing as a 0.
    Uv uv{-9, -9, -9, -9};
    EXPECT_TRUE(b.calcUV(&uv.u0, &uv.u1, &uv.v0, &uv.v1, cell));
    return uv;
  }
  static const _sPolyVertexPCT* textured(const cMomPrimitive& b) {
    return static_cast<const _sPolyVertexPCT*>(b.pPrimitive->getVertexList());
  }

  _sSerial::_sSceneDatabase* db_ = nullptr;
  XolTexture* texture_ = nullptr;
  std::vector<std::unique_ptr<cMomPrimitive>> batches_;
};

void expectUv(const Uv& got, const Uv& want, const char* what) {
  EXPECT_FLOAT_EQ(got.u0, want.u0) << what;
  EXPECT_FLOAT_EQ(got.u1, want.u1) << what;
  EXPECT_FLOAT_EQ(got.v0, want.v0) << what;
  EXPECT_FLOAT_EQ(got.v1, want.v1) << what;
}

TEST_F(VelmDrawQuad, CellsMapToTheirWholeTexelsInRowOrColumnOrder) {
  struct Case {
    int32_t texture;
    int32_t cellW, cellH;
    int32_t columnOrder;
    int32_t cell;
    Uv uv;
    const char* what;
  } cases[] = {
      {0, 0, 0, 0, 0, {0.0f, 1.0f, 0.0f, 1.0f}, "64 x 32, cell size from the texture, cell 0"},
      {1, 48, 48, 0, 7, {0.375f, 0.5625f, 0.1875f, 0.375f}, "256 x 256, 48 x 48 cells, cell 7 at column 2, row 1"},
      {1, 48, 48, 1, 7, {0.1875f, 0.375f, 0.375f, 0.5625f}, "the same down the columns: column 1, row 2"},
      {1, 48, 48, 0, 24, {0.75f, 0.9375f, 0.75f, 0.9375f}, "the last whole cell ends before the unused strip"},
      {1, 48, 48, 0, 25, {0.0f, 0.1875f, 0.9375f, 1.125f}, "a cell past the grid lies below the texture"},
  };
  // Texture 1 holds 256 / 48 = 5 whole cells a side, with 16 texels left over. In row order cell 7
  // is column 7 % 5 = 2, row 7 / 5 = 1, so u runs from 96 / 256 = 0.375 to 144 / 256 = 0.5625;
  // column order swaps the two. Cell 25 falls in row 5, where v runs from 240 / 256 to 288 / 256 =
  // 1.125: calcUV neither refuses nor clamps it.
  for (const Case& c : cases) {
    cMomPrimitive* b = batch();
    b->slTextureNo = c.texture;
    b->slCellWidth = c.cellW;
    b->slCellHeight = c.cellH;
    b->bColumnOrder = c.columnOrder;
    b->beginPrimitive(texture_);
    if (c.texture == 0) {
      EXPECT_EQ(b->slCellWidth, 64) << "a cell width of 0 becomes the texture's";
      EXPECT_EQ(b->slCellHeight, 32);
    }
    expectUv(uvOf(*b, c.cell), c.uv, c.what);
  }
}

TEST_F(VelmDrawQuad, ANegativeCellTakesTheDefaultRectangleAndFourZerosTheWholeTexture) {
  cMomPrimitive* b = batch();
  b->slTextureNo = 1;
  b->slCellWidth = 48;
  b->slCellHeight = 48;
  b->fDefaultU0 = 0.25f;
  b->fDefaultU1 = 0.75f;
  b->fDefaultV0 = 0.0f;
  b->fDefaultV1 = 1.0f;
  b->beginPrimitive(texture_);
  expectUv(uvOf(*b, -1), {0.25f, 0.75f, 0.0f, 1.0f}, "the default rectangle as it is");
  ASSERT_TRUE(b->addPrimitive(0, _sSerial::_sColor8{0xFF112233u}, -1, _sSerial::_sMatrix34::unit));
  EXPECT_FLOAT_EQ(textured(*b)[1].u, 0.75f);

  // Four zeros would be a rectangle without any area, so they count as "not set" and addPrimitive
  // writes 0 to 1 in both directions.
  b->fDefaultU0 = b->fDefaultU1 = b->fDefaultV0 = b->fDefaultV1 = 0.0f;
  b->beginPrimitive(texture_);
  ASSERT_TRUE(b->addPrimitive(0, _sSerial::_sColor8{0xFF112233u}, -1, _sSerial::_sMatrix34::unit));
  const _sPolyVertexPCT* v = textured(*b);
  const float want[4][2] = {{0, 0}, {1, 0}, {0, 1}, {1, 1}};
  for (int k = 0; k < 4; ++k) {
    EXPECT_FLOAT_EQ(v[k].u, want[k][0]) << "vertex " << k;
    EXPECT_FLOAT_EQ(v[k].v, want[k][1]) << "vertex " << k;
    EXPECT_EQ(v[k].color, 0xFF112233u) << "every vertex gets the colour";
  }
}

// With y pointing up, pivot 4 puts the origin at the quad's centre, 0 at its left top, 1 at its
// left middle, 5 at its bottom middle, 6 at its right top and 8 at its right bottom. The
// out-of-range values -1 and 9 give the same place as 0.
TEST_F(VelmDrawQuad, PivotTypesPlaceTheQuadAroundItsOrigin) {
  struct Case {
    int32_t pivot;
    int32_t size;
    float left, right, bottom, top;
  } cases[] = {
      {4, 10, -5.0f, 5.0f, -5.0f, 5.0f},   {0, 5, -0.5f, 4.5f, -4.5f, 0.5f},  {9, 5, -0.5f, 4.5f, -4.5f, 0.5f},
      {-1, 5, -0.5f, 4.5f, -4.5f, 0.5f},   {8, 10, -10.0f, 0.0f, 0.0f, 10.0f}, {1, 10, 0.0f, 10.0f, -5.0f, 5.0f},
      {5, 10, -5.0f, 5.0f, 0.0f, 10.0f},   {6, 10, -10.0f, 0.0f, -10.0f, 0.0f},
  };
  // The centre is offset by half the size in whole numbers, while the sides lie half the size away
  // as a float. Size 5 at pivot 0 has its centre at x = 5 / 2 = 2, so the sides are 2 - 2.5 = -0.5
  // and 2 + 2.5 = 4.5. An even size has no such half-pixel shift.
  for (const Case& c : cases) {
    cMomPrimitive* b = batch();
    b->slTextureNo = 1;
    b->slCellWidth = c.size;
    b->slCellHeight = c.size;
    b->slPivotType = c.pivot;
    b->beginPrimitive(texture_);
    ASSERT_TRUE(b->addPrimitive(0, _sSerial::_sColor8{0xFFFFFFFFu}, -1, _sSerial::_sMatrix34::unit));
    const _sPolyVertexPCT* v = textured(*b);
    // left top, right top, left bottom, right bottom
    const float want[4][2] = {{c.left, c.top}, {c.right, c.top}, {c.left, c.bottom}, {c.right, c.bottom}};
    for (int k = 0; k < 4; ++k) {
      EXPECT_FLOAT_EQ(v[k].x, want[k][0]) << "pivot " << c.pivot << " vertex " << k;
      EXPECT_FLOAT_EQ(v[k].y, want[k][1]) << "pivot " << c.pivot << " vertex " << k;
      EXPECT_FLOAT_EQ(v[k].z, 0.0f);
    }
    _sSerial::_sVectorStruct3d centre{};
    b->calcPivot(c.pivot, &centre);
    EXPECT_FLOAT_EQ(centre.x, (c.left + c.right) / 2) << "calcPivot gives the same centre, pivot " << c.pivot;
    EXPECT_FLOAT_EQ(centre.y, (c.top + c.bottom) / 2) << "pivot " << c.pivot;
    EXPECT_FLOAT_EQ(centre.z, 0.0f);
  }
}

TEST_F(VelmDrawQuad, TheTransformMovesEveryCorner) {
  cMomPrimitive* b = batch();
  b->slTextureNo = 1;
  b->slCellWidth = 10;
  b->slCellHeight = 4;
  b->beginPrimitive(texture_);
  // A quarter turn about z, then a move by (100, 50, 7).
  _sSerial::_sMatrix34 m = {{{0, -1, 0, 100}, {1, 0, 0, 50}, {0, 0, 1, 7}}};
  ASSERT_TRUE(b->addPrimitive(0, _sSerial::_sColor8{0xFFFFFFFFu}, -1, m));
  const _sPolyVertexPCT* v = textured(*b);
  // Local left top (-5, 2) turns to (-2, -5).
  EXPECT_FLOAT_EQ(v[0].x, 98.0f);
  EXPECT_FLOAT_EQ(v[0].y, 45.0f);
  EXPECT_FLOAT_EQ(v[0].z, 7.0f);
  // The local right bottom (5, -2) turns to (2, 5), and the move takes it to (102, 55).
  EXPECT_FLOAT_EQ(v[3].x, 102.0f);
  EXPECT_FLOAT_EQ(v[3].y, 55.0f);
}

// Every field of every corner in both layouts, against the transform worked out coordinate by
// coordinate (each row's x and y terms, then its z term times 0 plus its move) to the last bit,
// with a matrix whose every entry counts; a z column that is not finite reaches its coordinate
// only. The slots before and after the quad keep what they held.
TEST_F(VelmDrawQuad, EveryCornerIsTheTransformOfItsPointInBothLayouts) {
  // The infinite entry is multiplied by a local z of 0, which gives NaN, so y must be NaN at every
  // corner while x and z stay finite. Code that dropped the z term as having no effect would give
  // a finite y here and fail.
  const _sSerial::_sMatrix34 m = {{{0.3f, -0.7f, 0.11f, 101.5f}, {0.9f, 0.2f, INFINITY, -49.25f}, {-0.13f, 0.41f, 0.5f, 7.3f}}};
  // The centred cell of 10 x 4: its corners in strip order.
  const float xs[4] = {-5.0f, 5.0f, -5.0f, 5.0f};
  const float ys[4] = {2.0f, 2.0f, -2.0f, -2.0f};
  // The grouping matters because the results are compared exactly: each float addition rounds, so
  // adding the move at another point can change the last bit.
  const auto expected = [&](int row, int k) {
    return m.m[row][0] * xs[k] + m.m[row][1] * ys[k] + (m.m[row][2] * 0.0f + m.m[row][3]);
  };
  const uint32_t colour = 0x80C0FFEEu;
  for (const bool withTexture : {true, false}) {
    SCOPED_TRACE(withTexture ? "textured" : "plain");
    cMomPrimitive* b = batch();
    b->slTextureNo = 1;
    b->slCellWidth = 10;
    b->slCellHeight = 4;
    // Three quads give 12 vertices: only the middle one, vertices 4 to 7, is written, and the
    // other two serve as guards.
    b->slQuadNum = 3;
    b->fDefaultU0 = 0.125f;
    b->fDefaultU1 = 0.375f;
    b->fDefaultV0 = 0.25f;
    b->fDefaultV1 = 0.875f;
    b->beginPrimitive(withTexture ? texture_ : nullptr);
    const size_t stride = withTexture ? sizeof(_sPolyVertexPCT) : sizeof(_sPolyVertexPC);
    auto* bytes = static_cast<uint8_t*>(b->pPrimitive->getVertexList());
    ASSERT_NE(bytes, nullptr);
    std::fill(bytes, bytes + 12 * stride, uint8_t{0x5A});
    // The first argument counts vertices, not quads: quad n starts at 4 * n, so 4 means the second
    // quad.
    ASSERT_TRUE(b->addPrimitive(4, _sSerial::_sColor8{colour}, -1, m));
    for (size_t i = 0; i < 4 * stride; ++i) {
      ASSERT_EQ(bytes[i], 0x5A) << "the slot before, byte " << i;
      ASSERT_EQ(bytes[8 * stride + i], 0x5A) << "the slot after, byte " << i;
    }
    for (int k = 0; k < 4; ++k) {
      SCOPED_TRACE(k);
      float got[3];
      uint32_t word = 0;
      std::memcpy(got, bytes + (4 + k) * stride, sizeof got);
      // Both layouts begin with three position floats, 12 bytes, and then the colour word; only
      // the textured one goes on with u and v.
      std::memcpy(&word, bytes + (4 + k) * stride + 12, sizeof word);
      EXPECT_EQ(got[0], expected(0, k));
      EXPECT_TRUE(std::isnan(got[1])) << got[1];
      EXPECT_EQ(got[2], expected(2, k));
      EXPECT_EQ(word, colour);
      if (withTexture) {
        const _sPolyVertexPCT& v = textured(*b)[4 + k];
        EXPECT_EQ(v.u, k % 2 == 0 ? 0.125f : 0.375f);
        EXPECT_EQ(v.v, k < 2 ? 0.25f : 0.875f);
      }
    }
    // A finite matrix: the middle row as worked out too.
    _sSerial::_sMatrix34 finite = m;
    // The same slot can be written again before the batch is ended. Here -3 times 0 is -0, which
    // leaves the move of -49.25 as it is.
    finite.m[1][2] = -3.0f;
    ASSERT_TRUE(b->addPrimitive(4, _sSerial::_sColor8{colour}, -1, finite));
    for (int k = 0; k < 4; ++k) {
      float y = 0;
      std::memcpy(&y, bytes + (4 + k) * stride + 4, sizeof y);
      EXPECT_EQ(y, finite.m[1][0] * xs[k] + finite.m[1][1] * ys[k] + (finite.m[1][2] * 0.0f + finite.m[1][3])) << k;
    }
  }
}

TEST_F(VelmDrawQuad, WithoutATextureObjectTheQuadIsAPlainLineStrip) {
  cMomPrimitive* b = batch();
  b->slQuadNum = 2;
  b->slCellWidth = 4;
  b->slCellHeight = 2;
  // The cast picks the overload for a texture object, where null means a plain quad. A null
  // _sTexture goes to the other overload, which reserves nothing, so the two nulls are not
  // interchangeable.
  b->beginPrimitive(static_cast<XolTexture*>(nullptr));
  EXPECT_EQ(b->pPrimitive->ulPrimitiveType, 2u);
  EXPECT_EQ(b->pPrimitive->attribute.ulVertexFormat, 0x09u);
  EXPECT_EQ(b->getReservedVertices(), 8);
  // Cell 3 is accepted although there is no grid to find it in, since the plain vertex has no
  // place for u and v.
  ASSERT_TRUE(b->addPrimitive(4, _sSerial::_sColor8{0xFF00FF00u}, 3, _sSerial::_sMatrix34::unit));
  const auto* v = static_cast<const _sPolyVertexPC*>(b->pPrimitive->getVertexList()) + 4;
  EXPECT_FLOAT_EQ(v[0].x, -2.0f);
  EXPECT_FLOAT_EQ(v[0].y, 1.0f);
  EXPECT_FLOAT_EQ(v[3].x, 2.0f);
  EXPECT_FLOAT_EQ(v[3].y, -1.0f);
  EXPECT_EQ(v[2].color, 0xFF00FF00u);
}

TEST_F(VelmDrawQuad, TheRenderSettingsGoIntoTheAttributeAndTheQueuedPacketKeepsThem) {
  cMomPrimitive* b = batch();
  b->slTextureNo = 1;
  b->usSortGroup = 0x12345;  // 16 bits count
  b->uBlendMode = 2;
  b->bEnableAlphaBlend = false;
  b->beginPrimitive(texture_);
  const _sAttribute& a = b->pPrimitive->attribute;
  EXPECT_EQ(a.usSortGroup, 0x2345);
  EXPECT_EQ(a.uBlendMode, 2);
  EXPECT_FALSE(a.bEnableAlphaBlend);
  EXPECT_EQ(a.pTexture, db_->getTexture(1));
  EXPECT_EQ(b->slTextureWidth, 256);
  ASSERT_TRUE(b->addPrimitive(0, _sSerial::_sColor8{0xFFFFFFFFu}, 0, _sSerial::_sMatrix34::unit));
  b->endPrimitive(defaultManager_);
  ASSERT_EQ(quads().size(), 1u);
  // The second begin writes the new mode into the batch's own attribute. If the packet merely
  // pointed there, the quad already queued would change with it.
  b->uBlendMode = 1;
  b->beginPrimitive(texture_);
  EXPECT_EQ(quads()[0]->pAttribute->uBlendMode, 2) << "the packet holds the attribute as it was queued";
  EXPECT_EQ(quads()[0]->usVertexNumber, 4);
}

TEST_F(VelmDrawQuad, ASecondEndQueuesNothing) {
  cMomPrimitive* b = batch();
  b->slTextureNo = 1;
  b->beginPrimitive(texture_);
  ASSERT_TRUE(b->addPrimitive(0, _sSerial::_sColor8{0xFFFFFFFFu}, 0, _sSerial::_sMatrix34::unit));
  // The first end leaves the vertex list null, so the second has nothing to hand on; a batch needs
  // a new beginPrimitive before it can draw again.
  b->endPrimitive(defaultManager_);
  b->endPrimitive(defaultManager_);
  EXPECT_EQ(quads().size(), 1u);
  EXPECT_EQ(b->pPrimitive->getVertexList(), nullptr);
}

TEST_F(VelmDrawQuad, QuadsThatCannotBeWrittenAreSkipped) {
  const _sSerial::_sColor8 white{0xFFFFFFFFu};
  // No whole cell: a cell size of 0 on a texture-form batch, or one larger than the texture.
  for (int32_t size : {300, -4}) {
    // 256 / 300 is 0 whole cells a row, and a cell number cannot be split into column and row by
    // dividing by 0. A size of -4 is refused in the same way.
    cMomPrimitive* b = batch();
    b->slTextureNo = 1;
    b->slCellWidth = size;
    b->slCellHeight = 48;
    b->beginPrimitive(texture_);
    float u0 = 0, u1 = 0, v0 = 0, v1 = 0;
    EXPECT_FALSE(b->calcUV(&u0, &u1, &v0, &v1, 0)) << size;
    EXPECT_FALSE(b->addPrimitive(0, white, 0, _sSerial::_sMatrix34::unit)) << size;
    EXPECT_TRUE(b->addPrimitive(0, white, -1, _sSerial::_sMatrix34::unit)) << "the default rectangle needs no cell";
  }
  {
    // A game texture: its size is not taken, so a cell of 0 or more finds none.
    cMomPrimitive* b = batch();
    b->beginPrimitive(db_->getTexture(0));
    EXPECT_FALSE(b->addPrimitive(0, white, 0, _sSerial::_sMatrix34::unit));
    EXPECT_TRUE(b->addPrimitive(0, white, -1, _sSerial::_sMatrix34::unit));
    b->beginPrimitive(static_cast<_sSerial::_sTexture*>(nullptr));
    EXPECT_EQ(b->getReservedVertices(), 0) << "a null game texture reserves nothing";
    EXPECT_FALSE(b->addPrimitive(0, white, -1, _sSerial::_sMatrix34::unit));
  }
  {
    // A texture number outside the database.
    for (int32_t number : {3, -1, 40000}) {
      // The database holds numbers 0 to 2. Outside them even cell -1 is refused, though it needs
      // no grid, and endPrimitive may still be called.
      cMomPrimitive* b = batch();
      b->slTextureNo = number;
      b->beginPrimitive(texture_);
      EXPECT_FALSE(b->addPrimitive(0, white, -1, _sSerial::_sMatrix34::unit)) << number;
      b->endPrimitive(defaultManager_);
    }
    EXPECT_TRUE(quads().empty()) << "a batch without a written quad queues nothing";
  }
  {
    // First vertices outside the reservation, and quad counts no packet takes.
    cMomPrimitive* b = batch();
    b->slTextureNo = 1;
    b->slQuadNum = 2;
    b->beginPrimitive(texture_);
    // Two quads reserve vertices 0 to 7. A quad from 8 lies past them, one from 5 would reach
    // vertex 8, and 4 is the last start that fits.
    EXPECT_FALSE(b->addPrimitive(8, white, -1, _sSerial::_sMatrix34::unit));
    EXPECT_FALSE(b->addPrimitive(5, white, -1, _sSerial::_sMatrix34::unit));
    EXPECT_FALSE(b->addPrimitive(-4, white, -1, _sSerial::_sMatrix34::unit));
    EXPECT_TRUE(b->addPrimitive(4, white, -1, _sSerial::_sMatrix34::unit));
    // The batch had 8 vertices reserved before this loop, so a refused begin must also drop the
    // old count. 16384 quads need 65536 vertices, one more than 16 bits hold, and INT32_MAX times
    // 4 overflows 32 bits.
    for (int32_t n : {0, -3, 16384, INT32_MAX}) {
      b->slQuadNum = n;
      b->beginPrimitive(texture_);
      EXPECT_EQ(b->getReservedVertices(), 0) << n;
      EXPECT_FALSE(b->addPrimitive(0, white, -1, _sSerial::_sMatrix34::unit)) << n;
    }
  }
}

TEST_F(VelmDrawQuad, ARefusedReservationSkipsTheQuads) {
  cMomPrimitive* b = batch();
  b->slTextureNo = 1;
  b->slQuadNum = 100;
  // The work buffer has room for less than 100 quads' vertices now.
  ASSERT_NE(_sPrimitive::reserve(_sPrimitive::getVertexMaxSize() - _sPrimitive::getUsedVertexSize() - 100 * 24), nullptr);
  // The room left is 100 * 24 = 2400 bytes, but 100 quads ask for 400 vertices of 24 bytes, 9600
  // in all. The refusal shows as a reservation of 0.
  b->beginPrimitive(texture_);
  EXPECT_EQ(b->getReservedVertices(), 0);
  EXPECT_FALSE(b->addPrimitive(0, _sSerial::_sColor8{0xFFFFFFFFu}, -1, _sSerial::_sMatrix34::unit));
  b->endPrimitive(defaultManager_);
  EXPECT_TRUE(quads().empty());
}

// A skipped quad's four slots still belong to the vertex list, so old bytes left there could be
// drawn as stray corners. They all repeat vertex 3, the last corner of the quad before, and
// triangles whose corners coincide cover nothing.
TEST_F(VelmDrawQuad, ASkippedQuadInsideTheStripAddsNoArea) {
  cMomPrimitive* b = batch();
  b->slTextureNo = 1;
  b->slCellWidth = 48;
  b->slCellHeight = 48;
  b->slQuadNum = 3;
  b->beginPrimitive(texture_);
  const _sSerial::_sColor8 white{0xFFFFFFFFu};
  ASSERT_TRUE(b->addPrimitive(0, white, 0, _sSerial::_sMatrix34::unit));
  // This has to follow beginPrimitive, which would replace the 0 with the texture's width;
  // addPrimitive goes by the cell fields as they are at its call.
  b->slCellWidth = 0;  // no whole cell for the second
  EXPECT_FALSE(b->addPrimitive(4, white, 1, _sSerial::_sMatrix34::unit));
  const _sPolyVertexPCT* v = textured(*b);
  for (int k = 4; k < 8; ++k) {
    EXPECT_FLOAT_EQ(v[k].x, v[3].x) << k;
    EXPECT_FLOAT_EQ(v[k].y, v[3].y) << k;
  }
}

TEST_F(VelmDrawQuad, InitialiseTakesTheRenderersPresetForAShaderId) {
  cMomPrimitive plain;
  plain.initialize(-1);
  EXPECT_FALSE(plain.bShader);
  EXPECT_EQ(plain.pPrimitive->attribute.pState, nullptr);
  {
    // bShader tells only that an id was given: the state can be null all the same, as with id 14
    // below. This case must run before _pInstance is set.
    cMomPrimitive orphan;
    orphan.initialize(3);
    EXPECT_TRUE(orphan.bShader) << "an id of 0 or more sets the mark";
    EXPECT_EQ(orphan.pPrimitive->attribute.pState, nullptr) << "no renderer: no preset";
  }
  cShaderPreset presets;
  presets.initialize(nullptr);
  cRenderer renderer;
  renderer.pShaderPreset = &presets;
  cRenderer::_pInstance = &renderer;
  cMomPrimitive ef;
  ef.initialize(3);
  EXPECT_EQ(ef.pPrimitive->attribute.pState, presets.getState(3));
  cMomPrimitive outside;
  outside.initialize(14);
  EXPECT_TRUE(outside.bShader);
  EXPECT_EQ(outside.pPrimitive->attribute.pState, nullptr) << "the table answers null past its 14 presets";
  // The renderer and its presets live on the stack, so the global pointer has to be cleared before
  // they go, or a later test could follow it into dead memory.
  cRenderer::_pInstance = nullptr;
  renderer.pShaderPreset = nullptr;
}

TEST_F(VelmDrawQuad, ADestroyedBatchIsDeletedOneFrameLaterAndLeavesTheCounter) {
  const int32_t before = space_.drawObjects;
  // Made with plain new and not through batch(), because DeleteCheck deletes it and a unique_ptr
  // would do so a second time.
  auto* b = new cMomPrimitive();
  b->initialize(-1);
  EXPECT_EQ(space_.drawObjects, before + 1);
  b->slTextureNo = 1;
  b->beginPrimitive(texture_);
  ASSERT_TRUE(b->addPrimitive(0, _sSerial::_sColor8{0xFFFFFFFFu}, 0, _sSerial::_sMatrix34::unit));
  b->endPrimitive(defaultManager_);
  b->destroy();
  // The delay of 1 carries the batch through one DeleteCheck. The counter follows the deletion,
  // not the destroy call, and after the second pass b dangles, so only the counter is read there.
  EXPECT_EQ(b->_deleteDelay, 1);
  XolContainer::DeleteCheck();  // the frame it went: it survives
  EXPECT_EQ(space_.drawObjects, before + 1);
  EXPECT_EQ(b->_uId, QetBase::kIdBase);
  XolContainer::DeleteCheck();  // the next frame's pass deletes it
  EXPECT_EQ(space_.drawObjects, before);
}

}  // namespace
