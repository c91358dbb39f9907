// The shader-configuration schema: library, the sets with their correction and their way into
// and out of the shader drivers, and the blender.
#include "game/scenery/SerialShaderConfig.h"

#include <cfloat>
#include <cmath>
#include <cstring>

#include "game/camera/CameraMath.h"
#include "game/renderer/CarShader.h"
#include "game/renderer/CourseShader.h"
#include "game/renderer/Renderer.h"
#include "game/renderer/ShaderDriverManager.h"
#include "game/renderer/ZorletaShader.h"
#include "game/util/Arith_local.h"
#include "platform/Platform.h"

namespace SerialShaderConfig {

using _sSerial::_sVector3d;
using _sSerial::_sVector4d;
using SerialPathEvent::cPathEvent;

// Library

const char* LibSerialShaderConfig::getLibraryName() const { return "SerialShaderConfig"; }

int LibSerialShaderConfig::getVersion() const { return kVersion; }

// Both ends are included: 1000 and 1002 pass, 999 and 1003 are refused.
bool LibSerialShaderConfig::testVersion(int version) const {
  return version >= kOldestVersion && version <= kVersion;
}

LibSerialShaderConfig::~LibSerialShaderConfig() = default;

// Construction order: library, cShaderConfig, cShaderConfigBlender (the class records follow
// from the KORMELIN_DEFINE_CLASS lines at the end of this unit).
LibSerialShaderConfigRegister __gLibSerialShaderConfigRegister;

namespace {

// Compares component by component. A NaN component makes its comparison false, so such vectors
// count as different.
bool sameWithinEpsilon(const _sVector3d& a, const _sVector3d& b) {
  return std::fabs(a.x - b.x) <= FLT_EPSILON && std::fabs(a.y - b.y) <= FLT_EPSILON &&
         std::fabs(a.z - b.z) <= FLT_EPSILON;
}

// The weight belongs to a, as in mix and mix4: w = 1 gives a, w = 0 gives b. With a.x = 0.8, b.x =
// 0.4 and w = 0.25 the result is 0.4 + 0.4 * 0.25 = 0.5. A weight outside 0 to 1 extrapolates past
// the ends.
_sVector3d mix3(const _sVector3d& a, const _sVector3d& b, float w) {
  return {b.x + (a.x - b.x) * w, b.y + (a.y - b.y) * w, b.z + (a.z - b.z) * w};
}

_sVector4d mix4(const _sVector4d& a, const _sVector4d& b, float w) {
  return {b.x + (a.x - b.x) * w, b.y + (a.y - b.y) * w, b.z + (a.z - b.z) * w, b.w + (a.w - b.w) * w};
}

float mix(float a, float b, float w) { return w * a + (1.0f - w) * b; }

}  // namespace

// cShaderConfig

void cShaderConfig::postCreate() {
  kormelin::Object::postCreate();
  // Set after the base class's step, so that it stands in place of the zeros the field list gives
  // this field.
  v4CarSpecularModulator = {0.02f, 3.0f, 0.0f, 0.0f};
}

bool cShaderConfig::postDeserialize(int version) {
  // The stream's version has to reach correct, because the sun-visibility reset depends on it. Bad
  // directions are repaired rather than reported, hence the constant true.
  correct(version);
  return true;
}

cShaderConfig::~cShaderConfig() = default;

// Works from the squared length s: (0, 3, 4) gives s = 25 and k = 0.2, so (0, 0.6, 0.8). Finite
// vectors can also end up pointing down, since the square may leave the float range: 1e20 squares
// to infinity and 1e-30 to zero.
void cShaderConfig::correctShadowMapLightDirection() {
  _sVector3d& d = v3CourseShadowMapLightDirection;
  const float s = d.x * d.x + d.y * d.y + d.z * d.z;
  // A direction that cannot be brought to unit length points straight down.
  if (!std::isfinite(s) || s <= 0.0f) {
    d = _sVector3d::unitNY;
    return;
  }
  // A direction already at unit length is left bit for bit as it is, so repeated corrections do
  // not make it drift.
  if (std::fabs(s - 1.0f) <= FLT_EPSILON) return;
  const float k = 1.0f / std::sqrt(s);
  const _sVector3d scaled = {d.x * k, d.y * k, d.z * k};
  // Checked once more after scaling, so that a non-finite component is never stored.
  d = std::isfinite(scaled.x) && std::isfinite(scaled.y) && std::isfinite(scaled.z) ? scaled : _sVector3d::unitNY;
}

void cShaderConfig::correct(int32_t version) {
  correctShadowMapLightDirection();
  // A 1001 stream gets 1.0 whatever value it carried; a 1002 stream keeps its own.
  if (version <= LibSerialShaderConfig::kLastVersionWithoutWhiteScale) fCourseWhiteScale = 1.0f;
}

// The car's shadow and fresnel scales are left out on purpose: copyStaticScales supplies them from
// the static set. A new field that should follow the chosen set has to be added here and in the
// weighted update, or the current set keeps its old value.
void cShaderConfig::copyChosenFields(const cShaderConfig& from) {
  fCourseDistanceScale = from.fCourseDistanceScale;
  v3CourseShadowMapLightDirection = from.v3CourseShadowMapLightDirection;
  v3CourseSunDirection = from.v3CourseSunDirection;
  v3CourseSunColor = from.v3CourseSunColor;
  v3CourseMieColor = from.v3CourseMieColor;
  v3CourseRayleighColor = from.v3CourseRayleighColor;
  fCourseWhiteScale = from.fCourseWhiteScale;
  fCarFogScale = from.fCarFogScale;
  v3CarFogColor = from.v3CarFogColor;
  v4CarSpecularModulator = from.v4CarSpecularModulator;
  fCharacterAmbientLightIntensity = from.fCharacterAmbientLightIntensity;
  fCharacterCameraLightIntensity = from.fCharacterCameraLightIntensity;
  v3CharacterFresnelColor = from.v3CharacterFresnelColor;
  fCharacterFresnelScale = from.fCharacterFresnelScale;
  fCharacterFresnelBias = from.fCharacterFresnelBias;
  fCharacterBinarizeDiffuseThreshold = from.fCharacterBinarizeDiffuseThreshold;
  fCharacterBoundaryWidth = from.fCharacterBoundaryWidth;
  v3EffectShadowColor = from.v3EffectShadowColor;
}

void cShaderConfig::load(cCarShader* car, cCourseShader* course, cZorletaShader* character, bool lights) const {
  cRenderer* renderer = cRenderer::getInstance();
  // Without lights the renderer keeps the directions it has; the other values are pushed all the
  // same.
  if (lights && renderer != nullptr) {
    renderer->setLightDirection(cRenderer::kLIGHT_0, v3CourseSunDirection);
    renderer->setLightDirection(cRenderer::kLIGHT_1, v3CourseShadowMapLightDirection);
  }
  if (car != nullptr) {
    car->setFogScale(fCarFogScale);
    car->setFogColor(v3CarFogColor);
    car->setShadowScale(v3CarShadowScale);
    car->setFresnelScale(v3CarFresnelScale);
    car->setSpecularModulator(_sSerial::_sVector2d{v4CarSpecularModulator.x, v4CarSpecularModulator.y});
  }
  if (course != nullptr) {
    course->setDistanceScale(fCourseDistanceScale);
    course->setMieColor(v3CourseMieColor);
    course->setRayleighColor(v3CourseRayleighColor);
    course->setSunColor(v3CourseSunColor);
  }
  // Stands outside both the lights and the course conditions, so the sun-visibility scale is
  // written whenever there is a renderer.
  if (renderer != nullptr) renderer->fSunVisibilityScale = fCourseWhiteScale;
  if (character != nullptr) {
    character->setAmbientLightIntensity(fCharacterAmbientLightIntensity);
    character->setCameraLightIntensity(fCharacterCameraLightIntensity);
    character->setFresnelScale(fCharacterFresnelScale);
    character->setFresnelBias(fCharacterFresnelBias);
    character->setBinarizeDiffuseThreshold(fCharacterBinarizeDiffuseThreshold);
    character->setBoundaryWidth(fCharacterBoundaryWidth);
    character->setFresnelColor(v3CharacterFresnelColor);
  }
}

// The mirror of load: a value pushed there is read back here into the same field. The name, the
// effect shadow colour and the fields of skipped drivers keep what they held. No correction runs,
// so the light directions are stored just as the renderer returns them.
void cShaderConfig::save(cCarShader* car, cCourseShader* course, cZorletaShader* character, bool lights) {
  const cRenderer* renderer = cRenderer::getInstance();
  if (lights && renderer != nullptr) {
    v3CourseSunDirection = renderer->getLightDirection(cRenderer::kLIGHT_0);
    v3CourseShadowMapLightDirection = renderer->getLightDirection(cRenderer::kLIGHT_1);
  }
  if (car != nullptr) {
    fCarFogScale = car->getFogScale();
    v3CarFogColor = car->getFogColor();
    v3CarShadowScale = car->getShadowScale();
    v3CarFresnelScale = car->getFresnelScale();
    const _sSerial::_sVector2d m = car->getSpecularModulator();
    // Assigned one by one so that z and w, which the car shader does not carry, survive the round
    // trip.
    v4CarSpecularModulator.x = m.x;
    v4CarSpecularModulator.y = m.y;
  }
  if (course != nullptr) {
    fCourseDistanceScale = course->getDistanceScale();
    v3CourseMieColor = course->getMieColor();
    v3CourseRayleighColor = course->getRayleighColor();
    v3CourseSunColor = course->getSunColor();
  }
  if (renderer != nullptr) fCourseWhiteScale = renderer->fSunVisibilityScale;
  if (character != nullptr) {
    fCharacterAmbientLightIntensity = character->getAmbientLightIntensity();
    fCharacterCameraLightIntensity = character->getCameraLightIntensity();
    fCharacterFresnelScale = character->getFresnelScale();
    fCharacterFresnelBias = character->getFresnelBias();
    fCharacterBinarizeDiffuseThreshold = character->getBinarizeDiffuseThreshold();
    fCharacterBoundaryWidth = character->getBoundaryWidth();
    v3CharacterFresnelColor = character->getFresnelColor();
  }
}

// cShaderConfigBlender

void cShaderConfigBlender::postCreate() {
  // Leaves the blender without tracks or sets; initialize makes the tracks. The drivers are looked
  // up here and not again in initialize, so a driver that is missing at this point stays null and
  // load skips it.
  kormelin::Object::postCreate();
  _vpConfig.setArraySize(0);
  _vpEvent.setArraySize(0);
  createCurrent();
  _ulStaticConfigIndex = 0;
  lookUpDrivers();
}

void cShaderConfigBlender::preDestroy() {
  // The set, the tracks and the sets go before the base class's own step.
  destroy();
  kormelin::Object::preDestroy();
}

cShaderConfigBlender::~cShaderConfigBlender() {
  // After destroy this finds a null pointer, so the current set is not unlinked twice.
  releaseCurrent();
  _vpEvent.setArraySize(0);
  _vpConfig.setArraySize(0);
}

// The member is cleared before unlink, so the blender no longer refers to the set while its
// reference is being given up. With no current set it does nothing, which lets every caller use it
// freely.
void cShaderConfigBlender::releaseCurrent() {
  cShaderConfig* current = _pCurrentConfig;
  _pCurrentConfig = nullptr;
  if (current != nullptr) current->unlink();
}

// The class has to be registered before its class object is read. If the class is not usable the
// current set stays null, and the updates and load then do nothing.
void cShaderConfigBlender::createCurrent() {
  releaseCurrent();
  cShaderConfig::registerClass();
  kormelin::ClassObject* c = cShaderConfig::__pClassObject;
  _pCurrentConfig = kormelin::ClassObject::isUsable(c) ? static_cast<cShaderConfig*>(c->_create()) : nullptr;
}

void cShaderConfigBlender::lookUpDrivers() {
  // Cleared first, so that the early return below leaves null pointers and not those of an earlier
  // lookup.
  _pCourseShader = nullptr;
  _pCarShader = nullptr;
  _pZorletaShader = nullptr;
  const cRenderer* renderer = cRenderer::getInstance();
  const cShaderDriverManager* drivers = renderer != nullptr ? renderer->getShaderDriverManager() : nullptr;
  if (drivers == nullptr) return;
  // The name alone is not relied on: a driver registered under it with another type gives null
  // from the cast.
  _pCourseShader = dynamic_cast<cCourseShader*>(drivers->getShaderDriverByName("course"));
  _pCarShader = dynamic_cast<cCarShader*>(drivers->getShaderDriverByName("car"));
  _pZorletaShader = dynamic_cast<cZorletaShader*>(drivers->getShaderDriverByName("zorleta"));
}

// The static index and the driver pointers are kept, so initialize can fill the same blender
// again.
void cShaderConfigBlender::destroy() {
  releaseCurrent();
  _vpEvent.setArraySize(0);
  _vpConfig.setArraySize(0);
}

void cShaderConfigBlender::initialize(float pathIndexMax) {
  // Everything is emptied before the track vector grows to two. The loop below writes plain
  // pointers into the slots, so a track still held there would lose its reference.
  releaseCurrent();
  _vpEvent.setArraySize(0);
  _vpConfig.setArraySize(0);
  cPathEvent::registerClass();
  kormelin::ClassObject* trackClass = cPathEvent::__pClassObject;
  _vpEvent.setArraySize(2);
  for (int32_t i = 0; i < _vpEvent._size; ++i) {
    auto* track = kormelin::ClassObject::isUsable(trackClass) ? static_cast<cPathEvent*>(trackClass->_create())
                                                              : nullptr;
    // A track that could not be created is stored as null; getPathEvent hands that on and its
    // users test for it.
    if (track != nullptr) track->initialize(pathIndexMax, true);
    _vpEvent._pData[i] = track;  // the creation's reference is the vector's
  }
  createCurrent();
  _ulStaticConfigIndex = 0;
}

// Belongs after initialize, which leaves the set vector empty, the two tracks in place and the
// static index at 0. Without tracks only the sets are made.
void cShaderConfigBlender::createDefaultConfigs() {
  _vpConfig.setArraySize(static_cast<int32_t>(kDefaultConfigCount));
  cShaderConfig::registerClass();
  kormelin::ClassObject* c = cShaderConfig::__pClassObject;
  for (int32_t i = 0; i < _vpConfig._size; ++i) {
    auto* set = kormelin::ClassObject::isUsable(c) ? static_cast<cShaderConfig*>(c->_create()) : nullptr;
    if (set == nullptr) continue;
    set->sName.format("config%02d", static_cast<int>(i));
    set->fCourseDistanceScale = 0.001042f;
    // The two components square to about 0.5 each, so the squared length is 1 within epsilon and
    // the correction at the end of the loop changes nothing.
    set->v3CourseShadowMapLightDirection = {-0.70710677f, -0.70710677f, 0.0f};
    set->v3CourseSunDirection = {-0.70710677f, -0.70710677f, 0.0f};
    set->v3CourseSunColor = {0.670103f, 0.724227f, 0.770619f};
    set->v3CourseMieColor = {0.22134f, 0.180412f, 0.167526f};
    set->v3CourseRayleighColor = {0.020619f, 0.072165f, 0.149485f};
    set->fCourseWhiteScale = 1.0f;
    set->fCarFogScale = 0.001042f;
    set->v3CarFogColor = {0.533505f, 0.56701f, 0.587629f};
    set->v3CarShadowScale = {0.429124f, 0.429124f, 0.429124f};
    set->v3CarFresnelScale = {0.695876f, 0.703608f, 0.726804f};
    set->v4CarSpecularModulator = {0.02f, 3.0f, 0.0f, 0.0f};
    set->fCharacterAmbientLightIntensity = 0.651042f;
    set->fCharacterCameraLightIntensity = 0.572917f;
    set->v3CharacterFresnelColor = {0.291667f, 0.302083f, 0.205729f};
    set->fCharacterFresnelScale = 0.765625f;
    set->fCharacterFresnelBias = -0.578125f;
    set->fCharacterBinarizeDiffuseThreshold = 0.283854f;
    set->fCharacterBoundaryWidth = 0.182292f;
    set->correctShadowMapLightDirection();
    _vpConfig._pData[i] = set;  // the creation's reference is the vector's
  }
  for (uint32_t i = 0; i < getPathEventNumber(); ++i) {
    // Track 0 gets value 0 and so names config00; track 1 gets 4 and names config04. With a single
    // event the set applies along the whole track.
    if (cPathEvent* track = _vpEvent._pData[i]) track->addEvent(0.0f, 4u * i);
  }
  // Has to come after the loop, since it copies from set 0, and also takes the car scales from the
  // static set.
  update(0u);
}

void cShaderConfigBlender::addConfig(cShaderConfig* config) {
  if (config == nullptr) return;
  // The name lookup returns the first match, so a second set of the same name could not be reached
  // by name.
  if (getConfigIndexByName(config->sName.getText()) != kNoConfig) return;  // the caller keeps it
  if (!_vpConfig.append(config)) config->unlink();                  // taken over, and dropped
}

// kNoConfig is above any possible count, so a failed name lookup can be passed straight in and
// gives null. An element inside the range may be null too.
cShaderConfig* cShaderConfigBlender::getConfig(uint32_t n) const {
  return n < getConfigNumber() ? _vpConfig._pData[n] : nullptr;
}

uint32_t cShaderConfigBlender::getConfigIndexByName(const char* name) const {
  // A null name is looked up as an empty one, since strcmp must not be given null. The match is
  // exact, including case.
  const char* wanted = name != nullptr ? name : "";
  for (uint32_t i = 0; i < getConfigNumber(); ++i) {
    const cShaderConfig* set = _vpConfig._pData[i];
    if (set != nullptr && std::strcmp(set->sName.getText(), wanted) == 0) return i;
  }
  return kNoConfig;
}

SerialPathEvent::cPathEvent* cShaderConfigBlender::getPathEvent(uint32_t n) const {
  return n < getPathEventNumber() ? _vpEvent._pData[n] : nullptr;
}

// Fills the two fields that copyChosenFields and the blend leave alone, which is why each update
// that changes the current set ends with it. A static index that names no set leaves the previous
// scales in place.
void cShaderConfigBlender::copyStaticScales() {
  const cShaderConfig* s = getConfig(_ulStaticConfigIndex);
  if (s == nullptr || _pCurrentConfig == nullptr) return;
  _pCurrentConfig->v3CarShadowScale = s->v3CarShadowScale;
  _pCurrentConfig->v3CarFresnelScale = s->v3CarFresnelScale;
}

void cShaderConfigBlender::update(uint32_t n) {
  const cShaderConfig* set = getConfig(n);
  // An index without a set leaves the current set wholly unchanged, car scales included.
  if (set == nullptr || _pCurrentConfig == nullptr) return;
  _pCurrentConfig->copyChosenFields(*set);
  copyStaticScales();
}

void cShaderConfigBlender::update(uint32_t a, uint32_t b, float w) {
  const cShaderConfig* A = getConfig(a);
  const cShaderConfig* B = getConfig(b);
  cShaderConfig* out = _pCurrentConfig;
  // Tested before the first write, so the current set is never half blended.
  if (A == nullptr || B == nullptr || out == nullptr) return;
  out->fCourseDistanceScale = mix(A->fCourseDistanceScale, B->fCourseDistanceScale, w);
  out->fCourseWhiteScale = mix(A->fCourseWhiteScale, B->fCourseWhiteScale, w);
  out->fCarFogScale = mix(A->fCarFogScale, B->fCarFogScale, w);
  out->fCharacterAmbientLightIntensity = mix(A->fCharacterAmbientLightIntensity, B->fCharacterAmbientLightIntensity, w);
  out->fCharacterCameraLightIntensity = mix(A->fCharacterCameraLightIntensity, B->fCharacterCameraLightIntensity, w);
  out->fCharacterFresnelScale = mix(A->fCharacterFresnelScale, B->fCharacterFresnelScale, w);
  out->fCharacterFresnelBias = mix(A->fCharacterFresnelBias, B->fCharacterFresnelBias, w);
  out->fCharacterBinarizeDiffuseThreshold =
      mix(A->fCharacterBinarizeDiffuseThreshold, B->fCharacterBinarizeDiffuseThreshold, w);
  out->fCharacterBoundaryWidth = mix(A->fCharacterBoundaryWidth, B->fCharacterBoundaryWidth, w);
  out->v3CourseSunColor = mix3(A->v3CourseSunColor, B->v3CourseSunColor, w);
  out->v3CourseMieColor = mix3(A->v3CourseMieColor, B->v3CourseMieColor, w);
  out->v3CourseRayleighColor = mix3(A->v3CourseRayleighColor, B->v3CourseRayleighColor, w);
  out->v3CarFogColor = mix3(A->v3CarFogColor, B->v3CarFogColor, w);
  out->v4CarSpecularModulator = mix4(A->v4CarSpecularModulator, B->v4CarSpecularModulator, w);
  out->v3CharacterFresnelColor = mix3(A->v3CharacterFresnelColor, B->v3CharacterFresnelColor, w);
  out->v3EffectShadowColor = mix3(A->v3EffectShadowColor, B->v3EffectShadowColor, w);
  // Directions are turned rather than mixed, because a plain mix shortens them: halfway between
  // (1, 0, 0) and (0, 1, 0) it would give (0.5, 0.5, 0), of length 0.707. The weight again belongs
  // to A.
  slerp(out->v3CourseShadowMapLightDirection, A->v3CourseShadowMapLightDirection,
        B->v3CourseShadowMapLightDirection, w);
  slerp(out->v3CourseSunDirection, A->v3CourseSunDirection, B->v3CourseSunDirection, w);
  copyStaticScales();
}

void cShaderConfigBlender::slerp(_sVector3d& out, const _sVector3d& a, const _sVector3d& b, float t) const {
  // Nearly equal directions have a cross product of almost zero and so give no axis to turn about.
  // Here a is returned as it is, not normalised.
  if (sameWithinEpsilon(a, b)) {
    out = a;
    return;
  }
  float d = arith::dot(a, b);
  // Rounding, or a sun direction longer than 1, can carry the dot product past 1, where acos gives
  // NaN. A NaN input passes the clamp and is caught by the length test below.
  d = d < -1.0f ? -1.0f : (d > 1.0f ? 1.0f : d);
  const float theta = std::acos(d);
  // The rotation-matrix form with the cross product itself as axis (not brought to unit
  // length), as the blend has always turned its directions.
  const _sVector3d n = arith::cross(a, b);
  // Each end is turned towards the other by its share of the angle. With a and b at right angles
  // and t = 0.25, b turns by -22.5 degrees and a by 67.5. As the axis is not of unit length the
  // two results need not coincide, so they are blended by t afterwards.
  const _sVector3d fromB = camera_math::apply(camera_math::axisRotation(n, -theta * t), b);
  const _sVector3d fromA = camera_math::apply(camera_math::axisRotation(n, theta * (1.0f - t)), a);
  const _sVector3d v = camera_math::lerp(fromB, fromA, t);
  const float length = arith::length(v);
  // Opposite directions (no plane to turn in) can cancel to nothing: the nearer end applies.
  if (!(length > 0.0f) || !std::isfinite(length)) {
    // The tie at t = 0.5 goes to a.
    out = t >= 0.5f ? a : b;
    return;
  }
  // Dividing by the length gives a unit direction even where the inputs were not of unit length.
  out = {v.x / length, v.y / length, v.z / length};
}

// Finds the events on both sides of x, treating the track as a closed loop, and weights their sets
// by nearness. The cases rest on the events being in ascending position order. A missing track or
// one without events leaves the current set unchanged.
void cShaderConfigBlender::update(uint32_t track, float x) {
  const cPathEvent* events = getPathEvent(track);
  const uint32_t m = events != nullptr ? events->getEventNumber() : 0;
  if (m == 0) return;
  const SerialPathEvent::sEvent* e = events->_vEvent._pData;
  const uint32_t k = events->getEventIndex(x);
  // A single event has no partner to blend with, so its set applies at every position.
  if (m == 1) {
    update(e[k].ulValue);
    return;
  }
  uint32_t i = 0;
  uint32_t j = 0;
  // Event k may lie on either side of x, so its partner is the next one or the previous one.
  // Across the seam of the loop the pair is the last and the first event.
  if (x > e[k].fPathIndex) {
    if (k == 0 && x > e[m - 1].fPathIndex) {
      i = m - 1;
      j = 0;
    } else {
      i = k;
      j = (k + 1) % m;
    }
  } else if (k == m - 1 && x < e[0].fPathIndex) {
    i = m - 1;
    j = 0;
  } else {
    i = (k + m - 1) % m;
    j = k;
  }
  // The lower index becomes A, so that s is always the distance to the earlier event and t that to
  // the later one.
  const SerialPathEvent::sEvent& A = e[i < j ? i : j];
  const SerialPathEvent::sEvent& B = e[i < j ? j : i];
  const float length = events->getPathIndexMax();
  float s = 0.0f;
  float t = 0.0f;
  if (x > A.fPathIndex && x > B.fPathIndex) {  // past the last event
    // With events at 100 and 900 on a length of 1000, x = 950 gives s = 50 + 100 = 150 and t = 50,
    // so A weighs 1 - 150 / 200 = 0.25.
    s = (length - x) + A.fPathIndex;
    t = x - B.fPathIndex;
  } else if (x < A.fPathIndex && x < B.fPathIndex) {  // before the first event
    s = A.fPathIndex - x;
    // With the same events, x = 50 gives s = 50 and t = 100 + 50 = 150, so A weighs 0.75.
    t = (length - B.fPathIndex) + x;
  } else {
    s = x - A.fPathIndex;
    t = B.fPathIndex - x;
  }
  // The nearer event weighs more, and on an event its own set applies alone. When both distances
  // are zero the division is avoided and B applies.
  update(A.ulValue, B.ulValue, s + t > 0.0f ? 1.0f - s / (s + t) : 0.0f);
}

void cShaderConfigBlender::load(bool lights) const {
  // Pushes whatever the last update left; an update changes only the current set, so the drivers
  // see nothing of it until this call.
  if (_pCurrentConfig != nullptr) _pCurrentConfig->load(_pCarShader, _pCourseShader, _pZorletaShader, lights);
}

}  // namespace SerialShaderConfig

KORMELIN_DEFINE_CLASS(SerialShaderConfig, cShaderConfig, SerialShaderConfig::LibSerialShaderConfig)
KORMELIN_DEFINE_CLASS(SerialShaderConfig, cShaderConfigBlender, SerialShaderConfig::LibSerialShaderConfig)
