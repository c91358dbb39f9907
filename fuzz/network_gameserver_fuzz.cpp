// Fuzzes the game-server clients' readers of server bytes; the first byte chooses:
//   bit 0-1 = 0 or 1: a game-server connection (bit 0 clear: the player-database client and a
//        72-byte certification block; set: the screenshot client and an 80-byte block with its
//        piece size), then the rest as the encrypted reply stream, cut into receives by its own
//        bytes (a length byte, then that many bytes), through the clients' exe steps
//   2: a key-table text through the key file's parser
//   3: the plain store reply stream through exe_local
#include <sys/socket.h>
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>

#include "game/network/NetworkClock.h"
#include "game/network/VyntCrypt.h"
#include "game/network/VyntNetClient.h"
#include "game/network/VyntScreenShot.h"
#include "game/util/LittleEndian.h"

namespace {

void noSleep(uint32_t) {}
uint32_t fixedTime() { return 1000; }

// A table whose exponents are small, so that each input's exponentiation is quick; the
// arithmetic is the same as with real keys.
void installTable() {
  sRSAKeyTable& t = rsa_all_data;
  std::memset(&t, 0, sizeof t);
  t.uW = 0x01000193u;
  t.uE = 0x5bd1e995u;
  for (int i = 0; i < 16; ++i) t.uE2[i] = 0x9e3779b9u * static_cast<uint32_t>(i + 1);
  for (int i = 0; i < sRSAKeyTable::kSets; ++i) {
    std::string n = "1340780792994259709957402499820584612747936582059239337772356144372176403007354697680187429816690342769003185818648605085375388281194656994643364900608409";
    n[150] = static_cast<char>('1' + i);
    std::snprintf(t.set[i].modulus, sizeof t.set[i].modulus, "%s", n.c_str());
    std::snprintf(t.set[i].exponent, sizeof t.set[i].exponent, "65537");
    std::snprintf(t.set[i].publicExponent, sizeof t.set[i].publicExponent, "3");
  }
  t.bValid = true;
}

struct Setup {
  Setup() {
    network::setSleepFunction(noSleep);
    network::setTimeFunction(fixedTime);
    installTable();
  }
};

void drain(int fd) {
  uint8_t sink[4096];
  while (::recv(fd, sink, sizeof sink, MSG_DONTWAIT) > 0) {
  }
}

// Feeds the stream to the client in the chunks its own length bytes give and steps it until it
// ends or the input does.
void feed(Vynt_Net_Client_Base& client, int peer, const uint8_t* data, size_t size, bool local) {
  size_t at = 0;
  for (int guard = 0; guard < 4096; ++guard) {
    const int32_t status = local ? client.exe_local() : client.exe();
    drain(peer);
    if (status != Vynt_Net_Client_Base::kSTATUS_BUSY) break;
    if (client.sock._nDescriptor == -1) break;
    if (at >= size) {
      // Input over: the server closes; a few more steps see it.
      ::shutdown(peer, SHUT_WR);
      if (guard > 4000) break;
      continue;
    }
    size_t n = data[at++];
    if (n > size - at) n = size - at;
    if (n > 0 && ::send(peer, data + at, n, MSG_DONTWAIT | MSG_NOSIGNAL) < 0) break;
    at += n;
  }
  if (client.nReceived < 0 || client.nReceived > Vynt_Net_Client_Base::kBufferSize) std::abort();
  if (client.aes.nStaged < 0 || client.aes.nStaged > Vynt_AES::kStagingSize) std::abort();
}

void connection(const uint8_t* data, size_t size, bool screenshot) {
  const size_t blockSize = screenshot ? 80 : 72;
  int sv[2];
  if (socketpair(AF_UNIX, SOCK_STREAM, 0, sv) != 0) return;
  Vynt_Net_Client_Base* client = screenshot ? new Vynt_ScreenShot_Client() : new Vynt_Net_Client_Base();
  client->Start_Command();
  client->sock._nDescriptor = sv[0];
  client->uStep = 2;
  client->nRetry = 0;
  if (screenshot) {
    auto* sst = static_cast<Vynt_ScreenShot_Client*>(client);
    static const uint8_t image[300] = {1, 2, 3};
    le::put16(sst->sendBuffer, 51);
    sst->pImage = image;
    sst->nTotalSize = sizeof image + 16;
    sst->bDigest = 1;
    sst->nSent = 0;
  } else {
    le::put16(client->sendBuffer, size > 0 ? data[0] % 40 : 1);
  }
  // The block arrives whole or short; a short one leaves the client waiting.
  const size_t n = size < blockSize ? size : blockSize;
  if (n > 0) ::send(sv[1], data, n, MSG_NOSIGNAL);
  feed(*client, sv[1], data + n, size - n, false);
  delete client;  // closes sv[0] when still open
  ::close(sv[1]);
}

void storeReply(const uint8_t* data, size_t size) {
  int sv[2];
  if (socketpair(AF_UNIX, SOCK_STREAM, 0, sv) != 0) return;
  Vynt_Net_Client_Base client;
  le::put16(client.sendBuffer, 99);
  client.Start_Command();
  client.sock._nDescriptor = sv[0];
  client.uStep = 2;
  client.nRetry = 0;
  feed(client, sv[1], data, size, true);
  ::close(sv[1]);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static Setup setup;
  if (size < 1) return 0;
  const uint8_t kind = data[0] & 3;
  ++data;
  --size;
  if (kind <= 1) {
    connection(data, size, kind == 1);
  } else if (kind == 2) {
    sRSAKeyTable table;
    std::string reason;
    const bool ok = parseRSAKeyTable(reinterpret_cast<const char*>(data), size, &table, &reason);
    if (ok != table.bValid) std::abort();
    if (ok) {
      for (const sRSAKeySet& s : table.set)
        if (strnlen(s.modulus, sizeof s.modulus) == 0 || strnlen(s.modulus, sizeof s.modulus) > sRSAKeySet::kDigits)
          std::abort();
    } else if (reason.empty()) {
      std::abort();
    }
  } else {
    storeReply(data, size);
  }
  return 0;
}
