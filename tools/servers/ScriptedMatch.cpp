#include "tools/servers/ScriptedMatch.h"

#include <arpa/inet.h>
#include <poll.h>
#include <unistd.h>
#include <sys/socket.h>

#include <chrono>

#include "game/network/UDPWatcher.h"
#include "game/util/LittleEndian.h"

namespace servers {

std::vector<uint8_t> message(int16_t type, int length) {
  std::vector<uint8_t> m(static_cast<size_t>(length), 0);
  le::put16(m.data(), static_cast<uint16_t>(type));
  le::put16(m.data() + 2, static_cast<uint32_t>(length));
  return m;
}

int commandLength(int16_t type) {
  switch (type) {
    case 1: return 176;
    case 8: return 10;
    case 18: return 12;
    default: return 4;
  }
}

void ScriptedMatchServer::setSteps(std::vector<MatchStep> steps) {
  std::lock_guard<std::mutex> lock(mutex_);
  steps_ = std::move(steps);
}

std::vector<Command> ScriptedMatchServer::commands() {
  std::lock_guard<std::mutex> lock(mutex_);
  return commands_;
}

bool ScriptedMatchServer::waitForCommand(int16_t type, int timeoutMs) {
  std::unique_lock<std::mutex> lock(mutex_);
  return changed_.wait_for(lock, std::chrono::milliseconds(timeoutMs), [&] {
    for (const Command& c : commands_)
      if (static_cast<int16_t>(le::get16(c.plain.data())) == type) return true;
    return false;
  });
}

bool ScriptedMatchServer::readCommand(int fd, const std::vector<uint8_t>& key, int16_t* type) {
  uint8_t first[16];
  if (!readExactly(fd, first, sizeof first)) return false;
  std::vector<uint8_t> wire(first, first + 16);
  std::vector<uint8_t> plain = servers::aesEcb(key, first, 16, false);
  *type = static_cast<int16_t>(le::get16(plain.data()));
  const int length = commandLength(*type);
  const int wireLength = (length + 15) / 16 * 16;
  if (wireLength > 16) {
    wire.resize(static_cast<size_t>(wireLength));
    if (!readExactly(fd, wire.data() + 16, wire.size() - 16)) return false;
    plain = servers::aesEcb(key, wire.data(), wire.size(), false);
  }
  plain.resize(static_cast<size_t>(length));
  std::lock_guard<std::mutex> lock(mutex_);
  commands_.push_back({plain, wireLength});
  changed_.notify_all();
  return true;
}

void ScriptedMatchServer::serve(int fd, const servers::ConnectionScript& script, servers::ConnectionRecord* record) {
  if (script.closeAt == servers::ConnectionScript::kBeforeBlock) return;
  if (!sendBlock(fd, script, record, 72)) return;
  uint8_t answer[48];
  if (!readExactly(fd, answer, sizeof answer)) return;
  record->answerPlain = servers::aesEcb(record->key, answer, sizeof answer, false);
  std::vector<MatchStep> steps;
  {
    std::lock_guard<std::mutex> lock(mutex_);
    steps = steps_;
  }
  for (const MatchStep& step : steps) {
    if (step.awaitCommand >= 0) {
      int16_t type = -1;
      while (type != step.awaitCommand)
        if (!readCommand(fd, record->key, &type)) return;
    }
    if (step.delayMs > 0) std::this_thread::sleep_for(std::chrono::milliseconds(step.delayMs));
    std::vector<uint8_t> segment;
    for (const std::vector<uint8_t>& m : step.messages) {
      if (step.raw) {
        segment.insert(segment.end(), m.begin(), m.end());
        continue;
      }
      std::vector<uint8_t> padded = m;
      padded.resize((m.size() + 15) / 16 * 16, 0);
      const std::vector<uint8_t> wire = servers::aesEcb(record->key, padded.data(), padded.size(), true);
      segment.insert(segment.end(), wire.begin(), wire.end());
    }
    if (!segment.empty() && !sendAll(fd, segment.data(), segment.size())) return;
    if (step.close) return;
  }
  int16_t type = -1;
  while (readCommand(fd, record->key, &type)) {
  }
  record->completed = true;
}

UdpEndpoint::~UdpEndpoint() { stop(); }

bool UdpEndpoint::start(const char* address, uint16_t port, Handler handler) {
  fd_ = ::socket(AF_INET, SOCK_DGRAM, 0);
  if (fd_ < 0) return false;
  const int yes = 1;
  ::setsockopt(fd_, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof yes);
  sockaddr_in a{};
  a.sin_family = AF_INET;
  a.sin_port = htons(port);
  inet_pton(AF_INET, address, &a.sin_addr);
  if (::bind(fd_, reinterpret_cast<sockaddr*>(&a), sizeof a) != 0) return false;
  stop_ = false;
  thread_ = std::thread([this, handler] {
    // 20 ms polls: at most a minute of serving.
    for (int i = 0; i < 3000 && !stop_; ++i) {
      pollfd p{fd_, POLLIN, 0};
      if (::poll(&p, 1, 20) <= 0) continue;
      std::vector<uint8_t> d(2048);
      sockaddr_in from{};
      socklen_t len = sizeof from;
      const ssize_t n = ::recvfrom(fd_, d.data(), d.size(), 0, reinterpret_cast<sockaddr*>(&from), &len);
      if (n <= 0) continue;
      d.resize(static_cast<size_t>(n));
      handler(d, from);
    }
  });
  return true;
}

void UdpEndpoint::stop() {
  stop_ = true;
  if (thread_.joinable()) thread_.join();
  if (fd_ >= 0) ::close(fd_);
  fd_ = -1;
}

void UdpEndpoint::sendTo(const std::vector<uint8_t>& d, const char* address, uint16_t port) const {
  sockaddr_in a{};
  a.sin_family = AF_INET;
  a.sin_port = htons(port);
  inet_pton(AF_INET, address, &a.sin_addr);
  ::sendto(fd_, d.data(), d.size(), 0, reinterpret_cast<const sockaddr*>(&a), sizeof a);
}

bool MatchUdpServer::start(const char* address, uint16_t sendPort, uint16_t recvPort, const char* cabinet,
                               uint16_t cabinetPort) {
  cabinet_ = cabinet;
  cabinetPort_ = cabinetPort;
  return send_.start(address, sendPort, [this](const std::vector<uint8_t>& d, const sockaddr_in&) { handle(d, false); }) &&
         recv_.start(address, recvPort, [this](const std::vector<uint8_t>& d, const sockaddr_in&) { handle(d, true); });
}

void MatchUdpServer::stop() {
  send_.stop();
  recv_.stop();
}

void MatchUdpServer::handle(const std::vector<uint8_t>& d, bool receivePort) {
  if (d.size() < 16) return;
  const uint16_t tag = le::get16(d.data());
  if (tag == 0x4B41) ++keepAlives;
  if (tag == 0x5047) ++firstPackets;
  if (tag != 0x5052 || d.size() != 24) return;
  const uint16_t kind = le::get16(d.data() + 16);
  const uint32_t id = le::get32(d.data() + 8);
  if (receivePort) {
    ++punchRequests;
    lastPunchId = id;
  } else {
    lastRegistrationId = id;
    if (kind == 1) {
      ++kind1;
      sendSeen_ = true;
    } else if (kind == 2) {
      ++kind2;
      recvSeen_ = true;
    }
  }
  if (!answer) return;
  std::vector<uint8_t> reply = d;
  const int fixed = answerFlags.load();
  le::put16(reply.data() + 18,
            static_cast<uint16_t>(fixed >= 0 ? fixed : (sendSeen_ ? 1 : 0) | (recvSeen_ ? 2 : 0)));
  (receivePort ? recv_ : send_).sendTo(reply, cabinet_.c_str(), cabinetPort_);
}

bool PeerCabinet::start(const char* address, uint16_t port, const char* cabinet, uint16_t cabinetPort) {
  cabinet_ = cabinet;
  cabinetPort_ = cabinetPort;
  return socket_.start(address, port, [this](const std::vector<uint8_t>& d, const sockaddr_in&) { handle(d); });
}

void PeerCabinet::stop() { socket_.stop(); }

void PeerCabinet::handle(const std::vector<uint8_t>& d) {
  if (d.size() < 16) return;
  const uint16_t tag = le::get16(d.data());
  if (tag == sUDPTracePacket::kTag && d.size() == sUDPTracePacket::kSize) {
    sUDPTracePacket request;
    request.read(d.data());
    if (!request.isRequest()) return;
    ++traces;
    if (!answerTraces) return;
    sUDPTracePacket answer = request;
    answer.ulAnswerStamp = request.ulStamp;
    answer.ulAnswerTime = request.ulOriginTime;
    answer.ulIdA = request.ulIdB;
    answer.ulIdB = request.ulIdA;
    std::vector<uint8_t> out(sUDPTracePacket::kSize);
    answer.write(out.data());
    socket_.sendTo(out, cabinet_.c_str(), cabinetPort_);
    return;
  }
  if (tag == 0x5047 && d.size() == 32) {
    const int n = ++pings;
    pingIdA = le::get32(d.data() + 8);
    pingIdB = le::get32(d.data() + 12);
    if (!answerPings) return;
    std::vector<uint8_t> reply = d;
    const uint32_t sent = le::get32(d.data() + 16);
    if (n == 1 && holdFirstMs > 0) {
      std::this_thread::sleep_for(std::chrono::milliseconds(holdFirstMs.load()));
      le::put32(reply.data() + 4, sent - firstLead);
    } else {
      le::put32(reply.data() + 4, sent - lead);
    }
    socket_.sendTo(reply, cabinet_.c_str(), cabinetPort_);
  }
}

}  // namespace servers
