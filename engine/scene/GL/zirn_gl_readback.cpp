// zirn::gl_readback: texture images read back into buffers sized by GL's own size of them.
#include "engine/scene/GL/zirn_gl_readback.h"

#include <GL/gl.h>
#include <GL/glext.h>

#include <cstring>

#include "engine/scene/GL/zirn_opengl_helper.h"

namespace zirn {

namespace {

// Reads one texture level into a byte vector and copies such an image into a block of another
// size. The read asks GL for the level's size, allocates to match, and brackets glGetTexImage with
// saving and restoring the binding, pack buffer and pack state. The copy then works on the stored
// sizes alone and needs no GL.
constexpr GLint kMaxSide = 16384;

GLenum bindingOf(uint32_t target) {
  switch (target) {
    case GL_TEXTURE_2D: return GL_TEXTURE_BINDING_2D;
    case GL_TEXTURE_RECTANGLE_ARB: return GL_TEXTURE_BINDING_RECTANGLE_ARB;
    default: return 0;
  }
}

}  // namespace

bool read_texture_level(uint32_t target, uint32_t name, int32_t level, uint32_t format, uint32_t type,
                        uint32_t bytesPerTexel, gl_image& out) {
  // Emptied first, so each early return leaves an empty image.
  out = gl_image{};
  const GLenum binding = bindingOf(target);
  if (binding == 0 || name == 0 || level < 0 || bytesPerTexel == 0 || bytesPerTexel > 16) return false;
  GLint bound = 0;
  glGetIntegerv(binding, &bound);
  glBindTexture(target, name);
  GLint width = 0;
  GLint height = 0;
  glGetTexLevelParameteriv(target, level, GL_TEXTURE_WIDTH, &width);
  glGetTexLevelParameteriv(target, level, GL_TEXTURE_HEIGHT, &height);
  const bool sized = width > 0 && height > 0 && width <= kMaxSide && height <= kMaxSide;
  if (sized) {
    out.width = width;
    out.height = height;
    out.bytesPerTexel = bytesPerTexel;
    // Multiplied as size_t, because the largest accepted image, 16384 x 16384 x 16 bytes, is
    // 4294967296 bytes and would overflow 32 bits.
    out.bytes.assign(static_cast<size_t>(width) * static_cast<size_t>(height) * bytesPerTexel, 0);
    // A pixel pack buffer would take the texels at an offset instead of our memory.
    GLint packBuffer = 0;
    const auto bindBuffer = g_glh_helper.glBindBuffer;
    // Without the entry point packBuffer stays 0, and both rebinding calls are skipped.
    if (bindBuffer != nullptr) glGetIntegerv(GL_PIXEL_PACK_BUFFER_BINDING, &packBuffer);
    if (packBuffer != 0) bindBuffer(GL_PIXEL_PACK_BUFFER, 0);
    // Saves the caller's pack settings; the pop after the read brings them all back.
    glPushClientAttrib(GL_CLIENT_PIXEL_STORE_BIT);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glPixelStorei(GL_PACK_ROW_LENGTH, 0);
    glPixelStorei(GL_PACK_SKIP_PIXELS, 0);
    glPixelStorei(GL_PACK_SKIP_ROWS, 0);
    glPixelStorei(GL_PACK_IMAGE_HEIGHT, 0);
    glPixelStorei(GL_PACK_SKIP_IMAGES, 0);
    glPixelStorei(GL_PACK_SWAP_BYTES, GL_FALSE);
    glPixelStorei(GL_PACK_LSB_FIRST, GL_FALSE);
    glGetTexImage(target, level, format, type, out.bytes.data());
    glPopClientAttrib();
    if (packBuffer != 0) bindBuffer(GL_PIXEL_PACK_BUFFER, static_cast<GLuint>(packBuffer));
  }
  glBindTexture(target, static_cast<GLuint>(bound));
  if (!sized) out = gl_image{};
  return sized;
}

void copy_overlap(const gl_image& image, uint32_t bytesPerTexel, void* destination, uint32_t width, uint32_t height) {
  if (destination == nullptr || bytesPerTexel == 0) return;
  const size_t texel = bytesPerTexel;
  auto* to = static_cast<uint8_t*>(destination);
  std::memset(to, 0, static_cast<size_t>(width) * height * texel);
  // The block has just been zeroed, so an image of another texel size leaves zeros behind.
  if (image.bytesPerTexel != bytesPerTexel) return;
  const uint32_t columns = width < static_cast<uint32_t>(image.width) ? width : static_cast<uint32_t>(image.width);
  const uint32_t rows = height < static_cast<uint32_t>(image.height) ? height : static_cast<uint32_t>(image.height);
  for (uint32_t y = 0; y < rows; ++y) {
    // The two blocks have their own row lengths: with 4-byte texels, an image 4 wide and a
    // destination 6 wide, row 1 is read from byte 16 and written at byte 24, 16 bytes long.
    std::memcpy(to + static_cast<size_t>(y) * width * texel,
                image.bytes.data() + static_cast<size_t>(y) * static_cast<size_t>(image.width) * texel, columns * texel);
  }
}

}  // namespace zirn
