// The car combiners on the tests' Mesa with the renderer set up whole. An in-test car of three
// parts made from the tool's quad (two opaque quads of one material placed by their own world
// matrices, one transparent quad) is drawn part by part and then as its combined object: the
// pictures agree inside the quads and differ on at most a sliver of edge pixels. The combined
// database's shapes, buffers and strips are read back, and the shadow copy's strip too.
#include <gtest/gtest.h>

#include <GL/gl.h>

#include <cmath>
#include <cstdlib>
#include <memory>
#include <vector>

#include "engine/database/common/zirn_Scene_database.h"
#include "engine/database/opengl/zirn_display_list_gl.h"
#include "engine/database/opengl/zirn_geometry_gl.h"
#include "engine/database/opengl/zirn_primitive_list_gl.h"
#include "engine/database/zirn_shapde_header.h"
#include "engine/database/zirn_shape.h"
#include "engine/database/zirn_state.h"
#include "engine/database/zirn_vertex_array.h"
#include "engine/scene/zirn_model.h"
#include "game/carmodel/CarObjectCombiner.h"
#include "game/carmodel/ShadowCarObjectCombiner.h"
#include "game/carmodel/TextureCombiner.h"
#include "game/renderer/CarObject.h"
#include "game/renderer/ShadowingObject.h"
#include "game/tests/carmodel/CarFrameFixture.h"
#include "tools/mkscenedb/SceneDatabaseMaker.h"

namespace {

struct PartPlacement {
  float x, y, scale, angle;
  unsigned char fill;      // the material's fill type
  const char* material;    // the material's name
  const char* shapeName;
};

class CarObjectCombinerGLTest : public carmodel_test::CarFrameFixture {
protected:

  void TearDown() override {
    combiner_.reset();
    shadow_.reset();
    for (auto& part : parts_) part->destroy();
    parts_.clear();
    // The loaded databases go with the scene's termination.
    databases_.clear();
    RendererFixture::TearDown();
  }

  // One part object from the quad with its own material name, fill and shape name, placed by
  // a world matrix the test keeps (as a render node's would be).
  cCarObject* addPart(const PartPlacement& placement) {
    _sSerial::_sSceneDatabase* made = mkscenedb::makeQuad(false);
    made->getState(0)->setName(placement.material);
    made->getState(0)->fillType = placement.fill;
    made->getState(0)->cullMode = 0;
    made->getShapeHeader(0)->getShape(0)->setName(placement.shapeName);
    made->getShapeHeader(0)->BBoxCenter = {0, 0, 0};
    made->getShapeHeader(0)->BBoxSize = {1, 1, 0};
    if (lists_) {
      // The quad's strip 0 1 2 3 as the list of its two triangles, each faced as in the strip.
      _sSerial::_sDisplayList* list = made->getDisplayList(0);
      const uint16_t triangles[] = {0, 1, 2, 2, 1, 3};
      list->index.setArraySize(6);
      for (int i = 0; i < 6; ++i) list->index._pData[i] = triangles[i];
      _sSerial::_sPrimitiveList* run = list->primitiveList[0];
      run->primitiveType = _sSerial::_sPrimitiveList::kPRIMITIVETYPE_TRIANGLES;
      run->primitiveNumber = 2;
      run->indexNumber = 6;
    }
    images_.push_back(scenedb_test::image(made));
    made->unlink();
    _sSerial::_sSceneDatabase* db = scenedb_test::load(images_.back());
    EXPECT_NE(db, nullptr);
    databases_.push_back(db);
    auto matrix = std::make_unique<_sSerial::_sMatrix34>(_sSerial::_sMatrix34::unit);
    const float c = std::cos(placement.angle) * placement.scale, s = std::sin(placement.angle) * placement.scale;
    matrix->m[0][0] = c;
    matrix->m[0][1] = -s;
    matrix->m[1][0] = s;
    matrix->m[1][1] = c;
    matrix->m[2][2] = placement.scale;
    matrix->m[0][3] = placement.x;
    matrix->m[1][3] = placement.y;
    auto part = std::make_unique<cCarObject>();
    EXPECT_TRUE(part->load(db, nullptr));
    part->entryWorldMatrix(matrix.get());
    matrices_.push_back(std::move(matrix));
    parts_.push_back(std::move(part));
    return parts_.back().get();
  }

  // One source per current header of every part, as the car model feeds its combiners.
  void feed(iCarObjectCombiner& combiner) {
    combiner.initialize();
    for (auto& part : parts_) {
      for (_sModel* model : part->getModels()) {
        iCarObjectCombiner::sSource source;
        source.pShapeHeader = model->getShapeHeader();
        source.ulFirst = 0;
        source.ulCount = static_cast<uint32_t>(source.pShapeHeader->getShapeNumber());
        source.pOwnerMatrix = part->getWorldMatrixPtr();
        source.usSortGroup = part->getSortGroup();
        combiner.sources.push_back(source);
      }
    }
  }

  void buildCar() {
    addPart({-0.45f, 0.1f, 0.7f, 0.3f, 0, "body", "body_left"});
    addPart({0.45f, -0.1f, 0.6f, -0.2f, 0, "body", "body_right"});
    addPart({0.0f, 0.35f, 0.4f, 0.0f, 2, "glass", "glass_top"});
  }

  std::vector<uint8_t> partsFrame() {
    return frame([&] {
      for (auto& part : parts_) part->draw();
    });
  }

  std::vector<scenedb_test::Bytes> images_;
  std::vector<_sSerial::_sSceneDatabase*> databases_;
  std::vector<std::unique_ptr<_sSerial::_sMatrix34>> matrices_;
  std::vector<std::unique_ptr<cCarObject>> parts_;
  std::unique_ptr<cCarObjectCombiner> combiner_ = std::make_unique<cCarObjectCombiner>();
  std::unique_ptr<cShadowCarObjectCombiner> shadow_ = std::make_unique<cShadowCarObjectCombiner>();
  bool lists_ = false;  // addPart makes its quad a triangle list
};

TEST_F(CarObjectCombinerGLTest, CombinedCarDrawsLikeItsParts) {
  buildCar();
  const std::vector<uint8_t> empty = frame([] {});
  const std::vector<uint8_t> byParts = partsFrame();
  feed(*combiner_);
  ASSERT_TRUE(combiner_->combine(nullptr, nullptr));
  ASSERT_NE(combiner_->pCombinedObject, nullptr);
  const std::vector<uint8_t> combined = frame([&] { combiner_->pCombinedObject->draw(); });
  const size_t pixels = byParts.size() / 4;
  const size_t covered = differing(empty, byParts, 8);
  EXPECT_GT(covered, pixels / 20) << "the parts cover a good part of the view";
  EXPECT_LT(differing(byParts, combined, 8), pixels / 100) << "only silhouette pixels may differ";
  EXPECT_GT(differing(empty, combined, 8), covered * 9 / 10);
}

TEST_F(CarObjectCombinerGLTest, CombinedCarDrawsFromTheAtlasLikeItsParts) {
  buildCar();
  // The parts' shapes into one atlas (their textures share one image: one piece), the parts
  // retargeted; the combined strips' UVs rewritten for the same piece.
  cTextureCombiner atlas;
  for (auto& part : parts_) {
    for (_sModel* model : part->getModels()) {
      _sSerial::_sShapeHeader* header = model->getShapeHeader();
      for (int32_t i = 0; i < header->getShapeNumber(); ++i) atlas.appendShape(header->getShape(i));
    }
  }
  atlas.combine(960, 728, 2);
  ASSERT_FALSE(atlas.getPieces().empty());
  ASSERT_TRUE(atlas.getPieces()[0]->bPlaced);
  const std::vector<uint8_t> empty = frame([] {});
  const std::vector<uint8_t> byParts = partsFrame();
  feed(*combiner_);
  ASSERT_TRUE(combiner_->combine(nullptr, &atlas));
  const std::vector<uint8_t> combined = frame([&] { combiner_->pCombinedObject->draw(); });
  const size_t pixels = byParts.size() / 4;
  EXPECT_GT(differing(empty, byParts, 8), pixels / 20);
  EXPECT_LT(differing(byParts, combined, 8), pixels / 100) << "both draw the piece of the atlas";
  // Without the UV step the combined strips would sample the atlas's corner instead.
  combiner_->destroy();
  feed(*combiner_);
  ASSERT_TRUE(combiner_->combine(nullptr, nullptr));
  const std::vector<uint8_t> unconverted = frame([&] { combiner_->pCombinedObject->draw(); });
  EXPECT_GT(differing(byParts, unconverted, 8), pixels / 100);
  combiner_->destroy();
  atlas.split();
  atlas.destroy();
}

// The combined primitive is of the type the group's first source draws: the car of strip parts
// combines into strips, the same car of list parts into lists, and both draw the same pixels.
TEST_F(CarObjectCombinerGLTest, ListPartsCombineIntoListsThatDrawLikeTheStrips) {
  std::vector<uint8_t> frames[2];
  for (int k = 0; k < 2; ++k) {
    SCOPED_TRACE(k == 0 ? "strips" : "lists");
    lists_ = k == 1;
    combiner_->destroy();
    for (auto& part : parts_) part->destroy();
    parts_.clear();
    buildCar();
    feed(*combiner_);
    ASSERT_TRUE(combiner_->combine(nullptr, nullptr));
    ASSERT_EQ(combiner_->getOpaqueShapes().size(), 1u);
    ASSERT_EQ(combiner_->getTransparentShapes().size(), 1u);
    const unsigned long type = lists_ ? _sSerial::_sPrimitiveList::kPRIMITIVETYPE_TRIANGLES
                                      : _sSerial::_sPrimitiveList::kPRIMITIVETYPE_TRIANGLESTRIP;
    const _sSerial::_sPrimitiveList* body = combiner_->getOpaqueShapes()[0]->displayList->primitiveList[0];
    EXPECT_EQ(body->primitiveType, type);
    EXPECT_EQ(body->indexNumber, lists_ ? 12u : 10u) << "two quads' triangles, or their chained strip";
    EXPECT_EQ(body->primitiveNumber, lists_ ? 4u : 8u);
    EXPECT_EQ(combiner_->getTransparentShapes()[0]->displayList->primitiveList[0]->primitiveType, type);
    frames[k] = frame([&] { combiner_->pCombinedObject->draw(); });
  }
  const std::vector<uint8_t> empty = frame([] {});
  const size_t pixels = frames[0].size() / 4;
  EXPECT_GT(differing(empty, frames[0], 8), pixels / 20) << "the car covers a good part of the view";
  EXPECT_EQ(differing(frames[0], frames[1], 8), 0u) << "the lists draw the strips' triangles";
}

TEST_F(CarObjectCombinerGLTest, OneMaterialMergesIntoOneStripInCarSpace) {
  buildCar();
  feed(*combiner_);
  ASSERT_TRUE(combiner_->combine(nullptr, nullptr));
  ASSERT_EQ(combiner_->getOpaqueShapes().size(), 1u);
  ASSERT_EQ(combiner_->getTransparentShapes().size(), 1u);
  const _sSerial::_sShape* body = combiner_->getOpaqueShapes()[0];
  EXPECT_STREQ(body->getName(), "combined_body");
  EXPECT_STREQ(combiner_->getTransparentShapes()[0]->getName(), "glass_top");
  // One geometry of the quads' format holds all 12 vertices; the shared list all indices:
  // 4 + 2 + 4 for the two bodies' strips, then the glass's own 4.
  ASSERT_EQ(combiner_->getGeometries().size(), 1u);
  EXPECT_EQ(combiner_->getGeometries()[0]->vertexNumber, 12u);
  EXPECT_EQ(combiner_->getGeometries()[0]->vertexDesc, 0x21u);
  const _sSerial::_sDisplayList* shared = combiner_->getSharedIndexList();
  ASSERT_NE(shared, nullptr);
  const _sSerial::_sPrimitiveList* run = body->displayList->primitiveList[0];
  EXPECT_EQ(body->displayList->displayListRef, shared);
  EXPECT_EQ(run->indexStart, 0u);
  EXPECT_EQ(run->indexNumber, 10u);
  EXPECT_EQ(run->primitiveNumber, 8u);
  EXPECT_EQ(run->startNumber, 0u);
  EXPECT_EQ(run->endNumber, 7u);
  const _sSerial::_sPrimitiveList* glass = combiner_->getTransparentShapes()[0]->displayList->primitiveList[0];
  EXPECT_EQ(glass->indexStart, 10u);
  EXPECT_EQ(glass->startNumber, 8u);
  EXPECT_EQ(glass->endNumber, 11u);
  // The database: both materials, one header over both shapes, opaque first.
  const _sSerial::_sSceneDatabase* db = combiner_->getCombinedDatabase();
  ASSERT_NE(db, nullptr);
  EXPECT_EQ(db->getStateNumber(), 2);
  ASSERT_EQ(db->getShapeHeaderNumber(), 1);
  const _sSerial::_sShapeHeader* header = db->getShapeHeader(0);
  ASSERT_EQ(header->getShapeNumber(), 2);
  EXPECT_STREQ(header->getShape(0)->getName(), "combined_body");
  EXPECT_STREQ(header->getShape(0)->state->getName(), "body");
  EXPECT_STREQ(header->getShape(1)->getName(), "glass_top");
  // The sources' materials keep their culling (the quads' own 0; the strips keep each
  // triangle's facing).
  for (int32_t i = 0; i < db->getStateNumber(); ++i) EXPECT_EQ(db->getState(i)->cullMode, 0);
  // The box holds every part's placed corners: the left quad reaches past x = -0.7.
  EXPECT_LT(header->BBoxCenter.x - header->BBoxSize.x / 2, -0.7f);
  EXPECT_GT(header->BBoxCenter.x + header->BBoxSize.x / 2, 0.7f);
  // The vertex data is released once uploaded.
  EXPECT_EQ(combiner_->getGeometries()[0]->vertexArray->getVertexNumber(), 0u);
  EXPECT_NE(combiner_->getGeometries()[0]->getVertexBufferObjectID(), 0u);
}

TEST_F(CarObjectCombinerGLTest, CombiningAgainFreesTheFirstResultAndNothingLeftGivesFalse) {
  buildCar();
  feed(*combiner_);
  ASSERT_TRUE(combiner_->combine(nullptr, nullptr));
  ASSERT_TRUE(combiner_->combine(nullptr, nullptr));
  EXPECT_EQ(combiner_->getOpaqueShapes().size(), 1u);
  EXPECT_EQ(combiner_->getGeometries().size(), 1u);
  // Sources without shapes: false, the earlier result gone.
  combiner_->initialize();
  EXPECT_FALSE(combiner_->combine(nullptr, nullptr));
  EXPECT_EQ(combiner_->pCombinedObject, nullptr);
  EXPECT_EQ(combiner_->getCombinedDatabase(), nullptr);
  EXPECT_TRUE(combiner_->getGeometries().empty());
  // A shape whose primitive names vertices its geometry lacks is left out: with it alone
  // nothing is left, and combine builds nothing.
  feed(*combiner_);
  combiner_->sources.resize(1);
  _sSerial::_sShape* shape = combiner_->sources[0].pShapeHeader->getShape(0);
  shape->displayList->primitiveList[0]->endNumber = 400;
  EXPECT_FALSE(combiner_->combine(nullptr, nullptr));
  EXPECT_EQ(combiner_->pCombinedObject, nullptr);
  EXPECT_TRUE(combiner_->getOpaqueShapes().empty());
}

// Sources over in-memory quads grown to n vertices in one strip, one material name each.
class CarObjectCombinerLimitGLTest : public CarObjectCombinerGLTest {
protected:
  void TearDown() override {
    combiner_.reset();
    shadow_.reset();
    for (_sSerial::_sSceneDatabase* db : made_) db->unlink();
    made_.clear();
    CarObjectCombinerGLTest::TearDown();
  }
  void addBig(uint32_t n, const char* material, const char* shapeName) {
    _sSerial::_sSceneDatabase* db = mkscenedb::makeQuad(false);
    made_.push_back(db);
    db->getState(0)->setName(material);
    _sSerial::_sShapeHeader* header = db->getShapeHeader(0);
    header->getShape(0)->setName(shapeName);
    _sSerial::_sGeometry* g = db->getGeometry(0);
    auto* v = static_cast<_sSerial::_sVertexArrayPT*>(g->vertexArray);
    v->setVertexNumber(n);
    auto* e = static_cast<_sSerial::_sVertexPT*>(v->getBuffer());
    for (uint32_t i = 0; i < n; ++i) e[i] = {{static_cast<float>(i % 2), static_cast<float>(i / 2) * 1e-4f, 0}, {0, 0}};
    g->vertexNumber = n;
    g->vertexSize = n * 20;
    _sSerial::_sDisplayList* list = db->getDisplayList(0);
    list->index.setArraySize(static_cast<int32_t>(n));
    for (uint32_t i = 0; i < n; ++i) list->index._pData[i] = static_cast<uint16_t>(i);
    _sSerial::_sPrimitiveList* run = list->primitiveList[0];
    run->primitiveNumber = n - 2;
    run->indexNumber = n;
    run->endNumber = n - 1;
    run->vertexNumber = n;
    header->BBoxSize = {1, 1, 0};
    iCarObjectCombiner::sSource source;
    source.pShapeHeader = header;
    source.ulCount = 1;
    source.pOwnerMatrix = &_sSerial::_sMatrix34::unit;
    combiner_->sources.push_back(source);
    shadow_->sources.push_back(source);
  }
  std::vector<_sSerial::_sSceneDatabase*> made_;
};

TEST_F(CarObjectCombinerLimitGLTest, AGroupThatWouldPassTheLimitGoesToANewGeometry) {
  addBig(40000, "a", "shadow_a");
  addBig(30000, "b", "shadow_b");
  addBig(20000, "c", "shadow_c");
  ASSERT_TRUE(combiner_->combine(nullptr, nullptr));
  // a fills geometry 0; b would pass 0xFFFF there and opens geometry 1; c fits geometry 1.
  ASSERT_EQ(combiner_->getGeometries().size(), 2u);
  EXPECT_EQ(combiner_->getGeometries()[0]->vertexNumber, 40000u);
  EXPECT_EQ(combiner_->getGeometries()[1]->vertexNumber, 50000u);
  ASSERT_EQ(combiner_->getOpaqueShapes().size(), 3u);
  const _sSerial::_sPrimitiveList* c = combiner_->getOpaqueShapes()[2]->displayList->primitiveList[0];
  EXPECT_STREQ(combiner_->getOpaqueShapes()[2]->getName(), "combined_c");
  EXPECT_EQ(combiner_->getOpaqueShapes()[2]->displayList->geometry, combiner_->getGeometries()[1]);
  EXPECT_EQ(c->startNumber, 30000u);
  EXPECT_EQ(c->endNumber, 49999u);
  // The shadow copy would need 90000 vertices in one 16-bit strip: refused, nothing built.
  EXPECT_FALSE(shadow_->combine(nullptr));
  EXPECT_EQ(shadow_->getCombinedObject(), nullptr);
  EXPECT_EQ(shadow_->getGeometry(), nullptr);
}

TEST_F(CarObjectCombinerLimitGLTest, AGroupAboveTheLimitIsLeftOut) {
  addBig(40000, "a", "a_left");
  addBig(30000, "a", "a_right");  // the same material: one group of 70000 vertices
  addBig(100, "b", "b");
  ASSERT_TRUE(combiner_->combine(nullptr, nullptr));
  ASSERT_EQ(combiner_->getOpaqueShapes().size(), 1u);
  EXPECT_STREQ(combiner_->getOpaqueShapes()[0]->getName(), "combined_b");
  // With the large group alone nothing is left: false, nothing built.
  combiner_->sources.pop_back();
  EXPECT_FALSE(combiner_->combine(nullptr, nullptr));
  EXPECT_EQ(combiner_->pCombinedObject, nullptr);
  EXPECT_TRUE(combiner_->getGeometries().empty());
  EXPECT_EQ(combiner_->getSharedIndexList(), nullptr);
}

TEST_F(CarObjectCombinerGLTest, VertexArraysComeFromTheDescribedFormats) {
  size_t made = 0;
  const _sSerial::_sVertexFormatInfo* table = _sSerial::getVertexFormatTable();
  for (int32_t i = 0; i < _sSerial::kVERTEX_FORMAT_COUNT; ++i) {
    _sSerial::_sVertexArray* array = cCarObjectCombiner::createVertexArray(table[i].description);
    if (!table[i].hasDescription) continue;
    ASSERT_NE(array, nullptr) << table[i].code;
    EXPECT_NE(std::string(array->getRTTI()->getClassName()).find(std::string("_sVertexArray") + table[i].code),
              std::string::npos);
    EXPECT_EQ(array->getVertexNumber(), 0u);
    array->unlink();
    ++made;
  }
  EXPECT_EQ(made, 78u);
  EXPECT_EQ(cCarObjectCombiner::createVertexArray(0x7), nullptr);
  EXPECT_EQ(cCarObjectCombiner::createVertexArray(0), nullptr);
}

TEST_F(CarObjectCombinerGLTest, ShadowCopyMergesTheCastersOfEveryPart) {
  addPart({-0.4f, 0.0f, 0.5f, 0.0f, 0, "body", "shadow_left"});
  addPart({0.4f, 0.0f, 0.5f, 0.0f, 0, "body", "shadow_right"});
  addPart({0.0f, 2.0f, 0.5f, 0.0f, 0, "body", "noshadow_far"});
  feed(*shadow_);
  ASSERT_TRUE(shadow_->combine(nullptr));
  ASSERT_NE(shadow_->getCombinedObject(), nullptr);
  const _sSerial::_sGeometry* g = shadow_->getGeometry();
  EXPECT_EQ(g->vertexDesc, 0x1u);
  EXPECT_EQ(g->strideSize, 12u);
  EXPECT_EQ(g->vertexNumber, 8u);
  EXPECT_EQ(g->vertexSize, 96u);
  const _sSerial::_sPrimitiveList* run = shadow_->getDisplayList()->primitiveList[0];
  EXPECT_EQ(run->primitiveType, 4u);
  EXPECT_EQ(run->indexNumber, 10u);
  EXPECT_EQ(run->primitiveNumber, 8u);
  EXPECT_EQ(run->startNumber, 0u);
  EXPECT_EQ(run->endNumber, 7u) << "the range ends at its highest index";
  const _sSerial::_sShapeHeader* header = shadow_->getSceneDatabase()->getShapeHeader(0);
  EXPECT_STREQ(header->getShape(0)->state->shaderName.getText(), "shadowMap");
  // The non-casting part still widens the box up to y = 2.25.
  EXPECT_GT(header->BBoxCenter.y + header->BBoxSize.y / 2, 2.2f);
  shadow_->destroy();
  EXPECT_EQ(shadow_->getCombinedObject(), nullptr);
  shadow_->destroy();
}

TEST_F(CarObjectCombinerGLTest, ShadowCopyWithoutCastersBuildsNothing) {
  addPart({0.0f, 0.0f, 0.5f, 0.0f, 0, "body", "noshadow_body"});
  feed(*shadow_);
  EXPECT_FALSE(shadow_->combine(nullptr));
  EXPECT_EQ(shadow_->getCombinedObject(), nullptr);
  EXPECT_EQ(shadow_->getGeometry(), nullptr);
}

}  // namespace
