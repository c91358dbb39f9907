// The race-photo upload.
#include "game/network/VyntScreenShot.h"

#include <algorithm>
#include <cstring>

#include "game/network/MD5.h"
#include "game/network/NetworkClock.h"
#include "game/util/JobDesc.h"
#include "game/util/LittleEndian.h"

Vynt_ScreenShot_Client::Vynt_ScreenShot_Client() {
  nKind = kKIND_SST;
  uTimeLimit = kTimeLimitMs;
  clearParam();
  get_RSA_SST();
}

void Vynt_ScreenShot_Client::clearParam() {
  bDigest = 0;
  nPieceSize = 0;
  nTotalSize = -1;
  nSent = -1;
  uPlayerId = 0xFFFFFFFFu;
  pImage = nullptr;
  std::memset(digest, 0, sizeof digest);
  std::memset(recvBuffer, 0, sizeof recvBuffer);
  std::memset(sendBuffer, 0, sizeof sendBuffer);
}

void Vynt_ScreenShot_Client::get_RSA_SST() { sstCrypt.setup_RSA_Key(&rsa_all_data, 2); }

int32_t Vynt_ScreenShot_Client::sendPiece() {
  network::networkSleep(kPiecePauseMs);
  le::put16(sendBuffer, static_cast<uint16_t>(kTypePiece));
  le::put32(sendBuffer + 12, static_cast<uint32_t>(nPieceSize));
  uint8_t* body = sendBuffer + kPieceHead;
  // The stream's bytes: the image, then the digest; behind the stream's end the piece is zero.
  std::memset(body, 0, static_cast<size_t>(nPieceSize));
  const int32_t imageLength = nTotalSize - (bDigest != 0 ? 16 : 0);
  const int32_t count = std::min(nPieceSize, nTotalSize - nSent);
  for (int32_t k = 0; k < count;) {
    const int32_t at = nSent + k;
    if (at < imageLength) {
      const int32_t n = std::min(count - k, imageLength - at);
      if (pImage != nullptr) std::memcpy(body + k, pImage + at, static_cast<size_t>(n));
      k += n;
    } else {
      const int32_t n = std::min(count - k, 16 - (at - imageLength));
      std::memcpy(body + k, digest + (at - imageLength), static_cast<size_t>(n));
      k += n;
    }
  }
  if (sstCrypt.AES_send_TCP(&sock, sendBuffer, kPieceHead + nPieceSize, &aes) < 0) {
    closeSocket();
    return retry(kSTATUS_NO_REPLY);
  }
  nReceived = 0;
  nSent += nPieceSize;
  uStep = nSent < nTotalSize ? 6 : 7;
  return kSTATUS_BUSY;
}

int32_t Vynt_ScreenShot_Client::exe() {
  if (timedOut()) {
    closeSocket();
    return kSTATUS_TIMEOUT;
  }
  if (uStep > 7) return kSTATUS_BUSY;
  switch (uStep) {
    case 0:
    case 1:
      return stepConnect();
    case 2:
      uStep = 5;
      [[fallthrough]];
    case 5: {
      if (sock.receivePolling() == 0) return kSTATUS_BUSY;
      const long n = sock.receive(reinterpret_cast<char*>(sstCrypt.getCertificationArea() + nReceived),
                                  Vynt_Crypt::kAreaSize - nReceived);
      if (n < 0) {
        closeSocket();
        return retry(kSTATUS_TIMEOUT);
      }
      nReceived = static_cast<int16_t>(nReceived + n);
      if (nReceived >= Vynt_SST_Crypt::kBlockSizeSST) {
        if (!Vynt_Crypt::isKeyTableValid()) {
          closeSocket();
          return kSTATUS_TIMEOUT;
        }
        sstCrypt.receive_CertificationSST(&aes, &nPieceSize);
        // A piece size the piece message cannot carry (or none) would never finish the upload.
        if (nPieceSize <= 0 || nPieceSize > kMaxPieceSize) {
          closeSocket();
          return kSTATUS_TIMEOUT;
        }
        sstCrypt.make_CertificationDataSST(&aes, static_cast<int32_t>(uPlayerId), nTotalSize);
        if (!sstCrypt.sendCertificationData(&sock)) {
          closeSocket();
          return retry(kSTATUS_TIMEOUT);
        }
        uStep = 3;
      }
      return kSTATUS_BUSY;
    }
    case 3:
      if (get_com_type(sendBuffer) == kTypePiece) {
        nSent = 0;
        uStep = 6;
        return kSTATUS_BUSY;
      }
      return stepSendEncrypted(sstCrypt);
    case 6:
      return sendPiece();
    default:  // 4: the reply of a single command; 7: the upload's final reply
      return stepReceiveEncrypted(sstCrypt);
  }
}

int32_t Vynt_ScreenShot_Client::upload(cJobDesc* job, const uint8_t* image, int32_t length, uint32_t player,
                                       uint32_t options, int32_t* progress, uint16_t* code, uint16_t* subCode) {
  if (image == nullptr || length < 0) return kSTATUS_CONNECT;
  pthread_mutex_lock(&mutex);
  int32_t result = kSTATUS_TIMEOUT;
  for (int attempt = 0; attempt < 2; ++attempt) {
    clearParam();
    std::memset(sendBuffer, 0, static_cast<size_t>(getCommandSize_SST(kTypePiece)));
    le::put16(sendBuffer, static_cast<uint16_t>(kTypePiece));
    le::put32(sendBuffer + 4, player);
    le::put32(sendBuffer + 16, options);
    pImage = image;
    nTotalSize = length;
    uPlayerId = player;
    if ((options & kOptionDigest) != 0) {
      md5().generate(image, length, digest);
      bDigest = 1;
      nTotalSize += 16;
    }
    nSent = 0;
    Start_Command();
    int32_t status;
    for (;;) {
      status = exe();
      if (progress != nullptr && nTotalSize > 0)
        *progress = static_cast<int32_t>(static_cast<int64_t>(std::min(nSent, nTotalSize)) * 100 / nTotalSize);
      if (status != kSTATUS_BUSY) break;
      if (job != nullptr && job->isStopRequested()) {
        closeSocket();
        pthread_mutex_unlock(&mutex);
        return kSTATUS_TIMEOUT;
      }
      network::networkSleep(5);
    }
    if (status == kSTATUS_DONE) {
      const int16_t type = get_com_type(recvBuffer);
      if (type == kTypeAccepted) {
        result = kSTATUS_DONE;
        break;
      }
      if (code != nullptr) *code = type == kTypeRefused ? le::get16(recvBuffer + 4) : 0;
      if (subCode != nullptr) *subCode = type == kTypeRefused ? le::get16(recvBuffer + 6) : 0;
      result = kUPLOAD_REFUSED;
    } else {
      result = status;
    }
  }
  pthread_mutex_unlock(&mutex);
  return result;
}
