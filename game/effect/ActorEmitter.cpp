// cEffectManager::cActorEmitter: set-up, the frame's order, smoke, roadside debris, dust and
// stones, the after-fire with its shimmer, and the aura.
#include "game/effect/ActorEmitter.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "game/carmodel/CarModel.h"
#include "game/carmodel/CarState.h"
#include "game/course/Course.h"
#include "game/course/CourseModel.h"
#include "game/course/LuminanceMesh.h"
#include "game/effect/ActorEmitter_local.h"
#include "game/effect/CarAura.h"
#include "game/effect/HeadLight.h"
#include "game/effect/UVTable.h"
#include "game/effect/VostAfterFire.h"
#include "game/particles/LibParticle.h"
#include "game/particles/ParticleExecutor.h"
#include "game/playerdata/CarDB.h"
#include "game/playerdata/CarData.h"
#include "game/playerdata/CarSpec.h"
#include "game/renderer/RenderNode.h"
#include "game/util/Arith_local.h"

using namespace emitter;
using LibParticle::cConfig;

namespace {

// Turns one car's current and previous state into smoke, debris, dust, after-fire, shimmer and
// aura. initialize binds the car and its tables and builds the owned effects; onUpdate then
// samples the road's colour and runs the emitters in a fixed order. The emitters share the road
// colours, which set particle brightness, and the filtered skid values, which set smoke size and
// density. Course conditions come from bit fields of the course key, and the surface under a wheel
// picks the configuration entry. The finished particles go to the executor, while the after-fires,
// the aura and the lamps are objects held here until destroy.
constexpr float kPi = 3.14159265f;
// The after-fire flags of the car state: bits 1 and 5.
constexpr uint32_t kAfterFireFlags = 0x2u | 0x20u;
// The display size of the tail lamps' queries.
const _sSerial::_sVector2d kTailDisplay = {1360.0f, 768.0f};

// The three rotations share one convention: vectors are columns and a positive angle turns Y
// towards Z here, Z towards X in rotationY and X towards Y in rotationZ. The translation column
// stays that of the unit matrix.
_sSerial::_sMatrix34 rotationX(float a) {
  _sSerial::_sMatrix34 m = _sSerial::_sMatrix34::unit;
  const float c = std::cos(a), s = std::sin(a);
  m.m[1][1] = c;
  m.m[1][2] = -s;
  m.m[2][1] = s;
  m.m[2][2] = c;
  return m;
}
_sSerial::_sMatrix34 rotationY(float a) {
  _sSerial::_sMatrix34 m = _sSerial::_sMatrix34::unit;
  const float c = std::cos(a), s = std::sin(a);
  m.m[0][0] = c;
  m.m[0][2] = s;
  m.m[2][0] = -s;
  m.m[2][2] = c;
  return m;
}
_sSerial::_sMatrix34 rotationZ(float a) {
  _sSerial::_sMatrix34 m = _sSerial::_sMatrix34::unit;
  const float c = std::cos(a), s = std::sin(a);
  m.m[0][0] = c;
  m.m[0][1] = -s;
  m.m[1][0] = s;
  m.m[1][1] = c;
  return m;
}

// The per-channel average of four ARGB colours.
uint32_t average(const uint32_t c[4]) {
  uint32_t out = 0;
  for (uint32_t shift = 0; shift < 32; shift += 8) {
    uint32_t sum = 0;
    for (int k = 0; k < 4; ++k) sum += (c[k] >> shift) & 0xFFu;
    // A channel's sum is at most 1020 and the division truncates: 0x10, 0x20, 0x30 and 0x41 add up
    // to 161 and give 40, or 0x28.
    out |= ((sum / 4) & 0xFFu) << shift;
  }
  return out;
}

}  // namespace

cEffectManager::cActorEmitter::cActorEmitter()
    : pCar(nullptr),
      pCourse(nullptr),
      pConfig(nullptr),
      pExecutor(nullptr),
      pTireMarks(nullptr),
      ulTrackBase(0),
      pWaysideUV(nullptr),
      pParticleUV(nullptr),
      pGlareUV(nullptr),
      pAura(nullptr),
      afSkidFilter{},
      ulShimmerFrames(0),
      av3BodyBox{},
      aulRoadColor{kUnsetColor, kUnsetColor, kUnsetColor, kUnsetColor, kUnsetColor},
      cCounts{} {}

cEffectManager::cActorEmitter::~cActorEmitter() { destroy(); }

cCarModel* cEffectManager::cActorEmitter::getModel() const {
  // The scene car holds its model through a more general type, so a model of another kind gives
  // null here and callers must test for it.
  return pCar != nullptr ? dynamic_cast<cCarModel*>(pCar->pModel) : nullptr;
}

const cCarState* cEffectManager::cActorEmitter::getState() const { return pCar != nullptr ? pCar->pState : nullptr; }

// Any non-zero value in bits 20 to 23 of the course key counts as night; wet() tests bits 24 to 27
// the same way, and the low byte is the course number. A key of 0x00100004 is thus a dry night on
// course 4. Without a course the answers are day, dry and number 0.
bool cEffectManager::cActorEmitter::night() const {
  return pCourse != nullptr && ((pCourse->getCourseKey() >> 20) & 0xFu) != 0;
}

bool cEffectManager::cActorEmitter::wet() const {
  return pCourse != nullptr && ((pCourse->getCourseKey() >> 24) & 0xFu) != 0;
}

uint32_t cEffectManager::cActorEmitter::courseNumber() const {
  return pCourse != nullptr ? pCourse->getCourseKey() & 0xFFu : 0u;
}

// Runs at the start of initialize and again from the destructor, so the lists are emptied and
// pAura is nulled after their objects are deleted. Clearing pCar makes a later onUpdate return
// early; the other borrowed pointers are left as they were.
void cEffectManager::cActorEmitter::destroy() {
  for (cLightQuery* q : vpTailLamp) delete q;
  vpTailLamp.clear();
  for (cHeadLight* h : vpHeadLight) delete h;
  vpHeadLight.clear();
  delete pAura;
  pAura = nullptr;
  for (cVostAfterFire* a : vpAfterFire) delete a;
  vpAfterFire.clear();
  cShimmer.destroy();
  pCar = nullptr;
}

void cEffectManager::cActorEmitter::initialize(const iRaceLighter::sScene::sCar* car, const cCourse* course,
                                               const cConfig* config, cParticleExecutor* executor,
                                               cBlackMark* tireMarks, uint32_t trackBase, const cUVTable* wayside,
                                               const cUVTable* particle, const cUVTable* glare) {
  // 1.
  destroy();
  // pCar and pCourse must be set before getModel() and night() are called further down, since both
  // read these members.
  pCar = car;
  pCourse = course;
  pConfig = config;
  pExecutor = executor;
  pTireMarks = tireMarks;
  ulTrackBase = trackBase;
  pWaysideUV = wayside;
  pParticleUV = particle;
  pGlareUV = glare;
  clear();
  ulShimmerFrames = 0;
  cCounts = {};
  cCarModel* model = getModel();

  // 2. The aura, and an after-fire at every exhaust.
  pAura = new cCarAura();
  pAura->initialize();
  if (model != nullptr) {
    // A null node still gets an after-fire, with no matrix, so that an index into vpAfterFire
    // stays equal to the exhaust's index. The shimmer emitters use the same index, which is why
    // cShimmer is initialised after this loop with the list's final size.
    for (iRenderNode* node : model->mufflerEffectNodes) {
      auto* fire = new cVostAfterFire();
      fire->initialize();
      fire->fLife = -1.0f;
      fire->bTimed = true;
      // The after-fire is given the node's matrix by pointer, and emitAfterFire reads the
      // exhaust's place through that pointer each frame; the model's nodes therefore have to
      // outlive the after-fires.
      fire->entryWorldMatrix(node != nullptr ? node->getWorldMatrix() : nullptr);
      fire->bUpdating = false;
      fire->bVisible = false;
      vpAfterFire.push_back(fire);
    }
  }
  // 3.
  cShimmer.initialize(static_cast<uint32_t>(vpAfterFire.size()), kShimmerParticles);

  // 4. The body box from the car table (a car it does not hold gets a zero box). The table's
  // soft parameters 4 to 7 are the half widths and the reaches; it holds no heights.
  for (_sSerial::_sVector3d& c : av3BodyBox) c = {0.0f, 0.0f, 0.0f};
  const cCarDB* cars = cCarDB::_pInstance;
  const cCarData* data = model != nullptr && model->spec != nullptr && cars != nullptr
                             ? cars->getCarByID(static_cast<uint16_t>(model->spec->nCarID))
                             : nullptr;
  if (data != nullptr && data->pSoftParam != nullptr) {
    // Reads entries 4 to 7, so the table needs at least eight. With 0.9, 0.85, 2.1 and 1.9 the
    // corners run round the box as (-0.9, 2.1), (0.9, 2.1), (0.85, -1.9) and (-0.85, -1.9) in x
    // and z, all at height 0.
    const float g = data->pSoftParam[4], b = data->pSoftParam[5], c = data->pSoftParam[6], d = data->pSoftParam[7];
    const float e = 0.0f, f = 0.0f;
    av3BodyBox[0] = {-g, -e / 2.0f, c};
    av3BodyBox[1] = {g, -e / 2.0f, c};
    av3BodyBox[2] = {b, -f / 2.0f, -d};
    av3BodyBox[3] = {-b, -f / 2.0f, -d};
  }
  // 5.
  std::fill(std::begin(aulRoadColor), std::end(aulRoadColor), kUnsetColor);
  // 6. The lamps, at night.
  if (night() && model != nullptr) {
    for (iRenderNode* node : model->lightEffectNodes) {
      // Unlike the exhausts, null lamp nodes are skipped, so an index into vpHeadLight or
      // vpTailLamp need not match the node's index in the model.
      if (node == nullptr) continue;
      const uint32_t* id = node->getUserParam("color");
      auto* light = new cHeadLight();
      // A node without a "color" parameter gets the cool lamp; otherwise the parameter's first
      // word is cast to the colour id without a range test.
      light->initialize(node->getWorldMatrix(),
                        static_cast<cHeadLight::LIGHT_COLOR_ID>(id != nullptr ? *id : cHeadLight::LIGHT_COLOR_COOL));
      vpHeadLight.push_back(light);
    }
    for (iRenderNode* node : model->tailEffectNodes) {
      if (node == nullptr) continue;
      auto* query = new cLightQuery();
      query->initialize(node->getWorldMatrix(), kTailDisplay);
      vpTailLamp.push_back(query);
    }
  }
}

// Resets the skid filters alone, so smoke does not carry over from an earlier run; effects, lamps
// and shimmer frames are untouched.
void cEffectManager::cActorEmitter::clear() { std::fill(std::begin(afSkidFilter), std::end(afSkidFilter), 0.0f); }

void cEffectManager::cActorEmitter::forceToQuery(const _sScreenCoord& viewport) {
  for (cLightQuery* q : vpTailLamp) q->forceToQuery(viewport);
  for (cHeadLight* h : vpHeadLight) h->forceToQuery(viewport);
}

void cEffectManager::cActorEmitter::dump() const {
  for (const cHeadLight* h : vpHeadLight) {
    // volatile makes the store a side effect that has to be carried out, although v is never used.
    volatile float v = h->getVisibility();
    (void)v;
  }
}

void cEffectManager::cActorEmitter::onUpdate(uint32_t n, uint32_t) {
  // The counts are reset before the early return, so a frame that emits nothing reports zeros
  // rather than the previous frame's numbers.
  cCounts = {};
  // The emitters below dereference the state, the previous state, the executor and the
  // configuration without testing them again; this check is their precondition.
  if (pCar == nullptr || pCar->pState == nullptr || pCar->pPrevState == nullptr || pExecutor == nullptr ||
      pConfig == nullptr) {
    return;
  }
  // Colours come first because smoke and debris take their brightness from them. emitSmoke must
  // also precede emitBodySmoke, which reads the skid filters that emitSmoke has just advanced.
  updateRoadColors();
  if ((n & 1u) == 0) {
    emitSmoke(n);
    emitBodySmoke(n);
  }
  emitAfterFire(n);
  emitRoadside(n);
  emitDust(n);
  emitWallSparks(n);
  emitFloorSparks();
  layTireMarks();
  updateAura();
}

// ---- 1. Road colours -------------------------------------------------------------------------

void cEffectManager::cActorEmitter::updateRoadColors() {
  std::fill(std::begin(aulRoadColor), std::end(aulRoadColor), kUnsetColor);
  const auto* model = pCourse != nullptr ? dynamic_cast<const cCourseModel*>(pCourse->pModel) : nullptr;
  const cLuminanceMesh* mesh = model != nullptr ? model->getLuminanceMesh() : nullptr;
  // Without a mesh all five colours stay unset, whose low byte is 255, so particles get the full
  // road brightness.
  if (mesh == nullptr) return;
  const cCarState& s = *pCar->pState;
  for (int w = 0; w < 4; ++w) {
    if (tyre(s, w).bHit) aulRoadColor[1 + w] = mesh->getColor(tyre(s, w));
  }
  // When the body's own ray misses, its colour is the mean of the four wheels. A wheel without a
  // hit enters that mean as the unset colour, that is as white.
  aulRoadColor[0] = body(s).bHit ? mesh->getColor(body(s)) : average(&aulRoadColor[1]);
}

// ---- 2. and 3. Smoke -------------------------------------------------------------------------

void cEffectManager::cActorEmitter::emitSmoke(uint32_t) {
  const cCarState& s = *pCar->pState;
  const cCarState& p = *pCar->pPrevState;
  // Each step keeps a quarter of the old value and takes three quarters of the new one, capped at
  // 1. Steady full smoke rises from 0 to 0.75 and then 0.9375. This happens on even frames, so the
  // filter's speed depends on the call rate.
  for (int i = 0; i < 4; ++i) afSkidFilter[i] = 0.25f * afSkidFilter[i] + 0.75f * std::fmin(s.tireSmoke[i], 1.0f);
  const Vec Y = axisY(s), Z = axisZ(s);
  const Vec move = arith::sub(s.position, p.position);
  // The sign of the sideways motion decides which way the puffs spin. With the car's axes on the
  // world's, a move along +X gives a cross product of -Y and so +1, while a move along -X gives
  // -1. Straight motion falls to +1.
  const float drift = arith::dot(arith::cross(move, Z), Y) > 0.0f ? -1.0f : 1.0f;
  // Rises from 0.5 at standstill to its cap of 1 at speed 4.
  const float q = std::fmin(0.5f + 0.125f * s.speed, 1.0f);
  const bool dirtCourse = courseNumber() == 4;
  for (int i = 0; i < 4; ++i) {
    const cCrsColliResult& road = tyre(s, i);
    const uint32_t cls = surface(road);
    cConfig::SMOKE_CONFIG_ID id = cConfig::SMOKE_ASPHALT_TIRE;
    float bonus = 0.0f, baseAngle = 0.0f, sizeFactor = 1.0f;
    float u0 = 0.5f, v0 = 0.0f, u1 = 0.75f, v1 = 0.5f;
    // A loose surface is tested before the weather, so it gives dirt smoke even on a wet course.
    // Class 11 counts on course 4 alone. A wheel without a hit falls through to spray or asphalt.
    if (road.bHit && (cls == 2 || cls == 9 || cls == 10 || cls == 15 || (cls == 11 && dirtCourse))) {
      id = cConfig::SMOKE_DIRT_TIRE;
      // The bonus is added to the density, so above speed 10 a wheel raises dirt even when its
      // skid filter is 0; spray does the same with 0.75.
      bonus = s.speed > 10.0f ? 0.5f : 0.0f;
    } else if (wet()) {
      id = cConfig::SMOKE_SPRAY_TIRE;
      bonus = s.speed > 10.0f ? 0.75f : 0.0f;
      baseAngle = kPi / 2.0f;
      // Spray from wheels 2 and 3 is cut to 0.65 in both size and growth.
      sizeFactor = i < 2 ? 1.0f : 0.65f;
      u0 = 0.375f, v0 = 0.0f, u1 = 0.5f, v1 = 0.25f;
    }
    if (!pConfig->isEnableEmitSmoke(id)) continue;
    const LibParticle::sSmokeConfig* k = pConfig->getSmoke(id);
    if (k == nullptr) continue;
    cSmokeParticles::sEmitInfo e{};
    e.vPosition = arith::madd(wheel(s, i), Y, -(0.1f + 0.15f * r()));
    const float moveScale = pick(k->pInitMovementScale);
    // The random values are drawn into locals one at a time because C++ leaves the order of
    // function arguments open, and the shared rand() would then hand its numbers out differently.
    const float jx = 0.01f * emitter::s();
    const float jy = 0.005f * r();
    const float jz = 0.01f * emitter::s();
    e.vVelocity = arith::add(arith::scale(move, moveScale), Vec{jx, jy, jz});
    e.vThird = {0.0f, 0.0f, 0.0f};
    const float rs = r();
    const float sizeScale = pick(k->pInitSizeScale);
    const float sizeBias = pick(k->pInitSizeBias);
    // The filter scales the random part and the bias is the floor. A draw of 0.5, scale 2, filter
    // 0.75 and bias 0.3 give 1.05, or 0.6825 after a factor of 0.65.
    e.fSize = (rs * sizeScale * afSkidFilter[i] + sizeBias) * sizeFactor;
    const float ra = r();
    e.fAngle = ra * 628.0f * pick(k->pInitAngleVariation) + baseAngle;
    e.fAngleRate = drift * 314.0f * pick(k->pAngleRate);
    const float grow = 0.6f + static_cast<float>(std::rand() % 400) / 1000.0f;
    e.fSizeGrowth = grow * pick(k->pExpVelocity) * sizeFactor;
    const float dense = 0.6f + static_cast<float>(std::rand() % 400) / 1000.0f;
    e.fDensity = dense * afSkidFilter[i] * pick(k->pInitDensityScale) + bonus;
    e.fDensityFactor = pick(k->pDensityScale) * q;
    e.ulBrightColor = blend(k->pBrightColor);
    e.ulDarkColor = blend(k->pDarkColor);
    const float c = low(aulRoadColor[1 + i]);
    // c runs from 0 to 255. A road value of 51 gives 1.05 at night and 0.80 by day; the night
    // range of 0.25 to 4.25 follows the road's light far more strongly than the day range of 0.75
    // to 1.
    e.fBrightness = night() ? 0.25f + 4.0f * c / 255.0f : 0.75f + 0.25f * c / 255.0f;
    e.bSingleFrame = false;
    e.fU0 = u0, e.fV0 = v0, e.fU1 = u1, e.fV1 = v1;
    if (pExecutor->emitSmoke(e)) ++cCounts.ulTireSmoke;
  }
}

void cEffectManager::cActorEmitter::emitBodySmoke(uint32_t) {
  const cCarState& s = *pCar->pState;
  const cCarState& p = *pCar->pPrevState;
  const Vec X = axisX(s), Y = axisY(s), Z = axisZ(s);
  const Vec move = arith::sub(s.position, p.position);
  const float drift = arith::dot(arith::cross(move, Z), Y) > 0.0f ? -1.0f : 1.0f;
  const float q = std::fmin(0.5f + 0.125f * s.speed, 1.0f);
  // The sum of the four filters lies between 0 and 4; the divisions by 4 below turn it into their
  // mean, so one skidding wheel gives a quarter of the full effect.
  const float F = afSkidFilter[0] + afSkidFilter[1] + afSkidFilter[2] + afSkidFilter[3];
  const cCrsColliResult& road = body(s);
  const uint32_t cls = surface(road);
  cConfig::SMOKE_CONFIG_ID id = cConfig::SMOKE_ASPHALT_CAR;
  float bonus = 0.0f;
  float u0 = 0.5f, v0 = 0.0f, u1 = 0.75f, v1 = 0.5f;
  // Class 15, which counts as dirt for a tyre, is absent here and gives the body spray or asphalt
  // smoke.
  if (road.bHit && (cls == 2 || cls == 9 || cls == 10 || (cls == 11 && courseNumber() == 4))) {
    id = cConfig::SMOKE_DIRT_CAR;
    bonus = s.speed > 10.0f ? 0.5f : 0.0f;
  } else if (wet()) {
    id = cConfig::SMOKE_SPRAY_CAR;
    bonus = s.speed > 10.0f ? 0.5f : 0.0f;
    // Picks one of two neighbouring image cells at random, starting at u = 0 or u = 0.25, both a
    // quarter wide.
    const float a = (std::rand() & 1) != 0 ? 0.25f : 0.0f;
    u0 = a, v0 = 0.5f, u1 = a + 0.25f, v1 = 1.0f;
  }
  if (!pConfig->isEnableEmitSmoke(id)) return;
  const LibParticle::sSmokeConfig* k = pConfig->getSmoke(id);
  if (k == nullptr) return;
  cSmokeParticles::sEmitInfo e{};
  // The puff starts 2 units along the car's -Z, up to 0.75 to either side and 0 to 0.39 below the
  // car's origin, all along the car's own axes.
  const float x = static_cast<float>(std::rand() % 150) / 100.0f - 0.75f;
  const float y = static_cast<float>(std::rand() % 40);
  e.vPosition = arith::add(arith::add(arith::madd(s.position, Z, -2.0f), arith::scale(X, x)), arith::scale(Y, -0.01f * y));
  const float moveScale = pick(k->pInitMovementScale);
  const float jx = 0.01f * emitter::s();
  const float jy = 0.005f * r();
  const float jz = 0.01f * emitter::s();
  e.vVelocity = arith::add(arith::scale(move, moveScale), Vec{jx, jy, jz});
  const float rs = r();
  const float sizeScale = pick(k->pInitSizeScale);
  const float sizeBias = pick(k->pInitSizeBias);
  e.fSize = rs * sizeScale * F / 4.0f + sizeBias;
  const float ra = r();
  e.fAngle = ra * 628.0f * pick(k->pInitAngleVariation);
  e.fAngleRate = drift * 314.0f * pick(k->pAngleRate);
  const float grow = 0.6f + static_cast<float>(std::rand() % 400) / 1000.0f;
  e.fSizeGrowth = grow * pick(k->pExpVelocity);
  const float dense = 0.6f + static_cast<float>(std::rand() % 400) / 1000.0f;
  e.fDensity = bonus + pick(k->pInitDensityScale) * dense * F / 4.0f;
  e.fDensityFactor = pick(k->pDensityScale) * q;
  e.ulBrightColor = blend(k->pBrightColor);
  e.ulDarkColor = blend(k->pDarkColor);
  const float c = low(aulRoadColor[0]);
  // The range is 0.125 to 2.125 at night, half the tyre smoke's, while the day range is the same
  // as for the tyres.
  e.fBrightness = night() ? 2.0f * c / 255.0f + 0.125f : 0.75f + 0.25f * c / 255.0f;
  e.bSingleFrame = false;
  e.fU0 = u0, e.fV0 = v0, e.fU1 = u1, e.fV1 = v1;
  if (pExecutor->emitSmoke(e)) ++cCounts.ulBodySmoke;
}

// ---- 4. After-fire and shimmer ---------------------------------------------------------------

void cEffectManager::cActorEmitter::emitAfterFire(uint32_t n) {
  const cCarState& s = *pCar->pState;
  // Either flag bit is enough. While one stays set, the after-fires are triggered and the shimmer
  // count is refilled every frame.
  if (pCar->bExterior && !vpAfterFire.empty() && (s.flags & kAfterFireFlags) != 0) {
    for (cVostAfterFire* fire : vpAfterFire) fire->emit();
    ulShimmerFrames = kShimmerFrames;
  }
  const Vec X = axisX(s), Y = axisY(s), Z = axisZ(s);
  // The count drops on even frames alone, so 15 steps of shimmer last about 30 frames once the
  // flags go out.
  if (ulShimmerFrames != 0 && (n & 1u) == 0) {
    for (uint32_t i = 0; i < vpAfterFire.size(); ++i) {
      const float sx = emitter::s();
      const float ry = r();
      const float rz = r();
      // The offset spreads 0.175 to either side, 0.05 to 0.15 up and 0.5 to 1 along -Z, since 0.5
      // rz + (1 - rz) runs from 1 down to 0.5.
      const Vec offset = arith::sub(arith::add(arith::scale(X, 0.175f * sx), arith::scale(Y, 0.05f + 0.1f * ry)),
                                    arith::scale(Z, 0.5f * rz + (1.0f - rz)));
      const float rr = r();
      if (cShimmer.emit(i, offset, 1.0f, rr * 0.008f + (1.0f - rr) * 0.02f)) ++cCounts.ulShimmer;
    }
    --ulShimmerFrames;
  }
  // Positions are refreshed every frame, even with no shimmer due, and before the update, so
  // particles already emitted are handled with the exhausts' current places. An exhaust without a
  // matrix is passed over.
  for (uint32_t i = 0; i < vpAfterFire.size(); ++i) {
    const _sSerial::_sMatrix34* m = vpAfterFire[i]->pWorldMatrix;
    if (m != nullptr) cShimmer.setEmitter(i, column(*m, 3));
  }
  cShimmer.update(pExecutor);
}

// ---- 5. and 6. Roadside particles ------------------------------------------------------------

void cEffectManager::cActorEmitter::emitRoadside(uint32_t n) {
  const cCarState& s = *pCar->pState;
  if (!(s.speed > 10.0f)) return;
  const bool dark = night();
  // Every sixteenth frame takes the HIGH entry for leaves, and every fourth frame does so for
  // grass.
  const uint32_t leaf = dark ? (n % 16 == 0 ? cConfig::WAYSIDE_DEAD_LEAF_NIGHT_HIGH : cConfig::WAYSIDE_DEAD_LEAF_NIGHT)
                             : (n % 16 == 0 ? cConfig::WAYSIDE_DEAD_LEAF_DAY_HIGH : cConfig::WAYSIDE_DEAD_LEAF_DAY);
  const uint32_t grass = n % 4 == 0 ? cConfig::WAYSIDE_GRASS_HIGH : cConfig::WAYSIDE_GRASS;
  for (uint32_t w = 0; w < 4; ++w) {
    const cCrsColliResult& road = tyre(s, static_cast<int>(w));
    if (!road.bHit) continue;
    // The low four bits choose the debris: 2 gives leaves, 9 or 1 gives grass. The value 27 has
    // low bits 11 and so needs its own test, which holds on course 4 alone. Each matching wheel
    // emits 8 particles, at most 32 a frame.
    const uint32_t a = road.ulAttribute & 0xFFu;
    if ((a & 0xFu) == 2 || (a == 27 && courseNumber() == 4)) {
      emitWayside(leaf, dark ? WAYSIDE_UV_LEAF_NIGHT : WAYSIDE_UV_LEAF, w, 8);
    } else if ((a & 0xFu) == 9 || (a & 0xFu) == 1) {
      emitWayside(grass, WAYSIDE_UV_LEAF, w, 8);
    }
  }
}

void cEffectManager::cActorEmitter::emitDust(uint32_t n) {
  const cCarState& s = *pCar->pState;
  // Bit 4 of the frame count makes dust come in bursts: frames 0 to 15 may emit, 16 to 31 may not.
  if (wet() || (n & 0x10u) != 0 || !(s.speed > 40.0f)) return;
  // One wheel is served per frame, so a burst of 16 frames visits each wheel four times.
  const uint32_t w = n % 4;
  const cCrsColliResult& road = tyre(s, static_cast<int>(w));
  const uint32_t cls = surface(road);
  const uint32_t sub = subClass(road);
  const bool stony = road.bHit && (cls == 9 || cls == 10 || sub == 2 || sub == 3 || cls == 1 || cls == 2 || cls == 11 ||
                                   cls == 12 || cls == 14 || cls == 15 || (cls == 13 && courseNumber() == 5));
  if (stony) {
    const auto image = static_cast<WAYSIDE_UV_ID>((std::rand() & 1) != 0 ? WAYSIDE_UV_DUST_1 : WAYSIDE_UV_DUST_0);
    emitWayside(cConfig::WAYSIDE_STONE, image, w, 4);
    cCounts.ulStones += 4;
    return;
  }
  uint32_t dust = 0;
  // A smoking tyre gives one particle every time it is visited; otherwise a draw of 20 in 256,
  // about 8 percent, gives two.
  if (s.tireSmoke[w] > 0.0f) {
    dust = 1;
  } else if ((std::rand() & 0xFF) < 20) {
    dust = 2;
  }
  if (dust == 0) return;
  const auto image = static_cast<WAYSIDE_UV_ID>((std::rand() & 1) != 0 ? WAYSIDE_UV_DUST_1 : WAYSIDE_UV_DUST_0);
  emitWayside(cConfig::WAYSIDE_TIRE_DUST, image, w, dust);
  cCounts.ulDust += dust;
}

void cEffectManager::cActorEmitter::emitWayside(uint32_t entry, WAYSIDE_UV_ID image, uint32_t wheelIndex,
                                                uint32_t number) const {
  // Repeats the tests of onUpdate because this method is public and can be called without it.
  if (number == 0 || pCar == nullptr || pCar->pState == nullptr || pCar->pPrevState == nullptr || pConfig == nullptr ||
      pExecutor == nullptr || entry >= cConfig::WAYSIDE_CONFIG_MAX) {
    return;
  }
  const LibParticle::sWaysideConfig* k = pConfig->getWayside(static_cast<cConfig::WAYSIDE_CONFIG_ID>(entry));
  if (k == nullptr) return;
  const cCarState& s = *pCar->pState;
  const cCarState& p = *pCar->pPrevState;
  const int w = static_cast<int>(wheelIndex & 3u);
  // A missing table or an image beyond its rows leaves a zero rectangle, and the particles are
  // still emitted.
  cUVTable::sUV uv = {0.0f, 0.0f, 0.0f, 0.0f};
  if (pWaysideUV != nullptr && image < pWaysideUV->getUVNumber()) uv = pWaysideUV->getUV(image);
  const float c = low(aulRoadColor[1 + w]);
  const float brightness = night() ? 5.0f * c / 255.0f + 0.35f : 0.1f * c / 255.0f + 0.9f;
  const Vec movement = arith::sub(s.position, p.position);
  const Vec X = axisX(s);
  // The wheel's offset from the car's origin, reduced to its part along X, points outwards on that
  // wheel's side. An offset of (-0.8, -0.3, 1.4) with X = (1, 0, 0) gives (-0.8, 0, 0), so a
  // positive side scale throws debris away from the car.
  const Vec side = arith::scale(X, arith::dot(arith::sub(wheel(s, w), s.position), X));
  const Vec here = wheel(s, w), before = wheel(p, w);
  for (uint32_t j = 0; j < number; ++j) {
    // Spreads the particles along the wheel's path since the previous state so that a fast car
    // leaves no gaps. With 8 particles t runs from 0 to 0.875; t = 1 is left out because that spot
    // was the previous frame's t = 0.
    const float t = static_cast<float>(j) / static_cast<float>(number);
    cWaysideParticles::sEmitInfo e{};
    e.ulPlaneSet = static_cast<uint32_t>(pCar->slIndex);
    const float alpha = r() * 3.14f, beta = r() * 3.14f, gamma = r() * 3.14f;
    _sSerial::_sMatrix34 zy;
    zy.setMul(rotationZ(gamma), rotationY(beta));
    e.mPose.setMul(zy, rotationX(alpha));
    const Vec at = arith::add(arith::scale(before, t), arith::scale(here, 1.0f - t));
    // The pose is made of pure rotations, so the translation is written afterwards. The drop of
    // 0.22 is along the world's y, whatever the car's tilt.
    e.mPose.m[0][3] = at.x;
    e.mPose.m[1][3] = at.y - 0.22f;
    e.mPose.m[2][3] = at.z;
    const Vec v = pick(k->pVelocity);
    const float ms = pick(k->pMovementScale);
    const float ss = pick(k->pSideScale);
    e.vVelocity = arith::add(arith::add(v, arith::scale(movement, ms)), arith::scale(side, ss));
    e.vAcceleration = pick(k->pAccelerate);
    // The spin matrix is built from two angles between 0 and 1 radian, drawn into locals to fix
    // their order.
    const float delta = r(), epsilon = r();
    e.mSpin.setMul(rotationZ(delta), rotationX(epsilon));
    e.fFriction = pick(k->pFriction);
    e.fAirResistance = pick(k->pAirAccelerate);
    e.fContactShrink = pick(k->pFrictionScaler);
    e.fBrightness = brightness;
    e.fU0 = uv.u0, e.fV0 = uv.v0, e.fU1 = uv.u1, e.fV1 = uv.v1;
    pick(k->pHalfSize, e.fHalfWidth, e.fHalfHeight);
    e.fThickness = pick(k->pThickness);
    e.ulBrightColor = blend(k->pBrightColor);
    e.ulDarkColor = blend(k->pDarkColor);
    pExecutor->emitWayside(e);
  }
  // Counts particles handed over, whatever the executor does with them. Stones and dust come
  // through here too, so they appear in this total as well as in their own counts.
  cCounts.ulWayside += number;
}

// ---- 10. The aura ----------------------------------------------------------------------------

void cEffectManager::cActorEmitter::updateAura() {
  if (pAura == nullptr) return;
  const cCarState& s = *pCar->pState;
  if (!s.bAura) {
    pAura->bUpdating = false;
    pAura->bVisible = false;
    return;
  }
  const auto id = static_cast<int32_t>(pCar->slAuraID);
  // Both bounds are exclusive. An id outside them, or one without a configuration, leaves the
  // aura's last colour and size in place, and the aura is still shown.
  if (id > CAR_AURA_ID_NONE && id < CAR_AURA_ID_MAX) {
    if (const LibParticle::sAuraConfig* a = pConfig->getAura(static_cast<CAR_AURA_ID>(id))) {
      pAura->setColor(a->v4ColorMin, a->v4ColorMax);
      pAura->setSize(a->fSize);
    }
  }
  // The matrix is set before the aura is made visible, so an aura switched on again does not start
  // from the place where it was last shown.
  pAura->setEmitterMatrix(s.matrix);
  pAura->bUpdating = true;
  pAura->bVisible = true;
}
