// _sRender's immediate drawing: vertices straight from memory, component by component, to the
// generic attributes of the bound vertex program.
#include <GL/gl.h>
#include <GL/glext.h>

#include <cstring>

#include "engine/scene/GL/zirn_opengl_helper.h"
#include "engine/scene/opengl/zirn_render_gl.h"
#include "engine/shader/opengl/zirn_shader_manager_gl.h"

namespace {

void sysBegin(uint32_t mode) { glBegin(mode); }
void sysEnd() { glEnd(); }
void sysVertexAttrib3f(uint32_t index, float x, float y, float z) {
  if (auto f = reinterpret_cast<PFNGLVERTEXATTRIB3FPROC>(zirn::g_glh_helper.glVertexAttrib3f)) {
    f(index, x, y, z);
  } else if (index == 0) {
    glVertex3f(x, y, z);
  }
}
void sysVertexAttrib2f(uint32_t index, float u, float v) {
  if (auto f = reinterpret_cast<PFNGLVERTEXATTRIB2FPROC>(zirn::g_glh_helper.glVertexAttrib2f)) f(index, u, v);
}
void sysVertexAttrib4Nub(uint32_t index, uint8_t r, uint8_t g, uint8_t b, uint8_t a) {
  if (auto f = reinterpret_cast<PFNGLVERTEXATTRIB4NUBPROC>(zirn::g_glh_helper.glVertexAttrib4NubARB)) {
    f(index, r, g, b, a);
  }
}

constexpr _sRenderImmediateGL kSystemImmediateGL = {sysBegin, sysEnd, sysVertexAttrib3f, sysVertexAttrib2f,
                                                     sysVertexAttrib4Nub};

// The generic attribute indices of the bound program for colour and texture sets 0 and 1; -1
// for an input the program lacks, or for all of them when no program is bound.
struct AttributeIndex {
  int32_t colour = -1;
  int32_t tex0 = -1;
  int32_t tex1 = -1;
};

AttributeIndex boundIndices() {
  AttributeIndex a;
  if (const _sVertexAttribute* v = _sShaderManager::getVertexAttr()) {
    a.colour = v->entry[_sVertexAttribute::kColor].index;
    a.tex0 = v->entry[_sVertexAttribute::kTexCoord0].index;
    a.tex1 = v->entry[_sVertexAttribute::kTexCoord0 + 1].index;
  }
  return a;
}

// Sends count packed vertices of one layout: colour, texture sets, then the position, which
// emits the vertex. Components are read with memcpy: the records are packed.
template <bool kColour, int kSets>
void sendVertices(const _sRenderImmediateGL& gl, const uint8_t* p, uint32_t count) {
  constexpr uint32_t stride = 12 + (kColour ? 4 : 0) + 8 * kSets;
  const AttributeIndex a = boundIndices();
  for (uint32_t i = 0; i < count; ++i, p += stride) {
    const uint8_t* c = p + 12;
    if constexpr (kColour) {
      if (a.colour >= 0) gl.vertexAttrib4Nub(static_cast<uint32_t>(a.colour), c[0], c[1], c[2], c[3]);
      c += 4;
    }
    if constexpr (kSets >= 1) {
      float uv[4];
      std::memcpy(uv, c, 8 * kSets);
      if (a.tex0 >= 0) gl.vertexAttrib2f(static_cast<uint32_t>(a.tex0), uv[0], uv[1]);
      if constexpr (kSets >= 2) {
        if (a.tex1 >= 0) gl.vertexAttrib2f(static_cast<uint32_t>(a.tex1), uv[2], uv[3]);
      }
    }
    float xyz[3];
    std::memcpy(xyz, p, sizeof xyz);
    gl.vertexAttrib3f(0, xyz[0], xyz[1], xyz[2]);
  }
}

template <bool kColour, int kSets>
void drawLayout(_sScene::PRIMITIVE_TYPE type, uint32_t count, const void* vertices) {
  const uint32_t mode = _sRender::getNativePrimitiveType(static_cast<uint32_t>(type));
  if (mode == 0xFFFFFFFFu) return;  // no GL primitive: begin would only raise an error
  const _sRenderImmediateGL& gl = _sRender::getImmediateGL();
  gl.begin(mode);
  if (vertices != nullptr) sendVertices<kColour, kSets>(gl, static_cast<const uint8_t*>(vertices), count);
  gl.end();
}

}  // namespace

const _sRenderImmediateGL* _sRender::pImmediateGL = &kSystemImmediateGL;

void _sRender::setImmediateGL(const _sRenderImmediateGL* gl) { pImmediateGL = gl != nullptr ? gl : &kSystemImmediateGL; }

void _sRender::drawVerticesUP(_sScene::PRIMITIVE_TYPE type, uint32_t count, const void* vertices, uint32_t format) {
  switch (format) {
    case 0x01: drawLayout<false, 0>(type, count, vertices); break;
    case 0x09: drawLayout<true, 0>(type, count, vertices); break;
    case 0x21: drawLayout<false, 1>(type, count, vertices); break;
    case 0x29: drawLayout<true, 1>(type, count, vertices); break;
    case 0x61: drawLayout<false, 2>(type, count, vertices); break;
    case 0x69: drawLayout<true, 2>(type, count, vertices); break;
    default: break;
  }
}
