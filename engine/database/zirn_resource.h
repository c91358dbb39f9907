// _sSerial::_sResource: the base of every named object of a scene database (geometries,
// display lists, primitive lists, textures, texture images, states, shapes, shape headers,
// skeletons, bones, the database itself and the scene-graph nodes). It adds a short name and a
// full name, both streamed, neither required; the database's look-ups compare them, an empty
// one reading as "".
//
// Every _sSerial class follows its pattern: KORMELIN_CLASS in the body, the streamed members
// in KORMELIN_FIELDS in stream order, KORMELIN_DEFINE_CLASS(_sSerial, X, _sSerial::Lib_sSerial)
// in its unit. That gives the class object _sSerial::XClass ("_sSerial::X"), the registrar
// _sSerial::XRegister with its one record _sSerial::__gXRegister, and per member the field
// class X::<member>Field with its field class object, named "_sSerial::<member>Field" whatever
// the owning class (the object system keeps the first of equal names).
#pragma once

#include "engine/scene/Lib_sSerial.h"
#include "kormelin/Reflection.h"

namespace _sSerial {

class _sResource : public kormelin::Object {
  KORMELIN_CLASS(_sResource, kormelin::Object)

public:
  kormelin::String name;
  kormelin::String fullName;

  KORMELIN_FIELDS((VALUE, name, "kormelin::String", 0), (VALUE, fullName, "kormelin::String", 0))

public:
  const char* getName() const { return name.getText(); }
  const char* getFullName() const { return fullName.getText(); }
  void setName(const char* text) { name.set(text); }
  void setFullName(const char* text) { fullName.set(text); }
};

}  // namespace _sSerial
