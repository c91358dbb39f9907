// cRaceLighter: construction, the configuration, preparing for a course, the scene behind the
// seams, and the shadow-caster, camera and car steps.
#include "game/effect/RaceLighter.h"

#include <cmath>
#include <cstdio>
#include <string>

#include "engine/scene/zirn_camera.h"
#include "engine/scene/zirn_scene_manager.h"
#include "game/app/AppModules.h"
#include "game/app/seam/RaceScreens.h"
#include "game/camera/Camera.h"
#include "game/camera/CameraChannel.h"
#include "game/camera/CameraInterface.h"
#include "game/carmodel/CarModel.h"
#include "game/carmodel/CarState.h"
#include "game/course/Course.h"
#include "game/course/CourseModel.h"
#include "game/course/LuminanceMesh.h"
#include "game/effect/LibRaceLighter.h"
#include "game/effect/RaceLighter_local.h"
#include "game/renderer/Renderer.h"
#include "game/util/Arith_local.h"
#include "game/util/FileUtil.h"
#include "game/util/PathUtil.h"
#include "game/util/Utility.h"
#include "kormelin/Serializer.h"

namespace {

// The race makes its lighter through the race modules' creator.
iRaceLighter* newRaceLighter() { return new cRaceLighter(); }

const cAppModuleInstaller kInstaller([](cAppModules& modules) { modules.race.newRaceLighter = newRaceLighter; });

// The visibility test's reach: 35 units beyond the near distance at a field of view of 57.5
// degrees (1.0035644 radians), farther as it narrows.
constexpr float kVisibleReach = 35.0f;
constexpr float kVisibleFov = 1.0035644f;
constexpr float kCarRadius = 2.5f;
constexpr float kSpecularCameraLift = 0.26f;

}  // namespace

namespace racelighter {

Vec sLitCar::position() const { return state->position; }

// The third column of the state's matrix, the car's local z axis in world coordinates; the fourth
// column of such a matrix holds the translation.
Vec sLitCar::forward() const {
  const _sSerial::_sMatrix34& b = state->matrix;
  return Vec{b.m[0][2], b.m[1][2], b.m[2][2]};
}

bool sLitCar::headLightsOn() const { return (state->flags & cCarState::kFLAG_HEADLIGHT) != 0; }

// k is the position in the scene's car list, not in cars, which is packed. If list entry 0 was
// skipped, entry 1 sits in cars[0] with index 1, and byIndex(1) returns cars[0]. The pointer is
// into this object and lives no longer than it does.
const sLitCar* sLitScene::byIndex(uint32_t k) const {
  for (uint32_t i = 0; i < count; ++i) {
    if (cars[i].index == k) return &cars[i];
  }
  return nullptr;
}

// A null scene, a null course and a course of another class all come back as null, so callers need
// a single test.
const cCourse* courseOf(const iRaceLighter::sScene* scene) {
  return scene != nullptr ? dynamic_cast<const cCourse*>(scene->pCourse) : nullptr;
}

cCourseModel* courseModelOf(const cCourse* course) {
  return course != nullptr ? dynamic_cast<cCourseModel*>(course->pModel) : nullptr;
}

// Builds the view of the scene that the lighting steps work on. On true, course, path and focus
// are set, while courseModel and other may still be null and need their own test. On false, out
// may be partly filled and must not be used. focus and other point into out.cars, so a copy of out
// would still point at the original's cars.
bool resolve(const iRaceLighter::sScene* scene, sLitScene& out) {
  out = sLitScene{};
  out.course = courseOf(scene);
  if (out.course == nullptr || out.course->getCenterPath() == nullptr) return false;
  out.courseModel = courseModelOf(out.course);
  out.path = out.course->getCenterPath();
  out.code = out.course->getCourseKey();
  out.circuit = out.course->isLapCourse();
  // The design keeps one spot light per car for two cars: later entries are not lit.
  const size_t n = scene->vCar.size() < 2 ? scene->vCar.size() : 2;
  for (size_t k = 0; k < n; ++k) {
    const iRaceLighter::sScene::sCar& car = scene->vCar[k];
    auto* model = dynamic_cast<cCarModel*>(car.pModel);
    if (model == nullptr || car.pState == nullptr) continue;
    // Skipped entries leave no gap in cars, so the list position is stored beside the car for
    // byIndex.
    out.cars[out.count++] = sLitCar{model, car.pState, &car, static_cast<uint32_t>(k)};
  }
  // A focus index of 2 or more, or one whose entry was skipped above, finds nothing, and the whole
  // scene counts as unusable.
  out.focus = out.byIndex(scene->ulFocusCar);
  if (out.focus == nullptr) return false;
  // 1 - index swaps 0 and 1. The result is null when the second entry was skipped, which callers
  // treat as a race with one car.
  if (scene->vCar.size() >= 2 && scene->ulFocusCar < 2) out.other = out.byIndex(1u - scene->ulFocusCar);
  return true;
}

cRenderer* renderer() { return cRenderer::getInstance(); }

_sSceneManager* sceneManager(uint32_t n) { return _sSceneManager::get(n); }

_sCamera* sceneCamera() {
  const _sSceneManager* main = sceneManager(cRenderer::kSCENE_MANAGER_ID_MAIN);
  return main != nullptr ? main->getAttachedCamera() : nullptr;
}

namespace {

const cCameraChannel* mainChannel() {
  const cCameraInterface* cameras = cCameraInterface::_pInstance;
  return cameras != nullptr ? cameras->getMainChannel() : nullptr;
}

}  // namespace

const cCamera* activeCamera() {
  const cCameraChannel* channel = mainChannel();
  return channel != nullptr ? channel->getCamera(channel->slActive) : nullptr;
}

// Differs from activeCamera only while the channel interpolates: then the camera being moved to is
// returned, or the active one if the target slot gives none.
const cCamera* shownCamera() {
  const cCameraChannel* channel = mainChannel();
  if (channel == nullptr) return nullptr;
  if (channel->bInterpolating) {
    if (const cCamera* target = channel->getCamera(channel->slInterpolateTarget)) return target;
  }
  return channel->getCamera(channel->slActive);
}

Vec normalizeGuarded(const Vec& v) { return arith::normalize(v); }

}  // namespace racelighter

using namespace racelighter;

// ---- Construction and configuration ----------------------------------------------------------

void cRaceLighter::cSpotLight::initialize() {
  v3Position = {0.0f, 0.0f, 0.0f};
  v3Direction = {0.0f, 0.0f, 1.0f};
  // The two angles are 15 and 30 degrees already in radians; the configuration holds degrees,
  // which lightCourse converts before overwriting these values.
  fAngleIn = 0.2617994f;
  fLengthIn = 100.0f;
  fAngleEx = 0.5235988f;
  fLengthEx = 150.0f;
  fLuminance = 1.0f;
}

cRaceLighter::cRaceLighter()
    : pConfig(nullptr),
      strConfigFile(kConfigFile),
      slCameraPathPoint(0),
      slPathDirection(1),
      fCameraPathIndex(0.0f),
      bResetTone(false),
      bStartCamera(false) {}

cRaceLighter::~cRaceLighter() { destroy(); }

void cRaceLighter::destroy() {
  if (pConfig == nullptr) return;
  LibRaceLighter::sConfig* config = pConfig;
  // Cleared before the reference is given up, so a repeated destroy finds null and the reference
  // is released only once.
  pConfig = nullptr;
  config->unlink();
}

// Replaces the held configuration. The old one is released first, then the root read from the file
// or stream is taken over if it has the right class; anything else ends in the defaults.
void cRaceLighter::loadConfig(kormelin::Stream* source) {
  destroy();
  LibRaceLighter::sConfig::registerClass();
  {
    kormelin::Serializer reader;
    kormelin::Object* root = reader.deserialize(strConfigFile.c_str(), source);
    if (LibRaceLighter::sConfig* config = LibRaceLighter::sConfig::dynamicCast(root)) {
      // The reference that came with the root passes to pConfig, so it is not unlinked here;
      // destroy gives it up later.
      pConfig = config;
    } else {
      // A file (not a stream a caller gave) that gives no configuration is named.
      if (source == nullptr) {
        const std::string why = root != nullptr ? "it holds another kind of object than a race light configuration"
                                                : cFileUtil::whyUnread(strConfigFile.c_str(), "race light configuration");
        std::fprintf(stderr,
                     "ERROR: race light configuration %s cannot be used: %s; the race lights take their defaults\n",
                     strConfigFile.c_str(), why.c_str());
      }
      // A root of another class is not kept, so its reference is released here.
      if (root != nullptr) root->unlink();
    }
  }
  // createDefault can return null too, so pConfig may still be null after loading; lightCourse
  // tests for that before it uses the values.
  if (pConfig == nullptr) pConfig = LibRaceLighter::createDefault();
}

void cRaceLighter::initialize(const iRaceCourse* course) {
  destroy();
  const auto* c = dynamic_cast<const cCourse*>(course);
  slCameraPathPoint = 0;
  // Without a usable course, or with course direction 0, the path is taken as running forward (1);
  // any other direction gives -1.
  slPathDirection = c == nullptr || iRaceCourse::direction(c->getCourseKey()) == 0 ? 1 : -1;
  // Seeds the search in updateCamera, which starts from the previous index, so the first frame
  // begins near the checkpoint.
  fCameraPathIndex = c != nullptr ? c->getCheckpoint(0) : 0.0f;
  loadConfig();
  bResetTone = true;
  bResetLight = true;
}

// Any missing link from the screens to the effect counts as not playing. An effect that is
// updating and unfinished is still over when it is timed and its life is about zero; an untimed
// one with the same life goes on playing.
bool cRaceLighter::isStartCameraPlaying() {
  iRaceScreens* screens = iRaceScreens::get();
  iGamePack* pack = screens != nullptr ? screens->getGamePack() : nullptr;
  const iVostEffect* object = pack != nullptr ? pack->pStartCamera : nullptr;
  if (object == nullptr) return false;
  return object->bUpdating && !object->bFinished && !object->CheckFinish() &&
         !(FloatValueIsEPSILON(object->fLife) && object->bTimed);
}

// ---- Shadow casters, camera and cars ---------------------------------------------------------

void cRaceLighter::updateShadowCaster(const sScene* scene) {
  sLitScene s;
  cRenderer* render = renderer();
  if (!resolve(scene, s) || render == nullptr) return;
  for (uint32_t i = 0; i < s.count; ++i) {
    const sLitCar& car = s.cars[i];
    // At time 0 only the focus car places a shadow caster; at other times each lit car does.
    // Comparing addresses works because focus points into s.cars.
    if (s.time() == 0 && &car != s.focus) continue;
    render->setShadowCasterPos(car.model->getShadowMapIndex(), car.position());
  }
}

void cRaceLighter::updateCamera(const sScene* scene) {
  sLitScene s;
  cRenderer* render = renderer();
  const _sCamera* camera = sceneCamera();
  if (!resolve(scene, s) || render == nullptr || camera == nullptr) return;
  // The search starts at the whole part of last frame's index, so the result depends on the
  // carried state and not on the camera position alone.
  fCameraPathIndex = s.path->searchPointEx(camera->vPosition, static_cast<int32_t>(fCameraPathIndex));
  // Uses the index just found. The cast goes through int32_t because converting a negative float
  // straight to an unsigned type is undefined.
  slPathDirection = s.path->getPathDirection(static_cast<uint32_t>(static_cast<int32_t>(fCameraPathIndex)),
                                             camera->vDirection, s.circuit);
  // lightCar, updateTone, lightEffect and lightCourse read this flag and do not refresh it, so a
  // frame that skips this step leaves them with the previous answer.
  bStartCamera = isStartCameraPlaying();
  // The car specular map shows the car in the mirror while the in-car view with its mirror is
  // up, else the focus car.
  const sLitCar* target = render->bDrawBackMirror ? s.other : s.focus;
  // With the mirror up and no second car there is no target, and the specular camera stays where
  // it was.
  if (target != nullptr) {
    const Vec p = target->position();
    render->setCarSpecularCameraPosition(Vec{p.x, p.y + kSpecularCameraLift, p.z});
  }
}

void cRaceLighter::lightCar(const sScene* scene) {
  sLitScene s;
  cRenderer* render = renderer();
  _sCamera* camera = sceneCamera();
  const cCamera* active = activeCamera();
  const cCamera* shown = shownCamera();
  if (!resolve(scene, s) || render == nullptr || camera == nullptr || active == nullptr || shown == nullptr) return;

  // 1. and 2. The active camera's place and direction on the centre path.
  slCameraPathPoint = s.path->searchPoint(active->v3Position, slCameraPathPoint, slPathDirection);
  // Replaces the direction updateCamera took from the scene camera with that of the active game
  // camera; updateTone picks its track by whichever was written last.
  slPathDirection =
      s.path->getPathDirection(static_cast<uint32_t>(slCameraPathPoint),
                               arith::normalize(arith::sub(active->v3Interest, active->v3Position)), s.circuit);

  // 4. The visibility planes: the scene camera's frustum cut short, its far distance kept.
  const float far = camera->fFar;
  // At a field of view of 45 degrees (0.7854 radians) the reach is 35 * 1.57 / 1, about 55 units
  // beyond the near distance.
  camera->fFar = camera->fNear + kVisibleReach * std::tan(kVisibleFov) / std::tan(camera->fFovY);
  camera->updateViewFrustum();
  // The planes are not rebuilt after this, so the visibility tests below still use the shortened
  // frustum.
  camera->fFar = far;
  auto visible = [camera](const sLitCar& car) {
    const Vec p = car.position();
    const _sSerial::_sVector4d sphere = {p.x, p.y, p.z, kCarRadius};
    return camera->isVisible(&sphere);
  };

  // 5. Shadows, visibility and mirror drawing by the shown camera.
  const COURSE_TIME time = static_cast<COURSE_TIME>(s.time());
  const COURSE_WEATHER weather = static_cast<COURSE_WEATHER>(s.weather());
  const bool mirror = render->bDrawBackMirror;
  if (shown->slKind != cCamera::kKIND_ONBOARD) {
    for (uint32_t i = 0; i < s.count; ++i) {
      const bool v = visible(s.cars[i]);
      setEnableShadowingCar(s.cars[i].model, v, time, weather);
      s.cars[i].model->enableDrawCarSpecularMap = v;
    }
    s.focus->model->setEnableDrawBackMirrorModel(false);
    if (s.other != nullptr) s.other->model->setEnableDrawBackMirrorModel(mirror);
  } else {
    // In the on-board view the focus car casts no shadow of its own, and the specular map and the
    // mirror both belong to the other car.
    setEnableShadowingCar(s.focus->model, false, time, weather);
    if (s.other != nullptr) {
      s.other->model->enableDrawCarSpecularMap = true;
      setEnableShadowingCar(s.other->model, visible(*s.other), time, weather);
      s.focus->model->setEnableDrawBackMirrorModel(false);
      s.other->model->setEnableDrawBackMirrorModel(mirror);
    } else {
      s.focus->model->enableDrawCarSpecularMap = false;
      s.focus->model->setEnableDrawBackMirrorModel(false);
    }
  }

  // 6. Head-light objects at night in the chase and viewer views, not during the start camera.
  const bool chaseOrViewer = active->slKind == cCamera::kKIND_BACK_VIEW || active->slKind == cCamera::kKIND_VIEWER;
  for (uint32_t i = 0; i < s.count; ++i) s.cars[i].model->enableHeadLight = s.time() == 1 && chaseOrViewer && !bStartCamera;

  // 7. The car nearest to the active camera is drawn first; the lower index wins a tie.
  if (s.count >= 2) {
    // With a single lit car this block is skipped and raisedSortGroup keeps its earlier value.
    uint32_t nearest = 0;
    float best = 0.0f;
    for (uint32_t i = 0; i < s.count; ++i) {
      const _sSerial::_sMatrix34& m = s.cars[i].model->matrix;
      const float d = arith::distanceSq(Vec{m.m[0][3], m.m[1][3], m.m[2][3]}, active->v3Position);
      if (i == 0 || d < best) {
        best = d;
        nearest = i;
      }
    }
    for (uint32_t i = 0; i < s.count; ++i) s.cars[i].model->raisedSortGroup = i == nearest ? 1u : 0u;
  }

  // 8. The car specular map follows the car it shows.
  if (shown->slKind == cCamera::kKIND_ONBOARD) {
    // Reads the flag step 5 has just set, so this must stay after it.
    render->setEnableDrawCarSpecularMap(s.other != nullptr && s.other->model->enableDrawCarSpecularMap);
  } else {
    render->setEnableDrawCarSpecularMap(s.focus->model->enableDrawCarSpecularMap);
  }

  // 9. Brightness from the road's baked luminance under the car.
  const cLuminanceMesh* mesh = s.courseModel != nullptr ? s.courseModel->getLuminanceMesh() : nullptr;
  if (mesh == nullptr) return;
  for (uint32_t i = 0; i < s.count; ++i) {
    cCarModel* model = s.cars[i].model;
    if (s.time() != 0) {
      // At any time other than 0 the baked luminance is not used: the cars get full brightness,
      // with unitary shading only during the start camera.
      model->setEnableUnitaryShading(bStartCamera);
      model->setBrightness(255);
      continue;
    }
    const cCarState& state = *s.cars[i].state;
    uint32_t brightness = 0;
    if (state.collision[0].bHit) {
      // A hit in slot 0 decides alone; the wheels count only when it has none. The low byte of the
      // colour is the luminance.
      brightness = mesh->getColor(state.collision[0]) & 0xFFu;
    } else {
      for (int w = 1; w <= cCarState::kWheels; ++w) {
        // Each wheel that hits adds a quarter of its byte and one in the air adds nothing: two
        // wheels on 200 give 50 + 50 = 100.
        if (state.collision[w].bHit) brightness += (mesh->getColor(state.collision[w]) & 0xFFu) >> 2;
      }
    }
    model->setBrightness(brightness);
    // Depends on the shadow switches set in step 5: unitary shading is on only for a car with
    // neither a clipped nor a drawn shadow.
    model->setEnableUnitaryShading(!model->isEnableClipShadow() && !model->enableDrawShadow);
  }
}
