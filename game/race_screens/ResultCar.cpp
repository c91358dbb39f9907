/*
 * Shows the local player's car on a stage course of its own, using the race's car model.
 * Initializing saves the car's and renderer's settings, starts the stage model and poses the car;
 * each update then advances loading and, once the stage is built, fades the picture in. Drawing
 * does nothing before that. Destroying, or initializing again, first gives the race its shader
 * configuration, diffuse map and settings back. The stage model is owned here, while the race and
 * car model are borrowed and must still exist at that point.
 */
#include "game/race_screens/ResultCar.h"

#include <cmath>
#include <cstring>
#include <string>

#include "engine/scene/zirn_scene_manager.h"
#include "game/app/Actor.h"
#include "game/app/Race.h"
#include "game/camera/Camera.h"
#include "game/camera/CameraChannel.h"
#include "game/camera/CameraInterface.h"
#include "game/carmodel/CarModel.h"
#include "game/course/Course.h"
#include "game/course/CourseCondition.h"
#include "game/course/CourseModel.h"
#include "game/playerdata/CarDB.h"
#include "game/playerdata/CarSpec.h"
#include "game/playerdata/CourseDB.h"
#include "game/renderer/Renderer.h"
#include "game/scenery/SerialShaderConfig.h"

namespace {

constexpr uint32_t kStageManagers[] = {16, 17};
constexpr uint32_t kVolumeCut = 7;
const _sSerial::_sVector3d kCameraPosition = {1.2f, 1.8f, 5.5f};
const _sSerial::_sVector3d kCameraInterest = {0.6f, 1.0f, 0.0f};

// The index of the first course record named exactly "Selector" (terminator included); -1.
int32_t findStage(const cCourseDB* courses) {
  if (courses == nullptr) return -1;
  for (int32_t i = 0; i < courses->getCourseCount(); ++i) {
    const cCourseData* c = courses->getCourse(i);
    if (c != nullptr && std::memcmp(c->szName, cResultCar::kStageName, sizeof cResultCar::kStageName) == 0) return i;
  }
  return -1;
}

// record is written only when the race has a cCourse, even if its model then turns out to be of
// another type. Callers start it at null to tell the cases apart.
cCourseModel* raceCourseModel(const cRace* race, const cCourseData** record) {
  auto* course = race != nullptr ? dynamic_cast<cCourse*>(race->pCourse) : nullptr;
  if (course == nullptr) return nullptr;
  if (record != nullptr) *record = course->getData();
  return dynamic_cast<cCourseModel*>(course->pModel);
}

}  // namespace

cResultCar::cResultCar() { carState.init(); }

cResultCar::~cResultCar() { destroy(); }

// The model exists from initialize on, but counts as built only when its polling has completed.
bool cResultCar::isBuilt() const { return pCourseModel != nullptr && pCourseModel->_bCompleted; }

// Restoring comes first because it needs the previous race, car model and saved settings, all of
// which are replaced below. Without a stage record the function ends early, with both model
// pointers null.
void cResultCar::initialize(cRace* race, const char* configName) {
  // 1.
  restoreRenderState();
  pCarModel = nullptr;
  delete pCourseModel;
  pCourseModel = nullptr;
  // 2.
  pRace = race;
  // 3.
  const cCourseDB* courses = cCourseDB::getInstance();
  const int32_t index = findStage(courses);
  if (index < 0) return;
  const uint32_t code = (static_cast<uint32_t>(index) & 0xFFu) | kStageCodeBit;
  // 4.
  pCourseModel = new cCourseModel;
  pCourseModel->initialize(courses->getCourse(index), nullptr, code, 0, false, nullptr);
  // 5.
  cRenderer* renderer = cRenderer::getInstance();
  if (SerialShaderConfig::cShaderConfigBlender* blender = pCourseModel->getShaderConfigBlender()) {
    uint32_t config = configName != nullptr ? blender->getConfigIndexByName(configName) : 0;
    // A null name and a name the blender does not know both fall back to configuration 0.
    if (config == SerialShaderConfig::cShaderConfigBlender::kNoConfig) config = 0;
    blender->setStaticConfigIndex(config);
    blender->update(config);
    blender->load(true);
    if (renderer != nullptr) {
      renderer->setLightDirection(cRenderer::kLIGHT_3, renderer->getLightDirection(cRenderer::kLIGHT_0));
    }
  }
  // 6. to 8.
  cActor* actor = race != nullptr ? race->getLocalActor() : nullptr;
  pCarModel = actor != nullptr ? dynamic_cast<cCarModel*>(actor->pCarModel) : nullptr;
  if (pCarModel != nullptr) {
    // Saved before prepareCar, which overwrites these switches; saving afterwards would make the
    // stage's values permanent.
    bSavedDrawPerson = pCarModel->enableDrawPerson;
    bSavedCombinedObject = pCarModel->enableCombinedObject;
    bSavedDrawShadow = pCarModel->enableDrawShadow;
    bSavedSpecularMap = pCarModel->enableDrawCarSpecularMap;
    bSavedSpecularCamera = pCarModel->enableCarSpecularCamera;
    bSavedUnitaryShading = pCarModel->enableUnitaryShading;
    prepareCar();
  }
  // 9.
  for (uint32_t id : kStageManagers) {
    if (_sSceneManager* manager = _sSceneManager::get(id)) {
      _sSerial::_sColor8 colour = manager->getBackgroundColor();
      // Forces bits 8 to 15 to 0xFF and keeps the others: 0x11223344 becomes 0x1122FF44.
      colour.ulColor = (colour.ulColor & ~0xFF00u) | 0xFF00u;
      manager->setBackgroundColor(colour);
    }
  }
  // 10.
  ucBlendLevel = 255;
  if (renderer != nullptr) {
    bSavedRendererBlend = renderer->bDrawBlend;
    ucSavedRendererBlendLevel = renderer->ucBlendAlpha;
  }
}

// Needs a car model; initialize calls it only when there is one.
void cResultCar::prepareCar() {
  const cCarSpec* spec = pCarModel->spec;
  // 8.1: the wheel layout of the car's record.
  float w[4] = {0, 0, 0, 0};
  const cCarDB* cars = cCarDB::getInstance();
  if (spec != nullptr && cars != nullptr && cars->getWheelGeometry(spec->nCarID, w)) {
    // w[0] and w[1] are the sideways distances of the two wheel pairs, w[2] and w[3] their
    // distances along z, the second pair lying on the negative side. With {0.75, 0.8, 1.25, 1.3},
    // wheel 0 is at (0.75, 0, 1.25) and wheel 3 at (-0.8, 0, -1.3). If the lookup fails, the
    // offsets stay as they were.
    carState.tireOffset[0] = {w[0], 0.0f, w[2]};
    carState.tireOffset[1] = {-w[0], 0.0f, w[2]};
    carState.tireOffset[2] = {w[1], 0.0f, -w[3]};
    carState.tireOffset[3] = {-w[1], 0.0f, -w[3]};
  }
  // 8.2 and 8.3: the pose turned about the vertical axis and stood on the stage.
  carState.updateMatrix(spec);
  const float c = std::cos(kTurn), s = std::sin(kTurn);
  for (auto& row : carState.matrix.m) {
    // Both old values are kept because each new column needs them. For a quarter turn (c = 0, s =
    // 1) the row (1, 0, 0) becomes (0, 0, 1). Column 3 is not turned; it is replaced below.
    const float r0 = row[0], r2 = row[2];
    row[0] = r0 * c - r2 * s;
    row[2] = r0 * s + r2 * c;
  }
  carState.matrix.m[0][3] = 0.0f;
  carState.matrix.m[1][3] = kStandHeight;
  carState.matrix.m[2][3] = 0.0f;
  // 8.4 and 8.5.
  carState.updateTireMatrix(spec);
  pCarModel->updateAttachedMaterial();
  pCarModel->setEnableDrawPerson(false, false);
  pCarModel->setEnableCombinedObject(false);
  pCarModel->setEnableDrawShadow(true);
  pCarModel->enableDrawCarSpecularMap = true;
  pCarModel->enableCarSpecularCamera = true;
  pCarModel->setEnableUnitaryShading(false);
  // 8.6.
  cCameraInterface* cameras = cCameraInterface::getInstance();
  cCameraChannel* channel = cameras != nullptr ? cameras->getMainChannel() : nullptr;
  if (cCamera* camera = channel != nullptr ? channel->getCamera(channel->slActive) : nullptr) {
    camera->v3Position = kCameraPosition;
    camera->v3Interest = kCameraInterest;
  }
}

// Works on a copy, raised by the model's shadow height: a vertical position of 0.5 with a height
// of 0.25 becomes 0.75. The wheel matrices are then updated, as after any change of the pose.
void cResultCar::setCarMatrix(const _sSerial::_sMatrix34& m) {
  _sSerial::_sMatrix34 placement = m;
  if (pCarModel != nullptr) placement.m[1][3] += pCarModel->shadowHeight;
  carState.matrix = placement;
  carState.updateTireMatrix(pCarModel != nullptr ? pCarModel->spec : nullptr);
}

void cResultCar::update() {
  // 1.
  if (pCarModel != nullptr) pCarModel->update(&carState, false);
  if (pCourseModel != nullptr) {
    if (pCourseModel->_bCompleted) {
      // The stage is either polled or updated in one call, never both. If this poll completes it,
      // the test below already sees it as built and the fade starts in the same call.
      pCourseModel->update();
    } else {
      pCourseModel->createPolling();
    }
  }
  // 2.
  if (isBuilt()) {
    // The comparison keeps the unsigned level from wrapping: with a step of 16, a level of 10 goes
    // to 0, not 250.
    ucBlendLevel = ucBlendLevel < kBlendStep ? 0 : static_cast<uint8_t>(ucBlendLevel - kBlendStep);
  } else {
    ucBlendLevel = 255;
  }
  // 3.
  if (cRenderer* renderer = cRenderer::getInstance()) {
    renderer->ucBlendAlpha = ucBlendLevel;
    // Blending is switched off once the level reaches 0.
    renderer->bDrawBlend = ucBlendLevel != 0;
  }
}

void cResultCar::draw() {
  if (!isBuilt()) return;
  pCourseModel->draw();
  if (pCarModel != nullptr) pCarModel->draw();
}

// Undoes what the stage changed. It needs both the car model and the race, so it does nothing when
// either is null, as after destroy.
void cResultCar::restoreRenderState() {
  if (pCarModel == nullptr || pRace == nullptr) return;
  // 1. The race course's shader configuration blended again where it stands.
  const cCourseData* record = nullptr;
  cCourseModel* raceModel = raceCourseModel(pRace, &record);
  if (raceModel != nullptr) {
    if (SerialShaderConfig::cShaderConfigBlender* blender = raceModel->getShaderConfigBlender()) {
      blender->update(0u, raceModel->_fPathPosition);
      blender->load(true);
    }
  }
  // 2. Its diffuse map again.
  cRenderer* renderer = cRenderer::getInstance();
  if (record != nullptr && renderer != nullptr) {
    const uint32_t code = pRace->getCourseKey();
    // Any non-zero value in bits 20 to 23 means night and in bits 24 to 27 rain: 0x00100000 is
    // night and dry, 0x01000000 day and rain.
    const auto time = ((code >> 20) & 0xFu) != 0 ? kCOURSE_TIME_NIGHT : kCOURSE_TIME_DAY;
    const auto weather = ((code >> 24) & 0xFu) != 0 ? kCOURSE_WEATHER_RAIN : kCOURSE_WEATHER_DRY;
    std::string name = coursecondition::environmentFile(record, time, weather, cCourseModel::kFILE_DIFFUSE_MAP);
    if (!name.empty()) {
      const cCourseDB* courses = cCourseDB::getInstance();
      const char* volume = courses != nullptr ? courses->getVolumeName() : "";
      if (volume != nullptr && volume[0] != '\0') {
        // Replaces the first 7 characters of the name by the volume and a colon: with volume
        // "vol", "abcdefgdir/x" becomes "vol:dir/x". The min keeps substr from throwing on a
        // shorter name.
        name = std::string(volume) + ":" + name.substr(std::min<size_t>(name.size(), kVolumeCut));
      }
      renderer->loadDiffuseMap(name.c_str(), 0);
    }
  }
  // 3.
  pCarModel->setEnableDrawPerson(bSavedDrawPerson, false);
  pCarModel->setEnableCombinedObject(bSavedCombinedObject);
  pCarModel->setEnableDrawShadow(bSavedDrawShadow);
  pCarModel->enableDrawCarSpecularMap = bSavedSpecularMap;
  pCarModel->enableCarSpecularCamera = bSavedSpecularCamera;
  pCarModel->setEnableUnitaryShading(bSavedUnitaryShading);
  // Called after the switches are back, in the same way prepareCar refreshes the material for the
  // stage.
  pCarModel->updateAttachedMaterial();
  if (renderer != nullptr) {
    renderer->bDrawBlend = bSavedRendererBlend;
    renderer->ucBlendAlpha = ucSavedRendererBlendLevel;
  }
}

// The restore must run while pCarModel and pRace are still set. Only the stage model is deleted,
// since the car model belongs to the race's side. A second call, such as the destructor's, finds
// null pointers and changes nothing.
void cResultCar::destroy() {
  restoreRenderState();
  pCarModel = nullptr;
  delete pCourseModel;
  pCourseModel = nullptr;
  pRace = nullptr;
}
