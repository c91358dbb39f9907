// cSSCompressor: the caption overlay, the quarter turn and the GIF job.
#include "game/effect/SSCompressor.h"

#include <chrono>
#include <cstdio>
#include <thread>

#include "game/util/GIFImage.h"
#include "game/util/JobDesc.h"
#include "game/util/JobThread.h"
#include "game/util/TGAImage.h"
#include "engine/database/opengl/zirn_texture_gl.h"

namespace {

constexpr uint8_t kTGATrueColour = 2;
constexpr uint8_t kTGADepth = 32;

// The overlay's pixels when it is a 32-bit uncompressed image holding at least pixels pixels;
// null (with a diagnosis) otherwise.
const uint8_t* overlayPixels(const cTGAImage& image, bool read, const char* path, uint64_t pixels) {
  if (!read) {
    std::fprintf(stderr, "WARNING: screenshot overlay %s cannot be read; the photo goes without caption\n", path);
    return nullptr;
  }
  const cTGAImage::TGA_HEADER& h = image.getFileHeader();
  // The byte count is compared in 64 bits. A 640 by 480 photo needs at least 1228800 bytes, so
  // blend can index the overlay with the photo's own pixel offsets.
  if (h.ubImageType != kTGATrueColour || h.ubPixelDepth != kTGADepth || image.getImageDataBuffer() == nullptr ||
      static_cast<uint64_t>(image.getImageDataBufferBytes()) < pixels * 4u) {
    std::fprintf(stderr,
                 "WARNING: screenshot overlay %s is not a 32-bit uncompressed image of %llu pixels; the photo goes "
                 "without caption\n",
                 path, static_cast<unsigned long long>(pixels));
    return nullptr;
  }
  return image.getImageDataBuffer();
}

}  // namespace

// May block: a job still running holds a pointer to this object.
cSSCompressor::~cSSCompressor() { destroy(); }

// The weights a and 255 - a add up to 255, so a result cannot exceed a byte; the division rounds
// down. Overlay 200 at opacity 128 over photo 100 gives (25600 + 12700) / 255 = 150. A null
// overlay has opacity 0 and returns the photo unchanged.
void cSSCompressor::blend(const uint8_t* photo, const uint8_t* overlay, uint8_t* out) {
  const uint32_t a = overlay != nullptr ? overlay[3] : 0u;
  const uint32_t b = 255u - a;
  const uint32_t o0 = overlay != nullptr ? overlay[0] : 0u;
  const uint32_t o1 = overlay != nullptr ? overlay[1] : 0u;
  const uint32_t o2 = overlay != nullptr ? overlay[2] : 0u;
  out[0] = static_cast<uint8_t>((o2 * a + photo[0] * b) / 255u);
  out[1] = static_cast<uint8_t>((o1 * a + photo[1] * b) / 255u);
  out[2] = static_cast<uint8_t>((o0 * a + photo[2] * b) / 255u);
}

// Any earlier picture and job are released first, so a pointer from getGIF or getImage does not
// survive this call.
void cSSCompressor::initialize(_sSerial::_sTexture* texture) {
  destroy();
  slState.store(kSTATE_IDLE, std::memory_order_release);
  bOverlaid = false;
  if (texture == nullptr) return;
  const auto* photo = static_cast<const uint8_t*>(texture->lockImage(nullptr, 0));
  const uint32_t w = texture->width, h = texture->height;
  if (photo == nullptr || w == 0 || h == 0) {
    std::fprintf(stderr, "WARNING: the screenshot photo has no pixels; no picture is made\n");
    return;
  }
  pGIFImage = new cGIFImage();
  const bool portrait = w < h;
  uint8_t* out = portrait ? pGIFImage->initialize(w, h) : pGIFImage->initialize(h, w);
  if (out == nullptr) {
    // Without a pixel buffer the image is dropped again, which makes begin refuse.
    delete pGIFImage;
    pGIFImage = nullptr;
    return;
  }
  const char* path = portrait ? kPortraitOverlay : kLandscapeOverlay;
  cTGAImage image;
  const bool read = image.initialize(path);
  const uint64_t pixels = static_cast<uint64_t>(w) * h;
  const uint8_t* overlay = overlayPixels(image, read, path, pixels);
  bOverlaid = overlay != nullptr;
  for (uint32_t r = 0; r < h; ++r) {
    for (uint32_t c = 0; c < w; ++c) {
      const size_t k = static_cast<size_t>(r) * w + c;
      // For a 4 by 3 photo the output is 3 wide and 4 high: row 0, column 0 goes to index 9, the
      // start of the last row, and row 2, column 3 goes to index 2. The overlay is read at the
      // photo's index, so the caption turns with it.
      const size_t to = portrait ? k : static_cast<size_t>(w - 1 - c) * h + r;
      blend(photo + k * 4, overlay != nullptr ? overlay + k * 4 : nullptr, out + to * 3);
    }
  }
  image.destroy();
  // The lock handed out the texture's own pixel buffer: nothing was changed that would need
  // uploading again.
}

bool cSSCompressor::begin() {
  if (pJob != nullptr || pGIFImage == nullptr) return false;
  cJobThread* pool = cJobThread::_pInstance;
  if (pool == nullptr) return false;
  // Set before the job is queued: a fast worker could otherwise store done first and have it
  // overwritten here.
  slState.store(kSTATE_COMPRESSING, std::memory_order_release);
  pJob = new cJobDesc();
  pJob->pArg = this;
  pJob->pJobFunc = &cSSCompressor::_onCompress;
  pool->addJob(pJob);
  return true;
}

int32_t cSSCompressor::_onCompress(cJobDesc* job) {
  if (job != nullptr && job->pArg != nullptr) static_cast<cSSCompressor*>(job->pArg)->onCompress();
  return 0;
}

void cSSCompressor::onCompress() {
  if (pGIFImage != nullptr) pGIFImage->compress();
  // The release store comes after the compression and pairs with the acquire in isCompleted, so a
  // thread that sees done also sees the finished GIF.
  slState.store(kSTATE_DONE, std::memory_order_release);
}

void cSSCompressor::destroy() {
  if (pJob != nullptr) {
    cJobThread* pool = cJobThread::_pInstance;
    // A cancelled job never runs, so the state stays at compressing; both waits must be skipped or
    // they would not end.
    const bool cancelled = pool != nullptr && pool->cancelJob(pJob);
    if (!cancelled) {
      while (slState.load(std::memory_order_acquire) == kSTATE_COMPRESSING) {
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
      }
    }
    // A job taken by a worker but not yet run reads done only after its function: wait for
    // the pool to let go of the descriptor before it is freed.
    while (!cancelled && !pJob->isFinished()) {
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    delete pJob;
    pJob = nullptr;
  }
  // The image goes only after the waits, because the running job works on it.
  delete pGIFImage;
  pGIFImage = nullptr;
  slState.store(kSTATE_IDLE, std::memory_order_release);
}
