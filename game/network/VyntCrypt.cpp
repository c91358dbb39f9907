// The certification exchange and the session cipher of the game-server connections.
#include "game/network/VyntCrypt.h"

#include <poll.h>

#include <atomic>
#include <cerrno>
#include <cstring>

#include "game/network/OstravWrapper.h"
#include "game/network/Socket.h"
#include "game/util/LittleEndian.h"
#include "game/util/System.h"

sRSAKeyTable rsa_all_data = {};

namespace network {

namespace {

std::atomic<int32_t> g_clockDifference{-1};

CertificationIdentity defaultIdentity() {
  CertificationIdentity id{};
  if (cSystem* system = cSystem::getInstance(); system != nullptr) {
    const char* board = system->Arcade.getBoardId();
    std::memcpy(id.identifier, board, strnlen(board, 12));
  }
  const cOstravWrapper* wrapper = cOstravWrapper::getInstance();
  id.placeId = static_cast<uint16_t>(wrapper != nullptr ? wrapper->_nPlaceId : cOstravWrapper::kNoPlace);
  id.clockDifference = g_clockDifference.load(std::memory_order_relaxed);
  return id;
}

std::atomic<IdentityFunction> g_identity{&defaultIdentity};

}  // namespace

CertificationIdentity certificationIdentity() { return g_identity.load(std::memory_order_acquire)(); }

IdentityFunction setIdentityFunction(IdentityFunction function) {
  return g_identity.exchange(function != nullptr ? function : &defaultIdentity, std::memory_order_acq_rel);
}

void setMeasuredClockDifference(int32_t difference) { g_clockDifference.store(difference, std::memory_order_relaxed); }

}  // namespace network

namespace network {

// The sends are MSG_DONTWAIT: a full socket buffer is waited out here.
bool sendAllTCP(cTCPSocket* socket, const uint8_t* data, int32_t length) {
  int32_t sent = 0;
  int idle = 0;
  while (sent < length) {
    const long n = socket->send(reinterpret_cast<const char*>(data + sent), length - sent);
    if (n > 0) {
      sent += static_cast<int32_t>(n);
      idle = 0;
      continue;
    }
    if (n < 0 && errno != EAGAIN && errno != EWOULDBLOCK) return false;
    if (++idle > 500) return false;
    pollfd p{socket->_nDescriptor, POLLOUT, 0};
    ::poll(&p, 1, 10);
  }
  return true;
}

}  // namespace network

// ---- Vynt_Crypt ------------------------------------------------------------------------------

Vynt_Crypt::Vynt_Crypt() : nKeyIndex(-1), uKeyHash(0), bKeyReady(0) {
  std::memset(cipherOut, 0, sizeof cipherOut);
  std::memset(certIn, 0, sizeof certIn);
  std::memset(answer, 0, sizeof answer);
}

Vynt_Crypt::~Vynt_Crypt() {
  // The areas held a session key's cipher input and the RSA block: nothing of them stays behind.
  std::memset(cipherOut, 0, sizeof cipherOut);
  std::memset(certIn, 0, sizeof certIn);
  std::memset(answer, 0, sizeof answer);
}

uint32_t Vynt_Crypt::getHash(const char* text, const sRSAKeyTable* table) {
  if (table == nullptr) table = &rsa_all_data;
  uint32_t hash = 0;
  if (text == nullptr) return 0;
  for (const auto* p = reinterpret_cast<const uint8_t*>(text); *p != 0; ++p) {
    const uint32_t c = *p;
    hash = ((hash * table->uW) + (c ^ table->uE)) ^ table->uE2[c % 16];
  }
  return hash;
}

void Vynt_Crypt::setup_RSA_Key(const sRSAKeyTable* table, uint32_t index) {
  if (table == nullptr || index > 9) return;
  rsa.setPub_Key(table->set[index].modulus);
  rsa.setLoc_Key(table->set[index].exponent);
  nKeyIndex = static_cast<int32_t>(index);
}

void Vynt_Crypt::change_RSA_Key(uint32_t hash) {
  const int32_t index = find_RSA_PubKey(hash, &rsa_all_data, kSets);
  if (index < 0) return;
  setup_RSA_Key(&rsa_all_data, static_cast<uint32_t>(index));
  uKeyHash = hash;
}

int32_t Vynt_Crypt::find_RSA_PubKey(uint32_t hash, const sRSAKeyTable* table, int32_t count) {
  if (table == nullptr) return -1;
  if (count > sRSAKeyTable::kSets) count = sRSAKeyTable::kSets;
  for (int32_t i = 0; i < count; ++i)
    if (getHash(table->set[i].modulus, table) == hash) return i;
  return -1;
}

void Vynt_Crypt::processBlock(Vynt_AES* context, int32_t* keyReady) {
  context->uSession = le::get32(certIn + 64);
  const uint32_t hash = le::get32(certIn + 68);
  // A hash that names no set keeps the set in use.
  if (hash != uKeyHash) change_RSA_Key(hash);
  // The server repeats its block: the cipher keeps the key it has, with no new exponentiation.
  if (*keyReady != 0 && rsa.cmpIn_Data(certIn) == 0) return;
  rsa.setIn_Data(certIn);
  rsa.exec();
  ++uRSACount;
  uint8_t key[RSA512::kAES128Size];
  rsa.putOut_Data_AES128(key);
  context->aes.ReadCipherKey(key);
  context->aes.KeySetup();
  std::memset(key, 0, sizeof key);
  rsa.storeIn_Data(certIn);
  *keyReady = 1;
}

int32_t Vynt_Crypt::receive_Certification(Vynt_AES* context) {
  processBlock(context, &bKeyReady);
  return 0;
}

int32_t Vynt_Crypt::makeAnswer(Vynt_AES* context, int32_t word36, int32_t word40) {
  const network::CertificationIdentity id = network::certificationIdentity();
  std::memset(answer, 0, sizeof answer);
  le::put32(answer + 0, context->uSession);
  // At most 12 characters, with no terminator when there are 12.
  std::memcpy(answer + 4, id.identifier, strnlen(id.identifier, 12));
  std::memcpy(answer + 16, "3.00", 4);
  std::memcpy(answer + 24, "KWZP", 4);
  le::put16(answer + 32, id.placeId);
  le::put32(answer + 36, static_cast<uint32_t>(word36));
  le::put32(answer + 40, static_cast<uint32_t>(word40));
  context->aes.EncryptN(answer, cipherOut, kAnswerSize);
  return kAnswerSize;
}

int32_t Vynt_Crypt::make_CertificationData(Vynt_AES* context) {
  return makeAnswer(context, network::certificationIdentity().clockDifference, 0);
}

int32_t Vynt_Crypt::AES_send_TCP(cTCPSocket* socket, const uint8_t* message, int32_t length, Vynt_AES* context) {
  if (length < 0 || length > kAreaSize - 15) return -1;
  const int32_t rounded = context->aes.EncryptN(message, cipherOut, length);
  if (rounded > 0 && !network::sendAllTCP(socket, cipherOut, rounded)) return -1;
  return rounded;
}

int32_t Vynt_Crypt::AES_recv_TCP(cTCPSocket* socket, uint8_t* destination, int32_t room, Vynt_AES* context) {
  if (context->nStaged < 0 || context->nStaged > Vynt_AES::kStagingSize) context->nStaged = 0;
  const int32_t free = Vynt_AES::kStagingSize - context->nStaged;
  // The socket's receive keeps one byte for its terminator: below 2 bytes of room the staging
  // area is full, which is a failed receive, not a close.
  if (free < 2) return -1;
  const long n = socket->receive(reinterpret_cast<char*>(context->staging + context->nStaged), free);
  if (n == 0) return 0;
  if (n < 0) return -1;
  context->nStaged += static_cast<int32_t>(n);
  if (context->nStaged < 16) return 0;
  int32_t take = context->nStaged & ~15;
  const int32_t roomBlocks = room > 0 ? (room & ~15) : 0;
  if (take > roomBlocks) take = roomBlocks;
  if (take == 0) return 0;
  context->aes.DecryptN(context->staging, destination, take);
  const int32_t left = context->nStaged - take;
  if (left > 0) std::memmove(context->staging, context->staging + take, static_cast<size_t>(left));
  context->nStaged = left;
  return take;
}

int32_t Vynt_Crypt::Certification(Vynt_AES*) { return 0; }

bool Vynt_Crypt::sendCertificationData(cTCPSocket* socket) const {
  return network::sendAllTCP(socket, cipherOut, kAnswerSize);
}

// ---- Vynt_SST_Crypt --------------------------------------------------------------------------

int32_t Vynt_SST_Crypt::receive_CertificationSST(Vynt_AES* context, int32_t* pieceSize) {
  processBlock(context, &bKeyReadySST);
  if (pieceSize != nullptr) *pieceSize = static_cast<int32_t>(le::get32(certIn + 76));
  return 0;
}

int32_t Vynt_SST_Crypt::make_CertificationDataSST(Vynt_AES* context, int32_t playerId, int32_t totalSize) {
  return makeAnswer(context, playerId, totalSize);
}

int32_t Vynt_SST_Crypt::CertificationSST(Vynt_AES*) { return 0; }
