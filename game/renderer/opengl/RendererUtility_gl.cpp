// The renderer utilities that call GL: immediate drawing of lit vertices, vertex-buffer
// writes, the stencil dump and the compressor test.
#include <GL/gl.h>
#include <GL/glext.h>

#include <cstring>
#include <vector>

#include "engine/database/common/zirn_texture_image.h"
#include "engine/database/opengl/zirn_geometry_gl.h"
#include "engine/database/opengl/zirn_texture_gl.h"
#include "engine/scene/GL/zirn_gl_readback.h"
#include "engine/scene/GL/zirn_opengl_helper.h"
#include "engine/scene/opengl/zirn_render_gl.h"
#include "engine/system/System.h"
#include "game/renderer/DDSFile.h"
#include "game/renderer/DXTBlock.h"
#include "game/renderer/Renderer.h"
#include "game/renderer/RendererUtility.h"

namespace {

// Vertex formats drawn here: position and normal, and with a colour word after them.
constexpr uint32_t kFormatPN = 3;
constexpr uint32_t kFormatPNC = 11;
// The generic attributes the programs read the normal and the colour from.
constexpr GLuint kNormalAttribute = 2;
constexpr GLuint kColorAttribute = 3;

GLenum targetOf(const _sSerial::_sTexture* texture) {
  return texture->getGLTarget() != 0 ? texture->getGLTarget() : GL_TEXTURE_2D;
}

}  // namespace

void cRendererUtility::drawVerticesUP(_sScene::PRIMITIVE_TYPE type, uint32_t count, const void* vertices,
                                      uint32_t format) {
  if (format != kFormatPN && format != kFormatPNC) {
    _sRender::drawVerticesUP(type, count, vertices, format);
    return;
  }
  if (vertices == nullptr || count == 0) return;
  const zirn::glh_helper& h = zirn::g_glh_helper;
  // Only the fixed-function inputs alias generic attributes 2 and 3 on some drivers (not on
  // Mesa), so each vertex sends its normal and colour both ways.
  const auto attrib3f = reinterpret_cast<PFNGLVERTEXATTRIB3FPROC>(h.glVertexAttrib3f);
  const auto attrib4Nubv = reinterpret_cast<PFNGLVERTEXATTRIB4NUBVPROC>(h.glVertexAttrib4Nubv);
  glDisable(GL_NORMALIZE);
  glDisable(GL_RESCALE_NORMAL);
  glDisable(GL_AUTO_NORMAL);
  glMatrixMode(GL_MODELVIEW);
  glLoadIdentity();
  const size_t stride = format == kFormatPNC ? 28 : 24;
  const auto* bytes = static_cast<const uint8_t*>(vertices);
  glBegin(_sRender::getNativePrimitiveType(static_cast<uint32_t>(type)));
  for (uint32_t i = 0; i < count; ++i) {
    const uint8_t* v = bytes + i * stride;
    float p[6];
    std::memcpy(p, v, sizeof p);
    glNormal3f(p[3], p[4], p[5]);
    if (attrib3f != nullptr) attrib3f(kNormalAttribute, p[3], p[4], p[5]);
    if (format == kFormatPNC) {
      // The colour word 0xAARRGGBB, as every vertex colour.
      uint32_t c = 0;
      std::memcpy(&c, v + 24, sizeof c);
      const GLubyte rgba[4] = {static_cast<GLubyte>(c >> 16), static_cast<GLubyte>(c >> 8), static_cast<GLubyte>(c),
                               static_cast<GLubyte>(c >> 24)};
      glColor4ub(rgba[0], rgba[1], rgba[2], rgba[3]);
      if (attrib4Nubv != nullptr) attrib4Nubv(kColorAttribute, rgba);
    }
    glVertex3f(p[0], p[1], p[2]);
  }
  glEnd();
}

void cRendererUtility::writeToVBO(const _sSerial::_sGeometry* geometry, const void* data, uint32_t offset,
                                  uint32_t count) {
  const zirn::glh_helper& h = zirn::g_glh_helper;
  if (geometry == nullptr || data == nullptr || h.glBindBuffer == nullptr || h.glBufferSubData == nullptr) return;
  h.glBindBuffer(GL_ARRAY_BUFFER_ARB, geometry->getVertexBufferObjectID());
  h.glBufferSubData(GL_ARRAY_BUFFER_ARB, static_cast<GLintptr>(offset), static_cast<GLsizeiptr>(count), data);
  h.glBindBuffer(GL_ARRAY_BUFFER_ARB, 0);
}

bool cRendererUtility::writeStencilToFile(const _sSerial::_sTexture* texture, const char* path) {
  if (texture == nullptr || texture->getGLTexture() == 0) return false;
  const uint32_t w = texture->width;
  const uint32_t h = texture->height;
  // Read as GL holds the level, on the texture's own target; the record's size is kept.
  zirn::gl_image image;
  zirn::read_texture_level(targetOf(texture), texture->getGLTexture(), 0, GL_DEPTH_STENCIL_NV,
                           GL_UNSIGNED_INT_24_8_NV, 4, image);
  std::vector<uint32_t> depthStencil(static_cast<size_t>(w) * h);
  zirn::copy_overlap(image, 4, depthStencil.data(), w, h);
  std::vector<uint8_t> rgb(static_cast<size_t>(w) * h * 3, 0);
  for (size_t i = 0; i < depthStencil.size(); ++i) {
    if ((depthStencil[i] & 0xFFu) != 0) std::memset(&rgb[i * 3], 255, 3);
  }
  return writeBMPFile(path, rgb.data(), w, h);
}

int32_t cRendererUtility::compressTexture(const _sSerial::_sTexture* texture) {
  if (texture == nullptr || texture->format != _sScene::kTEXTUREFORMAT_RGBA8) return 0;
  const uint32_t w = texture->width;
  const uint32_t h = texture->height;
  if (w == 0 || h == 0 || w % 4 != 0 || h % 4 != 0 || texture->getGLTexture() == 0) return 0;
  // 1. A DXT5 image in memory.
  cDDSFile dds;
  cDDSFile::sSurfaceFormatHeader header;
  cDDSFile::createHeaderDXT(&header, w, h, 5);
  dds.setHeader(header);
  if (!dds.createEmptyImage() || dds.getImageByteCount() != static_cast<uint64_t>(w) * h) return 0;
  // 2. Level 0 as GL returns it, rows bottom first.
  zirn::gl_image image;
  zirn::read_texture_level(targetOf(texture), texture->getGLTexture(), 0, GL_RGBA, GL_UNSIGNED_BYTE, 4, image);
  std::vector<uint32_t> pixels(static_cast<size_t>(w) * h);
  zirn::copy_overlap(image, 4, pixels.data(), w, h);
  // 3. Bands of four rows from the top, blocks from the left.
  const uint32_t start = _sSystem::getTime();
  uint8_t* out = dds.getImage();
  cDXTBlock block;
  for (uint32_t y = 0; y < h; y += 4) {
    for (uint32_t x = 0; x < w; x += 4) {
      block.stream(pixels.data(), x, y, w, h);
      std::memcpy(out, block.compress(), 16);
      out += 16;
    }
  }
  // 4.
  cRenderer::outputDebugString("compress time = %d [ms]", static_cast<int>(_sSystem::getTime() - start));
  // 5. The image as an engine texture, made and dropped again.
  std::vector<uint8_t> file(static_cast<size_t>(dds.getFileSize()));
  if (dds.saveToMemory(file.data())) {
    _sSerial::_sTexture* made = nullptr;
    _sSerial::_sTextureImage* image = nullptr;
    if (_sScene::createTextureFromMemory(file.data(), static_cast<uint32_t>(file.size()), &made, &image)) {
      made->width = static_cast<unsigned short>(w);
      made->height = static_cast<unsigned short>(h);
      made->unlink();
      image->unlink();
    }
  }
  // 6.
  dds.save("test.dds");
  return 0;
}
