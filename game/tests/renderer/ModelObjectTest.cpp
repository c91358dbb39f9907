// Model objects and material sets over databases built in memory, with a renderer published
// without graphics and a driver that records what it prepares.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include "game/renderer/ModelObject.h"
#include "game/renderer/ResourceDuplicator.h"
#include "game/renderer/ShaderState.h"
#include "game/tests/renderer/RenderObjectSupport.h"
#include "platform/tests/TempDir.h"
#include "tools/mkscenedb/SceneDatabaseMaker.h"

namespace {

using renderer_test::ShapeSpec;
using renderer_test::shapesOf;

// Databases with named headers and materials are loaded into a model object, which makes one model
// per header on copies of the shapes and materials, and the tests compare those copies with the
// untouched originals. Loading also attaches shader states, and the fixture's driver notes each
// material it prepares. Drawing puts the models into a scene manager's queue, which the tests read
// back and clear between draws. Material sets are loaded from a database in the same way and then
// laid over the object's own materials by name. The prefix and suffix helpers are tested without
// the fixture.
class RenderObjectModel : public renderer_test::RenderObjectFixture {};

TEST_F(RenderObjectModel, EveryHeaderBecomesAModelOnPrivateCopies) {
  // Five shapes use three materials: "paint" three times, "chrome" and "glass" once each.
  _sSerial::_sSceneDatabase* db =
      build({"body", "door_L", "door_R"}, {{{"paint"}, {"chrome"}}, {{"paint"}}, {{"paint"}, {"glass", 2, "carDSC1GFA"}}});
  cModelObject object;
  ASSERT_TRUE(object.load(db, nullptr));
  EXPECT_TRUE(object.isLoaded());
  EXPECT_EQ(object.getSceneDatabase(), db);
  ASSERT_EQ(object.getModels().size(), 3u);
  std::set<_sSerial::_sState*> copies;
  for (int32_t i = 0; i < 3; ++i) {
    _sModel* model = object.getModels()[static_cast<size_t>(i)];
    EXPECT_STREQ(model->getName(), db->getShapeHeader(i)->getName());
    EXPECT_NE(model->getShapeHeader(), db->getShapeHeader(i));  // a copy
    // All models of one object share its matrix, so moving the object moves them together.
    EXPECT_EQ(model->getWorldMatrix(), &object.getOwnWorldMatrix());
    for (int32_t s = 0; s < model->getShapeHeader()->getShapeNumber(); ++s) {
      _sSerial::_sState* state = model->getShapeHeader()->getShape(s)->state;
      // The copy's material must differ from the database's, since later changes such as depth
      // bias are written straight into it.
      EXPECT_NE(state, db->getShapeHeader(i)->getShape(s)->state);
      copies.insert(state);
    }
  }
  // Shared materials share one copy; the driver prepared each copy once.
  EXPECT_EQ(copies.size(), 3u);
  EXPECT_EQ(std::set<_sSerial::_sState*>(driver_->prepared.begin(), driver_->prepared.end()), copies);
  // The set above hides repeats, so the plain count is checked too: three calls for three copies
  // means none was prepared twice.
  EXPECT_EQ(driver_->prepared.size(), 3u);
  for (_sSerial::_sState* state : copies) EXPECT_NE(cShaderState::getShaderState(state), nullptr);

  // Draw queues every model's shapes into the main scene manager, or the one numbered.
  object.draw();
  EXPECT_EQ(queuedModels(cRenderer::kSCENE_MANAGER_ID_MAIN), object.getModels());
  clearQueues();
  object.ulSceneManagerID = cRenderer::kSCENE_MANAGER_ID_SHADOW_0;
  object.draw();
  // The queues were cleared before this draw, so zero here shows that the number redirects the
  // draw and does not add a second target.
  EXPECT_EQ(queued(cRenderer::kSCENE_MANAGER_ID_MAIN), 0u);
  EXPECT_EQ(queuedModels(cRenderer::kSCENE_MANAGER_ID_SHADOW_0), object.getModels());
}

TEST_F(RenderObjectModel, TransparentGlassOfTheBodyShaderGetsItsGlassVariant) {
  struct Case {
    const char* name;
    unsigned char fill;
    const char* shader;
    const char* after;
  };
  // The "g" is added only when fill type, shader and material name all fit. Row two differs from
  // row one only in the fill type, row five only in the name, and row three has the accepted name
  // "lambert3" but another shader.
  const Case cases[] = {
      {"body_winglass_f", 2, "carDSC1GFA", "carDSC1GFAg"},
      {"body_winglass_f", 0, "carDSC1GFA", "carDSC1GFA"},
      {"lambert3", 2, "carDSC1GF", "carDSC1GF"},
      {"lambert3", 2, "carDSC1GFA", "carDSC1GFAg"},
      {"body_glass", 2, "carDSC1GFA", "carDSC1GFA"},
      {"winglass", 1, "carDSC1GFA", "carDSC1GFA"},
  };
  for (const Case& c : cases) {
    // to_string turns the fill type into a digit; added as a character it would print as a control
    // code.
    SCOPED_TRACE(std::string(c.name) + " " + std::to_string(c.fill) + " " + c.shader);
    _sSerial::_sSceneDatabase* db = build({"glass"}, {{{c.name, c.fill, c.shader}}});
    cModelObject object;
    object.load(db, nullptr);
    // One header with one shape, so the first shape is the material under test.
    const _sSerial::_sState* copy = shapesOf(object.getModels())[0]->state;
    EXPECT_STREQ(copy->shaderName.getText(), c.after);
    // The database's own material is never touched.
    EXPECT_STREQ(db->getState(0)->shaderName.getText(), c.shader);
  }
}

TEST_F(RenderObjectModel, HidesModelsByTheEndOfTheirNames) {
  _sSerial::_sSceneDatabase* db = build({"door_L", "mirror_L", "door_R"}, {{{"a"}}, {{"a"}}, {{"a"}}});
  cModelObject object;
  object.load(db, nullptr);
  const auto& m = object.getModels();
  // The answer tells whether some model matched: two names end in "_L" here, while "_F" below fits
  // none and gives false.
  EXPECT_TRUE(object.hideModelByFooter("_L", true));
  EXPECT_EQ(m[0]->getFlags() & _sModel::kFLAG_HIDE, _sModel::kFLAG_HIDE);
  EXPECT_EQ(m[1]->getFlags() & _sModel::kFLAG_HIDE, _sModel::kFLAG_HIDE);
  EXPECT_EQ(m[2]->getFlags() & _sModel::kFLAG_HIDE, 0u);
  object.draw();
  // A hidden model stays in the object's list and is only left out when drawing.
  EXPECT_EQ(queuedModels(cRenderer::kSCENE_MANAGER_ID_MAIN), std::vector<_sModel*>{m[2]});
  EXPECT_FALSE(object.hideModelByFooter("_F", true));
  // An empty ending fits any name, which makes this the way to show everything again.
  EXPECT_TRUE(object.hideModelByFooter("", false));  // every model
  for (_sModel* model : m) EXPECT_EQ(model->getFlags() & _sModel::kFLAG_HIDE, 0u);
}

TEST(RenderObjectText, PrefixAndSuffixTests) {
  struct Case {
    const char* text;
    const char* part;
    bool begins;
    bool ends;
  };
  // "_L" against "door_L" is the case where the part is longer than the text: the ending would
  // start at 2 - 6 = -4, so the lengths must be compared before any characters. An empty part fits
  // any text, even an empty one.
  const Case cases[] = {
      {"door_L", "door", true, false}, {"door_L", "_L", false, true}, {"door_L", "", true, true},
      {"_L", "door_L", false, false},  {"", "", true, true},          {"door_L", "door_L", true, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.text) + " / " + c.part);
    EXPECT_EQ(cModelObject::isBeginWith(c.text, c.part), c.begins);
    EXPECT_EQ(cModelObject::isTerminateWith(c.text, c.part), c.ends);
  }
}

TEST_F(RenderObjectModel, SortGroupsWrapAtSixteenBitsAndDepthBiasReachesEveryMaterial) {
  _sSerial::_sSceneDatabase* db = build({"a", "b"}, {{{"m"}}, {{"m"}, {"n"}}});
  cModelObject object;
  object.load(db, nullptr);
  // The group starts at 0, so adding -1 wraps to 65535; adding 2 to that gives 65537, which wraps
  // to 1.
  object.addSortGroup(-1);
  for (_sModel* model : object.getModels()) EXPECT_EQ(model->getSortGroup(), 65535);
  object.addSortGroup(2);
  for (_sModel* model : object.getModels()) EXPECT_EQ(model->getSortGroup(), 1);
  // Set replaces the group where add builds on it: 40000 + 30000 = 70000, less 65536, leaves 4464.
  object.setSortGroup(40000);
  object.addSortGroup(30000);
  for (_sModel* model : object.getModels()) EXPECT_EQ(model->getSortGroup(), (40000 + 30000) & 0xFFFF);

  object.setDepthBias(-3, 0.25f);
  for (_sSerial::_sShape* shape : shapesOf(object.getModels())) {
    EXPECT_EQ(shape->state->depthBias, -3);
    EXPECT_FLOAT_EQ(shape->state->depthBiasRate, 0.25f);
  }
  // The bias went into the object's copies, so other objects built on this database are not
  // affected.
  EXPECT_EQ(db->getState(0)->depthBias, 0);
}

TEST_F(RenderObjectModel, MaterialSetsReplaceByNameAndResetRestores) {
  _sSerial::_sSceneDatabase* db = build({"body", "wheel"}, {{{"paint"}, {"chrome"}}, {{"tyre"}, {"paint"}}});
  // No headers: a material set needs only the states of its database.
  _sSerial::_sSceneDatabase* colours = build({}, {});
  colours->createState(2);
  colours->getState(0)->setName("paint");
  colours->getState(0)->setFullName("red/paint");
  colours->getState(0)->shaderName.set("carDSC1GF");
  colours->getState(1)->setName("unused");
  colours->getState(1)->setFullName("red/unused");

  cMaterial red;
  red.load(colours, nullptr);
  ASSERT_EQ(red.getStates().size(), 2u);
  _sSerial::_sState* redPaint = red.getState("paint");
  ASSERT_NE(redPaint, nullptr);
  EXPECT_NE(redPaint, colours->getState(0));  // a copy
  EXPECT_EQ(red.getStateByFullName("red/paint"), redPaint);
  // The two lookups do not stand in for each other: a short name finds nothing among full names,
  // nor the other way round.
  EXPECT_EQ(red.getStateByFullName("paint"), nullptr);
  EXPECT_EQ(red.getState("red/paint"), nullptr);
  EXPECT_EQ(red.getState("chrome"), nullptr);
  EXPECT_NE(cShaderState::getShaderState(redPaint), nullptr);      // known shader: attached
  EXPECT_EQ(cShaderState::getShaderState(red.getState("unused")), nullptr);  // no shader name

  cModelObject object;
  object.load(db, nullptr);
  // Shapes come in model order, then shape order: 0 paint, 1 chrome, 2 tyre, 3 paint.
  const std::vector<_sSerial::_sShape*> shapes = shapesOf(object.getModels());
  std::vector<_sSerial::_sState*> own;
  // The object's own materials are noted before the set is laid on, to compare with after the
  // reset.
  for (_sSerial::_sShape* s : shapes) own.push_back(s->state);

  object.setMaterial(&red);
  // The shape points at the set's material itself, not at a copy, so the set must outlive its use
  // by the object.
  EXPECT_EQ(shapes[0]->state, redPaint);
  EXPECT_EQ(shapes[1]->state, own[1]);
  // "tyre" has no partner in the set and keeps its own material; "unused" in the set matches no
  // shape and is passed over.
  EXPECT_EQ(shapes[2]->state, own[2]);
  EXPECT_EQ(shapes[3]->state, redPaint);
  object.resetMaterial();
  for (size_t i = 0; i < shapes.size(); ++i) EXPECT_EQ(shapes[i]->state, own[i]) << i;

  // Destroying while the set is laid on returns the object's own materials first, so the
  // set's materials keep their drivers when the models' drivers are detached.
  object.setMaterial(&red);
  object.destroy();
  EXPECT_FALSE(object.isLoaded());
  EXPECT_TRUE(object.getModels().empty());
  EXPECT_NE(cShaderState::getShaderState(redPaint), nullptr);
  object.destroy();  // safe when empty

  // Destroyed after the object, when no shape points into the set any more.
  red.destroy();
  EXPECT_TRUE(red.getStates().empty());
}

TEST_F(RenderObjectModel, DestroyDetachesAndKeepsTheCallersDatabase) {
  _sSerial::_sSceneDatabase* db = build({"a"}, {{{"m"}, {"n", 0, "nobody"}}});
  // Taken before the load, so that whatever references the object holds must be given back by
  // destroy.
  const int32_t references = db->getRefCount();
  // Made with new so that the destructor runs at a chosen point and the count can be read after
  // it.
  auto* object = new cModelObject;
  object->load(db, nullptr);
  // These pointers lead to the object's copies and are good only until destroy.
  const std::vector<_sSerial::_sShape*> shapes = shapesOf(object->getModels());
  // A material no driver knows is left without one; the model still draws.
  EXPECT_EQ(cShaderState::getShaderState(shapes[1]->state), nullptr);
  object->draw();
  EXPECT_EQ(queuedModels(cRenderer::kSCENE_MANAGER_ID_MAIN), object->getModels());
  object->destroy();
  EXPECT_EQ(object->getSceneDatabase(), nullptr);
  EXPECT_EQ(object->getDuplicator(), nullptr);
  EXPECT_EQ(db->getRefCount(), references);
  // Reading a material after destroy shows that the caller's database is still alive and
  // unchanged.
  EXPECT_STREQ(db->getState(0)->getName(), "m");
  clearQueues();
  object->draw();  // not loaded: nothing
  EXPECT_EQ(queued(cRenderer::kSCENE_MANAGER_ID_MAIN), 0u);
  delete object;  // the destructor's destroy on an emptied object
  EXPECT_EQ(db->getRefCount(), references);
}

TEST_F(RenderObjectModel, ASecondLoadReplacesTheFirst) {
  _sSerial::_sSceneDatabase* first = build({"a", "b"}, {{{"m"}}, {{"n"}}});
  _sSerial::_sSceneDatabase* second = build({"c"}, {{{"k"}}});
  cModelObject object;
  object.load(first, nullptr);
  object.load(second, nullptr);
  ASSERT_EQ(object.getModels().size(), 1u);
  EXPECT_STREQ(object.getModels()[0]->getName(), "c");
  EXPECT_EQ(object.getSceneDatabase(), second);
  EXPECT_EQ(object.getDuplicator()->getSceneDatabase(), second);
  // One header copy, not three: the duplicator is made anew for the second database and does not
  // go on counting from the first.
  EXPECT_EQ(object.getDuplicator()->getDuplicatedShapeHeaderCount(), 1u);
}

TEST_F(RenderObjectModel, LoadsFromAFileAndRefusesWhatGivesNoDatabase) {
  vantortest::TempDir temp("model-object");
  ASSERT_TRUE(temp.made());
  const std::string path = temp.file("quad_lit.zfo");
  ASSERT_TRUE(mkscenedb::writeQuadLit(path));
  cModelObject object;
  EXPECT_FALSE(object.load("", nullptr));
  EXPECT_FALSE(object.isLoaded());
  EXPECT_FALSE(object.load(temp.file("missing.zfo").c_str(), nullptr));
  EXPECT_FALSE(object.isLoaded());
  // A failed load leaves nothing half built, and the good load that follows works on the same
  // object.
  EXPECT_EQ(object.getDuplicator(), nullptr);
  ASSERT_TRUE(object.load(path.c_str(), nullptr));
  ASSERT_EQ(object.getModels().size(), 1u);
  EXPECT_STREQ(object.getModels()[0]->getName(), "quad_lit");
  // The object owns this database: destroy releases it (the leak checker sees the rest).
  object.destroy();
  EXPECT_EQ(object.getSceneDatabase(), nullptr);
  EXPECT_FALSE(object.load("", nullptr));
}

TEST_F(RenderObjectModel, TexturesAreCollectedOncePerObject) {
  _sSerial::_sSceneDatabase* db = build({"a", "b"}, {{{"m"}, {"n"}}, {{"k"}}});
  _sSerial::_sTexture* shared = scenedb_test::texture("shared", "shared.dds");
  _sSerial::_sTexture* own = scenedb_test::texture("own", "own.dds");
  scenedb_test::add(db, shared);
  scenedb_test::add(db, own);
  // The array is sized before it is filled, because set writes into a slot that must already
  // exist.
  auto give = [](_sSerial::_sState* state, std::vector<_sSerial::_sTexture*> textures) {
    state->texture.setArraySize(static_cast<int32_t>(textures.size()));
    for (size_t i = 0; i < textures.size(); ++i) state->texture.set(static_cast<int32_t>(i), textures[i]);
  };
  give(db->getState(0), {shared, own});
  give(db->getState(1), {shared});
  give(db->getState(2), {own, shared});
  cModelObject object;
  object.load(db, nullptr);
  // The three materials hold 2 + 1 + 2 = 5 references to two textures. The pointers found are the
  // database's own, so copying a material does not copy its textures.
  EXPECT_EQ(object.collectTextures(), (std::set<_sSerial::_sTexture*>{shared, own}));
  object.destroy();
  // Undoes what give did once the object is gone, so the materials no longer refer to the textures
  // when the database is released.
  for (int32_t i = 0; i < 3; ++i) db->getState(i)->texture.setArraySize(0);
}

}  // namespace
