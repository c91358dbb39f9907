// The primitive draw modules in trunks: the quad's size from the block or the authored
// rectangle, the pivot, the colour packing, the replacement texture and colour override, the
// second version's switch and packet callback with its record kept in the frame's table, the
// preset their branch's shader module chose, and the state reset that keeps them drawing.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/database/common/zirn_Scene_database.h"
#include "game/renderer/Renderer.h"
#include "game/renderer/ShaderPreset.h"
#include "game/tests/vostmodules/VelmDrawSupport.h"
#include "game/vostmodules/velm_primitive_draw.h"
#include "game/vostmodules/velm_primitive_shader.h"
#include "kit2d/render/xol_object3d.h"

namespace {

using namespace velmdraw_test;

// Checks the quads of the primitive draw modules by following one from its block to its packet.
// Each test starts a trunk with chosen parameters, runs a frame and reads the vertices and
// attributes of what quads() returns. For the second version the path goes one step further: the
// packet's pUserData leads to a record in PrimitiveDrawCallbackTable, which a callback uses when
// the packet runs. That table is static and starts again in every engine frame, so its records
// have to be read before the next one begins.
class VelmDrawPrimitive : public VelmDrawFramework {
protected:
  // The texture of a pack slot's database.
  _sSerial::_sTexture* slotTexture(VelkDataInst* inst, unsigned long slot) {
    auto* t = static_cast<XolTexture*>(inst->GetResourcePtr(slot));
    // Null for an empty slot and for a texture without a database. The cast above is unchecked, so
    // this must not be asked about slot 1, which holds the shapes.
    return t != nullptr && t->_pDatabase != nullptr ? t->_pDatabase->getTexture(0) : nullptr;
  }
  // The x and y extent of a packet's four vertices.
  static void extent(const scenePacket* p, float* w, float* h) {
    // The corners run top left, top right, bottom left, bottom right. Corners 0 and 1 thus give
    // the width, 0 and 2 the height.
    const std::vector<Vertex> v = vertices(p);
    *w = std::fabs(v[1].x - v[0].x);
    *h = std::fabs(v[0].y - v[2].y);
  }
};

// The default pivot of 4 centres the quad on the leaf, so tests that pass no pivot can expect
// corners at plus and minus half the size.
PrimitiveDrawParam sized(float w, float h, int32_t pivot = 4) {
  PrimitiveDrawParam p;
  p.width = w;
  p.height = h;
  p.pivotType = pivot;
  return p;
}

TEST_F(VelmDrawPrimitive, TheQuadIsTheBlocksSizeCutToWholeUnitsOrTheAuthoredRectangle) {
  // Width and height fall back to the authored rectangle separately. The last case has a width
  // close to 0 and a height of 6 on a 6 by 48 rectangle, and gives 6 by 6.
  struct Case {
    float width, height;
    float x0, y0, x1, y1;
    float wantW, wantH;
    const char* what;
  } cases[] = {
      {0.0f, 0.0f, -24.0f, -10.0f, 24.0f, 10.0f, 48.0f, 20.0f, "0: the authored rectangle"},
      {0.0f, 0.0f, 30.0f, 12.0f, -10.0f, -4.0f, 40.0f, 16.0f, "a rectangle authored right to left"},
      {10.9f, 4.2f, -24.0f, -24.0f, 24.0f, 24.0f, 10.0f, 4.0f, "fractions are cut"},
      {1e-8f, 6.0f, -3.0f, -24.0f, 3.0f, 24.0f, 6.0f, 6.0f, "within 2^-23 of 0 counts as 0"},
  };
  for (const Case& c : cases) {
    reset();
    VelkTrunk* t = start(trunkOf({quadLeaf({vostMom(2045, primitiveDrawBlock(sized(c.width, c.height)))}, c.x0, c.y0,
                                           c.x1, c.y1)}));
    frame(t);
    ASSERT_EQ(quads().size(), 1u) << c.what;
    float w = 0, h = 0;
    extent(quads()[0], &w, &h);
    EXPECT_FLOAT_EQ(w, c.wantW) << c.what;
    EXPECT_FLOAT_EQ(h, c.wantH) << c.what;
    const std::vector<Vertex> v = vertices(quads()[0]);
    // The second case is authored around x = 10, yet its quad is centred on the leaf: the
    // rectangle supplies a size and no offset.
    EXPECT_FLOAT_EQ(v[0].x + v[1].x, 0.0f) << "centred on the leaf: " << c.what;
  }
}

TEST_F(VelmDrawPrimitive, PivotNineKeepsTheBatchsCentreAndOthersMoveTheQuad) {
  // With the leaf at (100, 50) and a 10 by 6 quad, pivot 9 puts the top left corner at (100 - 5,
  // 50 + 3), as y points up. Pivot 0 puts that corner on the leaf itself, and the quad reaches
  // right and down to (110, 44).
  for (int32_t pivot : {9, 0}) {
    reset();
    VelkTrunk* t = start(trunkOf({quadLeaf({mover(100.0f, 50.0f), vostMom(2045, primitiveDrawBlock(sized(10, 6, pivot)))})}));
    frame(t);
    ASSERT_EQ(quads().size(), 1u);
    const std::vector<Vertex> v = vertices(quads()[0]);
    if (pivot == 9) {
      EXPECT_FLOAT_EQ(v[0].x, 95.0f);
      EXPECT_FLOAT_EQ(v[0].y, 53.0f);
    } else {
      EXPECT_FLOAT_EQ(v[0].x, 100.0f) << "the origin at the top-left corner";
      EXPECT_FLOAT_EQ(v[0].y, 50.0f);
      EXPECT_FLOAT_EQ(v[3].x, 110.0f);
      EXPECT_FLOAT_EQ(v[3].y, 44.0f);
    }
  }
}

TEST_F(VelmDrawPrimitive, TheColourWordIsClampedPerChannel) {
  // Each channel is multiplied by 255, cut and limited: 0.5 gives 127.5 and so 0x7F, while 1.2
  // would give 306 and stops at 0xFF.
  VelkTrunk* t = start(trunkOf({quadLeaf({colourer(1.0f, 0.5f, 0.0f, 1.2f), vostMom(2045, primitiveDrawBlock(sized(8, 8)))})}));
  frame(t);
  ASSERT_EQ(quads().size(), 1u);
  for (const Vertex& v : vertices(quads()[0])) EXPECT_EQ(v.colour, 0xFFFF7F00u) << "alpha 255, red 255, green 127, blue 0";
  // The game's override replaces the leaf colour from then on.
  auto* m = moduleOf<_velmPrimitiveDraw>(t, 0, 1);
  ASSERT_NE(m, nullptr);
  // The arguments run red, green, blue, alpha, but alpha is the top byte of the word, so blue 1
  // with alpha 0.5 reads 0x7F0000FF.
  m->setOverrideColor(0.0f, 0.0f, 1.0f, 0.5f);
  frame(t);
  ASSERT_EQ(quads().size(), 1u);
  EXPECT_EQ(vertices(quads()[0])[0].colour, 0x7F0000FFu);
}

TEST_F(VelmDrawPrimitive, TheBlockGivesBlendModeAndSortGroupAndTheLeafItsTextureAndRectangle) {
  PrimitiveDrawParam p = sized(8, 8);
  p.blendMode = 3;
  // Larger than a byte, so a group cut to 8 bits on its way to the packet would show.
  p.sortGroup = 8197;
  Mom uv;
  uv.momId = kMoverId;
  uv.controlId = -1;
  // Word 0 picks what the recording momentum does; words 9 to 12 are the texture rectangle as u0,
  // v0, u1, v1. The eight words between are unused here and stay 0.
  uv.param.words = {RecordingMomentum::kUv, 0, 0, 0, 0, 0, 0, 0, 0, floatWord(0.25f), floatWord(0.5f), floatWord(0.75f),
                    floatWord(1.0f)};
  // Loaded apart from start() because the test needs the instance to name the texture expected
  // from slot 0.
  VelkDataInst* inst = load(trunkOf({quadLeaf({uv, vostMom(2045, primitiveDrawBlock(p))})}));
  VelkTrunk* t = start(inst);
  frame(t);
  ASSERT_EQ(quads().size(), 1u);
  const scenePacket* q = quads()[0];
  EXPECT_EQ(q->pAttribute->uBlendMode, 3);
  EXPECT_EQ(q->pAttribute->usSortGroup, 8197);
  EXPECT_EQ(q->pAttribute->pTexture, slotTexture(inst, 0));
  const std::vector<Vertex> v = vertices(q);
  EXPECT_FLOAT_EQ(v[0].u, 0.25f);
  EXPECT_FLOAT_EQ(v[0].v, 0.5f);
  EXPECT_FLOAT_EQ(v[3].u, 0.75f);
  EXPECT_FLOAT_EQ(v[3].v, 1.0f);
}

TEST_F(VelmDrawPrimitive, AReplacementTextureIsDrawnUntilItIsSetBackToNull) {
  VelkDataInst* inst = load(trunkOf({quadLeaf({vostMom(2061, primitiveDraw2Block(sized(8, 8)), 5)})}));
  VelkTrunk* t = start(inst);
  frame(t);
  auto* m = dynamic_cast<_velmPrimitiveDraw2*>(space_.find(&t->_status, 5));
  ASSERT_NE(m, nullptr) << "filed under its key";
  EXPECT_EQ(quads()[0]->pAttribute->pTexture, slotTexture(inst, 0));
  // Slot 2 of the same pack has a texture that differs from the leaf's own in slot 0, and the
  // instance keeps it alive while the module points at it.
  _sSerial::_sTexture* red = slotTexture(inst, 2);
  m->setUserTexture(red);
  frame(t);
  ASSERT_EQ(quads().size(), 1u);
  EXPECT_EQ(quads()[0]->pAttribute->pTexture, red);
  EXPECT_EQ(m->getTexture(), slotTexture(inst, 0)) << "getTexture names the leaf's own";
  // Null means no replacement, not no texture: the quad goes back to the leaf's own.
  m->setUserTexture(nullptr);
  frame(t);
  ASSERT_EQ(quads().size(), 1u);
  EXPECT_EQ(quads()[0]->pAttribute->pTexture, slotTexture(inst, 0));
}

TEST_F(VelmDrawPrimitive, TheSecondVersionDrawsThroughItsCallbackWithItsRecordInTheFramesTable) {
  PrimitiveDrawParam p = sized(12, 8);
  // 0x102 has 2 in its low byte and something above it, so the record's byte shows that the rest
  // is dropped.
  p.wrapU = 0x102;  // the low byte counts
  p.wrapV = 3;
  VelkDataInst* inst = load(trunkOf({quadLeaf({colourer(0.5f, 0.5f, 0.5f, 1.0f), vostMom(2061, primitiveDraw2Block(p))})}));
  VelkTrunk* t = start(inst);
  frame(t);
  ASSERT_EQ(quads().size(), 1u);
  const scenePacket* q = quads()[0];
  EXPECT_EQ(q->pAttribute->pCallback, &PrimitiveDrawCallbackTable::runNormal);
  // The packet carries no pointer to the module, only user data from which the table finds the
  // record.
  const PrimitiveDrawCallbackDataTex1* r = PrimitiveDrawCallbackTable::getNormal(q->pAttribute->pUserData);
  ASSERT_NE(r, nullptr);
  EXPECT_EQ(r->ulPrimitiveType, 4u);
  EXPECT_EQ(r->pTexture, slotTexture(inst, 0));
  EXPECT_EQ(r->ucWrapU, 2);
  EXPECT_EQ(r->ucWrapV, 3);
  ASSERT_NE(r->pAttribute, nullptr);
  EXPECT_EQ(r->pAttribute->pTexture, slotTexture(inst, 0));
  const std::vector<Vertex> v = vertices(q);
  for (int k = 0; k < 4; ++k) {
    // The record has its own copy of the corners, which must agree with the packet's, as the
    // callback draws from the record.
    EXPECT_FLOAT_EQ(r->aVertex[k].x, v[k].x) << k;
    EXPECT_FLOAT_EQ(r->aVertex[k].v, v[k].v) << k;
    EXPECT_EQ(r->aVertex[k].color, 0xFF7F7F7Fu) << k;
  }
  EXPECT_EQ(PrimitiveDrawCallbackTable::getUsed(), 1u);
  frame(t);
  frame(t);
  // Three frames with one quad each would leave 3 in a table that was not started again.
  EXPECT_EQ(PrimitiveDrawCallbackTable::getUsed(), 1u) << "the table starts again in every engine frame";
}

TEST_F(VelmDrawPrimitive, ADisabledSecondVersionQueuesNothingUntilEnabled) {
  VelkTrunk* t = start(trunkOf({quadLeaf({vostMom(2061, primitiveDraw2Block(sized(8, 8)))})}));
  frame(t);
  auto* m = moduleOf<_velmPrimitiveDraw2>(t, 0, 0);
  ASSERT_NE(m, nullptr);
  EXPECT_TRUE(m->getEnable());
  // Takes effect at the next frame. The module stays in its leaf and keeps its settings, so
  // enabling it is enough to draw again.
  m->setEnable(false);
  frame(t);
  EXPECT_TRUE(quads().empty());
  m->setEnable(true);
  frame(t);
  EXPECT_EQ(quads().size(), 1u);
}

// Masked drawing needs three things together: the flag in the block, a published mask and the
// registered shader. The first trunk lacks the mask, the second the shader, and both must still
// draw.
TEST_F(VelmDrawPrimitive, AMaskFlagWithoutAMaskOrItsShaderDrawsThroughTheNormalCallback) {
  PrimitiveDrawParam p = sized(8, 8);
  p.maskFlag = 1;
  VelkTrunk* t = start(trunkOf({quadLeaf({vostMom(2061, primitiveDraw2Block(p))})}));
  frame(t);
  ASSERT_EQ(quads().size(), 1u);
  EXPECT_EQ(quads()[0]->pAttribute->pCallback, &PrimitiveDrawCallbackTable::runNormal) << "no mask published";
  // A mask published, but no renderer has registered the mask shader here.
  ASSERT_FALSE(vostMaskShaderAvailable());
  // The mask module stands before the draw in the leaf, so its information is already published
  // when the draw looks for it.
  t = start(trunkOf({quadLeaf({vostMom(2060, primitiveDrawMaskBlock(PrimitiveDrawMaskParam{})),
                               vostMom(2061, primitiveDraw2Block(p))})}));
  frame(t);
  // Confirms that the mask is there, so the normal callback below can be put down to the shader
  // alone.
  EXPECT_TRUE(_velmPrimitiveDrawMask::_sMaskInfo.bEnable);
  ASSERT_EQ(quads().size(), 1u) << "the mask draws nothing";
  EXPECT_EQ(quads()[0]->pAttribute->pCallback, &PrimitiveDrawCallbackTable::runNormal);
}

TEST_F(VelmDrawPrimitive, OnALeafWithoutATextureTheFirstVersionDrawsItsOutlineAndTheSecondNothing) {
  // Slot 1 holds the shapes: a quad leaf finds no texture there.
  VelkTrunk* t = start(trunkOf({quadLeaf({vostMom(2045, primitiveDrawBlock(sized(8, 8)))}, -4, -4, 4, 4, 1),
                                quadLeaf({vostMom(2061, primitiveDraw2Block(sized(8, 8)))}, -4, -4, 4, 4, 1)}));
  frame(t);
  // Two leaves were drawn but one packet is queued. The line strip without a callback shows that
  // it came from the first version.
  ASSERT_EQ(quads().size(), 1u);
  EXPECT_EQ(quads()[0]->usPrimitiveType, 2) << "a line strip";
  EXPECT_EQ(quads()[0]->pAttribute->ulVertexFormat, 0x09u);
  EXPECT_EQ(quads()[0]->pAttribute->pCallback, nullptr);
}

TEST_F(VelmDrawPrimitive, ALeafEndingInTheFrameItDrewLeavesItsRecordAndBatchAlive) {
  LeafControl leaf = quadLeaf({vostMom(2061, primitiveDraw2Block(sized(8, 8)))});
  // Equal limits of 1 end the leaf in the very frame it draws.
  leaf.lifeMin = 1.0f;
  leaf.lifeMax = 1.0f;
  VelkTrunk* t = start(trunkOf({leaf}));
  frame(t);
  // Makes sure that the module is gone before the record is read, since that is the case under
  // test.
  ASSERT_EQ(leafOf(t), nullptr) << "the leaf ended after its one frame";
  ASSERT_EQ(quads().size(), 1u);
  // The engine runs the packet at the start of the next frame: the module is gone by then, but
  // what the packet reaches is not.
  const scenePacket* q = quads()[0];
  const PrimitiveDrawCallbackDataTex1* r = PrimitiveDrawCallbackTable::getNormal(q->pAttribute->pUserData);
  ASSERT_NE(r, nullptr);
  ASSERT_NE(r->pAttribute, nullptr);
  EXPECT_EQ(r->pAttribute->ulVertexFormat, 0x29u);
  // Half of the width of 8, to the right of the leaf: the record still has its values and not just
  // a valid address.
  EXPECT_EQ(r->aVertex[3].x, 4.0f);
  EXPECT_EQ(space_.drawObjects, 1) << "the batch survives the frame its module went";
  XolContainer::DeleteCheck();  // the next frame's pass
  EXPECT_EQ(space_.drawObjects, 0);
}

TEST_F(VelmDrawPrimitive, AFullCallbackTableSkipsTheQuad) {
  VelkTrunk* t = start(trunkOf({quadLeaf({vostMom(2061, primitiveDraw2Block(sized(8, 8)))})}));
  // The frame is run by hand. Its beginning empties the table, so the table has to be filled after
  // that and before the module draws, which frame(t) would leave no room for.
  beginFrame();
  _sPrimitive other;
  PrimitiveDrawCallbackDataTex1 record;
  for (uint32_t i = 0; i < PrimitiveDrawCallbackTable::kCapacity; ++i) {
    ASSERT_TRUE(PrimitiveDrawCallbackTable::fileNormal(&other, record));
  }
  // One record more than the capacity is refused with false and does not overwrite an earlier one.
  EXPECT_FALSE(PrimitiveDrawCallbackTable::fileNormal(&other, record));
  // Exec, draw and post exec in their usual order; the module finds no room for its record and so
  // queues no packet either.
  t->ServerExec(1.0f);
  t->ServerDraw();
  t->ServerPostExec();
  EXPECT_TRUE(quads().empty());
  endFrame();
  frame(t);
  EXPECT_EQ(quads().size(), 1u) << "the next frame has room again";
}

TEST_F(VelmDrawPrimitive, ABranchsShaderModuleGivesItsPresetToTheModulesMadeAfterIt) {
  cShaderPreset presets;
  presets.initialize(nullptr);
  cRenderer renderer;
  renderer.pShaderPreset = &presets;
  // The renderer is reached through a static pointer, which here names a local object, so it has
  // to be cleared before the test returns.
  cRenderer::_pInstance = &renderer;
  // The branch is shared but the order of making counts: the draw in the first leaf exists before
  // the shader module does, while the draw and the mask in the second come after it and take
  // preset 5.
  VelkTrunk* t = start(trunkOf({quadLeaf({vostMom(2045, primitiveDrawBlock(sized(8, 8)))}),
                                quadLeaf({vostMom(2042, primitiveShaderBlock(5)), vostMom(2045, primitiveDrawBlock(sized(8, 8))),
                                          vostMom(2060, primitiveDrawMaskBlock(PrimitiveDrawMaskParam{}))})}));
  frame(t);
  auto* before = moduleOf<_velmPrimitiveDraw>(t, 0, 0);
  auto* after = moduleOf<_velmPrimitiveDraw>(t, 1, 1);
  auto* mask = moduleOf<_velmPrimitiveDrawMask>(t, 1, 2);
  ASSERT_NE(before, nullptr);
  ASSERT_NE(after, nullptr);
  ASSERT_NE(mask, nullptr);
  EXPECT_FALSE(before->pBatch->bShader) << "made before the shader module";
  EXPECT_EQ(before->pBatch->pPrimitive->attribute.pState, nullptr);
  EXPECT_TRUE(after->pBatch->bShader);
  EXPECT_EQ(after->pBatch->pPrimitive->attribute.pState, presets.getState(5));
  EXPECT_EQ(mask->pBatch->pPrimitive->attribute.pState, presets.getState(5));
  int32_t id = -1;
  // The entry is found by the branch's status, unlike a draw parameter's, which is found by the
  // leaf's.
  EXPECT_TRUE(space_.findBranchShader(&t->_ppBranch[0]->status, &id));
  EXPECT_EQ(id, 5);
  ASSERT_EQ(quads().size(), 2u);
  EXPECT_EQ(quads()[1]->pAttribute->pState, presets.getState(5)) << "the packet carries the preset";
  // Released while the presets still exist, because the batches point at their states.
  trunks_.clear();
  EXPECT_TRUE(space_.shaders.empty()) << "the branch's entry goes with its modules";
  cRenderer::_pInstance = nullptr;
  renderer.pShaderPreset = nullptr;
}

TEST_F(VelmDrawPrimitive, ARestartOfTheTrunksFrameKeepsTheModulesDrawing) {
  VelkTrunk* t = start(trunkOf({quadLeaf({vostMom(2045, primitiveDrawBlock(sized(8, 8)))}),
                                quadLeaf({vostMom(2061, primitiveDraw2Block(sized(8, 8)))}),
                                quadLeaf({vostMom(2004, shadowDrawBlock(ShadowDrawParam{}))})}));
  frame(t);
  frame(t);
  ASSERT_EQ(quads().size(), 3u);
  // Going back to frame 0 resets the state of the modules without making them again. A draw mark
  // lost in that reset would leave the trunk silent from here on.
  t->setFrame(0.0f);
  frame(t);
  EXPECT_EQ(quads().size(), 3u) << "the draw mark survives the state reset";
}

TEST_F(VelmDrawPrimitive, ABlockTheImageEndCutsLeavesTheModuleInert) {
  // 32 of its 36 bytes lie inside the image.
  VelkTrunk* t = start(trunkOf({quadLeaf({cutByEnd(vostMom(2061, primitiveDraw2Block(sized(8, 8)), 3))})}));
  frame(t);
  auto* m = moduleOf<_velmPrimitiveDraw2>(t, 0, 0);
  ASSERT_NE(m, nullptr);
  EXPECT_TRUE(m->isInert());
  // The block is judged before anything is built, so there is no batch, no entry under key 3 and
  // no quad.
  EXPECT_EQ(m->pBatch, nullptr);
  EXPECT_EQ(space_.find(&t->_status, 3), nullptr);
  EXPECT_TRUE(quads().empty());
  // The reset clears the error flag, so that flag alone could not keep the module quiet; the inert
  // mark is held apart from it and stays.
  t->setFrame(0.0f);
  frame(t);
  EXPECT_TRUE(quads().empty()) << "still inert after the reset cleared the error flag";
}

}  // namespace
