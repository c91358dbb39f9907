// Shadow-casting objects without a display: which shapes make the shadow model, the shadow
// variants of their materials, the clippers, and what draw hands to the renderer's clipper
// lists and the shadow scene manager under each switch.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/renderer/ShaderState.h"
#include "game/renderer/ShadowLight.h"
#include "game/renderer/ShadowingObject.h"
#include "game/tests/renderer/RenderObjectSupport.h"

namespace {

using renderer_test::ShapeSpec;
using renderer_test::shapesOf;

// Shapes whose names begin with "cast" cast shadows.
class CastingObject : public cShadowingObject {
public:
  // The shape's own name decides, not its material's, so two shapes with one material can differ:
  // in the tests below cast_body casts and another shape of the same model does not.
  bool isShadowShape(const _sSerial::_sShape* shape) const override {
    return isBeginWith(shape->getName(), "cast");
  }
};

// Gives short names to the two shadow scene managers; the clipper lists are addressed separately,
// by plain index.
class ShadowingObjectTest : public renderer_test::RenderObjectFixture {
protected:
  static constexpr uint32_t kShadow0 = cRenderer::kSCENE_MANAGER_ID_SHADOW_0;
  static constexpr uint32_t kShadow1 = cRenderer::kSCENE_MANAGER_ID_SHADOW_1;
};

TEST_F(ShadowingObjectTest, WithoutCastingShapesThereIsNoShadowWork) {
  // These shapes have material names only and none begins with "cast", so no shape qualifies.
  _sSerial::_sSceneDatabase* db = build({"a", "b"}, {{{"m"}, {"n"}}, {{"m"}}});
  CastingObject object;
  object.load(db, nullptr);
  object.createShadowModel(1);
  EXPECT_EQ(object.getShadowModel(), nullptr);
  EXPECT_EQ(object.getShadowShapeHeader(), nullptr);
  EXPECT_TRUE(object.getShadowClippers().empty());
  EXPECT_TRUE(object.getShadowMaterials().empty());
  // All four switch settings are drawn because there is no shadow model or clipper to hand over:
  // draw must not queue a null model in any of them.
  for (bool drawShadow : {true, false}) {
    for (bool clip : {true, false}) {
      object.setEnableDrawShadow(drawShadow);
      object.setEnableClipShadow(clip);
      object.draw();
      EXPECT_EQ(queued(kShadow0) + queued(kShadow1), 0u);
      EXPECT_TRUE(clippersOf(0).empty() && clippersOf(1).empty());
    }
  }
}

TEST_F(ShadowingObjectTest, CastersGetOneOpaqueShadowVariantPerMaterial) {
  _sSerial::_sSceneDatabase* db = build(
      {"body", "wheel", "glass"},
      {{{"paint", 0, "carDSC1GF", "cast_body"}, {"chrome", 0, "carDSC1GF", "trim"}, {"paint", 0, "carDSC1GF", "cast_roof"}},
       {{"rubber", 0, "carDSC1GF", "tyre"}},
       {{"winglass_f", 2, "carDSC1GFA", "cast_window"}}});
  CastingObject object;
  object.load(db, nullptr);
  // The list runs through the models in order: 0 cast_body, 1 trim, 2 cast_roof, 3 tyre, 4
  // cast_window. The casters are therefore 0, 2 and 4, and the indices below rely on it.
  const std::vector<_sSerial::_sShape*> shapes = shapesOf(object.getModels());
  // Loading prepares the ordinary materials through the same driver. Clearing its log here leaves
  // only the preparations made for the two shadow variants.
  driver_->prepared.clear();
  object.createShadowModel(0);

  ASSERT_EQ(shapes.size(), 5u);
  ASSERT_EQ(object.getShadowMaterials().size(), 2u);  // paint (shared) and the glass
  for (const auto& [material, variant] : object.getShadowMaterials()) {
    // The variant is an object of its own that keeps the material's name but gets another shader,
    // an opaque fill and its own shader state. Changing the source instead would alter the normal
    // drawing of the car, which the checks on the glass guard against.
    EXPECT_NE(variant, material);
    EXPECT_STREQ(variant->shaderName.getText(), "shadowMap");
    EXPECT_EQ(variant->fillType, _sScene::kFILL_OPAQUE);
    EXPECT_STREQ(variant->getName(), material->getName());
    EXPECT_NE(cShaderState::getShaderState(variant), nullptr);   // attached of its own
    EXPECT_NE(cShaderState::getShaderState(variant), cShaderState::getShaderState(material));
  }
  EXPECT_EQ(driver_->prepared.size(), 2u);
  EXPECT_EQ(shapes[4]->state->fillType, _sScene::kFILL_TRANSPARENT);  // the source stays
  EXPECT_STREQ(shapes[4]->state->shaderName.getText(), "carDSC1GFAg");

  // The shadow model: the casters in model and shape order, on their display lists.
  _sSerial::_sShapeHeader* header = object.getShadowShapeHeader();
  ASSERT_NE(header, nullptr);
  ASSERT_EQ(header->getShapeNumber(), 3);
  // All three count as opaque, the glass too, because the shapes are sorted by the variant's fill
  // type and not by that of the source.
  EXPECT_EQ(header->opaqueShapeNumber, 3);
  const _sSerial::_sShape* casters[] = {shapes[0], shapes[2], shapes[4]};
  for (int32_t i = 0; i < 3; ++i) {
    EXPECT_EQ(header->getShape(i)->state, object.getShadowMaterials().at(casters[i]->state)) << i;
    // The geometry is shared by pointer with the source shape; only the material differs.
    EXPECT_EQ(header->getShape(i)->displayList, casters[i]->displayList) << i;
  }
  EXPECT_EQ(header->getShape(0)->state, header->getShape(1)->state);
  ASSERT_NE(object.getShadowModel(), nullptr);
  EXPECT_EQ(object.getShadowModel()->getShapeHeader(), header);
  // The address is compared, not the contents: the shadow model refers to the object's own matrix
  // and so follows it without being updated. The clippers below do the same.
  EXPECT_EQ(object.getShadowModel()->getWorldMatrix(), &object.getOwnWorldMatrix());

  // One clipper for the body (two casters) and one for the glass, none for the wheel.
  ASSERT_EQ(object.getShadowClippers().size(), 2u);
  for (cShadowClipper* clipper : object.getShadowClippers()) {
    EXPECT_EQ(clipper->pMatrix, &object.getOwnWorldMatrix());
  }
}

TEST_F(ShadowingObjectTest, AModelWithThreeCastersGetsOneClipper) {
  _sSerial::_sSceneDatabase* db =
      build({"body"}, {{{"a", 0, "carDSC1GF", "cast1"}, {"b", 0, "carDSC1GF", "cast2"}, {"c", 0, "carDSC1GF", "cast3"}}});
  CastingObject object;
  object.load(db, nullptr);
  object.createShadowModel(1);
  // Clippers are counted by model and not by shape, so three casters in one model still give a
  // single clipper while the shadow header holds all three shapes.
  EXPECT_EQ(object.getShadowClippers().size(), 1u);
  EXPECT_EQ(object.getShadowMapIndex(), 1u);
  EXPECT_EQ(object.getShadowShapeHeader()->getShapeNumber(), 3);
}

TEST_F(ShadowingObjectTest, TheSwitchesChooseBetweenDrawingAndClipping) {
  _sSerial::_sSceneDatabase* db = build({"body", "mirror"}, {{{"a", 0, "carDSC1GF", "cast_a"}}, {{"b", 0, "carDSC1GF", "cast_b"}}});
  CastingObject object;
  object.load(db, nullptr);
  object.createShadowModel(1);
  // The scene manager that receives the shadow model is set here on its own, while the clipper
  // list comes from the index given to createShadowModel. Both must name the same map, and here
  // both are 1.
  object.ulShadowSceneManagerID = kShadow1;
  struct Case {
    bool drawShadow;
    bool clip;
    bool queuedShadow;
    bool clipped;
  };
  // The shadow model is queued only when drawing is on. The clippers are registered when either
  // switch is on, so turning clipping off has no effect while the shadow is drawn, and both have
  // to be off for nothing to happen.
  const Case cases[] = {{true, true, true, true}, {true, false, true, true}, {false, true, false, true}, {false, false, false, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.drawShadow) + std::to_string(c.clip));
    // One object runs through all rounds, so what the previous round queued has to go before the
    // lists are compared whole.
    clearQueues();
    object.setEnableDrawShadow(c.drawShadow);
    object.setEnableClipShadow(c.clip);
    EXPECT_EQ(object.isEnableDrawShadow(), c.drawShadow);
    EXPECT_EQ(object.isEnableClipShadow(), c.clip);
    object.draw();
    EXPECT_EQ(queuedModels(kShadow1), c.queuedShadow ? std::vector<_sModel*>{object.getShadowModel()} : std::vector<_sModel*>{});
    EXPECT_EQ(queued(kShadow0), 0u);
    EXPECT_EQ(queued(cRenderer::kSCENE_MANAGER_ID_MAIN), 0u);  // the own models are the derived class's
    EXPECT_EQ(clippersOf(1), c.clipped ? object.getShadowClippers() : std::vector<cShadowClipper*>{});
    EXPECT_TRUE(clippersOf(0).empty());
  }
}

TEST_F(ShadowingObjectTest, DestroyReleasesTheShadowPartsAndAllowsAnotherRound) {
  _sSerial::_sSceneDatabase* db = build({"body"}, {{{"a", 0, "carDSC1GF", "cast_a"}}});
  CastingObject object;
  object.load(db, nullptr);
  object.createShadowModel(0);
  _sSerial::_sState* source = shapesOf(object.getModels())[0]->state;
  EXPECT_NE(cShaderState::getShaderState(source), nullptr);
  object.destroy();
  EXPECT_EQ(object.getShadowModel(), nullptr);
  EXPECT_EQ(object.getShadowShapeHeader(), nullptr);
  EXPECT_TRUE(object.getShadowClippers().empty());
  EXPECT_TRUE(object.getShadowMaterials().empty());
  // Drawing between destroy and the next load is allowed and queues nothing.
  object.draw();
  EXPECT_EQ(queued(kShadow0), 0u);
  object.destroy();  // safe when empty
  // The same database is loaded a second time, so destroy must leave its shapes and materials
  // usable and the object ready for a full new round.
  object.load(db, nullptr);
  object.createShadowModel(0);
  EXPECT_NE(object.getShadowModel(), nullptr);
  EXPECT_EQ(object.getShadowClippers().size(), 1u);
}

TEST_F(ShadowingObjectTest, AnIndexBeyondTheClipperListsRegistersNothing) {
  _sSerial::_sSceneDatabase* db = build({"body"}, {{{"a", 0, "carDSC1GF", "cast_a"}}});
  CastingObject object;
  object.load(db, nullptr);
  // The index is accepted when the model is created; draw then has to leave every existing list
  // alone instead of writing past the last one.
  object.createShadowModel(7);
  // With shadow drawing off, only the clip switch could still bring the clippers in.
  object.setEnableDrawShadow(false);
  object.draw();
  for (int32_t id = 0; id < cRenderer::kShadowClipperCount; ++id) EXPECT_TRUE(clippersOf(id).empty()) << id;
}

// Here the object's own models are the casters: no separate shadow model is checked, and the shape
// names play no part.
TEST_F(ShadowingObjectTest, ShadowModelObjectsCastWithTheirOwnModels) {
  _sSerial::_sSceneDatabase* db = build({"a", "b"}, {{{"body_winglass", 2, "carDSC1GFA"}}, {{"m"}}});
  _sSerial::_sMatrix34 before = _sSerial::_sMatrix34::unit;
  cShadowModelObject object;
  // The pointer is kept until the models and clippers exist and is then given to each of them, so
  // the matrix has to outlive its use by the object.
  object.entryWorldMatrix(&before);  // before load
  object.setShadowMapIndex(1);
  object.ulSceneManagerID = kShadow1;
  object.load(db, nullptr);
  ASSERT_EQ(object.getModels().size(), 2u);
  // One clipper for each model, although neither shape name begins with "cast".
  ASSERT_EQ(object.getShadowClippers().size(), 2u);
  for (size_t i = 0; i < 2; ++i) {
    EXPECT_EQ(object.getModels()[i]->getWorldMatrix(), &before);
    EXPECT_EQ(object.getShadowClippers()[i]->pMatrix, &before);
  }
  // No glass rule here; the drivers are attached.
  _sSerial::_sState* glass = shapesOf(object.getModels())[0]->state;
  // The material keeps the shader name it was built with, unlike the glass in the casting test
  // above, whose name had gained a final g.
  EXPECT_STREQ(glass->shaderName.getText(), "carDSC1GFA");
  EXPECT_NE(cShaderState::getShaderState(glass), nullptr);

  object.draw();
  object.clip();
  // Whole lists are compared, so after draw and clip each model and each clipper must be there
  // exactly once and in order.
  EXPECT_EQ(queuedModels(kShadow1), object.getModels());
  EXPECT_EQ(clippersOf(1), object.getShadowClippers());

  // Null (after load) puts everything on the own world matrix.
  object.entryWorldMatrix(nullptr);
  // The change reaches models and clippers that are already loaded at once, with no reload, and
  // both must move together or the clipping would test another place than the one drawn.
  for (size_t i = 0; i < 2; ++i) {
    EXPECT_EQ(object.getModels()[i]->getWorldMatrix(), &object.getOwnWorldMatrix());
    EXPECT_EQ(object.getShadowClippers()[i]->pMatrix, &object.getOwnWorldMatrix());
  }
  object.destroy();
  EXPECT_TRUE(object.getShadowClippers().empty());
  object.destroy();
}

}  // namespace
