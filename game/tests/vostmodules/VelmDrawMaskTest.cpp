// The mask service: the drawn texture laid over the mask's corners as the drawing quad lays
// it, for equal, wider, degenerate and singular quads; the mask module publishing its quad
// without drawing it. (The masked draws themselves run on Mesa, where the mask shader is.)
#include <gtest/gtest.h>

#include <memory>

#include "engine/database/common/zirn_Scene_database.h"
#include "game/tests/vostmodules/VelmDrawSupport.h"
#include "game/vostmodules/MomPrimitive.h"
#include "game/vostmodules/velm_primitive_draw.h"
#include "kit2d/render/xol_object3d.h"

namespace {

using namespace velmdraw_test;

class VelmDrawMask : public VelmDrawFramework {
protected:
  void SetUp() override {
    VelmDrawFramework::SetUp();
    db_ = scenedb_test::database("mask_test");
    _sSerial::_sTexture* t = scenedb_test::texture("t", "t.dds");
    t->width = 64;
    t->height = 64;
    scenedb_test::add(db_, t);
    texture_ = std::make_unique<XolTexture>(reinterpret_cast<QetChunk*>(db_), false);
  }
  void TearDown() override {
    batches_.clear();
    texture_.reset();
    db_->unlink();
    VelmDrawFramework::TearDown();
  }
  // A batch holding one w x h quad of the whole texture under m (cell -1, rectangle (0, 1, 0, 1)).
  cMomPrimitive* quad(int32_t w, int32_t h, const _sSerial::_sMatrix34& m, uint32_t colour = 0xFFFFFFFFu) {
    batches_.push_back(std::make_unique<cMomPrimitive>());
    cMomPrimitive* b = batches_.back().get();
    b->initialize(-1);
    b->slCellWidth = w;
    b->slCellHeight = h;
    b->beginPrimitive(db_->getTexture(0));
    EXPECT_TRUE(b->addPrimitive(0, _sSerial::_sColor8{colour}, -1, m));
    return b;
  }
  // The mask of a batch's quad, as the mask module publishes it.
  static PrimitiveDrawMaskInfo maskOf(const cMomPrimitive& b) {
    PrimitiveDrawMaskInfo info;
    info.bEnable = true;
    const auto* v = static_cast<const _sPolyVertexPCT*>(b.pPrimitive->getVertexList());
    for (int k = 0; k < 4; ++k) {
      info.aVertex[k] = _sPolyVertexPCT2{v[k].x, v[k].y, v[k].z, 0xFFFFFFFFu, v[k].u, v[k].v, v[k].u, v[k].v};
    }
    return info;
  }

  _sSerial::_sSceneDatabase* db_ = nullptr;
  std::unique_ptr<XolTexture> texture_;
  std::vector<std::unique_ptr<cMomPrimitive>> batches_;
};

_sSerial::_sMatrix34 moved(float x, float y) {
  _sSerial::_sMatrix34 m = _sSerial::_sMatrix34::unit;
  m.m[0][3] = x;
  m.m[1][3] = y;
  return m;
}

TEST_F(VelmDrawMask, IdenticalQuadsGiveTheDrawingUvsAtTheCorners) {
  const _sSerial::_sMatrix34 m = moved(30.0f, -10.0f);
  cMomPrimitive* drawing = quad(16, 8, m, 0x80402010u);
  const PrimitiveDrawMaskInfo mask = maskOf(*quad(16, 8, m));
  PrimitiveDrawCallbackDataTex2 r;
  calc_uv_primitive_draw_mask(*drawing, m, mask, &r);
  const float uv[4][2] = {{0, 0}, {1, 0}, {0, 1}, {1, 1}};
  for (int k = 0; k < 4; ++k) {
    EXPECT_FLOAT_EQ(r.aVertex[k].u0, uv[k][0]) << k;
    EXPECT_FLOAT_EQ(r.aVertex[k].v0, uv[k][1]) << k;
    EXPECT_FLOAT_EQ(r.aVertex[k].u1, uv[k][0]) << "the mask's own coordinates, " << k;
    EXPECT_FLOAT_EQ(r.aVertex[k].x, mask.aVertex[k].x) << "the mask's corners, " << k;
    EXPECT_EQ(r.aVertex[k].color, 0x80402010u) << "the drawing quad's colours, " << k;
  }
}

TEST_F(VelmDrawMask, AMaskTwiceAsWideSpreadsTheTextureFromMinusHalfToOneAndAHalf) {
  // Turned and moved: the mapping is taken in the drawing quad's own frame.
  const _sSerial::_sMatrix34 m = {{{0, -1, 0, 5}, {1, 0, 0, 7}, {0, 0, 1, 0}}};
  cMomPrimitive* drawing = quad(10, 10, m);
  const PrimitiveDrawMaskInfo mask = maskOf(*quad(20, 10, m));
  PrimitiveDrawCallbackDataTex2 r;
  calc_uv_primitive_draw_mask(*drawing, m, mask, &r);
  EXPECT_FLOAT_EQ(r.aVertex[0].u0, -0.5f);
  EXPECT_FLOAT_EQ(r.aVertex[1].u0, 1.5f);
  EXPECT_FLOAT_EQ(r.aVertex[2].u0, -0.5f);
  EXPECT_FLOAT_EQ(r.aVertex[3].u0, 1.5f);
  EXPECT_FLOAT_EQ(r.aVertex[0].v0, 0.0f);
  EXPECT_FLOAT_EQ(r.aVertex[3].v0, 1.0f);
}

TEST_F(VelmDrawMask, ADrawingQuadOfNoWidthDividesByOne) {
  const _sSerial::_sMatrix34 m = _sSerial::_sMatrix34::unit;
  cMomPrimitive* drawing = quad(0, 10, m);
  const PrimitiveDrawMaskInfo mask = maskOf(*quad(4, 10, m));
  PrimitiveDrawCallbackDataTex2 r;
  calc_uv_primitive_draw_mask(*drawing, m, mask, &r);
  // su = (1 - 0) / 1, bu = 0 - su x 0: u is the mask corner's local x.
  EXPECT_FLOAT_EQ(r.aVertex[0].u0, -2.0f);
  EXPECT_FLOAT_EQ(r.aVertex[1].u0, 2.0f);
  EXPECT_FLOAT_EQ(r.aVertex[0].v0, 0.0f);
  EXPECT_FLOAT_EQ(r.aVertex[2].v0, 1.0f);
}

TEST_F(VelmDrawMask, ASingularTransformTakesTheWorldFrameMovedBackByTheTranslation) {
  // Scale 0 on x: every corner lies at x = 5; the local frame is the world frame less (5, 2).
  const _sSerial::_sMatrix34 m = {{{0, 0, 0, 5}, {0, 1, 0, 2}, {0, 0, 1, 0}}};
  cMomPrimitive* drawing = quad(10, 10, m);
  PrimitiveDrawMaskInfo mask = maskOf(*quad(10, 10, moved(7.0f, 2.0f)));
  PrimitiveDrawCallbackDataTex2 r;
  calc_uv_primitive_draw_mask(*drawing, m, mask, &r);
  // Local x of every drawing corner is 0: w = 1, su = 1, bu = 0. The mask's left corners lie at
  // world x 2, local -3; its right ones at 12, local 7.
  EXPECT_FLOAT_EQ(r.aVertex[0].u0, -3.0f);
  EXPECT_FLOAT_EQ(r.aVertex[1].u0, 7.0f);
  // y is not singular: the drawing quad spans local y -5 to 5, v 0 to 1.
  EXPECT_FLOAT_EQ(r.aVertex[0].v0, 0.0f);
  EXPECT_FLOAT_EQ(r.aVertex[2].v0, 1.0f);
}

TEST_F(VelmDrawMask, TheMaskModulePublishesItsQuadAndDrawsNothing) {
  PrimitiveDrawMaskParam p;
  p.width = 20.0f;
  p.height = 0.0f;  // the authored height
  p.pivotType = 0;
  p.wrapU = 0x203;
  p.wrapV = 1;
  VelkDataInst* inst = load(trunkOf({quadLeaf({mover(100.0f, 0.0f), vostMom(2060, primitiveDrawMaskBlock(p), 7)},
                                              -10.0f, -8.0f, 10.0f, 8.0f)}));
  VelkTrunk* t = start(inst);
  frame(t);
  EXPECT_NE(space_.find(&t->_status, 7), nullptr) << "filed under its key";
  EXPECT_TRUE(quads().empty()) << "the mask quad is never drawn";
  const PrimitiveDrawMaskInfo& info = _velmPrimitiveDrawMask::_sMaskInfo;
  ASSERT_TRUE(info.bEnable);
  EXPECT_EQ(info.pTexture, static_cast<XolTexture*>(inst->GetResourcePtr(0))->_pDatabase->getTexture(0));
  EXPECT_EQ(info.ucWrapU, 3);
  EXPECT_EQ(info.ucWrapV, 1);
  EXPECT_FLOAT_EQ(info.aVertex[0].x, 100.0f) << "pivot 0: the origin at the top-left";
  EXPECT_FLOAT_EQ(info.aVertex[0].y, 0.0f);
  EXPECT_FLOAT_EQ(info.aVertex[3].x, 120.0f);
  EXPECT_FLOAT_EQ(info.aVertex[3].y, -16.0f);
  for (int k = 0; k < 4; ++k) {
    EXPECT_EQ(info.aVertex[k].color, 0xFFFFFFFFu);
    EXPECT_FLOAT_EQ(info.aVertex[k].u0, info.aVertex[k].u1);
    EXPECT_FLOAT_EQ(info.aVertex[k].v0, info.aVertex[k].v1);
  }
}

TEST_F(VelmDrawMask, AMaskModuleOnALeafWithoutATexturePublishesNothing) {
  VelkTrunk* t = start(trunkOf({quadLeaf({vostMom(2060, primitiveDrawMaskBlock(PrimitiveDrawMaskParam{}))}, -4, -4, 4, 4,
                                         /* the shapes: no texture */ 1)}));
  frame(t);
  EXPECT_FALSE(_velmPrimitiveDrawMask::_sMaskInfo.bEnable);
}

}  // namespace
