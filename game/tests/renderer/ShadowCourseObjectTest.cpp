// The shadow course object without a display: which road shapes stay, the variants of their
// materials and the preparation of the headers that hold them.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/database/zirn_bone.h"
#include "engine/database/zirn_skeleton.h"
#include "game/renderer/ShaderState.h"
#include "game/renderer/ShadowCourseObject.h"
#include "game/tests/renderer/RenderObjectSupport.h"

namespace {

using renderer_test::ShapeSpec;

// Builds databases whose headers hang on one skeleton and whose materials carry chosen textures,
// the two things by which the course picks its road shapes.
class ShadowCourse : public renderer_test::RenderObjectFixture {
protected:
  std::vector<std::string> knownShaders() const override {
    return {"crsDSC", "road", "roadShadow", "shadowMapOT", "shadowMapOT2"};
  }
  // One skeleton showing every header of the database on its own bone.
  void oneBlock(_sSerial::_sSceneDatabase* db) {
    // The header count is read once and fixes the number of bones, so all shapes must be in the
    // database before this runs, and it must run before the course loads.
    const int32_t n = db->getShapeHeaderNumber();
    db->createSkeleton(1);
    _sSerial::_sSkeleton* skeleton = db->getSkeleton(0);
    skeleton->createBone(static_cast<unsigned long>(n));
    for (int32_t b = 0; b < n; ++b) {
      _sSerial::_sBone* bone = skeleton->getBone(b);
      bone->setName(("bone" + std::to_string(b)).c_str());
      // Bone 0 is the root and every other bone its direct child. The index and the pointers have
      // to agree: the root has -1 and null, the rest 0 and bone 0. The child link of the root
      // leads to bone 1, and the sibling links chain on from there, so with three headers the walk
      // is 0, then 1, then 2.
      bone->parentIndex = b == 0 ? -1 : 0;
      bone->blendIndex = -1;
      bone->shapeHeaderIndex = b;
      bone->shapeHeader = db->getShapeHeader(b);
      bone->parent = b == 0 ? nullptr : skeleton->getBone(0);
      bone->mtxLocal = bone->mtxDefault = _sSerial::_sMatrix34::unit;
      if (b == 1) skeleton->getBone(0)->child = bone;
      if (b > 1) skeleton->getBone(b - 1)->sibling = bone;
    }
  }
  // The type, not the name, is what marks a texture as a lighting texture for the shadow rules.
  _sSerial::_sTexture* textureOf(_sSerial::_sSceneDatabase* db, const char* name, unsigned char type) {
    _sSerial::_sTexture* t = scenedb_test::texture(name, name);
    t->textureType = type;
    scenedb_test::add(db, t);
    return t;
  }
  // Replaces the whole texture list by position. Null entries are kept, which gives a material a
  // gap between its textures.
  static void give(_sSerial::_sState* state, std::vector<_sSerial::_sTexture*> textures) {
    state->texture.setArraySize(static_cast<int32_t>(textures.size()));
    for (size_t i = 0; i < textures.size(); ++i) state->texture.set(static_cast<int32_t>(i), textures[i]);
  }
};

TEST_F(ShadowCourse, RoadShapesKeepTheirLightingTexturesInOpaqueVariants) {
  // The ground mixes the cases: one road material used by two shapes, a non-road shape between
  // them and a road-shadow shape. The kerbs have no road at all, and the plain road has one
  // without a lighting texture.
  _sSerial::_sSceneDatabase* db = build(
      {"ground", "kerbs", "plainRoad"},
      {{{"asphalt", 2, "road"}, {"grass", 0, "crsDSC"}, {"asphalt", 2, "road"}, {"edge", 0, "roadShadow"}},
       {{"kerb", 0, "crsDSC"}},
       {{"bare", 0, "road"}}});
  _sSerial::_sTexture* base = textureOf(db, "base", _sScene::kTEXTURE_TYPE_BASE);
  _sSerial::_sTexture* light = textureOf(db, "light", _sScene::kTEXTURE_TYPE_TEXTURE_LIGHTING);
  _sSerial::_sState* asphalt = db->getStateByName("asphalt");
  _sSerial::_sState* edge = db->getStateByName("edge");
  _sSerial::_sState* bare = db->getStateByName("bare");
  give(asphalt, {base, nullptr, light});
  give(edge, {base});
  give(bare, {base});
  oneBlock(db);
  cShadowCourseObject course(static_cast<cCourseObject::COURSE_TYPE>(0));
  ASSERT_TRUE(course.load(db, nullptr));

  // Variants for the three road materials: the shared one once.
  const auto& variants = course.getShadowVariants();
  ASSERT_EQ(variants.size(), 3u);
  const _sSerial::_sState* v = variants.at(asphalt);
  EXPECT_STREQ(v->shaderName.getText(), "shadowMapOT2");
  EXPECT_EQ(v->fillType, _sScene::kFILL_OPAQUE);
  ASSERT_EQ(v->getTextureNumber(), 1);
  // Of base, gap and lighting texture only the last is carried over, and it moves from slot 2 to
  // slot 0.
  EXPECT_EQ(v->getTexture(0), light);
  const _sSerial::_sState* e = variants.at(edge);
  EXPECT_STREQ(e->shaderName.getText(), "shadowMapOT");
  // The edge has only a base texture, so its variant keeps one slot and leaves it null.
  ASSERT_EQ(e->getTextureNumber(), 1);
  EXPECT_EQ(e->getTexture(0), nullptr);
  EXPECT_STREQ(variants.at(bare)->shaderName.getText(), "shadowMapOT2");
  // Drivers reach the variants through the models: the dropped road's variant has none, and
  // no callback of its source either.
  EXPECT_NE(cShaderState::getShaderState(v), nullptr);
  EXPECT_NE(cShaderState::getShaderState(e), nullptr);
  EXPECT_EQ(cShaderState::getShaderState(variants.at(bare)), nullptr);
  EXPECT_EQ(variants.at(bare)->callBack, nullptr);
  EXPECT_EQ(asphalt->fillType, 2);  // the database's materials are untouched
  EXPECT_EQ(asphalt->getTextureNumber(), 3);

  // Only the ground model stays: asphalt (lighting texture) twice and the road-shadow edge.
  ASSERT_EQ(course.getModels().size(), 1u);
  _sModel* ground = course.getModels()[0];
  EXPECT_STREQ(ground->getName(), "ground");
  _sStandardModel source, kerbs, none;
  // These two models sit on the database's own headers, where the materials still have their road
  // names. The ground model of the course already points at variants with other shader names, so
  // the same question about it is answered with no, as for a model without a header.
  source.initialize(db->getShapeHeader(0));
  kerbs.initialize(db->getShapeHeader(1));
  EXPECT_TRUE(course.isShadowModel(&source));
  EXPECT_FALSE(course.isShadowModel(&kerbs));
  EXPECT_FALSE(course.isShadowModel(&none));
  EXPECT_FALSE(course.isShadowModel(ground));  // it draws the variants now
  const _sSerial::_sShapeHeader* header = ground->getShapeHeader();
  ASSERT_EQ(header->getShapeNumber(), 3);
  // The grass shape is gone and the others close up in their old order: asphalt, asphalt, edge.
  // Both asphalt shapes point at the same variant.
  EXPECT_EQ(header->getShape(0)->state, v);
  EXPECT_EQ(header->getShape(1)->state, v);
  EXPECT_EQ(header->getShape(2)->state, e);
  // The header is prepared for the shapes it holds now, not for the four it was cloned with.
  EXPECT_EQ(header->opaqueShapeNumber + header->alphaTestShapeNumber + header->transparentShapeNumber, 3);
  EXPECT_EQ(header->uvHandlerList.size(), 3u);
  // Three shapes but two distinct materials, so the shared variant is listed once.
  EXPECT_EQ(header->stateNameList._size, 2);

  course.draw();
  EXPECT_EQ(queuedModels(cRenderer::kSCENE_MANAGER_ID_MAIN), course.getModels());
  course.destroy();
  EXPECT_TRUE(course.getShadowVariants().empty());
  // A second destroy on the emptied course must do no harm.
  course.destroy();
  for (_sSerial::_sState* s : {asphalt, edge, bare}) s->texture.setArraySize(0);
}

TEST_F(ShadowCourse, ACourseWithoutRoadsDrawsNothing) {
  _sSerial::_sSceneDatabase* db = build({"trees", "stands"}, {{{"leaf", 1, "crsDSC"}}, {{"seat", 0, "crsDSC"}}});
  oneBlock(db);
  cShadowCourseObject course(cCourseObject::kCOURSE_TYPE_LOOP);
  course.load(db, nullptr);
  // The skeleton still yields its block; it is the block's model list that stays empty, and both
  // forms of draw have to cope with that.
  ASSERT_EQ(course.getBlocks().size(), 1u);
  EXPECT_TRUE(course.getBlocks()[0]->getModels().empty());
  EXPECT_TRUE(course.getModels().empty());
  EXPECT_TRUE(course.getShadowVariants().empty());
  course.draw();
  course.draw(0, 0.7f);
  EXPECT_EQ(queued(cRenderer::kSCENE_MANAGER_ID_MAIN), 0u);
}

// The course goes by the shader name alone when it makes variants, while the block also decides
// which shapes stay. That is how a bare road can have a variant that no model uses.
TEST_F(ShadowCourse, TheTwoShadowRulesDiffer) {
  _sSerial::_sSceneDatabase* db = build({"a"}, {{{"r", 0, "road"}}});
  _sSerial::_sState* road = db->getState(0);
  cCourseObject::cBlock block;
  EXPECT_TRUE(cShadowCourseObject::isShadowState(road));
  EXPECT_FALSE(block.isShadowState(road));  // a road needs a lighting texture for the block
  // A texture of type EX0 counts as lighting for the block, so adding it is enough to turn the
  // answer for the road.
  give(road, {textureOf(db, "ex0", _sScene::kTEXTURE_TYPE_EX0)});
  EXPECT_TRUE(block.isShadowState(road));
  road->shaderName.set("roadShadow");
  EXPECT_TRUE(block.isShadowState(road));
  EXPECT_TRUE(cShadowCourseObject::isShadowState(road));
  // The texture is still attached, so it is the shader name alone that turns both answers to no.
  road->shaderName.set("crsDSC");
  EXPECT_FALSE(block.isShadowState(road));
  EXPECT_FALSE(cShadowCourseObject::isShadowState(road));
  road->texture.setArraySize(0);
}

}  // namespace
