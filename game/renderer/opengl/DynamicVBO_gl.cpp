// cDynamicVBO's GL side: the buffer-object entry points the engine's extension loader found
// (GL 1.5 or ARB_vertex_buffer_object). Without them no buffer is made.
#include <GL/gl.h>
#include <GL/glext.h>

#include "engine/database/zirn_vertex_array.h"
#include "engine/scene/GL/zirn_gl_objects.h"
#include "engine/scene/GL/zirn_opengl_helper.h"
#include "engine/scene/zirn_primitive.h"
#include "game/util/DynamicVBO.h"

namespace {
const zirn::glh_helper& gl() { return zirn::g_glh_helper; }
// initialize and write need all five entry points; load and destroy test only the one they call.
bool hasBuffers() {
  return gl().glGenBuffers != nullptr && gl().glBindBuffer != nullptr && gl().glBufferData != nullptr &&
         gl().glBufferSubData != nullptr && gl().glDeleteBuffers != nullptr;
}
}  // namespace

cDynamicVBO::~cDynamicVBO() { destroy(); }

// Can be called again, since the old buffer goes first. A null array gives a buffer with capacity
// 0.
void cDynamicVBO::initialize(_sSerial::_sVertexArray* array, unsigned long vertexDesc) {
  destroy();
  if (!hasBuffers()) return;
  GLuint name = 0;
  gl().glGenBuffers(1, &name);
  zirn::gl_object_made(zirn::gl_object::buffer, name);
  ulBuffer = name;
  ulVertexDesc = static_cast<uint32_t>(vertexDesc);
  // Vertices are copied as raw bytes, so the array's layout must match vertexDesc. With a 32-byte
  // stride, 100 vertices take 3200 bytes.
  ulStride = _sPrimitive::getVertexSize(ulVertexDesc);
  const unsigned long count = array != nullptr ? array->getVertexNumber() : 0;
  ulCapacity = static_cast<uint32_t>(count);
  gl().glBindBuffer(GL_ARRAY_BUFFER, name);
  gl().glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(count * ulStride),
                    array != nullptr ? array->getBuffer() : nullptr, GL_DYNAMIC_DRAW);
  // While a buffer is bound, GL reads vertex pointers as offsets into it, so the binding is
  // cleared for client arrays.
  gl().glBindBuffer(GL_ARRAY_BUFFER, 0);
}

bool cDynamicVBO::write(_sSerial::_sVertexArray* array, unsigned long count) {
  if (ulBuffer == 0 || array == nullptr || !hasBuffers()) return false;
  // The smallest of request, array and capacity wins: count 120, array 80 and capacity 100 copy 80
  // vertices.
  unsigned long n = count < array->getVertexNumber() ? count : array->getVertexNumber();
  if (n > ulCapacity) n = ulCapacity;
  gl().glBindBuffer(GL_ARRAY_BUFFER, ulBuffer);
  gl().glBufferSubData(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(n * ulStride), array->getBuffer());
  gl().glBindBuffer(GL_ARRAY_BUFFER, 0);
  return true;
}

// Leaves the buffer bound for the caller's draw; with no buffer made, it binds 0.
void cDynamicVBO::load() {
  if (gl().glBindBuffer != nullptr) gl().glBindBuffer(GL_ARRAY_BUFFER, ulBuffer);
}

// Needs the GL context current. Zeroing the name makes a second call harmless.
void cDynamicVBO::destroy() {
  if (ulBuffer == 0) return;
  GLuint name = ulBuffer;
  if (gl().glDeleteBuffers != nullptr) {
    gl().glDeleteBuffers(1, &name);
    zirn::gl_object_deleted(zirn::gl_object::buffer, name);
  }
  ulBuffer = 0;
  ulCapacity = 0;
}
