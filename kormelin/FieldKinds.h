// Both value field kinds of a type at once: kormelin::PrimitiveField<T> and
// kormelin::ArrayField<T> with their class objects. A subsystem that gives its value types
// field kinds declares the four templates extern beside the type's KORMELIN_FIELD_TYPE and
// compiles them once, in one unit:
//
//   KORMELIN_EXTERN_FIELD_KINDS(_sSerial::_sColor8)   // header
//   KORMELIN_FIELD_KINDS(_sSerial::_sColor8)          // unit
#pragma once

#include "kormelin/ArrayField.h"
#include "kormelin/PrimitiveField.h"

#define KORMELIN_EXTERN_FIELD_KINDS(...)                            \
  extern template class kormelin::PrimitiveField<__VA_ARGS__>;      \
  extern template class kormelin::PrimitiveFieldClass<__VA_ARGS__>; \
  extern template class kormelin::ArrayField<__VA_ARGS__>;          \
  extern template class kormelin::ArrayFieldClass<__VA_ARGS__>;

#define KORMELIN_FIELD_KINDS(...)                            \
  template class kormelin::PrimitiveField<__VA_ARGS__>;      \
  template class kormelin::PrimitiveFieldClass<__VA_ARGS__>; \
  template class kormelin::ArrayField<__VA_ARGS__>;          \
  template class kormelin::ArrayFieldClass<__VA_ARGS__>;
