// The online match server: the match book and its sockets.
#include "tools/servers/MatchServer.h"

#include <arpa/inet.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstring>

#include "game/network/UDPClient.h"
#include "game/network/UDPWatcher.h"
#include "game/util/LittleEndian.h"

namespace servers {

namespace {

constexpr uint32_t kLoopback = 0x7F000001u;
constexpr uint8_t kEventClass = 0x80;

uint32_t steadyClock() {
  using namespace std::chrono;
  static const steady_clock::time_point origin = steady_clock::now();
  // Positive and far from the wrap of a signed start time for weeks.
  return static_cast<uint32_t>(duration_cast<milliseconds>(steady_clock::now() - origin).count() + 1000);
}

sockaddr_in socketAddress(const MatchEndpoint& e) {
  sockaddr_in a{};
  a.sin_family = AF_INET;
  a.sin_addr.s_addr = htonl(e.address);
  a.sin_port = htons(e.port);
  return a;
}

bool readBytes(int fd, uint8_t* out, size_t n, int timeoutMs, const std::atomic<bool>* stop) {
  size_t got = 0;
  const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
  while (got < n) {
    if (stop != nullptr && stop->load()) return false;
    if (timeoutMs > 0 && std::chrono::steady_clock::now() > until) return false;
    pollfd p{fd, POLLIN, 0};
    if (::poll(&p, 1, 20) <= 0) continue;
    const ssize_t r = ::recv(fd, out + got, n - got, 0);
    if (r <= 0) return false;
    got += static_cast<size_t>(r);
  }
  return true;
}

bool sendBytes(int fd, const uint8_t* data, size_t n) {
  size_t sent = 0;
  while (sent < n) {
    const ssize_t r = ::send(fd, data + sent, n - sent, MSG_NOSIGNAL);
    if (r <= 0) return false;
    sent += static_cast<size_t>(r);
  }
  return true;
}

}  // namespace

bool readMatchCommand(int fd, const std::vector<uint8_t>& key, int waitMs, std::vector<uint8_t>* plain,
                      int* wireBytes, const std::atomic<bool>* stop) {
  uint8_t first[16];
  if (!readBytes(fd, first, sizeof first, waitMs, stop)) return false;
  std::vector<uint8_t> wire(first, first + sizeof first);
  *plain = aesEcb(key, first, sizeof first, false);
  const int16_t length = vmatch::commandSize(static_cast<int16_t>(le::get16(plain->data())));
  if (length < 0) return false;
  const int wireLength = (length + 15) / 16 * 16;
  if (wireLength > 16) {
    wire.resize(static_cast<size_t>(wireLength));
    // The rest of a command follows its first block at once.
    if (!readBytes(fd, wire.data() + 16, wire.size() - 16, 15000, stop)) return false;
    *plain = aesEcb(key, wire.data(), wire.size(), false);
  }
  plain->resize(static_cast<size_t>(length));
  if (wireBytes != nullptr) *wireBytes = wireLength;
  return true;
}

bool sendMatchMessages(int fd, const std::vector<uint8_t>& key, const std::vector<std::vector<uint8_t>>& messages) {
  std::vector<uint8_t> segment;
  for (const std::vector<uint8_t>& m : messages) {
    std::vector<uint8_t> padded = m;
    padded.resize((m.size() + 15) / 16 * 16, 0);
    const std::vector<uint8_t> wire = aesEcb(key, padded.data(), padded.size(), true);
    segment.insert(segment.end(), wire.begin(), wire.end());
  }
  return segment.empty() || sendBytes(fd, segment.data(), segment.size());
}

// ---- MatchBook ---------------------------------------------------------------------------------

MatchBook::MatchBook(uint32_t seed) : random_(seed), now_(steadyClock) {}

void MatchBook::setRelay(uint32_t address, uint16_t dataPort, uint16_t entryPort) {
  std::lock_guard<std::mutex> lock(mutex_);
  relayAddress_ = address;
  relayData_ = dataPort;
  relayEntry_ = entryPort;
}

MatchBook::sCounts MatchBook::counts() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return counts_;
}

size_t MatchBook::sessions() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return sessions_.size();
}

std::vector<uint8_t> MatchBook::head(int16_t type) {
  std::vector<uint8_t> m(4);
  vmatch::encodeHeadMessage(type, m.data());
  return m;
}

uint32_t MatchBook::freshId() {
  // Non-zero and unlike every id in use: a registration names its cabinet by it.
  for (;;) {
    const uint32_t id = static_cast<uint32_t>(random_());
    if (id == 0) continue;
    bool used = false;
    for (const auto& [n, s] : sessions_) used = used || s.loginId == id || s.raceId == id;
    if (!used) return id;
  }
}

MatchBook::Session* MatchBook::sessionOf(uint32_t session) {
  const auto it = sessions_.find(session);
  return it != sessions_.end() ? &it->second : nullptr;
}

MatchBook::Session* MatchBook::sessionByLoginId(uint32_t id) {
  for (auto& [n, s] : sessions_)
    if (id != 0 && s.loginId == id) return &s;
  return nullptr;
}

MatchBook::Session* MatchBook::sessionByRaceId(uint32_t id) {
  for (auto& [n, s] : sessions_)
    if (id != 0 && s.raceId == id) return &s;
  return nullptr;
}

MatchBook::Session* MatchBook::sessionAt(const MatchEndpoint& from, uint32_t* number) {
  for (auto& [n, s] : sessions_) {
    if ((s.recvSeen && s.recvEndpoint == from) || (s.sendSeen && s.sendEndpoint == from)) {
      if (number != nullptr) *number = n;
      return &s;
    }
  }
  return nullptr;
}

void MatchBook::keepRoutes(const Session& a, const Session& b) {
  for (const MatchEndpoint& e : {a.sendEndpoint, a.recvEndpoint, b.sendEndpoint, b.recvEndpoint}) dropRoutes(e);
  routes_.push_back({a.sendEndpoint, a.recvEndpoint, b.recvEndpoint});
  routes_.push_back({b.sendEndpoint, b.recvEndpoint, a.recvEndpoint});
}

void MatchBook::dropRoutes(const MatchEndpoint& e) {
  std::erase_if(routes_, [&](const RaceRoute& r) { return r.from(e) || r.partnerRecv == e; });
}

const MatchBook::RaceRoute* MatchBook::routeAt(const MatchEndpoint& from) const {
  for (const RaceRoute& r : routes_) {
    if (r.from(from)) return &r;
  }
  return nullptr;
}

MatchEndpoint MatchBook::reachable(const MatchEndpoint& e) const {
  MatchEndpoint r = e;
  if (serverAddress_ != 0 && e.address == serverAddress_) r.address = kLoopback;
  return r;
}

uint32_t MatchBook::open(std::vector<uint8_t>* login) {
  std::lock_guard<std::mutex> lock(mutex_);
  const uint32_t number = nextSession_++;
  Session s;
  s.loginId = freshId();
  sessions_.emplace(number, s);
  login->assign(8, 0);
  vmatch::encodeWordMessage(vmatch::kMSG_LOGIN, s.loginId, login->data());
  return number;
}

bool MatchBook::compatible(const Session& a, const Session& b) const {
  const bool eventA = (a.entry.matchClass & kEventClass) != 0;
  const bool eventB = (b.entry.matchClass & kEventClass) != 0;
  if (eventA != eventB) return false;
  // Event battles pair within one event only.
  if (eventA && a.entry.eventId != b.entry.eventId) return false;
  return true;
}

bool MatchBook::chooses(const Session& s) const {
  const auto it = sessions_.find(s.partner);
  return it != sessions_.end() && s.raceId > it->second.raceId;
}

void MatchBook::offer(uint32_t to, uint32_t about, std::vector<MatchMessage>* out) {
  const Session& peer = sessions_.at(about);
  vmatch::sOffer o;
  // The peer is reached through the relay (see the header).
  o.peerAddress = relayAddress_;
  o.peerPort = relayData_;
  o.punchPort = relayData_;
  o.placeId = static_cast<int16_t>(peer.entry.placeId & 0xFFFFu);
  o.areaCode = peer.entry.areaCode;
  o.driverClass = peer.entry.driverClass;
  std::memcpy(o.shopName, peer.entry.shopName, sizeof o.shopName);
  std::memcpy(o.shopNickname, peer.entry.shopNickname, sizeof o.shopNickname);
  MatchMessage m{to, std::vector<uint8_t>(176)};
  vmatch::encodeOffer(o, m.bytes.data());
  out->push_back(std::move(m));
}

void MatchBook::tryPairing(uint32_t number, std::vector<MatchMessage>* out) {
  Session& s = sessions_.at(number);
  for (auto& [n, other] : sessions_) {
    if (n == number || other.state != kWAITING || !compatible(s, other)) continue;
    if (std::find(s.declined.begin(), s.declined.end(), n) != s.declined.end()) continue;
    s.partner = n;
    other.partner = number;
    s.state = kOFFERED;
    other.state = kOFFERED;
    s.report = {};
    other.report = {};
    offer(number, n, out);
    offer(n, number, out);
    return;
  }
}

void MatchBook::decide(uint32_t a, uint32_t b, std::vector<MatchMessage>* out) {
  Session& sa = sessions_.at(a);
  Session& sb = sessions_.at(b);
  sa.raceId = freshId();
  sb.raceId = freshId();
  uint8_t key[16];
  for (uint8_t& k : key) k = static_cast<uint8_t>(random_());
  for (int side = 0; side < 2; ++side) {
    Session& self = side == 0 ? sa : sb;
    const Session& peer = side == 0 ? sb : sa;
    vmatch::sDecision d;
    d.relayed = true;
    d.relayAddress = relayAddress_;
    d.relayPort0 = relayData_;
    d.relayPort1 = relayEntry_;
    d.opponentId = static_cast<int32_t>(peer.entry.userId);
    d.newUdpId = self.raceId;
    d.peerUdpId = peer.raceId;
    // The opponent's record is fetched for its current car; B tells whether the opponent
    // chooses the course.
    d.valueA = peer.entry.carIndex;
    d.valueB = peer.raceId > self.raceId ? 1 : 0;
    std::memcpy(d.key, key, sizeof key);
    MatchMessage m{side == 0 ? a : b, std::vector<uint8_t>(48)};
    m.bytes.resize(static_cast<size_t>(vmatch::encodeDecision(d, m.bytes.data())));
    std::memset(d.key, 0, sizeof d.key);
    out->push_back(std::move(m));
    self.state = kDECIDED;
  }
  std::memset(key, 0, sizeof key);
  ++counts_.matches;
}

void MatchBook::withdraw(uint32_t number, std::vector<MatchMessage>* out) {
  Session* s = sessionOf(number);
  if (s == nullptr || s->partner == 0) return;
  const uint32_t partnerNumber = s->partner;
  s->partner = 0;
  Session* p = sessionOf(partnerNumber);
  if (p == nullptr) return;
  p->partner = 0;
  // Once the start time is out the match is the cabinets' own: they end their connections.
  if (s->state == kSTARTED) return;
  out->push_back({partnerNumber, head(vmatch::kMSG_WITHDRAWN)});
  // A cabinet that has accepted the match ends its matching on the withdrawal; one that has
  // not waits for the next offer.
  if (p->state == kOFFERED || p->state == kREPORTED || p->state == kDECIDED) {
    p->state = kWAITING;
    p->raceId = 0;
    p->declined.push_back(number);
    tryPairing(partnerNumber, out);
  } else {
    p->state = kLEFT;
  }
}

bool MatchBook::command(uint32_t number, const uint8_t* plain, size_t size, std::vector<MatchMessage>* out) {
  if (plain == nullptr || size < 4) return false;
  const int16_t type = static_cast<int16_t>(le::get16(plain));
  const int16_t length = vmatch::commandSize(type);
  // Framed by the type's length, and the cabinet writes that length into its command.
  if (length < 0 || size != static_cast<size_t>(length) || le::get16(plain + 2) != static_cast<uint16_t>(length))
    return false;
  std::lock_guard<std::mutex> lock(mutex_);
  Session* s = sessionOf(number);
  if (s == nullptr || s->state == kLEFT) return false;
  const int32_t n = static_cast<int32_t>(size);
  Session* p = s->partner != 0 ? sessionOf(s->partner) : nullptr;
  bool inTurn = true;
  switch (type) {
    case vmatch::kMSG_ENTRY: {
      vmatch::sEntryRecord entry;
      // The cabinet enters once both of its sockets are registered.
      if (s->state != kLOGGED_IN || !s->sendSeen || !s->recvSeen || !vmatch::decodeEntry(plain, n, &entry)) {
        ++counts_.refused;
        out->push_back({number, head(vmatch::kMSG_ERRS)});
        return true;
      }
      s->entry = entry;
      s->state = kWAITING;
      ++counts_.entries;
      out->push_back({number, head(vmatch::kMSG_ENTRY_OK)});
      tryPairing(number, out);
      return true;
    }
    case vmatch::kMSG_LEAVE:
      withdraw(number, out);
      s->state = kLEFT;
      return false;
    case vmatch::kMSG_OFFER_OK: {
      vmatch::sOfferReport report;
      if (s->state != kOFFERED || p == nullptr || !vmatch::decodeOfferReport(plain, n, &report)) {
        inTurn = false;
        break;
      }
      s->report = report;
      s->state = kREPORTED;
      if (p->state == kREPORTED) decide(number, s->partner, out);
      return true;
    }
    case vmatch::kMSG_OFFER_NG:
    case vmatch::kMSG_MATCH_NG:
      if (p == nullptr) {
        inTurn = false;
        break;
      }
      s->declined.push_back(s->partner);
      withdraw(number, out);
      s->state = type == vmatch::kMSG_MATCH_NG ? kLEFT : kWAITING;
      if (s->state == kWAITING) tryPairing(number, out);
      return true;
    case vmatch::kMSG_MATCH_OK:
      if (s->state != kDECIDED || p == nullptr) {
        inTurn = false;
        break;
      }
      s->state = kACCEPTED;
      return true;
    case vmatch::kMSG_SELECT_READY:
      if (s->state != kACCEPTED || p == nullptr) {
        inTurn = false;
        break;
      }
      s->state = kREADY;
      if (p->state == kREADY) {
        s->state = p->state = kSYNC;
        out->push_back({number, head(vmatch::kMSG_SYNC)});
        out->push_back({s->partner, head(vmatch::kMSG_SYNC)});
      }
      return true;
    case vmatch::kMSG_SELECT_COURSE: {
      uint32_t course = 0;
      uint32_t flag = 0;
      // One course for both: the chooser's, once.
      if (s->state != kSYNC || p == nullptr || p->state != kSYNC || !chooses(*s) ||
          !vmatch::decodeCourseMessage(plain, n, vmatch::kMSG_SELECT_COURSE, &course, &flag) || flag > 1) {
        inTurn = false;
        break;
      }
      s->state = p->state = kCOURSE;
      std::vector<uint8_t> decided(12);
      vmatch::encodeCourseMessage(vmatch::kMSG_COURSE, course, flag, decided.data());
      out->push_back({number, decided});
      out->push_back({s->partner, decided});
      return true;
    }
    case vmatch::kMSG_GAME:
      if (s->state != kCOURSE || p == nullptr) {
        inTurn = false;
        break;
      }
      s->state = kRACE_READY;
      if (p->state == kRACE_READY) {
        s->state = p->state = kSTARTED;
        keepRoutes(*s, *p);
        std::vector<uint8_t> start(8);
        vmatch::encodeWordMessage(vmatch::kMSG_START, now_() + startLead_, start.data());
        out->push_back({number, start});
        out->push_back({s->partner, start});
        ++counts_.starts;
      }
      return true;
    default:
      // The protocol's other commands (22, 23, 25) ask nothing of the server.
      return true;
  }
  if (!inTurn) out->push_back({number, head(vmatch::kMSG_ERRS)});
  return true;
}

void MatchBook::close(uint32_t number, std::vector<MatchMessage>* out) {
  std::lock_guard<std::mutex> lock(mutex_);
  withdraw(number, out);
  sessions_.erase(number);
}

void MatchBook::datagram(MatchSocket at, int pair, const MatchEndpoint& from, const uint8_t* d, size_t size,
                         std::vector<MatchDatagram>* out) {
  std::lock_guard<std::mutex> lock(mutex_);
  if (d == nullptr || size < static_cast<size_t>(cUDPClient::kHeadSize) ||
      size > static_cast<size_t>(cUDPClient::kDatagramSize)) {
    ++counts_.dropped;
    return;
  }
  const uint16_t tag = le::get16(d);
  const bool registration =
      tag == sUDPRegistration::kTag && size == static_cast<size_t>(Vynt_UDP_Match::get_udp_size(tag));
  if (at == MatchSocket::kRegistration || at == MatchSocket::kPunch || at == MatchSocket::kRelayEntry) {
    if (!registration) {
      // Keep-alives and the first packet need no answer.
      return;
    }
    sUDPRegistration r;
    r.read(d);
    Session* s = at == MatchSocket::kRelayEntry ? sessionByRaceId(r.ulIdA) : sessionByLoginId(r.ulIdA);
    if (s == nullptr || r.ulIdB != r.ulIdA ||
        (r.usKind != sUDPRegistration::kKIND_SEND && r.usKind != sUDPRegistration::kKIND_RECV)) {
      ++counts_.dropped;
      return;
    }
    // A cabinet registering for a match has left its last race.
    dropRoutes(from);
    if (r.usKind == sUDPRegistration::kKIND_SEND && at == MatchSocket::kRegistration) {
      s->sendEndpoint = from;
      s->sendSeen = true;
    } else if (r.usKind == sUDPRegistration::kKIND_RECV) {
      s->recvEndpoint = from;
      s->recvSeen = true;
    }
    // Only the registration socket answers: the hole punches open the way to the cabinet.
    if (at != MatchSocket::kRegistration || !s->recvSeen) return;
    r.usFlags = static_cast<uint16_t>((s->sendSeen ? 1 : 0) | (s->recvSeen ? 2 : 0));
    MatchDatagram answer{MatchSocket::kRegistration, pair, reachable(s->recvEndpoint),
                         std::vector<uint8_t>(sUDPRegistration::kSize)};
    r.write(answer.bytes.data());
    out->push_back(std::move(answer));
    return;
  }
  // The relay: only the cabinets of a match, each to the other.
  uint32_t number = 0;
  Session* s = sessionAt(from, &number);
  Session* p = s != nullptr && s->partner != 0 ? sessionOf(s->partner) : nullptr;
  MatchEndpoint own;
  MatchEndpoint partner;
  if (s != nullptr && p != nullptr && p->recvSeen) {
    own = s->recvEndpoint;
    partner = p->recvEndpoint;
  } else if (const RaceRoute* r = routeAt(from)) {
    // A started race whose cabinets have ended their connections.
    own = r->recv;
    partner = r->partnerRecv;
  } else {
    ++counts_.dropped;
    return;
  }
  if (tag == cUDPClient::kTAG_KEEPALIVE) return;
  MatchDatagram m{MatchSocket::kRelayData, 0, {}, std::vector<uint8_t>(d, d + size)};
  if (tag == cUDPPingWatcher::kTag && size == static_cast<size_t>(cUDPPingWatcher::kRecordLength)) {
    // Answered with the relay's clock as the sender's stamp: both cabinets take its time.
    le::put32(m.bytes.data() + 4, now_());
    m.to = reachable(own);
  } else {
    m.to = reachable(partner);
    ++counts_.relayed;
  }
  out->push_back(std::move(m));
}

// ---- MatchServer -------------------------------------------------------------------------------

class MatchServer::Listener : public CertifyingServer {
public:
  explicit Listener(MatchServer* owner) : owner_(owner) {}
  ~Listener() override { stop(); }

protected:
  void serve(int fd, const ConnectionScript& script, ConnectionRecord* record) override {
    if (!sendBlock(fd, script, record, Vynt_Crypt::kBlockSize)) return;
    uint8_t answer[Vynt_Crypt::kAnswerSize];
    if (!readExactly(fd, answer, sizeof answer)) return;
    owner_->converse(this, fd, record->key);
    record->completed = true;
  }

private:
  MatchServer* owner_;
};

struct MatchServer::Connection {
  int fd = -1;
  std::vector<uint8_t> key;
  std::mutex sendMutex;
};

MatchServer::MatchServer(uint32_t seed) : book_(seed) {}

MatchServer::~MatchServer() { stop(); }

UdpEndpoint* MatchServer::socketOf(MatchSocket socket, int pair) {
  switch (socket) {
    case MatchSocket::kRegistration:
      return pair >= 0 && pair < static_cast<int>(registration_.size()) ? registration_[static_cast<size_t>(pair)].get()
                                                                          : nullptr;
    case MatchSocket::kPunch:
      return pair >= 0 && pair < static_cast<int>(punch_.size()) ? punch_[static_cast<size_t>(pair)].get() : nullptr;
    case MatchSocket::kRelayData: return &relayData_;
    case MatchSocket::kRelayEntry: return &relayEntry_;
  }
  return nullptr;
}

bool MatchServer::start(const char* address, const sPorts& ports) {
  in_addr a{};
  if (inet_pton(AF_INET, address, &a) != 1 || ports.pairs < 1 || ports.pairs > 8) return false;
  const uint32_t host = ntohl(a.s_addr);
  const int top = std::max(ports.udpSend, ports.udpRecv) + 2 * (ports.pairs - 1);
  relayPort_ = ports.relay != 0 ? ports.relay : static_cast<uint16_t>(top + 1);
  if (top > 65533 || relayPort_ > 65533 || ports.tcp + 2 * ports.pairs > 65535) return false;
  book_.setServerAddress(host);
  book_.setRelay(host, relayPort_, static_cast<uint16_t>(relayPort_ + 1));
  stopping_ = false;
  auto handler = [this](MatchSocket socket, int pair) {
    return [this, socket, pair](const std::vector<uint8_t>& d, const sockaddr_in& from) {
      std::vector<MatchDatagram> out;
      book_.datagram(socket, pair, {ntohl(from.sin_addr.s_addr), ntohs(from.sin_port)}, d.data(), d.size(), &out);
      send(out);
    };
  };
  bool ok = relayData_.start(address, relayPort_, handler(MatchSocket::kRelayData, 0), 0) &&
            relayEntry_.start(address, static_cast<uint16_t>(relayPort_ + 1), handler(MatchSocket::kRelayEntry, 0), 0);
  for (int k = 0; ok && k < ports.pairs; ++k) {
    auto listener = std::make_unique<Listener>(this);
    listener->setKeys(keys_);
    listener->setConcurrent(true);
    listener->setKeepRecords(false);
    registration_.push_back(std::make_unique<UdpEndpoint>());
    punch_.push_back(std::make_unique<UdpEndpoint>());
    echoes_.push_back(std::make_unique<UdpEcho>());
    ok = listener->start(address, static_cast<uint16_t>(ports.tcp + 2 * k)) &&
         echoes_.back()->start(static_cast<uint16_t>(ports.tcp + 2 * k + 1), {}, address) &&
         registration_.back()->start(address, static_cast<uint16_t>(ports.udpSend + 2 * k),
                                     handler(MatchSocket::kRegistration, k), 0) &&
         punch_.back()->start(address, static_cast<uint16_t>(ports.udpRecv + 2 * k), handler(MatchSocket::kPunch, k), 0);
    listeners_.push_back(std::move(listener));
  }
  if (!ok) stop();
  return ok;
}

void MatchServer::stop() {
  stopping_ = true;
  for (auto& l : listeners_) l->stop();
  listeners_.clear();
  for (auto& e : registration_) e->stop();
  for (auto& e : punch_) e->stop();
  for (auto& e : echoes_) e->stop();
  registration_.clear();
  punch_.clear();
  echoes_.clear();
  relayData_.stop();
  relayEntry_.stop();
}

void MatchServer::converse(Listener*, int fd, const std::vector<uint8_t>& key) {
  auto connection = std::make_shared<Connection>();
  connection->fd = fd;
  connection->key = key;
  std::vector<uint8_t> login;
  const uint32_t session = book_.open(&login);
  {
    std::lock_guard<std::mutex> lock(connectionsMutex_);
    connections_[session] = connection;
  }
  deliver({{session, login}});
  std::vector<uint8_t> plain;
  // A matching may wait long for its opponent: no bound on the wait for the next command.
  while (readMatchCommand(fd, key, 0, &plain, nullptr, &stopping_)) {
    std::vector<MatchMessage> out;
    const bool keep = book_.command(session, plain.data(), plain.size(), &out);
    deliver(out);
    if (!keep) break;
  }
  std::vector<MatchMessage> out;
  book_.close(session, &out);
  {
    std::lock_guard<std::mutex> lock(connectionsMutex_);
    connections_.erase(session);
  }
  // The connection's own socket is closed by the listener once this returns; the lock makes a
  // delivery to it from another connection's thread end first.
  {
    std::lock_guard<std::mutex> lock(connection->sendMutex);
    connection->fd = -1;
  }
  deliver(out);
}

void MatchServer::deliver(const std::vector<MatchMessage>& messages) {
  // Each connection's messages go out together, in order.
  std::map<uint32_t, std::vector<std::vector<uint8_t>>> byConnection;
  for (const MatchMessage& m : messages) byConnection[m.session].push_back(m.bytes);
  for (const auto& [session, list] : byConnection) {
    std::shared_ptr<Connection> c;
    {
      std::lock_guard<std::mutex> lock(connectionsMutex_);
      const auto it = connections_.find(session);
      if (it != connections_.end()) c = it->second;
    }
    if (c == nullptr) continue;
    std::lock_guard<std::mutex> lock(c->sendMutex);
    if (c->fd >= 0) sendMatchMessages(c->fd, c->key, list);
  }
}

void MatchServer::send(const std::vector<MatchDatagram>& datagrams) {
  for (const MatchDatagram& d : datagrams) {
    UdpEndpoint* socket = socketOf(d.through, d.pair);
    if (socket != nullptr) socket->sendTo(d.bytes.data(), d.bytes.size(), socketAddress(d.to));
  }
}

}  // namespace servers
