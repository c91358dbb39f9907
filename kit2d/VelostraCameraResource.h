// The kit's serialisable camera description and the library that owns it. A resource chunk
// of the kit's data whose object is a VelostraCameraResource becomes a kit camera: _cameraID
// picks the scene manager (and with it the scene environment) the camera belongs to, eye,
// target and up set its view, near and far its clip range, _bPerspective its projection, and
// _width and _height the screen it was authored for. _fAspect is kept and streamed but not
// read (the camera takes its aspect from the viewport).
//
// The fields are registered (and so streamed) in this order: _cameraID, _position, _target,
// _upVector, _fFovY, _fAspect, _fNear, _fFar, _width, _height, _bPerspective; in memory
// _bPerspective lies before _width and _height. _width and _height travel as 32-bit words.
#pragma once

#include "engine/math/zirn_vector3d.h"
#include "engine/scene/zirn_value_fields.h"
#include "kormelin/Reflection.h"

namespace velostra_zuvo {

// "velostra_zuvo", version 1002; streams of versions 1000 to 1002 are read.
class Libvelostra_zuvo : public kormelin::SchemaLibrary<Libvelostra_zuvo> {
public:
  static constexpr int kVersion = 1002;

  const char* getLibraryName() const override;
  int getVersion() const override;
  bool testVersion(int version) const override;
  ~Libvelostra_zuvo() override;
};

using Libvelostra_zuvoRegister = kormelin::LibraryRegister<Libvelostra_zuvo>;

class VelostraCameraResource : public kormelin::Object {
  KORMELIN_CLASS(VelostraCameraResource, kormelin::Object)

public:
  unsigned char _cameraID = 0;
  _sSerial::_sVector3d _position = {0.0f, 0.0f, 0.0f};
  _sSerial::_sVector3d _target = {0.0f, 0.0f, 0.0f};
  _sSerial::_sVector3d _upVector = {0.0f, 0.0f, 0.0f};
  float _fFovY = 0.0f;  // degrees, vertical
  float _fAspect = 0.0f;
  float _fNear = 1.0f;
  float _fFar = 1000.0f;
  bool _bPerspective = true;
  unsigned long _width = 0;
  unsigned long _height = 0;

  KORMELIN_FIELDS((VALUE, _cameraID, "kormelin::u8", 1), (VALUE, _position, "_sVector3d", 1),
                  (VALUE, _target, "_sVector3d", 1), (VALUE, _upVector, "_sVector3d", 1),
                  (VALUE, _fFovY, "f32", 1), (VALUE, _fAspect, "f32", 1), (VALUE, _fNear, "f32", 1, 1.0f),
                  (VALUE, _fFar, "f32", 1, 1000.0f), (VALUE, _width, "u32", 1), (VALUE, _height, "u32", 1),
                  (VALUE, _bPerspective, "bool", 1, true))

public:
  ~VelostraCameraResource() override;
};

}  // namespace velostra_zuvo

// The unit's revision banner; nothing reads it.
extern const char __rcsid_VelostraZuvo_Zuvo_VelostraCameraResource[];
