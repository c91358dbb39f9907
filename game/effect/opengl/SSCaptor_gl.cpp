// cSSCaptor::readImage: a texture's image read back from GL. A depth texture is read as
// unsigned 32-bit depth values, any other as RGBA bytes; the read is sized by GL's own size of
// the texture's level 0, and its texels inside width x height go to the destination (rows
// bottom first, width texels of four bytes each), zero where the texture is smaller.
#include <GL/gl.h>
#include <GL/glext.h>

#include "engine/scene/GL/zirn_gl_readback.h"
#include "engine/scene/GL/zirn_opengl_helper.h"
#include "game/effect/SSCaptor.h"

void cSSCaptor::readImage(void* destination, int width, int height, unsigned int target, unsigned int texture) {
  if (destination == nullptr || width <= 0 || height <= 0) return;
  // Whether the level holds depth, asked on the target's binding, which is put back (a target
  // other than these two is not read: the destination stays zero).
  const GLenum binding = target == GL_TEXTURE_2D              ? GL_TEXTURE_BINDING_2D
                         : target == GL_TEXTURE_RECTANGLE_ARB ? GL_TEXTURE_BINDING_RECTANGLE_ARB
                                                              : 0;
  GLint depth = 0;
  if (binding != 0 && zirn::g_glh_helper.is_depth_texture) {
    GLint bound = 0;
    glGetIntegerv(binding, &bound);
    glBindTexture(target, texture);
    glGetTexLevelParameteriv(target, 0, GL_TEXTURE_DEPTH_SIZE, &depth);
    glBindTexture(target, static_cast<GLuint>(bound));
  }
  zirn::gl_image image;
  if (depth > 0) {
    zirn::read_texture_level(target, texture, 0, GL_DEPTH_COMPONENT, GL_UNSIGNED_INT, 4, image);
  } else {
    zirn::read_texture_level(target, texture, 0, GL_RGBA, GL_UNSIGNED_BYTE, 4, image);
  }
  zirn::copy_overlap(image, 4, destination, static_cast<uint32_t>(width), static_cast<uint32_t>(height));
}
