// Fuzzes the online match readers; the first byte chooses:
//   0: a stream of server messages (plain; enciphered here under a fixed key), cut into
//      receives by its own bytes (a length byte, then that many bytes), through recv_tcp of a
//      logged-in connection; every extracted message goes through the offer and decision
//      readers as the matching job takes them
//   1: race datagrams (a length byte, then the bytes) through decode_udp and isVYNT_udp
//   2: received ICMP datagrams (a length byte, then the bytes) through the traceroute's
//      decoder against every probe of a started trace
//   3: the next byte chooses a progress of the online matching job (entry to start), the rest
//      is a server stream as in 0, each receive followed by passes of the job's reactions
#include <sys/socket.h>
#include <unistd.h>

#include <cstdint>
#include <cstring>
#include <vector>

#include "game/network/AES.h"
#include "game/network/MatchInterfaceOstrav.h"
#include "game/network/VyntMatch.h"
#include "service/ovtr.h"

namespace {

const uint8_t kKey[16] = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16};

// The input's chunks: a length byte, then up to that many bytes.
std::vector<std::vector<uint8_t>> chunks(const uint8_t* data, size_t size) {
  std::vector<std::vector<uint8_t>> out;
  size_t at = 0;
  while (at < size) {
    const size_t n = data[at++];
    const size_t take = n < size - at ? n : size - at;
    out.emplace_back(data + at, data + at + take);
    at += take;
  }
  return out;
}

// One receive's worth of the server stream enciphered into the connection; an empty piece
// closes it. False when the bytes could not be sent.
bool feed(AES& cipher, int* fd, const std::vector<uint8_t>& piece) {
  if (piece.empty()) {
    if (*fd != -1) ::close(*fd);
    *fd = -1;
    return true;
  }
  if (*fd == -1) return true;
  std::vector<uint8_t> wire((piece.size() + 15) & ~static_cast<size_t>(15));
  cipher.EncryptN(piece.data(), wire.data(), static_cast<int32_t>(piece.size()));
  return ::send(*fd, wire.data(), wire.size(), MSG_DONTWAIT) >= 0;
}

void serverStream(const uint8_t* data, size_t size) {
  int fds[2];
  if (::socketpair(AF_UNIX, SOCK_STREAM, 0, fds) != 0) return;
  AES cipher;
  cipher.ReadCipherKey(kKey);
  cipher.KeySetup();
  Vynt_TCP_Match tcp;
  tcp.adoptConnection(fds[0], kKey);
  for (const std::vector<uint8_t>& piece : chunks(data, size)) {
    if (!feed(cipher, &fds[1], piece)) break;
    for (int i = 0; i < 4; ++i) {
      const int32_t r = tcp.recv_tcp();
      if (r == 4) break;
      if (r != 0) continue;
      tcp.keepOffer();
      vmatch::sDecision d;
      vmatch::parseDecision(tcp.getMessage(), tcp.getMessageLength(), &d);
    }
    if (tcp.isConnected() == 0) break;
  }
  tcp.disconnect();
  if (fds[1] != -1) ::close(fds[1]);
}

// The matching job's passes over a server stream, from a chosen progress on.
void jobReactions(const uint8_t* data, size_t size) {
  static const int32_t kProgress[] = {6, 7, 8, 9, 10, 11, 12, 13, 14, 16, 17, 18, 19};
  if (size < 1) return;
  const int32_t progress = kProgress[data[0] % (sizeof kProgress / sizeof kProgress[0])];
  int fds[2];
  if (::socketpair(AF_UNIX, SOCK_STREAM, 0, fds) != 0) return;
  AES cipher;
  cipher.ReadCipherKey(kKey);
  cipher.KeySetup();
  cMatchInterfaceOstrav match;
  match.initialize();
  match.getTCP()->adoptConnection(fds[0], kKey);
  match.setProgressForPass(progress);
  for (const std::vector<uint8_t>& piece : chunks(data + 1, size - 1)) {
    if (!feed(cipher, &fds[1], piece)) break;
    for (int i = 0; i < 4; ++i) {
      const int32_t p = match.runPass();
      if (p == cMatchInterface::kPROGRESS_FINISHED || p == cMatchInterface::kPROGRESS_FAILED) break;
      if (p == cMatchInterface::kPROGRESS_MATCHED) match.requestOpponentInfo();
      if (p == cMatchInterface::kPROGRESS_COURSE_DECIDED) match.getStartTime();
    }
    const int32_t p = match.getProgress();
    if (p == cMatchInterface::kPROGRESS_FINISHED || p == cMatchInterface::kPROGRESS_FAILED) break;
  }
  match.cleanup();
  if (fds[1] != -1) ::close(fds[1]);
}

void racePackets(const uint8_t* data, size_t size) {
  Vynt_UDP_Match udp;
  udp.setSessionKey(kKey);
  udp.ulOwnId = 0x11;
  udp.ulPeerId = 0x22;
  for (std::vector<uint8_t>& piece : chunks(data, size)) {
    // An exact-size copy, so that a read past the datagram is seen.
    uint8_t* copy = piece.empty() ? nullptr : new uint8_t[piece.size()];
    if (copy != nullptr) std::memcpy(copy, piece.data(), piece.size());
    udp.decode_udp(copy, static_cast<long>(piece.size()));
    udp.isVYNT_udp(copy, static_cast<long>(piece.size()), 0x11, 0x22);
    delete[] copy;
  }
}

void icmpAnswers(const uint8_t* data, size_t size) {
  alignas(32) static uint8_t area[4240];
  ovtrFinalize();
  if (ovtrInitialize(area, sizeof area) != OVTR_OK) return;
  sockaddr_in to{};
  to.sin_family = AF_INET;
  to.sin_addr.s_addr = 0x0100000A;
  ovtrStartTraceroute(reinterpret_cast<const sockaddr*>(&to));
  for (const std::vector<uint8_t>& piece : chunks(data, size)) {
    uint8_t* copy = piece.empty() ? nullptr : new uint8_t[piece.size()];
    if (copy != nullptr) std::memcpy(copy, piece.data(), piece.size());
    for (uint32_t i = 0; i < 30; ++i) {
      ovtrProbeWork* probe = ovtrGetProbeWork() + i;
      probe->sock = -1;
      probe->state = OVTR_PROBE_SENT;
      ovtrDecodePacket(probe, copy, static_cast<uint32_t>(piece.size()), &to);
    }
    delete[] copy;
  }
  ovtrAbort();
  uint32_t hops = 0;
  ovtrGetResult(&hops);
  ovtrFinalize();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 1) return 0;
  switch (data[0] % 4) {
    case 0: serverStream(data + 1, size - 1); break;
    case 1: racePackets(data + 1, size - 1); break;
    case 2: icmpAnswers(data + 1, size - 1); break;
    default: jobReactions(data + 1, size - 1); break;
  }
  return 0;
}
