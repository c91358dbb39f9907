// Separate texture images: the blocks of image data stored after a database's object stream,
// fed to their texture images in pieces of any size, and the four callbacks through which a
// streaming reader drives a whole load in stages (header, stream parsed on the worker pool,
// separate images, cancellation).
#include <cstring>

#include "engine/database/common/zirn_Scene_database.h"
#include "engine/system/System.h"

namespace _sSerial {

namespace {
constexpr uint64_t kLargestResult = 0x7FFFFFFF;
}  // namespace

bool _sSceneDatabase::isSeparateImage() const {
  return getSeparateImageOffset() != 0;
}

uint32_t _sSceneDatabase::getSeparateImageOffset() const {
  for (int32_t i = 0; i < textureImage._size; ++i) {
    const _sTextureImage* image = textureImage._pData[i];
    if (image != nullptr && image->getSeparateImageOffset() != 0) {
      return static_cast<uint32_t>(image->getSeparateImageOffset());
    }
  }
  return 0;
}

uint32_t _sSceneDatabase::getSeparateImageSize() const {
  // Summed wide: the sizes come from the file, and their sum is a byte count the reader
  // skips, so a sum past what a signed 32-bit result holds is refused as -1.
  uint64_t sum = 0;
  for (int32_t i = 0; i < textureImage._size; ++i) {
    const _sTextureImage* image = textureImage._pData[i];
    if (image != nullptr) sum += static_cast<uint32_t>(image->getSeparateImageSize());
  }
  return sum > kLargestResult ? 0xFFFFFFFFu : static_cast<uint32_t>(sum);
}

bool _sSceneDatabase::isSeparateImageLoadFinish() const {
  for (int32_t i = 0; i < textureImage._size; ++i) {
    const _sTextureImage* image = textureImage._pData[i];
    if (image != nullptr && !image->isSeparateImageLoadFinish()) return false;
  }
  return true;
}

int32_t _sSceneDatabase::readSeparateImage(void* data, unsigned long size) {
  if (data == nullptr && size != 0) return -1;
  const auto* cursor = static_cast<const unsigned char*>(data);
  uint64_t consumed = 0;
  bool allComplete = true;
  for (int32_t i = 0; i < textureImage._size; ++i) {
    _sTextureImage* image = textureImage._pData[i];
    if (image == nullptr || image->isSeparateImageLoadFinish()) continue;
    // Never more than the piece holds.
    const long n = image->readSeparateImage(const_cast<unsigned char*>(cursor), size - consumed);
    if (n < 0) return -1;
    cursor += n;
    if (image->isSeparateImageLoadFinish()) {
      // The fill after the image: may run past this piece, which the caller then skips.
      const unsigned long fill = image->getSeprateImageNextOffset();
      cursor += fill < size - consumed - n ? fill : size - consumed - n;
      consumed += fill;
    } else {
      allComplete = false;
    }
    consumed += static_cast<uint64_t>(n);
    if (consumed >= size) break;
    if (!allComplete) return static_cast<int32_t>(consumed);
  }
  if (allComplete) {
    for (int32_t i = 0; i < texture._size; ++i) {
      if (texture._pData[i] != nullptr) texture._pData[i]->initialize();
    }
  }
  return consumed > kLargestResult ? -1 : static_cast<int32_t>(consumed);
}

int32_t _sSceneDatabase::readSeparateImageHeaderCallback(void* context, void* data, long size) {
  auto* ctx = static_cast<SeparateContext*>(context);
  if (ctx == nullptr || data == nullptr || size < 16) return -1;
  const auto* bytes = static_cast<const unsigned char*>(data);
  uint32_t length = static_cast<uint32_t>(bytes[8]) | (static_cast<uint32_t>(bytes[9]) << 8) |
                    (static_cast<uint32_t>(bytes[10]) << 16) | (static_cast<uint32_t>(bytes[11]) << 24);
  if (std::memcmp(bytes, "XROK", 4) == 0) {
    length = (length >> 24) | ((length >> 8) & 0xFF00u) | ((length << 8) & 0xFF0000u) | (length << 24);
  }
  const uint64_t total = 16 + static_cast<uint64_t>(length);
  if (total > kLargestResult) return -1;
  ctx->ulState = kSEPARATE_STREAM;
  return static_cast<int32_t>(total);
}

int32_t _sSceneDatabase::readSeparateImageNormalCallback(void* context, void* data, long size) {
  auto* ctx = static_cast<SeparateContext*>(context);
  if (ctx == nullptr) return -1;
  if (ctx->pLoadObj == nullptr) {
    // Without a pool (or a slot) the load cannot start: the reader is told nothing follows
    // rather than to call again for ever.
    LoadObj* request = size >= 0 ? new LoadObj(data, static_cast<unsigned long>(size), 0, 0) : nullptr;
    if (request == nullptr || !request->create()) {
      delete request;
      ctx->pDatabase = nullptr;
      ctx->ulState = kSEPARATE_LOADED;
      return -1;
    }
    ctx->pLoadObj = request;
    return 0;
  }
  LoadObj* request = ctx->pLoadObj;
  if (!request->isFinished()) return 0;
  _sSceneDatabase* database = request->initialize(false);
  ctx->pDatabase = database;
  delete request;
  ctx->pLoadObj = nullptr;
  ctx->ulState = kSEPARATE_LOADED;
  if (database == nullptr) return -1;
  const uint32_t follow = database->getSeparateImageSize();
  if (follow == 0 || follow == 0xFFFFFFFFu) return -1;
  return static_cast<int32_t>(follow);
}

int32_t _sSceneDatabase::readSeparateImageStreamCallback(void* context, void* data, long size) {
  auto* ctx = static_cast<SeparateContext*>(context);
  if (ctx == nullptr) return -1;
  _sSceneDatabase* database = ctx->pDatabase;
  if (database == nullptr || !database->isSeparateImage()) {
    ctx->ulState = kSEPARATE_COMPLETE;
    return -1;
  }
  if (size < 0) return -1;
  const int32_t result = database->readSeparateImage(data, static_cast<unsigned long>(size));
  if (result < 0) return -1;
  if (database->isSeparateImageLoadFinish()) {
    ctx->ulState = kSEPARATE_COMPLETE;
    return -1;
  }
  return result;
}

int32_t _sSceneDatabase::readSeparateImageCancelCallback(void* context, void*, long) {
  auto* ctx = static_cast<SeparateContext*>(context);
  if (ctx == nullptr) return -1;
  switch (ctx->ulState) {
    case kSEPARATE_IDLE:
      return 0;
    case kSEPARATE_STREAM:
      if (ctx->pLoadObj == nullptr) {
        ctx->ulState = kSEPARATE_CANCELLED;
        return -1;
      }
      if (!ctx->pLoadObj->isFinished()) return 0;
      delete ctx->pLoadObj;
      ctx->pLoadObj = nullptr;
      ctx->ulState = kSEPARATE_CANCELLED;
      return -1;
    case kSEPARATE_LOADED:
    case kSEPARATE_COMPLETE:
      if (ctx->pDatabase != nullptr) ctx->pDatabase->destroy();
      ctx->pDatabase = nullptr;
      return 0;
    default:
      delete ctx->pLoadObj;
      ctx->pLoadObj = nullptr;
      ctx->ulState = kSEPARATE_CANCELLED;
      return -1;
  }
}

}  // namespace _sSerial
