// The GL utility's textures: DDS uploads from the reader's level table, plain pixels, and the
// empty storage of images fed later.
#include "engine/scene/GL/zirn_opengl_util_tex.h"

#include <GL/gl.h>
#include <GL/glext.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "engine/scene/GL/zirn_gl_objects.h"
#include "engine/scene/GL/zirn_opengl_helper.h"
#include "engine/scene/zirn_dds.h"
#include "engine/system/Storage.h"
#include "platform/Platform.h"

namespace zirn {

namespace {

namespace glenum = dds::glenum;

// The reader spells out the GL values it needs; they must be this header's.
static_assert(glenum::kALPHA == GL_ALPHA && glenum::kRGB == GL_RGB && glenum::kRGBA == GL_RGBA);
static_assert(glenum::kLUMINANCE == GL_LUMINANCE && glenum::kLUMINANCE_ALPHA == GL_LUMINANCE_ALPHA);
static_assert(glenum::kBGRA == GL_BGRA && glenum::kLUMINANCE8 == GL_LUMINANCE8);
static_assert(glenum::kLUMINANCE8_ALPHA8 == GL_LUMINANCE8_ALPHA8 && glenum::kLUMINANCE16_ALPHA16 == GL_LUMINANCE16_ALPHA16);
static_assert(glenum::kRGBA16F == GL_RGBA16F_ARB && glenum::kRGBA32F == GL_RGBA32F_ARB);
static_assert(glenum::kUNSIGNED_BYTE == GL_UNSIGNED_BYTE && glenum::kUNSIGNED_SHORT == GL_UNSIGNED_SHORT);
static_assert(glenum::kFLOAT == GL_FLOAT && glenum::kHALF_FLOAT == GL_HALF_FLOAT_ARB);
static_assert(glenum::kUNSIGNED_BYTE_3_3_2 == GL_UNSIGNED_BYTE_3_3_2);
static_assert(glenum::kUNSIGNED_SHORT_4_4_4_4_REV == GL_UNSIGNED_SHORT_4_4_4_4_REV);
static_assert(glenum::kUNSIGNED_SHORT_5_6_5 == GL_UNSIGNED_SHORT_5_6_5);
static_assert(glenum::kUNSIGNED_SHORT_1_5_5_5_REV == GL_UNSIGNED_SHORT_1_5_5_5_REV);
static_assert(glenum::kUNSIGNED_INT_8_8_8_8_REV == GL_UNSIGNED_INT_8_8_8_8_REV);
static_assert(glenum::kUNSIGNED_INT_2_10_10_10_REV == GL_UNSIGNED_INT_2_10_10_10_REV);
static_assert(glenum::kCOMPRESSED_RGB_S3TC_DXT1 == GL_COMPRESSED_RGB_S3TC_DXT1_EXT);
static_assert(glenum::kCOMPRESSED_RGBA_S3TC_DXT1 == GL_COMPRESSED_RGBA_S3TC_DXT1_EXT);
static_assert(glenum::kCOMPRESSED_RGBA_S3TC_DXT3 == GL_COMPRESSED_RGBA_S3TC_DXT3_EXT);
static_assert(glenum::kCOMPRESSED_RGBA_S3TC_DXT5 == GL_COMPRESSED_RGBA_S3TC_DXT5_EXT);
static_assert(glenum::kTEXTURE_CUBE_MAP_POSITIVE_X == GL_TEXTURE_CUBE_MAP_POSITIVE_X);

// Offset of the plain texels in a file that is not a DDS image.
constexpr uint32_t kPlainFileOffset = 50;

// Generates and binds the texture and gives it the common parameters.
void setUp(const void* data, uint32_t size, unsigned int& target, unsigned int& name) {
  dds::Header header;
  target = dds::readHeader(data, size, &header) && header.isCubemap() ? GL_TEXTURE_CUBE_MAP : GL_TEXTURE_2D;
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  GLuint texture = 0;
  glGenTextures(1, &texture);
  gl_object_made(gl_object::texture, texture);
  name = texture;
  glBindTexture(target, texture);
  glTexParameteri(target, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  glTexParameteri(target, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
  glTexParameteri(target, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  glTexParameteri(target, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
  if (g_glh_helper.is_texture_lod) glTexParameteri(target, GL_TEXTURE_BASE_LEVEL, 0);
}

// Whether the driver takes the image: sides within its limit, every level's byte count a GLsizei.
bool fitsDriver(const dds::Layout& layout) {
  GLint limit = 0;
  glGetIntegerv(layout.cubemap ? GL_MAX_CUBE_MAP_TEXTURE_SIZE : GL_MAX_TEXTURE_SIZE, &limit);
  if (limit <= 0 || layout.width > static_cast<uint32_t>(limit) || layout.height > static_cast<uint32_t>(limit)) {
    return false;
  }
  for (uint32_t face = 0; face < layout.faces; ++face) {
    for (uint32_t i = 0; i < layout.levelsPerFace; ++i) {
      if (layout.level(face, i).size > INT32_MAX) return false;
    }
  }
  return true;
}

GLenum faceTarget(const dds::Layout& layout, unsigned int target, uint32_t face) {
  return layout.cubemap ? dds::g_texCubeMapFaceID[face] : target;
}

// A whole DDS file: every level the embedded layout uploads.
void uploadDDS(const unsigned char* data, uint32_t size, unsigned int target, int& mipCount) {
  const dds::Options options{g_glh_helper.is_half_float_pixel, g_glh_helper.is_texture_float};
  dds::Layout layout;
  if (!dds::parse(data, size, dds::Mode::kEmbedded, options, &layout) || !fitsDriver(layout)) return;
  for (uint32_t face = 0; face < layout.faces; ++face) {
    const GLenum to = faceTarget(layout, target, face);
    for (uint32_t i = 0; i < layout.levelsPerFace; ++i) {
      const dds::Level& level = layout.level(face, i);
      if (!level.upload) continue;
      const unsigned char* bytes = data + level.offset;
      const auto w = static_cast<GLsizei>(level.width);
      const auto h = static_cast<GLsizei>(level.height);
      if (layout.kind == dds::Kind::kCompressed) {
        glCompressedTexImage2D(to, static_cast<GLint>(i), layout.internalFormat, w, h, 0,
                               static_cast<GLsizei>(level.size), bytes);
      } else {
        glTexImage2D(to, static_cast<GLint>(i), static_cast<GLint>(layout.internalFormat), w, h, 0, layout.format,
                     layout.type, bytes);
      }
    }
  }
  mipCount = static_cast<int>(layout.reportedCount);
  if (layout.uploadedPerFace >= 1) glTexParameteri(target, GL_TEXTURE_MAX_LEVEL, layout.maxLevel);
}

// width x height texels stored alpha, red, green, blue, uploaded as red, green, blue, alpha.
void uploadPlain(const unsigned char* data, uint32_t size, int width, int height) {
  if (width <= 0 || height <= 0) return;
  const uint64_t texels = static_cast<uint64_t>(width) * static_cast<uint64_t>(height);
  if (texels * 4 > size) return;
  GLint limit = 0;
  glGetIntegerv(GL_MAX_TEXTURE_SIZE, &limit);
  if (width > limit || height > limit) return;
  auto* rgba = static_cast<unsigned char*>(zuvo::Platform::raw_malloc(static_cast<unsigned>(texels * 4)));
  if (rgba == nullptr) return;
  for (uint64_t i = 0; i < texels; ++i) {
    const unsigned char* argb = data + i * 4;
    unsigned char* out = rgba + i * 4;
    out[0] = argb[1];
    out[1] = argb[2];
    out[2] = argb[3];
    out[3] = argb[0];
  }
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, rgba);
  zuvo::Platform::raw_free(rgba);
}

glh_util g_util;

}  // namespace

glh_util* sGetGLU() { return &g_util; }

void glh_util::createTextureFromMem(const void* data, uint32_t size, int width, int height, unsigned int& target,
                                    unsigned int& name, int& mipCount) const {
  if (data == nullptr) size = 0;
  setUp(data, size, target, name);
  mipCount = 0;
  const auto* bytes = static_cast<const unsigned char*>(data);
  if (dds::hasMagic(bytes, size)) {
    uploadDDS(bytes, size, target, mipCount);
  } else if (bytes != nullptr) {
    uploadPlain(bytes, size, width, height);
  }
}

void glh_util::createEmptyTextureFromMem(const void* dds, unsigned int& target, unsigned int& name,
                                         unsigned long& blockBytes, unsigned long& mipCount, unsigned long& width,
                                         unsigned long& height, bool& compressed, unsigned int& format,
                                         int& type) const {
  blockBytes = 0;
  mipCount = 0;
  width = 0;
  height = 0;
  compressed = false;
  format = 0;
  type = 0;
  const uint32_t size = dds != nullptr ? dds::kHeaderSize : 0;
  setUp(dds, size, target, name);
  dds::Layout layout;
  if (!dds::parse(dds, size, dds::Mode::kSeparate, dds::Options{}, &layout) || !fitsDriver(layout)) return;

  if (layout.kind == dds::Kind::kCompressed) {
    // Zeroed storage of the largest level, shared by every level and face.
    const uint64_t largest = layout.uploadedPerFace != 0 ? layout.level(0, 0).size : 0;
    void* zeros = largest != 0 ? std::calloc(1, static_cast<size_t>(largest)) : nullptr;
    if (largest != 0 && zeros == nullptr) return;
    for (uint32_t face = 0; face < layout.faces; ++face) {
      for (uint32_t i = 0; i < layout.uploadedPerFace; ++i) {
        const dds::Level& level = layout.level(face, i);
        glCompressedTexImage2D(faceTarget(layout, target, face), static_cast<GLint>(i), layout.internalFormat,
                               static_cast<GLsizei>(level.width), static_cast<GLsizei>(level.height), 0,
                               static_cast<GLsizei>(level.size), zeros);
      }
    }
    std::free(zeros);
    if (layout.uploadedPerFace != 0) glTexParameteri(target, GL_TEXTURE_MAX_LEVEL, layout.maxLevel);
    compressed = true;
    format = layout.internalFormat;
  } else {
    for (uint32_t face = 0; face < layout.faces; ++face) {
      for (uint32_t i = 0; i < layout.levelCount; ++i) {
        const dds::Level& level = layout.level(face, i);
        glTexImage2D(faceTarget(layout, target, face), static_cast<GLint>(i),
                     static_cast<GLint>(layout.internalFormat), static_cast<GLsizei>(level.width),
                     static_cast<GLsizei>(level.height), 0, layout.format, layout.type, nullptr);
      }
    }
    glTexParameteri(target, GL_TEXTURE_MAX_LEVEL, static_cast<GLint>(layout.levelCount) - 1);
    format = layout.format;
    type = static_cast<int>(layout.type);
  }
  blockBytes = layout.sizeUnit;
  mipCount = layout.levelCount;
  width = layout.width;
  height = layout.height;
}

void glh_util::createTextureFromFile(const char* path, int width, int height, unsigned int& target,
                                     unsigned int& name) const {
  if (path == nullptr) return;
  _sFileInfo info;
  _sStorage::openFile(path, &info);
  if (info.fp == nullptr) return;
  const int32_t size = _sStorage::getFileSize(&info);
  // The text utilities read a file into a block 16 bytes longer, ended by a zero.
  void* block = size >= 0 ? zuvo::Platform::raw_malloc(static_cast<unsigned>(size) + 16) : nullptr;
  const bool read =
      block != nullptr && (size == 0 || _sStorage::readFile(&info, block, static_cast<unsigned long>(size)) != 0);
  _sStorage::closeFile(&info);
  if (!read) {
    if (block != nullptr) zuvo::Platform::raw_free(block);
    return;
  }
  auto* bytes = static_cast<unsigned char*>(block);
  bytes[size] = 0;
  const auto total = static_cast<uint32_t>(size);
  setUp(bytes, total, target, name);
  int mipCount = 0;
  if (dds::hasMagic(bytes, total)) {
    uploadDDS(bytes, total, target, mipCount);
  } else if (total > kPlainFileOffset) {
    uploadPlain(bytes + kPlainFileOffset, total - kPlainFileOffset, width, height);
  }
  zuvo::Platform::raw_free(block);
}

}  // namespace zirn
