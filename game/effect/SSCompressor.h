// cSSCompressor: the photo the player chose turned into the picture sent to the screenshot
// server. initialize lays the caption overlay over the photo texture's pixels and always gives
// an upright portrait picture (a landscape or square photo is turned a quarter turn); begin
// compresses it to a GIF on the game's job pool. The job touches only the GIF image and the
// state word. An overlay that is missing, not a 32-bit uncompressed image, or smaller than the
// photo gives the photo without caption (and a diagnosis); a photo texture without pixels
// builds nothing, and begin then refuses.
#pragma once

#include <atomic>
#include <cstdint>

class cGIFImage;
class cJobDesc;
namespace _sSerial {
class _sTexture;
}

class cSSCompressor {
public:
  enum STATE : int32_t {
    kSTATE_IDLE = 0,
    kSTATE_COMPRESSING = 1,
    kSTATE_DONE = 2,
  };
  static constexpr const char* kPortraitOverlay = "./data/SCREENSHOT/ScreenShotText_V04.tga";
  static constexpr const char* kLandscapeOverlay = "./data/SCREENSHOT/ScreenShotText_H04.tga";

  cSSCompressor() = default;
  ~cSSCompressor();
  cSSCompressor(const cSSCompressor&) = delete;
  cSSCompressor& operator=(const cSSCompressor&) = delete;

  void initialize(_sSerial::_sTexture* texture);
  // False (nothing done) when a job exists already or there is no picture.
  bool begin();
  bool isCompleted() const { return slState.load(std::memory_order_acquire) == kSTATE_DONE; }
  // The encoded picture once done, else null.
  const cGIFImage* getGIF() const { return isCompleted() ? pGIFImage : nullptr; }
  // Cancels a queued job, or waits for a running one (1 ms between looks); frees everything.
  void destroy();
  // The job's work on the calling thread.
  void onCompress();
  static int32_t _onCompress(cJobDesc* job);

  int32_t getState() const { return slState.load(std::memory_order_acquire); }
  const cGIFImage* getImage() const { return pGIFImage; }
  const cJobDesc* getJob() const { return pJob; }
  // Whether the last initialize laid the caption over the photo.
  bool isOverlaid() const { return bOverlaid; }

  // The blend of one photo pixel (B, G, R) with one overlay pixel (its bytes 0 and 2 crossed,
  // byte 3 the opacity) into out.
  static void blend(const uint8_t* photo, const uint8_t* overlay, uint8_t* out);

private:
  cGIFImage* pGIFImage = nullptr;
  cJobDesc* pJob = nullptr;
  std::atomic<int32_t> slState{kSTATE_IDLE};
  bool bOverlaid = false;
};
