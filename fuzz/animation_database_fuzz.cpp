// Fuzzes the reading of animation files: any bytes as a binary object stream through
// kormelin::Serializer::deserializeFromMemory (the automatic and the binary buffer type), with
// the animation library linked so that every class of its schema can be built. A database root
// has everything evaluated and copied (fuzz/animation_database_fuzz.h), then is released.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "fuzz/animation_database_fuzz.h"
#include "fuzz/kormelin_stream_fuzz.h"
#include "kormelin/Serializer.h"

namespace {
constexpr size_t kMaxInput = 1 << 20;
}

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  kormelin_fuzz::start();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size > kMaxInput) return 0;
  const std::vector<uint8_t> bytes(data, data + size);
  for (kormelin::Serializer::BUFFER_TYPE type :
       {kormelin::Serializer::kBUFFER_TYPE_AUTO, kormelin::Serializer::kBUFFER_TYPE_BINARY}) {
    kormelin::Serializer s;
    kormelin::Object* root = s.deserializeFromMemory(bytes.data(), static_cast<unsigned>(bytes.size()), type);
    if (root != nullptr) {
      volatile double sink = animation_fuzz::exercise(root);
      (void)sink;
      root->unlink();
    }
    kormelin_fuzz::cutReferences(s.getDatabase());
  }
  return 0;
}
