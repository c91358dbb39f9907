// The vertex records of the immediate drawing path (_sRender::drawPrimitive and
// drawVerticesUP): packed, one after another in an array; positions and texture coordinates
// are 32-bit floats, the colour one 32-bit colour word 0xAARRGGBB (a _sSerial::_sColor8's
// word: in memory the bytes blue, green, red, alpha), as every vertex colour of the engine.
// The immediate vertex-format words 0x1, 0x9, 0x21, 0x29, 0x61 and 0x69 name them in this
// order.
#pragma once

#include <cstdint>

#pragma pack(push, 1)
struct _sPolyVertexP {
  float x, y, z;
};
struct _sPolyVertexPC {
  float x, y, z;
  uint32_t color;  // 0xAARRGGBB
};
struct _sPolyVertexPT {
  float x, y, z;
  float u, v;
};
struct _sPolyVertexPCT {
  float x, y, z;
  uint32_t color;  // 0xAARRGGBB
  float u, v;
};
struct _sPolyVertexPT2 {
  float x, y, z;
  float u0, v0;
  float u1, v1;
};
struct _sPolyVertexPCT2 {
  float x, y, z;
  uint32_t color;  // 0xAARRGGBB
  float u0, v0;
  float u1, v1;
};
#pragma pack(pop)

static_assert(sizeof(_sPolyVertexP) == 12 && sizeof(_sPolyVertexPC) == 16 && sizeof(_sPolyVertexPT) == 20 &&
              sizeof(_sPolyVertexPCT) == 24 && sizeof(_sPolyVertexPT2) == 28 && sizeof(_sPolyVertexPCT2) == 32);

// The GL calls of the immediate path, through one table so that the tests can record them.
// Every vertex component goes to a generic attribute of the bound program: Mesa does not
// route glColor or glTexCoord to a program's generic inputs, and attribute 0 (the position)
// emits the vertex.
struct _sRenderImmediateGL {
  void (*begin)(uint32_t mode);
  void (*end)();
  void (*vertexAttrib3f)(uint32_t index, float x, float y, float z);
  void (*vertexAttrib2f)(uint32_t index, float u, float v);
  void (*vertexAttrib4Nub)(uint32_t index, uint8_t r, uint8_t g, uint8_t b, uint8_t a);
};
