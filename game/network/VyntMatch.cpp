// The online match server's TCP protocol and the race datagrams' coding.
#include "game/network/VyntMatch.h"

#include <arpa/inet.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cstring>

#include "game/util/Config.h"
#include "game/util/LittleEndian.h"
#include "game/util/System.h"

namespace vmatch {

namespace {

// Copies a fixed 64-character field into a terminated one (no terminator when full).
void copyName(char out[65], const uint8_t* field) {
  size_t n = 0;
  while (n < 64 && field[n] != 0) ++n;
  std::memcpy(out, field, n);
  out[n] = '\0';
}

void putName(uint8_t* field, const char* text) {
  std::memset(field, 0, 64);
  size_t n = 0;
  while (n < 64 && text[n] != '\0') ++n;
  std::memcpy(field, text, n);
}

}  // namespace

void encodeEntry(const sEntryRecord& r, uint8_t out[176]) {
  std::memset(out, 0, 176);
  le::put16(out + 0, kMSG_ENTRY);
  le::put16(out + 2, 176);
  le::put32(out + 8, r.userId);
  le::put32(out + 12, r.placeId);
  out[16] = r.matchClass;
  out[17] = r.carIndex;
  le::put16(out + 18, r.winRate);
  out[20] = r.areaCode;
  out[21] = r.classState;
  le::put16(out + 22, r.classPoints);
  putName(out + 24, r.shopName);
  putName(out + 88, r.shopNickname);
  le::put16(out + 152, r.wins);
  le::put16(out + 154, r.streak);
  out[156] = r.losingStreak;
  out[157] = r.driverClass;
  le::put32(out + 160, r.eventId);
  le::put32(out + 164, r.eventProgress);
  le::put32(out + 168, r.areaValue0);
  le::put32(out + 172, r.areaValue1);
}

bool parseOffer(const uint8_t* m, int32_t length, sOffer* out) {
  if (m == nullptr || out == nullptr || length < 176) return false;
  if (static_cast<int16_t>(le::get16(m)) != kMSG_OFFER) return false;
  sOffer o;
  o.peerAddress = le::get32(m + 4);
  o.peerPort = le::get16(m + 8);
  o.punchPort = le::get16(m + 10);
  o.placeId = static_cast<int16_t>(le::get16(m + 24));
  o.areaCode = m[28];
  o.driverClass = m[36];
  // The car set-up reads four values; the third repeats byte +32 and +34 is not one of them.
  o.tuning[0] = static_cast<int8_t>(m[32]);
  o.tuning[1] = static_cast<int8_t>(m[33]);
  o.tuning[2] = static_cast<int8_t>(m[32]);
  o.tuning[3] = static_cast<int8_t>(m[35]);
  copyName(o.shopName, m + 48);
  copyName(o.shopNickname, m + 112);
  *out = o;
  return true;
}

bool parseDecision(const uint8_t* m, int32_t length, sDecision* out) {
  if (m == nullptr || out == nullptr) return false;
  if (length < 4) return false;
  const int16_t type = static_cast<int16_t>(le::get16(m));
  sDecision d;
  if (type == kMSG_DECIDED_RELAY) {
    if (length < 48) return false;
    d.relayed = true;
    d.relayAddress = le::get32(m + 4);
    d.relayPort0 = le::get16(m + 8);
    d.relayPort1 = le::get16(m + 10);
    d.opponentId = static_cast<int32_t>(le::get32(m + 12));
    d.newUdpId = le::get32(m + 16);
    d.peerUdpId = le::get32(m + 20);
    d.valueA = m[24];
    d.valueB = m[25];
    std::memcpy(d.key, m + 32, 16);
  } else if (type == kMSG_DECIDED_DIRECT) {
    if (length < 40) return false;
    d.opponentId = static_cast<int32_t>(le::get32(m + 4));
    d.peerUdpId = le::get32(m + 12);
    d.valueA = m[16];
    d.valueB = m[17];
    std::memcpy(d.key, m + 24, 16);
  } else {
    return false;
  }
  *out = d;
  return true;
}

bool decodeEntry(const uint8_t* m, int32_t length, sEntryRecord* out) {
  if (m == nullptr || out == nullptr || length < 176) return false;
  if (static_cast<int16_t>(le::get16(m)) != kMSG_ENTRY) return false;
  sEntryRecord r;
  r.userId = le::get32(m + 8);
  r.placeId = le::get32(m + 12);
  r.matchClass = m[16];
  r.carIndex = m[17];
  r.winRate = le::get16(m + 18);
  r.areaCode = m[20];
  r.classState = m[21];
  r.classPoints = le::get16(m + 22);
  copyName(r.shopName, m + 24);
  copyName(r.shopNickname, m + 88);
  r.wins = le::get16(m + 152);
  r.streak = le::get16(m + 154);
  r.losingStreak = m[156];
  r.driverClass = m[157];
  r.eventId = le::get32(m + 160);
  r.eventProgress = le::get32(m + 164);
  r.areaValue0 = le::get32(m + 168);
  r.areaValue1 = le::get32(m + 172);
  *out = r;
  return true;
}

void encodeOffer(const sOffer& o, uint8_t out[176]) {
  std::memset(out, 0, 176);
  le::put16(out + 0, kMSG_OFFER);
  le::put16(out + 2, 176);
  le::put32(out + 4, o.peerAddress);
  le::put16(out + 8, o.peerPort);
  le::put16(out + 10, o.punchPort);
  le::put16(out + 24, static_cast<uint16_t>(o.placeId));
  out[28] = o.areaCode;
  out[32] = static_cast<uint8_t>(o.tuning[0]);
  out[33] = static_cast<uint8_t>(o.tuning[1]);
  out[35] = static_cast<uint8_t>(o.tuning[3]);
  out[36] = o.driverClass;
  putName(out + 48, o.shopName);
  putName(out + 112, o.shopNickname);
}

int32_t encodeDecision(const sDecision& d, uint8_t out[48]) {
  std::memset(out, 0, 48);
  if (d.relayed) {
    le::put16(out + 0, kMSG_DECIDED_RELAY);
    le::put16(out + 2, 48);
    le::put32(out + 4, d.relayAddress);
    le::put16(out + 8, d.relayPort0);
    le::put16(out + 10, d.relayPort1);
    le::put32(out + 12, static_cast<uint32_t>(d.opponentId));
    le::put32(out + 16, d.newUdpId);
    le::put32(out + 20, d.peerUdpId);
    out[24] = d.valueA;
    out[25] = d.valueB;
    std::memcpy(out + 32, d.key, 16);
    return 48;
  }
  le::put16(out + 0, kMSG_DECIDED_DIRECT);
  le::put16(out + 2, 40);
  le::put32(out + 4, static_cast<uint32_t>(d.opponentId));
  le::put32(out + 12, d.peerUdpId);
  out[16] = d.valueA;
  out[17] = d.valueB;
  std::memcpy(out + 24, d.key, 16);
  return 40;
}

int16_t commandSize(int16_t type) {
  switch (type) {
    case kMSG_ENTRY: return 176;
    case kMSG_OFFER_OK: return 10;
    case kMSG_SELECT_COURSE: return 12;
    case kMSG_LEAVE: case kMSG_OFFER_NG: case kMSG_MATCH_OK: case kMSG_MATCH_NG: case kMSG_SELECT_READY:
    case kMSG_GAME: case kMSG_MESS: case kMSG_ERRS: case kMSG_TUDP:
      return 4;
    default: return -1;
  }
}

void encodeOfferReport(const sOfferReport& r, uint8_t out[10]) {
  std::memset(out, 0, 10);
  le::put16(out, kMSG_OFFER_OK);
  le::put16(out + 2, 10);
  le::put16(out + 4, r.peerRoundTrip);
  le::put16(out + 6, r.loss);
  le::put16(out + 8, r.serverRoundTrip);
}

bool decodeOfferReport(const uint8_t* m, int32_t length, sOfferReport* out) {
  if (m == nullptr || out == nullptr || length < 10 || static_cast<int16_t>(le::get16(m)) != kMSG_OFFER_OK) return false;
  out->peerRoundTrip = le::get16(m + 4);
  out->loss = le::get16(m + 6);
  out->serverRoundTrip = le::get16(m + 8);
  return true;
}

void encodeWordMessage(int16_t type, uint32_t value, uint8_t out[8]) {
  le::put16(out, static_cast<uint16_t>(type));
  le::put16(out + 2, 8);
  le::put32(out + 4, value);
}

bool decodeWordMessage(const uint8_t* m, int32_t length, int16_t type, uint32_t* value) {
  if (m == nullptr || value == nullptr || length < 8 || static_cast<int16_t>(le::get16(m)) != type) return false;
  *value = le::get32(m + 4);
  return true;
}

void encodeCourseMessage(int16_t type, uint32_t course, uint32_t value, uint8_t out[12]) {
  le::put16(out, static_cast<uint16_t>(type));
  le::put16(out + 2, 12);
  le::put32(out + 4, course);
  le::put32(out + 8, value);
}

bool decodeCourseMessage(const uint8_t* m, int32_t length, int16_t type, uint32_t* course, uint32_t* value) {
  if (m == nullptr || course == nullptr || value == nullptr || length < 12 || static_cast<int16_t>(le::get16(m)) != type)
    return false;
  *course = le::get32(m + 4);
  *value = le::get32(m + 8);
  return true;
}

void encodeHeadMessage(int16_t type, uint8_t out[4]) {
  le::put16(out, static_cast<uint16_t>(type));
  le::put16(out + 2, 4);
}

}  // namespace vmatch

// ---- Vynt_TCP_Match ------------------------------------------------------------------------

Vynt_TCP_Match::Vynt_TCP_Match()
    : nConnectState(0), sock(0), nReceived(0), uUdpId(0), nType(0), nLength(0), nExtractedType(vmatch::kMSG_NONE),
      nConnectStep(0), nCertGathered(0), bServerSet(false) {
  std::memset(recvArea, 0, sizeof recvArea);
  std::memset(command, 0, sizeof command);
  std::memset(message, 0, sizeof message);
  get_RSA();
}

Vynt_TCP_Match::~Vynt_TCP_Match() { disconnect(); }

void Vynt_TCP_Match::get_RSA() { crypt.setup_RSA_Key(&rsa_all_data, 2); }

void Vynt_TCP_Match::init() {
  nConnectState = 0;
  nReceived = 0;
  nConnectStep = 0;
  nCertGathered = 0;
  nExtractedType = vmatch::kMSG_NONE;
  aes.clearStaging();
}

void Vynt_TCP_Match::setServer(const cHostEntry& entry) {
  server = entry;
  bServerSet = true;
}

void Vynt_TCP_Match::disconnect() {
  if (sock._nDescriptor != -1) ::close(sock._nDescriptor);
  sock._nDescriptor = -1;
  nConnectState = 0;
}

int32_t Vynt_TCP_Match::connect_mt_sv() {
  disconnect();
  if (!bServerSet) {
    const cConfig* c = cSystem::getConfig();
    if (c == nullptr) return kRESULT_CONNECT;
    const unsigned port = c->usMatchServerPortTcp + 2u * c->usMatchPortPairIndex;
    cHostEntry entry;
    if (entry.determine(c->strMatchServerAddr, static_cast<unsigned short>(port)) != 0) return kRESULT_CONNECT;
    sock._peer = entry;
  } else {
    sock._peer = server;
  }
  if (sock.open() != 0 || sock.connect() != 0) {
    disconnect();
    return kRESULT_CONNECT;
  }
  nConnectState = 1;
  nReceived = 0;
  nCertGathered = 0;
  aes.clearStaging();
  return kRESULT_DONE;
}

int32_t Vynt_TCP_Match::login() {
  if (sock._nDescriptor == -1) return kRESULT_CLOSED;
  if (sock.receivePolling() == 0) return kRESULT_BUSY;
  uint8_t* area = crypt.getCertificationArea();
  const long n = sock.receive(reinterpret_cast<char*>(area + nCertGathered), kCertGather + 1 - nCertGathered);
  if (n < 0) {
    disconnect();
    return kRESULT_CLOSED;
  }
  nCertGathered += static_cast<int32_t>(n);
  if (nCertGathered < Vynt_Crypt::kBlockSize) return kRESULT_BUSY;
  // Without the key table nothing can be certified: the login ends as a closed connection.
  if (!Vynt_Crypt::isKeyTableValid()) {
    disconnect();
    return kRESULT_CLOSED;
  }
  crypt.receive_Certification(&aes);
  crypt.make_CertificationData(&aes);
  if (!crypt.sendCertificationData(&sock)) {
    disconnect();
    return kRESULT_CLOSED;
  }
  // Bytes past the block (the server's first messages, enciphered) start the stream.
  const int32_t extra = nCertGathered - Vynt_Crypt::kBlockSize;
  if (extra > 0) {
    std::memcpy(aes.staging, area + Vynt_Crypt::kBlockSize, static_cast<size_t>(extra));
    aes.nStaged = extra;
  }
  nCertGathered = 0;
  nReceived = 0;
  return kRESULT_DONE;
}

int32_t Vynt_TCP_Match::connect() {
  switch (nConnectStep) {
    case 0:
      if (connect_mt_sv() != kRESULT_DONE) return kRESULT_CONNECT;
      nConnectStep = 1;
      return kRESULT_BUSY;
    case 1: {
      const int32_t r = login();
      if (r == kRESULT_CLOSED) return kRESULT_CLOSED;
      if (r == kRESULT_DONE) nConnectStep = 2;
      return kRESULT_BUSY;
    }
    default: {
      const int32_t r = recv_tcp();
      uint32_t id = 0;
      if (r == kRESULT_DONE && vmatch::decodeWordMessage(message, nLength, vmatch::kMSG_LOGIN, &id)) uUdpId = id;
      return r;
    }
  }
}

int16_t Vynt_TCP_Match::get_com_type(const uint8_t* m) { return static_cast<int16_t>(le::get16(m)); }

int16_t Vynt_TCP_Match::get_com_size(int16_t type) {
  switch (type) {
    case 0: case 21: return 8;
    case 1: case 7: return 176;
    case 8: return 10;
    case 10: return 32;
    case 11: return 48;
    case 12: return 40;
    case 18: case 19: return 12;
    case 24: return 512;
    default: return (type >= 2 && type <= 23) ? 4 : -1;
  }
}

void Vynt_TCP_Match::drainStaging() {
  int32_t take = aes.nStaged & ~15;
  const int32_t room = (kRecvAreaSize - nReceived) & ~15;
  if (take > room) take = room;
  if (take <= 0) return;
  aes.aes.DecryptN(aes.staging, recvArea + nReceived, take);
  const int32_t left = aes.nStaged - take;
  if (left > 0) std::memmove(aes.staging, aes.staging + take, static_cast<size_t>(left));
  aes.nStaged = left;
  nReceived = static_cast<int16_t>(nReceived + take);
}

int32_t Vynt_TCP_Match::recv_tcp() {
  nExtractedType = vmatch::kMSG_NONE;
  if (sock._nDescriptor == -1) {
    nReceived = 0;
    nConnectState = 0;
    return kRESULT_LOST;
  }
  drainStaging();
  if (sock.receivePolling() != 0) {
    const int32_t n = crypt.AES_recv_TCP(&sock, recvArea + nReceived, kRecvAreaSize - nReceived, &aes);
    if (n < 0) {
      nReceived = 0;
      disconnect();
      return kRESULT_LOST;
    }
    nReceived = static_cast<int16_t>(nReceived + n);
  }
  if (nReceived <= 4) return kRESULT_BUSY;
  nType = get_com_type(recvArea);
  nLength = get_com_size(nType);
  if (nLength < 0) {
    // A type without a length cannot be framed: the stream is lost.
    nReceived = 0;
    disconnect();
    return kRESULT_LOST;
  }
  if (nReceived < nLength) return kRESULT_BUSY;
  std::memcpy(message, recvArea, static_cast<size_t>(nLength));
  const int32_t wire = (nLength + 15) & ~15;
  const int32_t left = nReceived - wire;
  if (left > 0) std::memmove(recvArea, recvArea + wire, static_cast<size_t>(left));
  nReceived = static_cast<int16_t>(left > 0 ? left : 0);
  nExtractedType = nType;
  return kRESULT_DONE;
}

bool Vynt_TCP_Match::send_com(int32_t length) {
  // Bytes already received stay: dropping them would cut a message the server sent before
  // this command and lose the framing of everything after it.
  if (sock._nDescriptor == -1 || length < 4 || length > kCommandSize) return false;
  return crypt.AES_send_TCP(&sock, command, length, &aes) >= 0;
}

bool Vynt_TCP_Match::sendSimple(int16_t type) {
  std::memset(command, 0, 16);
  vmatch::encodeHeadMessage(type, command);
  return send_com(vmatch::commandSize(type));
}

bool Vynt_TCP_Match::com_Entry(const vmatch::sEntryRecord& record) {
  vmatch::encodeEntry(record, command);
  return send_com(vmatch::commandSize(vmatch::kMSG_ENTRY));
}

bool Vynt_TCP_Match::com_Leav() { return sendSimple(vmatch::kMSG_LEAVE); }
bool Vynt_TCP_Match::com_Offer_NG() { return sendSimple(vmatch::kMSG_OFFER_NG); }
bool Vynt_TCP_Match::com_Match_OK() { return sendSimple(vmatch::kMSG_MATCH_OK); }
bool Vynt_TCP_Match::com_Match_NG() { return sendSimple(vmatch::kMSG_MATCH_NG); }
bool Vynt_TCP_Match::com_SelectCourseReady() { return sendSimple(vmatch::kMSG_SELECT_READY); }
bool Vynt_TCP_Match::com_Game() { return sendSimple(vmatch::kMSG_GAME); }
bool Vynt_TCP_Match::com_Mess() { return sendSimple(vmatch::kMSG_MESS); }
bool Vynt_TCP_Match::com_Errs() { return sendSimple(vmatch::kMSG_ERRS); }
bool Vynt_TCP_Match::com_Tudp() { return sendSimple(vmatch::kMSG_TUDP); }

bool Vynt_TCP_Match::com_Offer_OK(uint16_t peerRoundTrip, uint16_t loss, uint16_t serverRoundTrip) {
  std::memset(command, 0, 16);
  vmatch::sOfferReport report;
  report.peerRoundTrip = peerRoundTrip;
  report.loss = loss;
  report.serverRoundTrip = serverRoundTrip;
  vmatch::encodeOfferReport(report, command);
  return send_com(vmatch::commandSize(vmatch::kMSG_OFFER_OK));
}

bool Vynt_TCP_Match::com_SelectCourse(uint32_t course, bool flag) {
  std::memset(command, 0, 16);
  vmatch::encodeCourseMessage(vmatch::kMSG_SELECT_COURSE, course, flag ? 1u : 0u, command);
  return send_com(vmatch::commandSize(vmatch::kMSG_SELECT_COURSE));
}

void Vynt_TCP_Match::adoptConnection(int descriptor, const uint8_t key[16]) {
  disconnect();
  init();
  sock._nDescriptor = descriptor;
  aes.aes.ReadCipherKey(key);
  aes.aes.KeySetup();
  nConnectState = 1;
  nConnectStep = 2;
}

bool Vynt_TCP_Match::keepOffer() {
  if (nExtractedType != vmatch::kMSG_OFFER) return false;
  vmatch::sOffer o;
  if (!vmatch::parseOffer(message, nLength, &o)) return false;
  offer = o;
  punchEntry = cHostEntry();
  punchEntry._addr.sin_addr.s_addr = htonl(o.peerAddress);
  punchEntry._addr.sin_port = htons(o.punchPort);
  return true;
}

// ---- Vynt_UDP_Match ------------------------------------------------------------------------

Vynt_UDP_Match::Vynt_UDP_Match() : aes(128), aes2(128) {}

Vynt_UDP_Match::~Vynt_UDP_Match() = default;

void Vynt_UDP_Match::setSessionKey(const uint8_t key[16]) {
  aes2.ReadCipherKey(key);
  aes2.KeySetup();
}

int32_t Vynt_UDP_Match::get_udp_size(uint16_t type) {
  switch (type) {
    case vmatch::kUDP_ABORT: case vmatch::kUDP_4544: case vmatch::kUDP_544D: return 16;
    case vmatch::kUDP_PING: return 32;
    case vmatch::kUDP_REGISTRATION: return 24;
    case vmatch::kUDP_SELECT: return 33;
    case vmatch::kUDP_GOAL: case vmatch::kUDP_4752: return 32;
    case vmatch::kUDP_TRACE: return 48;
    case vmatch::kUDP_PATH_CAR: return 80;
    case vmatch::kUDP_OWN_CAR: return 112;
    default: return -1;
  }
}

int32_t Vynt_UDP_Match::get_aes_size(uint16_t type) {
  switch (type) {
    case vmatch::kUDP_SELECT: return 17;
    case vmatch::kUDP_GOAL: case vmatch::kUDP_4752: return 16;
    case vmatch::kUDP_TRACE: return 32;
    case vmatch::kUDP_PATH_CAR: return 64;
    case vmatch::kUDP_OWN_CAR: return 96;
    default: return 0;
  }
}

bool Vynt_UDP_Match::isAES_udp(uint16_t type) { return get_aes_size(type) > 0 || type == vmatch::kUDP_5645; }

void Vynt_UDP_Match::set_udp_id(void* head) const {
  uint8_t* p = static_cast<uint8_t*>(head);
  const uint16_t type = le::get16(p);
  le::put32(p + 8, ulOwnId);
  const bool own = type == vmatch::kUDP_ABORT || type == vmatch::kUDP_4544 || type == vmatch::kUDP_PING ||
                   type == vmatch::kUDP_544D;
  le::put32(p + 12, own ? ulOwnId : ulPeerId);
}

int32_t Vynt_UDP_Match::encode_udp(void* packet) {
  if (packet == nullptr) return -1;
  uint8_t* p = static_cast<uint8_t*>(packet);
  const uint16_t type = le::get16(p);
  const int32_t size = get_udp_size(type);
  if (size < 0) return -1;
  set_udp_id(p);
  // Only whole blocks inside the packet are enciphered (the selection message's 17th byte is
  // not one), so nothing past the type's length is touched.
  const int32_t blocks = get_aes_size(type) & ~15;
  if (blocks == 0) return size;
  aes2.EncryptN(p + kHeadSize, p + kHeadSize, blocks);
  return kHeadSize + blocks;
}

void Vynt_UDP_Match::decode_udp(void* packet, long length) {
  if (packet == nullptr || length < kHeadSize) return;
  uint8_t* p = static_cast<uint8_t*>(packet);
  int32_t n = get_aes_size(le::get16(p));
  if (length - kHeadSize < n) n = static_cast<int32_t>(length - kHeadSize);
  n &= ~15;
  if (n > 0) aes2.DecryptN(p + kHeadSize, p + kHeadSize, n);
}

bool Vynt_UDP_Match::isVYNT_udp(const void* packet, long length, uint32_t idA, uint32_t idB) const {
  if (packet == nullptr || length < kHeadSize) return false;
  const uint8_t* p = static_cast<const uint8_t*>(packet);
  int32_t expected = get_udp_size(le::get16(p));
  if (expected < 0) expected = 255;
  if (length != expected) return false;
  const uint32_t a = le::get32(p + 8);
  const uint32_t b = le::get32(p + 12);
  return (a == idA || a == idB) && (b == idA || b == idB);
}

long Vynt_UDP_Match::send_udp(void* packet, long length) {
  if (sock._nDescriptor == -1 || packet == nullptr || length < kHeadSize) return -1;
  const int32_t n = encode_udp(packet);
  if (n < 0) return -1;
  const long count = n < length ? n : length;
  return static_cast<long>(::sendto(sock._nDescriptor, packet, static_cast<size_t>(count), MSG_DONTWAIT,
                                    reinterpret_cast<const sockaddr*>(&peer._addr), sizeof peer._addr));
}

long Vynt_UDP_Match::recv_udp(void* buffer, long room) {
  if (sock._nDescriptor == -1 || buffer == nullptr || room <= 0) return -1;
  if (sock.polling() == 0) return 0;
  cHostEntry from;
  const long n = sock.receiveFrom(&from, buffer, room);
  if (n <= 0) return n;
  if (from._addr.sin_addr.s_addr != peer._addr.sin_addr.s_addr || from._addr.sin_port != peer._addr.sin_port) return 0;
  decode_udp(buffer, n);
  return n;
}
