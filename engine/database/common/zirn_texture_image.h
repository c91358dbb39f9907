// _sSerial::_sTextureImage: the pixel data behind one GL texture object, two-dimensional or a
// cube map, from a DDS file. Any number of textures (_sSerial::_sTexture) draw with its GL
// texture, each with its own sampling settings, so the image also remembers the sampling
// values last set on its GL texture: the renderer re-issues a parameter only when the texture
// being bound wants another value (the isReset... operations).
//
// Pixels reach GL in one of two ways:
//   embedded  the file travels in the stream member `file`; initialize() makes the texture
//             with all its levels at once (the GL utility's embedded layout);
//   separate  the file is stored after the object stream; the image carries its size
//             (separateImageSize, header included) and recorded position. readSeparateImage
//             takes its bytes in pieces of any size: the 128-byte header first, which makes the
//             empty GL texture, then face by face (+X, -X, +Y, -Y, +Z, -Z), each face level by
//             level (each level half the one before, never below 1, unpadded), uploaded as they
//             come. It never takes more than separateImageSize bytes: a header whose levels
//             need more is refused (-1).
//
// The GL side (initialize, terminate, the separate upload) runs on the main thread, which owns
// the GL context; the destructor makes no GL call, preDestroy releases the texture.
#pragma once

#include <cstdint>

#include "engine/database/zirn_file.h"
#include "engine/database/zirn_resource.h"

namespace _sSerial {

class _sTextureImage : public _sResource {
  KORMELIN_CLASS(_sTextureImage, _sResource)

public:
  static constexpr uint32_t kUnset = 0xFFFFFFFFu;

  // Stream members.
  _sFile file;                          // the image file when embedded; required
  unsigned char maxMipmapLevel = 0;     // levels of the image, 0: not limited; set from GL creation
  kormelin::String fileName;            // images are shared between databases by this name
  unsigned long flag = 0;               // stored and copied, read by nothing here
  unsigned long separateImageSize = 0;  // bytes of the separate image, header included; 0: embedded
  unsigned long separateImageOffset = 0;  // its position as the writer recorded it

  KORMELIN_FIELDS((VALUE, file, "_sFile", 1), (VALUE, maxMipmapLevel, "u8", 0),
                  (VALUE, fileName, "kormelin::String", 0), (VALUE, flag, "u32", 0),
                  (VALUE, separateImageSize, "u32", 0), (VALUE, separateImageOffset, "u32", 0))

public:
  // Run-time members, set by postCreate.
  bool initialized = false;                // the GL texture was made from `file`
  bool cubemap = false;                    // the GL texture is a cube map
  unsigned long separateLoadedSize = 0;    // separate bytes taken so far, the header included
  unsigned long levelLoadedSize = 0;       // bytes taken of the face level being loaded
  unsigned long loadLevel = 0;             // the level being loaded
  unsigned long loadFace = 0;              // the cube face being loaded, 0 to 5
  unsigned long sizeUnit = 0;              // bytes of a 4 by 4 block, or 16 times a texel's
  unsigned long mipmapCount = 1;           // levels per face of the separate image
  unsigned long width = 0;                 // level 0
  unsigned long height = 0;
  bool compressed = false;                 // the separate image is block-compressed
  unsigned int glFormat = 0;               // pixel format, or the compressed internal format
  int glType = 0;                          // pixel type of uncompressed uploads
  unsigned int glTexture = 0;              // GL texture name, 0 when none
  unsigned int glTarget = 0;               // GL_TEXTURE_2D or GL_TEXTURE_CUBE_MAP
  uint32_t cachedMagFilter = kUnset;       // the sampling values last applied
  uint32_t cachedMinFilter = kUnset;
  uint32_t cachedMipFilter = kUnset;
  uint32_t cachedWrapU = kUnset;
  uint32_t cachedWrapV = kUnset;
  uint32_t cachedAnisoNumber = kUnset;
  float cachedLODBias = 0.0f;              // NaN at first: every first bias is a change
  uint32_t cachedMaxMipmapLevel = kUnset;

  // The run-time members' starting values: nothing made, one level, every cached value unset.
  void postCreate() override;
  // terminate(true).
  void preDestroy() override;

  // Embedded image and file.
  // Makes the GL texture from `file` once; false when `file` holds no bytes.
  bool initialize();
  // Makes the GL texture from a DDS file of size bytes: maxMipmapLevel becomes the level count
  // the GL utility reports (0 when it cannot use the file), cubemap follows the target, and
  // the texture pool parameter is set. Always true.
  bool createFromMemory(void* bytes, unsigned long size);
  // Deletes the GL texture; with true also frees the file bytes. The separate progress and the
  // parameter cache stay.
  void terminate(bool freeFile);
  bool readFile(const char* path) { return file.readFile(path); }
  bool readFileFromMemory(void* bytes, unsigned long size) { return file.readFileFromMemory(bytes, size); }
  void setFile(_sFile& other) { file = other; }
  _sFile* getFile() { return &file; }
  void* getTexFile() const { return file.getBuffer(); }
  unsigned long getFileSize() const { return file.getFileSize(); }
  void setFileSize(unsigned long size) { file.setFileSize(size); }
  // Frees the file bytes; the GL texture stays.
  void deleteTextureFile() { file.destroy(); }
  const char* getFileName() const { return fileName.getText(); }
  void setFileName(const char* text) { fileName.set(text); }
  unsigned char getMaxMipmapLevel() const { return maxMipmapLevel; }
  void setMaxMipmapLevel(unsigned char levels) { maxMipmapLevel = levels; }
  bool isCubemap() const { return cubemap; }
  unsigned int getGLTexture() const { return glTexture; }
  unsigned int getGLTarget() const { return glTarget; }

  // Separate image.
  bool isSeparateImage() const { return separateImageSize != 0; }
  unsigned long getSeparateImageSize() const { return separateImageSize; }
  void setSeparateImageSize(unsigned long size) { separateImageSize = size; }
  unsigned long getSeparateImageOffset() const { return separateImageOffset; }
  void setSeparateImageOffset(unsigned long offset) { separateImageOffset = offset; }
  // Makes the empty GL texture from the 128-byte header: false when the header is refused or
  // its levels need more than separateImageSize bytes.
  bool createEmptyImage(void* header);
  // Takes the next length bytes of the separate image: the bytes taken (the rest is offered
  // again with what follows), 0 when the first call brings fewer than 128 bytes, -1 when the
  // header is refused. Stops at a piece that ends inside a texel or block, and when the image
  // is complete.
  long readSeparateImage(void* data, unsigned long length);
  // One step of the same, past the header, for a caller that made the empty texture itself
  // (createEmptyImage, with separateImageSize set): the bytes taken of the current face level,
  // or -1; 0 before the empty texture exists and once the image is complete.
  long readSeparateSubImage(void* data, long length);
  // All of the separate image is in (every level of every face, or separateImageSize bytes).
  bool isSeparateImageLoadFinish() const;
  // separateImageSize - separateLoadedSize: what the reader skips to reach the next image.
  unsigned long getSeprateImageNextOffset() const;
  // The current face level's size in texels and bytes; false when it is stepped over (a
  // block-compressed level narrower or lower than 4 texels).
  bool calcSeparateImageLODSize(unsigned long* levelWidth, unsigned long* levelHeight,
                                unsigned long* levelSize) const;
  // Uploads length bytes of the current face level from levelLoadedSize on, whole texels or
  // blocks only: the bytes uploaded.
  long copySeparateSubImage(void* data, unsigned long length);

  // Parameter cache: each compares its argument with the cached value, stores it, and answers
  // whether they differed (for the LOD bias also when either is not a number).
  bool isResetMagFilter(unsigned int value);
  bool isResetMinMipFilter(unsigned int minFilter, unsigned int mipFilter);
  bool isResetWrapU(unsigned int value);
  bool isResetWrapV(unsigned int value);
  bool isResetAnisoNumber(unsigned int value);
  bool isResetLODBias(float value);
  bool isResetMaxMipmapLevel(unsigned int value);

private:
  // Steps 1 to 6 of one piece of the current face level.
  long _consume(const unsigned char* data, uint64_t available);
  // The texture pool parameter on glTarget, when set and the driver offers volatile textures.
  void _applyTexturePool() const;
};

}  // namespace _sSerial
