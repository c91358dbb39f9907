// The particle configuration's built-in defaults: the tuning every race runs on when its file
// holds nothing else. All values are single-precision floats (each decimal the shortest that
// reads back to the stored value) and ARGB words; y is up in the world.
#include "game/particles/LibParticle.h"

namespace LibParticle {

namespace {

using V2 = _sSerial::_sVector2d;
using V3 = _sSerial::_sVector3d;
using V4 = _sSerial::_sVector4d;

struct F32 {
  float ref, range;
};
struct U32 {
  uint32_t min, max;
};
struct Vec2 {
  V2 ref, range;
};
struct Vec3 {
  V3 ref, range;
};

struct Wayside {
  Vec3 velocity, accelerate;
  F32 movementScale, sideScale, airAccelerate;
  Vec2 halfSize;
  F32 thickness, friction, frictionScaler;
  U32 bright, dark;
};

struct Smoke {
  F32 initDensityScale, initSizeScale, initSizeBias, initMovementScale, initAngleVariation;
  U32 bright, dark;
  F32 expVelocity, densityScale, angleRate;
};

struct Spark {
  F32 initThickness, initMovementScale;
  Vec3 initVelocity;
  U32 bright, dark;
  F32 frictionCoefficient, frictionScaler, frictionDensityScaler, constantScaler, constantDensityScaler;
};

struct Aura {
  V4 colorMin, colorMax;
  float size;
};

// The dead leaves and the grass (ids 2 to 7) spread their half size over a span and throw at a
// per-id upward speed (Ref = Range = 175 x speed); each "high" id differs from its partner by
// that speed, a sideways push of 0.036 and a shrink factor of 0.995 instead of 0.5.
constexpr Vec3 kAccelerate{{0.0f, -0.005f, 0.0f}, {0.00025f, 0.0f, 0.00025f}};
constexpr Vec2 kLeafDay{{0.049447f, 0.054093f}, {0.0043140016f, 0.002987001f}};
constexpr Vec2 kLeafNight{{0.050111003f, 0.051106f}, {0.0023229998f, 0.00066400133f}};
constexpr Vec2 kGrass{{0.0132745f, 0.068362996f}, {0.007964499f, 0.034513f}};
constexpr Vec3 kLow{{0.0f, 0.026250001f, 0.0f}, {0.0375f, 0.026250001f, 0.0375f}};
constexpr Vec3 kHigh{{0.0f, 0.058624998f, 0.0f}, {0.0375f, 0.058624998f, 0.0375f}};
constexpr Vec3 kGrassHigh{{0.0f, 0.05775f, 0.0f}, {0.0375f, 0.05775f, 0.0375f}};
constexpr F32 kAir{0.0315f, 0.0015000002f};
constexpr F32 kThickness{0.04f, 0.0f};

constexpr Wayside kWayside[cConfig::WAYSIDE_CONFIG_MAX] = {
    // tire dust
    {{{0.0f, 0.0175f, 0.0f}, {0.03f, 0.0175f, 0.03f}},
     {{0.0f, -0.001f, 0.0f}, {0.00025f, 0.0f, 0.00025f}},
     {0.2f, 0.0f},
     {0.0f, 0.0f},
     kAir,
     {{0.015f, 0.015f}, {0.0f, 0.0f}},
     kThickness,
     {0.95f, 0.0f},
     {0.85f, 0.0f},
     {0xFF2F2F0Fu, 0xFF2F2F0Fu},
     {0xFF2F2F0Fu, 0xFF2F2F0Fu}},
    // stone
    {{{0.0f, 0.0175f, 0.0f}, {0.03f, 0.0175f, 0.03f}},
     {{0.0f, -0.001f, 0.0f}, {0.00025f, 0.0f, 0.00025f}},
     {0.2f, 0.0f},
     {0.0f, 0.0f},
     {0.01f, 0.0f},
     {{0.015f, 0.015f}, {0.0f, 0.0f}},
     kThickness,
     {0.95f, 0.0f},
     {0.85f, 0.0f},
     {0xFF7F7F5Fu, 0xFF7F7F5Fu},
     {0xFF3F3F20u, 0xFF3F3F20u}},
    // dead leaf (day)
    {kLow,
     kAccelerate,
     {0.4f, 0.0f},
     {0.0f, 0.0f},
     kAir,
     kLeafDay,
     kThickness,
     {0.65f, 0.0f},
     {0.5f, 0.0f},
     {0xFFB8BB6Cu, 0xFFA1AC52u},
     {0xFF1C0704u, 0xFF1C0704u}},
    // dead leaf (day, high)
    {kHigh,
     kAccelerate,
     {0.4f, 0.0f},
     {0.036f, 0.0f},
     kAir,
     kLeafDay,
     kThickness,
     {0.65f, 0.0f},
     {0.995f, 0.0f},
     {0xFFB8BB6Cu, 0xFFA1AC52u},
     {0xFF1C0704u, 0xFF1C0704u}},
    // dead leaf (night)
    {kLow,
     kAccelerate,
     {0.4f, 0.0f},
     {0.0f, 0.0f},
     kAir,
     kLeafNight,
     kThickness,
     {0.65f, 0.0f},
     {0.5f, 0.0f},
     {0xFFFFFFFFu, 0xFF74FDFFu},
     {0xFF98AB5Eu, 0xFF8AA075u}},
    // dead leaf (night, high)
    {kHigh,
     kAccelerate,
     {0.4f, 0.0f},
     {0.036f, 0.0f},
     kAir,
     kLeafNight,
     kThickness,
     {0.65f, 0.0f},
     {0.995f, 0.0f},
     {0xFFFFFFFFu, 0xFF74FDFFu},
     {0xFF98AB5Eu, 0xFF8AA075u}},
    // grass
    {kLow,
     kAccelerate,
     {0.4f, 0.0f},
     {0.0f, 0.0f},
     kAir,
     kGrass,
     kThickness,
     {0.49115f, 0.0f},
     {0.5f, 0.0f},
     {0xFFA2D43Fu, 0xFF76892Bu},
     {0xFF1A3D16u, 0xFF222B11u}},
    // grass (high)
    {kGrassHigh,
     kAccelerate,
     {0.4f, 0.0f},
     {0.036f, 0.0f},
     kAir,
     kGrass,
     kThickness,
     {0.49115f, 0.0f},
     {0.995f, 0.0f},
     {0xFFA2D43Fu, 0xFF76892Bu},
     {0xFF1A3D16u, 0xFF222B11u}},
};

// The angle variation and the angle rate hold one value in Ref and Range, each colour one
// word in both ends; every other spread is 0.
constexpr Smoke smoke(float initDensity, float initSizeScale, float initSizeBias, float initMovement,
                      float angleVariation, uint32_t bright, uint32_t dark, float expVelocity, float densityScale,
                      float angleRate) {
  return Smoke{{initDensity, 0.0f},
               {initSizeScale, 0.0f},
               {initSizeBias, 0.0f},
               {initMovement, 0.0f},
               {angleVariation, angleVariation},
               {bright, bright},
               {dark, dark},
               {expVelocity, 0.0f},
               {densityScale, 0.0f},
               {angleRate, angleRate}};
}

constexpr Smoke kSmoke[cConfig::SMOKE_CONFIG_MAX] = {
    smoke(0.929204f, 7.962963f, 7.962963f, 0.183333f, 0.0075f, 0xFFFFFFFFu, 0xFF4E4B4Fu, 3.511111f, 0.977898f,
          0.000124f),  // asphalt tire
    smoke(0.809734f, 13.703704f, 13.148149f, 0.45f, 0.020354f, 0xFFF9FFFFu, 0xFF464946u, 2.85f, 0.971268f,
          0.0001325f),  // asphalt car
    smoke(3.995575f, 7.522124f, 6.415929f, 0.617257f, 0.0050885f, 0xFF4B4A40u, 0xFF15140Bu, 2.298673f, 0.942535f,
          0.00005f),  // dirt tire
    smoke(2.827434f, 36.946903f, 29.867256f, 0.577434f, 0.005752f, 0xFF6B6352u, 0xFF15140Bu, 6.108407f, 0.931485f,
          0.0000795f),  // dirt car
    smoke(0.225664f, 16.150442f, 15.707965f, 0.404867f, 0.0079645f, 0xFFEDF4ECu, 0xFF0E0E0Du, 15.865046f, 0.862969f,
          0.000155f),  // spray tire
    smoke(0.212389f, 17.477877f, 13.274336f, 0.477876f, 0.005752f, 0xFFF4FAFCu, 0xFF13140Bu, 13.030973f, 0.929274f,
          0.0000065f),  // spray car
};

// The four sparks share every value but the vertical spread of the initial velocity, which
// the car base against the road keeps low.
constexpr Spark spark(float velocitySpreadY) {
  return Spark{{5.026549f, 0.0f},
               {0.526549f, 0.0f},
               {{0.0f, 0.06f, 0.0f}, {0.0597f, velocitySpreadY, 0.0597f}},
               {0xFFFFFF7Eu, 0xFFFFFF7Eu},
               {0xFFDB0000u, 0xFFDB0000u},
               {0.550885f, 0.0f},
               {0.977876f, 0.0f},
               {0.929204f, 0.0f},
               {0.986726f, 0.0f},
               {0.957965f, 0.0f}};
}

constexpr Spark kSpark[cConfig::SPARK_CONFIG_MAX] = {spark(0.0597f), spark(0.0597f), spark(0.0597f), spark(0.014925f)};

constexpr Aura kAura[CAR_AURA_ID_MAX] = {
    {{0.0f, 0.0f, 0.0f, 0.0f}, {0.0f, 0.0f, 0.0f, 0.0f}, 1.0f},
    {{0.208955f, 0.485075f, 0.485075f, 0.0f}, {1.0f, 1.0f, 1.0f, 1.0f}, 1.0f},
    {{0.0f, 0.4f, 1.0f, 0.0f}, {0.1f, 0.5f, 1.0f, 1.0f}, 0.75f},
    {{0.1f, 0.69f, 0.81f, 0.0f}, {0.13f, 0.81f, 0.82f, 1.0f}, 0.75f},
    {{0.34f, 0.73f, 0.7f, 0.0f}, {0.57f, 0.89f, 0.71f, 1.0f}, 0.75f},
    {{0.57f, 0.85f, 0.66f, 0.0f}, {0.66f, 1.0f, 0.63f, 1.0f}, 0.75f},
    {{0.6f, 0.85f, 0.33f, 0.0f}, {0.69f, 1.0f, 0.36f, 1.0f}, 0.75f},
    {{0.98f, 0.93f, 0.33f, 0.0f}, {0.98f, 0.95f, 0.36f, 1.0f}, 0.75f},
};

// A range missing (no memory for it) is left out; initialize gives every field one.
void put(sRangeF32* r, const F32& v) {
  if (r == nullptr) return;
  r->fRef = v.ref;
  r->fRange = v.range;
}
void put(sRangeU32* r, const U32& v) {
  if (r == nullptr) return;
  r->ulMin = v.min;
  r->ulMax = v.max;
}
void put(sRangeVec2* r, const Vec2& v) {
  if (r == nullptr) return;
  r->v2Ref = v.ref;
  r->v2Range = v.range;
}
void put(sRangeVec3* r, const Vec3& v) {
  if (r == nullptr) return;
  r->v3Ref = v.ref;
  r->v3Range = v.range;
}

void put(sWaysideConfig& e, const Wayside& v) {
  put(e.pVelocity, v.velocity);
  put(e.pAccelerate, v.accelerate);
  put(e.pMovementScale, v.movementScale);
  put(e.pSideScale, v.sideScale);
  put(e.pAirAccelerate, v.airAccelerate);
  put(e.pHalfSize, v.halfSize);
  put(e.pThickness, v.thickness);
  put(e.pFriction, v.friction);
  put(e.pFrictionScaler, v.frictionScaler);
  put(e.pBrightColor, v.bright);
  put(e.pDarkColor, v.dark);
}

void put(sSmokeConfig& e, const Smoke& v) {
  put(e.pInitDensityScale, v.initDensityScale);
  put(e.pInitSizeScale, v.initSizeScale);
  put(e.pInitSizeBias, v.initSizeBias);
  put(e.pInitMovementScale, v.initMovementScale);
  put(e.pInitAngleVariation, v.initAngleVariation);
  put(e.pBrightColor, v.bright);
  put(e.pDarkColor, v.dark);
  put(e.pExpVelocity, v.expVelocity);
  put(e.pDensityScale, v.densityScale);
  put(e.pAngleRate, v.angleRate);
}

void put(sSparkConfig& e, const Spark& v) {
  put(e.pInitThickness, v.initThickness);
  put(e.pInitMovementScale, v.initMovementScale);
  put(e.pInitVelocity, v.initVelocity);
  put(e.pBrightColor, v.bright);
  put(e.pDarkColor, v.dark);
  put(e.pFrictionCoefficient, v.frictionCoefficient);
  put(e.pFrictionScaler, v.frictionScaler);
  put(e.pFrictionDensityScaler, v.frictionDensityScaler);
  put(e.pConstantScaler, v.constantScaler);
  put(e.pConstantDensityScaler, v.constantDensityScaler);
}

void put(sAuraConfig& e, const Aura& v) {
  e.v4ColorMin = v.colorMin;
  e.v4ColorMax = v.colorMax;
  e.fSize = v.size;
}

// The list made anew with count entries of class E, each with fresh ranges where E has them,
// then given the table's values.
template <class E, class V>
void fill(kormelin::ObjectVector<E, true>& list, const V* table, int32_t count) {
  list.setArraySize(count);
  kormelin::ClassObject* c = E::__pClassObject;
  if (!kormelin::ClassObject::isUsable(c)) return;
  for (int32_t id = 0; id < list._size; ++id) {
    E* entry = static_cast<E*>(c->_create());
    if (entry == nullptr) continue;
    if constexpr (requires(E & e) { e.initialize(); }) entry->initialize();
    put(*entry, table[id]);
    list._pData[id] = entry;  // the creation's reference is the list's
  }
}

}  // namespace

cConfig* cConfig::initialize() {
  fill(_vpWayside, kWayside, WAYSIDE_CONFIG_MAX);
  fill(_vpAura, kAura, CAR_AURA_ID_MAX);
  fill(_vpSmoke, kSmoke, SMOKE_CONFIG_MAX);
  fill(_vpSpark, kSpark, SPARK_CONFIG_MAX);
  for (bool& on : _bEnableEmitSmoke) on = true;
  return this;
}

}  // namespace LibParticle
