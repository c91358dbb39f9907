// cDynamicVBO: a GL vertex buffer object filled from a vertex array and rewritten in place.
// Its GL calls are in game/renderer/opengl/DynamicVBO_gl.cpp; it needs the GL context.
#pragma once

#include <cstdint>

namespace _sSerial {
class _sVertexArray;
}

class cDynamicVBO {
public:
  cDynamicVBO() = default;
  ~cDynamicVBO();
  cDynamicVBO(const cDynamicVBO&) = delete;
  cDynamicVBO& operator=(const cDynamicVBO&) = delete;

  // A new buffer (an old one is deleted) holding every vertex of the array, for dynamic draws.
  void initialize(_sSerial::_sVertexArray* array, unsigned long vertexDesc);
  // Rewrites count vertices at the start of the buffer from the array: no more than the array
  // holds, nor than the buffer was made for. True when a buffer was written.
  bool write(_sSerial::_sVertexArray* array, unsigned long count);
  // Binds the buffer as the current GL array buffer.
  void load();
  void destroy();
  uint32_t getStrideSize() const { return ulStride; }
  uint32_t getVertexDesc() const { return ulVertexDesc; }

  uint32_t ulBuffer = 0;
  uint32_t ulStride = 0;
  uint32_t ulVertexDesc = 0;

private:
  uint32_t ulCapacity = 0;  // vertices the buffer was made for
};
