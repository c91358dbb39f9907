// The scenery tests' fixture: the object framework running, objects released at the end, a
// plain renderer (no GL) installed as the singleton so that the tone and the lights can be read
// back, and helpers that write an object to stream bytes and read bytes back.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "game/renderer/Renderer.h"
#include "kormelin/ChunkProcessorBinary.h"
#include "kormelin/ClassObject.h"
#include "kormelin/MemoryStream.h"
#include "kormelin/Object.h"
#include "kormelin/Serializer.h"
#include "kormelin/System.h"

namespace scenerytest {

using Bytes = std::vector<uint8_t>;

class SceneryFixture : public ::testing::Test {
protected:
  void SetUp() override {
    kormelin::System::initializeSystem(0, nullptr);
    renderer_ = new cRenderer();
    cRenderer::_pInstance = renderer_;
  }
  void TearDown() override {
    kormelin::ChunkProcessorBinary::_verifyClass = false;
    for (kormelin::Object* o : owned_) o->unlink();
    owned_.clear();
    cRenderer::_pInstance = nullptr;
    renderer_->pShaderDriverManager = nullptr;
    delete renderer_;
    while (kormelin::System::isRunning()) kormelin::System::terminateSystem();
  }
  template <class T>
  T* keep(T* o) {
    if (o != nullptr) owned_.push_back(o);
    return o;
  }
  template <class T>
  T* make() {
    return keep(static_cast<T*>(T::getClassObject()->_create()));
  }
  // The object stream of root written under a file name whose extension picks the handler.
  static Bytes write(kormelin::Object* root, const char* fileName) {
    kormelin::MemoryStream sink;
    sink.initializeWriteBuffer(0);
    kormelin::Serializer writer;
    if (!writer.serialize(root, fileName, "scenery", &sink)) return {};
    return Bytes(sink.getWriteData(), sink.getWriteData() + sink.getWriteSize());
  }
  kormelin::Object* read(const Bytes& bytes) {
    kormelin::Serializer reader;
    kormelin::Object* root = reader.deserializeFromMemory(bytes.data(), static_cast<unsigned>(bytes.size()),
                                                         kormelin::Serializer::kBUFFER_TYPE_IMAGE);
    return keep(root);
  }
  // The renderer's tone as (contrast, brightness, saturation).
  std::vector<float> tone() const {
    float c = 0, b = 0, s = 0;
    renderer_->getTone(&c, &b, &s);
    return {c, b, s};
  }

  cRenderer* renderer_ = nullptr;
  std::vector<kormelin::Object*> owned_;
};

// Replaces the first occurrence of `from` in the bytes by `to` (same length).
inline Bytes patched(Bytes bytes, const std::string& from, const std::string& to) {
  const std::string s(bytes.begin(), bytes.end());
  const size_t at = s.find(from);
  EXPECT_NE(at, std::string::npos) << from;
  if (at != std::string::npos) std::copy(to.begin(), to.end(), bytes.begin() + static_cast<std::ptrdiff_t>(at));
  return bytes;
}

}  // namespace scenerytest
