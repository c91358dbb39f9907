// cScreenshotDB: the screenshot database, the service that compresses a race photo and uploads
// it to the screenshot server, each as a job on the game's job pool. One instance
// (tSingletonSupport<cScreenshotDB>); the application's requests entry makes it beside the
// player database through the maker that the implementing unit installs, and deletes it at
// shutdown.
//
// cScreenshotData is the record that carries an upload's input and its progress between the
// sequence that asked for it and the upload job. The progress is written by the worker and read
// by the main thread, hence atomic.
#pragma once

#include <atomic>
#include <cstdint>

#include "game/util/SingletonSupport.h"

class cJobDesc;
class cSSCompressor;

class cScreenshotData {
public:
  cScreenshotData() { clear(); }
  virtual ~cScreenshotData() { clear(); }
  cScreenshotData(const cScreenshotData&) = delete;
  cScreenshotData& operator=(const cScreenshotData&) = delete;

  // The flags word: the caller's session state, and the digest appended to the image.
  static constexpr uint32_t kFLAG_SESSION = 1u << 1;
  static constexpr uint32_t kFLAG_DIGEST = 1u << 2;

  void clear() {
    pPlayerID = nullptr;
    pImage = nullptr;
    slImageLength = 0;
    slProgress.store(0, std::memory_order_relaxed);
    ulFlags = 0;
  }

  const uint32_t* pPlayerID;  // the player's identifier for the server; the caller's
  const uint8_t* pImage;      // the encoded picture, not owned
  int32_t slImageLength;
  std::atomic<int32_t> slProgress;  // percent sent, 0 to 100
  uint32_t ulFlags;
};

class cScreenshotDB : public tSingletonSupport<cScreenshotDB> {
public:
  // The job results of an upload.
  enum RESULT : int32_t {
    kRESULT_UPLOADED = 0,
    kRESULT_REFUSED_3 = 2,   // error reply, code 2, sub-code 3
    kRESULT_REFUSED_2 = 3,   // error reply, code 2, sub-code 1 or 2
    kRESULT_CONNECT = 4,     // the connection failed
    kRESULT_REFUSED_1 = 5,   // error reply, code 1
    kRESULT_FAILED = 13,     // any other failure, or the job was stopped
    kRESULT_UNEXPECTED = -1, // any other reply
  };

  virtual ~cScreenshotDB() = default;
  // Queues the compression of the compressor's photo on the job; 0.
  virtual int32_t compressImageData(cJobDesc* job, cSSCompressor* compressor) = 0;
  // Queues the upload of the record on the job; 0.
  virtual int32_t updateImageData(cJobDesc* job, cScreenshotData* data) = 0;

  // The maker of the game's implementation, installed by its unit; null until then.
  static inline cScreenshotDB* (*_pMake)() = nullptr;
};
