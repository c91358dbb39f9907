// kormelin::ArrayFieldAbstract: the registered base of the value-array field kinds.
#include "kormelin/ArrayField.h"

#include "kormelin/Image.h"
#include "kormelin/String.h"

KORMELIN_DEFINE_CLASS(kormelin, ArrayFieldAbstract, kormelin::Libkormelin)

namespace kormelin {

ArrayFieldAbstract::ArrayFieldAbstract() { cultivateLayer(__pClassObject, this); }

ArrayFieldAbstract::~ArrayFieldAbstract() {
  uncultivateLayer(__pClassObject, this);
  raw_free(_pArgTypeName);  // normally freed by preDestroy already
}

void ArrayFieldAbstract::postCreate() {
  FieldObject::postCreate();
  raw_free(_pArgTypeName);
  _pArgTypeName = nullptr;
}

void ArrayFieldAbstract::preDestroy() {
  raw_free(_pArgTypeName);
  _pArgTypeName = nullptr;
  FieldObject::preDestroy();
}

void ArrayFieldAbstract::setArgTypeName(const char* name) {
  raw_free(_pArgTypeName);
  _pArgTypeName = copyName(shortName(name));
}

// The framework's own kinds.
template class ArrayField<bool>;
template class ArrayFieldClass<bool>;
template class ArrayField<float>;
template class ArrayFieldClass<float>;
template class ArrayField<unsigned char>;
template class ArrayFieldClass<unsigned char>;
template class ArrayField<signed char>;
template class ArrayFieldClass<signed char>;
template class ArrayField<unsigned short>;
template class ArrayFieldClass<unsigned short>;
template class ArrayField<short>;
template class ArrayFieldClass<short>;
template class ArrayField<unsigned int>;
template class ArrayFieldClass<unsigned int>;
template class ArrayField<int>;
template class ArrayFieldClass<int>;
template class ArrayField<unsigned long>;
template class ArrayFieldClass<unsigned long>;
template class ArrayField<long>;
template class ArrayFieldClass<long>;
template class ArrayField<String>;
template class ArrayFieldClass<String>;
template class ArrayField<Image>;
template class ArrayFieldClass<Image>;

}  // namespace kormelin
