/*
 * Runs screenshot compression and upload as pool jobs. The two member entries pass a static job
 * function and its argument to submit and return at once, so the waiting is done inside the jobs.
 * The compression job polls its compressor until that completes or a stop is requested. The upload
 * job builds a request in the client's own buffers under the client's mutex, drives exe() until it
 * is no longer busy, and lets decodeReply turn the received bytes into job->slResult.
 */
#include "game/sequence/aftergame/ScreenshotDB_C.h"

#include <algorithm>
#include <cstring>

#include "game/effect/SSCompressor.h"
#include "game/network/MD5.h"
#include "game/network/NetworkClock.h"
#include "game/network/VyntNetClient.h"
#include "game/network/VyntScreenShot.h"
#include "game/util/JobDesc.h"
#include "game/util/JobThread.h"
#include "game/util/LittleEndian.h"

namespace {

// The maker that the requests entry calls.
cScreenshotDB* makeScreenshotDB() { return new cScreenshotDB_C; }
// Setting the maker in this constant's initialiser makes it part of static initialisation, so no
// start-up code has to call anything here.
const bool g_installed = [] {
  cScreenshotDB::_pMake = makeScreenshotDB;
  return true;
}();

// Queues the job on the pool; without one the job is marked done with a failure.
int32_t submit(cJobDesc* job, cJobDesc::JobFunc func, void* arg) {
  // The return value is 0 on every path; a failure to queue shows in the job's result and state
  // instead.
  if (job == nullptr) return 0;
  job->pArg = arg;
  job->pJobFunc = func;
  cJobThread* pool = cJobThread::_pInstance;
  if (pool == nullptr || !pool->addJob(job)) {
    // The result is written before the state, so whoever waits for kSTATE_DONE finds the failure
    // already in place.
    job->slResult = cScreenshotDB::kRESULT_FAILED;
    job->setState(cJobDesc::kSTATE_DONE);
  }
  return 0;
}

}  // namespace

int32_t cScreenshotDB_C::compressImageData(cJobDesc* job, cSSCompressor* compressor) {
  return submit(job, compressData_Image, compressor);
}

int32_t cScreenshotDB_C::updateImageData(cJobDesc* job, cScreenshotData* data) {
  return submit(job, updateData_Image, data);
}

int32_t cScreenshotDB_C::compressData_Image(cJobDesc* job) {
  auto* compressor = static_cast<cSSCompressor*>(job->pArg);
  // A compressor that refuses to begin (no picture) never completes: nothing to wait for.
  if (compressor == nullptr || !compressor->begin()) return 0;
  // A stop request leaves the loop without touching the compressor, and slResult is not written on
  // either way out.
  while (!compressor->isCompleted()) {
    if (job->isStopRequested()) return 0;
    network::networkSleep(1);
  }
  return 0;
}

int32_t cScreenshotDB_C::decodeReply(const uint8_t* reply, size_t length) {
  // Two bytes are enough for the type, and an accepted reply needs no more; an error reply needs
  // 8, because its code is at offset 4 and its sub-code at 6.
  if (reply == nullptr || length < 2) return kRESULT_UNEXPECTED;
  const int16_t type = static_cast<int16_t>(le::get16(reply));
  if (type == kReplyAccepted) return kRESULT_UPLOADED;
  if (type != kReplyError || length < 8) return kRESULT_UNEXPECTED;
  const uint16_t code = le::get16(reply + 4);
  const uint16_t sub = le::get16(reply + 6);
  // Code 1 ignores the sub-code, while code 2 depends on it: type 2, code 2, sub-code 3 gives
  // kRESULT_REFUSED_3, but sub-code 4 falls through to kRESULT_UNEXPECTED.
  if (code == 1) return kRESULT_REFUSED_1;
  if (code == 2 && sub == 3) return kRESULT_REFUSED_3;
  if (code == 2 && (sub == 1 || sub == 2)) return kRESULT_REFUSED_2;
  return kRESULT_UNEXPECTED;
}

int32_t cScreenshotDB_C::updateData_Image(cJobDesc* job) {
  auto* r = static_cast<cScreenshotData*>(job->pArg);
  Vynt_ScreenShot_Client* client = _pClient != nullptr ? _pClient : pVynt_sst_client;
  // Set before the checks, so the early return leaves a defined result.
  job->slResult = kRESULT_FAILED;
  // A record without a picture (the compressor made none) or with a negative length is never
  // sent.
  if (r == nullptr || client == nullptr || r->slImageLength < 0 || r->pImage == nullptr) {
    return 0;
  }
  const uint32_t player = r->pPlayerID != nullptr ? *r->pPlayerID : 0u;
  pthread_mutex_lock(&client->mutex);
  for (int32_t attempt = 0; attempt < kAttempts; ++attempt) {
    job->slResult = kRESULT_FAILED;
    client->clearParam();
    std::memset(client->sendBuffer, 0, kRequestSize);
    le::put16(client->sendBuffer, static_cast<uint16_t>(kCommandType));
    le::put32(client->sendBuffer + 4, player);
    le::put32(client->sendBuffer + 16, r->ulFlags);
    client->pImage = r->pImage;
    int32_t total = r->slImageLength;
    if ((r->ulFlags & cScreenshotData::kFLAG_DIGEST) != 0) {
      md5().generate(r->pImage, r->slImageLength, client->digest);
      client->bDigest = 1;
      // The 16 bytes of an MD5 digest count as payload: a 1000-byte picture makes a total of 1016.
      total += 16;
    }
    client->nTotalSize = total;
    client->uPlayerId = player;
    client->nSent = 0;
    client->Start_Command();
    int32_t status = Vynt_Net_Client_Base::kSTATUS_BUSY;
    bool stopped = false;
    for (;;) {
      status = client->exe();
      if (status != Vynt_Net_Client_Base::kSTATUS_BUSY) break;
      const int32_t sent = client->nSent < 0 ? 0 : client->nSent;
      // Progress in percent: 508 sent of 1016 gives 50. A total of 0 gives 0 and avoids the
      // division.
      r->slProgress.store(total > 0 ? static_cast<int32_t>(static_cast<float>(sent) / static_cast<float>(total) * 100.0f) : 0,
                          std::memory_order_relaxed);
      if (job->isStopRequested()) {
        client->closeSocket();
        job->slResult = kRESULT_FAILED;
        stopped = true;
        break;
      }
      network::networkSleep(kStepMs);
    }
    if (!stopped) {
      if (status == Vynt_Net_Client_Base::kSTATUS_DONE) {
        // Clamped to 0 below and to the buffer's size above, so decodeReply stays inside
        // recvBuffer.
        const size_t received = client->nReceived < 0 ? 0u : static_cast<size_t>(client->nReceived);
        const int32_t result = decodeReply(client->recvBuffer, std::min(received, sizeof client->recvBuffer));
        job->slResult = result;
        if (result == kRESULT_UPLOADED) {
          pthread_mutex_unlock(&client->mutex);
          return 0;
        }
        client->clearParam();
      } else {
        job->slResult = status == Vynt_Net_Client_Base::kSTATUS_TIMEOUT || status == Vynt_Net_Client_Base::kSTATUS_NO_REPLY
                            ? kRESULT_CONNECT
                            : kRESULT_FAILED;
      }
    }
    if (attempt + 1 < kAttempts) client->clearParam();
  }
  pthread_mutex_unlock(&client->mutex);
  return 0;
}
