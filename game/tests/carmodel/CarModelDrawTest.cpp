// The car model's draw without a display, against recording scene managers: what each switch,
// render mode and camera position queues on the main and back-mirror managers; the effect
// colour and sort offset; the lamps' reflection on the road; the shadow slot; the wet look's
// re-attachment; the static shadow's depth bias; the bounds.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <set>
#include <string>

#include "engine/database/zirn_state.h"
#include "game/app/AppModules.h"
#include "game/carmodel/CarModel.h"
#include "game/renderer/ResourceStorage.h"
#include "game/tests/carmodel/CarModelSceneFixture.h"

namespace {

using Names = std::set<std::string>;

// The fixture puts a finished car into the scene before a test runs: body objects in the order
// body, window, driver, plus shadow, plate light, cones and road reflection. A test that wants
// other objects calls the base SetUp itself and leaves addCar out.
class CarModelDrawTest : public carmodel_test::CarModelSceneFixture {
protected:
  void SetUp() override {
    CarModelSceneFixture::SetUp();
    addCar();
  }
};

// Each row gives a setup step and the exact names expected on the two managers after one draw.
// Names are sets, so a missing or an extra object fails the row, but an object queued twice would
// not show.
TEST_F(CarModelDrawTest, WhatEachSwitchAndModeQueues) {
  struct Case {
    const char* name;
    std::function<void(CarModelDrawTest&, cCarModel&)> setup;
    Names main;
    Names mirror;
  };
  const Names car{"body", "window", "driver", "CarShadow"};
  // Takes the names by value, so the shared car set stays as it is for the rows that follow.
  auto with = [](Names names, std::initializer_list<const char*> more) {
    for (const char* m : more) names.insert(m);
    return names;
  };
  // The car stands at z = 10, so this puts the eye past it by the given distance and looks on
  // along +z. With 5 the eye is at z = 15 looking at z = 25, and the car is 5 behind the view.
  auto behind = [](CarModelDrawTest& t, float distance) {
    lookAt(t.mainCamera_, {0, 0, 10 + distance}, {0, 0, 20 + distance});
  };
  const Case cases[] = {
      {"defaults: body objects, shadow under the car", [](CarModelDrawTest&, cCarModel&) {}, car, {}},
      {"combined object instead of the body objects", [](CarModelDrawTest& t, cCarModel&) { t.addCombined(); },
       {"combined", "CarShadow"}, {}},
      {"combined object switched off", [](CarModelDrawTest& t, cCarModel& m) {
         t.addCombined();
         m.setEnableCombinedObject(false);
       }, car, {}},
      {"no static shadow", [](CarModelDrawTest&, cCarModel& m) { m.enableDrawStaticShadow = false; },
       {"body", "window", "driver"}, {}},
      {"reflection on the road", [](CarModelDrawTest&, cCarModel& m) { m.setEnableDrawMirroredModel(true); },
       with(car, {"MirroredCar"}), {}},
      {"headlights on: plate light and cones", [](CarModelDrawTest&, cCarModel& m) { m.headLightOpacity = 0.6f; },
       with(car, {"plate", "cone"}), {}},
      {"headlights at half: nothing lit", [](CarModelDrawTest&, cCarModel& m) { m.headLightOpacity = 0.5f; }, car, {}},
      {"cones not allowed", [](CarModelDrawTest&, cCarModel& m) {
         m.headLightOpacity = 1.0f;
         m.enableHeadLight = false;
       }, with(car, {"plate"}), {}},
      {"at the eye: in front", [](CarModelDrawTest& t, cCarModel& m) {
         // The eye sits exactly on the car's position, so its distance along the view is zero.
         // That still counts as in front, and the whole car is expected.
         lookAt(t.mainCamera_, {0, 0, 10}, {0, 0, 0});
         m.headLightOpacity = 1.0f;
       }, with(car, {"plate", "cone"}), {}},
      {"behind within 6: only the lamps", [behind](CarModelDrawTest& t, cCarModel& m) {
         // The body and its shadow drop out as soon as the car is behind, while the lamps last up
         // to 6, so 5 keeps both the plate light and the cones.
         behind(t, 5.0f);
         m.headLightOpacity = 1.0f;
       }, {"plate", "cone"}, {}},
      {"behind beyond 6: only the plate light", [behind](CarModelDrawTest& t, cCarModel& m) {
         // At 6.5 the cones are past their limit too, and the plate light alone is still queued.
         behind(t, 6.5f);
         m.headLightOpacity = 1.0f;
       }, {"plate"}, {}},
      {"back mirror looking at the car", [](CarModelDrawTest& t, cCarModel& m) {
         // The mirror needs two things at once: its switch and a camera that sees the car. The
         // next two rows take away one of them each, and both leave the mirror's queue empty.
         lookAt(t.mirrorCamera_, {0, 2, 40}, {0, 0, 10});
         m.setEnableDrawBackMirrorModel(true);
       }, car, car},
      {"back mirror switched off", [](CarModelDrawTest& t, cCarModel&) {
         lookAt(t.mirrorCamera_, {0, 2, 40}, {0, 0, 10});
       }, car, {}},
      {"back mirror looking away", [](CarModelDrawTest&, cCarModel& m) { m.setEnableDrawBackMirrorModel(true); }, car,
       {}},
      {"back mirror of the combined object", [](CarModelDrawTest& t, cCarModel& m) {
         // The combined object stands in for the body objects in the mirror as well. The static
         // shadow is off here, so a single name is left on both managers.
         t.addCombined();
         lookAt(t.mirrorCamera_, {0, 2, 40}, {0, 0, 10});
         m.setEnableDrawBackMirrorModel(true);
         m.enableDrawStaticShadow = false;
       }, {"combined"}, {"combined"}},
      {"render mode: windows only", [](CarModelDrawTest&, cCarModel& m) {
         m.setRenderMode(cCarModel::kRENDER_MODE_ID_WINDOW_ONLY);
       }, {"window", "CarShadow"}, {}},
      {"render mode: without windows", [](CarModelDrawTest&, cCarModel& m) {
         m.setRenderMode(cCarModel::kRENDER_MODE_ID_WITHOUT_WINDOW);
       }, {"body", "driver", "CarShadow"}, {}},
      {"render mode: without windows or driver", [](CarModelDrawTest&, cCarModel& m) {
         // The driver is hidden before the mode changes, so this row shows that leaving out the
         // windows does not bring the driver back.
         m.setEnableDrawPerson(false, false);
         m.setRenderMode(cCarModel::kRENDER_MODE_ID_WITHOUT_WINDOW);
       }, {"body", "CarShadow"}, {}},
      {"render mode: all again", [](CarModelDrawTest&, cCarModel& m) {
         // Going back to the full mode shows the driver again, even though the figure was switched
         // off before the modes changed.
         m.setEnableDrawPerson(false, false);
         m.setRenderMode(cCarModel::kRENDER_MODE_ID_WITHOUT_WINDOW);
         m.setRenderMode(cCarModel::kRENDER_MODE_ID_ALL);
       }, car, {}},
      {"driver hidden", [](CarModelDrawTest&, cCarModel& m) { m.setEnableDrawPerson(false, false); },
       {"body", "window", "CarShadow"}, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Every row gets a fresh model and fresh queues, so no switch or camera carries over from the
    // row before. The framework's own SetUp and TearDown pair up with the first and last calls in
    // this loop.
    TearDown();
    SetUp();
    c.setup(*this, *model_);
    // The draw has to come first: the mirror's names on the next line are read from the queue this
    // same draw filled.
    EXPECT_EQ(drawMain(), c.main);
    EXPECT_EQ(queuedNames(cRenderer::kSCENE_MANAGER_ID_BACK_MIRROR), c.mirror);
  }
}

// The application's cameras entry: its active camera decides, the main manager's camera only
// stands in without one.
class AwayCameras : public iAppCameras {
public:
  void updateChannels(bool) override {}
  int32_t attach(int32_t) override { return -1; }
  void release(int32_t) override {}
  // Without an active camera it returns false and leaves both vectors untouched, so the caller has
  // to check the result before using them.
  bool getActiveView(_sSerial::_sVector3d& eye, _sSerial::_sVector3d& interest) const override {
    if (!active) return false;
    eye = {0, 0, 30};  // 20 behind the car, looking away
    interest = {0, 0, 40};
    return true;
  }
  bool active = true;
};

TEST_F(CarModelDrawTest, TheActiveCameraOfTheCamerasEntryDecides) {
  AwayCameras cameras;
  iAppCameras* saved = cAppModules::get().cameras.pSeam;
  cAppModules::get().cameras.pSeam = &cameras;
  // The main manager's camera still sees the car here, so an empty queue shows that the entry's
  // camera won. At 20 behind with the headlights off, not even the plate light is left.
  EXPECT_EQ(drawMain(), Names{}) << "behind the active camera";
  cameras.active = false;
  EXPECT_EQ(drawMain(), (Names{"body", "window", "driver", "CarShadow"})) << "the main manager's camera";
  cAppModules::get().cameras.pSeam = saved;
}

// The tyres are a model of their own, outside the body objects, so the mode has to reach them
// separately: hidden with windows only, shown again without windows.
TEST_F(CarModelDrawTest, TyresFollowTheRenderMode) {
  ASSERT_TRUE(model_->tireModel->isVisible());
  model_->setRenderMode(cCarModel::kRENDER_MODE_ID_WINDOW_ONLY);
  EXPECT_FALSE(model_->tireModel->isVisible());
  EXPECT_EQ(model_->getRenderMode(), cCarModel::kRENDER_MODE_ID_WINDOW_ONLY);
  model_->setRenderMode(cCarModel::kRENDER_MODE_ID_WITHOUT_WINDOW);
  EXPECT_TRUE(model_->tireModel->isVisible());
}

TEST_F(CarModelDrawTest, DriverSwitchOnlyActsOnAChangeOrWhenForced) {
  cCarObject* driver = model_->bodyObjects[2];
  // The flag is written past the model's setter, so the model still takes the driver as shown and
  // the next call counts as no change.
  driver->bVisible = false;  // hidden by someone else
  model_->setEnableDrawPerson(true, false);
  EXPECT_FALSE(driver->bVisible) << "unchanged: nothing set";
  // The second argument forces the value onto the figures even when the switch already has it.
  model_->setEnableDrawPerson(true, true);
  EXPECT_TRUE(driver->bVisible) << "forced";
  model_->setEnableDrawPerson(false, false);
  EXPECT_FALSE(driver->bVisible);
  EXPECT_TRUE(model_->bodyObjects[0]->bVisible) << "only the driver figures";
  EXPECT_FALSE(model_->isEnableDrawPerson());
}

TEST_F(CarModelDrawTest, EffectColourAndRaisedSortGroup) {
  // Of 0x1234 only 0x34 is kept, and it arrives in the blue channel. The fog scale 0x56 goes to
  // green.
  model_->setBrightness(0x1234);  // the low byte
  model_->setFogScale(0x56);
  model_->setEnableUnitaryShading(true);
  // A raised group of 1 becomes an offset of 4 on the objects.
  model_->raisedSortGroup = 1;
  // The headlights must be above half, or the plate light would not be drawn and its offset could
  // not be checked.
  model_->headLightOpacity = 1.0f;
  // The setters above change the model; the objects are checked after a draw, which hands the
  // values on.
  drawMain();
  for (cCarObject* object : model_->bodyObjects) {
    SCOPED_TRACE(object->getName());
    EXPECT_EQ(object->getSortGroupOffset(), 4);
    for (_sModel* m : object->getModels()) {
      EXPECT_TRUE(m->isEnableEffectColor());
      EXPECT_EQ(m->getEffectColor().getBlue(), 0x34);
      EXPECT_EQ(m->getEffectColor().getGreen(), 0x56);
    }
  }
  EXPECT_EQ(model_->approximateShadow->getSortGroupOffset(), 4);
  EXPECT_EQ(model_->approximateShadow->getModels()[0]->getEffectColor().getGreen(), 0x56);
  EXPECT_EQ(model_->plateLightObjects[0]->getSortGroupOffset(), 4);
  // The offset is added while queued: the main manager saw groups 10 + 4.
  const _sSceneManager* main = _sSceneManager::get(cRenderer::kSCENE_MANAGER_ID_MAIN);
  ASSERT_GT(main->getPacketNumber(), 0u);
  // If the offset stayed in the model's own group, it would add up from draw to draw: 14, then 18.
  EXPECT_EQ(model_->bodyObjects[0]->getModels()[0]->getSortGroup(), 10) << "restored after queueing";

  // Clearing the switches needs another draw as well, which must take both the offset and the
  // effect colour back off the objects.
  model_->raisedSortGroup = 0;
  model_->setEnableUnitaryShading(false);
  drawMain();
  EXPECT_EQ(model_->bodyObjects[0]->getSortGroupOffset(), 0);
  EXPECT_FALSE(model_->bodyObjects[0]->getModels()[0]->isEnableEffectColor());
}

TEST_F(CarModelDrawTest, ShadowSwitchReachesTheObjectsOnce) {
  // The setter leaves a mark on the model; the next draw passes the switch to the body objects and
  // clears the mark.
  model_->setEnableDrawShadow(false);
  EXPECT_TRUE(model_->shadowSwitchChanged);
  drawMain();
  EXPECT_FALSE(model_->shadowSwitchChanged);
  for (cCarObject* object : model_->bodyObjects) EXPECT_FALSE(object->isEnableDrawShadow());
  // Without the mark nothing is handed on again.
  model_->bodyObjects[0]->setEnableDrawShadow(true);
  // The first object was just set against the model's switch, which is still off. If the draw
  // passed the switch on every time, the object would be off again.
  drawMain();
  EXPECT_TRUE(model_->bodyObjects[0]->isEnableDrawShadow());
}

// The reflection's three lamp groups depend on the weather, on which side faces the camera and on
// the car's size on screen. Seen from ahead only the headlights glow; from behind, only the brake
// and tail lamps, and in these rows only on a wet road.
TEST_F(CarModelDrawTest, LampReflectionOnTheRoad) {
  struct Case {
    const char* name;
    uint32_t weather;
    _sSerial::_sVector3d eye;  // looking at the car at (0, 0, 10), which faces +z
    float head, brake, tail;
  };
  // Head-on from 5 ahead: facing -1, the car large on screen (size above hi).
  const Case cases[] = {
      {"dry, head-on", 0, {0, 0, 15}, 0.1f, 0.0f, 0.0f},
      {"wet, head-on", 1, {0, 0, 15}, 1.0f, 0.0f, 0.0f},
      {"dry, from behind", 0, {0, 0, 5}, 0.0f, 0.0f, 0.0f},
      {"wet, from behind", 1, {0, 0, 5}, 0.0f, 0.5f, 0.25f},
      {"dry, head-on and far", 0, {0, 0, 60}, 0.0f, 0.0f, 0.0f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    model_->courseWeather = c.weather;
    // All three lamps are lit in every row, so a zero in the table comes from the view or the
    // weather and not from a lamp being off.
    model_->headLightOpacity = 1.0f;
    model_->brakeLampOpacity = 0.5f;
    model_->tailLampOpacity = 0.25f;
    // At 5 ahead the size is 1 / (0.4142 x 5) = 0.48, well above 0.2, so the wet headlights reach
    // their full value of 1. The same view in the dry gives 0.1.
    lookAt(mainCamera_, c.eye, {0, 0, 10});
    drawMain();
    cCarObject* mirrored = model_->mirroredModel;
    EXPECT_NEAR(mirrored->getDynamicMaterialGroup(cCarObject::kDYNAMIC_ON).fOpacity, c.head, 1e-5f);
    EXPECT_NEAR(mirrored->getDynamicMaterialGroup(cCarObject::kDYNAMIC_BRAKE).fOpacity, c.brake, 1e-5f);
    EXPECT_NEAR(mirrored->getDynamicMaterialGroup(cCarObject::kDYNAMIC_ON_RR).fOpacity, c.tail, 1e-5f);
  }
  // Between lo and hi the glow grows with the size on screen: wet, head-on, at the depth where
  // 1 / (tan(fov / 2) x depth) = 0.1125, halfway from 0.025 to 0.2, r = 1.2 x 0.5.
  model_->courseWeather = 1;
  // The tangent of half the 45 degree field of view is 0.4142, so the depth is 1 / (0.1125 x
  // 0.4142), about 21.5. The size is halfway because (0.1125 - 0.025) / 0.175 = 0.5.
  const float depth = 1.0f / (0.1125f * std::tan(0.7853982f * 0.5f));
  // The lamp's own opacity scales the glow: 0.6 with the headlights full on, 0.3 at half.
  for (float head : {1.0f, 0.5f}) {
    model_->headLightOpacity = head;
    lookAt(mainCamera_, {0, 0, 10 + depth}, {0, 0, 10});
    drawMain();
    EXPECT_NEAR(model_->mirroredModel->getDynamicMaterialGroup(cCarObject::kDYNAMIC_ON).fOpacity, 0.6f * head, 1e-4f);
  }
}

TEST_F(CarModelDrawTest, NothingWhileCommandsAreQueued) {
  model_->create(0, 0, false, false, false, nullptr, nullptr, 0, false);
  // Commands must really be pending here, or the empty draw below would prove nothing about
  // waiting for them.
  ASSERT_GT(model_->getUnprocessedCommandNumber(), 0u);
  EXPECT_EQ(drawMain(), Names{});
  EXPECT_FALSE(model_->combineCarObject(nullptr)) << "nothing to combine before completion";
}

TEST_F(CarModelDrawTest, AttachedMaterialsReachBodyCombinedAndShadow) {
  cCarObject* combined = addCombined();
  // A set gathers the states, so one shared by several objects is expected once.
  std::set<_sSerial::_sState*> expected;
  for (cCarObject* object : model_->bodyObjects) object->enumCurrentMaterial(expected);
  combined->enumCurrentMaterial(expected);
  model_->approximateShadow->enumCurrentMaterial(expected);
  // Setting up the car and the combined object may already have prepared materials, so the record
  // is emptied to hold this one update alone.
  driver_->prepared.clear();
  // This is the entry setEnableWet writes. Setting it directly keeps that call's own re-attachment
  // out of the record.
  model_->optionMap[259] = 1;
  model_->updateAttachedMaterial();
  // The record keeps repeats, and turning it into a set drops them. Equal sets show that the right
  // materials were reached, and equal sizes then show that none was prepared twice.
  const std::set<_sSerial::_sState*> prepared(driver_->prepared.begin(), driver_->prepared.end());
  EXPECT_EQ(prepared, expected) << "not the reflection, the lamps or the cones";
  EXPECT_EQ(driver_->prepared.size(), expected.size()) << "each once";
}

TEST_F(CarModelDrawTest, ShadowSlotReachesEveryObject) {
  cCarObject* combined = addCombined();
  // One call has to bring three places into step: the model's index, its option entry 258 and
  // every object, whose scene manager must be the one for the same slot.
  model_->onSetShadowMapIndex(1);
  EXPECT_EQ(model_->getShadowMapIndex(), 1u);
  EXPECT_EQ(model_->optionMap.at(258), 1u);
  for (cCarObject* object : model_->bodyObjects) {
    EXPECT_EQ(object->getShadowMapIndex(), 1u);
    EXPECT_EQ(object->ulShadowSceneManagerID, static_cast<uint32_t>(cRenderer::kSCENE_MANAGER_ID_SHADOW_1));
  }
  EXPECT_EQ(combined->getShadowMapIndex(), 1u);
  EXPECT_EQ(combined->ulShadowSceneManagerID, static_cast<uint32_t>(cRenderer::kSCENE_MANAGER_ID_SHADOW_1));
}

TEST_F(CarModelDrawTest, WetLookReattachesOnlyOnAChange) {
  // With the combined object off, the re-attachment goes through the three body objects, whose
  // materials are counted below.
  model_->setEnableCombinedObject(false);
  const size_t before = driver_->prepared.size();
  model_->setEnableWet(false);
  EXPECT_EQ(driver_->prepared.size(), before) << "unchanged: nothing re-attached";
  // An unchanged switch does not even create the option entry; it appears with the first real
  // change.
  EXPECT_EQ(model_->optionMap.count(259), 0u);
  model_->setEnableWet(true);
  // Every material of the three body objects, once each.
  EXPECT_EQ(driver_->prepared.size(), before + 3 * 4);
  EXPECT_EQ(model_->optionMap.at(259), 1u);
  model_->setEnableWet(true);
  EXPECT_EQ(driver_->prepared.size(), before + 3 * 4);
  // With the combined object only its materials.
  addCombined();
  // The count is taken again after the combined object is added, so nothing prepared while adding
  // it is mistaken for the wet look's work.
  const size_t loaded = driver_->prepared.size();
  model_->setEnableCombinedObject(true);
  model_->setEnableWet(false);
  // Two more, the combined object's own materials; going through the body objects as well would
  // have added another twelve.
  EXPECT_EQ(driver_->prepared.size(), loaded + 2);
  EXPECT_EQ(model_->optionMap.at(259), 0u);
}

TEST_F(CarModelDrawTest, StaticShadowDepthBias) {
  model_->setStaticShadowDepthBias(-3, 0.5f, 2.0f);
  std::set<_sSerial::_sState*> states;
  model_->approximateShadow->enumCurrentMaterial(states);
  // An empty set would let the loop below pass without checking anything.
  ASSERT_FALSE(states.empty());
  for (_sSerial::_sState* s : states) {
    EXPECT_EQ(s->depthBias, -3);
    EXPECT_FLOAT_EQ(s->depthBiasRate, 0.5f);
    EXPECT_FLOAT_EQ(s->depthBiasSlope, 2.0f);
  }
  std::set<_sSerial::_sState*> body;
  model_->bodyObjects[0]->enumCurrentMaterial(body);
  for (_sSerial::_sState* s : body) EXPECT_EQ(s->depthBias, 0) << "only the shadow's";
}

TEST_F(CarModelDrawTest, BoundsOfTheVisibleBodyOrTheCombinedObject) {
  // Every shape below y = 0 (boxes 1 high with their tops at -0.25): a negative maximum.
  TearDown();
  // The base SetUp alone gives a model without the car, so the two boxes added next are all that
  // is measured.
  CarModelSceneFixture::SetUp();
  // This box spans -1.25 to -0.25 and the next -1.75 to -0.75, so together they reach from -1.75
  // to -0.25. A maximum that started at zero instead of the lowest float would stay at zero and
  // fail.
  addBody("low", 0x4101, -0.25f);
  addBody("lower", 0x4102, -0.75f);
  _sSerial::_sVector3d min{}, max{};
  model_->calcAABB(min, max);
  EXPECT_FLOAT_EQ(max.y, -0.25f);
  EXPECT_FLOAT_EQ(min.y, -1.75f);
  EXPECT_FLOAT_EQ(max.z, 2.0f);
  // Hidden objects do not count.
  model_->bodyObjects[0]->bVisible = false;
  model_->calcAABB(min, max);
  EXPECT_FLOAT_EQ(max.y, -0.75f);
  // Nothing at all: the empty box.
  model_->bodyObjects[1]->bVisible = false;
  model_->calcAABB(min, max);
  // With nothing visible the start values come back unchanged, the largest float as minimum and
  // its negative as maximum. A minimum above the maximum is how a caller can tell the box is
  // empty.
  EXPECT_EQ(min.x, 3.4028235e38f);
  EXPECT_EQ(max.x, -3.4028235e38f);
}

TEST_F(CarModelDrawTest, SpecularObjectOnlyFromACompleteStorageWhileItsManagerCollects) {
  model_->specularModel = makeObject("SpecularCar");
  model_->specularModel->ulSceneManagerID = cRenderer::kSCENE_MANAGER_ID_SHADOW_1;  // a manager the test owns
  // The queues start empty, so the zero below means that this draw queued nothing.
  clearQueues();
  model_->drawSpecularObject(nullptr);
  EXPECT_EQ(queued(cRenderer::kSCENE_MANAGER_ID_SHADOW_1), 0u) << "no storage";
  // An empty storage is complete at once.
  cResourceList none;
  cResourceStorage storage;
  storage.initialize(&none);
  storage.load(true);
  ASSERT_TRUE(storage.isCompletedLoad());
  // The model only borrows the test's local storage, so both fields are reset before the storage
  // is destroyed at the end.
  model_->storage = &storage;
  model_->externalStorage = true;
  model_->drawSpecularObject(nullptr);
  EXPECT_EQ(queuedNames(cRenderer::kSCENE_MANAGER_ID_SHADOW_1), Names{"SpecularCar"});
  // A manager that has not begun its list this frame gets nothing.
  _sSceneManager* manager = _sSceneManager::get(cRenderer::kSCENE_MANAGER_ID_SHADOW_1);
  // This empties the manager's list without beginning it, which is the state the draw has to
  // respect.
  manager->initializePacketList();
  ASSERT_FALSE(manager->isBeginPacketList());
  const uint32_t before = manager->getPacketNumber();
  model_->drawSpecularObject(nullptr);
  EXPECT_EQ(manager->getPacketNumber(), before);
  model_->storage = nullptr;
  model_->externalStorage = false;
  storage.destroy();
}

}  // namespace
