// cPrimitive: immediate drawing for game and tool code (debug axes, outlines, markers, simple
// buttons): begin a primitive of one of seven types, set its colour, texture, blending and
// matrix, append vertices, and end it into a scene manager, which draws it with the frame.
// Vertices go into the engine's shared work buffer of immediate primitives (emptied after each
// frame's drawing); end hands the scene manager a copy, so the one builder (pInstance) is
// reused at once.
//
// Vertices that do not fit the work buffer are dropped: the vertex count stays, and the
// engine's overflow flag is set as a refused reservation sets it.
#pragma once

#include <cstdint>
#include <cstring>

#include "engine/math/zirn_math.h"
#include "engine/scene/zirn_primitive.h"

class cPrimitive : public _sPrimitive {
public:
  enum PRIMITIVETYPE : int32_t {
    kPRIM_LINE_3D = 0,       // line strip, through the camera, positions
    kPRIM_LINE_2D = 1,       // line strip, screen pixels, positions
    kPRIM_POLY_3D = 2,       // triangle strip, through the camera, positions
    kPRIM_POLY_2D = 3,       // triangle strip, screen pixels, positions
    kPRIM_TEX_POLY_3D = 4,   // triangle strip, through the camera, positions and u, v
    kPRIM_TEX_POLY_2D = 5,   // triangle strip, screen pixels, positions and u, v
    kPRIM_COLOR_POLY_3D = 6,  // triangle strip, through the camera, positions and colours
    kPRIM_TYPE_COUNT = 7,
  };

  static cPrimitive* pInstance;

  cPrimitive();
  ~cPrimitive() override;

  // The builder: initialize replaces any existing one, terminate deletes it.
  static void initialize();
  static void terminate();

  // The rest act on pInstance (nothing without one).
  static void begin(PRIMITIVETYPE type);
  static void setColor(_sSerial::_sColor8 colour);
  static void setTexture(_sSerial::_sTexture* texture);
  static void setMatrix(_sSerial::_sMatrix34& matrix);
  static void setBlendMode(_sAttribute::BlendModeType mode);
  static void enableAlphaBlend(bool on);
  static void enablePunchThrough(bool on, unsigned long reference);
  static void setSortGroup(unsigned short group);
  static void setDepthBias(signed char bias);
  // A position vertex (types 0 to 3). Inline: debug drawing and tools append many.
  static void setVertex(float x, float y, float z) {
    cPrimitive* p = pInstance;
    if (p == nullptr) return;
    const uint32_t used = uUsedVertexSize;
    if (p->pAppendEnd == nullptr || p->pAppendEnd != pVertexBuffer + used || uVertexMaxSize - used < 12) {
      refuse();
      return;
    }
    float* v = reinterpret_cast<float*>(pVertexBuffer + used);
    v[0] = x;
    v[1] = y;
    v[2] = z;
    uUsedVertexSize = used + 12;
    p->pAppendEnd = reinterpret_cast<uint8_t*>(v + 3);
    ++p->ulVertexNumber;
  }
  // A position and colour (0xAARRGGBB) vertex (type 6).
  static void setVertex(float x, float y, float z, unsigned long colour);
  // A position and texture-coordinate vertex (types 4 and 5).
  static void setVertex(float x, float y, float z, float u, float v);
  // count vertices of the current type's format, packed as setVertex would store them (12, 20
  // or 16 bytes each), in one step: the same vertices, count and overflow as count setVertex
  // calls (those that fit are appended, the rest dropped with the overflow flag), the used size
  // moved once.
  static void setVertices(const void* vertices, unsigned long count);
  // Four position vertices of a rectangle as a triangle strip (types 2 and 3).
  static void setRectangle(float x0, float y0, float x1, float y1, float z);
  // Four position and texture-coordinate vertices, (0, 0) at (x0, y0), (1, 1) at (x1, y1)
  // (types 4 and 5).
  static void setRectanglePT(float x0, float y0, float x1, float y1, float z);
  static void end(_sSceneManager* sceneManager);
  // The three axes of a frame: x red, y green, z blue, each a line of that length.
  static void drawAxis(_sSerial::_sMatrix34& matrix, float length, _sSceneManager* sceneManager);

  // Instance forms.
  void doPreparation(PRIMITIVETYPE type);
  // Transforms this primitive's positions by matrixCurrent.
  void multMatrix();
  void addToScene(_sSceneManager* sceneManager);
  // bytes at the end of the used work buffer; null (and the overflow flag) without room.
  void* alloc(unsigned long bytes);

  PRIMITIVETYPE ePrimitiveType = kPRIM_LINE_3D;
  bool bMatrix = false;

private:
  // Where the open primitive's next vertex goes: the vertices must follow one another, so an
  // append after someone else's reservation is refused. Null while no primitive is open.
  uint8_t* pAppendEnd = nullptr;

  // Appends count vertices of size bytes each; false (nothing written) when they do not fit
  // or would not follow the primitive's last vertex.
  bool append(const void* vertices, uint32_t size, uint32_t count) {
    uint8_t* const end = pVertexBuffer + uUsedVertexSize;
    const uint32_t bytes = size * count;
    if (pAppendEnd == nullptr || pAppendEnd != end || bytes > uVertexMaxSize - uUsedVertexSize) return refuse();
    std::memcpy(end, vertices, bytes);
    uUsedVertexSize += bytes;
    ulVertexNumber += count;
    pAppendEnd = end + bytes;
    return true;
  }
  // The slow way out: the overflow flag, as a refused reservation sets it.
  static bool refuse();
  // Appends as many of count vertices of size bytes as fit; the number appended.
  uint32_t appendSome(const void* vertices, uint32_t size, uint64_t count);
};
