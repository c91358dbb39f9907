// cRaceLighter: the course tone, the effect lights, the course and car lights by day and by
// night, and the spot light.
#include <cmath>

#include "engine/scene/zirn_camera.h"
#include "engine/scene/zirn_scene_manager.h"
#include "game/camera/Camera.h"
#include "game/carmodel/CarModel.h"
#include "game/carmodel/CarState.h"
#include "game/course/Course.h"
#include "game/course/CourseLight.h"
#include "game/course/CourseModel.h"
#include "game/effect/LibRaceLighter.h"
#include "game/effect/RaceLighter.h"
#include "game/effect/RaceLighter_local.h"
#include "game/renderer/QueryPacket.h"
#include "game/renderer/Renderer.h"
#include "game/scenery/SerialPathEvent.h"
#include "game/scenery/SerialShaderConfig.h"
#include "game/util/Arith_local.h"
#include "game/util/PathUtil.h"

using namespace racelighter;
using SerialPathEvent::cToneAdjuster;

namespace {

// Head lights aimed at the camera within about 7.25 degrees glare.
constexpr float kGlareCosine = 0.992f;
constexpr float kSunGlareVisibility = 0.3f;
constexpr float kEffectLightAhead = 1.5f;
// The car light directions move this share of the way per frame.
constexpr float kCarLightBlend = 0.1f;
// The strength a street light adds to a car level with it on the path; it falls off linearly from
// there.
constexpr float kCourseLightStrength = 0.3f;
// Compared with a squared length, so it stands for a vector of about 0.000345 units.
constexpr float kBlendEpsilon = 1.1920929e-7f;
// Also a squared length, about 0.0032 units.
constexpr float kSpotEpsilon = 0.00001f;

// 0 to 1; a value that is not a number counts as 0.
float clamp01(float v) { return v > 0.0f ? (v < 1.0f ? v : 1.0f) : 0.0f; }

// The truncated byte of v (0 to 255 for v in 0 .. 255.99); what lies outside, or is not a
// number, is held at the nearer end (0 for not a number).
uint32_t truncatedByte(float v) {
  // Written as a negated test so that a value that is not a number lands here too; converting one
  // to an integer would be undefined.
  if (!(v > 0.0f)) return 0;
  return v < 256.0f ? static_cast<uint32_t>(v) : 255u;
}

// The clear colour of a scene manager with its green byte replaced.
void setClearGreen(uint32_t manager, uint32_t green) {
  _sSceneManager* m = sceneManager(manager);
  if (m == nullptr) return;
  _sSerial::_sColor8 colour = m->getBackgroundColor();
  // Only bits 8 to 15 change: 0x11223344 with green 255 becomes 0x1122FF44.
  colour.ulColor = (colour.ulColor & 0xFFFF00FFu) | ((green & 0xFFu) << 8);
  m->setBackgroundColor(colour);
}

// Event i of the blender's path event track 0 (the caller has checked the count).
uint32_t configOfEvent(const SerialPathEvent::cPathEvent* track, uint32_t i) { return track->getEvent(i)->ulValue; }

}  // namespace

// ---- Tone ------------------------------------------------------------------------------------

void cRaceLighter::updateTone(const sScene* scene, bool bGlare) {
  sLitScene s;
  const _sCamera* camera = sceneCamera();
  cRenderer* render = renderer();
  cToneAdjuster* tone = nullptr;
  if (resolve(scene, s) && camera != nullptr && render != nullptr && s.courseModel != nullptr) {
    tone = s.courseModel->getToneAdjuster();
  }
  if (tone == nullptr) {
    // The request for a jump is dropped even though no tone was updated, so it does not wait for a
    // later frame.
    bResetTone = false;
    return;
  }
  bool glare = false;
  if (s.time() != 0) {
    if (s.focus->headLightsOn()) {
      const Vec v = arith::sub(s.focus->position(), camera->vPosition);
      const float sq = arith::lengthSq(v);
      if (sq > 0.0f) {
        const Vec u = arith::scale(v, 1.0f / std::sqrt(sq));
        // u runs from the camera to the car, so its dot product with the forward vector is
        // negative when the car faces the camera, and the sign is turned. A car heading straight
        // at the camera gives 1, which is above the limit.
        glare = bGlare && -arith::dot(u, s.focus->forward()) > kGlareCosine;
      }
    }
    tone->setPathIndex(fCameraPathIndex);
    if (s.time() == 1 && bStartCamera) {
      // The start camera's tone takes precedence over glare and over the path's tone, hence the
      // early return.
      tone->updateByConfigID(cToneAdjuster::TONE_CONFIG_START, bResetTone);
      bResetTone = false;
      return;
    }
  } else {
    // By day the sun can glare only in weather 0, and only when a sun query exists.
    if (s.weather() == 0) {
      const cSunQueryPacket* sun = render->getSunQueryPacket();
      glare = bGlare && sun != nullptr && sun->getVisibility() > kSunGlareVisibility;
    }
    tone->setPathIndex(fCameraPathIndex);
  }
  if (glare) {
    tone->updateByConfigID(cToneAdjuster::TONE_CONFIG_BACK_LIGHT, bResetTone);
  } else {
    // Track 0 running forward, track 1 in reverse.
    tone->updateByPathIndex(static_cast<uint32_t>((1 - slPathDirection) / 2), bResetTone);
  }
  bResetTone = false;
}

// ---- Effect lights ---------------------------------------------------------------------------

void cRaceLighter::lightEffect(const sScene* scene) {
  sLitScene s;
  cRenderer* render = renderer();
  const cCamera* shown = shownCamera();
  if (!resolve(scene, s) || render == nullptr || shown == nullptr) return;
  const float c = s.time() == 1 ? 0.8f : 1.0f;
  if (!bStartCamera && (shown->slKind == cCamera::kKIND_BACK_VIEW || shown->slKind == cCamera::kKIND_ONBOARD)) {
    // Each effect light follows the car of its list index.
    for (uint32_t k = 0; k < 2; ++k) {
      // List index 0 maps to light 5 and index 1 to light 6.
      const auto id = static_cast<cRenderer::LIGHT_ID>(cRenderer::kLIGHT_5 + static_cast<int32_t>(k));
      const sLitCar* car = s.byIndex(k);
      if (car == nullptr) {
        // Without a car at this index only the intensity is set; the light's position and
        // direction stay as they were.
        render->setLightIntensity(id, 1.0f);
        continue;
      }
      const Vec f = car->forward();
      render->setLightDirection(id, f);
      render->setLightPosition(id, arith::madd(car->position(), f, kEffectLightAhead));
      render->setLightIntensity(id, car->headLightsOn() ? c : 1.0f);
    }
    return;
  }
  // Outside the chase and on-board views, and during the start camera, one strength serves both
  // lights, dimmed at time 1 when the focus car's head lights are on.
  const float b = s.time() == 1 && s.focus->headLightsOn() ? 0.6f : 1.0f;
  const Vec f = s.focus->forward();
  render->setLightPosition(cRenderer::kLIGHT_5, arith::madd(s.focus->position(), f, kEffectLightAhead));
  render->setLightDirection(cRenderer::kLIGHT_5, f);
  render->setLightIntensity(cRenderer::kLIGHT_5, b);
  render->setLightPosition(cRenderer::kLIGHT_6, shown->v3Position);
  // Copies the main light's direction as it stands at this moment; lightCourse may change that
  // light at night, so the order of the two calls affects the result.
  render->setLightDirection(cRenderer::kLIGHT_6, render->getLightDirection(cRenderer::kLIGHT_0));
  render->setLightIntensity(cRenderer::kLIGHT_6, b);
}

// ---- Course and car lights -------------------------------------------------------------------

void cRaceLighter::lightCourse(const sScene* scene, bool bLightFromCamera) {
  sLitScene s;
  cRenderer* render = renderer();
  const _sCamera* camera = sceneCamera();
  const cCamera* shown = shownCamera();
  if (!resolve(scene, s) || render == nullptr || camera == nullptr || shown == nullptr || pConfig == nullptr) {
    // The pending light reset is used up even when nothing could be lit.
    bResetLight = false;
    return;
  }
  SerialShaderConfig::cShaderConfigBlender* blender =
      s.courseModel != nullptr ? s.courseModel->getShaderConfigBlender() : nullptr;

  if (s.time() == 0) {
    setClearGreen(cRenderer::kSCENE_MANAGER_ID_PROJ_SHADOW_0, 255);
    setClearGreen(cRenderer::kSCENE_MANAGER_ID_PROJ_SHADOW_1, 255);
    if (blender != nullptr) {
      blender->update(0u, fCameraPathIndex);
      blender->load(true);
    }
    bResetLight = false;
    return;
  }

  // 1. Between the two configurations of track 0 by the focus car's head lights.
  if (blender != nullptr) {
    const SerialPathEvent::cPathEvent* track = blender->getPathEvent(0);
    const uint32_t n = track != nullptr ? track->getEventNumber() : 0;
    // Events 0 and 1 are both read below, so the track must hold at least two.
    if (blender->getConfigNumber() >= 1 && n > 1) {
      const float o = s.focus->model->getHeadLightOpacity();
      // A switch and not a fade: in a player race an opacity of 0.5 gives weight 0, and only above
      // 0.99 does it become 1. Outside a player race it is 1 whatever the lamps do.
      const float w = o > 0.99f || !scene->bPlayerRace ? 1.0f : 0.0f;
      blender->update(configOfEvent(track, 0), configOfEvent(track, 1), w);
      blender->load(false);
    }
  }

  // 2. The main light from the camera.
  if (bLightFromCamera) {
    if (bStartCamera) {
      render->setLightDirection(cRenderer::kLIGHT_0, camera->vDirection);
    } else if (shown->slKind == cCamera::kKIND_ONBOARD || shown->slKind == cCamera::kKIND_BACK_VIEW) {
      const _sSerial::_sMatrix34& m = s.focus->model->matrix;
      // Built from the matrix's third row with x turned round. For a car rotated only about y,
      // -m[2][0] equals m[0][2], so this is the car's heading, tilted down by 0.1 before
      // normalising.
      render->setLightDirection(cRenderer::kLIGHT_0,
                                normalizeGuarded(Vec{-m.m[2][0], m.m[2][1] - 0.1f, m.m[2][2]}));
    } else {
      const Vec v = arith::sub(shown->v3Interest, shown->v3Position);
      const float sq = arith::lengthSq(v);
      // When the interest point lies within 0.01 units of the camera there is no usable direction,
      // and the light keeps its last one.
      if (sq > 0.0001f) render->setLightDirection(cRenderer::kLIGHT_0, arith::scale(v, 1.0f / std::sqrt(sq)));
    }
  }

  // 3. The spot lights: the camera's and one ahead of each car.
  const LibRaceLighter::sConfig& k = *pConfig;
  cSpotLight camLight;
  if (bStartCamera) {
    camLight.v3Position = camera->vPosition;
  } else if (shown->slKind == cCamera::kKIND_BACK_VIEW) {
    camLight.v3Position = arith::add(s.focus->position(), s.focus->forward());
  } else {
    camLight.v3Position = shown->v3Position;
  }
  // Read after step 2, so the camera's spot light points along the direction just chosen for the
  // main light.
  camLight.v3Direction = render->getLightDirection(cRenderer::kLIGHT_0);
  camLight.fAngleIn = k.fCamAngleIn * kDegree;
  camLight.fLengthIn = k.fCamLengthIn;
  camLight.fAngleEx = k.fCamAngleEx * kDegree;
  camLight.fLengthEx = k.fCamLengthEx;
  // Zero luminance is how a spot light is switched off: it is still evaluated, but adds nothing
  // and does not steer.
  camLight.fLuminance = s.focus->headLightsOn() || !scene->bPlayerRace ? k.fCamLuminance : 0.0f;
  cSpotLight carLight[2];
  for (uint32_t i = 0; i < s.count; ++i) {
    const sLitCar& car = s.cars[i];
    const Vec f = car.forward();
    // Indexed like s.cars, not like the scene's car list; the lookup of the other car's light
    // below relies on that.
    carLight[i].v3Position = arith::add(car.position(), f);
    carLight[i].v3Direction = f;
    carLight[i].fAngleIn = k.fCarAngleIn * kDegree;
    carLight[i].fLengthIn = k.fCarLengthIn;
    carLight[i].fAngleEx = k.fCarAngleEx * kDegree;
    carLight[i].fLengthEx = k.fCarLengthEx;
    carLight[i].fLuminance = car.headLightsOn() ? k.fCarLuminance : 0.0f;
  }

  // 4. Each car's light from the street light nearest to it and the spot lights on it.
  const cCourseLight* lights = s.course->getLight();
  const int32_t points = s.path->getCount();
  for (uint32_t i = 0; i < s.count; ++i) {
    const sLitCar& car = s.cars[i];
    float accum = 0.0f;
    // Straight down is the direction for a car that no street light or spot light reaches.
    Vec d = {0.0f, -1.0f, 0.0f};
    const float fPathIndex = car.entry->fPathIndex;
    const auto q = static_cast<int32_t>(fPathIndex);
    const cCourseLight::sLight* r =
        lights != nullptr && q >= 0 ? lights->getNearestLight(static_cast<unsigned long>(q), s.circuit,
                                                              static_cast<unsigned long>(points > 0 ? points : 0))
                                    : nullptr;
    if (r != nullptr) {
      const float dist = std::fabs(static_cast<float>(r->ulPathPoint) - fPathIndex);
      // Distance is counted in path points: 5 points away with a direction range of 20 gives a
      // weight of 0.75, and beyond the range it is held at 0.
      const float wRaw = 1.0f - dist / r->fDirectionRange;
      const float w = wRaw > 0.0f ? wRaw : 0.0f;
      const Vec P = arith::add(s.path->getPoint(static_cast<int32_t>(r->ulPathPoint)), r->v3Offset);
      const _sSerial::_sMatrix34& m = car.model->matrix;
      const Vec D = normalizeGuarded(arith::sub(Vec{m.m[0][3], m.m[1][3], m.m[2][3]}, P));
      // Of the street light's share, this part follows its set direction and the rest points from
      // the lamp to the car. With w 0.75 and a blend of 0.5, kd is 0.375.
      const float kd = w * r->fDirectionBlend;
      const Vec toward = arith::add(arith::scale(D, 1.0f - kd), arith::scale(r->v3Direction, kd));
      d = arith::add(arith::scale(d, 1.0f - w), arith::scale(toward, w));
      // Has a range of its own, separate from the direction's: 5 points away with a range of 10
      // gives 0.3 * 0.5 = 0.15.
      const float glow = kCourseLightStrength * (1.0f - dist / r->fIntensityRange);
      accum = glow > 0.0f ? glow : 0.0f;
    }
    if (s.other != nullptr) {
      // The pointer difference is the other car's place in s.cars, so a car is lit by the other
      // one's head lights and not by its own.
      const uint32_t o = &car == s.other ? static_cast<uint32_t>(s.focus - s.cars)
                                         : static_cast<uint32_t>(s.other - s.cars);
      carLight[o].light(car.position(), accum, d);
    }
    // Each spot light blends into the direction left by the one before, so the order of these
    // calls affects the result.
    camLight.light(car.position(), accum, d);
    accum = accum < 1.0f ? accum : 1.0f;

    // The car's own light: a jump after a reset or during the start camera, else 10 %.
    const auto j = static_cast<cRenderer::LIGHT_ID>(1 + static_cast<int32_t>(car.model->getShadowMapIndex()));
    const float blend = bResetLight || bStartCamera ? 1.0f : kCarLightBlend;
    const Vec n = arith::add(arith::scale(render->getLightDirection(j), 1.0f - blend), arith::scale(d, blend));
    const float nsq = arith::lengthSq(n);
    // When the blend nearly cancels out, the light keeps its previous direction instead of being
    // divided by a length near zero.
    if (nsq > kBlendEpsilon) render->setLightDirection(j, arith::scale(n, 1.0f / std::sqrt(nsq)));

    setClearGreen(cRenderer::kSCENE_MANAGER_ID_PROJ_SHADOW_0 + car.model->getShadowMapIndex(),
                  truncatedByte(accum * 255.0f));
    const float dark = 1.0f - accum;
    // Squared, so fog falls quickly as light grows: accum 0.5 gives 0.25 * 255, truncated to 63,
    // and a fully lit car gets 0.
    car.model->setFogScale(truncatedByte(dark * dark * 255.0f));
  }
  // Cleared after the loop, so that a reset makes both cars' lights jump in the same frame.
  bResetLight = false;
}

// ---- The spot light --------------------------------------------------------------------------

void cRaceLighter::cSpotLight::light(const _sSerial::_sVector3d& point, float& accum, _sSerial::_sVector3d& dir) const {
  // These starting values stand when the point lies practically at the light, where no direction
  // can be worked out: full luminance along the light's own axis.
  float a = fLuminance;
  const Vec v = arith::sub(point, v3Position);
  const float sq = arith::lengthSq(v);
  Vec target = v3Direction;
  if (!(sq < kSpotEpsilon)) {
    const float dist = std::sqrt(sq);
    const Vec u = arith::scale(v, 1.0f / dist);
    const float cosEx = std::cos(fAngleEx);
    // Interpolates between the cosines, not the angles: with 15 and 30 degrees a point 20 degrees
    // off the axis gets (0.940 - 0.866) / (0.966 - 0.866), about 0.74.
    const float cone = clamp01((arith::dot(u, v3Direction) - cosEx) / (std::cos(fAngleIn) - cosEx));
    // Linear between the two lengths: with 100 and 150, a point 125 units away gets 0.5.
    const float fall = clamp01(1.0f - (dist - fLengthIn) / (fLengthEx - fLengthIn));
    a = cone * fall * fLuminance;
    target = u;
  }
  // The sum can pass 1 when several lights overlap; lightCourse limits it once all have been
  // added.
  accum += a;
  dir.x = a * target.x + (1.0f - a) * dir.x;
  dir.z = a * target.z + (1.0f - a) * dir.z;
  // y is not blended, but normalising rescales it along with x and z, so a strongly lit direction
  // also becomes flatter or steeper.
  if (arith::lengthSq(dir) > kSpotEpsilon) dir = arith::normalize(dir);
}
