// The geometry: registration, the vertex buffer's upload and release.
#define GL_GLEXT_PROTOTYPES 1
#include "engine/database/opengl/zirn_geometry_gl.h"
#include "engine/scene/GL/zirn_gl_objects.h"

#include <GL/gl.h>
#include <GL/glext.h>

#include "kormelin/ArrayField.h"

KORMELIN_DEFINE_CLASS(_sSerial, _sGeometry, _sSerial::Lib_sSerial)

namespace _sSerial {

namespace {

// The bytes of one element of a vertex array: its format's record, as the field of its
// streamed member "array" records it.
uint64_t elementSizeOf(const _sVertexArray* array) {
  const kormelin::ClassObject* c = array->_pRTTI;
  if (!kormelin::ClassObject::isUsable(c)) return 0;
  const auto* field = kormelin::ArrayFieldAbstract::dynamicCast(c->getFieldByName("array"));
  if (field == nullptr || field->getPrimitiveSize() <= 0) return 0;
  return static_cast<uint64_t>(field->getPrimitiveSize());
}

}  // namespace

void _sGeometry::postCreate() {
  vertexBufferObjectID = 0;
  flag = 0;
  vertexDeclaration = nullptr;
}

namespace {

// The elements of a vertex in the order they lie in it, with their bytes.
struct Element {
  unsigned long bits;
  uint32_t bytes;
};
constexpr Element kElements[] = {
    {_sGeometry::kDESC_POSITION, 12},
    {_sGeometry::kDESC_NORMAL, 12},
    {_sGeometry::kDESC_NORMAL_PACKED, 8},
    {_sGeometry::kDESC_TANGENT, 16},
    {_sGeometry::kDESC_TANGENT_PACKED, 8},
    {_sGeometry::kDESC_COLOR, 4},
    {_sGeometry::kDESC_UV0, 8},
    {_sGeometry::kDESC_UV1, 8},
    {_sGeometry::kDESC_UV2, 8},
    {_sGeometry::kDESC_UV3, 8},
    {_sGeometry::kDESC_BLEND0, 4},
    {_sGeometry::kDESC_BLEND1, 4},
};

// A blend word is present only with both of its bits.
bool present(unsigned long desc, unsigned long bits) { return (desc & bits) == bits; }

}  // namespace

uint32_t _sGeometry::getVertexElementSize(unsigned long desc) {
  uint32_t bytes = 0;
  for (const Element& e : kElements) {
    if (present(desc, e.bits)) bytes += e.bytes;
  }
  return bytes;
}

uint32_t _sGeometry::getVertexElementOffset(unsigned long desc, unsigned long element) {
  uint32_t offset = 0;
  for (const Element& e : kElements) {
    if (e.bits == element) return offset;
    if (present(desc, e.bits)) offset += e.bytes;
  }
  return offset;
}

bool _sGeometry::initialize() {
  if ((flag & kFLAG_NO_BUFFER) != 0) return true;
  // The buffer is filled with vertexSize bytes read from the array: an array that is missing
  // or holds fewer bytes would have GL read past its block.
  if (vertexArray == nullptr) return false;
  const void* data = vertexArray->getBuffer();
  const uint64_t arrayBytes =
      data == nullptr ? 0 : static_cast<uint64_t>(vertexArray->getVertexNumber()) * elementSizeOf(vertexArray);
  const uint64_t size = static_cast<uint32_t>(vertexSize);
  if (size > arrayBytes) return false;
  // The database runs its set-up again while it is not complete: the earlier buffer goes.
  terminate();
  glGenBuffers(1, &vertexBufferObjectID);
  zirn::gl_object_made(zirn::gl_object::buffer, vertexBufferObjectID);
  glBindBuffer(GL_ARRAY_BUFFER, vertexBufferObjectID);
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(size), data, GL_STATIC_DRAW);
  glBindBuffer(GL_ARRAY_BUFFER, 0);
  return true;
}

bool _sGeometry::initialize(void* data, unsigned long number, unsigned long stride, unsigned long desc) {
  vertexNumber = static_cast<uint32_t>(number);
  strideSize = static_cast<uint32_t>(stride);
  vertexDesc = static_cast<uint32_t>(desc);
  vertexSize = static_cast<uint32_t>(vertexNumber * strideSize);
  terminate();
  glGenBuffers(1, &vertexBufferObjectID);
  zirn::gl_object_made(zirn::gl_object::buffer, vertexBufferObjectID);
  glBindBuffer(GL_ARRAY_BUFFER, vertexBufferObjectID);
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertexSize), data, GL_DYNAMIC_DRAW);
  glBindBuffer(GL_ARRAY_BUFFER, 0);
  return true;
}

void _sGeometry::terminate() {
  if (vertexBufferObjectID == 0) return;
  glDeleteBuffers(1, &vertexBufferObjectID);
  zirn::gl_object_deleted(zirn::gl_object::buffer, vertexBufferObjectID);
  vertexBufferObjectID = 0;
}

void _sGeometry::deleteVertexArray() {
  if (vertexArray == nullptr) return;
  vertexArray->setVertexNumber(0);
}

}  // namespace _sSerial
