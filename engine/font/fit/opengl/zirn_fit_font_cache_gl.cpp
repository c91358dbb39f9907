// The GL side of the glyph cache's pages: each made as a clamped, linear 2D texture without
// mipmaps that reads its texels from the page's buffer, uploaded whole in the RGBA4 layout,
// and ended. The renderer keeps a shadow of the texture bound on each unit and skips a bind
// that matches it, so every step here puts the 2D binding and the unpack alignment back.
#include <GL/gl.h>
#include <GL/glext.h>

#include "engine/database/opengl/zirn_texture_gl.h"
#include "engine/font/fit/zirn_fit_font_cache.h"
#include "engine/scene/GL/zirn_gl_objects.h"
#include "engine/scene/opengl/zirn_render_gl.h"

namespace {

// Saves the 2D binding and the unpack alignment; restores both when it goes.
class BindingKeeper {
public:
  BindingKeeper() {
    glGetIntegerv(GL_TEXTURE_BINDING_2D, &binding_);
    glGetIntegerv(GL_UNPACK_ALIGNMENT, &alignment_);
  }
  ~BindingKeeper() {
    glBindTexture(GL_TEXTURE_2D, static_cast<GLuint>(binding_));
    glPixelStorei(GL_UNPACK_ALIGNMENT, alignment_);
  }
  BindingKeeper(const BindingKeeper&) = delete;
  BindingKeeper& operator=(const BindingKeeper&) = delete;

private:
  GLint binding_ = 0;
  GLint alignment_ = 4;
};

}  // namespace

bool _sFiTFontCache::createPageTexture(_sSerial::_sTexture* texture, uint32_t size, void* buffer) {
  if (texture == nullptr) return false;
  BindingKeeper keep;
  glPixelStorei(GL_UNPACK_ALIGNMENT, 2);
  GLuint name = 0;
  glGenTextures(1, &name);
  zirn::gl_object_made(zirn::gl_object::texture, name);
  glBindTexture(GL_TEXTURE_2D, name);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAX_LEVEL, 0);
  (void)size;
  texture->glTexture = name;
  texture->glTarget = GL_TEXTURE_2D;
  // The renderer applies the texture's own sampling values when it binds it: clamped, linear,
  // no mipmaps, as made here.
  texture->wrapU = 2;
  texture->wrapV = 2;
  texture->minFilter = 1;
  texture->magFilter = 1;
  texture->mipFilter = 3;
  texture->useMipmap = 0;
  texture->setLockBuffer(buffer);
  return name != 0;
}

void _sFiTFontCache::uploadPage(const _sSerial::_sTexture* texture, uint32_t size, const void* buffer) {
  if (texture == nullptr || texture->glTexture == 0 || buffer == nullptr) return;
  BindingKeeper keep;
  glPixelStorei(GL_UNPACK_ALIGNMENT, 2);
  glBindTexture(texture->glTarget, texture->glTexture);
  glTexImage2D(texture->glTarget, 0, GL_RGBA, static_cast<GLsizei>(size), static_cast<GLsizei>(size), 0, GL_BGRA,
               GL_UNSIGNED_SHORT_4_4_4_4_REV, buffer);
}

void _sFiTFontCache::terminatePageTexture(_sSerial::_sTexture* texture) {
  if (texture == nullptr) return;
  // A texture without an image owns its GL name: terminate deletes it. Any unit that still
  // had it bound now has texture 0 in GL; the shadow is told so.
  const uint32_t name = texture->glTexture;
  texture->terminate();
  for (uint32_t& unit : _sRender::bk_texture) {
    if (name != 0 && unit == name) unit = 0xFFFFFFFFu;
  }
}
