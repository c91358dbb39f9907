// _sSerial::_sGeometry: the vertices of a scene database, one interleaved vertex array of one
// format with its layout bits, counts and sizes, uploaded into a GL vertex buffer by
// initialize() and released by terminate(). Display lists point at the geometry their indices
// address; the renderer binds vertexBufferObjectID and lays the attributes out from vertexDesc
// (or from vertexDeclaration, which game code that builds its own layout sets).
//
// Layout bits of vertexDesc: the present elements follow each other in this order from byte 0,
// strideSize apart:
//
//   0x0001 position        3 floats      12      0x0020 uv set 0   2 floats   8
//   0x0002 normal          3 floats      12      0x0040 uv set 1   2 floats   8
//   0x2000 normal, packed  4 x s16 norm   8      0x0080 uv set 2   2 floats   8
//   0x0004 tangent         4 floats      16      0x0100 uv set 3   2 floats   8
//   0x4000 tangent, packed 4 x s16 norm   8      0x0600 blend 0    4 x u8     4 (both bits)
//   0x0008 colour          4 x u8 norm    4      0x1800 blend 1    4 x u8     4 (both bits)
//
// The colour is one colour word 0xAARRGGBB (in memory blue, green, red, alpha).
//
// The GL side runs on the main thread; the destructor makes no GL call (terminate first).
#pragma once

#include <cstdint>

#include "engine/database/zirn_resource.h"
#include "engine/database/zirn_vertex_array.h"

class _sVertexDeclaration;

namespace _sSerial {

class _sGeometry : public _sResource {
  KORMELIN_CLASS(_sGeometry, _sResource)

public:
  // Bits of vertexDesc.
  enum : uint32_t {
    kDESC_POSITION = 0x0001,
    kDESC_NORMAL = 0x0002,
    kDESC_TANGENT = 0x0004,
    kDESC_COLOR = 0x0008,
    kDESC_UV0 = 0x0020,
    kDESC_UV1 = 0x0040,
    kDESC_UV2 = 0x0080,
    kDESC_UV3 = 0x0100,
    kDESC_BLEND0 = 0x0600,  // both bits
    kDESC_BLEND1 = 0x1800,  // both bits
    kDESC_NORMAL_PACKED = 0x2000,
    kDESC_TANGENT_PACKED = 0x4000,
  };
  // Bit of flag: no GL vertex buffer.
  static constexpr unsigned char kFLAG_NO_BUFFER = 0x04;

  // In declaration order; the stream order is that of the field list, flag last.
  unsigned long vertexDesc = 0;
  unsigned long vertexNumber = 0;
  unsigned long vertexSize = 0;  // bytes of all vertex data: the size of the GL buffer
  unsigned long strideSize = 0;
  unsigned char flag = 0;
  _sVertexArray* vertexArray = nullptr;
  _sVertexArray* userVertexArray = nullptr;  // carried along, read by nothing here
  unsigned long userVertexArrayElementNumber = 0;

  KORMELIN_FIELDS((VALUE, vertexDesc, "u32", 0), (VALUE, vertexNumber, "u32", 0), (VALUE, vertexSize, "u32", 0),
                  (VALUE, strideSize, "u32", 0), (REF, vertexArray, 0), (REF, userVertexArray, 0),
                  (VALUE, userVertexArrayElementNumber, "u32", 0), (VALUE, flag, "u8", 0))

public:
  // Run-time members, not stored and not copied.
  _sVertexDeclaration* vertexDeclaration = nullptr;
  unsigned int vertexBufferObjectID = 0;

  // No buffer, flag 0, no declaration. Runs before a stream fills the members.
  void postCreate() override;

  // The static vertex buffer of vertexSize bytes from the vertex array. True without a buffer
  // under flag 0x04; false without a buffer when there is no vertex array or vertexSize is
  // more than the array holds. A buffer made by an earlier call is deleted first.
  bool initialize();
  // Sets the counts and vertexDesc, vertexSize = vertexNumber x strideSize, and makes a
  // dynamic buffer of that size from data (null: contents left undefined). The vertex array
  // and flag play no part. A buffer made by an earlier call is deleted first.
  bool initialize(void* data, unsigned long vertexNumber, unsigned long strideSize, unsigned long vertexDesc);
  // Deletes the buffer, if any.
  void terminate();
  // Frees the CPU copy of the vertices (the vertex array's count becomes 0); the buffer and
  // userVertexArray stay.
  void deleteVertexArray();

  // Bytes of the elements that desc names, as they lie in one vertex.
  static uint32_t getVertexElementSize(unsigned long desc);
  // Where an element (one of the kDESC_ values) begins in a vertex of layout desc: the bytes
  // of the present elements before it.
  static uint32_t getVertexElementOffset(unsigned long desc, unsigned long element);

  unsigned int getVertexBufferObjectID() const { return vertexBufferObjectID; }
};

}  // namespace _sSerial
