// _sRender's immediate drawing: vertices straight from memory, component by component, to the
// generic attributes of the bound vertex program.
#include <GL/gl.h>
#include <GL/glext.h>

#include <cstring>

#include "engine/scene/GL/zirn_opengl_helper.h"
#include "engine/scene/opengl/zirn_render_gl.h"
#include "engine/database/opengl/zirn_texture_gl.h"
#include "engine/shader/opengl/zirn_shader_manager_gl.h"
#include "engine/shader/zirn_shader_manager_base.h"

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
      // The colour word 0xAARRGGBB, read as one word.
      if (a.colour >= 0) {
        uint32_t word;
        std::memcpy(&word, c, sizeof word);
        gl.vertexAttrib4Nub(static_cast<uint32_t>(a.colour), static_cast<uint8_t>(word >> 16),
                            static_cast<uint8_t>(word >> 8), static_cast<uint8_t>(word),
                            static_cast<uint8_t>(word >> 24));
      }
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

// ---- drawPrimitive: textures, default shader, then the vertices ----

namespace {

// The program's constants go up when it is made current, the textures' UV constants (set,
// scale, offset) among them: the textures are bound first, so that this draw samples through
// its own sets and not through those of the draw before. A model's shape is drawn in the same
// order (its state's textures, then its shader); the constants go up once, and a shader's
// constant callback still runs after them.
void loadDefaultShader(uint32_t key) {
  _sShaderManagerBase* manager = _sScene::pShaderManager;
  if (manager == nullptr) return;
  // A missing default shader is not an error: drawing goes on with the current program.
  if (_sShader* shader = manager->getShaderByDesc(key)) manager->loadShader(shader);
}

// Unit 0 without a texture: the unit's recorded texture, if any, is disabled.
void unbindUnit0() { _sRender::loadTexture(0, nullptr); }

// Two textures on units 0 and 1 with UV sets 0 and 1, the textures' own sets restored after.
template <bool kColour>
void drawTwoTextures(_sScene::PRIMITIVE_TYPE type, uint32_t count, const void* vertices, _sSerial::_sTexture* first,
                     _sSerial::_sTexture* second) {
  const uint32_t key = kColour ? 0x20402 : 0x20002;
  if (first == nullptr || second == nullptr) {
    // Both are needed; without them the layout still draws, untextured on the missing unit.
    _sRender::loadTexture(0, first);
    _sRender::loadTexture(1, second);
    loadDefaultShader(key);
    drawLayout<kColour, 2>(type, count, vertices);
    return;
  }
  const unsigned char firstSet = first->uvSetIndex;
  const unsigned char secondSet = second->uvSetIndex;
  first->uvSetIndex = 0;
  second->uvSetIndex = 1;
  _sRender::loadTexture(0, first);
  _sRender::loadTexture(1, second);
  loadDefaultShader(key);
  drawLayout<kColour, 2>(type, count, vertices);
  first->uvSetIndex = firstSet;
  second->uvSetIndex = secondSet;
}

}  // namespace

void _sRender::drawPrimitive(_sScene::PRIMITIVE_TYPE type, uint32_t count, const _sPolyVertexP* vertices) {
  loadDefaultShader(0x2);
  unbindUnit0();
  drawLayout<false, 0>(type, count, vertices);
}

void _sRender::drawPrimitive(_sScene::PRIMITIVE_TYPE type, uint32_t count, const _sPolyVertexPC* vertices) {
  loadDefaultShader(0x402);
  unbindUnit0();
  drawLayout<true, 0>(type, count, vertices);
}

void _sRender::drawPrimitive(_sScene::PRIMITIVE_TYPE type, uint32_t count, const _sPolyVertexPT* vertices,
                             const _sSerial::_sTexture* texture) {
  loadTexture(0, texture);
  loadDefaultShader(0x10002);
  drawLayout<false, 1>(type, count, vertices);
}

void _sRender::drawPrimitive(_sScene::PRIMITIVE_TYPE type, uint32_t count, const _sPolyVertexPCT* vertices,
                             const _sSerial::_sTexture* texture) {
  loadTexture(0, texture);
  loadDefaultShader(0x10402);
  drawLayout<true, 1>(type, count, vertices);
}

void _sRender::drawPrimitive(_sScene::PRIMITIVE_TYPE type, uint32_t count, const _sPolyVertexPT2* vertices,
                             _sSerial::_sTexture** textures) {
  drawTwoTextures<false>(type, count, vertices, textures != nullptr ? textures[0] : nullptr,
                         textures != nullptr ? textures[1] : nullptr);
}

void _sRender::drawPrimitive(_sScene::PRIMITIVE_TYPE type, uint32_t count, const _sPolyVertexPCT2* vertices,
                             _sSerial::_sTexture** textures) {
  drawTwoTextures<true>(type, count, vertices, textures != nullptr ? textures[0] : nullptr,
                        textures != nullptr ? textures[1] : nullptr);
}

void _sRender::drawPrimitive(_sScene::PRIMITIVE_TYPE type, uint32_t count, const _sPolyVertexPT2* vertices,
                             _sSerial::_sTexture* first, _sSerial::_sTexture* second) {
  drawTwoTextures<false>(type, count, vertices, first, second);
}

void _sRender::drawPrimitive(_sScene::PRIMITIVE_TYPE type, uint32_t count, const _sPolyVertexPCT2* vertices,
                             _sSerial::_sTexture* first, _sSerial::_sTexture* second) {
  drawTwoTextures<true>(type, count, vertices, first, second);
}
