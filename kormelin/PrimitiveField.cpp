// kormelin::PrimitiveFieldAbstract: the registered base of the value field kinds.
#include "kormelin/PrimitiveField.h"

#include "kormelin/Image.h"
#include "kormelin/String.h"

KORMELIN_DEFINE_CLASS(kormelin, PrimitiveFieldAbstract, kormelin::Libkormelin)

namespace kormelin {

PrimitiveFieldAbstract::PrimitiveFieldAbstract() { cultivateLayer(__pClassObject, this); }

PrimitiveFieldAbstract::~PrimitiveFieldAbstract() { uncultivateLayer(__pClassObject, this); }

// The framework's own kinds.
template class PrimitiveField<bool>;
template class PrimitiveFieldClass<bool>;
template class PrimitiveField<float>;
template class PrimitiveFieldClass<float>;
template class PrimitiveField<unsigned char>;
template class PrimitiveFieldClass<unsigned char>;
template class PrimitiveField<signed char>;
template class PrimitiveFieldClass<signed char>;
template class PrimitiveField<unsigned short>;
template class PrimitiveFieldClass<unsigned short>;
template class PrimitiveField<short>;
template class PrimitiveFieldClass<short>;
template class PrimitiveField<unsigned int>;
template class PrimitiveFieldClass<unsigned int>;
template class PrimitiveField<int>;
template class PrimitiveFieldClass<int>;
template class PrimitiveField<unsigned long>;
template class PrimitiveFieldClass<unsigned long>;
template class PrimitiveField<long>;
template class PrimitiveFieldClass<long>;
template class PrimitiveField<String>;
template class PrimitiveFieldClass<String>;
template class PrimitiveField<Image>;
template class PrimitiveFieldClass<Image>;

}  // namespace kormelin
