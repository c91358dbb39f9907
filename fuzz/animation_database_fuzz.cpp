// Fuzzes the reading of animation files: any bytes as a binary object stream through
// kormelin::Serializer::deserializeFromMemory (the automatic and the binary buffer type), with
// the animation library linked so that every class of its schema can be built. A database root
// has everything evaluated and copied (fuzz/animation_database_fuzz.h), then is released. A
// stream that reads as a database of the library's classes alone also goes through the
// registry and is played on the trees of the lit square's scene database (tools/mkscenedb's).
#include <cstddef>
#include <cstdint>
#include <vector>

#include "animation/Libpelu.h"
#include "fuzz/animation_database_fuzz.h"
#include "fuzz/kormelin_stream_fuzz.h"
#include "kormelin/Serializer.h"
#include "tools/mkscenedb/SceneDatabaseMaker.h"

namespace {

constexpr size_t kMaxInput = 1 << 20;

_sSerial::_sSceneDatabase* g_pScene = nullptr;

// Only the library's classes, which cannot refer to one another in circles: what the registry
// reads of such a stream is freed by reference counts alone.
bool onlyLibraryObjects(const kormelin::ObjectDatabase* db) {
  if (db == nullptr) return false;
  for (int i = 0; i < db->getNumObjects(); ++i) {
    const kormelin::Object* o = db->getObject(i);
    if (o == nullptr || o->_pRTTI == nullptr || o->_pRTTI->getOwnerLibrary() != pelu::Libpelu::getLibrary()) return false;
  }
  return true;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  kormelin_fuzz::start();
  g_pScene = mkscenedb::makeQuadLit();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size > kMaxInput) return 0;
  const std::vector<uint8_t> bytes(data, data + size);
  bool playable = false;
  for (kormelin::Serializer::BUFFER_TYPE type :
       {kormelin::Serializer::kBUFFER_TYPE_AUTO, kormelin::Serializer::kBUFFER_TYPE_BINARY}) {
    kormelin::Serializer s;
    kormelin::Object* root = s.deserializeFromMemory(bytes.data(), static_cast<unsigned>(bytes.size()), type);
    if (root != nullptr) {
      volatile double sink = animation_fuzz::exercise(root);
      (void)sink;
      if (type == kormelin::Serializer::kBUFFER_TYPE_AUTO) {
        playable = pelu::AnimDatabase::dynamicCast(root) != nullptr && onlyLibraryObjects(s.getDatabase());
      }
      root->unlink();
    }
    kormelin_fuzz::cutReferences(s.getDatabase());
  }
  if (playable) {
    volatile double sink = animation_fuzz::playOnScene(bytes.data(), bytes.size(), g_pScene);
    (void)sink;
  }
  return 0;
}
