// The certifying base of the game servers and the scripted servers of the tests.
#include "tools/servers/ScriptedServers.h"

#include <arpa/inet.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstring>
#include <random>

namespace servers {

network::CertificationIdentity testIdentity() {
  network::CertificationIdentity id{};
  std::memcpy(id.identifier, "A1B2C3D4E5F6", 12);
  id.placeId = 0x1234;
  id.clockDifference = -1;
  return id;
}

// ---- CertifyingServer --------------------------------------------------------------------------

CertifyingServer::~CertifyingServer() { stop(); }

bool CertifyingServer::start(const char* address, uint16_t port) {
  listenFd_ = ::socket(AF_INET, SOCK_STREAM, 0);
  if (listenFd_ < 0) return false;
  int one = 1;
  setsockopt(listenFd_, SOL_SOCKET, SO_REUSEADDR, &one, sizeof one);
  sockaddr_in a{};
  a.sin_family = AF_INET;
  a.sin_port = htons(port);
  if (inet_pton(AF_INET, address, &a.sin_addr) != 1) return false;
  if (::bind(listenFd_, reinterpret_cast<sockaddr*>(&a), sizeof a) != 0 || ::listen(listenFd_, 8) != 0) return false;
  socklen_t len = sizeof a;
  getsockname(listenFd_, reinterpret_cast<sockaddr*>(&a), &len);
  port_ = ntohs(a.sin_port);
  thread_ = std::thread([this] { run(); });
  return true;
}

void CertifyingServer::stop() {
  stop_ = true;
  if (thread_.joinable()) thread_.join();
  std::vector<Worker> workers;
  {
    std::lock_guard<std::mutex> lock(mutex_);
    workers.swap(workers_);
  }
  for (Worker& w : workers) w.thread.join();
  if (listenFd_ >= 0) ::close(listenFd_);
  listenFd_ = -1;
}

void CertifyingServer::setScripts(std::vector<ConnectionScript> scripts) {
  std::lock_guard<std::mutex> lock(mutex_);
  scripts_ = std::move(scripts);
}

bool CertifyingServer::waitForConnections(size_t count, int timeoutMs) {
  const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
  while (accepted_.load() < count) {
    if (std::chrono::steady_clock::now() > until) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
  return true;
}

std::vector<ConnectionRecord> CertifyingServer::records() {
  std::lock_guard<std::mutex> lock(mutex_);
  return records_;
}

void CertifyingServer::run() {
  while (!stop_) {
    pollfd p{listenFd_, POLLIN, 0};
    if (::poll(&p, 1, 20) <= 0) continue;
    const int fd = ::accept(listenFd_, nullptr, nullptr);
    if (fd < 0) continue;
    int one = 1;
    setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &one, sizeof one);
    if (!concurrent_) {
      take(fd);
      continue;
    }
    std::lock_guard<std::mutex> lock(mutex_);
    // Finished connections' threads are joined as new ones come: a long run keeps none.
    for (auto it = workers_.begin(); it != workers_.end();) {
      if (it->done->load()) {
        it->thread.join();
        it = workers_.erase(it);
      } else {
        ++it;
      }
    }
    auto done = std::make_shared<std::atomic<bool>>(false);
    workers_.push_back({std::thread([this, fd, done] {
                          take(fd);
                          done->store(true);
                        }),
                        done});
  }
}

void CertifyingServer::take(int fd) {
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
    if (keepRecords_) records_.push_back(std::move(record));
  }
  accepted_.fetch_add(1);
}

bool CertifyingServer::readExactly(int fd, uint8_t* out, size_t n, int timeoutMs) {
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

bool CertifyingServer::sendAll(int fd, const uint8_t* data, size_t n) {
  size_t sent = 0;
  while (sent < n) {
    const ssize_t r = ::send(fd, data + sent, n - sent, MSG_NOSIGNAL);
    if (r <= 0) return false;
    sent += static_cast<size_t>(r);
  }
  return true;
}

bool CertifyingServer::sendPieces(int fd, const std::vector<uint8_t>& data, const std::vector<int>& pieces) {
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

bool CertifyingServer::sendBlock(int fd, const ConnectionScript& script, ConnectionRecord* record, int size) {
  std::vector<uint8_t> block(static_cast<size_t>(size), 0);
  std::vector<uint8_t> rsaBlock(64), key(16);
  std::lock_guard<std::mutex> blockLock(blockMutex_);
  if (script.repeatBlock && !lastBlock_.empty()) {
    rsaBlock = lastBlock_;
    key = lastKey_;
  } else {
    std::vector<uint8_t> m(64);
    std::random_device random;
    for (auto& b : m) b = static_cast<uint8_t>(random());
    m[63] = 0;  // below every 512-bit modulus
    std::memcpy(key.data(), m.data(), 16);
    if (!keys_->encrypt(script.keySet, m.data(), rsaBlock.data())) return false;
  }
  lastBlock_ = rsaBlock;
  lastKey_ = key;
  record->key = key;
  std::memcpy(block.data(), rsaBlock.data(), 64);
  const uint32_t hash = script.useHashOverride ? script.hashOverride : keys_->hash(script.keySet);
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

// Waits (bounded) until the client closes its end.
void CertifyingServer::waitForClose(int fd) {
  uint8_t sink[256];
  const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(15);
  while (std::chrono::steady_clock::now() < until && !stop_) {
    pollfd p{fd, POLLIN, 0};
    if (::poll(&p, 1, 20) <= 0) continue;
    if (::recv(fd, sink, sizeof sink, 0) <= 0) return;
  }
}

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

void ScriptedGameServer::serve(int fd, const ConnectionScript& script, ConnectionRecord* record) {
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

void ScriptedScreenshotServer::serve(int fd, const ConnectionScript& script, ConnectionRecord* record) {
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

void ScriptedStoreServer::serve(int fd, const ConnectionScript& script, ConnectionRecord* record) {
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

// ---- UdpEcho --------------------------------------------------------------------------------

UdpEcho::~UdpEcho() { stop(); }

bool UdpEcho::start(uint16_t port, std::vector<REPLY> replies, const char* address) {
  replies_ = std::move(replies);
  fd_ = ::socket(AF_INET, SOCK_DGRAM, 0);
  if (fd_ < 0) return false;
  sockaddr_in a{};
  a.sin_family = AF_INET;
  a.sin_port = htons(port);
  if (inet_pton(AF_INET, address, &a.sin_addr) != 1) return false;
  if (::bind(fd_, reinterpret_cast<sockaddr*>(&a), sizeof a) != 0) return false;
  if (std::find(replies_.begin(), replies_.end(), kOtherAddress) != replies_.end()) {
    otherFd_ = ::socket(AF_INET, SOCK_DGRAM, 0);
    sockaddr_in other{};
    other.sin_family = AF_INET;
    inet_pton(AF_INET, "10.0.0.1", &other.sin_addr);
    if (otherFd_ < 0 || ::bind(otherFd_, reinterpret_cast<sockaddr*>(&other), sizeof other) != 0) return false;
  }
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

std::vector<uint32_t> UdpEcho::stamps() {
  std::lock_guard<std::mutex> lock(mutex_);
  return stamps_;
}

void UdpEcho::stop() {
  stop_ = true;
  if (thread_.joinable()) thread_.join();
  if (fd_ >= 0) ::close(fd_);
  if (otherFd_ >= 0) ::close(otherFd_);
  fd_ = otherFd_ = -1;
}

}  // namespace servers
