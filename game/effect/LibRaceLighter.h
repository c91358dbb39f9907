// The race-light configuration schema, library "LibRaceLighter" (version 1000, reads only 1000):
// the shape of the three spot lights the race lighter evaluates at night, one that follows the
// camera and one ahead of each car. One object file whose root is a LibRaceLighter::sConfig,
// "./data/EFFECT/RaceLight.kbo".
//
// Stream order: fCamAngleIn, fCamLengthIn, fCamAngleEx, fCamLengthEx, fCamLuminance,
// fCarAngleIn, fCarLengthIn, fCarAngleEx, fCarLengthEx, fCarLuminance, all "f32" and required.
// Angles are half-angles in degrees (the lighter converts them), lengths in world units: full
// strength inside the inner angle and up to the inner length, none outside the outer angle or
// beyond the outer length.
#pragma once

#include "kormelin/FieldKinds.h"
#include "kormelin/FieldType.h"
#include "kormelin/Reflection.h"

namespace LibRaceLighter {

class LibLibRaceLighter : public kormelin::SchemaLibrary<LibLibRaceLighter> {
public:
  static constexpr int kVersion = 1000;

  const char* getLibraryName() const override;   // "LibRaceLighter"
  int getVersion() const override;               // 1000
  bool testVersion(int version) const override;  // 1000 only
  ~LibLibRaceLighter() override;
};

// The library's registration record; constructed before the class record.
using LibLibRaceLighterRegister = kormelin::LibraryRegister<LibLibRaceLighter>;

class sConfig : public kormelin::Object {
  KORMELIN_CLASS(sConfig, kormelin::Object)

public:
  float fCamAngleIn;
  float fCamLengthIn;
  float fCamAngleEx;
  float fCamLengthEx;
  float fCamLuminance;
  float fCarAngleIn;
  float fCarLengthIn;
  float fCarAngleEx;
  float fCarLengthEx;
  float fCarLuminance;

  KORMELIN_FIELDS((VALUE, fCamAngleIn, "f32", 1, 15.0f), (VALUE, fCamLengthIn, "f32", 1, 500.0f),
                  (VALUE, fCamAngleEx, "f32", 1, 30.0f), (VALUE, fCamLengthEx, "f32", 1, 1000.0f),
                  (VALUE, fCamLuminance, "f32", 1, 0.5f), (VALUE, fCarAngleIn, "f32", 1, 15.0f),
                  (VALUE, fCarLengthIn, "f32", 1, 500.0f), (VALUE, fCarAngleEx, "f32", 1, 30.0f),
                  (VALUE, fCarLengthEx, "f32", 1, 1000.0f), (VALUE, fCarLuminance, "f32", 1, 0.5f))

public:
  void postCreate() override;
  ~sConfig() override;
};

// A configuration with the defaults through the class object (one reference for the caller);
// null while the object framework is down.
sConfig* createDefault();

}  // namespace LibRaceLighter
