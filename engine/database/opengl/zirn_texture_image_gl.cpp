// The texture image's GL side: the texture from an embedded file, the empty texture of a
// separate image and the uploads of its pieces, the texture pool parameter, and release.
#include <GL/gl.h>
#include <GL/glext.h>

#include "engine/database/common/zirn_Scene_database.h"
#include "engine/database/common/zirn_texture_image.h"
#include "engine/scene/GL/zirn_gl_objects.h"
#include "engine/scene/GL/zirn_opengl_helper.h"
#include "engine/scene/GL/zirn_opengl_util_tex.h"
#include "engine/scene/opengl/zirn_render_gl.h"
#include "engine/scene/zirn_dds.h"

namespace _sSerial {

namespace {

// Binds texture on unit 0 through the renderer's record; a texture of 0 disables the unit.
void bindOnUnit0(GLenum target, GLuint texture) { _sRender::bindTexture(0, target, texture); }

// Every unit that records a texture is disabled and records none.
void releaseAllUnits() {
  for (int32_t unit = 0; unit < _sRender::kTextureUnits; ++unit) _sRender::bindTexture(unit, GL_TEXTURE_2D, 0);
}

}  // namespace

void _sTextureImage::_applyTexturePool() const {
  const uint32_t pool = _sSceneDatabase::poolModeTexture;
  if (pool == 0 || !zirn::g_glh_helper.is_volatile_texture) return;
  glTexParameteri(glTarget, pool, 1);
}

bool _sTextureImage::createFromMemory(void* bytes, unsigned long size) {
  int levels = 0;
  const uint32_t bounded = size > UINT32_MAX ? UINT32_MAX : static_cast<uint32_t>(size);
  zirn::sGetGLU()->createTextureFromMem(bytes, bounded, 0, 0, glTarget, glTexture, levels);
  maxMipmapLevel = static_cast<unsigned char>(levels);
  cubemap = glTarget == GL_TEXTURE_CUBE_MAP;
  _applyTexturePool();
  return true;
}

void _sTextureImage::terminate(bool freeFile) {
  if (glTexture != 0) {
    const GLuint name = glTexture;
    glDeleteTextures(1, &name);
    zirn::gl_object_deleted(zirn::gl_object::texture, name);
    glTexture = 0;
  }
  if (freeFile) file.destroy();
  initialized = false;
}

bool _sTextureImage::createEmptyImage(void* header) {
  if (header == nullptr) return false;
  // The header must describe an image the GL utility takes, and its levels must lie within
  // the bytes the image brings: taking more would take the next image's.
  zirn::dds::Layout layout;
  if (!zirn::dds::parse(header, zirn::dds::kHeaderSize, zirn::dds::Mode::kSeparate, zirn::dds::Options{}, &layout)) {
    return false;
  }
  if (layout.end > separateImageSize) return false;
  zirn::sGetGLU()->createEmptyTextureFromMem(header, glTarget, glTexture, sizeUnit, mipmapCount, width, height,
                                            compressed, glFormat, glType);
  if (sizeUnit == 0 || mipmapCount == 0) {
    // The driver could not take it (a side above its limit).
    terminate(false);
    mipmapCount = 1;
    return false;
  }
  cubemap = glTarget == GL_TEXTURE_CUBE_MAP;
  _applyTexturePool();
  return true;
}

long _sTextureImage::copySeparateSubImage(void* data, unsigned long length) {
  unsigned long w = 0;
  unsigned long h = 0;
  unsigned long size = 0;
  calcSeparateImageLODSize(&w, &h, &size);
  bindOnUnit0(glTarget, glTexture);
  const GLenum target = cubemap ? GL_TEXTURE_CUBE_MAP_POSITIVE_X + static_cast<GLenum>(loadFace) : glTarget;
  const auto level = static_cast<GLint>(loadLevel);
  const auto* bytes = static_cast<const unsigned char*>(data);
  uint64_t uploaded = 0;
  // Rows of texels of this level are packed.
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);

  if (compressed) {
    if (w <= 3 || h <= 3) return 0;
    // Rows of blocks: a side that is not a multiple of 4 ends in a partial block.
    const uint64_t perRow = (static_cast<uint64_t>(w) + 3) / 4;
    const uint64_t rowsInLevel = (static_cast<uint64_t>(h) + 3) / 4;
    const uint64_t unit = sizeUnit;
    uint64_t block = levelLoadedSize / unit;
    while (uploaded < length) {
      const uint64_t x = block % perRow;
      const uint64_t y = block / perRow;
      const uint64_t remaining = length - uploaded;
      uint64_t count = 0;
      uint64_t rows = 0;
      if (x != 0) {
        count = perRow - x;
        if (remaining / unit < count) count = remaining / unit;
        rows = 1;
      } else if (remaining < perRow * unit) {
        count = remaining / unit;
        rows = 1;
      } else {
        count = perRow;
        rows = remaining / (perRow * unit);
      }
      if (rows > rowsInLevel - y) rows = rowsInLevel - y;
      if (count == 0 || rows == 0) return static_cast<long>(uploaded);
      // The last block of a row or column reaches only to the level's edge.
      const uint64_t px = 4 * x;
      const uint64_t py = 4 * y;
      const uint64_t pw = 4 * count < w - px ? 4 * count : w - px;
      const uint64_t ph = 4 * rows < h - py ? 4 * rows : h - py;
      const uint64_t bytesOut = count * rows * unit;
      glCompressedTexSubImage2D(target, level, static_cast<GLint>(px), static_cast<GLint>(py),
                                static_cast<GLsizei>(pw), static_cast<GLsizei>(ph), glFormat,
                                static_cast<GLsizei>(bytesOut), bytes);
      bytes += bytesOut;
      uploaded += bytesOut;
      block += count * rows;
    }
  } else {
    const uint64_t texelSize = sizeUnit / 16;
    if (texelSize == 0 || w == 0) return 0;
    uint64_t texel = levelLoadedSize / texelSize;
    while (uploaded < length) {
      const uint64_t x = texel % w;
      const uint64_t y = texel / w;
      const uint64_t remaining = length - uploaded;
      uint64_t count = 0;
      uint64_t rows = 0;
      if (x != 0) {
        count = w - x;
        if (remaining / texelSize < count) count = remaining / texelSize;
        rows = 1;
      } else if (remaining < w * texelSize) {
        count = remaining / texelSize;
        rows = 1;
      } else {
        count = w;
        rows = remaining / (w * texelSize);
      }
      if (rows > h - y) rows = h - y;
      if (count == 0 || rows == 0) return static_cast<long>(uploaded);
      const uint64_t bytesOut = count * rows * texelSize;
      glTexSubImage2D(target, level, static_cast<GLint>(x), static_cast<GLint>(y), static_cast<GLsizei>(count),
                      static_cast<GLsizei>(rows), glFormat, static_cast<GLenum>(glType), bytes);
      bytes += bytesOut;
      uploaded += bytesOut;
      texel += count * rows;
    }
  }

  _applyTexturePool();
  releaseAllUnits();
  return static_cast<long>(uploaded);
}

}  // namespace _sSerial
