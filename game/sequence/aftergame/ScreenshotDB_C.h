// cScreenshotDB_C: the game's screenshot database. The compression job runs the compressor
// (which queues the GIF encoding as a second job) and waits for it; the upload job fills the
// screenshot-server client's request with the record, sends the picture (with its MD5 digest
// when the record's flags ask for it) and reads the server's reply into the job's result
// (cScreenshotDB::RESULT). At most two attempts, under the client's mutex for the whole job; a
// stop request ends an attempt with 13.
//
// The reply is outside input: decodeReply reads its type, code and sub-code only when the bytes
// received hold them.
#pragma once

#include <cstddef>
#include <cstdint>

#include "game/playerdata/ScreenshotDB.h"

class Vynt_ScreenShot_Client;

class cScreenshotDB_C : public cScreenshotDB {
public:
  static constexpr int32_t kAttempts = 2;
  static constexpr uint32_t kStepMs = 5;
  static constexpr int16_t kCommandType = 51;
  static constexpr int32_t kRequestSize = 8156;
  static constexpr int16_t kReplyAccepted = 50;
  static constexpr int16_t kReplyError = 2;

  cScreenshotDB_C() = default;
  ~cScreenshotDB_C() override = default;

  int32_t compressImageData(cJobDesc* job, cSSCompressor* compressor) override;
  int32_t updateImageData(cJobDesc* job, cScreenshotData* data) override;

  static int32_t compressData_Image(cJobDesc* job);
  static int32_t updateData_Image(cJobDesc* job);

  // The job result of a reply of length bytes: 50 uploaded; an error reply by its code and
  // sub-code; anything else (a reply too short for its type or code among them) -1.
  static int32_t decodeReply(const uint8_t* reply, size_t length);

  // The client the upload job talks through; null: the application's (pVynt_sst_client).
  static inline Vynt_ScreenShot_Client* _pClient = nullptr;
};
