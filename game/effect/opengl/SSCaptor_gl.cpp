// cSSCaptor::readImage: a texture's image read back from GL. A depth texture is read as
// unsigned 32-bit depth values, any other as RGBA bytes, into a zero-filled buffer first (the
// depth read is four times larger); the first width x height x 4 bytes go to the destination.
#include <GL/gl.h>
#include <GL/glext.h>

#include <cstring>
#include <memory>

#include "engine/scene/GL/zirn_opengl_helper.h"
#include "game/effect/SSCaptor.h"

void cSSCaptor::readImage(void* destination, int width, int height, unsigned int target, unsigned int texture) {
  if (destination == nullptr || width <= 0 || height <= 0) return;
  const size_t bytes = static_cast<size_t>(width) * static_cast<size_t>(height) * 4u;
  glPixelStorei(GL_PACK_ALIGNMENT, 4);
  glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
  glPushAttrib(GL_TEXTURE_BIT);
  glBindTexture(target, texture);
  GLint sizes[6] = {0, 0, 0, 0, 0, 0};
  const GLenum queries[6] = {GL_TEXTURE_RED_SIZE,       GL_TEXTURE_GREEN_SIZE,     GL_TEXTURE_BLUE_SIZE,
                             GL_TEXTURE_ALPHA_SIZE,     GL_TEXTURE_LUMINANCE_SIZE, GL_TEXTURE_INTENSITY_SIZE};
  for (int k = 0; k < 6; ++k) glGetTexLevelParameteriv(target, 0, queries[k], &sizes[k]);
  GLint depth = 0;
  if (zirn::g_glh_helper.is_depth_texture) glGetTexLevelParameteriv(target, 0, GL_TEXTURE_DEPTH_SIZE, &depth);
  if (depth > 0) {
    std::unique_ptr<uint8_t[]> buffer(new uint8_t[bytes * 4]());
    glGetTexImage(target, 0, GL_DEPTH_COMPONENT, GL_UNSIGNED_INT, buffer.get());
    std::memcpy(destination, buffer.get(), bytes);
  } else {
    std::unique_ptr<uint8_t[]> buffer(new uint8_t[bytes]());
    glGetTexImage(target, 0, GL_RGBA, GL_UNSIGNED_BYTE, buffer.get());
    std::memcpy(destination, buffer.get(), bytes);
  }
  glPopAttrib();
}
