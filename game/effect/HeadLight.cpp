// The lamps' occlusion queries and the head lights' glare.
#include "game/effect/HeadLight.h"

#include <cmath>
#include <cstdlib>

#include "engine/scene/zirn_camera.h"
#include "engine/scene/zirn_scene_manager.h"
#include "engine/system/System.h"
#include "game/carmodel/CarModel.h"
#include "game/carmodel/CarState.h"
#include "game/effect/SpriteArray.h"
#include "game/effect/UVTable.h"
#include "game/renderer/QueryPacket.h"
#include "game/renderer/RenderPass.h"
#include "game/renderer/Renderer.h"
#include "game/util/Arith_local.h"

namespace {

using Vec = _sSerial::_sVector3d;

constexpr uint32_t kMainManager = cRenderer::kSCENE_MANAGER_ID_MAIN;
constexpr uint32_t kMirrorManager = cRenderer::kSCENE_MANAGER_ID_BACK_MIRROR;

// The angle fade's table: the angle, the value and the easing of the segment from it.
enum Easing { kEaseOut, kLinear, kEaseIn };
struct sFadePoint {
  float angle;
  float value;
  Easing easing;
};
// The angles are 0, 75, 150 and 180 degrees in radians. The first two segments are flat at 0, so
// only the last one gives light.
constexpr sFadePoint kFade[4] = {
    {0.0f, 0.0f, kEaseOut}, {1.3089969f, 0.0f, kLinear}, {2.6179938f, 0.0f, kEaseIn}, {3.1415927f, 1.0f, kLinear}};

// From 0 to 1, both included: the factor is 1/32767, and the mask keeps that range where RAND_MAX
// is larger.
float uniform() { return static_cast<float>(std::rand() & 0x7FFF) * 0.000030518509f; }

// The view direction of a camera (the negated third row of its view matrix).
Vec viewDirection(const _sCamera& camera) {
  const _sSerial::_sMatrix34& v = camera.mtxView;
  return {-v.m[2][0], -v.m[2][1], -v.m[2][2]};
}

Vec forwardOf(const cCarState& state) { return {state.matrix.m[0][2], state.matrix.m[1][2], state.matrix.m[2][2]}; }

// Alpha 0x80 on 0xFFFFF2CC gives 0x80FFF2CC; the colour's own top byte is dropped. An alpha above
// 255 would wrap, so callers pass 0 to 255.
uint32_t withAlpha(uint32_t alpha, uint32_t rgb) { return (alpha & 0xFFu) << 24 | (rgb & 0xFFFFFFu); }

// Without a table or the asked row the sprite is still added, with all its texture coordinates at
// 0.
void addSprite(cSpriteArray* sprites, const Vec& at, float size, const cUVTable* uv, unsigned long row, uint32_t colour) {
  if (sprites == nullptr) return;
  cSpriteArray::sSprite s = {at.x, at.y, at.z, size, 0.0f, 0.0f, 0.0f, 0.0f, colour};
  if (uv != nullptr && row < uv->getUVNumber()) {
    const cUVTable::sUV& r = uv->getUV(row);
    s.u0 = r.u0;
    s.v0 = r.v0;
    s.u1 = r.u1;
    s.v1 = r.v1;
  }
  sprites->addSprite(&s);
}

}  // namespace

// ---- cLightQuery -----------------------------------------------------------------------------

cEffectManager::cLightQuery::~cLightQuery() { destroy(); }

// destroy comes first because it frees an earlier packet and also clears pMatrix. The matrix is
// kept by pointer and read at each update, so it must outlive this query or the next destroy.
void cEffectManager::cLightQuery::initialize(const _sSerial::_sMatrix34* matrix, const _sSerial::_sVector2d& displaySize) {
  destroy();
  pMatrix = matrix;
  pQuery = new cBillboardQueryPacket();
  pQuery->initialize();
  pQuery->setDepthBias(kDepthBias);
  pQuery->setSize({kSize, kSize}, displaySize);
}

// Handing back the packet already held changes nothing; without that test it would be deleted and
// then kept. Null just drops the current one.
void cEffectManager::cLightQuery::setQuery(cBillboardQueryPacket* packet) {
  if (pQuery != nullptr && pQuery != packet) {
    pQuery->destroy();
    delete pQuery;
  }
  pQuery = packet;
}

void cEffectManager::cLightQuery::update(_sSceneManager* pass) {
  // Taken before the packet test, so the position follows the node even without a packet. With no
  // matrix the last position stays.
  if (pMatrix != nullptr) v3WorldPosition = {pMatrix->m[0][3], pMatrix->m[1][3], pMatrix->m[2][3]};
  if (pQuery == nullptr) return;
  pQuery->setPosition(v3WorldPosition);
  // Only a render pass runs queries; a plain manager (a view without passes) takes none.
  auto* renderPass = dynamic_cast<cRenderPass*>(pass);
  if (renderPass != nullptr && renderPass->isBeginPacketList()) renderPass->addQueryPacket(pQuery);
}

// Without a packet the lamp counts as hidden, which leaves the glare at zero strength.
float cEffectManager::cLightQuery::getVisibility() const { return pQuery != nullptr ? pQuery->getVisibility() : 0.0f; }

void cEffectManager::cLightQuery::forceToQuery(const _sScreenCoord& viewport) {
  if (pQuery == nullptr) return;
  // The ring holds four queries: four rounds take every result that can come in.
  for (uint32_t round = 0; round < iQueryPacket::kQueryNumber && pQuery->forceToUpdate(viewport); ++round) {
  }
}

void cEffectManager::cLightQuery::destroy() {
  if (pQuery != nullptr) {
    pQuery->destroy();
    delete pQuery;
    pQuery = nullptr;
  }
  pMatrix = nullptr;
}

// ---- cHeadLight ------------------------------------------------------------------------------

uint32_t cEffectManager::cHeadLight::colorOf(uint32_t id) {
  switch (id) {
    case LIGHT_COLOR_WARM:
      return 0xFFFFF2CCu;
    case LIGHT_COLOR_COOL:
      return 0xFFCCF2FFu;
    case LIGHT_COLOR_YELLOW:
      return 0xFFFFE54Cu;
    default:
      return 0xFFFFFFFFu;
  }
}

// The display sizes are measured here and not in update, so a changed window or viewport needs a
// new initialize.
void cEffectManager::cHeadLight::initialize(const _sSerial::_sMatrix34* matrix, LIGHT_COLOR_ID color) {
  destroy();
  cMain.initialize(matrix, calcDisplaySize(_sSceneManager::get(kMainManager)));
  cMirror.initialize(matrix, calcDisplaySize(_sSceneManager::get(kMirrorManager)));
  ulColor = colorOf(color);
}

void cEffectManager::cHeadLight::update() {
  cMain.update(_sSceneManager::get(kMainManager));
  cMirror.update(_sSceneManager::get(kMirrorManager));
}

void cEffectManager::cHeadLight::destroy() {
  cMain.destroy();
  cMirror.destroy();
}

// A viewport filling its reference takes the window's height and the camera's aspect. Otherwise
// the window is scaled: 320 x 180 of 1280 x 720 on a 1920 x 1080 window gives 480 x 270. A
// reference side of 0 gives 0 instead of a division by zero.
_sSerial::_sVector2d cEffectManager::cHeadLight::calcDisplaySize(const _sSceneManager* manager) {
  const auto windowX = static_cast<float>(_sSystem::ulWindowSizeX);
  const auto windowY = static_cast<float>(_sSystem::ulWindowSizeY);
  if (manager == nullptr) return {windowX, windowY};
  _sScreenCoord v;
  manager->getViewport(&v);
  // A reference size of -1 is the window's.
  const int32_t refW = v.slFrameWidth < 0 ? static_cast<int32_t>(_sSystem::ulWindowSizeX) : v.slFrameWidth;
  const int32_t refH = v.slFrameHeight < 0 ? static_cast<int32_t>(_sSystem::ulWindowSizeY) : v.slFrameHeight;
  if (v.slWidth == refW && v.slHeight == refH) {
    const _sCamera* camera = manager->getAttachedCamera();
    const float aspect = camera != nullptr ? camera->fAspect : windowX / (windowY > 0.0f ? windowY : 1.0f);
    return {aspect * windowY, windowY};
  }
  const float w = refW != 0 ? static_cast<float>(v.slWidth) / static_cast<float>(refW) : 0.0f;
  const float h = refH != 0 ? static_cast<float>(v.slHeight) / static_cast<float>(refH) : 0.0f;
  return {w * windowX, h * windowY};
}

float cEffectManager::cHeadLight::calcAlpha(const _sSerial::_sVector3d& a, const _sSerial::_sVector3d& b) {
  float c = arith::dot(a, b);
  // Rounding can push the dot product of unit vectors just past 1 or -1, where acos gives NaN.
  c = c < -1.0f ? -1.0f : (c > 1.0f ? 1.0f : c);
  const float theta = std::acos(c);
  if (!(theta > 0.0f)) return kFade[0].value;
  for (int k = 0; k < 3; ++k) {
    const sFadePoint& p = kFade[k];
    const sFadePoint& q = kFade[k + 1];
    // The last segment is taken whatever the angle, and t is clamped below. At 165 degrees the
    // first two are passed over, t is 15 / 30 = 0.5 and the result is 0.5^1.5, about 0.35.
    if (theta > q.angle && k < 2) continue;
    float t = (theta - p.angle) / (q.angle - p.angle);
    t = t < 0.0f ? 0.0f : (t > 1.0f ? 1.0f : t);
    const float e = p.easing == kEaseIn ? std::pow(t, 1.5f) : p.easing == kEaseOut ? 1.0f - std::pow(1.0f - t, 1.5f) : t;
    const float v = p.value + (q.value - p.value) * e;
    return v < 0.0f ? 0.0f : (v > 1.0f ? 1.0f : v);
  }
  return kFade[3].value;
}

void cEffectManager::cHeadLight::draw(cSpriteArray* sprites, const cUVTable* uv,
                                      const iRaceLighter::sScene::sCar& car) const {
  draw(_sSceneManager::get(kMainManager), sprites, uv, car, cMain, kDefaultSizeScale, 1.0f);
}

void cEffectManager::cHeadLight::draw(_sSceneManager* manager, cSpriteArray* sprites, const cUVTable* uv,
                                      const iRaceLighter::sScene::sCar& car, const cLightQuery& query, float sizeScale,
                                      float strengthScale) const {
  const _sCamera* camera = manager != nullptr ? manager->getAttachedCamera() : nullptr;
  if (camera == nullptr || car.pState == nullptr) return;
  const Vec V = viewDirection(*camera);
  const float T = std::tan(camera->fFovY * 0.5f);
  _sScreenCoord viewport;
  manager->getViewport(&viewport);
  const auto H = static_cast<float>(viewport.slHeight);
  // 1. The car's depth and the pixels a unit covers there.
  const float z = arith::dot(arith::sub(car.pState->position, camera->vPosition), V);
  // Written as negated comparisons so that NaN is turned away too, along with a car level with or
  // behind the camera.
  if (!(z > 0.0f) || !(T > 0.0f)) return;
  const float p = H / (2.0f * T * z);
  // Takes the glare away close up: nothing at 200 pixels a unit, 0.5 at 225, 1 at 250. With H =
  // 720 and T = 0.5, p is 720 / z, so the fade runs from z = 3.6 down to 2.88.
  const float qFade = std::fmax(0.0f, (p - 200.0f) / 50.0f);
  // 2. and 3. The strength by the angle to the camera.
  const float a = calcAlpha(forwardOf(*car.pState), V);
  // The close-up fade is subtracted, not multiplied, so a dim glare vanishes earlier: visibility
  // 0.8, angle fade 0.5 and qFade 0.1 leave 0.3, an alpha of 76.
  float s = (query.getVisibility() * a - qFade) * strengthScale;
  if (s > strengthScale) s = strengthScale;
  if (!(s > 0.0f)) return;
  const auto alpha = static_cast<uint32_t>(255.0f * s);
  if (alpha == 0 || !(p > 1.0f)) return;
  // 4. One unit toward the camera.
  const Vec lamp = query.getWorldPosition();
  const Vec toCamera = arith::normalize(arith::sub(camera->vPosition, lamp));
  const Vec at = arith::add(lamp, toCamera);
  // Half the height of the view at the lamp's depth, a depth below 1 counting as 1. Sizes derived
  // from it keep their share of the screen as the distance grows.
  const float m = std::fmax(1.0f, arith::dot(arith::sub(lamp, camera->vPosition), V)) * T;
  const float half = m / 4.8f / 2.0f;
  // With p put in, this is the lamp's depth over the car's, so about one world unit. It caps the
  // sprites, whose screen-bound sizes would otherwise outgrow the car far away.
  const float size0 = 2.0f * m * p / H;
  // 5. Two sprites, the first jittering with the speed.
  const float k = std::fmin(car.pState->speed / 100.0f + 0.25f, 1.25f);
  const float r = uniform();
  const float r2 = uniform();
  // r decides whether the cap applies and r2 sets the size. With m = 5, size0 = 1, k = 0.75, r =
  // 0.5 and r2 = 1, the limit is 0.72, so the size is 1.75 * 0.52 = 0.91 before sizeScale.
  const float first = (size0 > (1.0f + r * k) * half ? (1.0f + r2 * k) * half : size0) * sizeScale;
  const uint32_t colour = withAlpha(alpha, ulColor);
  addSprite(sprites, at, first, uv, 1, colour);
  addSprite(sprites, at, std::fmin(1.5f * m / 4.8f, size0) * sizeScale, uv, 0, colour);
}

void cEffectManager::cHeadLight::drawBM(cSpriteArray* sprites, const cUVTable* uv,
                                        const iRaceLighter::sScene::sCar& car) const {
  const _sSceneManager* manager = _sSceneManager::get(kMirrorManager);
  const _sCamera* camera = manager != nullptr ? manager->getAttachedCamera() : nullptr;
  if (camera == nullptr || car.pState == nullptr) return;
  const Vec V = viewDirection(*camera);
  const float T = std::tan(camera->fFovY * 0.5f);
  // 1. How squarely the car faces the mirror.
  const float facing = -arith::dot(V, forwardOf(*car.pState));
  // The fourth power narrows the beam: 0.9 gives 0.66, 0.5 gives 0.06. The sign test is needed
  // because an even power would light cars facing away as well.
  const float f4 = facing >= 0.0f ? facing * facing * facing * facing : 0.0f;
  // 2. The size and blend by how central the lamp is.
  const Vec lamp = cMirror.getWorldPosition();
  const Vec rel = arith::sub(lamp, camera->vPosition);
  const float d = arith::length(rel);
  float A = 1.0f;
  float b = 1.0f;
  // A lamp exactly at the camera has no direction; A and b then stay 1 and the division is
  // avoided.
  if (d > 0.0f) {
    const float along = arith::dot(rel, V);
    const float c = (along / d) * (along / d);
    // c is the squared cosine of the lamp's angle off the view axis. A is 7 in the centre and
    // about 1.9 at 45 degrees.
    A = (0.7f * std::pow(c, 16.0f) + 0.3f * c) * 6.0f + 1.0f;
    // The sprite's size against the view height at its depth. The larger it looms, the fainter it
    // is blended: A = 7, along = 10 and T = 0.5 give D = 0.7, t = 0.27 and b = 0.42.
    const float D = A / (2.0f * along * T);
    if (D < 0.4f) {
      b = 0.5f;
    } else if (D > 1.5f) {
      b = 0.2f;
    } else {
      const float t = (D - 0.4f) / 1.1f;
      b = 0.2f * t + 0.5f * (1.0f - t);
    }
  }
  // 3. to 5.
  const float v = std::fmin(4.0f * cMirror.getVisibility(), 1.0f);
  const float base = A * v;
  const float scaled = b * v * f4 * 255.0f;
  // Limited before the conversion, since a float outside the integer's range has no defined
  // result; NaN ends as 0.
  const uint32_t alpha = scaled >= 255.0f ? 255u : (scaled > 0.0f ? static_cast<uint32_t>(scaled) : 0u);
  const uint32_t colour = withAlpha(alpha, ulColor);
  const float k = std::fmin(car.pState->speed / 100.0f + 0.15f, 1.15f);
  // Unlike in draw, the sprites sit on the lamp itself, with no step toward the camera. Only this
  // one flickers; the next keeps a steady 1.5 times base.
  addSprite(sprites, lamp, (1.0f + uniform() * k) * base, uv, 1, colour);
  addSprite(sprites, lamp, 1.5f * base, uv, 0, colour);
}
