// The game-server client transport.
#include "game/network/VyntNetClient.h"

#include <unistd.h>

#include <cstring>

#include "game/network/NetworkClock.h"
#include "game/network/VyntScreenShot.h"
#include "game/util/JobDesc.h"
#include "game/util/LittleEndian.h"

Vynt_Net_Client_Base* pVynt_db_client = nullptr;
Vynt_Net_Client_Base* pVynt_db_local_client = nullptr;
Vynt_Net_Client_Base* pVynt_ev_client = nullptr;
Vynt_ScreenShot_Client* pVynt_sst_client = nullptr;

int16_t getCommandSize_DB(int16_t type) {
  switch (type) {
    case 1: case 25: case 26: case 27: case 30: case 32: return 32;
    case 2: return 264;
    case 8: return 196;
    case 9: return 20;
    case 10: return 1456;
    case 11: return 1264;
    case 13: return 16;
    case 14: return 816;
    case 15: return 12;
    case 16: return 268;
    case 17: return 1252;
    case 18: return 260;
    case 19: return 1620;
    case 22: return 1844;
    case 23: case 37: return 8;
    case 24: return 628;
    case 28: return 1864;
    case 29: return 404;
    case 31: return 1852;
    case 33: return 128;
    case 34: return 1304;
    case 35: return 4096;
    case 36: return 508;
    case 99: return 56;
    case 100: return 2040;
    default: return 0;
  }
}

int16_t getCommandSize_Event(int16_t type) {
  switch (type) {
    case 1: case 2: case 3: return 8;
    case 4: return 1276;
    case 5: return 32;
    case 6: return 1016;
    case 7: return 36;
    case 8: return 52;
    default: return 0;
  }
}

int16_t getCommandSize_SST(int16_t type) {
  switch (type) {
    case 1: case 2: return 8;
    case 50: case 54: return 16;
    case 51: return 8156;
    case 53: return 12;
    default: return 0;
  }
}

Vynt_Net_Client_Base::Vynt_Net_Client_Base()
    : nKind(kKIND_DB), sock(0), uTimeLimit(kDefaultTimeLimitMs), uStep(0), uStartTime(0), nRetry(0), nReceived(0),
      nSendType(0), nSendSize(0), nRecvType(0), nRecvSize(0) {
  pthread_mutex_init(&mutex, nullptr);
  std::memset(recvBuffer, 0, sizeof recvBuffer);
  std::memset(sendBuffer, 0, sizeof sendBuffer);
  get_RSA();
}

Vynt_Net_Client_Base::~Vynt_Net_Client_Base() {
  closeSocket();
  pthread_mutex_destroy(&mutex);
}

void Vynt_Net_Client_Base::get_RSA() { crypt.setup_RSA_Key(&rsa_all_data, 2); }

void Vynt_Net_Client_Base::closeSocket() {
  if (sock._nDescriptor != -1) ::close(sock._nDescriptor);
  sock._nDescriptor = -1;
}

void Vynt_Net_Client_Base::Start_Command() {
  uStep = 0;
  uStartTime = network::networkTime();
  nRetry = kRetries;
}

int16_t Vynt_Net_Client_Base::get_com_type(const uint8_t* message) { return static_cast<int16_t>(le::get16(message)); }

int16_t Vynt_Net_Client_Base::get_com_size(int16_t type) const {
  switch (nKind) {
    case kKIND_DB: return getCommandSize_DB(type);
    case kKIND_EVENT: return getCommandSize_Event(type);
    case kKIND_SST: return getCommandSize_SST(type);
    default: return 0;
  }
}

int32_t Vynt_Net_Client_Base::Connect_sv() {
  closeSocket();
  if (sock.open() != 0 || sock.connect() != 0) {
    closeSocket();
    return kSTATUS_CONNECT;
  }
  uStep = 2;
  return 0;
}

bool Vynt_Net_Client_Base::timedOut() const { return network::networkTime() - uStartTime > uTimeLimit; }

int32_t Vynt_Net_Client_Base::retry(int32_t code) {
  if (nRetry <= 0) return code;
  --nRetry;
  uStep = 0;
  network::networkSleep(kRetryPauseMs);
  return kSTATUS_BUSY;
}

int32_t Vynt_Net_Client_Base::stepConnect() {
  if (Connect_sv() != 0) return kSTATUS_CONNECT;
  nReceived = 0;
  aes.clearStaging();
  return kSTATUS_BUSY;
}

bool Vynt_Net_Client_Base::replyComplete() {
  if (nReceived <= 4) return false;
  nRecvType = get_com_type(recvBuffer);
  nRecvSize = get_com_size(nRecvType);
  return nReceived >= nRecvSize;
}

int32_t Vynt_Net_Client_Base::stepSendEncrypted(Vynt_Crypt& state) {
  nSendType = get_com_type(sendBuffer);
  nSendSize = get_com_size(nSendType);
  if (state.AES_send_TCP(&sock, sendBuffer, nSendSize, &aes) < 0) {
    closeSocket();
    return retry(kSTATUS_NO_REPLY);
  }
  nReceived = 0;
  uStep = 4;
  return kSTATUS_BUSY;
}

int32_t Vynt_Net_Client_Base::stepReceiveEncrypted(Vynt_Crypt& state) {
  if (sock.receivePolling() == 0) return kSTATUS_BUSY;
  const int32_t n = state.AES_recv_TCP(&sock, recvBuffer + nReceived, kBufferSize - nReceived, &aes);
  if (n < 0) {
    closeSocket();
    return retry(kSTATUS_NO_REPLY);
  }
  if (n == 0) return kSTATUS_BUSY;
  nReceived = static_cast<int16_t>(nReceived + n);
  if (replyComplete()) {
    closeSocket();
    return kSTATUS_DONE;
  }
  return kSTATUS_BUSY;
}

int32_t Vynt_Net_Client_Base::exe() {
  if (timedOut()) {
    closeSocket();
    return kSTATUS_TIMEOUT;
  }
  if (uStep > 4) return kSTATUS_BUSY;
  switch (uStep) {
    case 0:
    case 1:
      return stepConnect();
    case 2: {
      if (sock.receivePolling() == 0) return kSTATUS_BUSY;
      const long n = sock.receive(reinterpret_cast<char*>(crypt.getCertificationArea() + nReceived),
                                  Vynt_Crypt::kAreaSize - nReceived);
      if (n < 0) {
        closeSocket();
        return retry(kSTATUS_TIMEOUT);
      }
      nReceived = static_cast<int16_t>(nReceived + n);
      if (nReceived >= Vynt_Crypt::kBlockSize) {
        // Without a key table no certification can succeed: the request fails at once.
        if (!Vynt_Crypt::isKeyTableValid()) {
          closeSocket();
          return kSTATUS_TIMEOUT;
        }
        crypt.receive_Certification(&aes);
        crypt.make_CertificationData(&aes);
        if (!crypt.sendCertificationData(&sock)) {
          closeSocket();
          return retry(kSTATUS_TIMEOUT);
        }
        uStep = 3;
      }
      return kSTATUS_BUSY;
    }
    case 3:
      return stepSendEncrypted(crypt);
    default:
      return stepReceiveEncrypted(crypt);
  }
}

int32_t Vynt_Net_Client_Base::exe_local() {
  if (timedOut()) {
    closeSocket();
    return kSTATUS_TIMEOUT;
  }
  if (uStep > 4) return kSTATUS_BUSY;
  switch (uStep) {
    case 0:
    case 1:
      return stepConnect();
    case 2:
    case 3:
      // Plain: the message's own length, not rounded.
      nSendType = get_com_type(sendBuffer);
      nSendSize = get_com_size(nSendType);
      if (!network::sendAllTCP(&sock, sendBuffer, nSendSize)) {
        closeSocket();
        return retry(kSTATUS_NO_REPLY);
      }
      nReceived = 0;
      uStep = 4;
      return kSTATUS_BUSY;
    default: {
      if (sock.receivePolling() == 0) return kSTATUS_BUSY;
      const long n = sock.receive(reinterpret_cast<char*>(recvBuffer + nReceived), kBufferSize - nReceived);
      if (n < 0) {
        closeSocket();
        return retry(kSTATUS_NO_REPLY);
      }
      nReceived = static_cast<int16_t>(nReceived + n);
      if (replyComplete()) {
        closeSocket();
        return kSTATUS_DONE;
      }
      return kSTATUS_BUSY;
    }
  }
}

int32_t Vynt_Net_Client_Base::runRequest(cJobDesc* job, bool local) {
  Start_Command();
  for (;;) {
    const int32_t status = local ? exe_local() : exe();
    if (status != kSTATUS_BUSY) return status;
    if (job != nullptr && job->isStopRequested()) {
      closeSocket();
      return kSTATUS_TIMEOUT;
    }
    network::networkSleep(5);
  }
}

void createGameServerClients() {
  if (pVynt_db_client != nullptr) return;
  // The key table is read before the clients load their first key set.
  loadGameServerKeys();
  pVynt_db_client = new Vynt_Net_Client_Base();
  pVynt_db_client->nKind = Vynt_Net_Client_Base::kKIND_DB;
  pVynt_db_client->uTimeLimit = Vynt_Net_Client_Base::kDefaultTimeLimitMs;
  pVynt_db_local_client = new Vynt_Net_Client_Base();
  pVynt_db_local_client->nKind = Vynt_Net_Client_Base::kKIND_DB;
  pVynt_db_local_client->uTimeLimit = Vynt_Net_Client_Base::kDefaultTimeLimitMs;
  pVynt_ev_client = new Vynt_Net_Client_Base();
  pVynt_ev_client->nKind = Vynt_Net_Client_Base::kKIND_EVENT;
  pVynt_ev_client->uTimeLimit = Vynt_Net_Client_Base::kDefaultTimeLimitMs;
  pVynt_sst_client = new Vynt_ScreenShot_Client();
}

void destroyGameServerClients() {
  delete pVynt_db_client;
  delete pVynt_db_local_client;
  delete pVynt_ev_client;
  delete pVynt_sst_client;
  pVynt_db_client = pVynt_db_local_client = pVynt_ev_client = nullptr;
  pVynt_sst_client = nullptr;
}
