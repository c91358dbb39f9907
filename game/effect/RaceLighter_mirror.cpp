// cRaceLighter: the rear-view mirror at night (the main light reversed and the course's shader
// configuration switched for the mirror pass, both set back after it) and the shadow rule.
#include "engine/scene/zirn_scene_manager.h"
#include "game/carmodel/CarModel.h"
#include "game/course/CourseModel.h"
#include "game/effect/RaceLighter.h"
#include "game/effect/RaceLighter_local.h"
#include "game/renderer/Renderer.h"
#include "game/scenery/SerialPathEvent.h"
#include "game/scenery/SerialShaderConfig.h"
#include "game/util/Arith_local.h"

using namespace racelighter;

namespace {

// The mirror pass's callback kinds: before every other packet of the manager, and at the start
// of its packet kind 3.
constexpr unsigned long kCallBackFirst = 256;
constexpr unsigned long kCallBackAfter = 259;

SerialShaderConfig::cShaderConfigBlender* blenderOf(const sLitScene& s) {
  return s.courseModel != nullptr ? s.courseModel->getShaderConfigBlender() : nullptr;
}

const SerialPathEvent::cPathEvent* trackOf(const SerialShaderConfig::cShaderConfigBlender* blender) {
  return blender != nullptr ? blender->getPathEvent(0) : nullptr;
}

// The main light turned round and handed to the shaders.
void reverseMainLight() {
  cRenderer* render = renderer();
  if (render == nullptr) return;
  render->setLightDirection(cRenderer::kLIGHT_0, arith::scale(render->getLightDirection(cRenderer::kLIGHT_0), -1.0f));
  render->reflectToShader();
}

}  // namespace

void cRaceLighter::onBeginDraw(const sScene* scene) {
  sLitScene s;
  if (!resolve(scene, s) || s.time() != 1) return;
  _sSceneManager* mirror = sceneManager(cRenderer::kSCENE_MANAGER_ID_BACK_MIRROR);
  if (mirror == nullptr || !mirror->isBeginPacketList()) return;
  mirrorScene = *scene;
  mirror->addCallBack(kCallBackFirst, &cRaceLighter::_onBeginDrawBackMirror, &mirrorScene);
  mirror->addCallBack(kCallBackAfter, &cRaceLighter::_onEndDrawBackMirror, &mirrorScene);
}

void cRaceLighter::_onBeginDrawBackMirror(void* data) {
  sLitScene s;
  if (!resolve(static_cast<const sScene*>(data), s)) return;
  SerialShaderConfig::cShaderConfigBlender* blender = blenderOf(s);
  const SerialPathEvent::cPathEvent* track = trackOf(blender);
  const uint32_t n = track != nullptr ? track->getEventNumber() : 0;
  if (blender != nullptr && blender->getConfigNumber() > 0 && n > 0) {
    // The mirror looks back at the other car: its head lights choose the configuration.
    const bool otherLit = s.other != nullptr && s.other->headLightsOn();
    const uint32_t event = otherLit ? (n - 1 < 2 ? n - 1 : 2) : (n - 1 < 3 ? n - 1 : 3);
    blender->update(track->getEvent(event)->ulValue);
    blender->load(false);
  }
  reverseMainLight();
}

void cRaceLighter::_onEndDrawBackMirror(void* data) {
  sLitScene s;
  if (!resolve(static_cast<const sScene*>(data), s)) return;
  SerialShaderConfig::cShaderConfigBlender* blender = blenderOf(s);
  const SerialPathEvent::cPathEvent* track = trackOf(blender);
  const uint32_t n = track != nullptr ? track->getEventNumber() : 0;
  if (blender != nullptr && blender->getConfigNumber() > 0 && n > 1) {
    blender->update(track->getEvent(0)->ulValue, track->getEvent(1)->ulValue, s.focus->model->getHeadLightOpacity());
    blender->load(false);
  }
  reverseMainLight();
}

void cRaceLighter::setEnableShadowingCar(cCarModel* model, bool enable, COURSE_TIME time,
                                         COURSE_WEATHER weather) const {
  if (model == nullptr) return;
  if (time == kCOURSE_TIME_DAY && weather == kCOURSE_WEATHER_RAIN) {
    if (model->enableDrawShadow) model->setEnableDrawShadow(false);
    model->setEnableClipShadow(enable);
  } else {
    model->setEnableDrawShadow(enable);
  }
}
