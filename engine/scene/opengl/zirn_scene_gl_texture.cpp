// _sScene's textures: plain textures with a lock buffer, render textures (colour or depth),
// render cube maps, textures loaded from files or memory, and their release.
#include <GL/gl.h>
#include <GL/glext.h>

#include "engine/database/common/zirn_Scene_database.h"
#include "engine/database/common/zirn_texture_image.h"
#include "engine/database/opengl/zirn_texture_gl.h"
#include "engine/scene/GL/zirn_gl_objects.h"
#include "engine/scene/GL/zirn_opengl_helper.h"
#include "engine/scene/opengl/zirn_render_gl.h"
#include "engine/scene/zirn_scene.h"
#include "platform/Platform.h"

namespace {

using _sSerial::_sTexture;
using _sSerial::_sTextureImage;

// Decides two things below: the flag word a render texture gets, and that a cube map is refused
// for these formats.
bool isDepthFormat(unsigned char format) {
  return format == _sScene::kTEXTUREFORMAT_D16 || format == _sScene::kTEXTUREFORMAT_D32 ||
         format == _sScene::kTEXTUREFORMAT_D24X8 || format == _sScene::kTEXTUREFORMAT_D24S8;
}

GLuint newTextureName() {
  // Rows of texels are read as tightly packed; GL's default alignment of 4 would expect padding
  // after rows whose byte length is not a multiple of 4. The setting persists in the context.
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  GLuint name = 0;
  glGenTextures(1, &name);
  zirn::gl_object_made(zirn::gl_object::texture, name);
  return name;
}

// The texture's anisotropy and level-of-detail bias.
void applyAnisotropyAndBias(GLenum target, const _sTexture* texture) {
  // The parameter exists only with the extension; setting it without would raise a GL error.
  if (zirn::g_glh_helper.is_texture_filter_anisotropic) {
    glTexParameterf(target, GL_TEXTURE_MAX_ANISOTROPY_EXT, static_cast<float>(texture->anisoNumber));
  }
  // The global base shifts every texture at once: a lodBias of 0.5 with a base of -1.0 gives -0.5.
  glTexParameterf(target, GL_TEXTURE_LOD_BIAS, texture->lodBias + _sScene::fTextureLODBiasBase);
}

// The sampling parameters of a new texture from its fields; a value the tables do not know
// leaves its parameter unset.
void applySampling(GLenum target, const _sTexture* texture) {
  // The bound keeps an unknown filter value from reading past the table.
  if (texture->magFilter < 3) glTexParameteri(target, GL_TEXTURE_MAG_FILTER, _sRender::filter_table[texture->magFilter]);
  // GL has one parameter for both minification and mip selection, so the two fields are combined.
  // minFilter 1 with mipFilter 3 gives GL_LINEAR, which uses no mip levels; 0 with 1 gives
  // GL_NEAREST_MIPMAP_LINEAR.
  const bool linear = texture->minFilter == 1 || texture->minFilter == 2;
  if (texture->minFilter <= 2) {
    // Zero marks "no match", as no minification filter has that value. A mipFilter of 2, or one
    // above 3, leaves GL's own setting in place.
    GLint min = 0;
    switch (texture->mipFilter) {
      case 0: min = linear ? GL_LINEAR_MIPMAP_NEAREST : GL_NEAREST_MIPMAP_NEAREST; break;
      case 1: min = linear ? GL_LINEAR_MIPMAP_LINEAR : GL_NEAREST_MIPMAP_LINEAR; break;
      case 3: min = linear ? GL_LINEAR : GL_NEAREST; break;
      default: break;
    }
    if (min != 0) glTexParameteri(target, GL_TEXTURE_MIN_FILTER, min);
  }
  // Here too 0 means unset, whether the field is out of range or its table entry is 0.
  const uint32_t wrapS = texture->wrapU < 4 ? _sRender::wrap_table[texture->wrapU] : 0;
  const uint32_t wrapT = texture->wrapV < 4 ? _sRender::wrap_table[texture->wrapV] : 0;
  if (wrapS != 0) glTexParameteri(target, GL_TEXTURE_WRAP_S, static_cast<GLint>(wrapS));
  if (wrapT != 0) glTexParameteri(target, GL_TEXTURE_WRAP_T, static_cast<GLint>(wrapT));
  applyAnisotropyAndBias(target, texture);
}

// Levels count from 0, so a texture with 5 levels is limited to 4. A level count of 0 gives the
// fixed limit of 12.
float maxLod(const _sTexture* texture) {
  return texture->maxMipmapLevel == 0 ? 12.0f : static_cast<float>(texture->maxMipmapLevel - 1);
}

void applyTexturePool(GLenum target) {
  const uint32_t pool = _sSerial::_sSceneDatabase::poolModeTexture;
  // The pool mode is itself the GL parameter name that gets switched on; 0 stands for no pool.
  if (pool != 0 && zirn::g_glh_helper.is_volatile_texture) glTexParameteri(target, pool, 1);
}

// A texture name that goes away must not stay in the record of the units.
void forgetBinding(GLuint name) {
  // Zero already means an empty unit, so there is nothing to look for.
  if (name == 0) return;
  for (uint32_t& unit : _sRender::bk_texture) {
    // GL unbinds a deleted texture and may hand its name out again; a stale entry would make a new
    // texture with that name look bound already.
    if (unit == name) unit = 0;
  }
}

}  // namespace

void _sScene::createTexture(_sTexture* texture, unsigned short width, unsigned short height, unsigned char format) {
  if (texture == nullptr) return;
  // 1. Depth formats have no texels of their own here.
  if (format == kTEXTUREFORMAT_D16 || format == kTEXTUREFORMAT_D32) {
    // Only the target is set: no GL name, no size and no lock buffer, so a caller cannot count on
    // them for these formats.
    texture->glTarget = GL_TEXTURE_2D;
    return;
  }
  // 2, 5. The new name is bound on unit 0 through the renderer's record.
  texture->glTexture = newTextureName();
  _sRender::bindTexture(0, GL_TEXTURE_2D, texture->glTexture);
  // 3. The lock buffer starts out black and transparent rather than with the heap's bytes.
  auto* buffer = new unsigned char[static_cast<size_t>(width) * 4 * height]();
  // The texture holds the buffer until destroyTexture frees it. It takes four bytes per texel
  // whatever the format, so 64 by 32 needs 8192 bytes, and it must outlive this call for later
  // locks.
  texture->setLockBuffer(buffer);
  glTexImage2D(GL_TEXTURE_2D, 0, static_cast<GLint>(_sRender::convertFormat(static_cast<TEXTURE_FORMAT>(format))), width,
               height, 0, GL_RGBA, GL_UNSIGNED_BYTE, buffer);
  // 4.
  texture->format = format;
  texture->width = width;
  texture->height = height;
  // applySampling reads these fields, so they are filled in before it runs. The values select
  // plain linear filtering without mip levels.
  texture->wrapU = 2;
  texture->wrapV = 2;
  texture->mipFilter = 3;
  texture->minFilter = 1;
  texture->magFilter = 1;
  // 5, 6.
  applySampling(GL_TEXTURE_2D, texture);
  // Only level 0 has an image, so GL is told not to look for further ones.
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAX_LEVEL, 0);
  texture->glTarget = GL_TEXTURE_2D;
}

void _sScene::createRenderTexture(_sTexture* texture, unsigned short width, unsigned short height,
                                  unsigned char format) {
  if (texture == nullptr) return;
  // 1.
  texture->glTexture = newTextureName();
  // glTexImage2D and the parameter calls below act on whatever is bound, so the new name has to be
  // bound first.
  _sRender::bindTexture(0, GL_TEXTURE_2D, texture->glTexture);
  // 2. Storage without texels.
  const bool depth = isDepthFormat(format);
  switch (format) {
    case kTEXTUREFORMAT_D16:
      // The null pointer reserves storage with undefined contents; the format and type still have
      // to be a pair that GL accepts for a depth texture.
      glTexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH_COMPONENT16, width, height, 0, GL_DEPTH_COMPONENT, GL_UNSIGNED_INT, nullptr);
      break;
    case kTEXTUREFORMAT_D32:
      glTexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH_COMPONENT32, width, height, 0, GL_DEPTH_COMPONENT, GL_UNSIGNED_INT, nullptr);
      break;
    case kTEXTUREFORMAT_D24S8:
      // Depth and stencil in one texture need the packed extension. Without it the case runs on
      // into the next one.
      if (zirn::g_glh_helper.is_packed_depth_stencil) {
        glTexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH24_STENCIL8_EXT, width, height, 0, GL_DEPTH_STENCIL_EXT,
                     GL_UNSIGNED_INT_24_8_EXT, nullptr);
        break;
      }
      [[fallthrough]];  // a 24-bit depth texture without stencil
    case kTEXTUREFORMAT_D24X8:
      glTexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH_COMPONENT24, width, height, 0, GL_DEPTH_COMPONENT, GL_UNSIGNED_INT, nullptr);
      break;
    default:
      glTexImage2D(GL_TEXTURE_2D, 0, static_cast<GLint>(_sRender::convertFormat(static_cast<TEXTURE_FORMAT>(format))),
                   width, height, 0, GL_RGBA, GL_UNSIGNED_INT, nullptr);
      break;
  }
  // 3.
  texture->glTarget = GL_TEXTURE_2D;
  // Comes before the sampling calls because they read the texture's fields, among them
  // maxMipmapLevel for maxLod. The flag word is the only argument that differs between depth and
  // colour.
  texture->initializeRenderTexture(width, height, 1, format, depth ? 0x3C : 0x24);
  // 4, 5.
  applySampling(GL_TEXTURE_2D, texture);
  glTexParameterf(GL_TEXTURE_2D, GL_TEXTURE_MAX_LOD, maxLod(texture));
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAX_LEVEL, 0);
  applyTexturePool(GL_TEXTURE_2D);
}

// Faces are square, so one size is enough. The last parameter is not used.
void _sScene::createRenderCubeTextureWithMipMap(_sTexture* texture, unsigned short size, unsigned char format,
                                                uint32_t mipLevels, bool) {
  // 1.
  if (texture == nullptr || isDepthFormat(format)) return;
  // 2. The cube map is bound on unit 0 beside whatever 2D texture the unit holds (the record
  // of the units keeps the 2D bindings), and its target is disabled again at the end.
  texture->glTexture = newTextureName();
  // The bind below goes straight to GL and not through bindTexture, so the unit has to be selected
  // here.
  _sRender::setActiveTexture(0);
  glEnable(GL_TEXTURE_CUBE_MAP);
  glBindTexture(GL_TEXTURE_CUBE_MAP, texture->glTexture);
  glTexParameteri(GL_TEXTURE_CUBE_MAP, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_CUBE_MAP, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_CUBE_MAP, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_CUBE_MAP, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
  if (zirn::g_glh_helper.is_texture_lod) glTexParameteri(GL_TEXTURE_CUBE_MAP, GL_TEXTURE_BASE_LEVEL, 0);
  // 3.
  const uint32_t levels = mipLevels == 0 ? 1 : static_cast<uint32_t>(mipLevels);
  const GLint internal = static_cast<GLint>(_sRender::convertFormat(static_cast<TEXTURE_FORMAT>(format)));
  // The six face targets are consecutive enum values starting at POSITIVE_X. A cube map is
  // complete only when all faces have the same size and format, so each gets the same chain: size
  // 64 with 3 levels makes 64, 32 and 16 per face.
  for (GLenum face = 0; face < 6; ++face) {
    for (uint32_t level = 0; level < levels; ++level) {
      // A 16-bit size shifted by 16 or more is 0 anyway, and the test avoids shifts as wide as the
      // integer, which are undefined.
      const GLsizei side = level < 16 ? static_cast<GLsizei>(size >> level) : 0;
      glTexImage2D(GL_TEXTURE_CUBE_MAP_POSITIVE_X + face, static_cast<GLint>(level), internal, side, side, 0, GL_BGRA,
                   GL_UNSIGNED_BYTE, nullptr);
    }
  }
  // 4.
  glTexParameteri(GL_TEXTURE_CUBE_MAP, GL_TEXTURE_MAX_LEVEL, static_cast<GLint>(levels - 1));
  texture->glTarget = GL_TEXTURE_CUBE_MAP;
  // The level count is stored in one byte; without the limit, 300 levels would be recorded as 44.
  texture->initializeRenderTexture(size, size, static_cast<unsigned char>(levels > 255 ? 255 : levels), format, 0x25);
  // 5.
  applyAnisotropyAndBias(GL_TEXTURE_CUBE_MAP, texture);
  glTexParameterf(GL_TEXTURE_CUBE_MAP, GL_TEXTURE_MAX_LOD, maxLod(texture));
  glTexParameteri(GL_TEXTURE_CUBE_MAP, GL_TEXTURE_BASE_LEVEL, 0);
  applyTexturePool(GL_TEXTURE_CUBE_MAP);
  glDisable(GL_TEXTURE_CUBE_MAP);
}

namespace {

// Both made through their class objects; both released when either step fails.
bool makeTexture(_sTexture** outTexture, _sTextureImage** outImage, const char* path, void* data, uint32_t size) {
  // Checked before anything is created, so this exit has nothing to release.
  if (outTexture == nullptr || outImage == nullptr) return false;
  auto* texture = static_cast<_sTexture*>(_sTexture::getClassObject()->_create());
  auto* image = static_cast<_sTextureImage*>(_sTextureImage::getClassObject()->_create());
  bool read = false;
  // The path selects the source: with null the bytes at data are read, and the names stay unset.
  if (path != nullptr) {
    image->name.set(path);
    image->fullName.set(path);
    image->setFileName(path);
    read = image->readFile(path);
    if (!read) zuvo::Platform::printf("[_sScene] err: can not open texture file[%s]\n", path);
  } else {
    read = image->readFileFromMemory(data, size);
    if (!read) zuvo::Platform::printf("[_sScene] err: can not open texture file from memory\n");
  }
  if (read) {
    const bool imageReady = image->initialize();
    // The image is attached before the texture's initialize, which needs it there. Both initialize
    // calls run even if the image's fails; the results are judged together afterwards.
    texture->setTextureImage(image);
    const bool textureReady = texture->initialize();
    if (imageReady && textureReady) {
      *outTexture = texture;
      *outImage = image;
      // Only this exit writes the out pointers, and both objects pass to the caller, who has to
      // release them.
      return true;
    }
  }
  // Reached when reading or either initialize failed. The caller's pointers keep their old values.
  texture->terminate();
  texture->unlink();
  image->unlink();
  return false;
}

}  // namespace

bool _sScene::createTextureFromFile(const char* path, _sTexture** texture, _sTextureImage** image) {
  // Needed because makeTexture takes a null path as a request to read from memory.
  if (path == nullptr) return false;
  return makeTexture(texture, image, path, nullptr, 0);
}

bool _sScene::createTextureFromMemory(void* data, uint32_t size, _sTexture** texture, _sTextureImage** image) {
  // No bytes is a failed read like any other: the message, and nothing made.
  return makeTexture(texture, image, nullptr, data, size);
}

void _sScene::destroyTexture(_sTexture* texture) {
  if (texture == nullptr) return;
  // Must come before terminate, while the texture still carries the GL name to be looked up.
  forgetBinding(texture->glTexture);
  texture->terminate();
  if (texture->getLockBuffer() != nullptr) {
    // createTexture allocated the buffer as an unsigned char array, so it is freed as one.
    // Clearing the pointer keeps a second call from freeing it again. The texture object itself is
    // not deleted.
    delete[] static_cast<unsigned char*>(texture->getLockBuffer());
    texture->setLockBuffer(nullptr);
  }
}

// createRenderTexture and the cube map variant allocate no lock buffer, so the GL side is all
// there is to release.
void _sScene::destroyRenderTexture(_sTexture* texture) {
  if (texture == nullptr) return;
  forgetBinding(texture->glTexture);
  texture->terminate();
}
