// pelu::MaterialColorPropertyPrimitive: the compact animation of one material's colours, bound
// to a model's material by name. Flag bits, one per channel in channel order: 0x01 alpha, 0x02
// diffuse, 0x04 ambient, 0x08 specular, 0x10 constant, 0x20 emission. The curve vector holds one
// curve per animated channel, each at the number of animated channels before it; a channel that
// is not animated (or whose curve is missing) takes its stored value.
//
// Stored form: the head (name, flags, index), the curve count (u32) and curves, alpha (f32), the
// diffuse, ambient, specular, constant and emission colours (3 f32 each). Streams of library
// versions below 1003 knew no constant colour: after the specular colour they carry one more
// triple, which is dropped, and their constant and emission colours read as (0, 0, 0).
#pragma once

#include <cstdint>

#include "animation/Libpelu.h"
#include "animation/SceneElementPropertyPrimitive.h"
#include "engine/math/zirn_vector3d.h"
#include "kormelin/FieldKinds.h"
#include "kormelin/FieldType.h"

namespace pelu {

class MaterialColorPropertyPrimitive : public SceneElementPropertyPrimitive {
public:
  enum FLAG : uint16_t {
    kFLAG_ALPHA = 0x01,
    kFLAG_DIFFUSE = 0x02,
    kFLAG_AMBIENT = 0x04,
    kFLAG_SPECULAR = 0x08,
    kFLAG_CONSTANT = 0x10,
    kFLAG_EMISSION = 0x20,
  };
  // The first library version whose streams carry the constant colour.
  static constexpr int kConstantColorVersion = 1003;

  float _alpha = 1.0f;
  _sSerial::_sVector3d _diffuseColor = {0.0f, 0.0f, 0.0f};
  _sSerial::_sVector3d _ambientColor = {0.0f, 0.0f, 0.0f};
  _sSerial::_sVector3d _specularColor = {0.0f, 0.0f, 0.0f};
  _sSerial::_sVector3d _constantColor = {0.0f, 0.0f, 0.0f};
  _sSerial::_sVector3d _emissionColor = {0.0f, 0.0f, 0.0f};

  MaterialColorPropertyPrimitive() = default;
  MaterialColorPropertyPrimitive(const MaterialColorPropertyPrimitive& other);
  // The head with the shared curves, and the stored colours.
  MaterialColorPropertyPrimitive& operator=(const MaterialColorPropertyPrimitive& other);
  ~MaterialColorPropertyPrimitive() override;

  void calcAlpha(float& out, float frame) const;
  void calcDiffuseColor(_sSerial::_sVector3d& out, float frame) const;
  void calcAmbientColor(_sSerial::_sVector3d& out, float frame) const;
  void calcSpecularColor(_sSerial::_sVector3d& out, float frame) const;
  void calcConstantColor(_sSerial::_sVector3d& out, float frame) const;
  void calcEmissionColor(_sSerial::_sVector3d& out, float frame) const;

  MaterialColorPropertyPrimitive& setAlphaAnim(bool on) { return _setFlag(kFLAG_ALPHA, on); }
  MaterialColorPropertyPrimitive& setDiffuseColorAnim(bool on) { return _setFlag(kFLAG_DIFFUSE, on); }
  MaterialColorPropertyPrimitive& setAmbientColorAnim(bool on) { return _setFlag(kFLAG_AMBIENT, on); }
  MaterialColorPropertyPrimitive& setSpecularColorAnim(bool on) { return _setFlag(kFLAG_SPECULAR, on); }
  MaterialColorPropertyPrimitive& setConstantColorAnim(bool on) { return _setFlag(kFLAG_CONSTANT, on); }
  MaterialColorPropertyPrimitive& setEmissionColorAnim(bool on) { return _setFlag(kFLAG_EMISSION, on); }

private:
  MaterialColorPropertyPrimitive& _setFlag(uint16_t bit, bool on) {
    _flags = static_cast<uint16_t>(on ? _flags | bit : _flags & ~bit);
    return *this;
  }
  void _colorOf(uint16_t bit, const _sSerial::_sVector3d& stored, _sSerial::_sVector3d& out, float frame) const;

  friend kormelin::PrimitiveOperator& operator>>(kormelin::PrimitiveOperator& op, MaterialColorPropertyPrimitive& r);
  friend kormelin::PrimitiveOperator& operator<<(kormelin::PrimitiveOperator& op,
                                                 const MaterialColorPropertyPrimitive& r);
};

// Writes the current layout; reads the layout of the stream's recorded library version.
kormelin::PrimitiveOperator& operator<<(kormelin::PrimitiveOperator& op, const MaterialColorPropertyPrimitive& record);
kormelin::PrimitiveOperator& operator>>(kormelin::PrimitiveOperator& op, MaterialColorPropertyPrimitive& record);

}  // namespace pelu

KORMELIN_FIELD_TYPE(pelu::MaterialColorPropertyPrimitive, "pelu::MaterialColorPropertyPrimitive", 0,
                    static_cast<int>(sizeof(pelu::MaterialColorPropertyPrimitive)), pelu::Libpelu)
KORMELIN_EXTERN_FIELD_KINDS(pelu::MaterialColorPropertyPrimitive)
