// _sPrimitive: an immediate primitive, a small object naming a primitive type, a vertex-format
// word, a vertex count and a render attribute, whose vertices live in one work buffer shared by
// the whole process and emptied once a frame. A primitive is queued on a scene manager
// (_sSceneManager::addPrimitive), which copies its attribute into the per-frame attribute array
// and records a packet; the packet draws the vertices with the copy.
//
// The statics hold the work buffer, the attribute array and the "current" state of the
// one-call drawing operations (drawPrimitive and the billboards), which application code
// assigns directly.
//
// Immediate vertex-format word: position (0x1, 12 bytes, always present and first), normal
// (0x2, 12), nothing (0x4), colour (0x8, a colour word 0xAARRGGBB), a 4-byte value (0x10), texture
// sets 0 to 3 (0x20, 0x40, 0x80, 0x100, 8 bytes each), packed in bit order without gaps.
#pragma once

#include <cstdint>

#include "engine/math/zirn_math.h"
#include "engine/scene/zirn_attribute.h"

class _sCamera;
class _sSceneManager;

namespace _sSerial {
// Billboard inputs: a centre, a width and a height, and in the textured form the left, top,
// right and bottom texture coordinates.
struct _sBillboardVertexP {
  float x, y, z;
  float width, height;
};
struct _sBillboardVertexPT {
  float x, y, z;
  float width, height;
  float u0, v0, u1, v1;
};
static_assert(sizeof(_sBillboardVertexP) == 20 && sizeof(_sBillboardVertexPT) == 36);
}  // namespace _sSerial

class _sPrimitive {
public:
  // ---- Work buffer and attribute array ----
  static uint32_t uVertexMaxSize;
  static uint32_t uAttributeMaxNumber;
  static uint8_t* pVertexBuffer;
  static _sAttribute* pAttributeBuffer;
  static uint32_t uUsedVertexSize;
  static uint32_t uUsedAttributeNumber;
  // ---- Current state of the one-call operations ----
  static uint32_t uColorCurrent;  // 0xAARRGGBB
  static _sSerial::_sMatrix34 matrixCurrent;
  static bool bEnableAlphaBlendCurrent;
  static bool bEnablePunchThroughCurrent;
  static uint32_t ulThresholdNumberCurrent;
  static _sSerial::_sTexture* pTextureCurrent;  // null keeps the attribute's own
  static _sSceneManager* pSceneManagerCurrent;
  static uint16_t usSortGroupCurrent;
  static _sAttribute::BlendModeType uBlendModeCurrent;
  // Reservations that do not fit are always refused (nothing is ever written past either
  // end); the switch is kept for the application, which reads it back.
  static bool bBufferOverflowIgnore;
  static bool bBufferOverflow;  // a reservation or an attribute was refused this frame


  // ---- Statics ----
  // Records both sizes, allocates both buffers (attributes initialised) and resets the current
  // state. An allocation that fails leaves that buffer null and its maximum 0.
  static void initializeWorkBuffer(uint32_t vertexBytes, uint32_t attributeNumber);
  static void terminateWorkBuffer();
  // Empties both buffers for the next frame and clears the overflow flag.
  static void reset();
  // White, identity, blending and test off, no texture, no manager, group 0, preset 0; the
  // threshold is kept.
  static void resetCurrentState();
  static uint32_t getVertexSize(uint32_t format);
  static void setBufferOverflowIgnore(bool on) { bBufferOverflowIgnore = on; }
  static bool getBufferOverflowIgnore() { return bBufferOverflowIgnore; }
  static bool getBufferOverflow() { return bBufferOverflow; }
  static uint32_t getVertexMaxSize() { return uVertexMaxSize; }
  static uint32_t getUsedVertexSize() { return uUsedVertexSize; }
  static uint32_t getAttributeMaxNumber() { return uAttributeMaxNumber; }
  static uint32_t getUsedAttributeNumber() { return uUsedAttributeNumber; }
  // One primitive from the current state, queued on pSceneManagerCurrent (nothing without
  // one). Cull mode none for the camera transform (mode 0), else mode 0.
  static void drawPrimitive(const void* vertices, uint32_t vertexNumber, uint32_t matrixMode, uint32_t primitiveType,
                            uint32_t format);
  // The inverse of the camera's view rotation, translation 0; the identity for a null camera
  // or a singular rotation.
  static _sSerial::_sMatrix34 getBillboardMatrix(_sCamera* camera);
  // Camera-facing rectangles from the current state, two triangles each, seen through the
  // camera attached to pSceneManagerCurrent.
  static void drawPolyBillboard3D(const _sSerial::_sBillboardVertexP* billboards, uint32_t number);
  static void drawPolyTexBillboard3D(const _sSerial::_sBillboardVertexPT* billboards, uint32_t number);
  // Room for size bytes in the work buffer, or null (and the overflow flag) when it does not
  // fit.
  static uint8_t* reserve(uint64_t size);
  // The bytes of a vertex position, the first component of every vertex that has one.
  static constexpr uint32_t kPositionSize = 12;
  // The first three floats of each of count vertices of stride bytes, transformed in place by
  // m; nothing for vertices smaller than a position.
  static void transformPositions(uint8_t* vertices, uint32_t count, uint32_t stride, const _sSerial::_sMatrix34& m);

  // ---- One primitive ----
  _sPrimitive();
  // Type, count, format and default shader; the vertices copied into the work buffer and, with
  // a matrix, their positions transformed. A refused reservation leaves no vertex list.
  _sPrimitive(uint32_t primitiveType, uint32_t format, uint32_t vertexNumber, void* vertices,
              const _sSerial::_sMatrix34* matrix);
  virtual ~_sPrimitive();

  // Reserves room for the vertices (contents undefined, filled through getVertexList); false
  // and nothing changed when it does not fit. The attribute's other settings are kept.
  bool setup(uint32_t primitiveType, uint32_t format, uint32_t vertexNumber);
  // Positions only, in place.
  void mulMatrix(const _sSerial::_sMatrix34* matrix);
  // The attribute's copy in the attribute array, or null (and the overflow flag) when the
  // array is full.
  _sAttribute* entryAttribute();
  // Hands the vertices over to the queued packet: the primitive has none afterwards.
  void terminate() { pVertexList = nullptr; }
  void* getVertexList() const { return pVertexList; }
  uint32_t getVertexNumber() const { return ulVertexNumber; }
  void setFlag(uint32_t flag) { ulFlag = flag; }
  uint32_t getFlag() const { return ulFlag; }

  void* pVertexList;
  _sAttribute attribute;
  _sScene::PRIMITIVE_TYPE ulPrimitiveType;
  uint32_t ulVertexNumber;
  uint32_t ulFlag;

  // The shared steps of the one-call operations: an initialised attribute, the reservation,
  // type, count, format and shader, and the current colour, blending and test, group and
  // preset.
  bool setupFromCurrent(uint32_t primitiveType, uint32_t format, uint32_t vertexNumber);
};
