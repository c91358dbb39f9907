// kormelin::PrimitiveFieldAbstract: the registered base of the value field kinds.
#include "kormelin/PrimitiveField.h"

#include "kormelin/Image.h"
#include "kormelin/String.h"

KORMELIN_DEFINE_CLASS(kormelin, PrimitiveFieldAbstract, kormelin::Libkormelin)

namespace kormelin {

PrimitiveFieldAbstract::PrimitiveFieldAbstract() { cultivateLayer(__pClassObject, this); }

PrimitiveFieldAbstract::~PrimitiveFieldAbstract() { uncultivateLayer(__pClassObject, this); }

// The framework's own kinds.
#define KORMELIN_PRIMITIVE_KINDS_(T) \
  template class PrimitiveField<T>;  \
  template class PrimitiveFieldClass<T>;
KORMELIN_FRAMEWORK_FIELD_TYPES(KORMELIN_PRIMITIVE_KINDS_)
#undef KORMELIN_PRIMITIVE_KINDS_

}  // namespace kormelin
