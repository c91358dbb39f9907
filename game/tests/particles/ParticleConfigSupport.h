// The particle configuration tests' fixture and helpers: the object framework for each case, a
// folder for the files a case writes, configurations made and changed, and every stored value
// of a tree listed through its field descriptors, so that two trees compare value by value.
#pragma once

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "game/particles/LibParticle.h"
#include "kormelin/ObjectArrayField.h"
#include "kormelin/ObjectField.h"
#include "kormelin/PrimitiveField.h"
#include "kormelin/Serializer.h"
#include "kormelin/System.h"
#include "platform/tests/TempDir.h"
#include "tools/particlewriter/ParticleConfigWriter.h"

namespace particle_config_test {

using LibParticle::cConfig;
using Bytes = std::vector<uint8_t>;

// Every stored value below o, in stream order: "name=value" for values, "name:null" for a null
// reference, "name[n]" before the n elements of a list.
inline void flatten(const kormelin::Object* o, std::vector<std::string>& out, const std::string& at) {
  if (o == nullptr) {
    out.push_back(at + ":null");
    return;
  }
  for (const kormelin::FieldObject* f = o->_pRTTI->_pFieldList; f != nullptr; f = f->_pNextField) {
    const std::string name = at + "." + f->_pFieldName;
    std::ostringstream v;
    v.precision(9);
    if (const auto* p = kormelin::PrimitiveField<float>::dynamicCast(f)) {
      v << p->get(o);
    } else if (const auto* u = kormelin::PrimitiveField<unsigned long>::dynamicCast(f)) {
      v << std::hex << u->get(o);
    } else if (const auto* v2 = kormelin::PrimitiveField<_sSerial::_sVector2d>::dynamicCast(f)) {
      v << v2->get(o).x << "," << v2->get(o).y;
    } else if (const auto* v3 = kormelin::PrimitiveField<_sSerial::_sVector3d>::dynamicCast(f)) {
      v << v3->get(o).x << "," << v3->get(o).y << "," << v3->get(o).z;
    } else if (const auto* v4 = kormelin::PrimitiveField<_sSerial::_sVector4d>::dynamicCast(f)) {
      v << v4->get(o).x << "," << v4->get(o).y << "," << v4->get(o).z << "," << v4->get(o).w;
    } else if (const auto* r = kormelin::ObjectFieldAbstract::dynamicCast(f)) {
      flatten(r->get(o), out, name);
      continue;
    } else if (const auto* a = kormelin::ObjectArrayFieldAbstract::dynamicCast(f)) {
      const int n = a->getArraySize(o);
      out.push_back(name + "[" + std::to_string(n) + "]");
      for (int i = 0; i < n; ++i) flatten(a->getByIndex(o, i), out, name + "[" + std::to_string(i) + "]");
      continue;
    } else {
      ADD_FAILURE() << "a field of an unknown kind: " << name;
      continue;
    }
    out.push_back(name + "=" + v.str());
  }
}

inline std::vector<std::string> flatten(const kormelin::Object* o) {
  std::vector<std::string> out;
  flatten(o, out, "");
  return out;
}

// The framework for the case, and a folder for its files.
class ConfigWorld : public ::testing::Test {
protected:
  void SetUp() override {
    kormelin::System::initializeSystem(0, nullptr);
    ASSERT_TRUE(folder_.made());
  }
  void TearDown() override {
    for (kormelin::Object* o : held_) o->unlink();
    held_.clear();
    kormelin::System::terminateSystem();
  }

  // Released when the case ends.
  template <class T>
  T* hold(T* o) {
    if (o != nullptr) held_.push_back(o);
    return o;
  }
  template <class T>
  T* create() {
    return hold(static_cast<T*>(T::getClassObject()->_create()));
  }
  cConfig* defaults() { return hold(particlewriter::makeDefaults()); }

  std::string file(const std::string& name) const { return folder_.file(name); }
  // The tree written as file name, its extension choosing the form; the path.
  std::string write(kormelin::Object* root, const std::string& name) {
    kormelin::Serializer writer;
    EXPECT_TRUE(writer.serialize(root, file(name).c_str(), "ParticleConfig", nullptr)) << name;
    return file(name);
  }
  cConfig* load(const std::string& path) { return hold(LibParticle::loadConfig(path.c_str())); }

  vantortest::TempDir folder_{"vantor-particle-config-"};
  std::vector<kormelin::Object*> held_;
};

// A list cut to its first n elements (the others released).
template <class T>
void keepFirst(kormelin::ObjectVector<T, true>& list, int32_t n) {
  kormelin::ObjectVector<T, true> kept;
  kept.setArraySize(n);
  for (int32_t i = 0; i < n; ++i) kept.set(i, list[i]);
  list = kept;
}

}  // namespace particle_config_test
