// What the car model's update and draw tests share: the render objects' display-less fixture
// (scene managers 4, 10, 14 and 15 recording what is queued) with cameras on the main and the
// back-mirror managers, a car model that is never built but holds objects the test makes
// (body parts by category, plate light, cone, shadow under the car, reflection, specular
// model, combined object), and the game clock driven frame by frame.
#pragma once

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "engine/database/common/zirn_Scene_database.h"
#include "engine/scene/zirn_camera.h"
#include "engine/scene/zirn_scene_manager.h"
#include "game/app/Timer.h"
#include "game/carmodel/ApproximateShadow.h"
#include "game/carmodel/CarModel.h"
#include "game/carmodel/CarObjectCombiner.h"
#include "game/carmodel/CarState.h"
#include "game/carmodel/CarTireModel.h"
#include "game/playerdata/CarSpec.h"
#include "game/renderer/CarObject.h"
#include "game/renderer/RenderNode.h"
#include "game/tests/renderer/RenderObjectSupport.h"

namespace carmodel_test {

class CarModelSceneFixture : public renderer_test::RenderObjectFixture {
protected:
  using ShapeSpec = renderer_test::ShapeSpec;
  std::vector<std::string> knownShaders() const override { return {"carDSC1GF", "carAddV", "shadowMap"}; }
  void SetUp() override {
    RenderObjectFixture::SetUp();
    savedFrame_ = cTimer::_nFrameTime;
    savedPrev_ = cTimer::_nPrev;
    savedPaused_ = cTimer::_bIsPaused;
    cTimer::_nFrameTime = cTimer::_nPrev = 1000;
    cTimer::_bIsPaused = false;
    model_ = std::make_unique<cCarModel>(&spec_);
    // The car at (0, 0, 10) facing +z; the main camera 20 behind it looking at it.
    model_->matrix.m[2][3] = 10.0f;
    state_.matrix = model_->matrix;
    state_.position = {0.0f, 0.0f, 10.0f};
    lookAt(mainCamera_, {0, 2, -10}, {0, 0, 10});
    lookAt(mirrorCamera_, {0, 2, 40}, {0, 0, 60});  // looking away from the car
    _sSceneManager::get(cRenderer::kSCENE_MANAGER_ID_MAIN)->attachCamera(&mainCamera_);
    _sSceneManager::get(cRenderer::kSCENE_MANAGER_ID_BACK_MIRROR)->attachCamera(&mirrorCamera_);
  }
  void TearDown() override {
    release();
    model_.reset();
    for (cCarObject* object : owned_) {
      object->destroy();
      delete object;
    }
    owned_.clear();
    for (uint32_t id : {cRenderer::kSCENE_MANAGER_ID_MAIN, cRenderer::kSCENE_MANAGER_ID_BACK_MIRROR}) {
      _sSceneManager::get(id)->attachCamera(nullptr);
    }
    cTimer::_nFrameTime = savedFrame_;
    cTimer::_nPrev = savedPrev_;
    cTimer::_bIsPaused = savedPaused_;
    RenderObjectFixture::TearDown();
  }

  // The objects are the fixture's: the model lets go of them before it is destroyed.
  void release() {
    model_->bodyObjects.clear();
    model_->plateLightObjects.clear();
    model_->coneLightObjects.clear();
    model_->approximateShadow = nullptr;
    model_->mirroredModel = nullptr;
    model_->specularModel = nullptr;
  }

public:
  // The scripted cases of the tests reach these through the fixture.
  static void lookAt(_sCamera& camera, const _sSerial::_sVector3d& eye, const _sSerial::_sVector3d& target) {
    camera.vPosition = eye;
    camera.vInterest = target;
    camera.vUp = {0, 1, 0};
    const float dx = target.x - eye.x, dy = target.y - eye.y, dz = target.z - eye.z;
    const float l = std::sqrt(dx * dx + dy * dy + dz * dz);
    camera.vDirection = l > 0 ? _sSerial::_sVector3d{dx / l, dy / l, dz / l} : _sSerial::_sVector3d{0, 0, 1};
    camera.setPerspective(0.7853982f, 4.0f / 3.0f, 0.1f, 1000.0f);
    camera.setLookAt();
  }

  // A loaded car object of one header named name, with lamp materials of every group.
  template <class T = cCarObject>
  T* makeObject(const std::string& name, uint16_t partsId = 0xFFFF, float boxTop = 1.0f) {
    _sSerial::_sSceneDatabase* db =
        build({name}, {{ShapeSpec((name + "_paint").c_str()),
                        ShapeSpec((name + "_brake").c_str(), 2, "carAddV"),
                        ShapeSpec((name + "_on").c_str(), 2, "carAddV"),
                        ShapeSpec((name + "_on_Rr").c_str(), 2, "carAddV")}});
    db->getShapeHeader(0)->BBoxCenter = {0.0f, boxTop - 0.5f, 0.0f};
    db->getShapeHeader(0)->BBoxSize = {2.0f, 1.0f, 4.0f};
    auto* object = new T;
    EXPECT_TRUE(object->load(db, nullptr));
    object->usPartsID = partsId;
    object->setName(name.c_str());
    owned_.push_back(object);
    return object;
  }
  cCarObject* addBody(const std::string& name, uint16_t partsId, float boxTop = 1.0f) {
    cCarObject* object = makeObject(name, partsId, boxTop);
    model_->bodyObjects.push_back(object);
    return object;
  }
  // The usual car: body, window and driver, plate light, cone, shadow under the car and the
  // reflection on the road.
  void addCar() {
    addBody("body", 0x4101);
    addBody("window", 0x8501);
    addBody("driver", 0xA501);
    model_->plateLightObjects.push_back(makeObject("plate"));
    model_->coneLightObjects.push_back(makeObject("cone"));
    model_->approximateShadow = makeObject<cApproximateShadow>("CarShadow");
    model_->mirroredModel = makeObject("MirroredCar");
    model_->tireModel = std::make_unique<cCarTireModel>();
    model_->tireModel->initialize();
  }
  // A combined object owned by the model's body combiner.
  cCarObject* addCombined(const std::string& name = "combined") {
    model_->bodyCombiner = std::make_unique<cCarObjectCombiner>();
    _sSerial::_sSceneDatabase* db = build({name}, {{ShapeSpec((name + "_paint").c_str()), ShapeSpec((name + "_on").c_str(), 2, "carAddV")}});
    auto* object = new cCarObject;
    EXPECT_TRUE(object->load(db, nullptr));
    model_->bodyCombiner->pCombinedObject = object;
    return object;
  }

  // One frame of the game clock dt ms long, then the model's update.
  void frame(int32_t dt, bool lights, float brake, bool snap = false) {
    cTimer::_nPrev = cTimer::_nFrameTime;
    cTimer::_nFrameTime = static_cast<int32_t>(static_cast<uint32_t>(cTimer::_nFrameTime) + static_cast<uint32_t>(dt));
    state_.flags = lights ? cCarState::kFLAG_HEADLIGHT : 0u;
    state_.brake = brake;
    model_->update(&state_, snap);
  }

  // The names of the models queued on a scene manager since the last clear.
  std::set<std::string> queuedNames(uint32_t id) const {
    std::set<std::string> out;
    for (_sModel* model : queuedModels(id)) out.insert(model->getName());
    return out;
  }
  std::set<std::string> drawMain() {
    clearQueues();
    model_->draw();
    return queuedNames(cRenderer::kSCENE_MANAGER_ID_MAIN);
  }

  cCarSpec spec_;
  cCarState state_;
  std::unique_ptr<cCarModel> model_;
  std::vector<cCarObject*> owned_;
  _sCamera mainCamera_;
  _sCamera mirrorCamera_;
  int32_t savedFrame_ = 0;
  int32_t savedPrev_ = 0;
  bool savedPaused_ = false;
};

}  // namespace carmodel_test
