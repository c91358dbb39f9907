// Helpers of the object framework's tests: a fixture that runs each test on a freshly started
// framework, and look-ups by name.
#pragma once

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "kormelin/ClassObject.h"
#include "kormelin/FieldObject.h"
#include "kormelin/Object.h"
#include "kormelin/ObjectSystem.h"
#include "kormelin/System.h"

namespace kormelin_test {

// Starts the framework as the program does (flags 0, no configuration) and stops it after
// the test; every test sees a registry built from the queued records alone.
class Framework : public ::testing::Test {
protected:
  void SetUp() override { kormelin::System::initializeSystem(0, nullptr); }
  void TearDown() override {
    while (kormelin::System::isRunning()) kormelin::System::terminateSystem();
  }

  static kormelin::ObjectSystem& system() { return *kormelin::Object::getObjectSystem(); }
  static kormelin::ClassObject* byName(const char* name) { return system().getClassByName(name); }
};

// A new object of the registered class X, made by its class object; the caller owns it.
template <class X>
X* make() {
  return static_cast<X*>(X::getClassObject()->_create());
}

// The names of a class's own fields in list order.
inline std::vector<std::string> fieldNames(const kormelin::ClassObject* c) {
  std::vector<std::string> names;
  for (const kormelin::FieldObject* f = c->_pFieldList; f != nullptr; f = f->_pNextField) {
    names.emplace_back(f->_pFieldName != nullptr ? f->_pFieldName : "(null)");
  }
  return names;
}

// The names of a class's direct subclasses in list order.
inline std::vector<std::string> subclassNames(const kormelin::ClassObject* c) {
  std::vector<std::string> names;
  for (const kormelin::ClassObject* s = c->_pSubClass; s != nullptr; s = s->_pSibling) names.emplace_back(s->_pName);
  return names;
}

inline bool nameIs(const kormelin::ClassObject* c, const char* name) {
  return c != nullptr && c->_pName != nullptr && std::strcmp(c->_pName, name) == 0;
}

}  // namespace kormelin_test
