// The shader-configuration schema, library "SerialShaderConfig" (version 1002, reads 1000 to
// 1002, no file extension of its own: the course's file names end in "kbo"): named sets of
// sun, sky, fog, car, character and effect values (cShaderConfig) and the blender of one
// course for one time of day and weather (cShaderConfigBlender), the root of a file, which
// keeps the sets and path-event tracks whose event values name the set that applies where.
//
// The blender makes one current set, by taking a set, blending two by a weight or blending the
// two whose events bracket a path position; the car's shadow and fresnel scales always come
// from the static set. load pushes the current set into the car, course and character shader
// drivers and the renderer's lights; save reads the drivers back into a set.
//
// Stream order: cShaderConfig: sName, fCourseDistanceScale, v3CourseShadowMapLightDirection,
// v3CourseSunDirection, v3CourseSunColor, v3CourseMieColor, v3CourseRayleighColor,
// fCourseWhiteScale, fCarFogScale, v3CarFogColor, v3CarShadowScale, v3CarFresnelScale,
// v4CarSpecularModulator, fCharacterAmbientLightIntensity, fCharacterCameraLightIntensity,
// v3CharacterFresnelColor, fCharacterFresnelScale, fCharacterFresnelBias,
// fCharacterBinarizeDiffuseThreshold, fCharacterBoundaryWidth, v3EffectShadowColor;
// cShaderConfigBlender: _vpConfig (cShaderConfig vector), _vpEvent (cPathEvent vector).
//
// Files are outside data: a set index (argument, static index or event value) or a track index
// that names no element changes nothing, and directions that cannot be normalised get fixed
// fallbacks.
#pragma once

#include <cstdint>

#include "engine/scene/zirn_value_fields.h"
#include "game/scenery/SerialPathEvent.h"
#include "kormelin/FieldKinds.h"
#include "kormelin/FieldType.h"
#include "kormelin/ObjectVector.h"
#include "kormelin/Reflection.h"

class cCarShader;
class cCourseShader;
class cZorletaShader;

namespace SerialShaderConfig {

class LibSerialShaderConfig : public kormelin::SchemaLibrary<LibSerialShaderConfig> {
public:
  static constexpr int kVersion = 1002;
  static constexpr int kOldestVersion = 1000;
  // Streams up to this version stored no sun-visibility scale worth keeping.
  static constexpr int kLastVersionWithoutWhiteScale = 1001;

  const char* getLibraryName() const override;  // "SerialShaderConfig"
  int getVersion() const override;              // 1002
  bool testVersion(int version) const override;  // 1000 to 1002
  ~LibSerialShaderConfig() override;
};

using LibSerialShaderConfigRegister = kormelin::LibraryRegister<LibSerialShaderConfig>;

// One named set of shading values.
class cShaderConfig : public kormelin::Object {
  KORMELIN_CLASS(cShaderConfig, kormelin::Object)

public:
  kormelin::String sName;
  float fCourseDistanceScale;
  _sSerial::_sVector3d v3CourseShadowMapLightDirection;  // renderer light 1; unit length after reading
  _sSerial::_sVector3d v3CourseSunDirection;             // renderer light 0; never normalised
  _sSerial::_sVector3d v3CourseSunColor;
  _sSerial::_sVector3d v3CourseMieColor;
  _sSerial::_sVector3d v3CourseRayleighColor;
  float fCourseWhiteScale;  // the renderer's sun-visibility scale
  float fCarFogScale;
  _sSerial::_sVector3d v3CarFogColor;
  _sSerial::_sVector3d v3CarShadowScale;
  _sSerial::_sVector3d v3CarFresnelScale;
  _sSerial::_sVector4d v4CarSpecularModulator;  // x and y reach the car shader; z and w only stored
  float fCharacterAmbientLightIntensity;
  float fCharacterCameraLightIntensity;
  _sSerial::_sVector3d v3CharacterFresnelColor;
  float fCharacterFresnelScale;
  float fCharacterFresnelBias;
  float fCharacterBinarizeDiffuseThreshold;
  float fCharacterBoundaryWidth;
  _sSerial::_sVector3d v3EffectShadowColor;  // stored and blended, pushed to no driver

  KORMELIN_FIELDS((VALUE, sName, "kormelin::String", 1), (VALUE, fCourseDistanceScale, "f32", 1, 0.0f),
                  (VALUE, v3CourseShadowMapLightDirection, "_sVector3d", 1, 0.0f, 1.0f, 0.0f),
                  (VALUE, v3CourseSunDirection, "_sVector3d", 1, 0.0f, 1.0f, 0.0f),
                  (VALUE, v3CourseSunColor, "_sVector3d", 1, 0.0f, 0.0f, 0.0f),
                  (VALUE, v3CourseMieColor, "_sVector3d", 1, 0.0f, 0.0f, 0.0f),
                  (VALUE, v3CourseRayleighColor, "_sVector3d", 1, 0.0f, 0.0f, 0.0f),
                  (VALUE, fCourseWhiteScale, "f32", 1, 1.0f), (VALUE, fCarFogScale, "f32", 1, 0.0f),
                  (VALUE, v3CarFogColor, "_sVector3d", 1, 0.0f, 0.0f, 0.0f),
                  (VALUE, v3CarShadowScale, "_sVector3d", 1, 0.0f, 0.0f, 0.0f),
                  (VALUE, v3CarFresnelScale, "_sVector3d", 1, 0.0f, 0.0f, 0.0f),
                  (VALUE, v4CarSpecularModulator, "_sVector4d", 1, 0.0f, 0.0f, 0.0f, 0.0f),
                  (VALUE, fCharacterAmbientLightIntensity, "f32", 1, 0.0f),
                  (VALUE, fCharacterCameraLightIntensity, "f32", 1, 0.0f),
                  (VALUE, v3CharacterFresnelColor, "_sVector3d", 1, 0.0f, 0.0f, 0.0f),
                  (VALUE, fCharacterFresnelScale, "f32", 1, 0.0f), (VALUE, fCharacterFresnelBias, "f32", 1, 0.0f),
                  (VALUE, fCharacterBinarizeDiffuseThreshold, "f32", 1, 0.0f),
                  (VALUE, fCharacterBoundaryWidth, "f32", 1, 0.0f),
                  (VALUE, v3EffectShadowColor, "_sVector3d", 1, 0.0f, 0.0f, 0.0f))

public:
  // The specular modulator (0.02, 3.0, 0, 0); the other fields keep their creation defaults.
  void postCreate() override;
  // The correction below, with the stream's library version; never refuses the set.
  bool postDeserialize(int version) override;
  ~cShaderConfig() override;

  // Brings the shadow-map direction to unit length (a non-finite or zero-length one becomes
  // (0, -1, 0)); a version up to 1001 resets the sun-visibility scale to 1.0.
  void correct(int32_t version);
  // The shadow-map direction part of correct alone.
  void correctShadowMapLightDirection();

  // Writes the set into the drivers and, with lights, the renderer's light directions; a
  // driver that is null, or a renderer that is missing, is skipped.
  void load(cCarShader* car, cCourseShader* course, cZorletaShader* character, bool lights) const;
  // Reads the drivers' and the renderer's values back (the same skips).
  void save(cCarShader* car, cCourseShader* course, cZorletaShader* character, bool lights);

  // Every field but the name, the car's shadow and fresnel scales from this set.
  void copyChosenFields(const cShaderConfig& from);
};

// The sets and tracks of one course for one time of day and weather.
class cShaderConfigBlender : public kormelin::Object {
  KORMELIN_CLASS(cShaderConfigBlender, kormelin::Object)

public:
  kormelin::ObjectVector<cShaderConfig, true> _vpConfig;
  kormelin::ObjectVector<SerialPathEvent::cPathEvent, true> _vpEvent;

  KORMELIN_FIELDS((REF_ARRAY, _vpConfig, 1), (REF_ARRAY, _vpEvent, 1))

public:
  static constexpr uint32_t kDefaultConfigCount = 8;
  static constexpr uint32_t kNoConfig = 0xFFFFFFFFu;

  // Empties the vectors, makes a fresh current set, static index 0, looks the drivers up.
  void postCreate() override;
  void preDestroy() override;
  ~cShaderConfigBlender() override;

  // Releases the current set, the tracks and the sets.
  void destroy();
  // Two empty looping tracks of the length, a fresh current set, no sets, static index 0.
  void initialize(float pathIndexMax);
  // The eight default sets "config00" to "config07", an event at 0 of value 4 x i on every
  // track i, set 0 current.
  void createDefaultConfigs();
  // Appends the set, taking over the caller's reference, unless a set of its name exists
  // (then the caller keeps it).
  void addConfig(cShaderConfig* config);

  cShaderConfig* getConfig() { return _pCurrentConfig; }
  const cShaderConfig* getConfig() const { return _pCurrentConfig; }
  // Set n, or null when it is not below the count.
  cShaderConfig* getConfig(uint32_t n) const;
  uint32_t getConfigNumber() const { return _vpConfig._size > 0 ? static_cast<uint32_t>(_vpConfig._size) : 0u; }
  // The first set of that name (null elements skipped), else kNoConfig.
  uint32_t getConfigIndexByName(const char* name) const;
  uint32_t getPathEventNumber() const { return _vpEvent._size > 0 ? static_cast<uint32_t>(_vpEvent._size) : 0u; }
  // Track n, or null when it is not below the count.
  SerialPathEvent::cPathEvent* getPathEvent(uint32_t n) const;
  void setStaticConfigIndex(uint32_t n) { _ulStaticConfigIndex = n; }
  uint32_t getStaticConfigIndex() const { return _ulStaticConfigIndex; }

  // Set n current (with the static set's car scales).
  void update(uint32_t n);
  // Sets a and b blended, w the weight of a (not clamped).
  void update(uint32_t a, uint32_t b, float w);
  // The two sets whose events on track `track` bracket the position, blended by distance.
  void update(uint32_t track, float pathIndex);
  // The current set into the drivers (and, with lights, the renderer's light directions).
  void load(bool lights) const;
  // Direction blend: b at t = 0, a at t = 1, in their plane.
  void slerp(_sSerial::_sVector3d& out, const _sSerial::_sVector3d& a, const _sSerial::_sVector3d& b,
             float t) const;

  cCarShader* getCarShader() const { return _pCarShader; }
  cCourseShader* getCourseShader() const { return _pCourseShader; }
  cZorletaShader* getZorletaShader() const { return _pZorletaShader; }

private:
  void releaseCurrent();
  void createCurrent();
  void lookUpDrivers();
  void copyStaticScales();

  cShaderConfig* _pCurrentConfig = nullptr;  // owned, one reference
  uint32_t _ulStaticConfigIndex = 0;
  cCourseShader* _pCourseShader = nullptr;  // the renderer's
  cCarShader* _pCarShader = nullptr;
  cZorletaShader* _pZorletaShader = nullptr;
};

}  // namespace SerialShaderConfig
