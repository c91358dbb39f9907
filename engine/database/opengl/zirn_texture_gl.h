// _sSerial::_sTexture: one texture as a material uses it, a set of sampling settings (wraps,
// filters, anisotropy, LOD bias, mip limit, texture-coordinate set, scale and offset) bound to
// a GL texture. A texture from a scene database draws with the GL texture of its image
// (textureImage, a weak reference: several textures share one image, each with its own
// settings). A texture can also own a GL texture: a render target made by the renderer
// (initializeRenderTexture), or one the game fills through a CPU buffer (lockImage,
// unlockImage). The destructor makes no GL call: terminate releases an owned texture.
#pragma once

#include <cstdint>

#include "engine/database/common/zirn_texture_image.h"
#include "engine/database/zirn_parameter.h"
#include "engine/database/zirn_resource.h"
#include "engine/math/zirn_math.h"
#include "engine/scene/zirn_scene.h"
#include "engine/scene/zirn_value_fields.h"

namespace _sSerial {

class _sTexture : public _sResource {
  KORMELIN_CLASS(_sTexture, _sResource)

public:
  // Bits of textureFlags.
  enum : uint8_t {
    kFLAG_CUBEMAP = 0x01,
    kFLAG_RENDER_TARGET = 0x04,  // owns its GL texture
    kFLAG_DEPTH_A = 0x08,        // with kFLAG_DEPTH_B: depth comparison on sampling
    kFLAG_DEPTH_B = 0x10,
    kFLAG_CREATED = 0x20,        // passed in by the render-target creators, cleared by terminate
  };

  // Stream members, in stream order.
  unsigned char alphaRef = 0;
  unsigned short height = 0;
  unsigned short width = 0;
  unsigned char format = 0;  // a _sScene::TEXTURE_FORMAT
  unsigned char alphaMode = 0;
  unsigned char wrapU = 0;  // 0 repeat, 1 mirrored repeat, 2 clamp to edge, 3 clamp to border
  unsigned char wrapV = 0;
  unsigned char minFilter = 1;  // 0 nearest, 1 and 2 linear
  unsigned char magFilter = 1;
  unsigned char mipFilter = 1;  // 0 nearest level, 1 linear, 3 no mipmapping
  unsigned char useMipmap = 0;
  unsigned char maxMipmapLevel = 0;  // levels sampled, 0: not limited
  unsigned char anisoNumber = 1;
  unsigned char preserveFormat = 0;
  float lodBias = 0.0f;
  kormelin::String fileName;
  kormelin::String plugName;
  kormelin::String normalMapCompressMode;
  _sVector2d uvScale = {1.0f, 1.0f};
  _sVector2d uvOffset = {0.0f, 0.0f};
  unsigned char uvSetIndex = 0;
  unsigned char textureType = 1;  // a _sScene::TEXTURE_TYPE
  unsigned char textureID = 0;
  _sTextureImage* textureImage = nullptr;
  kormelin::Vector<kormelin::String> mipmapFileName;
  kormelin::Vector<_sParameter> userParameter;

  KORMELIN_FIELDS((VALUE, alphaRef, "u8", 0), (VALUE, height, "u16", 0), (VALUE, width, "u16", 0),
                  (VALUE, format, "u8", 0), (VALUE, alphaMode, "u8", 0), (VALUE, wrapU, "u8", 0),
                  (VALUE, wrapV, "u8", 0), (VALUE, minFilter, "u8", 0, 1), (VALUE, magFilter, "u8", 0, 1),
                  (VALUE, mipFilter, "u8", 0, 1), (VALUE, useMipmap, "u8", 0), (VALUE, maxMipmapLevel, "u8", 0),
                  (VALUE, anisoNumber, "u8", 0, 1), (VALUE, preserveFormat, "u8", 0), (VALUE, lodBias, "f32", 0),
                  (VALUE, fileName, "kormelin::String", 0), (VALUE, plugName, "kormelin::String", 0),
                  (VALUE, normalMapCompressMode, "kormelin::String", 0), (VALUE, uvScale, "_sVector2d", 0, 1.0f, 1.0f),
                  (VALUE, uvOffset, "_sVector2d", 0, 0.0f, 0.0f), (VALUE, uvSetIndex, "u8", 0),
                  (VALUE, textureType, "u8", 0, 1), (VALUE, textureID, "u8", 0), (WEAK_REF, textureImage, 0),
                  (ARRAY, mipmapFileName, "kormelin::String", 0), (ARRAY, userParameter, "_sParameter", 0))

public:
  // Run-time members, set by postCreate.
  _sScene::CUBEMAP_FACENO faceNumber = _sScene::kCUBEMAP_FACENO_POSITIVE_X;  // face rendered into
  unsigned char textureFlags = 0;
  unsigned char renderMipmapLevel = 0;  // level rendered into and copied to
  unsigned int glTexture = 0;           // the image's GL texture, or the texture's own
  unsigned int glTarget = 0;            // GL_TEXTURE_2D or GL_TEXTURE_CUBE_MAP
  void* lockBuffer = nullptr;           // CPU pixels of a texture the game fills; owned by who set it
  bool parameterChanged = true;         // the renderer applies the sampling values at the next binding

  // The run-time starting values; also maxMipmapLevel 0 and no image.
  void postCreate() override;

  // Binds the texture to its image's GL texture: false without an image; true and nothing done
  // while the image is a separate image still loading, or when already bound to its texture.
  bool initialize();
  // A render target whose GL texture the caller has made: size, levels, format and flags
  // (0x24 colour, 0x3C depth, 0x25 cube map with levels), clamped, linear, no mipmapping.
  void initializeRenderTexture(unsigned short textureWidth, unsigned short textureHeight, unsigned char levels,
                               unsigned char textureFormat, unsigned char flags);
  // Deletes an owned GL texture (a render target, or a texture without an image); clears 0x20.
  void terminate();
  // Does nothing.
  void refresh() {}

  // The lock buffer (the rectangle and the level are not used).
  void* lockImage(_sRect* rect, unsigned long level) const;
  // Uploads the lock buffer, width x height texels of the format, as that level. An RGB565
  // buffer has the red and blue fields of every texel exchanged in place first.
  void unlockImage(unsigned long level) const;
  void setLockBuffer(void* buffer) { lockBuffer = buffer; }
  void* getLockBuffer() const { return lockBuffer; }

  _sScene::CUBEMAP_FACENO getFaceNumber() const { return faceNumber; }
  // Stored only on an owned cube map (flags 0x04 and 0x01).
  void setFaceNumber(_sScene::CUBEMAP_FACENO face);
  void setMipmapLevelForRendering(unsigned char level) { renderMipmapLevel = level; }

  _sTextureImage* getTextureImage() const { return textureImage; }
  void setTextureImage(_sTextureImage* image) { textureImage = image; }
  unsigned int getGLTexture() const { return glTexture; }
  unsigned int getGLTarget() const { return glTarget; }
};

}  // namespace _sSerial
