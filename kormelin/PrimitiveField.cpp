// kormelin::PrimitiveFieldAbstract: the registered base of the value field kinds.
#include "kormelin/PrimitiveField.h"

KORMELIN_DEFINE_CLASS(kormelin, PrimitiveFieldAbstract, kormelin::Libkormelin)

namespace kormelin {

PrimitiveFieldAbstract::PrimitiveFieldAbstract() { cultivateLayer(__pClassObject, this); }

PrimitiveFieldAbstract::~PrimitiveFieldAbstract() { uncultivateLayer(__pClassObject, this); }

}  // namespace kormelin
