// The user parameter, its stream form and its field kinds.
#include "engine/database/zirn_parameter.h"

#include "kormelin/PrimitiveOperator.h"

namespace _sSerial {

// Rebuilds a parameter from its streamed name and value; the user ID is not part of the stream, so
// restore resets it to 0.
void _sParameter::restore(const kormelin::String& name, const _sVariant& value) {
  _name = name;
  _value = value;
  _ulUserID = 0;
}

kormelin::PrimitiveOperator& operator<<(kormelin::PrimitiveOperator& op, const _sParameter& parameter) {
  const kormelin::String name(parameter.getName());
  return op << name << parameter.getValue();
}

kormelin::PrimitiveOperator& operator>>(kormelin::PrimitiveOperator& op, _sParameter& parameter) {
  kormelin::String name;
  _sVariant value;
  // The order must match operator<<, name then value; the parameter changes once both have been
  // extracted.
  op >> name >> value;
  parameter.restore(name, value);
  return op;
}

}  // namespace _sSerial

KORMELIN_FIELD_KINDS(_sSerial::_sParameter)
