// What a geometry's vertex array really holds, for the character code that reads or writes
// vertices through a geometry's counts and stride (blending, the outline refresh): the counts
// come from a file, the bytes are what the array allocated.
#pragma once

#include <cstdint>

#include "engine/database/opengl/zirn_geometry_gl.h"
#include "kormelin/ArrayField.h"

namespace character_geometry {

// The bytes of the array's block: its element count times its format's element size.
inline uint64_t arrayBytes(const _sSerial::_sVertexArray* array) {
  if (array == nullptr || !kormelin::ClassObject::isUsable(array->_pRTTI)) return 0;
  const auto* field = kormelin::ArrayFieldAbstract::dynamicCast(array->_pRTTI->getFieldByName("array"));
  if (field == nullptr || field->getPrimitiveSize() <= 0) return 0;
  return uint64_t{static_cast<uint32_t>(const_cast<_sSerial::_sVertexArray*>(array)->getVertexNumber())} *
         static_cast<uint64_t>(field->getPrimitiveSize());
}

// The geometry's vertex bytes, or null.
inline uint8_t* vertexBytes(const _sSerial::_sGeometry* geometry) {
  if (geometry == nullptr || geometry->vertexArray == nullptr) return nullptr;
  return static_cast<uint8_t*>(geometry->vertexArray->getBuffer());
}

// Whether vertices first .. first + count - 1 of the geometry lie inside both its vertex count
// and its array's block, each of at least minBytes within the stride.
inline bool holds(const _sSerial::_sGeometry* geometry, uint64_t first, uint64_t count, uint32_t minBytes) {
  if (geometry == nullptr || vertexBytes(geometry) == nullptr) return false;
  const uint64_t stride = static_cast<uint32_t>(geometry->strideSize);
  if (stride < minBytes) return false;
  if (count == 0) return true;
  const uint64_t end = first + count;
  if (end > static_cast<uint32_t>(geometry->vertexNumber)) return false;
  return (end - 1) * stride + minBytes <= arrayBytes(geometry->vertexArray);
}

}  // namespace character_geometry
