// What the object stream fuzz targets share: the framework started once with the test
// schema, diagnoses swallowed, and the release of a database whose objects may refer to one
// another in circles (a stream may ask for that; reference counts alone would never free it).
#pragma once

#include <cstddef>
#include <cstdint>

#include "kormelin/ClassObject.h"
#include "kormelin/FieldObject.h"
#include "kormelin/Object.h"
#include "kormelin/ObjectArrayField.h"
#include "kormelin/ObjectDatabase.h"
#include "kormelin/ObjectField.h"
#include "kormelin/System.h"
#include "platform/Platform.h"

namespace kormelin_fuzz {

inline void quiet(zuvo::ErrorLevel, const char*) {}

inline void start() {
  kormelin::System::initializeSystem(0, nullptr);
  zuvo::Platform::setDiagnosisHandler(quiet);
}

inline void cutReferences(kormelin::ObjectDatabase* db) {
  if (db == nullptr) return;
  for (int i = 0; i < db->getNumObjects(); ++i) {
    kormelin::Object* o = db->getObject(i);
    for (const kormelin::ClassObject* c = o->_pRTTI; c != nullptr; c = c->_pSuperClass) {
      for (const kormelin::FieldObject* f = c->_pFieldList; f != nullptr; f = f->_pNextField) {
        if (auto* of = kormelin::ObjectFieldAbstract::dynamicCast(f)) of->set(o, nullptr);
        if (auto* af = kormelin::ObjectArrayFieldAbstract::dynamicCast(f)) af->setArraySize(o, 0);
      }
    }
  }
}

}  // namespace kormelin_fuzz
