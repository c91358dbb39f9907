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

// The name goes before the base clean-up, and the cleared pointer keeps the destructor from
// freeing the same block again.
void ArrayFieldAbstract::preDestroy() {
  raw_free(_pArgTypeName);
  _pArgTypeName = nullptr;
  FieldObject::preDestroy();
}

void ArrayFieldAbstract::setArgTypeName(const char* name) {
  // The old name is freed before the new one is copied, so `name` must not point into the text
  // returned by `getArgTypeName`.
  raw_free(_pArgTypeName);
  _pArgTypeName = copyName(shortName(name));
}

// The framework's own kinds.
#define KORMELIN_ARRAY_KINDS_(T) \
  template class ArrayField<T>;  \
  template class ArrayFieldClass<T>;
// Instantiates both templates here for each type in the framework's list.
KORMELIN_FRAMEWORK_FIELD_TYPES(KORMELIN_ARRAY_KINDS_)
#undef KORMELIN_ARRAY_KINDS_

}  // namespace kormelin
