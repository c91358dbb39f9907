// The course model's per-frame drawing on the tests' Mesa with the renderer's scene managers,
// read back from the packets each manager collects: a model assembled by hand from course
// objects of 40 blocks (every block one large box, so view tests never hide one) on a straight
// centre path of 400 points with blocks of 10 points. The road reflection draws 3 blocks from
// the last on a circuit when the camera looks into block 0, 2 from block 0 elsewhere, and runs
// the other way under a reversed indexer; the car reflection's point is clamped on an open
// course and wraps on a circuit; the shadow caster draws its block and the neighbour it leans
// to; without an indexer, or with the camera off the path, all three draw whole; the back mirror only while its flag is set; the
// enables each switch their part off; the luminance overlay is queued only once turned on, a
// tenth above the road; the galleries' viewer follows the in-car view of the
// main channel, its blend target while blending.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "game/tests/course/CourseModelDrawFixture.h"

namespace {

using namespace coursemodeldraw_test;

class CourseModelDrawOnMesa : public CourseModelDrawFixture {};

TEST_F(CourseModelDrawOnMesa, RoadReflectionAroundTheCurrentBlock) {
  struct Case {
    bool circuit;
    bool reversed;
    std::vector<int> want;
  };
  // The camera at point 0.5, looking forward: block 0 at fraction 0.
  const std::vector<Case> cases = {
      {true, false, {39, 0, 1}},
      {false, false, {0, 1}},
      // Reversed, the fraction counts from the other end (1) and the step runs backward.
      {true, true, {1, 0, 39}},
      {false, true, {0}},
  };
  for (const Case& c : cases) {
    assemble(c.circuit);
    indexer_->bReversed = c.reversed;
    placeCamera(kMain, 1.0f);
    drawFrame();
    EXPECT_NEAR(model_._fPathPosition, 0.5f, 1e-3f);
    EXPECT_EQ(blocksIn(kRoadSpecular, *mirrored_), c.want) << c.circuit << c.reversed;
    indexer_->bReversed = false;
  }
  // In the middle of block 5: the current block and the next.
  assemble(false);
  placeCamera(kMain, 2.0f * 55.0f);
  drawFrame();
  EXPECT_EQ(blocksIn(kRoadSpecular, *mirrored_), (std::vector<int>{5, 6}));
  EXPECT_EQ(renderer_->getStretchCombinerFlag() & 4u, 4u);
}

TEST_F(CourseModelDrawOnMesa, CarReflectionPointClampedOrWrapped) {
  placeCamera(kMain, 101.0f);
  // Beyond the reach of every path point behind the start: no point is found (-1), which is
  // point 0 on an open course and the last point on a circuit.
  assemble(false);
  placeCamera(kCarSpecular, -1500.0f);
  drawFrame();
  EXPECT_EQ(model_._lSpecularPathIndex, 0);
  EXPECT_EQ(blocksIn(kCarSpecular, *specular_), (std::vector<int>{0}));
  assemble(true);
  placeCamera(kCarSpecular, -1500.0f);
  drawFrame();
  EXPECT_EQ(model_._lSpecularPathIndex, kBlocks * kPointsPerBlock - 1);
  EXPECT_EQ(blocksIn(kCarSpecular, *specular_), (std::vector<int>{39, 0}));
  // Over point 23 (block 2, fraction 3/9): block 2 and the one before.
  placeCamera(kCarSpecular, 46.5f);
  drawFrame();
  EXPECT_EQ(model_._lSpecularPathIndex, 23);
  EXPECT_EQ(blocksIn(kCarSpecular, *specular_), (std::vector<int>{2, 1}));
  // Not drawn while its pass collects nothing this frame.
  _sScene::initializePacket();
  _sSceneManager::get(kCarSpecular)->initializePacketList();
  ASSERT_FALSE(_sSceneManager::get(kCarSpecular)->isBeginPacketList());
  _sSceneManager::get(kMain)->beginPacketList();
  const size_t before = packets(kCarSpecular);
  model_._lSpecularPathIndex = 5;
  model_.draw();
  EXPECT_EQ(packets(kCarSpecular), before);
  EXPECT_EQ(model_._lSpecularPathIndex, 5) << "not searched either";
}

TEST_F(CourseModelDrawOnMesa, ShadowCasterBlockAndTheNeighbourItLeansTo) {
  assemble(false);
  placeCamera(kMain, 101.0f);
  renderer_->setShadowCasterPos(0, {0.0f, 0.0f, 26.5f});  // point 13: block 1 at 3/9
  drawFrame();
  EXPECT_EQ(blocksIn(kShadow, *shadow_), (std::vector<int>{1, 0}));
  renderer_->setShadowCasterPos(0, {0.0f, 0.0f, 34.5f});  // point 17: block 1 at 7/9
  drawFrame();
  EXPECT_EQ(blocksIn(kShadow, *shadow_), (std::vector<int>{1, 2}));
  // Far from the path: drawn whole.
  renderer_->setShadowCasterPos(0, {5000.0f, 0.0f, 0.0f});
  drawFrame();
  EXPECT_EQ(blocksIn(kShadow, *shadow_).size(), size_t(kBlocks));
}

TEST_F(CourseModelDrawOnMesa, WithoutAnIndexerEverythingIsDrawnWhole) {
  assemble(true, false);
  placeCamera(kMain, 1.0f);
  placeCamera(kCarSpecular, 1.0f);
  renderer_->setShadowCasterPos(0, {0.0f, 0.0f, 26.5f});
  drawFrame();
  EXPECT_FALSE(model_.isOnPath());
  EXPECT_EQ(blocksIn(kShadow, *shadow_).size(), size_t(kBlocks));
  EXPECT_EQ(blocksIn(kCarSpecular, *specular_).size(), size_t(kBlocks));
  const std::vector<int> mirrored = blocksIn(kRoadSpecular, *mirrored_);
  EXPECT_EQ(std::set<int>(mirrored.begin(), mirrored.end()).size(), size_t(kBlocks));
}

TEST_F(CourseModelDrawOnMesa, ACameraOffThePathDrawsTheReflectionsWhole) {
  // Beyond the reach of every path point: position -1, not on the path.
  assemble(true);
  placeCamera(kMain, -1500.0f);
  placeCamera(kCarSpecular, 1.0f);
  renderer_->setShadowCasterPos(0, {0.0f, 0.0f, 26.5f});
  drawFrame();
  EXPECT_EQ(model_._fPathPosition, -1.0f);
  EXPECT_FALSE(model_.isOnPath());
  const std::vector<int> mirrored = blocksIn(kRoadSpecular, *mirrored_);
  EXPECT_EQ(std::set<int>(mirrored.begin(), mirrored.end()).size(), size_t(kBlocks));
  EXPECT_EQ(blocksIn(kShadow, *shadow_).size(), size_t(kBlocks));
  EXPECT_EQ(blocksIn(kCarSpecular, *specular_).size(), size_t(kBlocks));
  // Back on the path the blocks are chosen again.
  placeCamera(kMain, 1.0f);
  drawFrame();
  EXPECT_EQ(blocksIn(kRoadSpecular, *mirrored_), (std::vector<int>{39, 0, 1}));
}

TEST_F(CourseModelDrawOnMesa, BackMirrorOnlyWhileItsFlagIsSet) {
  assemble(false);
  placeCamera(kMain, 101.0f);
  placeCamera(kMirror, 101.0f, false);
  renderer_->bDrawBackMirror = false;
  drawFrame();
  EXPECT_EQ(packets(kMirror), 0u);
  EXPECT_EQ(blocksIn(kMain, *skyObject_).size(), 1u);
  renderer_->bDrawBackMirror = true;
  drawFrame();
  EXPECT_EQ(blocksIn(kMirror, *skyObject_).size(), 1u);
  EXPECT_EQ(blocksIn(kMain, *skyObject_).size(), 1u) << "the sky is set back to the main view";
  renderer_->bDrawBackMirror = false;
}

TEST_F(CourseModelDrawOnMesa, EachEnableSwitchesItsPartOff) {
  assemble(false);
  placeCamera(kMain, 101.0f);
  placeCamera(kCarSpecular, 101.0f);
  renderer_->setShadowCasterPos(0, {0.0f, 0.0f, 26.5f});
  drawFrame();
  EXPECT_FALSE(blocksIn(kRoadSpecular, *mirrored_).empty());
  EXPECT_FALSE(blocksIn(kCarSpecular, *specular_).empty());
  EXPECT_FALSE(blocksIn(kMain, *skyObject_).empty());
  model_.setEnableDraw(cCourseModel::MODEL_MIRRORED, false);
  model_.setEnableDraw(cCourseModel::MODEL_SPECULAR, false);
  model_.setEnableDraw(cCourseModel::MODEL_SKY, false);
  drawFrame();
  EXPECT_TRUE(blocksIn(kRoadSpecular, *mirrored_).empty());
  EXPECT_TRUE(blocksIn(kCarSpecular, *specular_).empty());
  EXPECT_TRUE(blocksIn(kMain, *skyObject_).empty());
  // The shadow caster is not switched by any of them.
  EXPECT_EQ(blocksIn(kShadow, *shadow_), (std::vector<int>{1, 0}));
  for (int id = 0; id < cCourseModel::MODEL_MAX; ++id) model_.setEnableDraw(cCourseModel::MODEL_ID(id), false);
  drawFrame();
  EXPECT_EQ(blocksIn(kShadow, *shadow_), (std::vector<int>{1, 0}));
}

TEST_F(CourseModelDrawOnMesa, LuminanceOverlayOnlyOnceTurnedOnLiftedAboveTheRoad) {
  // One road triangle under the camera and its three baked colours.
  coursewriter::RoadMesh m;
  for (const float x : {0.0f, 4.0f}) m.vertices.push_back({x, 0.0f, 100.0f, 0.0f, 1.0f, 0.0f});
  m.vertices.push_back({0.0f, 0.0f, 104.0f, 0.0f, 1.0f, 0.0f});
  coursewriter::addTriangle(m, 0, 1, 2, 1);
  coursewriter::linkNeighbours(m);
  m.areas.push_back(coursewriter::flatArea(-5.0f, -100.0f, -100.0f, 2000.0f, -100.0f, -100.0f, 2000.0f, 0));
  const coursewriter::Bytes road = coursewriter::roadFile(m);
  ASSERT_EQ(cSetCurrentRoad(road.data(), road.size()), 1);
  cLuminanceMesh mesh;
  mesh.initialize(kCOURSE_TIME_DAY, kCOURSE_WEATHER_DRY, &record_, cGetCurrentRoad());
  const uint8_t image[16] = {3, 0, 0, 0, 0x10, 0x20, 0x30, 0xFF, 0x10, 0x20, 0x30, 0xFF, 0x10, 0x20, 0x30, 0xFF};
  ASSERT_TRUE(mesh.deserialize(image, sizeof image));
  _sPrimitive::initializeWorkBuffer(1 << 16, 64);
  cPrimitive::initialize();
  assemble(false);
  model_._pLuminanceMesh = &mesh;
  placeCamera(kMain, 101.0f);
  auto overlay = [&] {
    std::vector<const scenePacket*> list;
    const _sSceneManager* main = _sSceneManager::get(kMain);
    for (uint32_t i = 0; i < main->getPacketNumber(); ++i) {
      if (main->getPacketList()[i]->ulType == scenePacket::kTYPE_PRIMITIVE) list.push_back(main->getPacketList()[i]);
    }
    return list;
  };
  _sPrimitive::reset();
  drawFrame();
  EXPECT_TRUE(overlay().empty()) << "off until a caller turns it on";
  model_.setEnableDraw(cCourseModel::MODEL_LUMINANCE, true);
  _sPrimitive::reset();
  drawFrame();
  const std::vector<const scenePacket*> list = overlay();
  ASSERT_EQ(list.size(), 1u);
  ASSERT_EQ(list[0]->usVertexNumber, 3u);
  const float* v = static_cast<const float*>(list[0]->pVertexList);
  EXPECT_FLOAT_EQ(v[1], 0.1f) << "a tenth above the road";
  model_._pLuminanceMesh = nullptr;
  cPrimitive::terminate();
  _sPrimitive::terminateWorkBuffer();
  mesh.destroy();
  cClearCurrentRoad();
}

TEST_F(CourseModelDrawOnMesa, GalleryViewerFollowsTheInCarViewOfTheMainChannel) {
  placeCamera(kMain, 10.0f);
  placeCamera(kCarSpecular, 70.0f);
  EXPECT_FLOAT_EQ(model_.getGalleryViewer().z, 10.0f) << "no camera interface";
  cCameraInterface cameras;
  tSingletonSupport<cCameraInterface>::_pInstance = &cameras;
  cameras.slMainChannel = cameras.attach(kMain);
  cCameraChannel* channel = cameras.getMainChannel();
  ASSERT_NE(channel, nullptr);
  auto* chase = new cCamera();
  chase->slKind = cCamera::kKIND_BACK_VIEW;
  auto* onboard = new cCamera();
  onboard->slKind = cCamera::kKIND_ONBOARD;
  const int32_t chaseSlot = channel->addCamera(chase);
  const int32_t onboardSlot = channel->addCamera(onboard);
  channel->setActive(chaseSlot);
  EXPECT_FLOAT_EQ(model_.getGalleryViewer().z, 10.0f) << "chase view";
  channel->setActive(onboardSlot);
  EXPECT_FLOAT_EQ(model_.getGalleryViewer().z, 70.0f) << "in-car view";
  // Blending from the in-car view to the chase view: the target counts.
  channel->bInterpolating = true;
  channel->slInterpolateTarget = chaseSlot;
  EXPECT_FLOAT_EQ(model_.getGalleryViewer().z, 10.0f) << "blending to the chase view";
  channel->setActive(chaseSlot);
  channel->slInterpolateTarget = onboardSlot;
  EXPECT_FLOAT_EQ(model_.getGalleryViewer().z, 70.0f) << "blending to the in-car view";
  channel->bInterpolating = false;
  tSingletonSupport<cCameraInterface>::_pInstance = nullptr;
}

// The course pieces of the main view and the back mirror built from one database of a
// material per draw-mode prefix, for the draw-mode application.
class CourseModelDrawModeOnMesa : public renderer_test::RendererFixture {
protected:
  void SetUp() override {
    RendererFixture::SetUp();
    if (IsSkipped() || HasFatalFailure()) return;
    db_ = scenedb_test::database("course");
    std::vector<ShapeSpec> shapes;
    for (const char* name : {"downhill_road", "hillclimb_rail", "makersign_board", "road"}) {
      shapes.push_back({addState(db_, name, "bgV"), boxCorners({0, 0, 0}, {1, 1, 1})});
    }
    _sShapeHeader* h = addModel(db_, "all", shapes);
    addSkeleton(db_, "object", {{"all", h, _sMatrix34::unit}});
    sky_ = scenedb_test::database("sky");
    _sShapeHeader* sh = addModel(sky_, "cloud", {{addState(sky_, "downhill_cloud", "bgV"), boxCorners({0, 0, 0}, {1, 1, 1})},
                                                 {addState(sky_, "sky", "bgV"), boxCorners({0, 0, 0}, {1, 1, 1})}});
    addSkeleton(sky_, "cloud", {{"cloud", sh, _sMatrix34::unit}});
    for (auto* set : {&normal_, &normalBM_}) {
      *set = std::make_unique<cCourseObjectEx>(set == &normal_ ? cRenderer::kSCENE_MANAGER_ID_MAIN
                                                               : cRenderer::kSCENE_MANAGER_ID_BACK_MIRROR);
      (*set)->vPendingArgs.push_back({db_, 0, 0});
      (*set)->pShaderMap = &options_;
      for (int poll = 0; poll < 10 && !(*set)->createPolling(); ++poll) {
      }
      ASSERT_TRUE((*set)->bCreated);
    }
    skyObject_ = std::make_unique<cCourseObject>(static_cast<cCourseObject::COURSE_TYPE>(0));
    ASSERT_TRUE(skyObject_->load(sky_, nullptr));
    // The sky's per-mode headers, which its draw modes switch between.
    skyObject_->createRemovalTable();
    model_._pCourseData = &record_;
    model_._pNormal = normal_.get();
    model_._pNormalBM = normalBM_.get();
    model_._pSky = skyObject_.get();
    model_._bCreatedObject = true;
  }
  void TearDown() override {
    model_._pNormal = model_._pNormalBM = nullptr;
    model_._pSky = nullptr;
    model_._bCreatedObject = false;
    normal_.reset();
    normalBM_.reset();
    skyObject_.reset();
    for (_sSceneDatabase* db : {db_, sky_}) {
      if (db != nullptr) db->unlink();
    }
    RendererFixture::TearDown();
  }
  static std::set<std::string> attached(const cCourseObjectEx& set) {
    std::set<std::string> names;
    for (const _sState* s : set.pSceneDatabase[0]._vpAttachedState) names.insert(s->getName());
    return names;
  }
  // The materials the sky queues into the main view.
  std::set<std::string> skyDrawn() {
    _sScene::initializePacket();
    _sSceneManager* main = _sSceneManager::get(cRenderer::kSCENE_MANAGER_ID_MAIN);
    main->beginPacketList();
    skyObject_->draw();
    std::set<std::string> names;
    for (uint32_t i = 0; i < main->getPacketNumber(); ++i) {
      const _sModel* m = main->getPacketList()[i]->pModel;
      for (int k = 0; m != nullptr && k < m->getShapeHeader()->getShapeNumber(); ++k) {
        names.insert(m->getShapeHeader()->getShape(k)->state->getName());
      }
    }
    return names;
  }

  cCourseData record_;
  _sSceneDatabase* db_ = nullptr;
  _sSceneDatabase* sky_ = nullptr;
  std::unique_ptr<cCourseObjectEx> normal_, normalBM_;
  std::unique_ptr<cCourseObject> skyObject_;
  tShaderOptions options_;
  cCourseModel model_;
};

TEST_F(CourseModelDrawModeOnMesa, TheRequestedModeDetachesPerNameOnceTheMirrorSimplified) {
  const std::set<std::string> all = {"downhill_road", "hillclimb_rail", "makersign_board", "road"};
  ASSERT_EQ(attached(*normal_), all);
  const std::set<std::string> wholeSky = {"downhill_cloud", "sky"};
  ASSERT_EQ(skyDrawn(), wholeSky);
  // Downhill: the hill-climb pieces go, in both sets.
  model_.setDrawMode(cCourseObjectEx::kDOWNHILL);
  model_.updateDrawMode();
  const std::set<std::string> downhill = {"downhill_road", "makersign_board", "road"};
  EXPECT_EQ(attached(*normal_), downhill);
  EXPECT_EQ(attached(*normalBM_), downhill);
  EXPECT_EQ(model_._uAppliedDrawMode, 3u);
  // Hill climb: the downhill pieces go, and the sky loses its downhill material.
  model_.setDrawMode(cCourseObjectEx::kHILL_CLIMB);
  model_.updateDrawMode();
  EXPECT_EQ(attached(*normal_), (std::set<std::string>{"hillclimb_rail", "makersign_board", "road"}));
  EXPECT_EQ(skyDrawn(), std::set<std::string>{"sky"});
  // Applied once: a material attached by hand stays until the mode changes again.
  normal_->pSceneDatabase[0].resetShader();
  model_.updateDrawMode();
  EXPECT_EQ(attached(*normal_), all) << "the same mode is not applied again";
  // A record that simplifies the back mirror gives it the demo mode whatever is asked.
  record_.bSimplifyBM = true;
  model_.setDrawMode(cCourseObjectEx::kDOWNHILL);
  model_.updateDrawMode();
  EXPECT_EQ(attached(*normal_), downhill);
  EXPECT_EQ(attached(*normalBM_), std::set<std::string>{"road"});
  // All shapes again.
  record_.bSimplifyBM = false;
  model_.setDrawMode(cCourseObjectEx::kALL_SHAPES);
  model_.updateDrawMode();
  EXPECT_EQ(attached(*normal_), all);
  EXPECT_EQ(attached(*normalBM_), all);
  EXPECT_EQ(skyDrawn(), wholeSky);
}

}  // namespace
