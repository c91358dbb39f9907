// The car model cacher over a fixture car database, with recording car models from the race
// modules' creator and the loading service's storages: which cars it walks, the work it counts,
// what it asks of each model, and how many cars it loads and holds at once.
#include "game/carmodel/CarModelCacher.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "engine/system/System.h"
#include "files/FileManager.h"
#include "game/carmodel/CarModel.h"
#include "game/sequence/boot/SeqInitModel.h"
#include "game/tests/carmodel/CarBuilderFixture.h"
#include "game/tests/carmodel/CarModelFakes.h"
#include "game/tests/renderer/LoadingServices.h"
#include "kormelin/System.h"
#include "platform/tests/TempDir.h"

namespace {

using carmodel_test::FixtureCar;
using carmodel_test::ModelWorld;
using carmodel_test::QueuedModel;

class CarModelCacherTest : public ::testing::Test {
protected:
  void SetUp() override {
    kormelin::System::initializeSystem(0, nullptr);
    ASSERT_TRUE(_services.start());
    // Model steps cost nothing unless a test says so: one update then runs every record as
    // far as it can go.
    _sSystem::setClock(&carmodel_test::HandClock::kClock);
  }
  void TearDown() override {
    _sSystem::setClock(nullptr);
    _db.reset();
    _services.stop();
    while (kormelin::System::isRunning()) kormelin::System::terminateSystem();
  }
  void useCars(const std::vector<FixtureCar>& cars) { _db = carmodel_test::makeFixtureCarDB(cars); }

  renderer_test::LoadingServices _services;
  ModelWorld _world;
  carmodel_test::ModelCreators _creators{&_world};
  std::unique_ptr<carmodel_test::FixtureCarDB> _db;
};

TEST_F(CarModelCacherTest, EveryCarFlaggedIsDoneAtOnce) {
  useCars({{0x0000, 3, 1}, {0x0001, 2, 1}, {0x0100, 1, 3}});
  cCarModelCacher cacher;
  // Before initialize nothing is counted: the rate is already full.
  EXPECT_EQ(cacher.getState(), cCarModelCacher::kSTATE_CONSTRUCTED);
  EXPECT_FLOAT_EQ(cacher.getCompletedRate(), 1.0f);
  cacher.initialize();
  EXPECT_EQ(cacher.getState(), cCarModelCacher::kSTATE_WORKING);
  EXPECT_EQ(cacher.getTotalWork(), 0u);
  EXPECT_TRUE(cacher.getPendingCars().empty());
  EXPECT_FALSE(cacher.isCompleted());
  cacher.update();
  EXPECT_TRUE(cacher.isCompleted());
  EXPECT_FLOAT_EQ(cacher.getCompletedRate(), 1.0f);
  EXPECT_EQ(_world.made, 0);
  cacher.destroy();
}

TEST_F(CarModelCacherTest, ThreeColoursAreFourUnitsOfWorkAndEachColourIsPaintedOnce) {
  // The flagged car stays out; the other car of two colours counts 3.
  useCars({{0x0000, 3, 0}, {0x0001, 5, 1}, {0x0100, 2, 0}});
  cCarModelCacher cacher;
  cacher.initialize();
  EXPECT_EQ(cacher.getTotalWork(), 4u + 3u);
  EXPECT_EQ(cacher.getPendingCars(), (std::set<uint16_t>{0x0000, 0x0100}));

  // The first frame starts the smallest id, loads it (no files), builds its model and paints
  // its colours: one unit for the start and one per colour.
  cacher.update();
  EXPECT_EQ(cacher.getDoneWork(), 4u);
  EXPECT_NEAR(cacher.getCompletedRate(), 4.0f / 7.0f, 1e-6f);
  ASSERT_EQ(_world.listCars, std::vector<uint16_t>{0x0000});
  // paint, all colours, spec parts, extra models, no default parts
  EXPECT_EQ(_world.listFlags[0], (std::vector<bool>{true, true, true, true, false}));
  // The finished car was freed: its model destroyed, then deleted.
  EXPECT_EQ(_world.log, (std::vector<std::string>{"destroy 0", "delete 0"}));
  EXPECT_EQ(cacher.getResourceNumber(), 0u);

  cacher.update();
  EXPECT_EQ(cacher.getDoneWork(), 7u);
  EXPECT_FALSE(cacher.isCompleted());
  cacher.update();
  EXPECT_TRUE(cacher.isCompleted());
  EXPECT_FLOAT_EQ(cacher.getCompletedRate(), 1.0f);
  EXPECT_EQ(_world.made, 2);
  cacher.destroy();
  EXPECT_EQ(cacher.getTotalWork(), 0u);
}

TEST_F(CarModelCacherTest, ACarWithoutColoursCountsItsStartOnly) {
  // A record without colours is still built once, but paints nothing: its one unit is the
  // start of its loading, and the work never passes the total.
  useCars({{0x0000, 0, 0}, {0x0001, 2, 0}});
  cCarModelCacher cacher;
  cacher.initialize();
  ASSERT_EQ(cacher.getTotalWork(), 1u + 3u);
  std::vector<uint32_t> done;
  for (int frame = 0; frame < 10 && !cacher.isCompleted(); ++frame) {
    cacher.update();
    done.push_back(cacher.getDoneWork());
    EXPECT_LE(cacher.getCompletedRate(), 1.0f) << frame;
  }
  EXPECT_EQ(done, (std::vector<uint32_t>{1, 4, 4}));
  EXPECT_TRUE(cacher.isCompleted());
  EXPECT_EQ(_world.made, 2);
  cacher.destroy();
}

TEST_F(CarModelCacherTest, ModelIsBuiltWithShapeCachingAndPaintsTheOtherColours) {
  useCars({{0x0100, 3, 0}});
  // The models stay alive for inspection: nothing ever finishes its commands, and each step
  // spends the frame's model time.
  _world.stuck = true;
  _world.msPerUpdate = 2;
  cCarModelCacher cacher;
  cacher.initialize();
  cacher.update();
  ASSERT_EQ(_world.live.size(), 1u);
  QueuedModel* model = _world.live[0];
  ASSERT_EQ(cacher.getResourceNumber(), 1u);
  const cCarModelCacher::CachedResourceStorage* record = *cacher.getCachedStorages().begin();
  EXPECT_EQ(record->slStep, cCarModelCacher::kSTEP_BUILDING);
  EXPECT_EQ(cacher.getResource(), record);
  // The model is built on the record's spec: the car, colour 0, the record's default parts.
  EXPECT_EQ(model->spec, &record->spec);
  EXPECT_EQ(record->spec.nCarID, 0x0100);
  EXPECT_EQ(record->spec.nColorIdx, 0);
  EXPECT_EQ(record->spec.partsInfo[0], 0x0101);
  EXPECT_EQ(record->spec.partsInfo[1], 0x4101);
  EXPECT_EQ(record->spec.partsInfo[2], cCarSpec::kPartsEnd);
  EXPECT_EQ(model->creates, 1);
  EXPECT_EQ(model->createdSlot, 0);
  EXPECT_EQ(model->createdFlags.shadowMap, 0u);
  EXPECT_TRUE(model->createdFlags.paint);
  EXPECT_FALSE(model->createdFlags.allColors);
  EXPECT_FALSE(model->createdFlags.loadNow);
  EXPECT_EQ(model->createdStorage, record->pStorage);
  EXPECT_EQ(model->createdSticker, nullptr);
  EXPECT_EQ(model->createdFlags.sortGroup, 0u);
  EXPECT_TRUE(model->createdFlags.cacheShapes);
  // While commands are queued, each update runs exactly one.
  const int updates = model->updates;
  EXPECT_GE(updates, 1);
  cacher.update();
  EXPECT_EQ(model->updates, updates + 1);
  EXPECT_TRUE(model->commands.empty());
  EXPECT_EQ(cacher.getDoneWork(), 1u);

  // Let the build finish, one step per frame: then colours 1 and 2 are painted (0 was painted
  // by create), each followed by the shape caching with budget 0, one unit of work each.
  _world.stuck = false;
  const auto runUntilDone = [&](uint32_t work) {
    for (int frame = 0; frame < 10 && cacher.getDoneWork() < work; ++frame) cacher.update();
    return cacher.getDoneWork();
  };
  ASSERT_EQ(runUntilDone(2), 2u);
  ASSERT_EQ(_world.live.size(), 1u);
  EXPECT_EQ(model->valuesOf(cCarModel::kCOMMAND_ID_PAINT_COLOR), std::vector<unsigned long>{1});
  ASSERT_EQ(model->commands.size(), 2u);
  EXPECT_EQ(static_cast<int32_t>(model->commands[0].id), cCarModel::kCOMMAND_ID_PAINT_COLOR);
  EXPECT_EQ(static_cast<int32_t>(model->commands[1].id), cCarModel::kCOMMAND_ID_CACHE_ALL_RESOURCE_SHAPES);
  EXPECT_EQ(model->commands[1].value, 0u);
  ASSERT_EQ(runUntilDone(3), 3u);
  EXPECT_EQ(model->valuesOf(cCarModel::kCOMMAND_ID_PAINT_COLOR), (std::vector<unsigned long>{1, 2}));
  EXPECT_EQ(model->valuesOf(cCarModel::kCOMMAND_ID_CACHE_ALL_RESOURCE_SHAPES), (std::vector<unsigned long>{0, 0}));
  // The last colour's commands run, then the car is finished and freed: no third paint.
  for (int frame = 0; frame < 10 && !_world.live.empty(); ++frame) cacher.update();
  EXPECT_TRUE(_world.live.empty());
  EXPECT_EQ(cacher.getDoneWork(), 4u);
  EXPECT_EQ(cacher.getResourceNumber(), 0u);
  cacher.update();
  EXPECT_TRUE(cacher.isCompleted());
  cacher.destroy();
  EXPECT_EQ(_world.made, 1);
}

TEST_F(CarModelCacherTest, RemovingARecordFreesItsModelBeforeItsStorage) {
  useCars({{0x0201, 3, 0}, {0x0200, 1, 1}});
  _world.stuck = true;
  _world.msPerUpdate = 2;
  cCarModelCacher cacher;
  cacher.initialize();
  cacher.update();
  ASSERT_EQ(cacher.getResourceNumber(), 1u);
  cCarModelCacher::CachedResourceStorage* record = *cacher.getCachedStorages().begin();
  ASSERT_NE(record->pModel, nullptr);
  cacher.removeResource(record);
  EXPECT_EQ(cacher.getResourceNumber(), 0u);
  EXPECT_EQ(_world.log, (std::vector<std::string>{"destroy 513", "delete 513"}));
  // A record the cacher does not hold is left alone.
  cacher.removeResource(nullptr);
  cacher.destroy();
  EXPECT_TRUE(_world.live.empty());
}

TEST_F(CarModelCacherTest, AtMostTwoLoadAndEightAreHeld) {
  std::vector<FixtureCar> cars;
  for (uint16_t i = 0; i < 12; ++i) cars.push_back({i, 1, 0});
  useCars(cars);
  const vantortest::TempDir dir{"cacher-"};
  _world.files = {dir.write("car.bin", {1, 2, 3})};

  // The file library is not run: every storage keeps reading, so two cars start and no more.
  cCarModelCacher cacher;
  cacher.initialize();
  for (int frame = 0; frame < 6; ++frame) cacher.update();
  EXPECT_EQ(cacher.getResourceNumber(), 2u);
  EXPECT_EQ(cacher.getPendingCars().size(), 10u);
  EXPECT_EQ(cacher.getDoneWork(), 2u);
  EXPECT_EQ(cacher.getResource(), nullptr);
  // Let their reads finish before the storages go.
  ASSERT_TRUE(renderer_test::pollUntil([&] { return cacher.getResource() != nullptr; }, [&] { cacher.updateLoading(); }));
  cacher.destroy();
  EXPECT_EQ(cacher.getResourceNumber(), 0u);
  EXPECT_TRUE(cacher.getPendingCars().empty());

  // Cars that load at once but whose models never finish: one starts per frame up to eight.
  _world.files.clear();
  _world.stuck = true;
  _world.msPerUpdate = 2;
  cCarModelCacher held;
  held.initialize();
  for (int frame = 0; frame < 20; ++frame) {
    held.update();
    EXPECT_LE(held.getResourceNumber(), 8u);
  }
  EXPECT_EQ(held.getResourceNumber(), 8u);
  EXPECT_EQ(held.getPendingCars().size(), 4u);
  EXPECT_EQ(*held.getPendingCars().begin(), 8u);
  EXPECT_FALSE(held.isCompleted());
  held.destroy();
  EXPECT_TRUE(_world.live.empty());
}

}  // namespace

namespace {

// The walk with the car model itself over a fixture car's files: a body, a tyre and two colours.
class CarModelCacherOnCarTest : public carmodel_test::CarBuilderFixture {
protected:
  void SetUp() override {
    CarBuilderFixture::SetUp();
    addPart(0x4101, 0, "body");
    addPart(0x0101, 0, "tire");
    for (const char* name : {"white", "red"}) {
      auto c = std::make_unique<cCarColor>();
      c->pszName = tablevalue::copyText(name);
      car().colors.push_back(std::move(c));
    }
    car().nColorCount = 2;
    const uint16_t parts[] = {0x4101, 0x0101, cCarSpec::kPartsEnd};
    std::copy(std::begin(parts), std::end(parts), car().pDefaultSpec->partsInfo);
    writePart(part(0x4101, 0, "body"));
    writePart(part(0x0101, 0, "tire"), "tire_FL.zfo");
    for (const char* name : {"white", "red"}) {
      mkscenedb::CarPart colour = part(0x4101, 0, name);
      colour.headers[0].boxes[0].material = "body_mat";
      _sSerial::_sSceneDatabase* db = mkscenedb::makeCarPart(colour, 1.0f);
      writeDatabase(db, carDir() + "/COLOR/" + name + ".zfo");
      db->unlink();
    }
    _saved = cAppModules::get();
    cRaceModules& race = cAppModules::get().race;
    race.newCarModel = [](const cCarSpec* s) -> iCarModel* { return new cCarModel(s); };
    race.createCarResourceList = &cCarModel::createResourceList;
  }
  void TearDown() override {
    cAppModules::get() = _saved;
    CarBuilderFixture::TearDown();
  }
  cAppModules _saved;
};

TEST_F(CarModelCacherOnCarTest, TheCarIsBuiltAndEveryColourPaintedToTheEnd) {
  cCarModelCacher cacher;
  cacher.initialize();
  EXPECT_EQ(cacher.getTotalWork(), 3u);
  float last = 0.0f;
  bool monotone = true;
  ASSERT_TRUE(renderer_test::pollUntil([&] { return cacher.isCompleted(); },
                                       [&] {
                                         cacher.update();
                                         monotone &= cacher.getCompletedRate() >= last;
                                         last = cacher.getCompletedRate();
                                       }));
  EXPECT_TRUE(monotone);
  EXPECT_EQ(cacher.getDoneWork(), 3u);
  EXPECT_FLOAT_EQ(cacher.getCompletedRate(), 1.0f);
  EXPECT_EQ(cacher.getResourceNumber(), 0u);
  cacher.destroy();
}

// The start-up's model step fills the cache unless the switch says "0": by the time the step
// ends (and the chain goes on towards the attract loop) every car of the database not flagged
// out has been built and painted; with the fill off the step ends with nothing built.
TEST_F(CarModelCacherTest, TheStartUpsModelStepFillsTheCacheUnlessSwitchedOff) {
  struct Case {
    const char* value;  // the switch's value; null: unset, a default start
    bool fills;
  };
  const char* saved = std::getenv(seqInitModel::kCacheFillSwitch);
  const std::string kept = saved != nullptr ? saved : "";
  for (const Case& c : {Case{nullptr, true}, Case{"1", true}, Case{"", true}, Case{"0", false}}) {
    SCOPED_TRACE(c.value != nullptr ? std::string("switch \"") + c.value + "\"" : std::string("switch unset"));
    if (c.value != nullptr) {
      setenv(seqInitModel::kCacheFillSwitch, c.value, 1);
    } else {
      unsetenv(seqInitModel::kCacheFillSwitch);
    }
    _world = ModelWorld{};
    useCars({{0x0000, 3, 0}, {0x0001, 5, 1}, {0x0100, 2, 0}});
    seqInitModel step;
    step.onCreate(nullptr);
    ASSERT_EQ(cCarModelCacher::_pInstance != nullptr, true);
    bool sawDone = false;
    for (int frame = 0; frame < 50 && !sawDone; ++frame) {
      step.onTick(nullptr);
      if (step.slModelStep != seqInitModel::kSTEP_DONE) continue;
      sawDone = true;
      const cCarModelCacher* cache = cCarModelCacher::_pInstance;
      ASSERT_NE(cache, nullptr);
      EXPECT_TRUE(cache->isCompleted());
      EXPECT_EQ(cache->getDoneWork(), cache->getTotalWork());
      EXPECT_EQ(cache->getTotalWork(), c.fills ? 4u + 3u : 0u);
      EXPECT_EQ(_world.made, c.fills ? 2 : 0) << "the cars built before the step ended";
    }
    EXPECT_TRUE(sawDone) << "the step completed";
    step.onExit(nullptr);
    EXPECT_EQ(cCarModelCacher::_pInstance, nullptr);
  }
  if (saved != nullptr) {
    setenv(seqInitModel::kCacheFillSwitch, kept.c_str(), 1);
  } else {
    unsetenv(seqInitModel::kCacheFillSwitch);
  }
}

}  // namespace
