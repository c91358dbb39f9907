// cCarModel's per-frame side: update (the build commands, then the tree, the lamp fades, the
// reflection and specular models, the shadow under the car, the tyres and the headlight
// projector); draw (what is queued from the camera positions and the switches: the body or
// combined objects, shadows, tyres, the lamps' reflection on the road, the plate lights and
// headlight cones, the back mirror); the render modes, the shader options (wet look, shadow
// slot), the material and shadow settings and the bounds.
#include <algorithm>
#include <cmath>
#include <set>

#include "engine/database/zirn_state.h"
#include "engine/scene/zirn_camera.h"
#include "engine/scene/zirn_scene_manager.h"
#include "game/app/AppModules.h"
#include "game/app/Timer.h"
#include "game/carmodel/ApproximateShadow.h"
#include "game/carmodel/CarModel.h"
#include "game/carmodel/CarObjectCombiner.h"
#include "game/carmodel/CarState.h"
#include "game/carmodel/CarTireModel.h"
#include "game/carmodel/ShadowCarObjectCombiner.h"
#include "game/renderer/CarObject.h"
#include "game/renderer/ProjectionLight.h"
#include "game/renderer/RenderNode.h"
#include "game/renderer/Renderer.h"
#include "game/renderer/ResourceStorage.h"
#include "game/renderer/ShaderDriverManager.h"
#include "game/renderer/ShadowingObject.h"
#include "game/util/Arith_local.h"

namespace {

using Vec = _sSerial::_sVector3d;

// Within this distance of the eye the car counts as in front whatever the view direction;
// within the cone distance its headlight cones still show from behind.
constexpr float kNearSq = 9.0f;
constexpr float kConeSq = 36.0f;
constexpr unsigned short kRaisedSortGroupOffset = 4;

float clamp01(float v) { return std::clamp(v, 0.0f, 1.0f); }

Vec carPosition(const _sSerial::_sMatrix34& m) { return Vec{m.m[0][3], m.m[1][3], m.m[2][3]}; }
Vec axisOf(const _sSerial::_sMatrix34& m, int c) { return Vec{m.m[0][c], m.m[1][c], m.m[2][c]}; }

bool inFrontOf(const Vec& car, const Vec& eye, const Vec& target) {
  const Vec d = arith::sub(car, eye);
  const float sq = arith::lengthSq(d);
  if (sq == 0.0f || sq < kNearSq) return true;
  return arith::dot(d, arith::sub(target, eye)) > 0.0f;
}

uint8_t categoryOf(const cCarObject* object) { return static_cast<uint8_t>(object->usPartsID >> 8); }

bool isPerson(const cCarObject* object) {
  const uint8_t c = categoryOf(object);
  return c == cCarModel::kCATEGORY_PERSON || c == cCarModel::kCATEGORY_PERSON_2;
}

_sCamera* sceneCamera(uint32_t sceneManager) {
  const _sSceneManager* manager = _sSceneManager::get(sceneManager);
  return manager != nullptr ? manager->getAttachedCamera() : nullptr;
}

// The eye and look-at point of the camera attached to a scene manager; false without one.
bool sceneCameraView(uint32_t sceneManager, Vec& eye, Vec& interest) {
  const _sCamera* camera = sceneCamera(sceneManager);
  if (camera == nullptr) return false;
  eye = camera->vPosition;
  interest = camera->vInterest;
  return true;
}

cRenderer* renderer() { return cRenderer::getInstance(); }

bool usesCombined(const cCarModel& m) {
  return m.enableCombinedObject && m.bodyCombiner != nullptr && m.bodyCombiner->pCombinedObject != nullptr;
}

// The objects the switches and draws reach: the combined objects while they are drawn, else
// every body object.
template <class F>
void forEachDrawnBodyObject(const cCarModel& m, F&& f) {
  if (usesCombined(m)) {
    f(m.bodyCombiner->pCombinedObject);
    if (m.extraCombiner != nullptr && m.extraCombiner->pCombinedObject != nullptr) f(m.extraCombiner->pCombinedObject);
    return;
  }
  for (cCarObject* object : m.bodyObjects) f(object);
}

template <class F>
void forEachCombinedObject(const cCarModel& m, F&& f) {
  for (const cCarObjectCombiner* combiner : {m.bodyCombiner.get(), m.extraCombiner.get()}) {
    if (combiner != nullptr && combiner->pCombinedObject != nullptr) f(combiner->pCombinedObject);
  }
}

template <class F>
void forEachCombinedShadowObject(const cCarModel& m, F&& f) {
  for (const cShadowCarObjectCombiner* combiner : {m.shadowCombiner.get(), m.extraShadowCombiner.get()}) {
    if (combiner != nullptr && combiner->getCombinedObject() != nullptr) f(combiner->getCombinedObject());
  }
}

// The lamps' glow on the road under the reflection: the headlights when the car faces the
// camera and is large enough on screen, the rear lamps on a wet road only.
void reflectLamps(cCarModel& m, const Vec& car) {
  const _sCamera* camera = sceneCamera(cRenderer::kSCENE_MANAGER_ID_MAIN);
  float size = 0.0f;
  float facing = 1.0f;  // at the eye (or without a camera)
  if (camera != nullptr) {
    Vec axis = camera->vDirection;
    if (arith::lengthSq(axis) == 0.0f) axis = arith::sub(camera->vInterest, camera->vPosition);
    axis = arith::normalize(axis);
    const Vec toCar = arith::sub(car, camera->vPosition);
    const float scale = std::tan(camera->fFovY * 0.5f) * arith::dot(toCar, axis);
    size = scale > 0.0f ? 1.0f / scale : 0.0f;
    if (arith::lengthSq(toCar) > 0.0f) facing = arith::dot(arith::normalize(toCar), arith::normalize(axisOf(m.matrix, 2)));
  }
  const bool wet = m.courseWeather != 0;
  const float hi = wet ? 0.2f : 0.4f;
  const float lo = wet ? 0.025f : 0.15f;
  const float cap = wet ? 1.0f : 0.1f;
  float r = std::max(0.2f - facing, 0.0f);
  if (size < hi) r *= std::max((size - lo) / (hi - lo), 0.0f);
  const float head = clamp01(std::min(r, cap) * m.headLightOpacity);
  float brake = 0.0f, tail = 0.0f;
  if (wet) {
    const float k = clamp01(facing + 0.2f);
    brake = clamp01(k * m.brakeLampOpacity);
    tail = clamp01(k * m.tailLampOpacity);
  }
  m.setDynamicMaterialOpacity(m.mirroredModel, brake, head, tail);
  m.mirroredModel->update();
}

// Lamp rates per millisecond: retractable lights open in 200 ms, headlights fade in over
// about 83 ms and out over about 167 ms; the brake lamps' fade accelerates by 0.001 per ms.
constexpr float kRetracRatePerMs = 0.005f;
constexpr float kHeadLightOnPerMs = 0.012f;
constexpr float kHeadLightOffPerMs = 0.006f;
constexpr float kBrakeFadePerMs = 0.001f;
constexpr float kBrakeOn = 0.1f;
// The renderer's car-specular camera sits this far above the car's origin.
constexpr float kSpecularCameraLift = 0.26f;

}  // namespace

void cCarModel::update(const cCarState* state, bool snap) {
  // 1. The build commands; nothing moves while the car is still building.
  if (!runBuildCommands() || state == nullptr) return;

  // 2. The body and the frame's time: the wrapping difference of the frame clock, none while
  // paused, counted down while the headlights are off.
  matrix = state->matrix;
  int32_t elapsed = 0;
  if (!cTimer::_bIsPaused) {
    elapsed = static_cast<int32_t>(static_cast<uint32_t>(cTimer::_nFrameTime) - static_cast<uint32_t>(cTimer::_nPrev));
  }
  const bool lightsOn = (state->flags & cCarState::kFLAG_HEADLIGHT) != 0;
  const float dt = static_cast<float>(lightsOn ? elapsed : -elapsed);
  const float absDt = std::fabs(dt);

  // 3. Retractable lights.
  if (retracLightNode != nullptr) {
    if (snap) {
      retracLightOpeningRate = lightsOn ? 1.0f : 0.0f;
    } else {
      retracLightOpeningRate = clamp01(retracLightOpeningRate + dt * kRetracRatePerMs);
    }
    if (retracLightNode->getType() == iRenderNode::kTYPE_ID_RENDER_NULL) {
      const float angle = retracLightOpeningRate * retracLightMaxAngle;
      const float c = std::cos(angle), s = std::sin(angle);
      _sSerial::_sMatrix34 turn = _sSerial::_sMatrix34::unit;
      turn.m[1][1] = c;
      turn.m[1][2] = -s;
      turn.m[2][1] = s;
      turn.m[2][2] = c;
      static_cast<cRenderNullNode*>(retracLightNode)->setLocalMatrix(turn);
    }
  }

  // 4. The tree on the body.
  if (root != nullptr) root->update(&matrix);

  // 5. Headlights.
  if (snap) {
    headLightOpacity = lightsOn ? 1.0f : 0.0f;
  } else if (lightsOn) {
    headLightOpacity = clamp01(headLightOpacity + dt * kHeadLightOnPerMs);
  } else {
    headLightOpacity = clamp01(headLightOpacity - absDt * kHeadLightOffPerMs);
  }

  // 6. Brake lamps. The fade runs on the time that passed, whichever way the headlights are:
  // the signed count would brighten them by day and never let them go out.
  const bool braking = state->brake > kBrakeOn;
  if (snap) {
    brakeLampOpacity = braking ? 1.0f : 0.0f;
    brakeLampTimer = 0.0f;
  } else if (braking) {
    brakeLampOpacity = 1.0f;
    brakeLampTimer = 0.0f;
  } else if (brakeLampOpacity > 0.0f) {
    brakeLampTimer += absDt * kBrakeFadePerMs;
    brakeLampOpacity -= brakeLampTimer;
    if (brakeLampOpacity < 0.0f) {
      brakeLampOpacity = 0.0f;
      brakeLampTimer = 0.0f;
    }
  }

  // 7. Rear-lamp glow: none by day on a dry course.
  if (courseTime == 0 && courseWeather == 0) {
    tailLampOpacity = 0.0f;
  } else if (headLightOpacity > 0.0f && state->brake < kBrakeOn) {
    tailLampOpacity = headLightOpacity;
  } else {
    tailLampOpacity = brakeLampOpacity;
  }

  // 8. The lamp values into the objects drawn.
  forEachDrawnBodyObject(*this, [this](cCarObject* object) {
    setDynamicMaterialOpacity(object, brakeLampOpacity, headLightOpacity, tailLampOpacity);
    object->update();
  });

  // 9. The combined shadow follows the body.
  if (enableCombinedObject && shadowCombiner != nullptr && shadowCombiner->getCombinedObject() != nullptr) {
    shadowCombiner->getCombinedObject()->entryWorldMatrix(&matrix);
    shadowCombiner->getCombinedObject()->update();
    if (extraShadowCombiner != nullptr && extraShadowCombiner->getCombinedObject() != nullptr) {
      extraShadowCombiner->getCombinedObject()->update();
    }
  }

  // 10. The wheels.
  if (tireModel != nullptr) tireModel->update(state);

  // 11. The reflection (mirrored about the ground) and the specular model, at the car's size.
  _sSerial::_sMatrix34 scaled = matrix;
  for (int r = 0; r < 3; ++r) {
    scaled.m[r][0] *= widthRatio;
    scaled.m[r][2] *= lengthRatio;
  }
  if (mirroredModel != nullptr) {
    mirroredModel->update();
    mirroredMatrix = scaled;
    const cCrsColliResult& ground = state->collision[0];
    if (ground.bHit) {
      mirroredMatrix.m[1][3] = 2.0f * ground.v3Point.y - mirroredMatrix.m[1][3];
    } else {
      mirroredMatrix.m[1][3] -= 2.0f * shadowHeight;
    }
    // The models keep the pointer: handed over once, not every frame.
    if (mirroredModel->getWorldMatrixPtr() != &mirroredMatrix) mirroredModel->entryWorldMatrix(&mirroredMatrix);
  }
  if (specularModel != nullptr) {
    setDynamicMaterialOpacity(specularModel, brakeLampOpacity, headLightOpacity, tailLampOpacity);
    specularModel->update();
    specularMatrix = scaled;
    if (specularModel->getWorldMatrixPtr() != &specularMatrix) specularModel->entryWorldMatrix(&specularMatrix);
  }

  // 12. The renderer's car-specular camera at this car.
  cRenderer* render = renderer();
  const Vec car = carPosition(matrix);
  if (enableCarSpecularCamera && render != nullptr) {
    render->setCarSpecularCameraPosition(Vec{car.x, car.y + kSpecularCameraLift, car.z});
    render->setEnableDrawCarSpecularMap(enableDrawCarSpecularMap);
  }

  // 13. The shadow under the car.
  updateStaticShadow(state);

  // 14. The headlight projector, tilted down from the body's forward axis.
  const bool slot = projLightIndex < kProjLightSlots;
  if (projectionLight != nullptr) {
    const Vec p = matrix.transformPoint(Vec{-projLight.offsetX, projLight.offsetY, projLight.offsetZ});
    const Vec bodyY = axisOf(matrix, 1), bodyZ = axisOf(matrix, 2);
    projectionLight->vPosition = p;
    projectionLight->vUp = Vec{0.0f, 1.0f, 0.0f};
    projectionLight->vInterest =
        arith::sub(arith::madd(p, bodyZ, std::cos(projLight.tilt)), arith::scale(bodyY, std::sin(projLight.tilt)));
    projectionLight->vDirection = arith::normalize(arith::sub(projectionLight->vInterest, p));
    projectionLight->setLookAt();
    if (render != nullptr && slot) render->setProjLightCamera(projLightIndex, *projectionLight);
  }

  // 15. The projected light shows while the headlights are more on than off.
  if (render != nullptr && slot) render->setEnableProjLight(projLightIndex, headLightOpacity > 0.5f);
}

void cCarModel::updateStaticShadow(const cCarState* state) {
  if (approximateShadow == nullptr || state == nullptr) return;
  approximateShadow->update(state, _sSerial::_sVector2d{widthRatio, lengthRatio},
                            sceneCamera(cRenderer::kSCENE_MANAGER_ID_MAIN));
}

void cCarModel::draw() {
  if (getUnprocessedCommandNumber() != 0) return;
  cRenderer* render = renderer();
  const Vec car = carPosition(matrix);

  // 1. The projector's light map into the car's slot.
  if (render != nullptr && projLightIndex < kProjLightSlots) {
    render->setLightMap(projLightIndex, projectionLight != nullptr ? projectionLight->getMap() : nullptr);
  }

  // 2. A changed shadow switch reaches every object once.
  if (shadowSwitchChanged) {
    for (cCarObject* object : bodyObjects) object->setEnableDrawShadow(enableDrawShadow);
    forEachCombinedObject(*this, [this](cCarObject* object) { object->setEnableDrawShadow(enableDrawShadow); });
    if (tireModel != nullptr) tireModel->setEnableDrawShadow(enableDrawShadow);
    shadowSwitchChanged = false;
  }

  // 3. In front of the main camera, and of the back mirror's. Without a camera the viewer is
  // taken to stand at the car.
  Vec eye = car, interest = car;
  iAppCameras* cameras = cAppModules::get().cameras.pSeam;
  if (cameras == nullptr || !cameras->getActiveView(eye, interest)) {
    if (!sceneCameraView(cRenderer::kSCENE_MANAGER_ID_MAIN, eye, interest)) eye = interest = car;
  }
  const bool inFront = inFrontOf(car, eye, interest);
  Vec mirrorEye{}, mirrorInterest{};
  const bool inMirror = sceneCameraView(cRenderer::kSCENE_MANAGER_ID_BACK_MIRROR, mirrorEye, mirrorInterest) &&
                        inFrontOf(car, mirrorEye, mirrorInterest);

  // 4. Cones show in front, and from behind while the viewer is close.
  const bool conesAllowed = enableHeadLight && (inFront || arith::distanceSq(car, eye) < kConeSq);

  // 5. The lamps' reflection on the road.
  if (mirroredModel != nullptr) reflectLamps(*this, car);

  // 6. Effect colour and sort offset.
  // Blue carries the shading level, green the fog scale (the car shader reads them there).
  const _sSerial::_sColor8 colour{uint32_t{brightness} | (uint32_t{fogScale} << 8)};
  const unsigned short offset = raisedSortGroup != 0 ? kRaisedSortGroupOffset : 0;
  forEachDrawnBodyObject(*this, [&](cCarObject* object) {
    object->setEnableEffectColor(enableUnitaryShading);
    object->setEffectColor(colour);
    object->setSortGroupOffset(offset);
  });
  if (tireModel != nullptr) {
    tireModel->setEnableEffectColor(enableUnitaryShading);
    tireModel->setEffectColor(colour);
    tireModel->setSortGroupOffset(offset);
  }
  if (approximateShadow != nullptr && enableDrawStaticShadow) {
    approximateShadow->setEffectColor(colour);
    approximateShadow->setSortGroupOffset(offset);
  }

  // 7. The car itself.
  if (inFront) {
    const bool combined = usesCombined(*this);
    forEachDrawnBodyObject(*this, [combined](cCarObject* object) {
      if (combined || object->bVisible) object->draw();
    });
    if (enableCombinedObject) {
      forEachCombinedShadowObject(*this, [this](cShadowModelObject* shadow) {
        if (enableDrawShadow) {
          shadow->clip();
          shadow->draw();
        } else if (enableClipShadow) {
          shadow->clip();
        }
      });
    }
    if (tireModel != nullptr && tireModel->isVisible()) tireModel->draw();
    if (approximateShadow != nullptr && enableDrawStaticShadow) approximateShadow->draw();
    if (mirroredModel != nullptr && enableDrawMirroredModel) mirroredModel->draw();
  }

  // 8. Lit lamps: the plate light, and the cones where they may show.
  if (headLightOpacity > 0.5f) {
    for (cCarObject* object : plateLightObjects) {
      object->setSortGroupOffset(offset);
      object->draw();
    }
    if (conesAllowed) {
      for (cCarObject* object : coneLightObjects) object->draw();
    }
  }

  // 9. The back mirror.
  if (enableDrawBackMirrorModel && inMirror) {
    const bool combined = usesCombined(*this);
    forEachDrawnBodyObject(*this, [combined](cCarObject* object) {
      if (combined || object->bVisible) object->drawBackMirrorModel();
    });
    if (tireModel != nullptr) tireModel->drawBackMirrorModel();
    if (approximateShadow != nullptr && enableDrawStaticShadow) approximateShadow->drawBackMirrorModel();
  }
}

void cCarModel::drawSpecularObject(void* /*context*/) {
  if (storage == nullptr || !storage->isCompletedLoad() || getUnprocessedCommandNumber() != 0) return;
  if (specularModel == nullptr) return;
  const _sSceneManager* manager = _sSceneManager::get(specularModel->ulSceneManagerID);
  if (manager == nullptr || !manager->isBeginPacketList()) return;
  specularModel->draw();
}

void cCarModel::resetMaterial() {
  for (cCarObject* object : bodyObjects) object->resetMaterial();
}

void cCarModel::updateAttachedMaterial() {
  for (cCarObject* object : bodyObjects) object->updateAttachedMaterial(&optionMap);
  if (tireModel != nullptr) tireModel->updateAttachedMaterial(&optionMap);
  forEachCombinedObject(*this, [this](cCarObject* object) { object->updateAttachedMaterial(&optionMap); });
  if (approximateShadow != nullptr) approximateShadow->updateAttachedMaterial(&optionMap);
}

void cCarModel::onSetShadowMapIndex(unsigned long slot) {
  shadowMapIndex = static_cast<uint32_t>(slot);
  optionMap[258] = shadowMapIndex;
  updateAttachedMaterial();
  const auto shadowScene = static_cast<uint32_t>(cRenderer::kSCENE_MANAGER_ID_SHADOW_0 + slot);
  auto place = [slot, shadowScene](cCarObject* object) {
    object->setShadowMapIndex(slot);
    object->ulShadowSceneManagerID = shadowScene;
  };
  for (cCarObject* object : bodyObjects) place(object);
  forEachCombinedObject(*this, place);
  if (tireModel != nullptr) tireModel->setShadowMapIndex(slot);
  forEachCombinedShadowObject(*this, [slot, shadowScene](cShadowModelObject* shadow) {
    shadow->setShadowMapIndex(slot);
    shadow->ulSceneManagerID = shadowScene;
  });
}

void cCarModel::setEnableWet(bool on) {
  if (on == enableWet) return;
  std::set<_sSerial::_sState*> states;
  if (enableCombinedObject && bodyCombiner != nullptr && bodyCombiner->pCombinedObject != nullptr) {
    bodyCombiner->pCombinedObject->enumCurrentMaterial(states);
  } else {
    for (cCarObject* object : bodyObjects) object->enumCurrentMaterial(states);
  }
  optionMap[259] = on ? 1u : 0u;
  cRenderer* render = renderer();
  if (cShaderDriverManager* drivers = render != nullptr ? render->getShaderDriverManager() : nullptr) {
    for (_sSerial::_sState* state : states) drivers->attachShaderDriver(state, &optionMap);
  }
  enableWet = on;
}

void cCarModel::setRenderMode(RENDER_MODE_ID mode) {
  renderMode = mode;
  for (cCarObject* object : bodyObjects) {
    const bool window = categoryOf(object) == s_ucWindowPartsCategoryID;
    switch (mode) {
      case kRENDER_MODE_ID_WINDOW_ONLY:
        object->bVisible = window;
        break;
      case kRENDER_MODE_ID_WITHOUT_WINDOW:
        object->bVisible = !window && (!isPerson(object) || enableDrawPerson);
        break;
      case kRENDER_MODE_ID_ALL:
      default:
        object->bVisible = true;
        break;
    }
  }
  if (tireModel != nullptr) tireModel->setEnableVisible(mode != kRENDER_MODE_ID_WINDOW_ONLY);
}

void cCarModel::setStaticShadowDepthBias(signed char bias, float rate, float slope) {
  if (approximateShadow == nullptr) return;
  std::set<_sSerial::_sState*> states;
  approximateShadow->enumCurrentMaterial(states);
  for (_sSerial::_sState* state : states) {
    state->depthBias = bias;
    state->depthBiasRate = rate;
    state->depthBiasSlope = slope;
  }
}

bool cCarModel::isCarVisible(const Vec& eye, const Vec& target) const {
  return inFrontOf(carPosition(matrix), eye, target);
}

bool cCarModel::isConeVisible(const Vec& eye) const { return arith::distanceSq(carPosition(matrix), eye) < kConeSq; }

void cCarModel::calcAABB(Vec& min, Vec& max) const {
  constexpr float kMax = 3.4028235e38f;
  min = Vec{kMax, kMax, kMax};
  max = Vec{-kMax, -kMax, -kMax};
  // The tree in the car's own frame while the bounds are taken, then back on the body.
  _sSerial::_sMatrix34 unit = _sSerial::_sMatrix34::unit;
  if (root != nullptr) root->update(&unit);
  auto merge = [&min, &max](const cCarObject* object) {
    Vec lo{}, hi{};
    if (!object->calcAABB(lo, hi)) return;
    min = Vec{std::min(min.x, lo.x), std::min(min.y, lo.y), std::min(min.z, lo.z)};
    max = Vec{std::max(max.x, hi.x), std::max(max.y, hi.y), std::max(max.z, hi.z)};
  };
  if (usesCombined(*this)) {
    merge(bodyCombiner->pCombinedObject);
  } else {
    for (const cCarObject* object : bodyObjects) {
      if (object->bVisible) merge(object);
    }
  }
  // The tree holds the pointer it is given: the model's own body matrix again.
  if (root != nullptr) root->update(const_cast<_sSerial::_sMatrix34*>(&matrix));
}

void cCarModel::setProjLight(const sProjLight& light) {
  projLight = light;
  if (projectionLight != nullptr) {
    projectionLight->setPerspective(light.fov, light.aspect, light.nearClip, light.farClip);
  }
}

_sCamera* cCarModel::getLightCamera() const { return projectionLight.get(); }

void cCarModel::forceHeadLightOff() {
  headLightOpacity = 0.0f;
  enableHeadLight = false;
  if (retracLightNode != nullptr) retracLightOpeningRate = 0.0f;
}

void cCarModel::setDynamicMaterialOpacity(cCarObject* object, float brake, float head, float tail) const {
  if (object == nullptr) return;
  object->getDynamicMaterialGroup(cCarObject::kDYNAMIC_BRAKE).fOpacity = clamp01(brake);
  object->getDynamicMaterialGroup(cCarObject::kDYNAMIC_ON).fOpacity = clamp01(head);
  object->getDynamicMaterialGroup(cCarObject::kDYNAMIC_ON_RR).fOpacity = clamp01(tail);
}

void cCarModel::setEnableDrawPerson(bool on, bool force) {
  if (on == enableDrawPerson && !force) return;
  enableDrawPerson = on;
  for (cCarObject* object : bodyObjects) {
    if (isPerson(object)) object->bVisible = on;
  }
}

void cCarModel::setEnableDrawShadow(bool on) {
  enableDrawShadow = on;
  shadowSwitchChanged = true;
}

// The renderer debug interface is never built into the cabinet: there is no debugger to hand
// materials to.
void cCarModel::addMaterialToDebugger() {}
void cCarModel::removeMaterialFromDebugger() {}
void cCarModel::addMaterialToDebugger(cModelObject* /*object*/, const char* /*name*/) {}
void cCarModel::removeMaterialFromDebugger(cModelObject* /*object*/) {}
