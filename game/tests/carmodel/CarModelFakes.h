// What the cacher and selector tests share: a recording car model whose build commands queue up
// and run one per update (as the real model's do), made through the race modules' creator, and
// a small car database of cars with a given number of colours and flags.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "engine/system/System.h"
#include "game/app/AppModules.h"
#include "game/app/seam/CarModel.h"
#include "game/playerdata/CarDB.h"
#include "game/playerdata/CarSpec.h"
#include "game/renderer/ResourceStorage.h"
#include "game/tests/fakes/RaceFakes.h"

namespace carmodel_test {

// The engine's clock, moved by hand (and by the models' build steps).
struct HandClock {
  static uint32_t& now() {
    static uint32_t ms = 5000;
    return ms;
  }
  static uint32_t time() { return now(); }
  static uint32_t timeHighPrec() { return now() * 1000u; }
  static constexpr _sSystem::Clock kClock{&HandClock::time, &HandClock::timeHighPrec};
};

// Everything the models of one test did, in order.
struct ModelWorld {
  static inline ModelWorld* current = nullptr;
  std::vector<class QueuedModel*> live;
  std::vector<std::string> log;
  // Commands each made model still runs after create (its build).
  unsigned long buildCommands = 2;
  // Models never finish their commands.
  bool stuck = false;
  // What one build step of a model costs on the hand clock (HandClock), in milliseconds.
  uint32_t msPerUpdate = 0;
  int made = 0;
  // Files every resource list gets.
  std::vector<std::string> files;
  std::vector<std::vector<bool>> listFlags;
  std::vector<uint16_t> listCars;
};

class QueuedModel : public race_fakes::FakeCarModel {
public:
  QueuedModel(const cCarSpec* spec, ModelWorld* world) : spec(spec), world(world) { world->live.push_back(this); }
  ~QueuedModel() override {
    world->log.push_back("delete " + std::to_string(spec->nCarID));
    std::erase(world->live, this);
  }
  void create(long slot, unsigned long shadowMap, bool paint, bool allColors, bool loadNow, void* storage,
              _sSerial::_sTexture* sticker, unsigned short sortGroup, bool cacheShapes) override {
    FakeCarModel::create(slot, shadowMap, paint, allColors, loadNow, storage, sticker, sortGroup, cacheShapes);
    unprocessed = world->buildCommands;
    completed = unprocessed == 0;
  }
  void postCommand(COMMAND_ID command, unsigned long value, long extra) override {
    FakeCarModel::postCommand(command, value, extra);
    ++unprocessed;
  }
  void update(const cCarState* state, bool flag) override {
    FakeCarModel::update(state, flag);
    if (state == nullptr) HandClock::now() += world->msPerUpdate;
    if (state == nullptr && unprocessed > 0 && !world->stuck) {
      --unprocessed;
      if (unprocessed == 0) completed = true;
    }
  }
  void destroy() override {
    FakeCarModel::destroy();
    world->log.push_back("destroy " + std::to_string(spec->nCarID));
  }
  // The commands of one id, by value.
  std::vector<unsigned long> valuesOf(int32_t id) const {
    std::vector<unsigned long> v;
    for (const Command& c : commands) {
      if (static_cast<int32_t>(c.id) == id) v.push_back(c.value);
    }
    return v;
  }

  const cCarSpec* spec;
  ModelWorld* world;
};

// Installs the creators into the race modules for the test's life and restores them after.
class ModelCreators {
public:
  explicit ModelCreators(ModelWorld* world) : saved_(cAppModules::get()) {
    ModelWorld::current = world;
    cRaceModules& race = cAppModules::get().race;
    race.newCarModel = [](const cCarSpec* spec) -> iCarModel* {
      ++ModelWorld::current->made;
      return new QueuedModel(spec, ModelWorld::current);
    };
    race.createCarResourceList = [](const cCarSpec* spec, bool paint, bool allColors, bool specParts,
                                    bool extraModels, bool defaultParts, cResourceList* list) {
      ModelWorld* w = ModelWorld::current;
      w->listFlags.push_back({paint, allColors, specParts, extraModels, defaultParts});
      w->listCars.push_back(spec != nullptr ? spec->nCarID : 0xFFFF);
      for (const std::string& f : w->files) list->addFile(f.c_str(), cResourceList::kTYPE_UNKNOWN);
    };
  }
  ~ModelCreators() {
    cAppModules::get() = saved_;
    ModelWorld::current = nullptr;
  }
  ModelCreators(const ModelCreators&) = delete;
  ModelCreators& operator=(const ModelCreators&) = delete;

private:
  cAppModules saved_;
};

class FixtureCarDB : public cCarDB {
public:
  int32_t prepare() override { return 0; }
};

struct FixtureCar {
  uint16_t id;  // maker << 8 | car
  int32_t colors;
  uint32_t flags;
};

// One maker per distinct high byte, in order; cars in the order given. Published; the caller
// unpublishes it.
inline std::unique_ptr<FixtureCarDB> makeFixtureCarDB(const std::vector<FixtureCar>& cars) {
  auto db = std::make_unique<FixtureCarDB>();
  int32_t makers = 0;
  for (const FixtureCar& c : cars) makers = std::max(makers, (c.id >> 8) + 1);
  db->nMakerCount = makers;
  for (int32_t m = 0; m < makers; ++m) {
    std::vector<const FixtureCar*> mine;
    for (const FixtureCar& c : cars) {
      if ((c.id >> 8) == m) mine.push_back(&c);
    }
    db->carCounts.push_back(static_cast<int32_t>(mine.size()));
    db->carLists.emplace_back(new cCarData[std::max<size_t>(mine.size(), 1)]);
    for (size_t i = 0; i < mine.size(); ++i) {
      cCarData& car = db->carLists.back()[i];
      char code[16];
      std::snprintf(code, sizeof code, "CAR_%04X", mine[i]->id);
      car.pszCode = tablevalue::copyText(code);
      car.pDefaultSpec->nCarID = mine[i]->id;
      car.pDefaultSpec->partsInfo[0] = 0x0101;
      car.pDefaultSpec->partsInfo[1] = 0x4101;
      car.pDefaultSpec->partsInfo[2] = cCarSpec::kPartsEnd;
      car.nColorCount = mine[i]->colors;
      for (int32_t k = 0; k < mine[i]->colors; ++k) car.colors.push_back(std::make_unique<cCarColor>());
      car.ulFlags = mine[i]->flags;
    }
    db->nCarTotal += static_cast<int32_t>(mine.size());
  }
  db->publish();
  return db;
}

}  // namespace carmodel_test
