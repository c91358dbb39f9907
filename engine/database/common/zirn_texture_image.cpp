// The texture image: registration, run-time state, the separate image's bookkeeping and the
// parameter cache. Its GL side is engine/database/opengl/zirn_texture_image_gl.cpp.
#include "engine/database/common/zirn_texture_image.h"

#include <cmath>
#include <limits>

KORMELIN_DEFINE_CLASS(_sSerial, _sTextureImage, _sSerial::Lib_sSerial)

namespace _sSerial {

namespace {

// The new value is stored even when the answer is false, so a caller that gets true must go on to
// set the parameter, or the cache and the GL texture part ways.
bool changed(uint32_t& cached, uint32_t value) {
  const bool differs = cached != value;
  cached = value;
  return differs;
}

// Rounds down but stops at 1, so 5 gives 2 and 1 stays 1.
unsigned long halve(unsigned long side) { return side / 2 != 0 ? side / 2 : 1; }

}  // namespace

void _sTextureImage::postCreate() {
  initialized = false;
  cubemap = false;
  separateLoadedSize = 0;
  levelLoadedSize = 0;
  loadLevel = 0;
  loadFace = 0;
  sizeUnit = 0;
  mipmapCount = 1;
  width = 0;
  height = 0;
  compressed = false;
  glFormat = 0;
  glType = 0;
  glTexture = 0;
  glTarget = 0;
  cachedMagFilter = kUnset;
  cachedMinFilter = kUnset;
  cachedMipFilter = kUnset;
  cachedWrapU = kUnset;
  cachedWrapV = kUnset;
  cachedAnisoNumber = kUnset;
  // Not a number: the first bias is a change whatever it is, -1.0 included.
  cachedLODBias = std::numeric_limits<float>::quiet_NaN();
  cachedMaxMipmapLevel = kUnset;
}

void _sTextureImage::preDestroy() { terminate(true); }

bool _sTextureImage::initialize() {
  if (initialized) return true;
  void* bytes = file.getBuffer();
  // An image whose pixels are stored separately has no bytes here. It gets false and stays
  // uninitialized, and its texture comes from readSeparateImage.
  if (bytes == nullptr || file.getFileSize() == 0) return false;
  if (!createFromMemory(bytes, file.getFileSize())) return false;
  initialized = true;
  return true;
}

// -------------------------------------------------------------------------------------------
// Separate image

bool _sTextureImage::isSeparateImageLoadFinish() const {
  // The byte count includes the header. An embedded image has 0 of 0 bytes and so counts as
  // finished at once, which makes the database's reader pass over it.
  if (separateLoadedSize == separateImageSize) return true;
  // On a cube map loadLevel restarts with each face, so only the face count can tell the end.
  if (cubemap) return loadFace > 5;
  return loadLevel >= mipmapCount;
}

unsigned long _sTextureImage::getSeprateImageNextOffset() const {
  return separateImageSize > separateLoadedSize ? separateImageSize - separateLoadedSize : 0;
}

bool _sTextureImage::calcSeparateImageLODSize(unsigned long* levelWidth, unsigned long* levelHeight,
                                              unsigned long* levelSize) const {
  unsigned long w = width;
  unsigned long h = height;
  // Level sizes are derived from level 0 each time: 256 by 64 at level 3 gives 32 by 8. The loop
  // can stop early at 1 by 1, since further halving changes nothing.
  for (unsigned long i = 0; i < loadLevel && (w > 1 || h > 1); ++i) {
    w = halve(w);
    h = halve(h);
  }
  // 64-bit products: a 32-bit one wraps to 0 at 4096 x 4096 four-float texels.
  uint64_t size = 0;
  bool uploaded = true;
  if (compressed) {
    // Partial blocks count as whole ones: 10 by 6 texels take 3 by 2 blocks, so 48 bytes with
    // 8-byte blocks.
    size = static_cast<uint64_t>(sizeUnit) * ((static_cast<uint64_t>(w) + 3) / 4) * ((static_cast<uint64_t>(h) + 3) / 4);
    if (size < sizeUnit) size = sizeUnit;
    // A level that is stepped over still has its size reported, because its bytes are in the file
    // and must be consumed to reach the next level.
    uploaded = w > 3 && h > 3;
  } else {
    // Here sizeUnit is 16 times a texel's bytes, hence the division: 4-byte texels give 64, and an
    // 8 by 8 level 64 * 64 / 16 = 256 bytes.
    size = static_cast<uint64_t>(sizeUnit) * w * h / 16;
  }
  if (levelWidth != nullptr) *levelWidth = w;
  if (levelHeight != nullptr) *levelHeight = h;
  if (levelSize != nullptr) *levelSize = static_cast<unsigned long>(size);
  return uploaded;
}

long _sTextureImage::_consume(const unsigned char* data, uint64_t available) {
  unsigned long w = 0;
  unsigned long h = 0;
  unsigned long size = 0;
  const bool upload = calcSeparateImageLODSize(&w, &h, &size);
  const uint64_t left = size - levelLoadedSize;
  uint64_t piece = available < left ? available : left;
  if (upload) {
    const long uploaded = copySeparateSubImage(const_cast<unsigned char*>(data), static_cast<unsigned long>(piece));
    if (uploaded < 0) return -1;
    // The upload takes whole texels or blocks and may use less than offered. With 4-byte texels
    // and 10 bytes at hand, 8 are counted and the caller offers the last 2 again.
    piece = static_cast<uint64_t>(uploaded);
  }
  levelLoadedSize += static_cast<unsigned long>(piece);
  separateLoadedSize += static_cast<unsigned long>(piece);
  if (levelLoadedSize == size) {
    levelLoadedSize = 0;
    ++loadLevel;
    // After the last level of the sixth face loadFace becomes 6, which is what the finish test
    // looks for.
    if (cubemap && loadLevel >= mipmapCount) {
      loadLevel = 0;
      ++loadFace;
    }
  }
  return static_cast<long>(piece);
}

long _sTextureImage::readSeparateImage(void* data, unsigned long length) {
  if (data == nullptr) return length == 0 ? 0 : -1;
  const auto* bytes = static_cast<const unsigned char*>(data);
  uint64_t position = 0;
  // A count of 0 marks the header as not yet taken. Nothing is buffered, so a short first piece
  // must be offered again whole, and a refused header leaves the count at 0.
  if (separateLoadedSize == 0) {
    if (length < 128) return 0;
    if (!createEmptyImage(data)) return -1;
    separateLoadedSize += 128;
    position = 128;
  }
  while (position < length) {
    // A finished image takes nothing more: the rest belongs to the next one.
    if (isSeparateImageLoadFinish()) break;
    const long piece = _consume(bytes + position, length - position);
    if (piece < 0) return -1;
    // No progress means the piece ends inside a texel or block. Without this stop the loop would
    // spin on the same bytes.
    if (piece == 0) break;
    position += static_cast<uint64_t>(piece);
  }
  return static_cast<long>(position);
}

long _sTextureImage::readSeparateSubImage(void* data, long length) {
  // The caller made the empty texture (createEmptyImage, or the header step of
  // readSeparateImage): without its layout there is nothing to take the bytes into.
  if (data == nullptr || length <= 0 || sizeUnit == 0 || isSeparateImageLoadFinish()) return 0;
  // A single step, which ends at the current level's end at the latest even when more bytes are
  // given.
  return _consume(static_cast<const unsigned char*>(data), static_cast<uint64_t>(length));
}

// -------------------------------------------------------------------------------------------
// Parameter cache

bool _sTextureImage::isResetMagFilter(unsigned int value) { return changed(cachedMagFilter, value); }

bool _sTextureImage::isResetMinMipFilter(unsigned int minFilter, unsigned int mipFilter) {
  // Both are compared before either is stored. Joining two calls of changed with || would skip
  // storing the mip filter whenever the min filter differed.
  const bool differs = cachedMinFilter != minFilter || cachedMipFilter != mipFilter;
  cachedMinFilter = minFilter;
  cachedMipFilter = mipFilter;
  return differs;
}

bool _sTextureImage::isResetWrapU(unsigned int value) { return changed(cachedWrapU, value); }

bool _sTextureImage::isResetWrapV(unsigned int value) { return changed(cachedWrapV, value); }

bool _sTextureImage::isResetAnisoNumber(unsigned int value) { return changed(cachedAnisoNumber, value); }

bool _sTextureImage::isResetLODBias(float value) {
  const bool differs = std::isnan(value) || std::isnan(cachedLODBias) || value != cachedLODBias;
  cachedLODBias = value;
  return differs;
}

bool _sTextureImage::isResetMaxMipmapLevel(unsigned int value) { return changed(cachedMaxMipmapLevel, value); }

}  // namespace _sSerial
