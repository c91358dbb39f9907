// Fuzz target of Serializer::deserializeFromMemory: the input is read with the automatic, the
// binary and the image buffer type (every stored form, through the read chain of
// StreamChain), and once header first; its imports are resolved against a small
// database named "stage" that exports a node as "mesh" and another object as "other".
#include <cstdlib>

#include "fuzz/kormelin_stream_fuzz.h"
#include "kormelin/Serializer.h"
#include "kormelin/tests/StreamSchema.h"

namespace {

kormelin::ObjectDatabase* stage = nullptr;

void release(kormelin::Serializer& s, kormelin::Object* root) {
  if (root != nullptr) root->unlink();
  kormelin_fuzz::cutReferences(s.getDatabase());
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  kormelin_fuzz::start();
  stage = new kormelin::ObjectDatabase;
  stage->setName("stage");
  kormelin::Object* mesh = StreamTest::cNode::getClassObject()->_create();
  kormelin::Object* other = StreamTest::cOther::getClassObject()->_create();
  stage->addObjectOne(mesh);
  stage->addObjectOne(other);
  stage->setExportSymbol(mesh, "mesh");
  stage->setExportSymbol(other, "other");
  mesh->unlink();
  other->unlink();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const unsigned n = static_cast<unsigned>(size);
  for (kormelin::Serializer::BUFFER_TYPE type :
       {kormelin::Serializer::kBUFFER_TYPE_AUTO, kormelin::Serializer::kBUFFER_TYPE_BINARY,
        kormelin::Serializer::kBUFFER_TYPE_IMAGE}) {
    kormelin::Serializer s;
    s.appendReferenceDatabase(stage);
    kormelin::Object* root = s.deserializeFromMemory(data, n, type);
    if (root != nullptr && s.getDatabase()->getRootObject() != root) std::abort();
    if (root != nullptr) {
      kormelin::Object* again = s.resolve();
      if (again != root) std::abort();
      again->unlink();
    }
    release(s, root);
  }
  kormelin::Serializer s;
  s.appendReferenceDatabase(stage);
  const kormelin::ObjectDatabase* header =
      s.deserializeFromMemoryHeaderOnly(data, n, kormelin::Serializer::kBUFFER_TYPE_AUTO);
  kormelin::Object* root = s.deserializeFromMemory(data, n, kormelin::Serializer::kBUFFER_TYPE_AUTO);
  // A header that read is completed in place; after one that failed, the read starts afresh
  // from where the stream stands.
  if (root != nullptr && header != nullptr && s.getDatabase() != header) std::abort();
  release(s, root);
  return 0;
}
