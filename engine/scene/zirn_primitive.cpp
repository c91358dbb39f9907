// _sPrimitive: the work buffer, the attribute array and the primitives that reserve in them.
#include "engine/scene/zirn_primitive.h"

#include <cmath>
#include <cstring>
#include <new>

#include "engine/scene/zirn_camera.h"
#include "platform/Platform.h"

// Hands out space in two process-wide buffers, one for packed vertex bytes and one for render
// attributes, by advancing a used count in each. initializeWorkBuffer has to run first: while a
// buffer is null, requests for room in it are refused and the overflow flag is raised. A primitive
// takes vertex room through its constructor or setup, may have its positions transformed in place,
// and copies its attribute with entryAttribute. No piece is freed singly; reset rewinds both
// counts, and from then on earlier pointers refer to room that will be handed out again.
uint32_t _sPrimitive::uVertexMaxSize = 0;
uint32_t _sPrimitive::uAttributeMaxNumber = 0;
uint8_t* _sPrimitive::pVertexBuffer = nullptr;
_sAttribute* _sPrimitive::pAttributeBuffer = nullptr;
uint32_t _sPrimitive::uUsedVertexSize = 0;
uint32_t _sPrimitive::uUsedAttributeNumber = 0;
uint32_t _sPrimitive::uColorCurrent = 0xFFFFFFFFu;
// All zeros until resetCurrentState makes it the identity; a zero matrix would move every position
// to the origin.
_sSerial::_sMatrix34 _sPrimitive::matrixCurrent = {};
bool _sPrimitive::bEnableAlphaBlendCurrent = false;
bool _sPrimitive::bEnablePunchThroughCurrent = false;
uint32_t _sPrimitive::ulThresholdNumberCurrent = 0;
_sSerial::_sTexture* _sPrimitive::pTextureCurrent = nullptr;
_sSceneManager* _sPrimitive::pSceneManagerCurrent = nullptr;
uint16_t _sPrimitive::usSortGroupCurrent = 0;
_sAttribute::BlendModeType _sPrimitive::uBlendModeCurrent = _sAttribute::kBLENDMODE_ALPHA;
bool _sPrimitive::bBufferOverflowIgnore = false;
bool _sPrimitive::bBufferOverflow = false;

namespace {

// Component sizes of the vertex-format bits 0 to 8.
constexpr uint32_t kComponentSize[9] = {12, 12, 0, 4, 4, 8, 8, 8, 8};

}  // namespace

// ---- Statics ----

void _sPrimitive::transformPositions(uint8_t* vertices, uint32_t count, uint32_t stride,
                                     const _sSerial::_sMatrix34& m) {
  // A vertex smaller than a position has none to move: rewriting three floats would reach into
  // the next vertex, and past the reservation at the last one.
  if (vertices == nullptr || stride < kPositionSize) return;
  for (uint32_t i = 0; i < count; ++i, vertices += stride) {
    float p[3];
    std::memcpy(p, vertices, sizeof p);  // the buffer is packed: positions need not be aligned
    // All three results are computed from the old position before anything is written back. Column
    // 3 is the translation: an identity rotation with m[0][3] = 5 takes (1, 2, 3) to (6, 2, 3). A
    // normal later in the vertex is left as it was.
    const float q[3] = {m.m[0][0] * p[0] + m.m[0][1] * p[1] + m.m[0][2] * p[2] + m.m[0][3],
                        m.m[1][0] * p[0] + m.m[1][1] * p[1] + m.m[1][2] * p[2] + m.m[1][3],
                        m.m[2][0] * p[0] + m.m[2][1] * p[1] + m.m[2][2] * p[2] + m.m[2][3]};
    std::memcpy(vertices, q, sizeof q);
  }
}

void _sPrimitive::initializeWorkBuffer(uint32_t vertexBytes, uint32_t attributeNumber) {
  // Releases the buffers of an earlier call, so vertex and attribute pointers taken from them are
  // invalid from here on.
  terminateWorkBuffer();
  if (vertexBytes != 0) pVertexBuffer = static_cast<uint8_t*>(zuvo::Platform::raw_malloc(vertexBytes));
  uVertexMaxSize = pVertexBuffer != nullptr ? vertexBytes : 0;
  // Multiplied in 64 bits because a wrapped 32-bit product would allocate too little for the loop
  // below. A total beyond 32 bits allocates nothing and leaves the maximum at 0.
  const uint64_t attributeBytes = static_cast<uint64_t>(attributeNumber) * sizeof(_sAttribute);
  if (attributeNumber != 0 && attributeBytes <= UINT32_MAX) {
    pAttributeBuffer = static_cast<_sAttribute*>(zuvo::Platform::raw_malloc(static_cast<unsigned>(attributeBytes)));
  }
  uAttributeMaxNumber = pAttributeBuffer != nullptr ? attributeNumber : 0;
  for (uint32_t i = 0; i < uAttributeMaxNumber; ++i) pAttributeBuffer[i].initialize();
  uUsedVertexSize = 0;
  uUsedAttributeNumber = 0;
  bBufferOverflow = false;
  resetCurrentState();
}

void _sPrimitive::terminateWorkBuffer() {
  zuvo::Platform::raw_free(pVertexBuffer);
  zuvo::Platform::raw_free(pAttributeBuffer);
  // Null pointers and zero maxima make later requests fail instead of reaching freed memory.
  pVertexBuffer = nullptr;
  pAttributeBuffer = nullptr;
  uVertexMaxSize = 0;
  uAttributeMaxNumber = 0;
  uUsedVertexSize = 0;
  uUsedAttributeNumber = 0;
}

void _sPrimitive::reset() {
  // With neither buffer present, the overflow flag also stays as it is.
  if (uVertexMaxSize == 0 && uAttributeMaxNumber == 0) return;
  // Only the counts go back; the old bytes stay until overwritten, so packets that use them must
  // be drawn before the next reservations.
  uUsedVertexSize = 0;
  uUsedAttributeNumber = 0;
  bBufferOverflow = false;
}

void _sPrimitive::resetCurrentState() {
  uColorCurrent = 0xFFFFFFFFu;
  matrixCurrent = _sSerial::_sMatrix34::unit;
  bEnableAlphaBlendCurrent = false;
  bEnablePunchThroughCurrent = false;
  pTextureCurrent = nullptr;
  pSceneManagerCurrent = nullptr;
  usSortGroupCurrent = 0;
  uBlendModeCurrent = _sAttribute::kBLENDMODE_ALPHA;
}

uint32_t _sPrimitive::getVertexSize(uint32_t format) {
  uint32_t size = 0;
  for (uint32_t bit = 0; bit < 9; ++bit) {
    // Bits above 8 add nothing. Format 0x2B has bits 0, 1, 3 and 5, giving 12 + 12 + 4 + 8 = 36
    // bytes.
    if ((format & (1u << bit)) != 0) size += kComponentSize[bit];
  }
  return size;
}

uint8_t* _sPrimitive::reserve(uint64_t size) {
  // Refused at the end whatever the switch: nothing may be written past the buffer, and a
  // buffer that was never made has no room at all.
  if (pVertexBuffer == nullptr || static_cast<uint64_t>(uUsedVertexSize) + size > uVertexMaxSize) {
    bBufferOverflow = true;
    return nullptr;
  }
  // Room starts right after the previous reservation, with no alignment padding. With 100 bytes in
  // total and 80 used, a request for 20 fits exactly and one for 21 is refused.
  uint8_t* room = pVertexBuffer + uUsedVertexSize;
  uUsedVertexSize += static_cast<uint32_t>(size);
  return room;
}

_sSerial::_sMatrix34 _sPrimitive::getBillboardMatrix(_sCamera* camera) {
  if (camera == nullptr) return _sSerial::_sMatrix34::unit;
  const float(&r)[3][4] = camera->mtxView.m;
  // Determinant of the 3x3 part of the view matrix; the translation column plays no part.
  const float det = r[0][0] * r[1][1] * r[2][2] + r[0][1] * r[1][2] * r[2][0] + r[1][0] * r[0][2] * r[2][1] -
                    r[0][0] * r[1][2] * r[2][1] - r[0][1] * r[1][0] * r[2][2] - r[1][1] * r[0][2] * r[2][0];
  _sSerial::_sMatrix34 b = _sSerial::_sMatrix34::unit;
  if (std::fabs(det) > _sMath::EPSILON) {
    // Cofactors divided by the determinant, so a view matrix that also scales is inverted
    // correctly. A uniform scale of 2 has determinant 8 and gives 4 / 8 = 0.5 on the diagonal.
    b.m[0][0] = (r[1][1] * r[2][2] - r[1][2] * r[2][1]) / det;
    b.m[0][1] = (r[0][2] * r[2][1] - r[0][1] * r[2][2]) / det;
    b.m[0][2] = (r[0][1] * r[1][2] - r[1][1] * r[0][2]) / det;
    b.m[1][0] = (r[1][2] * r[2][0] - r[1][0] * r[2][2]) / det;
    b.m[1][1] = (r[0][0] * r[2][2] - r[0][2] * r[2][0]) / det;
    b.m[1][2] = (r[1][0] * r[0][2] - r[0][0] * r[1][2]) / det;
    b.m[2][0] = (r[1][0] * r[2][1] - r[1][1] * r[2][0]) / det;
    b.m[2][1] = (r[0][1] * r[2][0] - r[0][0] * r[2][1]) / det;
    b.m[2][2] = (r[0][0] * r[1][1] - r[0][1] * r[1][0]) / det;
  }
  b.m[0][3] = b.m[1][3] = b.m[2][3] = 0.0f;
  return b;
}

// ---- One primitive ----

_sPrimitive::_sPrimitive()
    : pVertexList(nullptr), ulPrimitiveType(static_cast<_sScene::PRIMITIVE_TYPE>(0)), ulVertexNumber(0), ulFlag(0) {
  attribute.initialize();
}

_sPrimitive::_sPrimitive(uint32_t primitiveType, uint32_t format, uint32_t vertexNumber, void* vertices,
                         const _sSerial::_sMatrix34* matrix)
    : pVertexList(nullptr),
      ulPrimitiveType(static_cast<_sScene::PRIMITIVE_TYPE>(primitiveType)),
      ulVertexNumber(vertexNumber),
      ulFlag(0) {
  attribute.initialize();
  attribute.ulVertexFormat = format;
  attribute.updateShader(format);
  const uint32_t stride = getVertexSize(format);
  const uint64_t size = static_cast<uint64_t>(stride) * vertexNumber;
  uint8_t* room = reserve(size);
  // Type, count and format are already set here, so after a refusal the count may be non-zero
  // while the vertex list is null. Callers test the list, not the count.
  if (room == nullptr) return;
  pVertexList = room;
  if (vertices != nullptr && size != 0) std::memcpy(room, vertices, static_cast<size_t>(size));
  // Works on the copy in the work buffer; the caller's array keeps its untransformed positions.
  if (matrix != nullptr && vertexNumber != 0) transformPositions(room, vertexNumber, stride, *matrix);
}

// Releases no vertices: they belong to the shared buffer, so a queued packet can still draw them
// after a primitive on the stack is gone.
_sPrimitive::~_sPrimitive() = default;

bool _sPrimitive::setup(uint32_t primitiveType, uint32_t format, uint32_t vertexNumber) {
  // Reserving comes before any member changes, which is what leaves the primitive intact on
  // failure. A second successful call takes fresh room, and the old room is not regained until
  // reset.
  uint8_t* room = reserve(static_cast<uint64_t>(getVertexSize(format)) * vertexNumber);
  if (room == nullptr) return false;
  pVertexList = room;
  ulPrimitiveType = static_cast<_sScene::PRIMITIVE_TYPE>(primitiveType);
  ulVertexNumber = vertexNumber;
  attribute.ulVertexFormat = format;
  attribute.updateShader(format);
  return true;
}

void _sPrimitive::mulMatrix(const _sSerial::_sMatrix34* matrix) {
  // Each call transforms the stored positions again, so successive matrices accumulate.
  if (matrix == nullptr || pVertexList == nullptr) return;
  transformPositions(static_cast<uint8_t*>(pVertexList), ulVertexNumber, getVertexSize(attribute.ulVertexFormat),
                     *matrix);
}

_sAttribute* _sPrimitive::entryAttribute() {
  if (pAttributeBuffer == nullptr || uUsedAttributeNumber >= uAttributeMaxNumber) {
    bBufferOverflow = true;
    return nullptr;
  }
  // The entry is a copy by value: later changes to this primitive's attribute do not reach it.
  _sAttribute* copy = &pAttributeBuffer[uUsedAttributeNumber++];
  *copy = attribute;
  return copy;
}

bool _sPrimitive::setupFromCurrent(uint32_t primitiveType, uint32_t format, uint32_t vertexNumber) {
  // Must precede the assignments below, which it would otherwise overwrite. It also runs before
  // the reservation, so a false return still leaves the attribute initialised.
  attribute.initialize();
  if (!setup(primitiveType, format, vertexNumber)) return false;
  ulFlag = 0;
  // The current texture and matrix are not applied here; the drawing operations do that themselves
  // after this returns.
  attribute.uColor = uColorCurrent;
  attribute.uBlendMode = uBlendModeCurrent;
  attribute.usSortGroup = usSortGroupCurrent;
  attribute.ulThresholdNumber = ulThresholdNumberCurrent;
  attribute.bEnablePunchThrough = bEnablePunchThroughCurrent;
  attribute.bEnableAlphaBlend = bEnableAlphaBlendCurrent;
  return true;
}
