// The fake game servers of the network tests.
#include "game/tests/network/GameServerFakes.h"

#include <arpa/inet.h>
#include <netinet/tcp.h>
#include <openssl/aes.h>
#include <openssl/bn.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <cstring>
#include <random>

namespace gstest {

namespace {

constexpr uint32_t kW = 0x01000193u;
constexpr uint32_t kE = 0x5bd1e995u;
constexpr uint32_t kT[16] = {0x9e3779b9u, 0x7f4a7c15u, 0xf39cc060u, 0x5cedc834u, 0x1b873593u, 0xcc9e2d51u,
                             0x85ebca6bu, 0xc2b2ae35u, 0x27d4eb2fu, 0x165667b1u, 0xd3a2646cu, 0xfd7046c5u,
                             0xb55a4f09u, 0x9c6e2b7au, 0x3c6ef372u, 0xa54ff53au};

struct PublicHalf {
  BIGNUM* n = nullptr;
  BIGNUM* e = nullptr;
};

struct Made {
  sRSAKeyTable table{};
  PublicHalf pub[sRSAKeyTable::kSets];
};

std::string toDec(const BIGNUM* b) {
  char* text = BN_bn2dec(b);
  std::string s = text;
  OPENSSL_free(text);
  return s;
}

Made& made() {
  static Made* m = [] {
    auto* out = new Made();
    BN_CTX* context = BN_CTX_new();
    BIGNUM *p = BN_new(), *q = BN_new(), *phi = BN_new(), *p1 = BN_new(), *q1 = BN_new(), *d = BN_new();
    for (int i = 0; i < sRSAKeyTable::kSets; ++i) {
      PublicHalf& pub = out->pub[i];
      pub.n = BN_new();
      pub.e = BN_new();
      BN_set_word(pub.e, 65537);
      for (;;) {
        BN_generate_prime_ex(p, 256, 0, nullptr, nullptr, nullptr);
        BN_generate_prime_ex(q, 256, 0, nullptr, nullptr, nullptr);
        BN_mul(pub.n, p, q, context);
        BN_sub(p1, p, BN_value_one());
        BN_sub(q1, q, BN_value_one());
        BN_mul(phi, p1, q1, context);
        if (BN_num_bits(pub.n) == 512 && BN_mod_inverse(d, pub.e, phi, context) != nullptr) break;
      }
      sRSAKeySet& set = out->table.set[i];
      std::snprintf(set.modulus, sizeof set.modulus, "%s", toDec(pub.n).c_str());
      std::snprintf(set.exponent, sizeof set.exponent, "%s", toDec(d).c_str());
      std::snprintf(set.publicExponent, sizeof set.publicExponent, "65537");
      set.word = 0x100u + static_cast<uint32_t>(i);
    }
    for (BIGNUM* b : {p, q, phi, p1, q1, d}) BN_free(b);
    BN_CTX_free(context);
    out->table.uW = kW;
    out->table.uE = kE;
    std::memcpy(out->table.uE2, kT, sizeof kT);
    out->table.bValid = true;
    return out;
  }();
  return *m;
}

}  // namespace

network::CertificationIdentity testIdentity() {
  network::CertificationIdentity id{};
  std::memcpy(id.identifier, "A1B2C3D4E5F6", 12);
  id.placeId = 0x1234;
  id.clockDifference = -1;
  return id;
}

const sRSAKeyTable& testKeyTable() { return made().table; }

void installTestKeyTable(bool valid) {
  rsa_all_data = testKeyTable();
  rsa_all_data.bValid = valid;
  if (!valid) std::memset(&rsa_all_data, 0, sizeof rsa_all_data);
}

uint32_t testHash(int index) {
  uint32_t h = 0;
  for (const char* p = testKeyTable().set[index].modulus; *p != 0; ++p) {
    const uint32_t c = static_cast<uint8_t>(*p);
    h = (h * kW + (c ^ kE)) ^ kT[c & 15];
  }
  return h;
}

std::vector<uint8_t> aesEcb(const std::vector<uint8_t>& key, const uint8_t* data, size_t n, bool encrypt) {
  AES_KEY k;
  if (encrypt)
    AES_set_encrypt_key(key.data(), 128, &k);
  else
    AES_set_decrypt_key(key.data(), 128, &k);
  std::vector<uint8_t> out(n / 16 * 16);
  for (size_t i = 0; i + 16 <= n; i += 16) {
    if (encrypt)
      AES_encrypt(data + i, out.data() + i, &k);
    else
      AES_decrypt(data + i, out.data() + i, &k);
  }
  return out;
}

// ---- FakeServerBase --------------------------------------------------------------------------

FakeServerBase::~FakeServerBase() { stop(); }

bool FakeServerBase::start() {
  listenFd_ = ::socket(AF_INET, SOCK_STREAM, 0);
  if (listenFd_ < 0) return false;
  int one = 1;
  setsockopt(listenFd_, SOL_SOCKET, SO_REUSEADDR, &one, sizeof one);
  sockaddr_in a{};
  a.sin_family = AF_INET;
  a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  if (::bind(listenFd_, reinterpret_cast<sockaddr*>(&a), sizeof a) != 0 || ::listen(listenFd_, 8) != 0) return false;
  socklen_t len = sizeof a;
  getsockname(listenFd_, reinterpret_cast<sockaddr*>(&a), &len);
  port_ = ntohs(a.sin_port);
  thread_ = std::thread([this] { run(); });
  return true;
}

void FakeServerBase::stop() {
  stop_ = true;
  if (thread_.joinable()) thread_.join();
  if (listenFd_ >= 0) ::close(listenFd_);
  listenFd_ = -1;
}

void FakeServerBase::setScripts(std::vector<ConnectionScript> scripts) {
  std::lock_guard<std::mutex> lock(mutex_);
  scripts_ = std::move(scripts);
}

bool FakeServerBase::waitForConnections(size_t count, int timeoutMs) {
  const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
  while (accepted_.load() < count) {
    if (std::chrono::steady_clock::now() > until) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
  return true;
}

std::vector<ConnectionRecord> FakeServerBase::records() {
  std::lock_guard<std::mutex> lock(mutex_);
  return records_;
}

void FakeServerBase::run() {
  while (!stop_) {
    pollfd p{listenFd_, POLLIN, 0};
    if (::poll(&p, 1, 20) <= 0) continue;
    const int fd = ::accept(listenFd_, nullptr, nullptr);
    if (fd < 0) continue;
    int one = 1;
    setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &one, sizeof one);
    ConnectionScript script;
    {
      std::lock_guard<std::mutex> lock(mutex_);
      const size_t index = std::min(records_.size(), scripts_.empty() ? 0 : scripts_.size() - 1);
      if (!scripts_.empty()) script = scripts_[index];
    }
    ConnectionRecord record;
    serve(fd, script, &record);
    ::close(fd);
    {
      std::lock_guard<std::mutex> lock(mutex_);
      records_.push_back(std::move(record));
    }
    accepted_.fetch_add(1);
  }
}

bool FakeServerBase::readExactly(int fd, uint8_t* out, size_t n, int timeoutMs) {
  size_t got = 0;
  const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
  while (got < n) {
    if (std::chrono::steady_clock::now() > until) return false;
    pollfd p{fd, POLLIN, 0};
    if (::poll(&p, 1, 20) <= 0) continue;
    const ssize_t r = ::recv(fd, out + got, n - got, 0);
    if (r <= 0) return false;
    got += static_cast<size_t>(r);
  }
  return true;
}

bool FakeServerBase::sendAll(int fd, const uint8_t* data, size_t n) {
  size_t sent = 0;
  while (sent < n) {
    const ssize_t r = ::send(fd, data + sent, n - sent, MSG_NOSIGNAL);
    if (r <= 0) return false;
    sent += static_cast<size_t>(r);
  }
  return true;
}

bool FakeServerBase::sendPieces(int fd, const std::vector<uint8_t>& data, const std::vector<int>& pieces) {
  size_t at = 0;
  for (int piece : pieces) {
    const size_t n = std::min(static_cast<size_t>(piece), data.size() - at);
    if (!sendAll(fd, data.data() + at, n)) return false;
    at += n;
    // A pause, so that the piece arrives on its own.
    std::this_thread::sleep_for(std::chrono::milliseconds(15));
  }
  return sendAll(fd, data.data() + at, data.size() - at);
}

bool FakeServerBase::sendBlock(int fd, const ConnectionScript& script, ConnectionRecord* record, int size) {
  std::vector<uint8_t> block(static_cast<size_t>(size), 0);
  std::vector<uint8_t> rsaBlock(64), key(16);
  if (script.repeatBlock && !lastBlock_.empty()) {
    rsaBlock = lastBlock_;
    key = lastKey_;
  } else {
    std::vector<uint8_t> m(64);
    std::random_device random;
    for (auto& b : m) b = static_cast<uint8_t>(random());
    m[63] = 0;  // below every 512-bit modulus
    std::memcpy(key.data(), m.data(), 16);
    const PublicHalf& pub = made().pub[script.keySet];
    BN_CTX* context = BN_CTX_new();
    BIGNUM* bm = BN_lebin2bn(m.data(), 64, nullptr);
    BIGNUM* c = BN_new();
    BN_mod_exp(c, bm, pub.e, pub.n, context);
    BN_bn2lebinpad(c, rsaBlock.data(), 64);
    BN_free(bm);
    BN_free(c);
    BN_CTX_free(context);
  }
  lastBlock_ = rsaBlock;
  lastKey_ = key;
  record->key = key;
  std::memcpy(block.data(), rsaBlock.data(), 64);
  const uint32_t hash = script.useHashOverride ? script.hashOverride : testHash(script.keySet);
  for (int i = 0; i < 4; ++i) {
    block[64 + i] = static_cast<uint8_t>(script.session >> (8 * i));
    block[68 + i] = static_cast<uint8_t>(hash >> (8 * i));
    if (size == 80) block[76 + i] = static_cast<uint8_t>(static_cast<uint32_t>(script.pieceSize) >> (8 * i));
  }
  if (script.blockPieces.empty()) return sendAll(fd, block.data(), block.size());
  size_t at = 0;
  for (int piece : script.blockPieces) {
    const size_t n = std::min(static_cast<size_t>(piece), block.size() - at);
    if (!sendAll(fd, block.data() + at, n)) return false;
    at += n;
    // The client must wait for the rest: anything it sends now is early.
    pollfd p{fd, POLLIN, 0};
    if (::poll(&p, 1, 30) > 0) record->earlyBytes = true;
  }
  return sendAll(fd, block.data() + at, block.size() - at);
}

namespace {

// Waits (bounded) until the client closes its end.
void waitForClose(int fd) {
  uint8_t sink[256];
  const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(15);
  while (std::chrono::steady_clock::now() < until) {
    pollfd p{fd, POLLIN, 0};
    if (::poll(&p, 1, 20) <= 0) continue;
    if (::recv(fd, sink, sizeof sink, 0) <= 0) return;
  }
}

}  // namespace

std::vector<uint8_t> replyPlain(int16_t type, int length) {
  std::vector<uint8_t> plain(static_cast<size_t>(length), 0);
  for (int i = 2; i < length; ++i) plain[static_cast<size_t>(i)] = static_cast<uint8_t>(i * 7 + 3);
  if (length >= 2) {
    plain[0] = static_cast<uint8_t>(type);
    plain[1] = static_cast<uint8_t>(static_cast<uint16_t>(type) >> 8);
  }
  return plain;
}

namespace {

std::vector<uint8_t> padded(std::vector<uint8_t> plain) {
  plain.resize((plain.size() + 15) / 16 * 16, 0);
  return plain;
}

}  // namespace

// ---- the servers -----------------------------------------------------------------------------

void FakeGameServer::serve(int fd, const ConnectionScript& script, ConnectionRecord* record) {
  if (script.closeAt == ConnectionScript::kBeforeBlock) return;
  if (!sendBlock(fd, script, record, 72)) return;
  if (script.closeAt == ConnectionScript::kAfterBlock) return;
  uint8_t answer[48];
  if (!readExactly(fd, answer, sizeof answer)) return;
  record->answerPlain = aesEcb(record->key, answer, sizeof answer, false);
  record->commandWire.resize(static_cast<size_t>(script.commandWireBytes));
  if (!readExactly(fd, record->commandWire.data(), record->commandWire.size())) return;
  record->commandPlain = aesEcb(record->key, record->commandWire.data(), record->commandWire.size(), false);
  const std::vector<uint8_t> plain =
      padded(script.reply.empty() ? replyPlain(script.replyType, script.replyLength) : script.reply);
  const std::vector<uint8_t> wire = aesEcb(record->key, plain.data(), plain.size(), true);
  if (script.closeAt == ConnectionScript::kDuringReply) {
    sendAll(fd, wire.data(), wire.size() / 2);
    return;
  }
  if (!sendPieces(fd, wire, script.replyPieces)) return;
  waitForClose(fd);
  record->completed = true;
}

void FakeScreenShotServer::serve(int fd, const ConnectionScript& script, ConnectionRecord* record) {
  if (script.closeAt == ConnectionScript::kBeforeBlock) return;
  if (!sendBlock(fd, script, record, 80)) return;
  uint8_t answer[48];
  if (!readExactly(fd, answer, sizeof answer)) {
    waitForClose(fd);
    return;
  }
  record->answerPlain = aesEcb(record->key, answer, sizeof answer, false);
  const int32_t total = static_cast<int32_t>(record->answerPlain[40] | record->answerPlain[41] << 8 |
                                             record->answerPlain[42] << 16 |
                                             static_cast<uint32_t>(record->answerPlain[43]) << 24);
  const int32_t piece = script.pieceSize;
  const size_t wireSize = static_cast<size_t>((20 + piece + 15) / 16 * 16);
  for (int32_t gathered = 0; gathered < total; gathered += piece) {
    std::vector<uint8_t> wire(wireSize);
    if (!readExactly(fd, wire.data(), wire.size())) return;
    record->pieceWireSizes.push_back(static_cast<int>(wire.size()));
    record->piecesPlain.push_back(aesEcb(record->key, wire.data(), wire.size(), false));
  }
  // A piece past the total is a fault of the client.
  pollfd p{fd, POLLIN, 0};
  if (::poll(&p, 1, 30) > 0) {
    uint8_t extra[64];
    if (::recv(fd, extra, sizeof extra, MSG_DONTWAIT) > 0) record->earlyBytes = true;
  }
  if (script.closeAt == ConnectionScript::kDuringReply) return;
  std::vector<uint8_t> plain = script.refusal ? replyPlain(2, 8) : replyPlain(50, 16);
  if (script.refusal) {
    plain[4] = static_cast<uint8_t>(script.refusalCode);
    plain[5] = static_cast<uint8_t>(script.refusalCode >> 8);
    plain[6] = static_cast<uint8_t>(script.refusalSubCode);
    plain[7] = static_cast<uint8_t>(script.refusalSubCode >> 8);
  }
  plain = padded(plain);
  const std::vector<uint8_t> wire = aesEcb(record->key, plain.data(), plain.size(), true);
  if (!sendAll(fd, wire.data(), wire.size())) return;
  waitForClose(fd);
  record->completed = true;
}

void FakeStoreServer::serve(int fd, const ConnectionScript& script, ConnectionRecord* record) {
  record->commandWire.resize(static_cast<size_t>(script.commandWireBytes));
  if (!readExactly(fd, record->commandWire.data(), record->commandWire.size())) return;
  // Anything past the command is a fault of the client: it must send exactly its length.
  pollfd p{fd, POLLIN, 0};
  if (::poll(&p, 1, 30) > 0) {
    uint8_t extra[64];
    if (::recv(fd, extra, sizeof extra, MSG_DONTWAIT) > 0) record->earlyBytes = true;
  }
  const std::vector<uint8_t> plain =
      script.reply.empty() ? replyPlain(script.replyType, script.replyLength) : script.reply;
  if (!sendPieces(fd, plain, script.replyPieces)) return;
  if (script.closeAt == ConnectionScript::kDuringReply) return;
  waitForClose(fd);
  record->completed = true;
}

// ---- FakeEcho --------------------------------------------------------------------------------

FakeEcho::~FakeEcho() { stop(); }

bool FakeEcho::start(uint16_t port, std::vector<REPLY> replies) {
  replies_ = std::move(replies);
  fd_ = ::socket(AF_INET, SOCK_DGRAM, 0);
  otherFd_ = ::socket(AF_INET, SOCK_DGRAM, 0);
  if (fd_ < 0 || otherFd_ < 0) return false;
  sockaddr_in a{};
  a.sin_family = AF_INET;
  a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  a.sin_port = htons(port);
  if (::bind(fd_, reinterpret_cast<sockaddr*>(&a), sizeof a) != 0) return false;
  sockaddr_in other{};
  other.sin_family = AF_INET;
  inet_pton(AF_INET, "10.0.0.1", &other.sin_addr);
  if (::bind(otherFd_, reinterpret_cast<sockaddr*>(&other), sizeof other) != 0) return false;
  thread_ = std::thread([this] {
    while (!stop_) {
      pollfd p{fd_, POLLIN, 0};
      if (::poll(&p, 1, 20) <= 0) continue;
      uint8_t buffer[256];
      sockaddr_in from{};
      socklen_t len = sizeof from;
      const ssize_t n = ::recvfrom(fd_, buffer, sizeof buffer, 0, reinterpret_cast<sockaddr*>(&from), &len);
      if (n < 4) continue;
      {
        std::lock_guard<std::mutex> lock(mutex_);
        stamps_.push_back(static_cast<uint32_t>(buffer[0] | buffer[1] << 8 | buffer[2] << 16) |
                          static_cast<uint32_t>(buffer[3]) << 24);
      }
      const int index = received.load();
      const REPLY reply = replies_.empty() ? kEcho : replies_[std::min(static_cast<size_t>(index), replies_.size() - 1)];
      const auto* to = reinterpret_cast<sockaddr*>(&from);
      switch (reply) {
        case kEcho: ::sendto(fd_, buffer, static_cast<size_t>(n), 0, to, len); break;
        case kSilent: break;
        case kShort: ::sendto(fd_, buffer, static_cast<size_t>(n) - 1, 0, to, len); break;
        case kLong: {
          uint8_t longer[257] = {};
          std::memcpy(longer, buffer, static_cast<size_t>(n));
          ::sendto(fd_, longer, static_cast<size_t>(n) + 1, 0, to, len);
          break;
        }
        case kOtherAddress: ::sendto(otherFd_, buffer, static_cast<size_t>(n), 0, to, len); break;
      }
      received.fetch_add(1);
    }
  });
  return true;
}

std::vector<uint32_t> FakeEcho::stamps() {
  std::lock_guard<std::mutex> lock(mutex_);
  return stamps_;
}

void FakeEcho::stop() {
  stop_ = true;
  if (thread_.joinable()) thread_.join();
  if (fd_ >= 0) ::close(fd_);
  if (otherFd_ >= 0) ::close(otherFd_);
  fd_ = otherFd_ = -1;
}

}  // namespace gstest
