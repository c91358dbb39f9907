// The texture: registration, its binding to an image, render targets and pixel uploads.
#include "engine/database/opengl/zirn_texture_gl.h"
#include "engine/scene/GL/zirn_gl_objects.h"

#include <GL/gl.h>
#include <GL/glext.h>

#include "engine/scene/opengl/zirn_render_gl.h"

// Gives a texture its GL name in one of two ways and later drops it. initialize borrows name,
// target and level count from the shared textureImage, while initializeRenderTexture stores
// settings for a GL texture the caller makes. terminate tells them apart by the render-target flag
// or a null image and deletes just an owned name. For CPU-filled pixels, lockImage hands out
// lockBuffer and unlockImage uploads it to glTexture, which must exist by then.
KORMELIN_DEFINE_CLASS(_sSerial, _sTexture, _sSerial::Lib_sSerial)

namespace _sSerial {

void _sTexture::postCreate() {
  faceNumber = _sScene::kCUBEMAP_FACENO_POSITIVE_X;
  textureFlags = 0;
  renderMipmapLevel = 0;
  glTexture = 0;
  glTarget = 0;
  lockBuffer = nullptr;
  parameterChanged = true;
  maxMipmapLevel = 0;
  textureImage = nullptr;
}

bool _sTexture::initialize() {
  _sTextureImage* image = textureImage;
  if (image == nullptr) return false;
  // The database calls again once its separate images are in.
  if (image->isSeparateImage() && !image->isSeparateImageLoadFinish()) return true;
  // While the image has no GL name yet, both sides can be 0: this then returns true with nothing
  // bound, and a later call does the binding.
  if (glTexture == image->getGLTexture()) return true;
  if (anisoNumber == 0) {
    anisoNumber = 1;
    parameterChanged = true;
  }
  if (image->isCubemap()) {
    textureFlags |= kFLAG_CUBEMAP;
    wrapU = 2;
    wrapV = 2;
  }
  glTexture = image->getGLTexture();
  glTarget = image->getGLTarget();
  // A stored limit is kept when the image has that many levels: with 5 in the image, 3 stays 3,
  // while 0 or 9 becomes 5.
  if (maxMipmapLevel == 0 || maxMipmapLevel > image->getMaxMipmapLevel()) maxMipmapLevel = image->getMaxMipmapLevel();
  return true;
}

void _sTexture::initializeRenderTexture(unsigned short textureWidth, unsigned short textureHeight,
                                        unsigned char levels, unsigned char textureFormat, unsigned char flags) {
  width = textureWidth;
  height = textureHeight;
  textureFlags = flags;
  wrapU = 2;
  wrapV = 2;
  minFilter = 1;
  magFilter = 1;
  mipFilter = 3;
  useMipmap = levels > 1 ? 1 : 0;
  maxMipmapLevel = 0;
  anisoNumber = 1;
  lodBias = 0.0f;
  format = textureFormat;
  textureType = 0;
  textureID = 0;
}

void _sTexture::terminate() {
  if ((textureFlags & kFLAG_RENDER_TARGET) != 0 || textureImage == nullptr) {
    if (glTexture != 0) {
      const GLuint name = glTexture;
      glDeleteTextures(1, &name);
      zirn::gl_object_deleted(zirn::gl_object::texture, name);
    }
    glTexture = 0;
  }
  textureFlags &= static_cast<unsigned char>(~kFLAG_CREATED);
}

void* _sTexture::lockImage(_sRect* rect, unsigned long level) const {
  (void)rect;
  (void)level;
  return lockBuffer;
}

void _sTexture::unlockImage(unsigned long level) const {
  // Rows are packed: five 16-bit texels take 10 bytes, which GL's default alignment of 4 would
  // step over as 12.
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  glBindTexture(glTarget, glTexture);
  const GLint internal = static_cast<GLint>(_sRender::convertFormat(static_cast<_sScene::TEXTURE_FORMAT>(format)));
  GLenum pixelFormat = GL_RGBA;
  GLenum pixelType = GL_UNSIGNED_BYTE;
  switch (format) {
    case _sScene::kTEXTUREFORMAT_RGB565: {
      // In place: red in the top five bits and blue in the bottom five trade places, the six
      // green bits stay, so the reversed packing reads the colour the buffer was written in.
      auto* texels = static_cast<uint16_t*>(lockBuffer);
      const uint32_t n = static_cast<uint32_t>(width) * height;
      for (uint32_t i = 0; texels != nullptr && i < n; ++i) {
        const uint16_t t = texels[i];
        // Pure red 0xF800 becomes 0x001F, and the buffer keeps this exchanged order after the
        // upload.
        texels[i] = static_cast<uint16_t>((t & 0x07E0) | (t >> 11) | ((t & 0x001F) << 11));
      }
      pixelFormat = GL_RGB;
      pixelType = GL_UNSIGNED_SHORT_5_6_5_REV;
      break;
    }
    case _sScene::kTEXTUREFORMAT_RGBA8:
    case _sScene::kTEXTUREFORMAT_RGBX8:
      // Read as a 32-bit word, blue is the lowest byte and alpha the highest, so 0xFFFF0000 is
      // opaque red.
      pixelFormat = GL_BGRA;
      pixelType = GL_UNSIGNED_INT_8_8_8_8_REV;
      break;
    case _sScene::kTEXTUREFORMAT_RGBA4:
      pixelFormat = GL_BGRA;
      pixelType = GL_UNSIGNED_SHORT_4_4_4_4_REV;
      break;
    case _sScene::kTEXTUREFORMAT_RGB5A1:
      pixelFormat = GL_BGRA;
      pixelType = GL_UNSIGNED_SHORT_1_5_5_5_REV;
      break;
    default: break;
  }
  // A null lockBuffer still defines the level's storage, with its texels left undefined.
  glTexImage2D(glTarget, static_cast<GLint>(level), internal, width, height, 0, pixelFormat, pixelType, lockBuffer);
}

void _sTexture::setFaceNumber(_sScene::CUBEMAP_FACENO face) {
  const unsigned char ownedCube = kFLAG_RENDER_TARGET | kFLAG_CUBEMAP;
  // Both bits are needed: 0x25 passes, 0x24 lacks the cube bit and leaves the face as it was.
  if ((textureFlags & ownedCube) != ownedCube) return;
  faceNumber = face;
}

}  // namespace _sSerial
