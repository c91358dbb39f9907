// Car objects without a display: the shadow-caster names, the dynamic material groups and
// their opacities, the sort-group offset, boxes, placement, material maps, texture
// replacement, the boundary recomputation over hostile display lists and the regrouping by
// shader.
#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "engine/shader/zirn_shader.h"
#include "game/renderer/CarObject.h"
#include "game/renderer/ShadowLight.h"
#include "game/renderer/seam/PartsTexture.h"
#include "game/tests/renderer/RenderObjectSupport.h"

namespace {

using renderer_test::ShapeSpec;
using renderer_test::shapesOf;

// Adds to the base fixture the shader names these tests give their materials, so that shaders can
// be looked up by name, as the regrouping test does through manager_.
class CarObjectTest : public renderer_test::RenderObjectFixture {
protected:
  std::vector<std::string> knownShaders() const override {
    return {"carDSC1GF", "carDSC1GFA", "carDSC1GFAg", "carDF", "add", "carAddV", "glass", "lampCover", "shadowMap"};
  }
  // The packet key the main scene manager gave the first packet.
  uint64_t firstKey() const { return _sSceneManager::get(cRenderer::kSCENE_MANAGER_ID_MAIN)->getPacketList()[0]->ullKey; }
};

// Runs each row through both the static _isShadowShape and the member isShadowShape, which must
// agree.
TEST_F(CarObjectTest, TheShadowCasterTableDecidesInItsOrder) {
  struct Case {
    const char* shape;
    const char* shader;  // the engine shader's name; empty: none attached
    unsigned char fill;
    bool casts;
  };
  // The name prefix is looked at before the shader: glass casts on pane but not on
  // noshadow_mirror, and add casts on shadow_wheel but not on body. The prefix match is
  // case-sensitive, so Shadow_x falls through to its shader. For carDSC1GFA the fill type decides,
  // 0 casting and 2 not.
  const Case cases[] = {
      {"noshadow_mirror", "glass", 0, false},   {"shadow_wheel", "add", 2, true},
      {"cover", "lampCover", 2, true},          {"lens", "lamp", 1, true},
      {"lensG", "lampG", 2, true},              {"pane", "glass", 2, true},
      {"body", "carDSC1GFA", 0, true},          {"body", "carDSC1GFA", 2, false},
      {"body", "carDSC1GFAg", 0, false},        {"body", "carbonDSF", 0, true},
      {"body", "constant2", 1, false},          {"body", "add", 0, false},
      {"body", "", 0, false},                   {"noshadow_shadow_x", "carDF", 0, false},
      {"Shadow_x", "add", 0, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.shape) + " " + c.shader + " " + std::to_string(c.fill));
    auto* state = static_cast<_sSerial::_sState*>(_sSerial::_sState::getClassObject()->_create());
    auto* shape = static_cast<_sSerial::_sShape*>(_sSerial::_sShape::getClassObject()->_create());
    _sShader shader(1, c.shader, nullptr, nullptr);
    state->fillType = c.fill;
    state->shaderName.set(c.shader);
    // For the empty name the shader pointer stays unset, the case of a material whose shader was
    // not found; such a shape does not cast.
    if (c.shader[0] != '\0') state->shader = &shader;
    shape->setName(c.shape);
    shape->state = state;
    EXPECT_EQ(cCarObject::_isShadowShape(shape), c.casts);
    cCarObject object;
    EXPECT_EQ(object.isShadowShape(shape), c.casts);
    // The material is taken off the shape first, so that each is released on its own. The shader
    // is a local on the stack and outlasts both.
    shape->state = nullptr;
    shape->unlink();
    state->unlink();
  }
  // A null shape is answered with false instead of being read.
  EXPECT_FALSE(cCarObject::_isShadowShape(nullptr));
  EXPECT_STREQ(cCarObject::s_szShadowCaster, "shadow_");
  EXPECT_STREQ(cCarObject::s_szNonShadowCaster, "noshadow_");
}

// A material becomes dynamic when both its name and its shader fit. The group then holds pointers
// to the object's own copies and writes its opacity into them.
TEST_F(CarObjectTest, DynamicMaterialsGoToTheirGroupsAndAddTheirColour) {
  _sSerial::_sSceneDatabase* db =
      build({"lamps", "body"}, {{{"tail_on_Rr", 2, "add"}, {"head_on", 2, "add"}, {"lamp", 2, "carAddV"}, {"stop_brake", 2, "carAddV"}},
                                {{"x_brake", 0, "carDF"}, {"head_on", 2, "add"}, {"rim_hole", 2, "add"}, {"disc_heat", 2, "add"}}});
  cCarObject object;
  object.load(db, nullptr);
  // The shapes of both models in one flat list: 0 to 3 are tail_on_Rr, head_on, lamp and
  // stop_brake; 4 to 7 are x_brake, head_on, rim_hole and disc_heat.
  const std::vector<_sSerial::_sShape*> s = shapesOf(object.getModels());
  for (_sModel* model : object.getModels()) EXPECT_EQ(model->getSortGroup(), 10);
  // tail_on_Rr goes to its own group and is not entered in the plain kDYNAMIC_ON group as well,
  // although its name contains the same part.
  EXPECT_EQ(object.getDynamicMaterialGroup(cCarObject::kDYNAMIC_ON_RR).materials, std::vector<_sSerial::_sState*>{s[0]->state});
  // A material on two shapes is entered once per shape.
  EXPECT_EQ(object.getDynamicMaterialGroup(cCarObject::kDYNAMIC_ON).materials,
            (std::vector<_sSerial::_sState*>{s[1]->state, s[5]->state}));
  // x_brake is left out although its name fits, because carDF is not a shader for dynamic
  // materials.
  EXPECT_EQ(object.getDynamicMaterialGroup(cCarObject::kDYNAMIC_BRAKE).materials, std::vector<_sSerial::_sState*>{s[3]->state});
  EXPECT_EQ(object.getDynamicMaterialGroup(cCarObject::kDYNAMIC_HOLE).materials, std::vector<_sSerial::_sState*>{s[6]->state});
  EXPECT_EQ(object.getDynamicMaterialGroup(cCarObject::kDYNAMIC_HEAT).materials, std::vector<_sSerial::_sState*>{s[7]->state});
  // With these factors the material's colour is scaled by its alpha and added to what is behind
  // it, so opacity 0 adds nothing and the lamp looks off.
  for (int i : {0, 1, 3, 6, 7}) {
    EXPECT_EQ(s[i]->state->blendSrc, _sScene::kBLENDFACTOR_SRCALPHA) << i;
    EXPECT_EQ(s[i]->state->blendDst, _sScene::kBLENDFACTOR_ONE) << i;
  }
  for (int i : {2, 4}) {  // "lamp" by carAddV, "x_brake" by carDF: not dynamic
    EXPECT_EQ(s[i]->state->blendSrc, 4) << i;
    EXPECT_EQ(s[i]->state->blendDst, 5) << i;
  }

  struct Case {
    float opacity;
    uint8_t stored;
  };
  // The opacity is multiplied by 255 and cut off, not rounded: 0.5 gives 127.5 and is stored as
  // 127, and 0.999 gives 254.7 and is stored as 254.
  for (const Case& c : {Case{0.5f, 127}, Case{1.0f, 255}, Case{0.0f, 0}, Case{0.999f, 254}}) {
    object.getDynamicMaterialGroup(cCarObject::kDYNAMIC_ON).fOpacity = c.opacity;
    // Setting fOpacity alone changes nothing on the material; update copies it there.
    object.update();
    EXPECT_EQ(s[1]->state->opacity, c.stored) << c.opacity;
  }
  // Group 2 has no owner: its opacity stays 0 and reaches its material.
  EXPECT_EQ(s[6]->state->opacity, 0);
  // The lamp material is in no group, so update leaves it fully opaque.
  EXPECT_EQ(s[2]->state->opacity, 255);

  object.destroy();
  // The materials die with the object's copies, so a pointer left in a group would be written
  // through by a later update.
  for (uint32_t g = 0; g < cCarObject::kDYNAMIC_GROUP_NUM; ++g) {
    EXPECT_TRUE(object.getDynamicMaterialGroup(g).materials.empty()) << g;  // none left on freed copies
  }
}

// When a colour set replaces a dynamic material, the group must follow; otherwise update would go
// on writing the opacity to a material that is no longer drawn.
TEST_F(CarObjectTest, ColourSetsSwapDynamicMaterialsOfTheSameName) {
  _sSerial::_sSceneDatabase* db = build({"lamps"}, {{{"stop_brake", 2, "add"}, {"paint", 0, "carDSC1GF"}}});
  _sSerial::_sSceneDatabase* colours = build({}, {});
  colours->createState(1);
  cCarObject object;
  object.load(db, nullptr);
  const std::vector<_sSerial::_sShape*> s = shapesOf(object.getModels());
  // Kept so that the test can tell the object's own material from the set's one of the same name.
  _sSerial::_sState* own = s[0]->state;

  colours->getState(0)->setName("trim");  // renames nothing
  cMaterial none;
  none.load(colours, nullptr);
  object.setMaterial(&none);
  // The set is matched by material name, and trim is on no shape here, so the group keeps its own
  // material.
  EXPECT_EQ(object.getDynamicMaterialGroup(cCarObject::kDYNAMIC_BRAKE).materials, std::vector<_sSerial::_sState*>{own});
  none.destroy();

  colours->getState(0)->setName("stop_brake");
  colours->getState(0)->shaderName.set("add");
  cMaterial set;
  set.load(colours, nullptr);
  object.setMaterial(&set);
  // The group now holds the set's material in place of the own one, not in addition to it.
  EXPECT_EQ(object.getDynamicMaterialGroup(cCarObject::kDYNAMIC_BRAKE).materials,
            std::vector<_sSerial::_sState*>{set.getState("stop_brake")});
  object.resetMaterial();
  EXPECT_EQ(object.getDynamicMaterialGroup(cCarObject::kDYNAMIC_BRAKE).materials, std::vector<_sSerial::_sState*>{own});
  // The object goes before the set whose materials it was shown with.
  object.destroy();
  set.destroy();
}

// Compares the keys of queued packets, since the offset is no longer visible on the object once
// draw has returned.
TEST_F(CarObjectTest, TheSortGroupOffsetAppliesWhileQueuedOnly) {
  _sSerial::_sSceneDatabase* db = build({"body"}, {{{"paint"}}});
  cCarObject object;
  object.load(db, nullptr);
  EXPECT_EQ(object.getSortGroup(), 10);
  object.setSortGroupOffset(3);
  object.draw();
  // Queued with group 10 plus offset 3.
  const uint64_t offsetKey = firstKey();
  EXPECT_EQ(object.getSortGroup(), 10);
  // firstKey reads the first packet in the list, so the old ones must go before the next draw is
  // looked at.
  clearQueues();
  object.setSortGroupOffset(0);
  object.setSortGroup(13);
  object.draw();
  // Group 13 without an offset gives the very same key, which shows that the offset is simply
  // added to the group.
  EXPECT_EQ(firstKey(), offsetKey);
  clearQueues();
  object.setSortGroup(10);
  object.draw();
  // Guards the comparison above: the key does depend on the group, so the equality was not
  // trivial.
  EXPECT_NE(firstKey(), offsetKey);

  // The back mirror gets the models with their own groups, the main pass nothing more.
  clearQueues();
  object.drawBackMirrorModel();
  EXPECT_EQ(queuedModels(cRenderer::kSCENE_MANAGER_ID_BACK_MIRROR), object.getModels());
  EXPECT_EQ(queued(cRenderer::kSCENE_MANAGER_ID_MAIN), 0u);
  // The models were queued for the mirror without leaving the object itself pointed at the
  // mirror's scene manager.
  EXPECT_EQ(object.ulSceneManagerID, static_cast<uint32_t>(cRenderer::kSCENE_MANAGER_ID_MAIN));
  cCarObject empty;
  // An object without models has no group to report and returns 0 instead of reading a first
  // model.
  EXPECT_EQ(empty.getSortGroup(), 0);
}

// The box is built from the headers' centres and sizes, so a part that is hidden at the moment
// still counts.
TEST_F(CarObjectTest, BoxesSpanEveryHeaderIncludingHiddenOnes) {
  _sSerial::_sSceneDatabase* db = build({"a", "b"}, {{{"m"}}, {{"m"}}});
  db->getShapeHeader(0)->BBoxCenter = {-10, -20, -30};
  db->getShapeHeader(0)->BBoxSize = {2, 4, 6};
  db->getShapeHeader(1)->BBoxCenter = {-5, -5, -5};
  db->getShapeHeader(1)->BBoxSize = {2, 2, 2};
  cCarObject object;
  object.load(db, nullptr);
  object.hideModelByFooter("b", true);
  // The start values of 1 lie outside the expected box. If calcAABB merged into what it is given
  // instead of starting anew, max would come out as 1.
  _sSerial::_sVector3d min{1, 1, 1}, max{1, 1, 1};
  ASSERT_TRUE(object.calcAABB(min, max));
  // Each header reaches half its size to either side of its centre: in x the first spans -11 to -9
  // and the second -6 to -4, together -11 to -4. All coordinates are negative, so a maximum that
  // started from 0 would show.
  EXPECT_FLOAT_EQ(min.x, -11);
  EXPECT_FLOAT_EQ(min.y, -22);
  EXPECT_FLOAT_EQ(min.z, -33);
  EXPECT_FLOAT_EQ(max.x, -4);
  EXPECT_FLOAT_EQ(max.y, -4);
  EXPECT_FLOAT_EQ(max.z, -4);

  std::set<_sSerial::_sShapeHeader*> headers;
  object.enumCurrentShapeHeader(headers);
  // Unlike the box, this list leaves out the header of the hidden model.
  EXPECT_EQ(headers, std::set<_sSerial::_sShapeHeader*>{object.getModels()[0]->getShapeHeader()});
  std::set<_sSerial::_sShape*> shapes;
  object.enumCurrentShape(shapes);
  // The shapes of both models are counted, the hidden one's included, while the single material
  // named m appears once in the set below.
  EXPECT_EQ(shapes.size(), 2u);
  std::set<_sSerial::_sState*> materials;
  object.enumCurrentMaterial(materials);
  EXPECT_EQ(materials.size(), 1u);

  cCarObject empty;
  min = {7, 7, 7};
  // Without models there is no box: the call fails and leaves the caller's vectors as they were.
  EXPECT_FALSE(empty.calcAABB(min, max));
  EXPECT_FLOAT_EQ(min.x, 7);
}

// The object passes on a pointer to the matrix, not its values, so every part that draws or clips
// has to be switched together.
TEST_F(CarObjectTest, EnteredMatricesCarryTheShadowPartsAndNullReturnsToTheOwn) {
  _sSerial::_sSceneDatabase* db = build({"body"}, {{{"paint", 0, "carDSC1GF", "shadow_body"}}});
  cCarObject object;
  object.load(db, nullptr);
  object.createShadowModel(0);
  ASSERT_NE(object.getShadowModel(), nullptr);
  ASSERT_EQ(object.getShadowClippers().size(), 1u);
  _sSerial::_sMatrix34 node = _sSerial::_sMatrix34::unit;
  // The entered matrix belongs to the caller and must stay alive until another one or null is
  // entered.
  object.entryWorldMatrix(&node);
  EXPECT_EQ(object.getWorldMatrixPtr(), &node);
  EXPECT_EQ(object.getModels()[0]->getWorldMatrix(), &node);
  EXPECT_EQ(object.getShadowModel()->getWorldMatrix(), &node);
  EXPECT_EQ(object.getShadowClippers()[0]->pMatrix, &node);
  // Null is not stored but stands for the object's own matrix, so no part is left pointing at
  // node.
  object.entryWorldMatrix(nullptr);
  _sSerial::_sMatrix34* own = &object.getOwnWorldMatrix();
  EXPECT_EQ(object.getWorldMatrixPtr(), own);
  EXPECT_EQ(object.getModels()[0]->getWorldMatrix(), own);
  EXPECT_EQ(object.getShadowModel()->getWorldMatrix(), own);
  EXPECT_EQ(object.getShadowClippers()[0]->pMatrix, own);

  // Drawing queues the model and, through the base, the shadow model and clipper.
  object.draw();
  EXPECT_EQ(queuedModels(cRenderer::kSCENE_MANAGER_ID_MAIN), object.getModels());
  EXPECT_EQ(queuedModels(cRenderer::kSCENE_MANAGER_ID_SHADOW_0), std::vector<_sModel*>{object.getShadowModel()});
  EXPECT_EQ(clippersOf(0), object.getShadowClippers());
}

// The map leads from each of the database's materials to the private copy the object draws with.
TEST_F(CarObjectTest, TheMaterialMapShowsCopiesAndNullsForUnusedMaterials) {
  _sSerial::_sSceneDatabase* db = build({"body"}, {{{"paint"}}});
  db->changeStateNumber(2);  // a second material no shape uses (the database holds it)
  db->setState(1, schema_test::make<_sSerial::_sState>());
  cCarObject object;
  object.load(db, nullptr);
  // The entry put in beforehand shows that the map is cleared first; if it stayed, the size would
  // be one too many.
  std::map<_sSerial::_sState*, _sSerial::_sState*> map{{nullptr, nullptr}};
  object.getMaterialMap(map);
  ASSERT_EQ(map.size(), static_cast<size_t>(db->getStateNumber()));
  EXPECT_EQ(map.at(db->getState(0)), shapesOf(object.getModels())[0]->state);
  // An unused material is present with a null value, so a caller using the map must check for null
  // before following it.
  for (int16_t i = 1; i < db->getStateNumber(); ++i) EXPECT_EQ(map.at(db->getState(i)), nullptr) << i;
}

// A replacement that applies to one texture, recognised by its pointer: replaceTexture asks
// isReplacedTexture about the material slots and puts getTexture's result where the answer is yes.
class PlateTexture : public iPartsTexture {
public:
  PlateTexture(const _sSerial::_sTexture* blank, _sSerial::_sTexture* plate) : blank_(blank), plate_(plate) {}
  bool isReplacedTexture(const _sSerial::_sTexture* texture) const override { return texture == blank_; }
  _sSerial::_sTexture* getTexture() const override { return plate_; }

private:
  const _sSerial::_sTexture* blank_;
  _sSerial::_sTexture* plate_;
};

TEST_F(CarObjectTest, PartsTexturesReplaceOnlyTheirSlotsInThePrivateCopies) {
  _sSerial::_sSceneDatabase* db = build({"plate", "body"}, {{{"plate"}}, {{"paint"}}});
  _sSerial::_sTexture* blank = scenedb_test::texture("blank", "blank.dds");
  _sSerial::_sTexture* other = scenedb_test::texture("other", "other.dds");
  _sSerial::_sTexture* plate = scenedb_test::texture("plate", "plate.dds");
  for (_sSerial::_sTexture* t : {blank, other, plate}) scenedb_test::add(db, t);
  // Two slots with the blank in the second, so that a replacement which looked at the first slot
  // alone, or overwrote all of them, would be noticed.
  db->getState(0)->texture.setArraySize(2);
  db->getState(0)->texture.set(0, other);
  db->getState(0)->texture.set(1, blank);
  db->getState(1)->texture.setArraySize(1);
  db->getState(1)->texture.set(0, blank);
  cCarObject object;
  object.load(db, nullptr);
  PlateTexture parts(blank, plate);
  object.replaceTexture(&parts);
  const std::vector<_sSerial::_sShape*> s = shapesOf(object.getModels());
  EXPECT_EQ(s[0]->state->getTexture(0), other);
  EXPECT_EQ(s[0]->state->getTexture(1), plate);
  EXPECT_EQ(s[1]->state->getTexture(0), plate);
  EXPECT_EQ(db->getState(0)->getTexture(1), blank);  // the database's material is untouched
  // A null replacement is accepted and does nothing.
  object.replaceTexture(nullptr);
  object.destroy();
  for (int32_t i = 0; i < 2; ++i) db->getState(i)->texture.setArraySize(0);
}

// The geometry arguments are vertices, indices and runs, a run being its first index and its
// count.
TEST_F(CarObjectTest, BoundsAreRecomputedFromTheUsedVerticesOnly) {
  // Shape 0: the unit square at z = 1 with a far point (index 4) its runs do not use.
  // Shape 1: indices past the vertices and a run past the index list, both skipped.
  // Shape 2: no primitive lists; shape 3: draws from shape 0's list through a reference.
  _sSerial::_sSceneDatabase* db = build({"body", "empty"}, {{{"a"}, {"a"}, {"a"}, {"a"}}, {}});
  const std::vector<_sSerial::_sVector3d> square = {{0, 0, 1}, {2, 0, 1}, {0, 2, 1}, {2, 2, 1}, {100, 100, 100}};
  // The runs cover index positions 0 to 3. Position 4 leads to the vertex at 100, which must not
  // enlarge the box.
  _sSerial::_sDisplayList* first = geometry(square, {0, 1, 2, 3, 4}, {{0, 2}, {2, 2}});
  // Of the indices 0, 9, 1 and 700 only 0 and 1 name one of the two vertices. The run of 60 goes
  // past the four indices and the one at 70 starts beyond them; following either would read
  // outside the list.
  _sSerial::_sDisplayList* hostile = geometry({{-1, -1, -1}, {1, 1, 1}}, {0, 9, 1, 700}, {{0, 4}, {2, 60}, {70, 5}});
  _sSerial::_sDisplayList* none = geometry({{5, 5, 5}}, {0}, {});
  // Its own index list is empty, and the run 1, 3 is read from the list it refers to. The indices
  // found there are applied to its own vertices: (4,0,0), (0,4,0) and (4,4,0), a box from 0 to 4
  // with its centre at 2.
  _sSerial::_sDisplayList* referring = geometry({{0, 0, 0}, {4, 0, 0}, {0, 4, 0}, {4, 4, 0}, {9, 9, 9}}, {}, {{1, 3}});
  referring->displayListRef = first;  // its indices are first's: 1, 2, 3
  _sSerial::_sShapeHeader* body = db->getShapeHeader(0);
  body->getShape(0)->displayList = first;
  body->getShape(1)->displayList = hostile;
  body->getShape(2)->displayList = none;
  // A recognisable sphere, to show that a shape with nothing to measure keeps what it had.
  body->getShape(2)->BSphere = {7, 7, 7, 1};
  body->getShape(3)->displayList = referring;
  _sSerial::_sShapeHeader* empty = db->getShapeHeader(1);
  empty->BSphere = {3, 3, 3, 3};
  empty->BBoxSize = {6, 6, 6};

  cCarObject object;
  object.load(db, nullptr);
  // Works on the object's private headers, so the results are read from the model and not from db.
  object.recalcBoundary();
  _sSerial::_sShapeHeader* header = object.getModels()[0]->getShapeHeader();
  const _sSerial::_sShape* s0 = header->getShape(0);
  EXPECT_FLOAT_EQ(s0->BBoxCenter.x, 1);
  EXPECT_FLOAT_EQ(s0->BBoxCenter.y, 1);
  EXPECT_FLOAT_EQ(s0->BBoxCenter.z, 1);
  EXPECT_FLOAT_EQ(s0->BBoxSize.x, 2);
  EXPECT_FLOAT_EQ(s0->BBoxSize.y, 2);
  EXPECT_FLOAT_EQ(s0->BBoxSize.z, 0);
  // The corners lie 1 away from the centre in both x and y, which makes 1.414; the far vertex
  // would push the radius well past 100.
  EXPECT_GE(s0->BSphere.w, std::sqrt(2.0f) - 1e-4f);  // encloses every corner from the centre
  EXPECT_LT(s0->BSphere.w, 3.0f);                     // and not the unused far point
  const _sSerial::_sShape* s1 = header->getShape(1);
  EXPECT_FLOAT_EQ(s1->BBoxCenter.x, 0);
  EXPECT_FLOAT_EQ(s1->BBoxSize.x, 2);  // only vertices 0 and 1
  const _sSerial::_sShape* s2 = header->getShape(2);
  EXPECT_FLOAT_EQ(s2->BSphere.x, 7);  // kept
  EXPECT_FLOAT_EQ(s2->BSphere.w, 1);
  const _sSerial::_sShape* s3 = header->getShape(3);
  EXPECT_FLOAT_EQ(s3->BBoxCenter.x, 2);  // vertices 1, 2, 3 of its own geometry
  EXPECT_FLOAT_EQ(s3->BBoxCenter.y, 2);
  EXPECT_FLOAT_EQ(s3->BBoxSize.x, 4);
  EXPECT_FLOAT_EQ(s3->BBoxSize.z, 0);
  // The header spans its shapes' boxes and the kept sphere's centre of shape 2.
  EXPECT_FLOAT_EQ(header->BBoxCenter.x - header->BBoxSize.x * 0.5f, -1);
  // This edge is shape 3's, whose box ends at 4; the -1 above comes from shape 1.
  EXPECT_FLOAT_EQ(header->BBoxCenter.x + header->BBoxSize.x * 0.5f, 4);
  EXPECT_GE(header->BSphere.w, 1.0f);
  // A header without shapes keeps its bounds.
  const _sSerial::_sShapeHeader* kept = object.getModels()[1]->getShapeHeader();
  // Without this rule an empty header would end up with a box computed from no points at all.
  EXPECT_FLOAT_EQ(kept->BSphere.w, 3);
  EXPECT_FLOAT_EQ(kept->BBoxSize.x, 6);
}

// Regrouping takes the shapes of all models apart and puts them into new headers, one for each
// shader, each drawn by a model of its own. The materials are kept; the headers and models are
// new.
TEST_F(CarObjectTest, RegroupingByShaderMakesOneModelPerShader) {
  _sSerial::_sSceneDatabase* db =
      build({"a", "b"}, {{{"glassy", 2, "glass"}, {"paint", 0, "carDF"}, {"cover", 1, "glass"}}, {{"rim", 0, "glass"}, {"tyre", 0, "carDF"}}});
  cCarObject object;
  object.load(db, nullptr);
  _sSerial::_sMatrix34 node = _sSerial::_sMatrix34::unit;
  // Entered before the regrouping, so the new models must take over the current matrix and not
  // fall back to the object's own.
  object.entryWorldMatrix(&node);
  // These shapes are read again after the regrouping, so the object has to keep the old headers
  // alive while the new ones are in use.
  const std::vector<_sSerial::_sShape*> old = shapesOf(object.getModels());
  _sShader* glass = manager_->getShaderDriverByShaderName("glass")->getShader("glass");
  _sShader* carDF = manager_->getShaderDriverByShaderName("carDF")->getShader("carDF");
  object.assignSortGroupByShader({{glass, 7}});
  ASSERT_EQ(object.getModels().size(), 2u);
  ASSERT_EQ(object.getShaderedHeaders().size(), 2u);
  // Collected by shader because the test does not rely on the order in which the new models come
  // out.
  std::map<_sShader*, std::pair<_sModel*, std::vector<unsigned char>>> seen;
  for (_sModel* model : object.getModels()) {
    EXPECT_EQ(model->getWorldMatrix(), &node);
    _sSerial::_sShapeHeader* header = model->getShapeHeader();
    std::vector<unsigned char> fills;
    _sShader* shader = header->getShape(0)->state->shader;
    for (int32_t i = 0; i < header->getShapeNumber(); ++i) {
      EXPECT_EQ(header->getShape(i)->state->shader, shader);
      fills.push_back(header->getShape(i)->state->fillType);
    }
    seen[shader] = {model, fills};
  }
  ASSERT_EQ(seen.count(glass), 1u);
  ASSERT_EQ(seen.count(carDF), 1u);
  // The three glass shapes came as 2 and 1 from the first header and 0 from the second; in the new
  // header they are sorted by fill type across both sources.
  EXPECT_EQ(seen[glass].second, (std::vector<unsigned char>{0, 1, 2}));  // opaque, punch-through, transparent
  EXPECT_EQ(seen[glass].first->getSortGroup(), 7);
  EXPECT_EQ(seen[carDF].second, (std::vector<unsigned char>{0, 0}));
  // A shader that is missing from the map gets group 0, not the group 10 that load gives.
  EXPECT_EQ(seen[carDF].first->getSortGroup(), 0);
  // The shapes draw the same display lists and materials as before.
  std::set<_sSerial::_sState*> before, after;
  for (_sSerial::_sShape* s : old) before.insert(s->state);
  for (_sSerial::_sShape* s : shapesOf(object.getModels())) after.insert(s->state);
  EXPECT_EQ(before, after);
  // A second regrouping replaces the headers; destroy releases them.
  object.assignSortGroupByShader({});
  // Two again and not four: the headers of the first regrouping were given up when the second one
  // made its own.
  EXPECT_EQ(object.getShaderedHeaders().size(), 2u);
  for (_sModel* model : object.getModels()) EXPECT_EQ(model->getSortGroup(), 0);
  object.destroy();
  EXPECT_TRUE(object.getShaderedHeaders().empty());
  // On an object already destroyed there are no shapes to regroup, and the call makes no models.
  object.assignSortGroupByShader({});
  EXPECT_TRUE(object.getModels().empty());
}

// Settings made on the object must reach each of its models, since the models are what gets drawn.
TEST_F(CarObjectTest, EffectColoursAndReattachReachEveryModel) {
  _sSerial::_sSceneDatabase* db = build({"a", "b"}, {{{"paint"}}, {{"trim"}}});
  cCarObject object;
  object.load(db, nullptr);
  object.setEnableEffectColor(true);
  object.setEffectColor({0x80402010u});
  for (_sModel* model : object.getModels()) {
    EXPECT_TRUE(model->isEnableEffectColor());
    EXPECT_EQ(model->getEffectColor().ulColor, 0x80402010u);
  }
  // Emptied so that the count below covers the update alone and not what was prepared while
  // loading.
  driver_->prepared.clear();
  object.updateAttachedMaterial(nullptr);
  // One for each of the two materials, paint and trim.
  EXPECT_EQ(driver_->prepared.size(), 2u);
  EXPECT_EQ(object.usPartsID, 0xFFFF);
  EXPECT_TRUE(object.bVisible);
}

}  // namespace
