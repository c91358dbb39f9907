// The cache scheduler and the two car caches without a display: the frame counter set by the
// test, recording car models from the race modules' creator, the car files written into a
// temporary folder and read through the file manager's pass once per frame.
#include <gtest/gtest.h>
#include <unistd.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/database/common/zirn_Scene_database.h"
#include "engine/scene/zirn_scene.h"
#include "engine/system/System.h"
#include "engine/tests/SceneDatabaseSupport.h"
#include "files/FileManager.h"
#include "game/app/AppModules.h"
#include "game/carmodel/CarState.h"
#include "game/playerdata/CarSpec.h"
#include "game/renderer/AsyncResource.h"
#include "game/renderer/CacheScheduler.h"
#include "game/renderer/CarCache.h"
#include "game/renderer/ResourceStorage.h"
#include "game/tests/fakes/RaceFakes.h"
#include "game/tests/renderer/LoadingServices.h"
#include "game/util/JobThread.h"
#include "kormelin/System.h"
#include "platform/ThreadPool.h"
#include "platform/tests/TempDir.h"

namespace {

// --- the scheduler's choices, over entries whose readiness the test sets ---

class ChoiceCache : public cCacheScheduler {
public:
  // The key is stored again inside the object because deleteUserObject is handed only the object,
  // with no slot to look the key up in.
  struct Object {
    uint32_t key;
    bool ready;
  };
  // destroy runs here rather than being left to the base destructor: by then the object is no
  // longer a ChoiceCache, so a virtual call to deleteUserObject would not reach the override
  // below, and the vectors it logs to would be gone.
  ~ChoiceCache() override { destroy(); }
  // A new entry (or a refresh of the key); false when no slot could be had.
  bool request(uint32_t key, uint32_t priority, bool ready = false) {
    // A key already held takes the new priority and the current frame as its last use, and the
    // call ends with false too. A caller that must tell a refresh from a refusal checks
    // isAlreadyExist or the slot itself.
    if (refresh(key, priority)) return false;
    uint32_t index = 0;
    bool evicted = false;
    uint32_t evictedKey = 0;
    // takeSlot yields a free slot or empties one by eviction. It fails when the cache has no slots
    // or when every entry is referenced, and then no Object has been allocated that could leak.
    if (!takeSlot(index, evicted, evictedKey)) return false;
    if (evicted) evictions.push_back(evictedKey);
    // From here the slot owns the Object; it comes back through deleteUserObject on eviction or
    // destroy.
    occupy(index, key, priority, new Object{key, ready});
    return true;
  }
  void setReady(uint32_t key) {
    uint32_t index = 0;
    ASSERT_TRUE(getSlotIndex(key, index));
    static_cast<Object*>(getSlot(index)->pUserObject)->ready = true;
  }
  // Records the call instead of doing work, so an update does not make an entry ready and the same
  // entry would be chosen again by the next update.
  void updateSlot(uint32_t index, unsigned long ms) override {
    advanced.push_back(getSlot(index)->ulKey);
    budgets.push_back(ms);
  }
  bool isAvailableSlot(uint32_t index) const override {
    return static_cast<const Object*>(getSlot(index)->pUserObject)->ready;
  }
  // The scheduler knows the object as a void pointer, so the cast back is needed for a valid
  // delete, and the key has to be read before the memory goes.
  void deleteUserObject(void* object) override {
    deleted.push_back(static_cast<Object*>(object)->key);
    delete static_cast<Object*>(object);
  }

  std::vector<uint32_t> advanced;
  std::vector<unsigned long> budgets;
  // Keys in the order their objects were freed, whatever the cause. The evictions list below holds
  // just those that takeSlot reported to request, so an entry dropped by a direct removeDeadSlot
  // call shows up here but not there.
  std::vector<uint32_t> deleted;
  std::vector<uint32_t> evictions;
};

// The frame counter is a global that the scheduler reads as the time of use. Each test sets it
// freely, and the saved value goes back so that later tests in the process are not affected.
class CacheSchedulerTest : public ::testing::Test {
protected:
  void SetUp() override { _saved = _sSystem::ulCount; }
  void TearDown() override { _sSystem::ulCount = _saved; }
  uint32_t _saved = 0;
};

// Checks the choice twice per row: once by asking getPriorSlotIndex directly and once by seeing
// which key update passes to updateSlot. Both must name the same entry.
TEST_F(CacheSchedulerTest, UpdateAdvancesTheLatestUnfinishedEntry) {
  struct Request {
    uint32_t frame, key, priority;
    bool ready;
  };
  struct Case {
    const char* what;
    std::vector<Request> requests;
    uint32_t advanced;  // 0: none
  };
  // Each request reads frame, key, priority, ready. In the first row key 2 wins with frame 6
  // against 5 although its priority is 1 against 9; priority decides only between equal frames, as
  // in the second row, where 7 beats 3 and 5.
  const Case cases[] = {
      {"latest frame wins over priority", {{5, 1, 9, false}, {6, 2, 1, false}}, 2},
      {"same frame: greater priority", {{5, 1, 3, false}, {5, 2, 7, false}, {5, 3, 5, false}}, 2},
      {"same frame and priority: the first slot", {{5, 1, 4, false}, {5, 2, 4, false}}, 1},
      {"ready entries take no time", {{5, 1, 1, false}, {6, 2, 1, true}}, 1},
      {"all ready", {{5, 1, 1, true}, {6, 2, 1, true}}, 0},
      {"last use 0 and priority 0 is never taken", {{0, 1, 0, false}}, 0},
      {"last use 0 with a priority is", {{0, 1, 1, false}}, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // A new cache per row fills its slots from the first one on, which the tie between equal
    // frames and priorities depends on.
    ChoiceCache cache;
    cache.initialize(4);
    for (const Request& r : c.requests) {
      // The counter has to be set before the request, since the entry takes its last use from it.
      _sSystem::ulCount = r.frame;
      ASSERT_TRUE(cache.request(r.key, r.priority, r.ready));
    }
    uint32_t index = 0;
    EXPECT_EQ(cache.getPriorSlotIndex(index), c.advanced != 0);
    cache.update(10);
    if (c.advanced == 0) {
      // index started as 0, a valid slot, so this shows that a failed search overwrites it with
      // kNoSlot instead of leaving it alone.
      EXPECT_EQ(index, cCacheScheduler::kNoSlot);
      EXPECT_TRUE(cache.advanced.empty());
    } else {
      EXPECT_EQ(cache.getSlot(index)->ulKey, c.advanced);
      // One update advances a single entry and gives it the whole budget of 10; the time is not
      // shared out among the unfinished ones.
      EXPECT_EQ(cache.advanced, std::vector<uint32_t>{c.advanced});
      EXPECT_EQ(cache.budgets, std::vector<unsigned long>{10});
    }
  }
}

// Follows one cache of three slots through its life: candidate choice, protection by reference,
// removal, reuse of the freed slot, refusal when all entries are held, and release.
TEST_F(CacheSchedulerTest, EvictionTakesTheLeastRecentlyUsedUnreferencedEntry) {
  ChoiceCache cache;
  cache.initialize(3);
  uint32_t index = 0;
  uint32_t key = 0;
  // Free slots are not eviction candidates, so an empty cache has none and removeDeadSlot has
  // nothing to remove.
  EXPECT_FALSE(cache.getSubordinatedSlotIndex(index));
  EXPECT_EQ(index, cCacheScheduler::kNoSlot);
  EXPECT_FALSE(cache.removeDeadSlot(key));

  _sSystem::ulCount = 10;
  ASSERT_TRUE(cache.request(1, 5));
  ASSERT_TRUE(cache.request(2, 4));  // same frame, smaller priority: evicted first
  _sSystem::ulCount = 11;
  ASSERT_TRUE(cache.request(3, 0, true));  // ready entries are evicted too
  // The candidate is the smallest last use, then the smallest priority. Key 1 stands at frame 10
  // with 5, key 2 at 10 with 4 and key 3 at 11 with 0, so key 2 is chosen although key 3 has the
  // lowest priority of all.
  ASSERT_TRUE(cache.getSubordinatedSlotIndex(index));
  EXPECT_EQ(cache.getSlot(index)->ulKey, 2u);

  // A reference protects an entry: the next one goes.
  ASSERT_TRUE(cache.getSlotIndex(2, index));
  // Raises the entry's reference count. Of the two left unreferenced, key 1 at frame 10 is older
  // than key 3 at frame 11.
  cache.createInstance(index);
  ASSERT_TRUE(cache.removeDeadSlot(key));
  EXPECT_EQ(key, 1u);
  EXPECT_EQ(cache.deleted, std::vector<uint32_t>{1});
  EXPECT_FALSE(cache.isAlreadyExist(1));
  ASSERT_TRUE(cache.getFreeSlotIndex(index));
  // Key 1 was requested first and sat in slot 0, so its removal makes that slot the free one.
  EXPECT_EQ(index, 0u);

  // Full with 2 held: the new key evicts 3; when every entry is held it is refused.
  _sSystem::ulCount = 12;
  // Key 4 takes the free slot 0 without an eviction. Key 5 then finds the cache full, with key 3
  // (frame 11) and key 4 (frame 12) unreferenced, and the older key 3 goes.
  ASSERT_TRUE(cache.request(4, 0));
  ASSERT_TRUE(cache.request(5, 0));
  EXPECT_EQ(cache.evictions, std::vector<uint32_t>{3});
  for (const uint32_t k : {4u, 5u}) {
    ASSERT_TRUE(cache.getSlotIndex(k, index));
    cache.createInstance(index);
  }
  // Keys 2, 4 and 5 now fill the three slots and each has a reference, so takeSlot fails and the
  // refused key leaves no entry behind.
  EXPECT_FALSE(cache.request(6, 0));
  EXPECT_FALSE(cache.isAlreadyExist(6));
  // Released, the held entry is a candidate again.
  ASSERT_TRUE(cache.getSlotIndex(2, index));
  cache.releaseInstance(index);
  EXPECT_TRUE(cache.request(6, 0));
  // Key 1 is missing from this list because the test removed it through removeDeadSlot, outside
  // request.
  EXPECT_EQ(cache.evictions, (std::vector<uint32_t>{3, 2}));
}

// Covers the refresh of a held key, then destroy called repeatedly and the cache set up again with
// no slots.
TEST_F(CacheSchedulerTest, RequestsRefreshAndDestroyFreesEveryObjectOnce) {
  ChoiceCache cache;
  cache.initialize(2);
  _sSystem::ulCount = 20;
  ASSERT_TRUE(cache.request(7, 1));
  _sSystem::ulCount = 21;
  ASSERT_TRUE(cache.request(8, 1));
  _sSystem::ulCount = 22;
  EXPECT_FALSE(cache.request(7, 9));  // refreshed, not made again
  uint32_t index = 0;
  ASSERT_TRUE(cache.getSlotIndex(7, index));
  EXPECT_EQ(cache.getSlot(index)->ulPriority, 9u);
  EXPECT_EQ(cache.getSlot(index)->ulLastUse, 22u);
  // A refresh counts as a use but takes no reference, so it does not protect the entry from
  // eviction.
  EXPECT_EQ(cache.getSlot(index)->slReference, 0);
  ASSERT_TRUE(cache.getSubordinatedSlotIndex(index));
  // Before the refresh key 7 (frame 20) was the older one; now it stands at 22 against 21 for key
  // 8, and the candidate has changed.
  EXPECT_EQ(cache.getSlot(index)->ulKey, 8u);

  cache.destroy();
  EXPECT_EQ(cache.getSlotNumber(), 0u);
  EXPECT_EQ(cache.deleted.size(), 2u);
  EXPECT_FALSE(cache.isAlreadyExist(7));
  // A second destroy finds no slots and frees nothing more. The cache depends on this, because its
  // destructor calls destroy once again.
  cache.destroy();
  EXPECT_EQ(cache.deleted.size(), 2u);

  // Zero slots refuse everything.
  cache.initialize(0);
  // With no slots there is neither a free one nor one to evict, so takeSlot fails and update finds
  // nothing to advance.
  EXPECT_FALSE(cache.request(1, 1));
  EXPECT_FALSE(cache.getFreeSlotIndex(index));
  cache.update(10);
  EXPECT_TRUE(cache.advanced.empty());
}

// --- the car caches ---

// A recording model that logs its destruction, so an eviction can be seen.
class LoggedModel : public race_fakes::FakeCarModel {
public:
  // The model keeps the spec pointer it is given and reads it again in destroy and in the
  // destructor, so the spec must outlive the model. The factory therefore has to delete a model
  // before it lets go of its copy of the spec.
  LoggedModel(const cCarSpec* spec, std::vector<std::string>* log, std::vector<LoggedModel*>* live)
      : spec(spec), log(log), live(live) {
    live->push_back(this);
  }
  ~LoggedModel() override {
    log->push_back("delete " + std::to_string(spec->nCarID));
    // Leaving the list here keeps modelOf from returning a freed model.
    std::erase(*live, this);
  }
  // The destructor does not call this, so a destroy entry in the log proves that the factory made
  // the call itself before deleting.
  void destroy() override {
    FakeCarModel::destroy();
    log->push_back("destroy " + std::to_string(spec->nCarID));
  }
  const cCarSpec* spec;
  std::vector<std::string>* log;
  std::vector<LoggedModel*>* live;
};

// The module hooks below are lambdas without captures; they find the running test's records
// through current, which SetUp sets and TearDown clears.
struct CarWorld {
  static inline CarWorld* current = nullptr;
  std::vector<LoggedModel*> models;  // the models alive, in order of making (owned by the factory)
  std::vector<std::string> log;
  // createResourceList's flags per call; the files it lists
  std::vector<std::vector<bool>> listFlags;
  std::vector<std::string> files;
};

class CarCacheTest : public ::testing::Test {
protected:
  void SetUp() override {
    kormelin::System::initializeSystem(0, nullptr);
    _sScene::initialize();
    ASSERT_TRUE(_services.start());
    _savedCount = _sSystem::ulCount;
    // Any nonzero start will do: an entry with last use 0 and priority 0 is never picked by
    // update, and the request helper uses priority 0 by default.
    _sSystem::ulCount = 100;
    // The whole module table is copied, so a test may replace or clear single hooks and TearDown
    // puts everything back with one assignment.
    _savedModules = cAppModules::get();
    _savedCars = iCarTable::get();
    iCarTable::install(&_wheels);
    CarWorld::current = &_world;
    cRaceModules& race = cAppModules::get().race;
    race.newCarModel = [](const cCarSpec* spec) -> iCarModel* {
      auto* model = new LoggedModel(spec, &CarWorld::current->log, &CarWorld::current->models);
      // A new model begins unfinished, so the factory has something to build until the test sets
      // completed.
      model->completed = false;
      return model;
    };
    race.createCarResourceList = [](const cCarSpec*, bool paint, bool allColors, bool specParts, bool extraModels,
                                    bool defaultParts, cResourceList* list) {
      // The flags are kept in parameter order: paint, allColors, specParts, extraModels,
      // defaultParts.
      CarWorld::current->listFlags.push_back({paint, allColors, specParts, extraModels, defaultParts});
      for (const std::string& f : CarWorld::current->files) list->addFile(f.c_str(), cResourceList::kTYPE_UNKNOWN);
    };
    _raw = _dir.write("car.bin", {1, 2, 3});
  }
  // Undoes SetUp in roughly the reverse order, the services stopping before the scene and the
  // system they were started on. The tests' factories and loaders are locals of the test bodies
  // and are gone by now.
  void TearDown() override {
    CarWorld::current = nullptr;
    cAppModules::get() = _savedModules;
    iCarTable::install(_savedCars);
    _sSystem::ulCount = _savedCount;
    _services.stop();
    _sScene::terminate();
    while (kormelin::System::isRunning()) kormelin::System::terminateSystem();
  }
  static cCarSpec spec(uint16_t id) {
    cCarSpec s;
    s.nCarID = id;
    return s;
  }
  // A new model for the key in its own frame; the evicted key or 0.
  uint32_t request(cCarModelFactory& factory, uint32_t key, uint32_t priority = 0, cResourceStorage* storage = nullptr) {
    // The key doubles as the car ID, which is how modelOf finds the model again, so it must fit in
    // 16 bits. The spec is a local that dies on return; this works because the factory builds on
    // its own copy.
    cCarSpec s = spec(static_cast<uint16_t>(key));
    bool evicted = false;
    uint32_t evictedKey = 0;
    EXPECT_TRUE(factory.requestCreate(key, priority, &s, storage, evicted, evictedKey, nullptr)) << key;
    // Key 0 cannot be used with this helper, since a returned 0 means that nothing was evicted.
    EXPECT_EQ(evicted, evictedKey != 0);
    return evictedKey;
  }
  // Searches by car ID, not by cache key, so it finds an entry only where the test gave both the
  // same number. Null when no living model matches.
  LoggedModel* modelOf(uint32_t key) const {
    for (LoggedModel* m : _world.models) {
      if (m->spec->nCarID == key) return m;
    }
    return nullptr;
  }
  // Frames of the file manager's pass and one loader update each, until the key's storage is
  // complete.
  void runLoader(cCarResourceLoader& loader, uint32_t key) {
    uint32_t index = 0;
    ASSERT_TRUE(loader.getSlotIndex(key, index));
    // The reads finish on other threads, so each round runs the file manager's pass, lets the
    // loader take up the results and sleeps 50 microseconds if the slot is still not ready. The
    // bound turns a load that never ends into a failed test, after at least a second of sleeping,
    // instead of a hang.
    for (int i = 0; i < 20000 && !loader.isAvailableSlot(index); ++i) {
      gorlan::FileManager::_pInstance->execute();
      loader.update(10);
      if (!loader.isAvailableSlot(index)) usleep(50);
    }
    ASSERT_TRUE(loader.isAvailableSlot(index));
  }

  const vantortest::TempDir _dir{"carcache-"};
  renderer_test::LoadingServices _services;
  race_fakes::FakeWheels _wheels;
  CarWorld _world;
  cAppModules _savedModules;
  iCarTable* _savedCars = nullptr;
  uint32_t _savedCount = 0;
  std::string _raw;
};

// Runs the same sequence with and without a refresh of key 1 before the fourth request.
TEST_F(CarCacheTest, FourthKeyEvictsTheOldestAndARefreshChangesWhich) {
  for (const bool refreshFirst : {false, true}) {
    SCOPED_TRACE(refreshFirst);
    // The fixture lives through both passes, so the first pass's entries must go before the log is
    // compared as a whole.
    _world.log.clear();
    cCarModelFactory factory;
    factory.initialize(3);
    for (uint32_t key = 1; key <= 3; ++key) {
      // A frame of its own for each key gives them different last uses, so priority plays no part
      // in the eviction.
      ++_sSystem::ulCount;
      EXPECT_EQ(request(factory, key), 0u);
    }
    ++_sSystem::ulCount;
    if (refreshFirst) {
      cCarSpec s = spec(1);
      bool evicted = false;
      uint32_t evictedKey = 0;
      // The held key is refused as a creation, but its last use moves past those of keys 2 and 3,
      // which makes key 2 the oldest.
      EXPECT_FALSE(factory.requestCreate(1, 0, &s, nullptr, evicted, evictedKey, nullptr));
      EXPECT_FALSE(evicted);
    }
    const uint32_t gone = refreshFirst ? 2 : 1;
    ++_sSystem::ulCount;
    EXPECT_EQ(request(factory, 4), gone);
    EXPECT_FALSE(factory.isAlreadyExist(gone));
    EXPECT_TRUE(factory.isAlreadyExist(4));
    // The evicted model was destroyed, then deleted.
    EXPECT_EQ(_world.log, (std::vector<std::string>{"destroy " + std::to_string(gone), "delete " + std::to_string(gone)}));
    EXPECT_EQ(_world.models.size(), 3u);
    factory.destroy();
    // Two entries came from the eviction, and destroy adds a destroy and a delete for each of the
    // three remaining models, 8 in all.
    EXPECT_EQ(_world.log.size(), 2u + 2u * 3u);
    EXPECT_TRUE(_world.models.empty());
  }
}

// Checks what requestCreate hands to a new model: the build is started inside the request, before
// any update.
TEST_F(CarCacheTest, ModelStartsItsBuildWithTheStickerAndItsWheels) {
  cCarModelFactory factory;
  factory.initialize(2);
  cResourceStorage files;
  _sSerial::_sTexture* sticker = scenedb_test::texture("team", "team.tga");
  cCarSpec known = spec(_wheels.known);
  known.nColorIdx = 3;
  bool evicted = false;
  // An arbitrary start value that shows evictedKey is left untouched when nothing is evicted.
  uint32_t evictedKey = 77;
  ASSERT_TRUE(factory.requestCreate(0x0102, 5, &known, &files, evicted, evictedKey, sticker));
  EXPECT_FALSE(evicted);
  EXPECT_EQ(evictedKey, 77u);
  LoggedModel* model = modelOf(0x0102);
  ASSERT_NE(model, nullptr);
  EXPECT_EQ(model->creates, 1);
  EXPECT_EQ(model->sticker, sticker);
  EXPECT_EQ(model->createdSticker, sticker);
  EXPECT_EQ(model->createdStorage, &files);
  EXPECT_EQ(model->createdSlot, 0);
  EXPECT_EQ(model->createdFlags.shadowMap, 0u);
  EXPECT_TRUE(model->createdFlags.paint);
  EXPECT_TRUE(model->createdFlags.allColors);
  // The build is not forced to finish inside the request; it is left to later updates.
  EXPECT_FALSE(model->createdFlags.loadNow);
  EXPECT_EQ(model->createdFlags.sortGroup, 0u);
  EXPECT_FALSE(model->createdFlags.cacheShapes);
  // The model is built on the cache's own copy of the spec.
  const cCarSpec* copy = factory.getCarSpec(0x0102);
  ASSERT_NE(copy, nullptr);
  EXPECT_NE(copy, &known);
  EXPECT_EQ(model->spec, copy);
  EXPECT_EQ(copy->nColorIdx, 3u);

  const cCarState* state = factory.getCarState(0x0102);
  ASSERT_NE(state, nullptr);
  const float* g = _wheels.geometry;
  // Wheels 0 and 1 mirror each other at x of plus and minus g[0] with z at g[2]; wheels 2 and 3 do
  // so at g[1] with z at minus g[3]. The signs matter, as the table itself stores plain distances.
  const float expected[4][3] = {{g[0], 0, g[2]}, {-g[0], 0, g[2]}, {g[1], 0, -g[3]}, {-g[1], 0, -g[3]}};
  for (int w = 0; w < 4; ++w) {
    EXPECT_FLOAT_EQ(state->tirePosition[w].x, expected[w][0]) << w;
    EXPECT_FLOAT_EQ(state->tirePosition[w].y, expected[w][1]) << w;
    EXPECT_FLOAT_EQ(state->tirePosition[w].z, expected[w][2]) << w;
  }
  // Without a sticker the model's own stays unset; an unknown car keeps its wheels at 0.
  cCarSpec unknown = spec(0x0309);
  ASSERT_TRUE(factory.requestCreate(0x0309, 5, &unknown, nullptr, evicted, evictedKey, nullptr));
  EXPECT_EQ(modelOf(0x0309)->sticker, nullptr);
  EXPECT_FLOAT_EQ(factory.getCarState(0x0309)->tirePosition[0].x, 0.0f);
  EXPECT_EQ(factory.getCarSpec(0x0555), nullptr);
  EXPECT_EQ(factory.getCarState(0x0555), nullptr);
  // The models hold the sticker's pointer, so they go before the test gives up the texture.
  factory.destroy();
  sticker->unlink();
}

// Follows two slots from the request through building, handing out, holding and eviction.
TEST_F(CarCacheTest, UpdateBuildsTheLatestRequestAndGetModelWaitsForTheBuild) {
  cCarModelFactory factory;
  factory.initialize(2);
  EXPECT_TRUE(factory.isAvailable());
  // Same frame: the greater priority is built first, with no car state.
  request(factory, 1, 3);
  request(factory, 2, 8);
  EXPECT_FALSE(factory.isAvailable());
  factory.update(10);
  // One update call reaches one model: priority 8 beats 3, and the other model is not touched.
  EXPECT_EQ(modelOf(2)->updates, 1);
  EXPECT_EQ(modelOf(1)->updates, 0);
  EXPECT_EQ(modelOf(2)->lastState, nullptr);

  // Still building: null and no reference, but the lookup refreshes the last use, so key 2 is
  // now the eviction candidate and key 1 is built next.
  ++_sSystem::ulCount;
  EXPECT_EQ(factory.getModel(1), nullptr);
  uint32_t index = 0;
  ASSERT_TRUE(factory.getSlotIndex(1, index));
  EXPECT_EQ(factory.getSlot(index)->slReference, 0);
  EXPECT_EQ(factory.getSlot(index)->ulLastUse, _sSystem::ulCount);
  ASSERT_TRUE(factory.getSubordinatedSlotIndex(index));
  EXPECT_EQ(factory.getSlot(index)->ulKey, 2u);
  factory.update(10);
  // Key 1 now has the later frame, which outranks the greater priority of key 2.
  EXPECT_EQ(modelOf(1)->updates, 1);

  // Built but with commands queued is not ready; with none left it is handed out.
  modelOf(1)->completed = true;
  // Both conditions have to hold, a completed build and an empty command queue; with 2 commands
  // left the model is withheld.
  modelOf(1)->unprocessed = 2;
  EXPECT_EQ(factory.getModel(1), nullptr);
  modelOf(1)->unprocessed = 0;
  EXPECT_EQ(factory.getModel(1), modelOf(1));
  ASSERT_TRUE(factory.getSlotIndex(1, index));
  // A successful getModel takes one reference, to be given back by one releaseModel. The failed
  // calls before it took none.
  EXPECT_EQ(factory.getSlot(index)->slReference, 1);
  EXPECT_FALSE(factory.isAvailable());  // key 2 still builds
  factory.dump(0, 0);                   // debug text only: reads every entry, shows nothing
  modelOf(2)->completed = true;
  EXPECT_TRUE(factory.isAvailable());
  factory.update(10);  // nothing left to build
  EXPECT_EQ(modelOf(2)->updates, 1);
  EXPECT_EQ(factory.getModel(0x999), nullptr);

  // The referenced key survives: 2 goes, then everything held refuses.
  ++_sSystem::ulCount;
  EXPECT_EQ(request(factory, 3), 2u);
  EXPECT_EQ(factory.getModel(3), nullptr);
  modelOf(3)->completed = true;
  // Taking key 3 as well leaves both slots referenced, so the next request finds nothing to evict.
  ASSERT_NE(factory.getModel(3), nullptr);
  cCarSpec s = spec(4);
  bool evicted = false;
  uint32_t evictedKey = 0;
  EXPECT_FALSE(factory.requestCreate(4, 0, &s, nullptr, evicted, evictedKey, nullptr));
  EXPECT_FALSE(evicted);
  factory.releaseModel(3);
  EXPECT_TRUE(factory.requestCreate(4, 0, &s, nullptr, evicted, evictedKey, nullptr));
  EXPECT_TRUE(evicted);
  // Key 1 is still held from its getModel above, so the released key 3 is the sole candidate.
  EXPECT_EQ(evictedKey, 3u);
  EXPECT_TRUE(factory.isAlreadyExist(1));
  factory.releaseModel(1);
  factory.destroy();
}

// A refusal must come before any side effect: no model made, no file list built and no slot left
// occupied.
TEST_F(CarCacheTest, ZeroSlotsAndNoModelCreatorRefuse) {
  cCarModelFactory factory;
  factory.initialize(0);
  cCarSpec s = spec(1);
  bool evicted = false;
  uint32_t evictedKey = 0;
  EXPECT_FALSE(factory.requestCreate(1, 0, &s, nullptr, evicted, evictedKey, nullptr));
  EXPECT_TRUE(_world.models.empty());
  cCarResourceLoader loader;
  loader.initialize(0);
  EXPECT_FALSE(loader.requestLoad(1, 0, &s, false));
  EXPECT_TRUE(_world.listFlags.empty());

  factory.initialize(1);
  cAppModules::get().race.newCarModel = nullptr;
  // A slot is available this time, so the refusal comes from the missing creator alone. TearDown
  // restores the hook.
  EXPECT_FALSE(factory.requestCreate(1, 0, &s, nullptr, evicted, evictedKey, nullptr));
  EXPECT_FALSE(factory.isAlreadyExist(1));
  factory.destroy();
}

TEST_F(CarCacheTest, LoaderListsTheCarFilesAndHandsOutTheCompletedStorage) {
  _world.files = {_raw, _dir.file("missing.tga")};
  cCarResourceLoader loader;
  loader.initialize(2);
  cCarSpec s = spec(0x0102);
  // Keys 5 and 6 share one car: the loader tells entries apart by key, not by the car ID in the
  // spec.
  ASSERT_TRUE(loader.requestLoad(5, 1, &s, false));
  ASSERT_TRUE(loader.requestLoad(6, 1, &s, true));
  EXPECT_FALSE(loader.requestLoad(5, 2, &s, true));  // refreshed
  // The refresh did not list the files again, so its differing last argument has no effect on the
  // entry already there.
  ASSERT_EQ(_world.listFlags.size(), 2u);
  // The last argument of requestLoad chooses between two flags: false asks for paint, true for
  // allColors. The other three are the same either way.
  EXPECT_EQ(_world.listFlags[0], (std::vector<bool>{true, false, true, false, false}));
  EXPECT_EQ(_world.listFlags[1], (std::vector<bool>{false, true, true, false, false}));
  ASSERT_NE(loader.getCarSpec(5), nullptr);
  EXPECT_NE(loader.getCarSpec(5), &s);
  EXPECT_EQ(loader.getCarSpec(5)->nCarID, 0x0102);
  EXPECT_EQ(loader.getCarSpec(9), nullptr);

  // No read started by the request; not ready, nothing handed out.
  uint32_t index = 0;
  ASSERT_TRUE(loader.getSlotIndex(5, index));
  EXPECT_FALSE(loader.isAvailableSlot(index));
  // Each entry registers a storage of its own with the manager, even before a read has begun.
  EXPECT_EQ(cResourceStorageManager::_pResourceStorageManager->getStorages().size(), 2u);
  EXPECT_EQ(loader.getResource(5), nullptr);
  EXPECT_EQ(loader.getSlot(index)->slReference, 0);

  // Same frame: key 5, refreshed with the greater priority, loads first; a missing file
  // still completes.
  runLoader(loader, 5);
  ASSERT_TRUE(loader.getSlotIndex(6, index));
  // The updates all went to key 5 (priority 2 against 1), so key 6 has not been completed along
  // the way.
  EXPECT_FALSE(loader.isAvailableSlot(index));
  cResourceStorage* storage = loader.getResource(5);
  ASSERT_NE(storage, nullptr);
  // The missing file counts as completed too; otherwise a car with one absent file would never be
  // handed out. Its content is simply null when asked for.
  EXPECT_EQ(storage->getCompletedResourceNumber(), 2u);
  loader.dump(0, 0);
  EXPECT_EQ(storage->getTGAImage(_dir.file("missing.tga").c_str()), nullptr);
  ASSERT_TRUE(loader.getSlotIndex(5, index));
  EXPECT_EQ(loader.getSlot(index)->slReference, 1);

  // A held storage is not evicted; key 6 is, and its storage leaves the manager.
  EXPECT_TRUE(loader.requestLoad(7, 1, &s, false));
  EXPECT_FALSE(loader.isAlreadyExist(6));
  EXPECT_TRUE(loader.isAlreadyExist(5));
  // Still two: key 7's storage came as key 6's went.
  EXPECT_EQ(cResourceStorageManager::_pResourceStorageManager->getStorages().size(), 2u);
  loader.releaseResource(5);
  EXPECT_EQ(loader.getSlot(index)->slReference, 0);
  loader.destroy();
  EXPECT_TRUE(cResourceStorageManager::_pResourceStorageManager->getStorages().empty());
}

// A storage can have all its files read and still not be usable, while a texture it takes from
// another database has not been found. Two small databases are written out for this, user
// importing the texture shared from partner.
TEST_F(CarCacheTest, ResourceStaysNullUntilItsImportsResolve) {
  using namespace scenedb_test;
  _services.startJobs(1);
  _sSceneDatabase* partner = database("partner");
  _sTexture* shared = texture("shared", "shared.dds");
  add(partner, shared);
  const std::string partnerFile = _dir.write("partner.zfo", imageWith(partner, {{shared, "shared", nullptr}}));
  _sSceneDatabase* user = database("user");
  user->addTexture(shared);
  const std::string userFile = _dir.write("user.zfo", imageWith(user, {{shared, "shared", "partner"}}));
  // The databases built in memory are given up; from here on the two written files carry the data.
  user->unlink();
  partner->unlink();

  _world.files = {userFile};
  cCarResourceLoader loader;
  loader.initialize(1);
  cCarSpec s = spec(0x0102);
  ASSERT_TRUE(loader.requestLoad(5, 1, &s, false));
  runLoader(loader, 5);
  // Complete, its import open: not handed out, no reference.
  EXPECT_EQ(loader.getResource(5), nullptr);
  uint32_t index = 0;
  ASSERT_TRUE(loader.getSlotIndex(5, index));
  EXPECT_EQ(loader.getSlot(index)->slReference, 0);

  cResourceList partnerList;
  partnerList.addFile(partnerFile.c_str(), cResourceList::kTYPE_SCENE_DATA_BASE);
  cResourceStorage partnerStorage;
  partnerStorage.initialize(&partnerList);
  // Completes before it returns, as the check below runs without any pass of the file manager in
  // between.
  partnerStorage.load(true);
  ASSERT_TRUE(partnerStorage.isCompletedLoad());
  // No loader update is needed in between: getResource looks at the imports anew on each call and
  // now finds them resolved.
  cResourceStorage* storage = loader.getResource(5);
  ASSERT_NE(storage, nullptr);
  EXPECT_EQ(loader.getSlot(index)->slReference, 1);
  loader.releaseResource(5);
  // The importing side is released first, while the partner that holds the shared texture is still
  // loaded.
  loader.destroy();
  partnerStorage.destroy();
  _sSceneDatabase::checkKill();
}

}  // namespace
