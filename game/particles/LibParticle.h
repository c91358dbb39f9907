// The particle configuration schema, library "LibParticle" (version 1000, reads only 1000): the
// tuning values of a race's roadside debris, tyre and body smoke, contact sparks and car auras,
// one object file whose root is a LibParticle::cConfig ("./data/EFFECT/ParticleConfig.kbo" for
// races and demo clips, "./data/EFFECT/ParticleConfigSS.kbo" for the photo captor).
//
// The root holds four lists indexed by fixed ids. Every numeric setting of a wayside, smoke or
// spark entry is a small range object, a reference value and a spread that the emitters draw
// from (Ref + Range x r, r in -1 .. 1, each component on its own; a colour range blends its two
// ARGB words); an aura entry holds plain colours and a size.
//
// Stream order: cConfig: _vpWayside, _vpAura, _vpSmoke, _vpSpark (element vectors);
// sWaysideConfig: pVelocity, pAccelerate, pMovementScale, pSideScale, pAirAccelerate, pHalfSize,
// pThickness, pFriction, pFrictionScaler, pBrightColor, pDarkColor; sAuraConfig: v4ColorMin,
// v4ColorMax, fSize; sSmokeConfig: pInitDensityScale, pInitSizeScale, pInitSizeBias,
// pInitMovementScale, pInitAngleVariation, pBrightColor, pDarkColor, pExpVelocity,
// pDensityScale, pAngleRate; sSparkConfig: pInitThickness, pInitMovementScale, pInitVelocity,
// pBrightColor, pDarkColor, pFrictionCoefficient, pFrictionScaler, pFrictionDensityScaler,
// pConstantScaler, pConstantDensityScaler; the ranges: fRef, fRange (f32); ulMin, ulMax (u32);
// v2Ref, v2Range; v3Ref, v3Range. Every class and field is required.
//
// Registering cConfig registers the library and the other eight classes (its lists' element
// classes, theirs in turn). The configuration is built, repaired and read on the main thread.
#pragma once

#include <cstdint>

#include "engine/scene/zirn_value_fields.h"
#include "kormelin/FieldKinds.h"
#include "kormelin/FieldType.h"
#include "kormelin/ObjectVector.h"
#include "kormelin/Reflection.h"

// The aura colour sets of the cars; 0 is no aura, whose entry no reader reads.
enum CAR_AURA_ID : int32_t {
  CAR_AURA_ID_NONE = 0,
  CAR_AURA_ID_1,
  CAR_AURA_ID_2,
  CAR_AURA_ID_3,
  CAR_AURA_ID_4,
  CAR_AURA_ID_5,
  CAR_AURA_ID_6,
  CAR_AURA_ID_7,
  CAR_AURA_ID_MAX
};

namespace LibParticle {

class LibLibParticle : public kormelin::SchemaLibrary<LibLibParticle> {
public:
  static constexpr int kVersion = 1000;

  const char* getLibraryName() const override;   // "LibParticle"
  int getVersion() const override;               // 1000
  bool testVersion(int version) const override;  // 1000 only
  ~LibLibParticle() override;
};

// The library's registration record; constructed before the class records.
using LibLibParticleRegister = kormelin::LibraryRegister<LibLibParticle>;

// One float setting.
class sRangeF32 : public kormelin::Object {
  KORMELIN_CLASS(sRangeF32, kormelin::Object)

public:
  float fRef;
  float fRange;

  KORMELIN_FIELDS((VALUE, fRef, "f32", 1, 0.0f), (VALUE, fRange, "f32", 1, 0.0f))

public:
  ~sRangeF32() override;
};

// One colour setting: two ARGB words (alpha in the top byte, then red, green, blue), stored as
// 32 bits each.
class sRangeU32 : public kormelin::Object {
  KORMELIN_CLASS(sRangeU32, kormelin::Object)

public:
  unsigned long ulMin;
  unsigned long ulMax;

  KORMELIN_FIELDS((VALUE, ulMin, "u32", 1, 0ul), (VALUE, ulMax, "u32", 1, 0ul))

public:
  ~sRangeU32() override;
};

// One two-component setting.
class sRangeVec2 : public kormelin::Object {
  KORMELIN_CLASS(sRangeVec2, kormelin::Object)

public:
  _sSerial::_sVector2d v2Ref;
  _sSerial::_sVector2d v2Range;

  KORMELIN_FIELDS((VALUE, v2Ref, "_sVector2d", 1, 0.0f, 0.0f), (VALUE, v2Range, "_sVector2d", 1, 0.0f, 0.0f))

public:
  ~sRangeVec2() override;
};

// One three-component setting.
class sRangeVec3 : public kormelin::Object {
  KORMELIN_CLASS(sRangeVec3, kormelin::Object)

public:
  _sSerial::_sVector3d v3Ref;
  _sSerial::_sVector3d v3Range;

  KORMELIN_FIELDS((VALUE, v3Ref, "_sVector3d", 1, 0.0f, 0.0f, 0.0f),
                  (VALUE, v3Range, "_sVector3d", 1, 0.0f, 0.0f, 0.0f))

public:
  ~sRangeVec3() override;
};

// One kind of roadside debris. The entry owns its ranges (one reference each); a new entry has
// none until initialize.
class sWaysideConfig : public kormelin::Object {
  KORMELIN_CLASS(sWaysideConfig, kormelin::Object)

public:
  sRangeVec3* pVelocity;      // initial velocity
  sRangeVec3* pAccelerate;    // constant acceleration
  sRangeF32* pMovementScale;  // share of the car's own movement
  sRangeF32* pSideScale;      // sideways push
  sRangeF32* pAirAccelerate;  // air resistance
  sRangeVec2* pHalfSize;      // half width and half height
  sRangeF32* pThickness;
  sRangeF32* pFriction;        // velocity factor after a bounce
  sRangeF32* pFrictionScaler;  // shrink factor at every contact
  sRangeU32* pBrightColor;     // the face turned towards the light
  sRangeU32* pDarkColor;       // the face turned away from it

  KORMELIN_FIELDS((REF, pVelocity, 1), (REF, pAccelerate, 1), (REF, pMovementScale, 1), (REF, pSideScale, 1),
                  (REF, pAirAccelerate, 1), (REF, pHalfSize, 1), (REF, pThickness, 1), (REF, pFriction, 1),
                  (REF, pFrictionScaler, 1), (REF, pBrightColor, 1), (REF, pDarkColor, 1))

public:
  ~sWaysideConfig() override;
  // Releases every range, then gives every field a new range of its class, all values 0.
  void initialize();
};

// One car-aura colour set: colour vectors (red, green, blue, alpha in 0 to 1) at both ends of
// the aura's colour range and its size factor.
class sAuraConfig : public kormelin::Object {
  KORMELIN_CLASS(sAuraConfig, kormelin::Object)

public:
  _sSerial::_sVector4d v4ColorMin;
  _sSerial::_sVector4d v4ColorMax;
  float fSize;

  KORMELIN_FIELDS((VALUE, v4ColorMin, "_sVector4d", 1, 0.0f, 0.0f, 0.0f, 0.0f),
                  (VALUE, v4ColorMax, "_sVector4d", 1, 1.0f, 1.0f, 1.0f, 1.0f), (VALUE, fSize, "f32", 1, 1.0f))

public:
  ~sAuraConfig() override;
};

// One kind of smoke; owns its ranges as sWaysideConfig does.
class sSmokeConfig : public kormelin::Object {
  KORMELIN_CLASS(sSmokeConfig, kormelin::Object)

public:
  sRangeF32* pInitDensityScale;    // density at emission
  sRangeF32* pInitSizeScale;       // variable part of the initial size
  sRangeF32* pInitSizeBias;        // constant part of the initial size
  sRangeF32* pInitMovementScale;   // share of the car's movement in the initial velocity
  sRangeF32* pInitAngleVariation;  // spread of the initial rotation angle
  sRangeU32* pBrightColor;
  sRangeU32* pDarkColor;
  sRangeF32* pExpVelocity;   // expansion speed
  sRangeF32* pDensityScale;  // density factor
  sRangeF32* pAngleRate;     // rotation speed

  KORMELIN_FIELDS((REF, pInitDensityScale, 1), (REF, pInitSizeScale, 1), (REF, pInitSizeBias, 1),
                  (REF, pInitMovementScale, 1), (REF, pInitAngleVariation, 1), (REF, pBrightColor, 1),
                  (REF, pDarkColor, 1), (REF, pExpVelocity, 1), (REF, pDensityScale, 1), (REF, pAngleRate, 1))

public:
  ~sSmokeConfig() override;
  void initialize();
};

// One kind of contact spark; owns its ranges as sWaysideConfig does. The friction and constant
// scalers go to the spark kind as its per-spark parameters of the same meaning.
class sSparkConfig : public kormelin::Object {
  KORMELIN_CLASS(sSparkConfig, kormelin::Object)

public:
  sRangeF32* pInitThickness;
  sRangeF32* pInitMovementScale;  // share of the car's movement
  sRangeVec3* pInitVelocity;      // the random part of the initial velocity
  sRangeU32* pBrightColor;
  sRangeU32* pDarkColor;
  sRangeF32* pFrictionCoefficient;
  sRangeF32* pFrictionScaler;
  sRangeF32* pFrictionDensityScaler;
  sRangeF32* pConstantScaler;
  sRangeF32* pConstantDensityScaler;

  KORMELIN_FIELDS((REF, pInitThickness, 1), (REF, pInitMovementScale, 1), (REF, pInitVelocity, 1),
                  (REF, pBrightColor, 1), (REF, pDarkColor, 1), (REF, pFrictionCoefficient, 1),
                  (REF, pFrictionScaler, 1), (REF, pFrictionDensityScaler, 1), (REF, pConstantScaler, 1),
                  (REF, pConstantDensityScaler, 1))

public:
  ~sSparkConfig() override;
  void initialize();
};

// The root: the four entry lists, and the per-id smoke switches of the running game.
class cConfig : public kormelin::Object {
  KORMELIN_CLASS(cConfig, kormelin::Object)

public:
  enum WAYSIDE_CONFIG_ID : int32_t {
    WAYSIDE_TIRE_DUST = 0,
    WAYSIDE_STONE,
    WAYSIDE_DEAD_LEAF_DAY,
    WAYSIDE_DEAD_LEAF_DAY_HIGH,
    WAYSIDE_DEAD_LEAF_NIGHT,
    WAYSIDE_DEAD_LEAF_NIGHT_HIGH,
    WAYSIDE_GRASS,
    WAYSIDE_GRASS_HIGH,
    WAYSIDE_CONFIG_MAX
  };
  enum SMOKE_CONFIG_ID : int32_t {
    SMOKE_ASPHALT_TIRE = 0,
    SMOKE_ASPHALT_CAR,
    SMOKE_DIRT_TIRE,
    SMOKE_DIRT_CAR,
    SMOKE_SPRAY_TIRE,
    SMOKE_SPRAY_CAR,
    SMOKE_CONFIG_MAX
  };
  enum SPARK_CONFIG_ID : int32_t {
    SPARK_CAR_VS_WALL = 0,
    SPARK_CAR_VS_ROAD,
    SPARK_CAR_VS_CAR,
    SPARK_CAR_BASE_VS_ROAD,
    SPARK_CONFIG_MAX
  };

  // Released in reverse order (_vpSpark first) when the configuration goes.
  kormelin::ObjectVector<sWaysideConfig, true> _vpWayside;
  kormelin::ObjectVector<sAuraConfig, true> _vpAura;
  kormelin::ObjectVector<sSmokeConfig, true> _vpSmoke;
  kormelin::ObjectVector<sSparkConfig, true> _vpSpark;

  KORMELIN_FIELDS((REF_ARRAY, _vpWayside, 1), (REF_ARRAY, _vpAura, 1), (REF_ARRAY, _vpSmoke, 1),
                  (REF_ARRAY, _vpSpark, 1))

public:
  // Not stored: true for every id after initialize and after every load; the developer editor
  // switches them.
  bool _bEnableEmitSmoke[SMOKE_CONFIG_MAX] = {true, true, true, true, true, true};

  ~cConfig() override;

  // Brings every list up to its fixed size (new wayside entries all zero, new aura, smoke and
  // spark entries the defaults of their id), gives a null entry below that size and a null
  // range of such an entry the same values, and switches smoke emission on for every id. The
  // stream's version is not looked at. False only when memory runs out, so that a list is never
  // left shorter than its readers index.
  bool postDeserialize(int version) override;

  // The whole content replaced by the built-in defaults; the configuration itself.
  cConfig* initialize();

  // The entries by id. The ids are not tested: callers pass ids below the fixed counts, which a
  // loaded or initialized configuration always holds.
  sWaysideConfig* getWayside(WAYSIDE_CONFIG_ID id) const { return _vpWayside._pData[id]; }
  sAuraConfig* getAura(CAR_AURA_ID id) const { return _vpAura._pData[id]; }
  sSmokeConfig* getSmoke(SMOKE_CONFIG_ID id) const { return _vpSmoke._pData[id]; }
  sSparkConfig* getSpark(SPARK_CONFIG_ID id) const { return _vpSpark._pData[id]; }
  bool isEnableEmitSmoke(SMOKE_CONFIG_ID id) const { return _bEnableEmitSmoke[id]; }

  // A colour vector (red, green, blue, alpha in 0 to 1) as an ARGB word: each component times
  // 255, truncated toward zero and taken as unsigned, 255 when above 255 (so a negative
  // component also gives 255).
  static uint32_t toARGB(const _sSerial::_sVector4d& color);
};

// The configuration a race's effects run on, from an object file: its root when that is a
// cConfig (repaired as it loads), else, for a file that cannot be read or whose root is of
// another class, a new configuration with the built-in defaults, the file named with why in one
// ERROR line. One reference for the caller; null only when the framework is down or memory runs
// out. Needs the framework running.
cConfig* loadConfig(const char* path);

}  // namespace LibParticle
