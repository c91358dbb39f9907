// Fuzzes the reading of scene database streams: each input is read from memory with the
// automatic and the binary buffer type, with and without the checksum test. Whatever reads
// must hand back a root that its database holds; everything read is released again (objects
// that refer to one another in circles are cut loose first).
#include <cstdint>
#include <cstdlib>

#include "fuzz/kormelin_stream_fuzz.h"
#include "kormelin/ChunkProcessorBinary.h"
#include "kormelin/Serializer.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  kormelin_fuzz::start();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const unsigned n = static_cast<unsigned>(size);
  for (const bool checkCrc : {false, true}) {
    kormelin::ChunkProcessorBinary::_verifyCRC = checkCrc;
    for (kormelin::Serializer::BUFFER_TYPE type :
         {kormelin::Serializer::kBUFFER_TYPE_AUTO, kormelin::Serializer::kBUFFER_TYPE_BINARY}) {
      kormelin::Serializer s;
      kormelin::Object* root = s.deserializeFromMemory(data, n, type);
      if (root != nullptr && s.getDatabase()->getRootObject() != root) std::abort();
      if (root != nullptr) root->unlink();
      kormelin_fuzz::cutReferences(s.getDatabase());
    }
  }
  kormelin::ChunkProcessorBinary::_verifyCRC = false;
  return 0;
}
