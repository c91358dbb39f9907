// Vynt_ScreenShot_Client: the race-photo upload to the screenshot server. One encrypted
// connection carries the image (and, when asked, its MD5 digest) as a stream of pieces of the
// size the server names in its certification block, then waits for one reply: type 50 accepts
// the upload, type 2 refuses it with a code.
#pragma once

#include <cstdint>

#include "game/network/VyntNetClient.h"

class Vynt_ScreenShot_Client : public Vynt_Net_Client_Base {
public:
  static constexpr uint32_t kTimeLimitMs = 60000;
  static constexpr uint32_t kPiecePauseMs = 400;
  static constexpr int16_t kTypePiece = 51;
  static constexpr int16_t kTypeAccepted = 50;
  static constexpr int16_t kTypeRefused = 2;
  static constexpr int32_t kPieceHead = 20;
  // The largest piece that fits the piece message (type 51's 8156 bytes).
  static constexpr int32_t kMaxPieceSize = 8136;
  static constexpr uint32_t kOptionDigest = 4;  // options word bit: the stream ends with the digest

  Vynt_ScreenShot_Client();

  void clearParam();
  // Loads key set 2 into the screenshot certification state.
  void get_RSA_SST();
  int32_t exe() override;

  // What the upload job does with the client: under the request mutex, at most two attempts,
  // each a whole upload of image (length bytes) for player with the options word (bit 2: the
  // stream ends with the image's MD5 digest), exe every 5 ms, progress (when given) kept at
  // sent / total * 100. 0 when the server accepted (type 50); else the last attempt's status,
  // or kUPLOAD_REFUSED with the server's code and sub-code. A job asked to stop closes the
  // socket and ends with kSTATUS_TIMEOUT.
  static constexpr int32_t kUPLOAD_REFUSED = 3;
  int32_t upload(cJobDesc* job, const uint8_t* image, int32_t length, uint32_t player, uint32_t options,
                 int32_t* progress = nullptr, uint16_t* code = nullptr, uint16_t* subCode = nullptr);

  Vynt_SST_Crypt sstCrypt;
  uint8_t bDigest;
  int32_t nPieceSize;
  int32_t nTotalSize;
  int32_t nSent;
  uint32_t uPlayerId;
  const uint8_t* pImage;
  uint8_t digest[16];

private:
  // Step 6: one piece of the stream.
  int32_t sendPiece();
};
