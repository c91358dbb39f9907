// The immediate-mode primitive builder.
#include "game/util/Primitive.h"

#include <cstring>

#include "engine/scene/zirn_scene_manager.h"

cPrimitive* cPrimitive::pInstance = nullptr;

namespace {

// What doPreparation needs to set up the builder for one type; setVertices takes the vertex size
// from the format.
struct TypeInfo {
  _sScene::PRIMITIVE_TYPE native;
  uint32_t matrixMode;  // 0 camera, 1 screen pixels
  uint32_t format;
};

constexpr uint32_t kFormatP = 0x1;
constexpr uint32_t kFormatPC = 0x9;
constexpr uint32_t kFormatPT = 0x21;

// Indexed by PRIMITIVETYPE, so the rows must keep the order of the enum: type 5, for example,
// gives a triangle strip in screen pixels with kFormatPT.
constexpr TypeInfo kTypes[cPrimitive::kPRIM_TYPE_COUNT] = {
    {_sScene::kPRIMITIVETYPE_LINESTRIP, 0, kFormatP},      {_sScene::kPRIMITIVETYPE_LINESTRIP, 1, kFormatP},
    {_sScene::kPRIMITIVETYPE_TRIANGLESTRIP, 0, kFormatP},  {_sScene::kPRIMITIVETYPE_TRIANGLESTRIP, 1, kFormatP},
    {_sScene::kPRIMITIVETYPE_TRIANGLESTRIP, 0, kFormatPT}, {_sScene::kPRIMITIVETYPE_TRIANGLESTRIP, 1, kFormatPT},
    {_sScene::kPRIMITIVETYPE_TRIANGLESTRIP, 0, kFormatPC},
};

struct VertexP {
  float x, y, z;
};
struct VertexPT {
  float x, y, z, u, v;
};
// The engine's colour element: one colour word 0xAARRGGBB.
struct VertexPC {
  float x, y, z;
  uint32_t color;
};
// Vertices are copied into the work buffer as raw bytes, so the structs must have no padding:
// three floats take 12 bytes, five take 20, and three with a colour word take 16.
static_assert(sizeof(VertexP) == 12 && sizeof(VertexPT) == 20 && sizeof(VertexPC) == 16);

}  // namespace

cPrimitive::cPrimitive() = default;

cPrimitive::~cPrimitive() = default;

void cPrimitive::initialize() {
  delete pInstance;
  pInstance = new cPrimitive;
}

void cPrimitive::terminate() {
  delete pInstance;
  pInstance = nullptr;
}

void cPrimitive::doPreparation(PRIMITIVETYPE type) {
  // Every begin resets the matrix and bMatrix, so setMatrix has to come after it.
  matrixCurrent = _sSerial::_sMatrix34::unit;
  // An unknown type becomes a 3D line, which keeps the kTypes lookup below in range.
  if (type < 0 || type >= kPRIM_TYPE_COUNT) type = kPRIM_LINE_3D;
  ePrimitiveType = type;
  bMatrix = false;
  // The primitive starts at the current end of the shared buffer. Without a buffer both pointers
  // are null, and the appends refuse.
  pVertexList = pVertexBuffer != nullptr ? pVertexBuffer + uUsedVertexSize : nullptr;
  pAppendEnd = static_cast<uint8_t*>(pVertexList);
  ulVertexNumber = 0;
  attribute.initialize();
  const TypeInfo& info = kTypes[type];
  attribute.ulVertexFormat = info.format;
  attribute.updateShader(info.format);
  ulPrimitiveType = info.native;
  attribute.ulMatrixMode = info.matrixMode;
  attribute.ulCullMode = _sScene::kCULLMODE_NONE;
}

void cPrimitive::multMatrix() { mulMatrix(&matrixCurrent); }

void cPrimitive::addToScene(_sSceneManager* sceneManager) {
  if (pVertexList == nullptr) return;
  // The transform has to run before the scene manager takes its copy; it is skipped unless
  // setMatrix was called since begin.
  if (bMatrix) multMatrix();
  if (sceneManager != nullptr) sceneManager->addPrimitive(this);
  // Handed over (or dropped without a manager): a second end adds nothing.
  pVertexList = nullptr;
  pAppendEnd = nullptr;
}

void* cPrimitive::alloc(unsigned long bytes) { return reserve(bytes); }

bool cPrimitive::refuse() {
  bBufferOverflow = true;
  return false;
}

void cPrimitive::begin(PRIMITIVETYPE type) {
  if (pInstance != nullptr) pInstance->doPreparation(type);
}

void cPrimitive::setColor(_sSerial::_sColor8 colour) {
  if (pInstance != nullptr) pInstance->attribute.uColor = colour.ulColor;
}

void cPrimitive::setTexture(_sSerial::_sTexture* texture) {
  if (pInstance != nullptr) pInstance->attribute.pTexture = texture;
}

void cPrimitive::setMatrix(_sSerial::_sMatrix34& matrix) {
  if (pInstance == nullptr) return;
  // matrixCurrent is static, so the flag on the builder is what makes addToScene apply it.
  matrixCurrent = matrix;
  pInstance->bMatrix = true;
}

void cPrimitive::setBlendMode(_sAttribute::BlendModeType mode) {
  if (pInstance != nullptr) pInstance->attribute.uBlendMode = mode;
}

void cPrimitive::enableAlphaBlend(bool on) {
  if (pInstance != nullptr) pInstance->attribute.bEnableAlphaBlend = on;
}

void cPrimitive::enablePunchThrough(bool on, unsigned long reference) {
  if (pInstance == nullptr) return;
  pInstance->attribute.bEnablePunchThrough = on;
  pInstance->attribute.ulThresholdNumber = static_cast<uint32_t>(reference);
}

void cPrimitive::setSortGroup(unsigned short group) {
  if (pInstance != nullptr) pInstance->attribute.usSortGroup = group;
}

void cPrimitive::setDepthBias(signed char bias) {
  if (pInstance != nullptr) pInstance->attribute.scDepthBias = bias;
}

void cPrimitive::setVertex(float x, float y, float z, unsigned long colour) {
  if (pInstance == nullptr) return;
  // unsigned long can be wider than 32 bits; the low 32 are kept as the colour word.
  const VertexPC v = {x, y, z, static_cast<uint32_t>(colour)};
  pInstance->append(&v, sizeof v, 1);
}

void cPrimitive::setVertex(float x, float y, float z, float u, float v) {
  if (pInstance == nullptr) return;
  const VertexPT vertex = {x, y, z, u, v};
  pInstance->append(&vertex, sizeof vertex, 1);
}

uint32_t cPrimitive::appendSome(const void* vertices, uint32_t size, uint64_t count) {
  uint8_t* const end = pVertexBuffer + uUsedVertexSize;
  if (pAppendEnd == nullptr || pAppendEnd != end) {
    refuse();
    return 0;
  }
  // Whole vertices only: with 50 bytes left and 20-byte vertices room is 2, so a count of 5 stores
  // 40 bytes, sets the overflow flag and returns 2.
  const uint64_t room = (uVertexMaxSize - uUsedVertexSize) / size;
  // Compared in 64 bits before narrowing, so a huge count cannot wrap to a small one.
  const uint32_t n = static_cast<uint32_t>(count < room ? count : room);
  const uint32_t bytes = n * size;
  if (bytes != 0) std::memcpy(end, vertices, bytes);
  uUsedVertexSize += bytes;
  ulVertexNumber += n;
  pAppendEnd = end + bytes;
  if (n < count) refuse();
  return n;
}

void cPrimitive::setVertices(const void* vertices, unsigned long count) {
  cPrimitive* p = pInstance;
  if (p == nullptr || vertices == nullptr || count == 0) return;
  // The size follows the type given to the last begin, so data packed for another type would be
  // split at the wrong places.
  p->appendSome(vertices, getVertexSize(kTypes[p->ePrimitiveType].format), count);
}

void cPrimitive::setRectangle(float x0, float y0, float x1, float y1, float z) {
  if (pInstance == nullptr) return;
  // The corners zigzag, so the strip's two triangles share the edge from (x1, y0) to (x0, y1). A
  // single append stores all four or none, where setVertices may store a part.
  const VertexP v[4] = {{x0, y0, z}, {x1, y0, z}, {x0, y1, z}, {x1, y1, z}};
  pInstance->append(v, sizeof v[0], 4);
}

void cPrimitive::setRectanglePT(float x0, float y0, float x1, float y1, float z) {
  if (pInstance == nullptr) return;
  const VertexPT v[4] = {{x0, y0, z, 0, 0}, {x1, y0, z, 1, 0}, {x0, y1, z, 0, 1}, {x1, y1, z, 1, 1}};
  pInstance->append(v, sizeof v[0], 4);
}

void cPrimitive::end(_sSceneManager* sceneManager) {
  if (pInstance != nullptr) pInstance->addToScene(sceneManager);
}

void cPrimitive::drawAxis(_sSerial::_sMatrix34& matrix, float length, _sSceneManager* sceneManager) {
  const struct {
    float x, y, z;
    _sSerial::_sColor8 colour;
  } axes[3] = {{length, 0, 0, _sSerial::_sColor8::red},
               {0, length, 0, _sSerial::_sColor8::green},
               {0, 0, length, _sSerial::_sColor8::blue}};
  // Position vertices carry no colour, so each axis needs a primitive of its own, and the matrix
  // is set again because begin clears it.
  for (const auto& axis : axes) {
    begin(kPRIM_LINE_3D);
    setMatrix(matrix);
    setColor(axis.colour);
    setVertex(0.0f, 0.0f, 0.0f);
    setVertex(axis.x, axis.y, axis.z);
    end(sceneManager);
  }
}
