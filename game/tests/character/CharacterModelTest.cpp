// The character model without a display: what initialize builds of the data tree's character
// (materials, sort groups, outlines, self-shadow copies, clippers, ground shadow), expressions
// (targets, the face's texture pair, the outline that follows the face), eye sets, hand
// shapes, tails, the misted glasses, the visible models under the draw switches, the blended
// range of a display list, the outline transparency of the default modifier, and the data
// the model refuses or skips rather than reading or writing beyond it.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "engine/database/common/zirn_Scene_database.h"
#include "engine/database/zirn_state.h"
#include "engine/node/zirn_tree.h"
#include "engine/scene/zirn_vertex_blend_model.h"
#include "game/character/GeometryBlender.h"
#include "game/character/RivalObjectResource.h"
#include "game/character/VertexEdge.h"
#include "game/tests/character/CharacterSceneFixture.h"

namespace {

using _sSerial::_sGeometry;
using character_test::Bytes;
using mkcharacter::CharacterDesc;

// Position and normal of every vertex of a geometry.
std::vector<float> meshOf(const _sGeometry* g) {
  // Six floats a vertex, read from the start of each stride, whatever else the stride holds. In
  // the result, vertex v has its position at 6 * v and its normal at 6 * v + 3. The copy through
  // memcpy asks nothing of the buffer's alignment.
  std::vector<float> out;
  const auto* bytes = static_cast<const uint8_t*>(g->vertexArray->getBuffer());
  for (uint32_t v = 0; v < static_cast<uint32_t>(g->vertexNumber); ++v) {
    float f[6];
    std::memcpy(f, bytes + static_cast<size_t>(v) * g->strideSize, sizeof f);
    out.insert(out.end(), f, f + 6);
  }
  return out;
}

// Target k of a blender in the same form.
std::vector<float> targetOf(const cRivalObject::cGeometryBlender& b, uint32_t k) {
  // Laid out exactly as meshOf does it, so a mesh at full weight can be compared with its target
  // by plain equality.
  std::vector<float> out;
  const cRivalObject::cGeometryBlender::sVertex* t = b.getTarget(k);
  for (uint32_t v = 0; v < b.getVertexNumber(); ++v) {
    out.insert(out.end(), {t[v].position.x, t[v].position.y, t[v].position.z, t[v].normal.x, t[v].normal.y, t[v].normal.z});
  }
  return out;
}

class CharacterModel : public character_test::CharacterSceneFixture {
protected:
  // A model of a character of its own, through a scene.
  cRivalObject* only(const CharacterDesc& desc) {
    // Makes a scene that holds this one character. gtest's ASSERT macros need a void function, so
    // a null model is only reported here and callers have to check the pointer again before using
    // it.
    cRivalScene* scene = makeScene({desc});
    cRivalObject* model = scene->createRivalObject(desc.name.c_str(), true);
    EXPECT_NE(model, nullptr);
    return model;
  }
  // The texture names the shader state of the face's material holds, by unit.
  static std::vector<std::string> faceTextures(const cRivalObject& model) {
    const _sModel* face = modelNamed(model, "chr_face");
    // Goes from the face's first shape to its state and from there to the shader state. Without a
    // shader state the list is empty, so a test that indexes the result checks for that first.
    const cShaderState* s = cShaderState::getShaderState(face->getShapeHeader()->getShape(0)->state);
    std::vector<std::string> out;
    if (s == nullptr) return out;
    for (const auto& [unit, texture] : s->getTextureArray()) out.push_back(texture->getName());
    return out;
  }
  static const cRivalObject::cGeometryBlender& faceBlender(const cRivalObject& model) {
    return *model.getResource()->getBlender("chr_face");
  }
};

TEST_F(CharacterModel, InitializeDressesTheDataTreesCharacter) {
  cRivalScene* scene = makeScene();
  cRivalObject* model = scene->createRivalObject("Rookie", true);
  ASSERT_NE(model, nullptr);
  ASSERT_NE(model->getTree(), nullptr);
  ASSERT_NE(model->getSceneObject(), nullptr);
  EXPECT_EQ(model->getExpressionNumber(), 7u);
  // The materials are the model's own clones, named by kind.
  struct Material {
    const char* model;
    const char* shader;
  };
  const Material materials[] = {{"chr_face", "zorletaSW2"}, {"chr_hair", "zorletaSW2"}, {"chr_body", "zorletaW2"},
                                {"chr_te_0R_hand", "zorletaS"}, {"chr_glasses", "zorletaS"}};
  for (const Material& m : materials) {
    SCOPED_TRACE(m.model);
    const _sModel* entity = modelNamed(*model, m.model);
    ASSERT_NE(entity, nullptr);
    const _sSerial::_sState* state = entity->getShapeHeader()->getShape(0)->state;
    EXPECT_STREQ(state->shaderName.getText(), m.shader);
    EXPECT_NE(cShaderState::getShaderState(state), nullptr);
    const _sSerial::_sSceneDatabase* db = model->getResource()->getSceneDatabase();
    // The clone keeps the name, so looking that name up in the database finds the shared state,
    // and the two pointers must differ. Otherwise changing one model's material would change it
    // for every user of the resource.
    EXPECT_NE(state, db->getStateByName(state->getName())) << "a clone, not the shared material";
  }
  // Sort groups: entities 8201, outlines 8202, the glasses (a lens, no outline) 8193; the
  // ground shadow keeps its own.
  int edges = 0;
  for (const cRivalObject::sEdgedModel& e : model->getEntityModels()) {
    // The ground shadow is in the entity list as well but follows other rules, so it is left out
    // of the group check.
    if (e.entity == model->getGroundShadowModel()) continue;
    const std::string name = e.entity->getShapeHeader()->getName();
    EXPECT_EQ(e.entity->getSortGroup(), name == "chr_glasses" ? 8193 : 8201) << name;
    if (e.edge == nullptr) continue;
    ++edges;
    EXPECT_EQ(e.edge->getSortGroup(), 8202);
    EXPECT_TRUE(e.entity->isVertexBlendModel());
    // The same matrix by address, not an equal copy: when the entity moves, the outline is already
    // there.
    EXPECT_EQ(e.edge->getWorldMatrix(), e.entity->getWorldMatrix());
    EXPECT_STREQ(e.edge->getShapeHeader()->getShape(0)->state->shaderName.getText(), "edgeW2");
  }
  EXPECT_EQ(edges, 3) << "the body, the face and the hair have outlines";
  ASSERT_EQ(model->getBlendEdges().size(), 1u) << "only the face's follows its mesh";
  EXPECT_STREQ(model->getBlendEdges()[0].source->getName(), "chr_face");
  // The outline reads the very geometry that the expression writes. With two separate geometries
  // the ink would stay at rest while the face moves.
  EXPECT_EQ(model->getBlendEdges()[0].source, model->getBlendTargets()[0].geometry);
  // Self-shadow: copies of the face and the hair into the shadow map, without textures.
  std::vector<std::string> shadows;
  for (const _sVertexBlendModel* m : model->getShadowMapModels()) {
    shadows.push_back(m->getShapeHeader()->getName());
    const _sSerial::_sState* state = m->getShapeHeader()->getShape(0)->state;
    EXPECT_STREQ(state->shaderName.getText(), "shadowMapW2");
    // Both ways a state can hold textures are empty, the embedded ones and the references.
    EXPECT_EQ(state->texture._size, 0);
    EXPECT_EQ(state->textureRef._size, 0);
  }
  // The order counts too: the face's copy first, then the hair's.
  EXPECT_EQ(shadows, (std::vector<std::string>{"chr_face_shadow", "chr_hair_shadow"}));
  // One clipper each around the head; the ground shadow at the node "Shadow", last.
  EXPECT_EQ(model->getShadowClippers().size(), 2u);
  ASSERT_NE(model->getShadowClipperBaseMatrix(), nullptr);
  // Row 1, column 3 is the y of the translation, so the clippers are centred at the height of the
  // head.
  EXPECT_FLOAT_EQ(model->getShadowClipperBaseMatrix()->m[1][3], mkcharacter::kHeadHeight);
  ASSERT_NE(model->getGroundShadowModel(), nullptr);
  EXPECT_EQ(model->getEntityModels().back().entity, model->getGroundShadowModel());
  // The shape comes from the scene's shared database, not from the character's own; the matrix
  // below is the node's by address, so the shadow goes where the node goes.
  EXPECT_EQ(model->getGroundShadowModel()->getShapeHeader(), scene->getSharedDatabase()->shapeHeader[0]);
  EXPECT_EQ(model->getGroundShadowModel()->getWorldMatrix(), &model->getTree()->getNodeByName("Shadow")->mtxWorld);
  // The first eye set and hand shapes are shown, the other eye set hidden.
  EXPECT_EQ(model->getEye(), 0u);
  EXPECT_FALSE(hidden(modelNamed(*model, "chr_eye0_L")));
  EXPECT_TRUE(hidden(modelNamed(*model, "chr_eye1_L")));
  EXPECT_EQ(model->getTail(), 0u);
}

TEST_F(CharacterModel, AFaceAndMouthShapeAreTheirExpressionNumber) {
  CharacterDesc desc;
  // Faces 0, 1 and 2 have textures then, which face 2 below needs.
  desc.texturePairs = 3;
  cRivalScene* scene = makeScene({desc});
  cRivalObject* a = scene->createRivalObject("Rookie", true);
  cRivalObject* b = scene->createRivalObject("Rookie", true);
  ASSERT_NE(a, nullptr);
  ASSERT_NE(b, nullptr);
  EXPECT_EQ(faceTextures(*a), (std::vector<std::string>{"chr_face_tex0", "chr_cheek_tex0"}));
  ASSERT_EQ(a->getReplaceTextures().size(), 2u);
  // Face 2 with mouth 3 is expression 2 * 7 + 3 = 17, the number given to the other model. The
  // second expression has no share at weight 1.
  a->setExpression(2, cRivalObject::SOUND_3, 0, cRivalObject::SOUND_0, 1.0f);
  b->setExpression(17, 0, 1.0f);
  const _sGeometry* faceA = a->getBlendTargets()[0].geometry;
  const _sGeometry* faceB = b->getBlendTargets()[0].geometry;
  // Target 17 mod 7 = 3 at full weight, and face 2's pair (replacement textures 4 and 5).
  EXPECT_EQ(meshOf(faceA), meshOf(faceB));
  EXPECT_EQ(meshOf(faceA), targetOf(faceBlender(*a), 3));
  EXPECT_EQ(faceTextures(*a), (std::vector<std::string>{"chr_face_tex2", "chr_cheek_tex2"}));
  EXPECT_EQ(faceTextures(*b), faceTextures(*a));
  // Each model has its own face: the other's expression does not reach it.
  b->setExpression(5, 0, 1.0f);
  EXPECT_EQ(meshOf(faceA), targetOf(faceBlender(*a), 3));
  EXPECT_EQ(meshOf(faceB), targetOf(faceBlender(*b), 5));
  EXPECT_EQ(faceTextures(*a), (std::vector<std::string>{"chr_face_tex2", "chr_cheek_tex2"}));
  EXPECT_EQ(faceTextures(*b), (std::vector<std::string>{"chr_face_tex0", "chr_cheek_tex0"}));
}

TEST_F(CharacterModel, AtHalfWeightTheTexturesComeFromTheSecondExpression) {
  CharacterDesc desc;
  desc.texturePairs = 3;
  cRivalObject* model = only(desc);
  ASSERT_NE(model, nullptr);
  struct Case {
    uint32_t a, b;
    float weight;
    const char* face;
  };
  // The face is the number divided by 7: 7 is face 1, 14 and 20 are face 2. The first expression's
  // textures are taken only above a weight of 0.5, so 7 and 14 give face 2 at 0.5 but face 1 at
  // 0.51. Textures are switched and never mixed, unlike the vertices.
  const Case cases[] = {{7, 14, 0.5f, "chr_face_tex2"}, {7, 14, 0.51f, "chr_face_tex1"}, {14, 7, 0.5f, "chr_face_tex1"},
                        {0, 20, 0.0f, "chr_face_tex2"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.a) + " " + std::to_string(c.b) + " " + std::to_string(c.weight));
    model->setExpression(c.a, c.b, c.weight);
    ASSERT_FALSE(faceTextures(*model).empty());
    EXPECT_EQ(faceTextures(*model)[0], c.face);
  }
  // The vertices mix: 1 at half weight with 2 is their mean.
  model->setExpression(1, 2, 0.5f);
  const std::vector<float> mixed = meshOf(model->getBlendTargets()[0].geometry);
  const std::vector<float> one = targetOf(faceBlender(*model), 1), two = targetOf(faceBlender(*model), 2);
  ASSERT_EQ(mixed.size(), one.size());
  // Compared with a small tolerance, as a weighted sum may round differently from the blender's
  // own; the full-weight tests ask for exact equality.
  for (size_t i = 0; i < mixed.size(); ++i) EXPECT_FLOAT_EQ(mixed[i], 0.5f * one[i] + 0.5f * two[i]) << i;
}

TEST_F(CharacterModel, AFaceBeyondTheTextureTableKeepsTheTextures) {
  cRivalObject* model = only(CharacterDesc{});  // two pairs: faces 0 and 1
  ASSERT_NE(model, nullptr);
  // Face n takes entries 2n and 2n + 1 of the table. Two pairs fill entries 0 to 3, so face 1
  // takes 2 and 3 and is the last one available.
  model->setExpression(7, 7, 1.0f);
  EXPECT_EQ(faceTextures(*model), (std::vector<std::string>{"chr_face_tex1", "chr_cheek_tex1"}));
  model->setExpression(14, 0, 1.0f);  // face 2: entries 4 and 5 are not in the table
  EXPECT_EQ(faceTextures(*model), (std::vector<std::string>{"chr_face_tex1", "chr_cheek_tex1"}));
  EXPECT_EQ(meshOf(model->getBlendTargets()[0].geometry), targetOf(faceBlender(*model), 0)) << "the shape still changes";
}

TEST_F(CharacterModel, TheFacesOutlineFollowsItsVertices) {
  cRivalObject* model = only(CharacterDesc{});
  ASSERT_NE(model, nullptr);
  ASSERT_EQ(model->getBlendEdges().size(), 1u);
  const cRivalObject::sBlendEdge& edge = model->getBlendEdges()[0];
  const cEdgeResource* edges = model->getResource()->getEdgeResource();
  const _sGeometry* fileGeometry = edges->getDisplayListByName("chr_face")->geometry;
  ASSERT_NE(edge.edge, fileGeometry) << "the model's own copy";
  const auto* file = static_cast<const _sSerial::cVertexEdge*>(fileGeometry->vertexArray->getBuffer());
  const auto* outline = static_cast<const _sSerial::cVertexEdge*>(edge.edge->vertexArray->getBuffer());
  // A copy of the first 88 floats of the resource's outline, taken before the expression changes,
  // for the comparison at the end.
  const std::vector<float> before(reinterpret_cast<const float*>(file), reinterpret_cast<const float*>(file) + 22 * 4);

  model->setExpression(6, 6, 1.0f);
  const std::vector<float> mesh = meshOf(edge.source);
  // One group for each quad of the outline. Group q lists groupSizes[q] mesh vertices in the index
  // array, straight after the previous group's, and the quad's corners are outline vertices 4q to
  // 4q + 3. With sizes 4 and 3, the first group reads indices 0 to 3 and the second 4 to 6.
  const cEdgeResource::sVertexIndexTable& table = *edge.table;
  ASSERT_GT(table.getGroupNumber(), 0u);
  size_t at = 0;
  bool moved = false;
  for (uint32_t q = 0; q < table.getGroupNumber(); ++q) {
    const uint32_t k = table.groupSizes[q];
    for (uint32_t corner = 0; corner < 4; ++corner) {
      const _sSerial::cVertexEdge& v = outline[4 * q + corner];
      const _sSerial::cVertexEdge& f = file[4 * q + corner];
      // Each corner holds the same vectors: first the positions of the group's k vertices, then
      // the normals of its first two. With k = 4, vectors 0 to 3 are positions, and 4 and 5 are
      // the normals of the first and second vertex. With k = 3 the normals are 3 and 4, and vector
      // 5 is not written.
      for (uint32_t i = 0; i < k + 2; ++i) {
        const uint16_t vertex = table.indices[at + (i < k ? i : i - k)];
        const float* want = &mesh[6 * vertex + (i < k ? 0 : 3)];
        ASSERT_EQ(v.vector[i].x, want[0]) << q << " " << i;
        ASSERT_EQ(v.vector[i].y, want[1]) << q << " " << i;
        ASSERT_EQ(v.vector[i].z, want[2]) << q << " " << i;
        // Shows that the expression really changed something; a mesh still at rest would match its
        // outline just as well.
        moved = moved || v.vector[i].y != f.vector[i].y;
      }
      // Vectors past the normals must keep the bytes they had in the file, 12 for three floats.
      for (uint32_t i = k + 2; i < 6; ++i) EXPECT_EQ(std::memcmp(&v.vector[i], &f.vector[i], 12), 0) << "vector " << i;
      EXPECT_EQ(std::memcmp(v.word, f.word, sizeof v.word), 0) << "the words stay the file's";
    }
    // Moves on only after the fourth corner, since all four read the same indices.
    at += k;
  }
  EXPECT_TRUE(moved) << "the chin dropped";
  // The shared outline of the edge resource is not touched.
  EXPECT_EQ(std::memcmp(before.data(), file, before.size() * sizeof(float)), 0);
}

TEST_F(CharacterModel, EyeSetsShowOneSetAndFallBackToSetZero) {
  cRivalObject* model = only(CharacterDesc{});
  ASSERT_NE(model, nullptr);
  ASSERT_TRUE(model->isAvailableEye(1));
  EXPECT_FALSE(model->isAvailableEye(5));
  ASSERT_EQ(model->getEyeModels().at(0).size(), 2u);
  model->setEye(1);
  EXPECT_EQ(model->getEye(), 1u);
  EXPECT_TRUE(hidden(modelNamed(*model, "chr_eye0_R")));
  EXPECT_FALSE(hidden(modelNamed(*model, "chr_eye1_R")));
  // The hide flag and the visible list are checked separately: setEye has to bring the list up to
  // date itself, as the test does not refresh it.
  EXPECT_FALSE(contains(model->getVisibleModels(), modelNamed(*model, "chr_eye0_R")));
  EXPECT_TRUE(contains(model->getVisibleModels(), modelNamed(*model, "chr_eye1_R")));
  // Set 5 does not exist, so the model goes back to set 0 rather than staying with set 1.
  model->setEye(5);
  EXPECT_EQ(model->getEye(), 0u);
  EXPECT_FALSE(hidden(modelNamed(*model, "chr_eye0_R")));
  EXPECT_TRUE(hidden(modelNamed(*model, "chr_eye1_L")));
  EXPECT_TRUE(contains(model->getVisibleModels(), modelNamed(*model, "chr_eye0_L")));
}

TEST_F(CharacterModel, WithoutEyeSetZeroAnUnknownEyeChangesNothing) {
  CharacterDesc desc;
  desc.eyeSets = {1, 2};
  cRivalObject* model = only(desc);
  ASSERT_NE(model, nullptr);
  EXPECT_EQ(model->getEye(), cRivalObject::kNoEye) << "no set 0 to start with";
  model->setEye(2);
  EXPECT_EQ(model->getEye(), 2u);
  // The fallback needs a set 0. Without one, the set on show stays, so the character is never left
  // without eyes by an unknown number.
  model->setEye(5);
  EXPECT_EQ(model->getEye(), 2u);
  EXPECT_FALSE(hidden(modelNamed(*model, "chr_eye2_L")));
  EXPECT_TRUE(hidden(modelNamed(*model, "chr_eye1_L")));
}

TEST_F(CharacterModel, AHandShapeHidesTheOtherShapesOfItsSideOnly) {
  CharacterDesc desc;
  // Leaves a gap at left shape 5 and adds a two-digit name, which must not be taken for shape 1 or
  // 2.
  desc.hands = {"_te_0R", "_te_1R", "_te_0L", "_te_1L", "_te_3L", "_te_12L"};
  cRivalObject* model = only(desc);
  ASSERT_NE(model, nullptr);
  using H = cRivalObject;
  const _sModel* right0 = modelNamed(*model, "chr_te_0R_hand");
  const _sModel* right1 = modelNamed(*model, "chr_te_1R_hand");
  const _sModel* left0 = modelNamed(*model, "chr_te_0L_hand");
  const _sModel* left1 = modelNamed(*model, "chr_te_1L_hand");
  const _sModel* left3 = modelNamed(*model, "chr_te_3L_hand");
  const _sModel* twelve = modelNamed(*model, "chr_te_12L_hand");
  // Shape 0 of each side to start with.
  EXPECT_FALSE(hidden(right0));
  EXPECT_TRUE(hidden(right1));
  EXPECT_FALSE(hidden(left0));
  EXPECT_TRUE(hidden(left1));
  EXPECT_TRUE(hidden(left3));
  EXPECT_EQ(model->getHand(H::HAND_SIDE_LEFT), H::HAND_SHAPE_0);

  model->setHand(H::HAND_SIDE_LEFT, H::HAND_SHAPE_3);
  EXPECT_EQ(model->getHand(H::HAND_SIDE_LEFT), H::HAND_SHAPE_3);
  EXPECT_TRUE(hidden(left0));
  EXPECT_TRUE(hidden(left1));
  EXPECT_FALSE(hidden(left3));
  EXPECT_FALSE(hidden(right0)) << "the right hand stays";
  EXPECT_TRUE(hidden(right1));
  EXPECT_EQ(model->getHand(H::HAND_SIDE_RIGHT), H::HAND_SHAPE_0);
  EXPECT_TRUE(contains(model->getVisibleModels(), left3));
  EXPECT_FALSE(contains(model->getVisibleModels(), left0));
  // A shape that does not exist changes nothing; shape numbers of 10 and more are no hands.
  model->setHand(H::HAND_SIDE_LEFT, H::HAND_SHAPE_5);
  EXPECT_EQ(model->getHand(H::HAND_SIDE_LEFT), H::HAND_SHAPE_3);
  EXPECT_FALSE(model->isAvailableHand(H::HAND_SIDE_LEFT, H::HAND_SHAPE_5));
  EXPECT_TRUE(model->isAvailableHand(H::HAND_SIDE_RIGHT, H::HAND_SHAPE_1));
  for (uint32_t s = 0; s < H::HAND_SHAPE_MAX; ++s) {
    // Goes through every left shape to show that the two-digit model was filed under none of them;
    // were it a hand, setHand would have hidden it.
    EXPECT_NE(model->getHandModel(H::HAND_SIDE_LEFT, static_cast<H::HAND_SHAPE_ID>(s)).entity, twelve);
  }
  EXPECT_FALSE(hidden(twelve)) << "not a hand shape: left as it is";

  struct Name {
    const char* name;
    bool hand;
    H::HAND_SIDE_ID side;
    uint32_t shape;
  };
  // The rule these names pin down: "_te_" and then exactly one digit, the shape. A capital R after
  // the digit means the right side, and anything else, a small r or the end of the name included,
  // means the left. Text after the letter is ignored. Two digits, no digit or no "_te_" make it no
  // hand.
  const Name names[] = {{"a_te_0R", true, H::HAND_SIDE_RIGHT, 0}, {"a_te_9Lx", true, H::HAND_SIDE_LEFT, 9},
                        {"a_te_2r", true, H::HAND_SIDE_LEFT, 2},  {"a_te_4", true, H::HAND_SIDE_LEFT, 4},
                        {"a_te_10R", false, H::HAND_SIDE_RIGHT, 0}, {"a_te_R", false, H::HAND_SIDE_RIGHT, 0},
                        {"hand_0R", false, H::HAND_SIDE_RIGHT, 0}};
  for (const Name& n : names) {
    SCOPED_TRACE(n.name);
    // Both start at their out-of-range values, so a call that returned true without setting them
    // would fail the comparisons below.
    H::HAND_SIDE_ID side = H::HAND_SIDE_MAX;
    H::HAND_SHAPE_ID shape = H::HAND_SHAPE_MAX;
    ASSERT_EQ(H::getHandModelInfo(n.name, side, shape), n.hand);
    if (!n.hand) continue;
    EXPECT_EQ(side, n.side);
    EXPECT_EQ(shape, n.shape);
  }
}

TEST_F(CharacterModel, TailsShowOneAtATime) {
  CharacterDesc desc;
  // Given out of order, to tell the smallest number from the first one listed.
  desc.tails = {7, 2};
  cRivalObject* model = only(desc);
  ASSERT_NE(model, nullptr);
  ASSERT_EQ(model->getTailMap().size(), 2u);
  EXPECT_EQ(model->getTail(), 2u) << "the smallest to start with";
  model->setTail(7);
  EXPECT_EQ(model->getTail(), 7u);
  EXPECT_TRUE(hidden(model->getTailMap().at(2)));
  EXPECT_FALSE(contains(model->getVisibleModels(), model->getTailMap().at(2)));
  EXPECT_TRUE(contains(model->getVisibleModels(), model->getTailMap().at(7)));
  // There is no tail 5, so tail 7 stays on show.
  model->setTail(5);
  EXPECT_EQ(model->getTail(), 7u);
  // Without tails there is none to show.
  desc.tails = {};
  desc.name = "Tailless";
  cRivalObject* plain = only(desc);
  ASSERT_NE(plain, nullptr);
  EXPECT_EQ(plain->getTail(), cRivalObject::kNoTail);
}

TEST_F(CharacterModel, MistedGlassesAreOpaqueAndClearedOnesFaint) {
  cRivalObject* model = only(CharacterDesc{});
  ASSERT_NE(model, nullptr);
  ASSERT_EQ(model->getLensStates().size(), 1u);
  // The pointer is kept through all the changes below: the setters write the opacity into this
  // same state.
  const _sSerial::_sState* lens = model->getLensStates()[0];
  EXPECT_STREQ(lens->getName(), "chr_glasses_lens");
  // The file's material has opacity 128; the model's clone starts at the cleared value instead.
  EXPECT_EQ(lens->opacity, 30);
  EXPECT_EQ(model->getLensOpacity(), 30);
  EXPECT_FALSE(model->isEnableMistLens());
  model->setEnableMistLens(true);
  EXPECT_EQ(lens->opacity, 255);
  EXPECT_EQ(model->getLensOpacity(), cRivalObject::s_ucLensOpacityMisted);
  EXPECT_TRUE(model->isEnableMistLens());
  model->setLensOpacity(77);
  EXPECT_EQ(lens->opacity, 77);
  EXPECT_TRUE(model->isEnableMistLens()) << "the flag stays";
  // Clearing the mist sets the fixed cleared value of 30; it does not bring back the 77 set by
  // hand.
  model->setEnableMistLens(false);
  EXPECT_EQ(lens->opacity, 30);
  EXPECT_EQ(model->getLensOpacity(), cRivalObject::s_ucLensOpacityCleared);
  // The shared material keeps its own opacity.
  EXPECT_EQ(model->getResource()->getSceneDatabase()->getStateByName("chr_glasses_lens")->opacity, 128);
  // A frame and no lens: nothing to mist.
  CharacterDesc frame;
  frame.name = "Frame";
  frame.lens = false;
  cRivalObject* plain = only(frame);
  ASSERT_NE(plain, nullptr);
  EXPECT_TRUE(plain->getLensStates().empty());
  // What puts the glasses into group 8193 is their lens, not their name: a bare frame is sorted
  // with the other entities.
  EXPECT_EQ(modelNamed(*plain, "chr_glasses")->getSortGroup(), 8201);
}

TEST_F(CharacterModel, TheDrawSwitchesDecideTheVisibleModels) {
  cRivalObject* model = only(CharacterDesc{});
  ASSERT_NE(model, nullptr);
  _sModel* face = modelNamed(*model, "chr_face");
  _sModel* faceEdge = nullptr;
  std::vector<_sModel*> edges;
  for (const cRivalObject::sEdgedModel& e : model->getEntityModels()) {
    if (e.edge != nullptr) edges.push_back(e.edge);
    if (e.entity == face) faceEdge = e.edge;
  }
  ASSERT_NE(faceEdge, nullptr);
  for (_sModel* e : edges) EXPECT_TRUE(contains(model->getVisibleModels(), e));
  model->setEnableDrawEdge(false);
  EXPECT_FALSE(model->isEnableDrawEdge());
  for (_sModel* e : edges) EXPECT_FALSE(contains(model->getVisibleModels(), e));
  EXPECT_TRUE(contains(model->getVisibleModels(), face));
  model->setEnableDrawEdge(true);
  model->setEnableDrawEntity(false);
  // The whole list is compared, so the outlines must come in the order of their entities, and
  // nothing else may be left, the ground shadow included.
  EXPECT_EQ(model->getVisibleModels(), edges) << "only the outlines";
  model->setEnableDrawEntity(true);
  // A hidden entity takes its outline with it.
  face->enableHide(true);
  // The flag was set on the face directly, past the character's own setters, so the list of
  // visible models has to be rebuilt by hand.
  model->refreshVisibleModelArray();
  EXPECT_FALSE(contains(model->getVisibleModels(), face));
  EXPECT_FALSE(contains(model->getVisibleModels(), faceEdge));
  face->enableHide(false);
  model->refreshVisibleModelArray();
  // Drawing queues what is visible; an invisible model queues nothing.
  clearQueues();
  model->draw(kMain, 0, 1, 0, 0.6f);
  EXPECT_TRUE(contains(queuedModels(kMain), faceEdge));
  EXPECT_TRUE(contains(queuedModels(kMain), model->getGroundShadowModel()));
  EXPECT_FALSE(contains(queuedModels(kMain), modelNamed(*model, "chr_eye1_L")));
  model->setEnableVisible(false);
  clearQueues();
  model->draw(kMain, 0, 1, 0, 0.6f);
  EXPECT_TRUE(queuedModels(kMain).empty());
  EXPECT_TRUE(queuedModels(kShadow).empty());
  EXPECT_TRUE(clippersOf(cRenderer::kSHADOW_CLIPPER_ID_CHARACTER).empty());
}

TEST_F(CharacterModel, TheSelfShadowGoesToTheCharacterShadowManagerAndClipperChannel) {
  cRivalObject* model = only(CharacterDesc{});
  ASSERT_NE(model, nullptr);
  clearQueues();
  model->draw(kMain, 0, 1, 0, 0.6f);
  // Copied into a vector of the base pointer type so that it can be compared with the queue as a
  // whole: the same models, in the same order, none twice.
  std::vector<_sModel*> shadows(model->getShadowMapModels().begin(), model->getShadowMapModels().end());
  EXPECT_EQ(queuedModels(kShadow), shadows);
  EXPECT_EQ(clippersOf(cRenderer::kSHADOW_CLIPPER_ID_CHARACTER), model->getShadowClippers());
  EXPECT_TRUE(clippersOf(cRenderer::kSHADOW_CLIPPER_ID_0).empty());
  // The clipper matrix: the head's turned by -pi/2 about y, then pi about x.
  const _sSerial::_sMatrix34& head = *model->getShadowClipperBaseMatrix();
  const _sSerial::_sMatrix34& clip = model->getClipperMatrix();
  for (int r = 0; r < 3; ++r) {
    // The product of the two turns, column by column: the head's third column comes first, the
    // second is negated, and the first comes last. For an unturned head the rows are (0, 0, 1),
    // (0, -1, 0) and (1, 0, 0). The sines and cosines leave a rounding error, but the translation
    // is not touched by the turns and is compared exactly.
    EXPECT_NEAR(clip.m[r][0], head.m[r][2], 1e-6f);
    EXPECT_NEAR(clip.m[r][1], -head.m[r][1], 1e-6f);
    EXPECT_NEAR(clip.m[r][2], head.m[r][0], 1e-6f);
    EXPECT_EQ(clip.m[r][3], head.m[r][3]);
  }
  // The switch takes away the shadow copies and the clippers together; the character itself is
  // still queued.
  model->setEnableDrawShadow(false);
  clearQueues();
  model->draw(kMain, 0, 1, 0, 0.6f);
  EXPECT_TRUE(queuedModels(kShadow).empty());
  EXPECT_TRUE(clippersOf(cRenderer::kSHADOW_CLIPPER_ID_CHARACTER).empty());
  EXPECT_FALSE(queuedModels(kMain).empty());
}

TEST_F(CharacterModel, TheDefaultModifierGivesEveryOutlineTheSameTransparency) {
  cRivalObject* model = only(CharacterDesc{});
  ASSERT_NE(model, nullptr);
  // Near, far and off to the side, so that any influence of the distance would show. With 0 as the
  // scale the last argument, 0.6, is all that remains for every outline.
  const _sSerial::_sVector3d eyes[] = {{0, 1.5f, 3}, {0, 1.5f, 40}, {2, 0.2f, 1.2f}, {0, 1.5f, 0.6f}};
  for (const _sSerial::_sVector3d& eye : eyes) {
    SCOPED_TRACE(eye.z);
    lookFrom(eye);
    model->draw(kMain, 0.0f, 1.0f, 0.0f, 0.6f);
    for (const cRivalObject::sEdgedModel& e : model->getEntityModels()) {
      if (e.edge != nullptr) {
        EXPECT_FLOAT_EQ(e.edge->getTransparency(), 0.6f);
      }
    }
  }
  // With a scale the distance counts: nearer is more opaque.
  float t[2];
  for (int i = 0; i < 2; ++i) {
    lookFrom({0, 1.0f, i == 0 ? 3.0f : 12.0f});
    model->draw(kMain, 0.0f, 1.0f, 1.0f, 0.0f);
    // No transparency is negative, so a model without outlines would fail the checks after the
    // loop instead of comparing unset values.
    t[i] = -1.0f;
    for (const cRivalObject::sEdgedModel& e : model->getEntityModels()) {
      if (e.edge != nullptr) t[i] = e.edge->getTransparency();
    }
  }
  // The far value has to stay above 0; two values both cut off at 0 could not be put in order.
  EXPECT_GT(t[1], 0.0f);
  EXPECT_GT(t[0], t[1]);
}

TEST_F(CharacterModel, ABlendListIsBlendedOverTheVerticesItsPrimitivesCover) {
  CharacterDesc desc;
  desc.faceStacks = 21;
  desc.faceSlices = 24;  // 482 vertices
  writeCharacters({desc});
  // Loaded here without a scene, so that the display list can be altered before initialize reads
  // it. The resource is declared before the model and so outlives it.
  cRivalObject::cResource resource;
  resource.initialize(bodyPath("Rookie").c_str(), edgePath("Rookie").c_str());
  ASSERT_NE(resource.getSceneDatabase(), nullptr);
  _sSerial::_sDisplayList* list = resource.getSceneDatabase()->getDisplayListByName("chr_face");
  ASSERT_NE(list, nullptr);
  ASSERT_EQ(list->geometry->vertexNumber, 482u);
  // Two overlapping primitives, the later one starting lower. The blended range runs from the
  // smallest start to the largest end, both included: 120 to 480, which is 480 - 120 + 1 = 361
  // vertices.
  list->createPrimitiveList(2);
  list->primitiveList[0]->startNumber = 200;
  list->primitiveList[0]->endNumber = 480;
  list->primitiveList[1]->startNumber = 120;
  list->primitiveList[1]->endNumber = 300;
  cRivalObject model;
  model.initialize("Rookie", &resource, nullptr);
  ASSERT_EQ(model.getBlendTargets().size(), 1u);
  EXPECT_EQ(model.getBlendTargets()[0].first, 120u);
  EXPECT_EQ(model.getBlendTargets()[0].count, 361u);
  // Only that range changes.
  model.setExpression(6, 6, 1.0f);
  const std::vector<float> face = meshOf(model.getBlendTargets()[0].geometry);
  const std::vector<float> base = targetOf(*resource.getBlender("chr_face"), 0);
  const std::vector<float> six = targetOf(*resource.getBlender("chr_face"), 6);
  for (uint32_t v = 0; v < 482; ++v) {
    // Vertices 0 to 119 and 481 keep the shape of target 0, and the rest take target 6.
    const std::vector<float>& want = v >= 120 && v <= 480 ? six : base;
    for (int i = 0; i < 6; ++i) ASSERT_EQ(face[6 * v + i], want[6 * v + i]) << v;
  }
  // Vertex 481 lies just past the range, and index 1 is its y. Target 6 does move it, so its
  // unchanged place shows that the range was kept.
  EXPECT_NE(six[6 * 481 + 1], face[6 * 481 + 1]) << "the last vertex (the chin) would have moved";
  model.destroy();
  EXPECT_TRUE(model.getBlendTargets().empty());
  EXPECT_EQ(model.getTree(), nullptr);
  EXPECT_EQ(model.getResource(), nullptr);
}

TEST_F(CharacterModel, DataBeyondItsLimitsIsSkipped) {
  writeCharacters({CharacterDesc{}});
  cRivalObject::cResource resource;
  resource.initialize(bodyPath("Rookie").c_str(), edgePath("Rookie").c_str());
  _sSerial::_sSceneDatabase* db = resource.getSceneDatabase();
  ASSERT_NE(db, nullptr);
  // A hair whose name leaves no room for "_shadow"; an eye set named without "_EX".
  const std::string longHair = "chr_hair" + std::string(119, 'x');
  db->getShapeHeaderByName("chr_hair")->setName(longHair.c_str());
  db->getBoneByName("eye_EX1")->setName("eye_1");
  cRivalObject model;
  model.initialize("Rookie", &resource, nullptr);
  std::vector<std::string> shadows;
  for (const _sVertexBlendModel* m : model.getShadowMapModels()) shadows.push_back(m->getShapeHeader()->getName());
  EXPECT_EQ(shadows, std::vector<std::string>{"chr_face_shadow"});
  // The copy that casts the shadow and the clipper that receives it are made independently: the
  // hair loses its copy and keeps its clipper.
  EXPECT_EQ(model.getShadowClippers().size(), 2u) << "the hair still shadows the face";
  EXPECT_TRUE(model.isAvailableEye(0));
  EXPECT_EQ(model.getEyeModels().size(), 1u);
  EXPECT_EQ(model.getGroundShadowModel(), nullptr) << "no ground shadow header given";
  // Destroying the model leaves the resource alone, so the same model can be initialized again
  // from the same, still altered, database.
  model.destroy();
  // One character shorter: 120 characters and "_shadow" fit.
  db->getShapeHeaderByName(longHair.c_str())->setName(("chr_hair" + std::string(112, 'x')).c_str());
  model.initialize("Rookie", &resource, nullptr);
  EXPECT_EQ(model.getShadowMapModels().size(), 2u);
}

TEST_F(CharacterModel, AnOutlineTableReachingPastItsMeshKeepsTheStaticOutline) {
  writeCharacters({CharacterDesc{}});
  // The face table's first index made to point past the face's vertices.
  Bytes edge = character_test::readFile(edgePath("Rookie").substr(2));
  // Reads the file while it is still unchanged, to learn how many groups and indices the face's
  // table has.
  cEdgeResource probe;
  ASSERT_TRUE(probe.deserialize(edgePath("Rookie").c_str(), nullptr, nullptr));
  const cEdgeResource::sVertexIndexTable* table = probe.getVertexIndexTableByName("chr_face");
  ASSERT_NE(table, nullptr);
  // Counted back from the end of the file: 4 bytes, then 4 for each group and 2 for each index.
  // With 10 groups and 40 indices that is 4 + 40 + 80 = 124 bytes before the end. It holds only
  // while the face's table is the last one in the file.
  const size_t firstIndex = edge.size() - 4 - 4 * table->getGroupNumber() - 2 * table->getIndexNumber();
  // Low byte first this is 0x7FFF, index 32767, still a valid 16-bit number but far past the
  // face's vertices.
  edge[firstIndex] = 0xFF;
  edge[firstIndex + 1] = 0x7F;
  ASSERT_TRUE(character_test::writeFile(edgePath("Rookie").substr(2), edge));
  cRivalObject::cResource resource;
  resource.initialize(bodyPath("Rookie").c_str(), edgePath("Rookie").c_str());
  // Loading accepts the index, since the edge file alone does not say how many vertices the mesh
  // has. The comparison with the mesh falls to the model's initialize.
  ASSERT_EQ(resource.getEdgeResource()->getDisplayListNumber(), 3u) << "the file itself is sound";
  cRivalObject model;
  model.initialize("Rookie", &resource, nullptr);
  EXPECT_TRUE(model.getBlendEdges().empty());
  const _sModel* face = modelNamed(model, "chr_face");
  const _sModel* faceEdge = nullptr;
  for (const cRivalObject::sEdgedModel& e : model.getEntityModels()) {
    if (e.entity == face) faceEdge = e.edge;
  }
  ASSERT_NE(faceEdge, nullptr) << "the face keeps an outline";
  // The resource's own display list by address: without a table to follow, the model makes no copy
  // and shows the outline as it is in the file.
  EXPECT_EQ(faceEdge->getShapeHeader()->getShape(0)->displayList,
            resource.getEdgeResource()->getDisplayListByName("chr_face"));
  model.setExpression(6, 6, 1.0f);  // no outline to refresh, the face still blends
  EXPECT_EQ(meshOf(model.getBlendTargets()[0].geometry), targetOf(*resource.getBlender("chr_face"), 6));
}

}  // namespace
