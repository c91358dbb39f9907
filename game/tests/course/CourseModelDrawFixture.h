// A course model assembled by hand for drawing tests on the tests' Mesa: course objects of 40
// blocks (every block one large box, so view tests never hide one) on a straight centre path of
// 400 points with blocks of 10 points, cameras placed along it and the packets each scene
// manager collected read back as block numbers.
#pragma once

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "engine/scene/zirn_camera.h"
#include "engine/scene/zirn_scene_manager.h"
#include "game/camera/CameraInterface.h"
#include "game/course/CourseModel.h"
#include "game/course/CourseObjectEx.h"
#include "game/course/LuminanceMesh.h"
#include "game/course/RoadCollision.h"
#include "game/util/Primitive.h"
#include "tools/coursewriter/RoadWriter.h"
#include "game/playerdata/CourseDB.h"
#include "game/renderer/CourseObject.h"
#include "game/renderer/ShadowCourseObject.h"
#include "game/scenery/PathIndexer.h"
#include "game/tests/course/CourseObjectsSupport.h"
#include "game/tests/renderer/RendererFixture.h"
#include "game/util/PathUtil.h"
#include "tools/coursewriter/CourseWriter.h"

namespace coursemodeldraw_test {

using namespace courseobjects_test;

// Points lie 2 units apart along z, so block b starts at point 10b and z = 20b; z = 110 is point
// 55, halfway through block 5.
constexpr int kBlocks = 40;
constexpr int kPointsPerBlock = 10;
constexpr uint32_t kMirror = cRenderer::kSCENE_MANAGER_ID_BACK_MIRROR;
constexpr uint32_t kMain = cRenderer::kSCENE_MANAGER_ID_MAIN;
constexpr uint32_t kRoadSpecular = cRenderer::kSCENE_MANAGER_ID_ROAD_SPECULAR;
constexpr uint32_t kCarSpecular = cRenderer::kSCENE_MANAGER_ID_CAR_SPECULAR;
constexpr uint32_t kShadow = cRenderer::kSCENE_MANAGER_ID_PROJ_SHADOW_0;

// Tests that draw call assemble(), then placeCamera(), then drawFrame(), and read the result
// through blocksIn(). The model holds raw pointers to objects the fixture owns, so detach() must
// run before any of those are replaced or destroyed.
class CourseModelDrawFixture : public renderer_test::RendererFixture {
protected:
  void SetUp() override {
    RendererFixture::SetUp();
    // A skip or fatal failure in the base only returns from its own SetUp, so it is tested again
    // here before anything is built.
    if (IsSkipped() || HasFatalFailure()) return;
    blocks_ = blockDatabase("blocks", "bgV");
    shadowBlocks_ = blockDatabase("shadow", "roadShadow");
    sky_ = oneBlockDatabase("sky");
    std::vector<coursewriter::PathPoint> points;
    for (int i = 0; i < kBlocks * kPointsPerBlock; ++i) points.push_back({0.0f, 0.0f, 2.0f * float(i), 0.0f});
    const coursewriter::Bytes bytes = coursewriter::pointPath(points);
    ASSERT_TRUE(path_.loadFromMemory(bytes.data(), bytes.size()));
    ASSERT_EQ(path_.getCount(), kBlocks * kPointsPerBlock);
    std::string text;
    // One line per block holding its first point: 0, 10, 20 and so on up to 390.
    for (int b = 0; b < kBlocks; ++b) text += std::to_string(b * kPointsPerBlock) + "\n";
    indexer_ = std::make_unique<cPathIndexer>();
    ASSERT_TRUE(indexer_->initializeFromMemory(reinterpret_cast<const uint8_t*>(text.data()), text.size(),
                                               uint32_t(path_.getCount()), false, "blocks"));
    ASSERT_EQ(indexer_->vpBlock.size(), size_t(kBlocks));
  }
  void TearDown() override {
    // The model lets go first, then the objects are freed, and only then are the databases they
    // were loaded from unlinked.
    detach();
    mirrored_.reset();
    specular_.reset();
    shadow_.reset();
    skyObject_.reset();
    for (_sSceneDatabase* db : {blocks_, shadowBlocks_, sky_}) {
      // googletest runs TearDown even when SetUp returned early, so a database may still be null.
      if (db != nullptr) db->unlink();
    }
    RendererFixture::TearDown();
  }

  // Blocks 0 to 39, each a skeleton of one box model of its own material.
  _sSceneDatabase* blockDatabase(const char* name, const char* shader) {
    _sSceneDatabase* db = scenedb_test::database(name);
    for (int b = 0; b < kBlocks; ++b) {
      const std::string n = std::string(name) + std::to_string(b);
      _sState* s = addState(db, n.c_str(), shader);
      _sShapeHeader* h = addModel(db, n.c_str(), {{s, boxCorners({-1000, -1000, -1000}, {1000, 1000, 1000})}});
      // The sphere must enclose the box, whose corners lie about 1732 from the centre.
      h->BSphere = {0, 0, 0, 2000};
      addSkeleton(db, n.c_str(), {{n.c_str(), h, _sMatrix34::unit}});
    }
    return db;
  }
  _sSceneDatabase* oneBlockDatabase(const char* name) {
    _sSceneDatabase* db = scenedb_test::database(name);
    _sState* s = addState(db, name, "bgV");
    _sShapeHeader* h = addModel(db, name, {{s, boxCorners({-1000, -1000, -1000}, {1000, 1000, 1000})}});
    h->BSphere = {0, 0, 0, 2000};
    addSkeleton(db, name, {{name, h, _sMatrix34::unit}});
    return db;
  }
  // Takes the course type from record_, so slCourseType must be set before the call.
  std::unique_ptr<cCourseObject> object(_sSceneDatabase* db, uint32_t manager, bool shadow = false) {
    const auto type = static_cast<cCourseObject::COURSE_TYPE>(record_.slCourseType);
    std::unique_ptr<cCourseObject> o =
        shadow ? std::make_unique<cShadowCourseObject>(type) : std::make_unique<cCourseObject>(type);
    o->ulSceneManagerID = manager;
    // EXPECT, because googletest's ASSERT macros need a function returning void.
    EXPECT_TRUE(o->load(db, nullptr));
    return o;
  }

  // The model assembled for a circuit (course type 3) or an open course, with or without the
  // path indexer.
  void assemble(bool circuit, bool withIndexer = true) {
    // A test may assemble more than once, and the assignments below destroy the previous objects
    // while the model would still point at them.
    detach();
    record_.slCourseType = circuit ? 3 : 0;
    mirrored_ = object(blocks_, kRoadSpecular);
    specular_ = object(blocks_, kCarSpecular);
    shadow_ = object(shadowBlocks_, kShadow, true);
    skyObject_ = object(sky_, kMain);
    // A failure here returns with the model still detached, so callers that carry on have no
    // half-built set in it.
    ASSERT_EQ(mirrored_->getBlocks().size(), size_t(kBlocks));
    ASSERT_EQ(shadow_->getBlocks().size(), size_t(kBlocks));
    model_._pCourseData = &record_;
    model_._pPath = &path_;
    model_._pIndexer = withIndexer ? indexer_.get() : nullptr;
    model_._pMirrored = mirrored_.get();
    model_._pSpecular = specular_.get();
    // The downcast holds because object() was called with shadow = true and so made a
    // cShadowCourseObject.
    model_._pscoShadow = static_cast<cShadowCourseObject*>(shadow_.get());
    model_._pSky = skyObject_.get();
    model_._bCreatedObject = true;
    // Clears what an earlier draw left, so each assembly starts from the same state.
    model_._fPathPosition = 0.0f;
    model_._lSpecularPathIndex = 0;
  }
  // Leaves the course data pointer, which refers to a fixture member that outlives the model, and
  // the luminance mesh, which a test that sets it must clear itself.
  void detach() {
    model_._pMirrored = model_._pSpecular = model_._pSky = nullptr;
    model_._pscoShadow = nullptr;
    model_._pIndexer = nullptr;
    model_._pPath = nullptr;
    model_._bCreatedObject = false;
  }

  // Places a manager's camera at z on the path looking along +z (or back along -z).
  void placeCamera(uint32_t manager, float z, bool forward = true) {
    _sCamera* camera = _sSceneManager::get(manager)->getAttachedCamera();
    ASSERT_NE(camera, nullptr) << manager;
    camera->vPosition = {0.0f, 1.0f, z};
    // Position, interest and direction have to agree: z = 101 looking forward gives interest z =
    // 111 and direction +1, looking back 91 and -1.
    camera->vInterest = {0.0f, 1.0f, forward ? z + 10.0f : z - 10.0f};
    camera->vUp = {0.0f, 1.0f, 0.0f};
    camera->vDirection = {0.0f, 0.0f, forward ? 1.0f : -1.0f};
    camera->setLookAt();
  }

  // One frame's draw with the managers collecting packets.
  void drawFrame() {
    // Packets are reset before the lists are begun, and the lists before the draw, since the car
    // reflection is skipped when its list has not begun. The mirror's list is begun too, so an
    // empty one shows that the model drew nothing there.
    _sScene::initializePacket();
    for (uint32_t id : {kMirror, kMain, kRoadSpecular, kCarSpecular, kShadow}) _sSceneManager::get(id)->beginPacketList();
    model_.draw();
  }
  // The blocks of an object that a manager received, in packet order.
  std::vector<int> blocksIn(uint32_t manager, const cCourseObject& o) const {
    // Packets carry only a model pointer, so this map turns it back into a block number. Packets
    // of other objects in the same manager find no entry and are dropped; a block with several
    // packets appears several times, which is why some tests compare sets.
    std::map<const _sModel*, int> index;
    for (size_t b = 0; b < o.getBlocks().size(); ++b) {
      for (const _sModel* m : o.getBlocks()[b]->getModels()) index[m] = int(b);
    }
    std::vector<int> out;
    const _sSceneManager* m = _sSceneManager::get(manager);
    for (uint32_t i = 0; i < m->getPacketNumber(); ++i) {
      const auto found = index.find(m->getPacketList()[i]->pModel);
      if (found != index.end()) out.push_back(found->second);
    }
    return out;
  }
  // Counts all packets of the manager, whichever object queued them.
  size_t packets(uint32_t manager) const { return _sSceneManager::get(manager)->getPacketNumber(); }

  cCourseData record_;
  _sSceneDatabase* blocks_ = nullptr;
  _sSceneDatabase* shadowBlocks_ = nullptr;
  _sSceneDatabase* sky_ = nullptr;
  cPathUtil path_;
  std::unique_ptr<cPathIndexer> indexer_;
  std::unique_ptr<cCourseObject> mirrored_, specular_, shadow_, skyObject_;
  // Declared last so that it is destroyed before the record, path and indexer it points to.
  cCourseModel model_;
};

}  // namespace coursemodeldraw_test
