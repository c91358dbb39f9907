// The car selector over its real caches, with recording car models from the race modules'
// creator (their build commands queue and run one per update), files-less car storages, the
// renderer's switches on an uninitialised renderer, and a recording course model: the slots
// through car and colour changes, the cross-fade and borer counters, the loader references the
// requests hold, the backdrop, the placement and the drawing.
#include "game/carmodel/CarSelector.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/scene/zirn_camera.h"
#include "engine/scene/zirn_scene.h"
#include "engine/scene/zirn_scene_manager.h"
#include "engine/system/System.h"
#include "game/carmodel/CarModel.h"
#include "game/carmodel/CarState.h"
#include "game/course/seam/CourseModel.h"
#include "game/playerdata/CourseDB.h"
#include "game/renderer/CarCache.h"
#include "game/renderer/RenderPass.h"
#include "game/renderer/Renderer.h"
#include "game/tests/carmodel/CarModelFakes.h"
#include "kormelin/System.h"

namespace {

using carmodel_test::ModelWorld;
using carmodel_test::QueuedModel;
using Cmd = iCarModel::COMMAND_ID;

constexpr uint16_t kCarA = 0x0001;
constexpr uint16_t kCarB = 0x0102;

// The backdrop: what the selector asked of it.
struct CourseLog {
  static inline CourseLog* current = nullptr;
  const cCourseData* record = nullptr;
  const cPathUtil* path = reinterpret_cast<const cPathUtil*>(1);
  uint32_t courseId = 0;
  bool miniMap = true;
  cCourseCollision* collision = reinterpret_cast<cCourseCollision*>(1);
  std::vector<std::string> calls;
};

class RecordingCourseModel : public iCourseModel {
public:
  ~RecordingCourseModel() override { CourseLog::current->calls.push_back("deleted"); }
  void initialize(const cCourseData* record, const cPathUtil* path, uint32_t courseId, int32_t, bool miniMap,
                  cCourseCollision* collision) override {
    CourseLog& log = *CourseLog::current;
    log.record = record;
    log.path = path;
    log.courseId = courseId;
    log.miniMap = miniMap;
    log.collision = collision;
    log.calls.push_back("initialize");
  }
  bool createPolling() override { return true; }
  void tick() override {}
  void update() override { CourseLog::current->calls.push_back("update"); }
  void draw() override { CourseLog::current->calls.push_back("draw"); }
  void reset() override {}
  void loadShaderConfig(bool immediate) override {
    CourseLog::current->calls.push_back(immediate ? "load now" : "load");
  }
};

class CarSelectorTest : public ::testing::Test {
protected:
  void SetUp() override {
    kormelin::System::initializeSystem(0, nullptr);
    _sScene::initialize();
    // The caches pass over entries last used in frame 0 with priority 0.
    _savedCount = _sSystem::ulCount;
    _sSystem::ulCount = 100;
    cRenderer::_pInstance = &_renderer;
    for (uint32_t id : {7u, 9u, 10u, 12u, 16u, 17u}) {
      auto scene = std::make_unique<cRenderPass>();
      scene->initialize(id);
      scene->createPacketList(16);
      _scenes.push_back(std::move(scene));
    }
    _world.buildCommands = 1;
    _savedMaker = iCourseModel::getMaker();
    CourseLog::current = &_course;
  }
  void TearDown() override {
    iCourseModel::install(_savedMaker);
    CourseLog::current = nullptr;
    for (auto& scene : _scenes) scene->terminate();
    _scenes.clear();
    cRenderer::_pInstance = nullptr;
    _sSystem::ulCount = _savedCount;
    _sScene::terminate();
    while (kormelin::System::isRunning()) kormelin::System::terminateSystem();
  }

  // The car's files loaded (it has none) in the selector's loader.
  void load(cCarSelector& s, uint16_t car) {
    cCarSpec spec;
    spec.nCarID = car;
    s.requestLoadResource(car, 0, &spec);
    s.pumpRequest();
    ASSERT_NE(s.getResourceLoader()->getCarSpec(car), nullptr);
  }
  // The car's model built in the factory (loaded, requested, built).
  void build(cCarSelector& s, uint16_t car) {
    load(s, car);
    s.requestCreateModel(car, car);
    ASSERT_TRUE(s.getModelFactory()->isAlreadyExist(car));
    for (int i = 0; i < 5 && !s.isAvailable(); ++i) s.pumpRequest();
    ASSERT_TRUE(s.isAvailable());
  }
  // The car in front, changed to from the cache: the car shown before goes to the other slot.
  void show(cCarSelector& s, uint16_t car) {
    build(s, car);
    s.pumpCarChanger(car, car);
    ASSERT_NE(s.getCurrentSlot().pModel, nullptr);
    ASSERT_EQ(s.getCurrentSlot().ulKey, car);
  }
  // The colour preview of the car prepared in the other slot.
  void preview(cCarSelector& s, uint16_t car) {
    s.pumpColorChanger(car, car);
    for (int i = 0; i < 5 && s.getOtherSlot().pModel == nullptr; ++i) {
      s.pumpRequest();
      s.pumpColorChanger(car, car);
    }
    ASSERT_NE(s.getOtherSlot().pModel, nullptr);
    ASSERT_EQ(s.getOtherSlot().ulKey, car | cCarSelector::kPreviewKeyBit);
  }
  static QueuedModel* queued(iCarModel* model) { return static_cast<QueuedModel*>(model); }
  static int32_t references(const cCacheScheduler& cache, uint32_t key) {
    uint32_t index = 0;
    return cache.getSlotIndex(key, index) ? cache.getSlot(index)->slReference : -1;
  }
  // Counter values over n updates.
  std::vector<int> run(cCarSelector& s, int n, bool release, std::vector<int>* alpha = nullptr) {
    std::vector<int> out;
    for (int i = 0; i < n; ++i) {
      s.update(_sSerial::_sMatrix34::unit, release);
      out.push_back(s.getBorerWipeCounter() != 0 || _renderer.bDrawBored ? s.getBorerWipeCounter()
                                                                         : s.getBlendWipeCounter());
      if (alpha != nullptr) alpha->push_back(_renderer.ucBlendAlpha);
    }
    return out;
  }

  cRenderer _renderer;
  std::vector<std::unique_ptr<cRenderPass>> _scenes;
  ModelWorld _world;
  carmodel_test::ModelCreators _creators{&_world};
  CourseLog _course;
  iCourseModel::Maker _savedMaker = nullptr;
  uint32_t _savedCount = 0;
};

TEST_F(CarSelectorTest, CarChangeCrossFadesOverEightUpdatesAndKeepsTheOldCarWithoutRelease) {
  cCarSelector s;
  s.initialize(4, 4, false, nullptr);
  EXPECT_EQ(s.ucBlendWipeStart, 255);
  EXPECT_EQ(s.ucBorerWipeStart, 255);
  show(s, kCarA);
  run(s, 8, true);  // the first car's own fade-in
  iCarModel* a = s.getCurrentSlot().pModel;
  show(s, kCarB);
  // The old car went to the blend pass's slot with shadow slot 1; the new one is in front.
  EXPECT_EQ(s.getOtherSlot().pModel, a);
  EXPECT_EQ(s.getOtherSlot().ulSceneManagerID, 7u);
  EXPECT_EQ(queued(a)->valuesOf(Cmd::kCOMMAND_ID_SET_SCENE_MANAGER).back(), 7u);
  EXPECT_EQ(queued(a)->valuesOf(Cmd::kCOMMAND_ID_SET_SHADOW_MAP_INDEX).back(), 1u);
  QueuedModel* b = queued(s.getCurrentSlot().pModel);
  EXPECT_EQ(s.getCurrentSlot().ulSceneManagerID, 10u);
  EXPECT_EQ(b->valuesOf(Cmd::kCOMMAND_ID_SET_SCENE_MANAGER), std::vector<unsigned long>{10});
  EXPECT_EQ(b->valuesOf(Cmd::kCOMMAND_ID_SET_SHADOW_MAP_INDEX), std::vector<unsigned long>{0});
  EXPECT_EQ(b->valuesOf(Cmd::kCOMMAND_ID_SET_ENABLE_DRAW_PERSON), std::vector<unsigned long>{0});
  EXPECT_EQ(b->unprocessed, 0u);  // the commands were processed at once
  EXPECT_EQ(s.getBlendWipeCounter(), 255);

  std::vector<int> alpha;
  for (int i = 0; i < 8; ++i) {
    s.update(_sSerial::_sMatrix34::unit, false);
    alpha.push_back(s.getBlendWipeCounter());
    EXPECT_TRUE(_renderer.bDrawBlend) << i;
    EXPECT_FALSE(_renderer.bDrawBored) << i;
    EXPECT_EQ(_renderer.ucBlendAlpha, s.getBlendWipeCounter()) << i;
  }
  EXPECT_EQ(alpha, (std::vector<int>{223, 191, 159, 127, 95, 63, 31, 0}));
  // After the fade: passes off; release false keeps the outgoing car.
  s.update(_sSerial::_sMatrix34::unit, false);
  EXPECT_FALSE(_renderer.bDrawBlend);
  EXPECT_FALSE(_renderer.bDrawBored);
  EXPECT_EQ(s.getOtherSlot().pModel, a);
  EXPECT_EQ(references(*s.getModelFactory(), kCarA), 1);
  // With release the outgoing car's reference is given back.
  s.update(_sSerial::_sMatrix34::unit, true);
  EXPECT_EQ(s.getOtherSlot().pModel, nullptr);
  EXPECT_EQ(references(*s.getModelFactory(), kCarA), 0);
  EXPECT_EQ(references(*s.getModelFactory(), kCarB), 1);
  s.destroy();
  EXPECT_TRUE(_world.live.empty());
}

TEST_F(CarSelectorTest, TheShownCarRequestedAgainChangesNothingAndNoFadeWithStartZero) {
  cCarSelector s;
  s.initialize(4, 4, false, nullptr);
  show(s, kCarA);
  run(s, 3, false);  // mid-fade
  const uint8_t counter = s.getBlendWipeCounter();
  ASSERT_NE(counter, 0);
  QueuedModel* a = queued(s.getCurrentSlot().pModel);
  const size_t commands = a->commands.size();
  const int made = _world.made;
  s.pumpCarChanger(kCarA, kCarA);
  s.pumpCarChanger(kCarA, kCarA);
  EXPECT_EQ(s.getBlendWipeCounter(), counter);
  EXPECT_EQ(s.getCurrentSlot().pModel, a);
  EXPECT_EQ(a->commands.size(), commands);
  EXPECT_EQ(_world.made, made);
  EXPECT_EQ(references(*s.getModelFactory(), kCarA), 1);

  // A shop without cross-fade: the change shows at once and the next update drops the old car.
  s.ucBlendWipeStart = 0;
  show(s, kCarB);
  EXPECT_EQ(s.getBlendWipeCounter(), 0);
  s.update(_sSerial::_sMatrix34::unit, true);
  EXPECT_FALSE(_renderer.bDrawBlend);
  EXPECT_EQ(s.getOtherSlot().pModel, nullptr);
  EXPECT_EQ(references(*s.getModelFactory(), kCarA), 0);
  s.destroy();
}

TEST_F(CarSelectorTest, SetColorRefusesAndPostsNothingWhenItCannotApply) {
  cCarSelector s;
  s.initialize(4, 4, false, nullptr);
  EXPECT_FALSE(s.setColor(kCarA, 1));  // no car in front
  show(s, kCarA);
  QueuedModel* a = queued(s.getCurrentSlot().pModel);
  a->commands.clear();
  struct Case {
    const char* what;
    uint16_t car;
    unsigned long colour;
  };
  const Case refusals[] = {
      {"another car", kCarB, 1},
      {"the colour shown", kCarA, 0},
  };
  for (const Case& c : refusals) {
    SCOPED_TRACE(c.what);
    EXPECT_FALSE(s.setColor(c.car, c.colour));
    EXPECT_TRUE(a->commands.empty());
    EXPECT_EQ(s.getCurrentSlot().ulColor, 0u);
  }
  // Without a preview the car is repainted in place, with its shadow on.
  a->drawShadow = false;
  EXPECT_TRUE(s.setColor(kCarA, 3));
  EXPECT_EQ(s.getCurrentSlot().ulColor, 3u);
  EXPECT_EQ(a->valuesOf(Cmd::kCOMMAND_ID_SET_SCENE_MANAGER), std::vector<unsigned long>{10});
  EXPECT_EQ(a->valuesOf(Cmd::kCOMMAND_ID_PAINT_COLOR), std::vector<unsigned long>{3});
  EXPECT_TRUE(a->drawShadow);
  EXPECT_EQ(s.getBorerWipeCounter(), 0);
  EXPECT_FALSE(s.setColor(kCarA, 3));
  s.destroy();
}

TEST_F(CarSelectorTest, PreviewSwapsInOnSetColorAndTheBorerRunsSixteenUpdates) {
  cCarSelector s;
  s.initialize(4, 4, false, nullptr);
  show(s, kCarA);
  run(s, 8, true);
  QueuedModel* a = queued(s.getCurrentSlot().pModel);
  preview(s, kCarA);
  QueuedModel* p = queued(s.getOtherSlot().pModel);
  EXPECT_NE(p, a);
  EXPECT_EQ(s.getOtherSlot().ulSceneManagerID, 9u);
  // The preview shares the plain model's pose.
  EXPECT_EQ(s.getOtherSlot().pState, s.getModelFactory()->getCarState(kCarA));
  EXPECT_EQ(p->valuesOf(Cmd::kCOMMAND_ID_SET_SCENE_MANAGER), std::vector<unsigned long>{9});
  EXPECT_EQ(p->valuesOf(Cmd::kCOMMAND_ID_SET_ENABLE_DRAW_PERSON), std::vector<unsigned long>{0});
  EXPECT_EQ(p->valuesOf(Cmd::kCOMMAND_ID_PAINT_COLOR), std::vector<unsigned long>{0});
  EXPECT_FALSE(p->drawShadow);
  // Asking again for the prepared preview does nothing.
  const size_t commands = p->commands.size();
  s.pumpColorChanger(kCarA, kCarA);
  EXPECT_EQ(p->commands.size(), commands);

  a->commands.clear();
  ASSERT_TRUE(s.setColor(kCarA, 2));
  EXPECT_EQ(s.getCurrentSlot().pModel, p);
  EXPECT_EQ(s.getCurrentSlot().ulColor, 2u);
  EXPECT_EQ(s.getCurrentSlot().ulSceneManagerID, 10u);
  EXPECT_EQ(p->valuesOf(Cmd::kCOMMAND_ID_PAINT_COLOR), (std::vector<unsigned long>{0, 2}));
  EXPECT_TRUE(p->drawShadow);
  EXPECT_EQ(s.getOtherSlot().pModel, a);
  EXPECT_EQ(s.getOtherSlot().ulSceneManagerID, 9u);
  EXPECT_EQ(a->valuesOf(Cmd::kCOMMAND_ID_SET_SCENE_MANAGER), std::vector<unsigned long>{9});
  EXPECT_FALSE(a->drawShadow);
  EXPECT_EQ(s.getBorerWipeCounter(), 255);
  EXPECT_EQ(s.getBlendWipeCounter(), 0);

  // While the wipe runs, the BORED pass draws the box through the selector's callback.
  cRenderPass* bored = _renderer.getRenderPass(cRenderer::kSCENE_MANAGER_ID_BORED);
  ASSERT_NE(bored, nullptr);
  std::vector<int> borer;
  for (int i = 0; i < 16; ++i) {
    s.update(_sSerial::_sMatrix34::unit, false);
    borer.push_back(s.getBorerWipeCounter());
    EXPECT_TRUE(_renderer.bDrawBored) << i;
    EXPECT_FALSE(_renderer.bDrawBlend) << i;
    s.draw();
    EXPECT_EQ(bored->getExecutePacketListBeginCallback().first, &cCarSelector::_onDrawWipingBorer) << i;
    EXPECT_EQ(bored->getExecutePacketListBeginCallback().second, &s) << i;
    if (i == 0) {
      EXPECT_FLOAT_EQ(s.getBorerWorldMatrix().m[2][2], 239.0f / 255.0f * 5.0f);
    }
  }
  std::vector<int> expected;
  for (int v = 239; v > 0; v -= 16) expected.push_back(v);
  expected.push_back(0);
  EXPECT_EQ(borer, expected);
  // The box shrank along its third axis to nothing.
  EXPECT_FLOAT_EQ(s.getBorerWorldMatrix().m[2][2], 0.0f);
  s.update(_sSerial::_sMatrix34::unit, false);
  EXPECT_FALSE(_renderer.bDrawBored);
  EXPECT_EQ(s.getOtherSlot().pModel, a);
  s.draw();
  EXPECT_EQ(bored->getExecutePacketListBeginCallback().first, nullptr);

  // resetColor brings the plain car (colour 0) back in front and cross-fades the preview out.
  p->commands.clear();
  a->commands.clear();
  s.resetColor();
  EXPECT_EQ(s.getCurrentSlot().pModel, a);
  EXPECT_EQ(s.getCurrentSlot().ulKey, kCarA);
  EXPECT_EQ(s.getCurrentSlot().ulColor, 0u);
  EXPECT_EQ(s.getCurrentSlot().ulSceneManagerID, 10u);
  EXPECT_TRUE(a->valuesOf(Cmd::kCOMMAND_ID_PAINT_COLOR).empty());
  EXPECT_EQ(a->valuesOf(Cmd::kCOMMAND_ID_SET_SCENE_MANAGER), std::vector<unsigned long>{10});
  EXPECT_TRUE(a->drawShadow);
  EXPECT_EQ(s.getOtherSlot().pModel, p);
  EXPECT_EQ(s.getOtherSlot().ulSceneManagerID, 7u);
  EXPECT_EQ(p->valuesOf(Cmd::kCOMMAND_ID_SET_SCENE_MANAGER), std::vector<unsigned long>{7});
  EXPECT_FALSE(p->drawShadow);
  EXPECT_EQ(s.getBlendWipeCounter(), 255);
  EXPECT_EQ(s.getBorerWipeCounter(), 0);
  // After the fade the preview is released; resetColorIndex repaints the car in front.
  run(s, 9, true);
  EXPECT_EQ(s.getOtherSlot().pModel, nullptr);
  ASSERT_TRUE(s.setColor(kCarA, 5));
  s.resetColorIndex(1);
  EXPECT_EQ(s.getCurrentSlot().ulColor, 1u);
  EXPECT_EQ(a->valuesOf(Cmd::kCOMMAND_ID_PAINT_COLOR), (std::vector<unsigned long>{5, 1}));
  EXPECT_EQ(s.getBlendWipeCounter(), 0);  // nothing to fade against
  s.destroy();
}

TEST_F(CarSelectorTest, RefusedRequestGivesItsLoaderReferenceBack) {
  cCarSelector s;
  s.initialize(4, 1, false, nullptr);  // one model slot
  show(s, kCarA);
  // A's model holds one loader reference.
  EXPECT_EQ(references(*s.getResourceLoader(), kCarA), 1);
  load(s, kCarB);
  // Someone else holds A's model as well, so the factory's only slot cannot be evicted: every
  // frame's request is refused and must not pin B's files.
  iCarModel* held = s.getModelFactory()->getModel(kCarA);
  ASSERT_NE(held, nullptr);
  for (int frame = 0; frame < 5; ++frame) {
    s.pumpCarChanger(kCarB, kCarB);
    EXPECT_FALSE(s.getModelFactory()->isAlreadyExist(kCarB)) << frame;
    EXPECT_EQ(references(*s.getResourceLoader(), kCarB), 0) << frame;
  }
  // The shown car went out on the first refused frame and the repeat dropped the selector's
  // hold on it; A's loader reference stays with its cached model.
  EXPECT_EQ(s.getCurrentSlot().pModel, nullptr);
  EXPECT_EQ(s.getOtherSlot().pModel, nullptr);
  EXPECT_EQ(references(*s.getModelFactory(), kCarA), 1);
  EXPECT_EQ(references(*s.getResourceLoader(), kCarA), 1);
  s.getModelFactory()->releaseModel(kCarA);

  // Now the slot is free to evict: B is made, A's model goes and so does its loader reference.
  s.pumpCarChanger(kCarB, kCarB);
  ASSERT_TRUE(s.getModelFactory()->isAlreadyExist(kCarB));
  EXPECT_FALSE(s.getModelFactory()->isAlreadyExist(kCarA));
  EXPECT_EQ(references(*s.getResourceLoader(), kCarA), 0);
  EXPECT_EQ(references(*s.getResourceLoader(), kCarB), 1);
  // A key that is already cached is not made twice and holds no second reference.
  s.requestCreateModel(kCarB, kCarB);
  EXPECT_EQ(references(*s.getResourceLoader(), kCarB), 1);
  s.destroy();
}

TEST_F(CarSelectorTest, AnEvictedPreviewGivesBackThePlainCarsLoaderReference) {
  cCarSelector s;
  s.initialize(4, 1, false, nullptr);
  load(s, kCarA);
  s.requestCreateModel(kCarA | cCarSelector::kPreviewKeyBit, kCarA);
  ASSERT_TRUE(s.getModelFactory()->isAlreadyExist(kCarA | cCarSelector::kPreviewKeyBit));
  EXPECT_EQ(references(*s.getResourceLoader(), kCarA), 1);
  // A spec-based request takes the only slot: the preview goes, and with it the reference it
  // held on the car's files (its key's low 16 bits).
  cResourceStorage storage;
  s.pCarStorage = &storage;
  cCarSpec spec;
  spec.nCarID = kCarB;
  s.requestCreateModel(kCarB, &spec, 0);
  EXPECT_TRUE(s.getModelFactory()->isAlreadyExist(kCarB));
  EXPECT_FALSE(s.getModelFactory()->isAlreadyExist(kCarA | cCarSelector::kPreviewKeyBit));
  EXPECT_EQ(references(*s.getResourceLoader(), kCarA), 0);
  s.destroy();
}

TEST_F(CarSelectorTest, SpecRequestsUseTheOwnersStorageOnly) {
  cCarSelector s;
  s.initialize(4, 4, false, nullptr);
  cCarSpec spec;
  spec.nCarID = kCarB;
  spec.nColorIdx = 4;
  // Without the owner's storage nothing is asked.
  s.pumpCarChanger(0, kCarB, &spec);
  EXPECT_FALSE(s.getModelFactory()->isAlreadyExist(kCarB));
  cResourceStorage storage;
  s.pCarStorage = &storage;
  s.pumpCarChanger(0, kCarB, &spec);
  ASSERT_TRUE(s.getModelFactory()->isAlreadyExist(kCarB));
  // Nothing else changed while it builds.
  EXPECT_EQ(s.getBlendWipeCounter(), 0);
  ASSERT_EQ(_world.live.size(), 1u);
  EXPECT_EQ(_world.live[0]->createdStorage, &storage);
  s.pumpRequest();
  s.pumpCarChanger(0, kCarB, &spec);
  ASSERT_NE(s.getCurrentSlot().pModel, nullptr);
  EXPECT_EQ(s.getCurrentSlot().ulColor, 4u);
  EXPECT_EQ(s.getBlendWipeCounter(), 255);
  s.destroy();
}

TEST_F(CarSelectorTest, AvailableOnlyWhenNoModelIsBuilding) {
  cCarSelector s;
  s.initialize(4, 4, false, nullptr);
  EXPECT_TRUE(s.isAvailable());
  load(s, kCarA);
  _world.buildCommands = 3;
  s.pumpCarChanger(kCarA, kCarA);
  EXPECT_FALSE(s.isAvailable());
  s.pumpRequest();
  s.pumpRequest();
  EXPECT_FALSE(s.isAvailable());
  s.pumpRequest();
  EXPECT_TRUE(s.isAvailable());
  s.destroy();
}

TEST_F(CarSelectorTest, NumberPlateGoesIntoTheFactorysSpecCopy) {
  cCarSelector s;
  s.initialize(4, 4, false, nullptr);
  cNumberPlate plate;
  plate.idArea = 7;
  plate.idKana = 9;
  plate.nSmlNumber = 300;
  plate.nLrgNumber = 4321;
  EXPECT_FALSE(s.setNumberPlate(&plate));
  show(s, kCarA);
  QueuedModel* a = queued(s.getCurrentSlot().pModel);
  ASSERT_TRUE(s.setNumberPlate(&plate));
  const cCarSpec* copy = s.getModelFactory()->getCarSpec(kCarA);
  EXPECT_EQ(a->spec, copy);
  EXPECT_EQ(copy->plate.idArea, 7);
  EXPECT_EQ(copy->plate.idKana, 9);
  EXPECT_EQ(copy->plate.nSmlNumber, 300);
  EXPECT_EQ(copy->plate.nLrgNumber, 4321);
  EXPECT_EQ(a->valuesOf(Cmd::kCOMMAND_ID_UPDATE_NUMBER_PLATE).size(), 1u);
  EXPECT_EQ(a->unprocessed, 0u);
  s.destroy();
}

TEST_F(CarSelectorTest, UpdatePlacesTheCarsAboveThePlacementAndDrawQueuesBegunPasses) {
  cCarSelector s;
  s.initialize(4, 4, false, nullptr);
  show(s, kCarA);
  QueuedModel* a = queued(s.getCurrentSlot().pModel);
  _sSerial::_sMatrix34 placement = _sSerial::_sMatrix34::unit;
  placement.m[0][3] = 1.0f;
  placement.m[1][3] = 2.0f;
  placement.m[2][3] = 3.0f;
  _renderer.setLightDirection(cRenderer::kLIGHT_1, {0.0f, -1.0f, 0.5f});
  s.update(placement, false);
  const cCarState* state = s.getCurrentSlot().pState;
  ASSERT_EQ(state, s.getModelFactory()->getCarState(kCarA));
  EXPECT_EQ(a->lastState, state);
  EXPECT_FLOAT_EQ(state->matrix.m[0][3], 1.0f);
  EXPECT_FLOAT_EQ(state->matrix.m[1][3], 2.0f + cCarSelector::kDefaultShadowHeight);
  EXPECT_FLOAT_EQ(state->matrix.m[2][3], 3.0f);
  EXPECT_FLOAT_EQ(_renderer.getLightDirection(cRenderer::kLIGHT_2).z, 0.5f);
  // The wheels follow the body (the fixture car's wheels sit at its origin).
  for (int w = 0; w < 4; ++w) {
    EXPECT_FLOAT_EQ(state->tireMatrix[w].m[0][3], 1.0f) << w;
    EXPECT_FLOAT_EQ(state->tireMatrix[w].m[1][3], 2.0f + cCarSelector::kDefaultShadowHeight) << w;
    EXPECT_FLOAT_EQ(state->tireMatrix[w].m[2][3], 3.0f) << w;
  }

  // Only the passes that began their packet list this frame get the car.
  _sCamera specular;
  _sCamera main;
  main.vPosition = {0.0f, 1.0f, 10.0f};
  _sSceneManager::get(12)->attachCamera(&specular);
  _sSceneManager::get(10)->attachCamera(&main);
  s.draw();
  EXPECT_EQ(a->draws, 0);
  _sSceneManager::get(10)->beginPacketList();
  a->biasOffset = 9.0f;
  s.draw();
  EXPECT_EQ(a->draws, 1);
  EXPECT_EQ(a->bias, -80);
  EXPECT_FLOAT_EQ(a->biasScale, 100.0f);
  EXPECT_FLOAT_EQ(a->biasOffset, 0.0f);
  // The reflection camera stands at the car and looks at the main camera.
  EXPECT_FLOAT_EQ(specular.vPosition.y, 2.0f + cCarSelector::kDefaultShadowHeight);
  EXPECT_FLOAT_EQ(specular.vInterest.z, 10.0f);
  EXPECT_FLOAT_EQ(specular.vUp.x, 0.0f);
  EXPECT_FLOAT_EQ(specular.vUp.y, 1.0f);
  EXPECT_FLOAT_EQ(specular.vUp.z, 0.0f);
  _sSceneManager::get(12)->attachCamera(nullptr);
  _sSceneManager::get(10)->attachCamera(nullptr);
  s.destroy();
}

// A car model (the class, not a stand-in) whose build is done and which records its commands.
class RecordingCarModel : public cCarModel {
public:
  explicit RecordingCarModel(const cCarSpec* s) : cCarModel(s) {
    loadingState = kLOADING_STATE_ID_COMPLETED;
    shadowHeight = 0.25f;
  }
  void create(long, unsigned long, bool, bool, bool, void*, _sSerial::_sTexture*, unsigned short, bool) override {}
  void postCommand(COMMAND_ID command, unsigned long value, long) override { posted.push_back({command, value}); }
  void update(const cCarState* s, bool) override { lastState = s; }
  std::vector<std::pair<COMMAND_ID, unsigned long>> posted;
  const cCarState* lastState = nullptr;
};

TEST_F(CarSelectorTest, TheOutgoingCarIsPlacedAsWellAsTheOneInFront) {
  cCarSelector s;
  s.initialize(4, 4, false, nullptr);
  show(s, kCarA);
  show(s, kCarB);
  QueuedModel* a = queued(s.getOtherSlot().pModel);
  QueuedModel* b = queued(s.getCurrentSlot().pModel);
  _sSerial::_sMatrix34 placement = _sSerial::_sMatrix34::unit;
  placement.m[1][3] = 4.0f;
  s.update(placement, false);
  for (const cCarSelector::sSlot* slot : {&s.getCurrentSlot(), &s.getOtherSlot()}) {
    ASSERT_NE(slot->pState, nullptr);
    EXPECT_FLOAT_EQ(slot->pState->matrix.m[1][3], 4.0f + cCarSelector::kDefaultShadowHeight) << slot->ulKey;
  }
  EXPECT_EQ(b->lastState, s.getCurrentSlot().pState);
  EXPECT_EQ(a->lastState, s.getOtherSlot().pState);
  s.destroy();
}

TEST_F(CarSelectorTest, TheBoxStandsAheadOfThePlacementAndShrinksAlongItsThirdAxis) {
  cCarSelector s;
  s.initialize(4, 4, false, nullptr);
  show(s, kCarA);
  run(s, 8, true);
  preview(s, kCarA);
  ASSERT_TRUE(s.setColor(kCarA, 1));
  // Any placement: the box is the placement scaled by (2.5, 3.5, depth) in its own axes, moved
  // by (2.5, -2.5, -2.5) times the placement's third row in the world.
  _sSerial::_sMatrix34 m = _sSerial::_sMatrix34::unit;
  const float rows[3][4] = {{1.0f, 0.0f, 0.5f, 1.0f}, {0.0f, 1.0f, 0.0f, 2.0f}, {0.5f, 0.25f, 1.0f, 3.0f}};
  for (int r = 0; r < 3; ++r) {
    for (int c = 0; c < 4; ++c) m.m[r][c] = rows[r][c];
  }
  s.update(m, false);
  ASSERT_EQ(s.getBorerWipeCounter(), 239);
  const float depth = 239.0f / 255.0f * 5.0f;
  const float expected[3][4] = {
      {2.5f, 0.0f, 0.5f * depth, 1.0f + 2.5f * 0.5f},
      {0.0f, 3.5f, 0.0f, 2.0f - 2.5f * 0.25f},
      {1.25f, 0.875f, depth, 3.0f - 2.5f * 1.0f},
  };
  const _sSerial::_sMatrix34& box = s.getBorerWorldMatrix();
  for (int r = 0; r < 3; ++r) {
    for (int c = 0; c < 4; ++c) EXPECT_NEAR(box.m[r][c], expected[r][c], 1e-5f) << r << "," << c;
  }
  // Destroyed while the wipe runs: the BORED pass no longer calls the selector.
  s.draw();
  cRenderPass* bored = _renderer.getRenderPass(cRenderer::kSCENE_MANAGER_ID_BORED);
  ASSERT_EQ(bored->getExecutePacketListBeginCallback().first, &cCarSelector::_onDrawWipingBorer);
  s.destroy();
  EXPECT_EQ(bored->getExecutePacketListBeginCallback().first, nullptr);
  EXPECT_EQ(bored->getExecutePacketListBeginCallback().second, nullptr);
}

TEST_F(CarSelectorTest, ResetColorGivesThePreparedPreviewTheOldColourAndCrossFades) {
  cCarSelector s;
  s.initialize(4, 4, false, nullptr);
  show(s, kCarA);
  run(s, 8, true);
  QueuedModel* a = queued(s.getCurrentSlot().pModel);
  ASSERT_TRUE(s.setColor(kCarA, 5));  // no preview yet: repainted in place
  preview(s, kCarA);
  QueuedModel* p = queued(s.getOtherSlot().pModel);
  ASSERT_EQ(s.getOtherSlot().ulColor, 0u);
  a->commands.clear();
  p->commands.clear();
  // The plain car in front goes to colour 1; the preview (colour 0) takes the colour the car
  // wore, 5, and fades out over it.
  s.resetColorIndex(1);
  EXPECT_EQ(s.getCurrentSlot().pModel, a);
  EXPECT_EQ(s.getCurrentSlot().ulColor, 1u);
  EXPECT_EQ(a->valuesOf(Cmd::kCOMMAND_ID_PAINT_COLOR), std::vector<unsigned long>{1});
  EXPECT_EQ(s.getOtherSlot().pModel, p);
  EXPECT_EQ(s.getOtherSlot().ulColor, 5u);
  EXPECT_EQ(p->valuesOf(Cmd::kCOMMAND_ID_PAINT_COLOR), std::vector<unsigned long>{5});
  EXPECT_EQ(s.getOtherSlot().ulSceneManagerID, 7u);
  EXPECT_EQ(p->valuesOf(Cmd::kCOMMAND_ID_SET_SCENE_MANAGER), std::vector<unsigned long>{7});
  EXPECT_EQ(s.getBlendWipeCounter(), 255);
  EXPECT_EQ(s.getBorerWipeCounter(), 0);
  // Asked again for the colour it already wears: nothing is repainted and nothing fades.
  run(s, 8, false);
  a->commands.clear();
  p->commands.clear();
  s.resetColorIndex(1);
  EXPECT_TRUE(a->valuesOf(Cmd::kCOMMAND_ID_PAINT_COLOR).empty());
  EXPECT_TRUE(p->valuesOf(Cmd::kCOMMAND_ID_PAINT_COLOR).empty());
  EXPECT_EQ(s.getBlendWipeCounter(), 0);
  s.destroy();
}

TEST_F(CarSelectorTest, EveryLoadCarriesTheRequestFlag) {
  // The loader lists the car's files by the flag: the painted colour alone, or all colours.
  struct Case {
    bool flag;
    std::vector<bool> listed;  // paint, all colours, spec parts, extra models, default parts
  };
  const Case cases[] = {
      {false, {true, false, true, false, false}},
      {true, {false, true, true, false, false}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.flag);
    _world.listFlags.clear();
    cCarSelector s;
    s.initialize(4, 4, c.flag, nullptr);
    cCarSpec spec;
    spec.nCarID = kCarA;
    ASSERT_TRUE(s.requestLoadResource(kCarA, 0, &spec));
    ASSERT_EQ(_world.listFlags.size(), 1u);
    EXPECT_EQ(_world.listFlags[0], c.listed);
    s.destroy();
  }
}

TEST_F(CarSelectorTest, ACarModelStandsAtItsOwnGroundClearance) {
  cAppModules::get().race.newCarModel = [](const cCarSpec* spec) -> iCarModel* { return new RecordingCarModel(spec); };
  cCarSelector s;
  s.initialize(2, 2, false, nullptr);
  show(s, kCarA);
  auto* car = dynamic_cast<RecordingCarModel*>(s.getCurrentSlot().pModel);
  ASSERT_NE(car, nullptr);
  EXPECT_EQ(car->posted.size(), 3u);
  _sSerial::_sMatrix34 placement = _sSerial::_sMatrix34::unit;
  placement.m[1][3] = 1.0f;
  s.update(placement, false);
  ASSERT_EQ(car->lastState, s.getCurrentSlot().pState);
  EXPECT_FLOAT_EQ(car->lastState->matrix.m[1][3], 1.25f);
  ASSERT_TRUE(s.setColor(kCarA, 2));
  EXPECT_EQ(car->posted.back(), (std::pair<iCarModel::COMMAND_ID, unsigned long>{Cmd::kCOMMAND_ID_PAINT_COLOR, 2}));
  s.destroy();
}

TEST_F(CarSelectorTest, FadeoutSendsTheCarToTheBlendPass) {
  cCarSelector s;
  s.initialize(4, 4, false, nullptr);
  s.fadeout();  // nothing in front: nothing happens
  EXPECT_EQ(s.getBlendWipeCounter(), 0);
  show(s, kCarA);
  run(s, 8, true);
  QueuedModel* a = queued(s.getCurrentSlot().pModel);
  a->drawShadow = false;
  s.fadeout();
  EXPECT_EQ(s.getCurrentSlot().pModel, nullptr);
  EXPECT_TRUE(a->drawShadow);
  EXPECT_EQ(s.getOtherSlot().pModel, a);
  EXPECT_EQ(s.getOtherSlot().ulSceneManagerID, 7u);
  EXPECT_EQ(a->valuesOf(Cmd::kCOMMAND_ID_SET_SCENE_MANAGER).back(), 7u);
  EXPECT_EQ(s.getBlendWipeCounter(), 255);
  s.destroy();
}

TEST_F(CarSelectorTest, RenderingConfigSwitchesTheSelectionSetUp) {
  _renderer.bDrawBackMirror = true;
  _renderer.bDrawNaviMap = true;
  _renderer.bDrawBlend = true;
  _renderer.bDrawSubWindow = true;
  _renderer.bEnableDOF = true;
  _renderer.setEnableDrawCarSpecularMap(false);
  _renderer.setEnableProjLight(1, true);
  _renderer.setTone(0.5f, 0.5f, 0.5f);
  _sSceneManager::get(16)->setBackgroundColor(_sSerial::_sColor8{0x80102030u});
  _sSceneManager::get(17)->setBackgroundColor(_sSerial::_sColor8{0x00000000u});
  cCarSelector::setRenderingConfig();
  EXPECT_TRUE(_renderer.isEnableDrawCarSpecularMap());
  EXPECT_TRUE(_renderer.isEnableProjLight(0));
  EXPECT_FALSE(_renderer.isEnableProjLight(1));
  EXPECT_FALSE(_renderer.bDrawBackMirror);
  EXPECT_FALSE(_renderer.bDrawNaviMap);
  EXPECT_FALSE(_renderer.bDrawBlend);
  EXPECT_FALSE(_renderer.bDrawSubWindow);
  EXPECT_FALSE(_renderer.bEnableDOF);
  EXPECT_TRUE(_renderer.bDrawBored);
  float c = 0, l = 0, h = 0;
  _renderer.getTone(&c, &l, &h);
  EXPECT_FLOAT_EQ(c, 1.0f);
  EXPECT_FLOAT_EQ(l, 1.0f);
  EXPECT_FLOAT_EQ(h, 1.0f);
  EXPECT_EQ(_sSceneManager::get(16)->getBackgroundColor().ulColor, 0x8010FF30u);
  EXPECT_EQ(_sSceneManager::get(17)->getBackgroundColor().ulColor, 0x0000FF00u);

  _renderer.bDrawNaviMap = true;
  _renderer.bDrawBlend = true;
  _renderer.bDrawSubWindow = true;
  cCarSelector::resetRenderingConfig();
  EXPECT_FALSE(_renderer.bDrawNaviMap);
  EXPECT_FALSE(_renderer.bDrawBlend);
  EXPECT_FALSE(_renderer.bDrawSubWindow);
  EXPECT_FALSE(_renderer.bDrawBored);
  EXPECT_TRUE(_renderer.isEnableProjLight(0));
}

TEST_F(CarSelectorTest, BackdropIsTheNamedCourseWhenTheDatabaseAndAMakerHaveIt) {
  cCourseDB courses;
  courses.slCourseCount = 3;
  courses.pCourses = std::make_unique<cCourseData[]>(3);
  std::snprintf(courses.pCourses[0].szName, sizeof courses.pCourses[0].szName, "Harrow Pass");
  std::snprintf(courses.pCourses[2].szName, sizeof courses.pCourses[2].szName, "Selector");
  cCourseDB::_pInstance = &courses;

  struct Case {
    const char* what;
    const char* name;
    bool maker;
    bool backdrop;
  };
  const Case cases[] = {
      {"held by name, with a maker", "Selector", true, true},
      {"not in the database", "Nowhere", true, false},
      {"no course asked", nullptr, true, false},
      {"no maker installed", "Selector", false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    _course = CourseLog{};
    iCourseModel::install(c.maker ? +[]() -> iCourseModel* { return new RecordingCourseModel; } : nullptr);
    cCarSelector s;
    s.initialize(1, 1, false, c.name);
    EXPECT_EQ(s.getCourseModel() != nullptr, c.backdrop);
    s.update(_sSerial::_sMatrix34::unit, false);
    s.draw();
    s.destroy();
    if (!c.backdrop) {
      EXPECT_TRUE(_course.calls.empty());
      continue;
    }
    EXPECT_EQ(_course.record, &courses.pCourses[2]);
    EXPECT_EQ(_course.path, nullptr);
    EXPECT_EQ(_course.courseId, 0x10000002u);
    EXPECT_FALSE(_course.miniMap);
    EXPECT_EQ(_course.collision, nullptr);
    EXPECT_EQ(_course.calls, (std::vector<std::string>{"initialize", "update", "load now", "draw", "deleted"}));
  }
  cCourseDB::_pInstance = nullptr;
}

}  // namespace
