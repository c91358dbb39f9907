// _sSerial::_sParameter: a named user parameter, a variant with a run-time user ID. Render
// states, textures and bones keep arrays of them; game code finds them by name and reads or
// sets their values.
//
// Stream form: the name (the framework string form), then the value (the variant's form); the
// user ID is not streamed, and reading a parameter sets it to 0. Its field kinds record the
// 32-bit in-memory size, 48 bytes (a framework string of 16 bytes, the variant's 28, the ID).
#pragma once

#include <cstdint>

#include "engine/database/zirn_variant.h"
#include "engine/scene/Lib_sSerial.h"
#include "kormelin/FieldKinds.h"
#include "kormelin/FieldType.h"
#include "kormelin/String.h"

namespace kormelin {
class PrimitiveOperator;
}

namespace _sSerial {

class _sParameter {
public:
  static constexpr int kStorageSize = 48;

  // An empty name, the default variant (an integer 0), user ID 0.
  _sParameter() = default;

  void setName(const char* name) { _name.set(name); }
  const char* getName() const { return _name.getText(); }
  // Copies all four members of the variant.
  void setValue(const _sVariant& value) { _value = value; }
  const _sVariant& getValue() const { return _value; }
  _sVariant& getValue() { return _value; }
  void setUserID(unsigned long id) { _ulUserID = static_cast<uint32_t>(id); }
  unsigned long getUserID() const { return _ulUserID; }

  // Stream read: the name and the whole value replaced, the user ID 0.
  void restore(const kormelin::String& name, const _sVariant& value);

private:
  kormelin::String _name;
  _sVariant _value;
  uint32_t _ulUserID = 0;
};

kormelin::PrimitiveOperator& operator<<(kormelin::PrimitiveOperator& op, const _sParameter& parameter);
kormelin::PrimitiveOperator& operator>>(kormelin::PrimitiveOperator& op, _sParameter& parameter);

}  // namespace _sSerial

KORMELIN_FIELD_TYPE(_sSerial::_sParameter, "_sSerial::_sParameter", _sSerial::_sParameter::kStorageSize,
                    _sSerial::_sParameter::kStorageSize, _sSerial::Lib_sSerial)
KORMELIN_EXTERN_FIELD_KINDS(_sSerial::_sParameter)
