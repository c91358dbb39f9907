// Fuzzes the reading of scene-schema streams: an input read with the automatic, the binary and
// the image buffer type (a compressed image as its header says) gives a root (with every object of the stream) or nothing. What it gives is
// cloned deep and shallow and released; every texture image's embedded file goes through the
// DDS reader in both layouts; every display list computes its primitive lists' end numbers and
// walks its reference chain, every shape header is prepared (counts, names, UV handlers), every
// skeleton looks its bones up, and every display list's index range goes through the restart
// conversion. No GL context exists: the objects must not need one to be read, prepared,
// copied or destroyed.
#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

#include "engine/database/common/zirn_texture_image.h"
#include "engine/database/opengl/zirn_display_list_gl.h"
#include "engine/database/opengl/zirn_geometry_gl.h"
#include "engine/database/zirn_shapde_header.h"
#include "engine/database/zirn_skeleton.h"
#include "engine/database/zirn_state.h"
#include "engine/scene/zirn_dds.h"
#include "fuzz/kormelin_stream_fuzz.h"
#include "kormelin/ClassObject.h"
#include "kormelin/ObjectDatabase.h"
#include "kormelin/Serializer.h"

namespace {

constexpr size_t kMaxInput = 1 << 20;

void inspect(kormelin::ObjectDatabase* db) {
  if (db == nullptr) return;
  for (int i = 0; i < db->getNumObjects(); ++i) {
    kormelin::Object* object = db->getObject(i);
    if (auto* list = _sSerial::_sDisplayList::dynamicCast(object)) {
      list->initializePrimitiveList();
      (void)list->getIndexBufferObjectID();
      std::vector<uint16_t> out(static_cast<size_t>(list->index._size > 0 ? list->index._size : 0));
      (void)_sSerial::_sDisplayList::convertRestartIndex(
          std::span<const uint16_t>(list->index._pData, out.size()), std::span<uint16_t>(out.data(), out.size() / 2));
      (void)_sSerial::_sDisplayList::convertRestartIndex(std::span<const uint16_t>(list->index._pData, out.size()),
                                                         out);
    }
    if (auto* header = _sSerial::_sShapeHeader::dynamicCast(object)) (void)header->initialize();
    if (const auto* skeleton = _sSerial::_sSkeleton::dynamicCast(object)) {
      (void)skeleton->getBoneByName("");
      (void)skeleton->getBoneByFullName(nullptr);
    }
    if (const auto* state = _sSerial::_sState::dynamicCast(object)) (void)state->getTextureNumber();
    if (const auto* geometry = _sSerial::_sGeometry::dynamicCast(object)) {
      (void)_sSerial::_sGeometry::getVertexElementSize(geometry->vertexDesc);
    }
    const auto* image = _sSerial::_sTextureImage::dynamicCast(object);
    if (image == nullptr) continue;
    zirn::dds::Layout layout;
    zirn::dds::parse(image->getTexFile(), image->getFileSize(), zirn::dds::Mode::kEmbedded, zirn::dds::Options{},
                     &layout);
    zirn::dds::parse(image->getTexFile(), image->getFileSize(), zirn::dds::Mode::kSeparate, zirn::dds::Options{},
                     &layout);
    (void)image->isSeparateImageLoadFinish();
    (void)image->getSeprateImageNextOffset();
  }
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  kormelin_fuzz::start();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size > kMaxInput) return 0;
  const std::vector<uint8_t> bytes(data, data + size);
  for (kormelin::Serializer::BUFFER_TYPE type :
       {kormelin::Serializer::kBUFFER_TYPE_AUTO, kormelin::Serializer::kBUFFER_TYPE_BINARY,
        kormelin::Serializer::kBUFFER_TYPE_IMAGE}) {
    kormelin::Serializer s;
    kormelin::Object* root = s.deserializeFromMemory(bytes.data(), static_cast<unsigned>(bytes.size()), type);
    if (root == nullptr) {
      kormelin_fuzz::cutReferences(s.getDatabase());
      continue;
    }
    inspect(s.getDatabase());
    for (const bool deep : {true, false}) {
      kormelin::Object* copy = kormelin::ClassObject::clone(root, deep);
      if (copy != nullptr) copy->unlink();
    }
    root->unlink();
    kormelin_fuzz::cutReferences(s.getDatabase());
  }
  return 0;
}
