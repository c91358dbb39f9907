// The in-store match service and its datagram.
#include "game/network/StoreMatchServer.h"

#include <arpa/inet.h>
#include <sched.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cstring>

#include "engine/math/zirn_random_core.h"
#include "game/network/NetworkClock.h"
#include "game/util/LittleEndian.h"

// Receives datagrams, decodes them and leads two entrants through one match handshake. execute
// passes each datagram to handlePacket, which leaves it in packet and sender; the handlers take
// their input from there. An entrant's step goes 1 login, 2 entry, 3 offer, 4 match, 5 course
// select, 6 course, 7 start, and slStepCount tells how many have made the present move, so that an
// answer to both waits for the second. The player indices are decided when the second entry
// arrives and stay in the global below.
int32_t g_anPlayerIndex[2] = {0, 1};

namespace {

using le::put32;
using le::get32;


// Cut to 32 bits to fit the packet's clock words, so it wraps.
uint32_t serverClock() { return static_cast<uint32_t>(network::networkGameTime()); }

}  // namespace

// ---- pktSMServer -----------------------------------------------------------------------------

void pktSMServer::write(uint8_t out[kSize]) const {
  std::memset(out, 0, kSize);
  put32(out, ulCommand);
  put32(out + 4, ulLength);
  put32(out + 8, ulServerClock);
  put32(out + 12, ulMatchClock);
  // Bounds the copy to the payload area even if ulLength was set higher by a caller.
  const uint32_t n = ulLength <= kPayloadMax ? ulLength : kPayloadMax;
  std::memcpy(out + 16, aucPayload, n);
}

// Nothing is assigned until size and length have passed, so a refused datagram leaves the previous
// contents whole. The full payload area is copied, not just ulLength bytes, so handlers must check
// ulLength before they rely on a field.
bool pktSMServer::read(const uint8_t* bytes, size_t size) {
  if (bytes == nullptr || size != kSize) return false;
  const uint32_t length = get32(bytes + 4);
  if (length > kPayloadMax) return false;
  ulCommand = get32(bytes);
  ulLength = length;
  ulServerClock = get32(bytes + 8);
  ulMatchClock = get32(bytes + 12);
  std::memcpy(aucPayload, bytes + 16, kPayloadMax);
  return true;
}

// The last offset that fits is 1468, as 1468 + 4 = 1472; at 1469 the result is 0, which can't be
// told from a stored zero.
uint32_t pktSMServer::payloadWord(uint32_t offset) const {
  return offset + 4 <= kPayloadMax ? get32(aucPayload + offset) : 0;
}

void pktSMServer::setPayloadWord(uint32_t offset, uint32_t value) {
  if (offset + 4 <= kPayloadMax) put32(aucPayload + offset, value);
}

// ---- cStoreMatchServer -----------------------------------------------------------------------

cStoreMatchServer::cStoreMatchServer() {
  cSocket::initialize();
  ulOwnHost = ntohl(cSocket::_localHostEntry._addr.sin_addr.s_addr);
}

cStoreMatchServer::~cStoreMatchServer() { closeSocket(); }

// Both in host order. A pair host of 0 means no pair, and onReceiveLogin refuses host 0 outright
// so that it can't match.
void cStoreMatchServer::setLoginHosts(uint32_t ownHost, uint32_t pairHost) {
  ulOwnHost = ownHost;
  ulPairHost = pairHost;
}

// The descriptor goes back to -1, the mark by which sendTo drops packets and a second close does
// nothing.
void cStoreMatchServer::closeSocket() {
  if (socket._nDescriptor != -1) ::close(socket._nDescriptor);
  socket._nDescriptor = -1;
}

uint16_t cStoreMatchServer::getBoundPort() const { return socket.getBoundPort(); }

// Also restarts a server that has left or shut down: steps and counts are cleared, so both
// entrants must log in again. Stored logins and entries stay but are not used until the steps are
// reached anew.
bool cStoreMatchServer::start(SERVER_STARTER who) {
  closeSocket();
  socket.open();
  socket.bindAny(kPort);
  aslStep[0] = aslStep[1] = 0;
  slLoginCount = 0;
  slStepCount = 0;
  starter = who;
  slState = kSTATE_RUNNING;
  return true;
}

void cStoreMatchServer::execute() {
  // One byte longer than a packet, so that an oversized datagram doesn't come in cut to exactly
  // 1488 bytes and pass the size check in read.
  uint8_t bytes[pktSMServer::kSize + 1];
  // The state is tested on each round because an abort handled inside the loop closes the socket
  // and sets kSTATE_LEFT.
  while (slState == kSTATE_RUNNING && socket.polling() != 0) {
    cHostEntry from;
    const long n = socket.receiveFrom(&from, bytes, sizeof(bytes));
    if (n <= 0) return;
    handlePacket(from, bytes, static_cast<size_t>(n));
    sched_yield();
  }
}

bool cStoreMatchServer::shutdown() {
  // Must come before closeSocket, since sendTo sends nothing once the descriptor is -1.
  toEveryLoggedIn(kSMS_SERVER_GOING_AWAY);
  closeSocket();
  slState = kSTATE_SHUT_DOWN;
  return true;
}

void cStoreMatchServer::handlePacket(const cHostEntry& from, const uint8_t* bytes, size_t size) {
  if (slState != kSTATE_RUNNING || !packet.read(bytes, size)) return;
  sender = from;
  switch (packet.ulCommand) {
    case kSMS_PING: onRecvPing(); break;
    case kSMS_IS_SERVER_ALIVE: onIsServerAlive(); break;
    case kSMS_LOGIN: onReceiveLogin(); break;
    case kSMS_ENTRY: onReceiveEntry(); break;
    case kSMS_OFFER_OK: onOfferOK(); break;
    case kSMS_MATCH_OK: onMatchOK(); break;
    case kSMS_COURSE_SELECT_READY: onCourseSelectReady(); break;
    case kSMS_COURSE_NUMBER: onRecvCourseNumber(); break;
    case kSMS_RACE_START_READY: onRecvRaceStartReady(); break;
    case kSMS_ABORT: onRecvAbort(); break;
    default: break;
  }
}

// Matches by address alone, without the port, and only slots that have logged in. If both slots
// hold the same address, slot 0 is found.
int32_t cStoreMatchServer::entrantOfSender() const {
  for (int32_t k = 0; k < 2; ++k) {
    if (aslStep[k] >= 1 && entrantAddress[k]._addr.sin_addr.s_addr == sender._addr.sin_addr.s_addr) return k;
  }
  return -1;
}

void cStoreMatchServer::sendTo(const cHostEntry& to, const pktSMServer& p) {
  if (socket._nDescriptor == -1) return;
  uint8_t out[pktSMServer::kSize];
  p.write(out);
  ::sendto(socket._nDescriptor, out, sizeof(out), 0, reinterpret_cast<const sockaddr*>(&to._addr), sizeof(to._addr));
}

// The length must not exceed kPayloadMax; it is not checked here. Both clock words go out as zero.
void cStoreMatchServer::reply(uint32_t command, const void* payload, uint32_t length, const cHostEntry& to) {
  pktSMServer p;
  p.ulCommand = command;
  if (payload != nullptr && length > 0) {
    p.ulLength = length;
    std::memcpy(p.aucPayload, payload, length);
  }
  sendTo(to, p);
}

void cStoreMatchServer::toEveryLoggedIn(uint32_t command) {
  for (int32_t k = 0; k < 2; ++k) {
    if (aslStep[k] >= 1) reply(command, nullptr, 0, entrantAddress[k]);
  }
}

// A request repeated by the same entrant no longer finds it at the from step and is not counted
// twice. For 2 to 3, the first entrant makes the count 1 and gets false; the second makes it 2,
// which resets it to 0 for the next step and returns true.
bool cStoreMatchServer::advance(int32_t from, int32_t to) {
  const int32_t k = entrantOfSender();
  if (k < 0 || aslStep[k] != from) return false;
  aslStep[k] = to;
  ++slStepCount;
  if (slStepCount < 2) return false;
  slStepCount = 0;
  return true;
}

// The packet goes back as it came, with the sender's match clock still in it, and only the server
// clock filled in.
void cStoreMatchServer::onRecvPing() {
  packet.ulServerClock = serverClock();
  sendTo(sender, packet);
}

void cStoreMatchServer::onIsServerAlive() {
  pktSMServer p = packet;
  p.ulCommand = kSMS_SERVER_ALIVE;
  sendTo(sender, p);
}

void cStoreMatchServer::onReceiveLogin() {
  const uint32_t host = ntohl(sender._addr.sin_addr.s_addr);
  if (host == 0 || (host != ulOwnHost && host != ulPairHost)) return;
  if (packet.ulLength < kLoginSize) return;
  const uint32_t slot = packet.payloadWord(kLoginSlotWord);
  if (slot > 1) return;
  // A repeated login for a slot in use replaces its address and data and puts it back to step 1,
  // without raising the login count.
  if (aslStep[slot] < 1) {
    if (slLoginCount + 1 > 2) return;
    ++slLoginCount;
  }
  entrantAddress[slot] = sender;
  aslStep[slot] = 1;
  std::memcpy(aucLogin[slot], packet.aucPayload, kLoginSize);
  pktSMServer p = packet;
  p.ulCommand = kSMS_LOGIN_OK;
  sendTo(sender, p);
}

void cStoreMatchServer::onReceiveEntry() {
  const int32_t k = entrantOfSender();
  if (k < 0 || aslStep[k] != 1 || packet.ulLength < kEntrySize) return;
  // Stored before the count is raised, because the second entry leads straight to decideOrder,
  // which reads both.
  std::memcpy(aucEntry[k], packet.aucPayload, kEntrySize);
  pktSMServer p = packet;
  p.ulCommand = kSMS_ENTRY_OK;
  sendTo(sender, p);
  aslStep[k] = 2;
  ++slStepCount;
  if (slStepCount < 2) return;
  // Needed before the loop, which puts the new indices into the pairing packets.
  decideOrder();
  for (int32_t receiver = 0; receiver < 2; ++receiver) {
    pktSMServer out;
    out.ulCommand = kSMS_PAIRING;
    out.ulLength = kLoginSize;
    // Each cabinet gets the other's login, but the index word carries the receiver's own player
    // index; the slot word is overwritten with all ones.
    std::memcpy(out.aucPayload, aucLogin[1 - receiver], kLoginSize);
    out.setPayloadWord(kLoginSlotWord, 0xFFFFFFFFu);
    out.setPayloadWord(kLoginIndexWord, static_cast<uint32_t>(g_anPlayerIndex[receiver]));
    sendTo(entrantAddress[receiver], out);
  }
  slStepCount = 0;
}

void cStoreMatchServer::onOfferOK() {
  if (!advance(2, 3)) return;
  for (int32_t receiver = 0; receiver < 2; ++receiver)
    reply(kSMS_OPPONENT_ENTRY, aucEntry[1 - receiver], kEntrySize, entrantAddress[receiver]);
}

// Nothing is sent, but the call still has to count both entrants, or neither could pass from step
// 4 to 5.
void cStoreMatchServer::onMatchOK() { advance(3, 4); }

void cStoreMatchServer::onCourseSelectReady() {
  if (!advance(4, 5)) return;
  for (int32_t receiver = 0; receiver < 2; ++receiver)
    reply(kSMS_COURSE_SELECT_START, nullptr, 0, entrantAddress[receiver]);
}

void cStoreMatchServer::onRecvCourseNumber() {
  // Whatever their steps, but only an entrant decides the course.
  if (entrantOfSender() < 0) return;
  // The first course number received settles it for both, so the other entrant needn't send one
  // before it reports ready to start.
  aslStep[0] = aslStep[1] = 6;
  pktSMServer p = packet;
  p.ulCommand = kSMS_COURSE_DECIDED;
  for (int32_t receiver = 0; receiver < 2; ++receiver) sendTo(entrantAddress[receiver], p);
}

void cStoreMatchServer::onRecvRaceStartReady() {
  if (!advance(6, 7)) return;
  // One reading of the clock serves both entrants, so they get the same value: at 50000 the start
  // time is 59000.
  const uint32_t startTime = serverClock() + kStartDelayMs;
  uint8_t word[4];
  put32(word, startTime);
  for (int32_t receiver = 0; receiver < 2; ++receiver) reply(kSMS_START_TIME, word, 4, entrantAddress[receiver]);
}

void cStoreMatchServer::onRecvAbort() {
  if (entrantOfSender() < 0) return;
  toEveryLoggedIn(kSMS_SERVER_GOING_AWAY);
  closeSocket();
  // Ends the loop in execute and makes handlePacket ignore packets until start is called again.
  slState = kSTATE_LEFT;
}

void cStoreMatchServer::decideOrder() {
  const uint32_t options0 = get32(aucEntry[0] + kEntryOptionsWord);
  const uint32_t options1 = get32(aucEntry[1] + kEntryOptionsWord);
  const auto class0 = static_cast<int32_t>(get32(aucLogin[0] + kLoginClassWord));
  const auto class1 = static_cast<int32_t>(get32(aucLogin[1] + kLoginClassWord));
  // A draw is taken only when the rule needs one, so the generator's sequence is the rule's.
  const bool draws = (options0 & 1u) != 0 || (options1 & 1u) != 0 || class0 == class1;
  const uint32_t r = draws ? _sRandom::getRandMT_U32() % 100 : 0;
  decideOrderWith(options0, options1, class0, class1, r, g_anPlayerIndex);
}

void cStoreMatchServer::decideOrderWith(uint32_t options0, uint32_t options1, int32_t class0, int32_t class1,
                                        uint32_t r, int32_t out[2]) {
  // Entrant 0's option bit is tested first and wins if both have it set. Of the 100 draws, 0 to 75
  // give the entrant with the bit index 0, and 76 to 99 give it index 1.
  if ((options0 & 1u) != 0) {
    out[0] = r > 75 ? 1 : 0;
    out[1] = 1 - out[0];
  } else if ((options1 & 1u) != 0) {
    out[1] = r > 75 ? 1 : 0;
    out[0] = 1 - out[1];
  } else {
    // Without option bits the higher class gets index 0: classes 5 and 3 give 0 and 1. Equal
    // classes go by the draw, where 0 to 50 leave entrant 0 at index 0 and 51 to 99 swap them.
    out[0] = class0 != class1 ? (class0 > class1 ? 0 : 1) : (r > 50 ? 1 : 0);
    out[1] = 1 - out[0];
  }
}
