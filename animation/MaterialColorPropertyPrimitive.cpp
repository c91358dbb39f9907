// The compact material-colour record: copies, evaluation, both stored layouts and field kinds.
#include "animation/MaterialColorPropertyPrimitive.h"

#include "kormelin/ObjectDatabase.h"

namespace pelu {

using _sSerial::_sVector3d;

// The base part is default-constructed and the assignment then fills everything, so a new field
// has to be added to operator= to survive either kind of copy.
MaterialColorPropertyPrimitive::MaterialColorPropertyPrimitive(const MaterialColorPropertyPrimitive& other)
    : SceneElementPropertyPrimitive() {
  *this = other;
}

MaterialColorPropertyPrimitive& MaterialColorPropertyPrimitive::operator=(const MaterialColorPropertyPrimitive& other) {
  if (this == &other) return *this;
  // The base assignment carries over the name, flags, index and curve holders. Flags and curves
  // must travel together, because a curve's position is worked out from the flags.
  SceneElementPropertyPrimitive::operator=(other);
  _alpha = other._alpha;
  _diffuseColor = other._diffuseColor;
  _ambientColor = other._ambientColor;
  _specularColor = other._specularColor;
  _constantColor = other._constantColor;
  _emissionColor = other._emissionColor;
  return *this;
}

MaterialColorPropertyPrimitive::~MaterialColorPropertyPrimitive() = default;

void MaterialColorPropertyPrimitive::calcAlpha(float& out, float frame) const {
  float v[AnimCurvePrimitive::kMaxValueCount];
  // v is read only when channelValue returns true; on false it is left uninitialised.
  out = channelValue(kFLAG_ALPHA, frame, v) ? v[0] : _alpha;
}

void MaterialColorPropertyPrimitive::_colorOf(uint16_t bit, const _sVector3d& stored, _sVector3d& out,
                                              float frame) const {
  float v[AnimCurvePrimitive::kMaxValueCount];
  // The choice is made for the whole triple, not per component. channelValue zeroes v first, so a
  // curve that writes only one component gives (v[0], 0, 0) and does not mix in the stored colour.
  out = channelValue(bit, frame, v) ? _sVector3d{v[0], v[1], v[2]} : stored;
}

void MaterialColorPropertyPrimitive::calcDiffuseColor(_sVector3d& out, float frame) const {
  _colorOf(kFLAG_DIFFUSE, _diffuseColor, out, frame);
}

void MaterialColorPropertyPrimitive::calcAmbientColor(_sVector3d& out, float frame) const {
  _colorOf(kFLAG_AMBIENT, _ambientColor, out, frame);
}

void MaterialColorPropertyPrimitive::calcSpecularColor(_sVector3d& out, float frame) const {
  _colorOf(kFLAG_SPECULAR, _specularColor, out, frame);
}

void MaterialColorPropertyPrimitive::calcConstantColor(_sVector3d& out, float frame) const {
  _colorOf(kFLAG_CONSTANT, _constantColor, out, frame);
}

void MaterialColorPropertyPrimitive::calcEmissionColor(_sVector3d& out, float frame) const {
  _colorOf(kFLAG_EMISSION, _emissionColor, out, frame);
}

// The order here is the stored format: operator>> reads the same sequence, so a change on one side
// needs the other side and a new version check.
kormelin::PrimitiveOperator& operator<<(kormelin::PrimitiveOperator& op, const MaterialColorPropertyPrimitive& record) {
  record.writeHead(op);
  record.writeCurveVector(op);
  op << record._alpha << record._diffuseColor << record._ambientColor << record._specularColor << record._constantColor
     << record._emissionColor;
  return op;
}

kormelin::PrimitiveOperator& operator>>(kormelin::PrimitiveOperator& op, MaterialColorPropertyPrimitive& record) {
  record.readHead(op);
  record.readCurveVector(op);
  // After a failed head or curve read the colours keep the values they had before the call.
  if (op.getError() != 0) return op;
  op >> record._alpha >> record._diffuseColor >> record._ambientColor >> record._specularColor;
  // The version the stream recorded for this library (0 when the operator reads outside a
  // database, or the database does not know it: the current layout then).
  const kormelin::ObjectDatabase* db = op.getDatabase();
  const int version = db != nullptr ? db->getLocalLibraryVersion(Libpelu::getLibrary()) : 0;
  // Version 1002 takes this branch, while 1003 and 0 go on to the current layout.
  if (version > 0 && version < MaterialColorPropertyPrimitive::kConstantColorVersion) {
    _sVector3d dropped = {0.0f, 0.0f, 0.0f};
    // The extra triple must still be consumed, or whatever follows in the stream would be read
    // three floats too early.
    op >> dropped;
    // Set explicitly because the record may already hold colours from earlier use.
    record._constantColor = {0.0f, 0.0f, 0.0f};
    record._emissionColor = {0.0f, 0.0f, 0.0f};
    return op;
  }
  op >> record._constantColor >> record._emissionColor;
  return op;
}

}  // namespace pelu

KORMELIN_FIELD_KINDS(pelu::MaterialColorPropertyPrimitive)
