// The cabinet's side of the in-store match service.
#include "game/network/StoreMatchClient.h"

#include <arpa/inet.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cstring>

#include "game/network/NetworkClock.h"
#include "game/network/StoreMonitor.h"
#include "game/playerdata/PlayerData.h"
#include "game/playerdata/PlayerRecordImage.h"
#include "game/util/LittleEndian.h"

namespace {

using le::put16;
using le::put32;
using le::get16;
using le::get32;


// The battle record as the player record lays it out: three words, two halves, a byte.
void putBattle(uint8_t* p, const sBattleRecord& b) {
  std::memset(p, 0, 20);
  put32(p, b.games);
  put32(p + 4, b.wins);
  put32(p + 8, b.noContest);
  put16(p + 12, b.maxStreak);
  put16(p + 14, b.curStreak);
  p[16] = b.curStreakIsLoss;
}
void getBattle(const uint8_t* p, sBattleRecord& b) {
  b.games = get32(p);
  b.wins = get32(p + 4);
  b.noContest = get32(p + 8);
  b.maxStreak = get16(p + 12);
  b.curStreak = get16(p + 14);
  b.curStreakIsLoss = p[16];
}

constexpr uint32_t kTimesOffset = 96;
constexpr uint32_t kNetBattleOffset = 480;
constexpr uint32_t kStoreBattleOffset = 500;
constexpr uint32_t kOptionsOffset = 520;
constexpr uint32_t kStoryOffset = 524;
constexpr uint32_t kRivalOffset = 526;
constexpr uint32_t kEventWordsOffset = 528;
constexpr uint32_t kEventTriplesOffset = 536;
constexpr uint32_t kWinRateOffset = 564;

}  // namespace

cStoreMatchClient::cStoreMatchClient() { init(); }

cStoreMatchClient::~cStoreMatchClient() { closeSocket(); }

void cStoreMatchClient::init() {
  for (auto& f : abReply) f = false;
  bLeaving = false;
  ulHighestReply = 0;
  slTimeBase = 0;
  slProbeCountdown = 0;
  std::memset(aucOpponentLogin, 0, sizeof aucOpponentLogin);
  std::memset(aucOpponentEntry, 0, sizeof aucOpponentEntry);
  slPlayerIndex = -1;
  slMinOffset = kNoOffset;
}

void cStoreMatchClient::closeSocket() {
  if (socket._nDescriptor != -1) ::close(socket._nDescriptor);
  socket._nDescriptor = -1;
}

void cStoreMatchClient::connect(uint32_t address) {
  closeSocket();
  socket.open();
  server._addr.sin_family = AF_INET;
  server._addr.sin_port = htons(cStoreMatchServer::kPort);
  server._addr.sin_addr.s_addr = htonl(address);
}

void cStoreMatchClient::disconnect() { closeSocket(); }

void cStoreMatchClient::reconnect() {
  closeSocket();
  socket.open();
}

uint32_t cStoreMatchClient::matchClock() const {
  return static_cast<uint32_t>(network::networkGameTime()) - static_cast<uint32_t>(slTimeBase);
}

void cStoreMatchClient::sendCommand(SMS_COMMAND command) {
  pktSMServer p;
  p.ulCommand = command;
  sendCommand(p);
}

void cStoreMatchClient::sendCommand(pktSMServer& p) {
  p.ulMatchClock = matchClock();
  if (socket._nDescriptor == -1) return;
  uint8_t out[pktSMServer::kSize];
  p.write(out);
  ::sendto(socket._nDescriptor, out, sizeof out, 0, reinterpret_cast<const sockaddr*>(&server._addr),
           sizeof server._addr);
}

void cStoreMatchClient::login(cPlayerData* record) {
  const cStoreMonitor* monitor = cStoreMonitor::getInstance();
  login(record, monitor != nullptr && monitor->isPrimarySeat() ? 0 : 1);
}

void cStoreMatchClient::login(cPlayerData* record, int32_t slot) {
  if (record == nullptr) return;
  pktSMServer p;
  p.ulCommand = kSMS_LOGIN;
  p.ulLength = cStoreMatchServer::kLoginSize;
  playerimage::write(*record, p.aucPayload);
  p.setPayloadWord(cStoreMatchServer::kLoginSlotWord, static_cast<uint32_t>(slot));
  p.setPayloadWord(cStoreMatchServer::kLoginIndexWord, 0xFFFFFFFFu);
  sendCommand(p);
}

void cStoreMatchClient::buildEntry(cPlayerData& r, uint32_t options, uint8_t out[cStoreMatchServer::kEntrySize]) {
  std::memset(out, 0, cStoreMatchServer::kEntrySize);
  const int32_t current = r.garage.current;
  cCarSpec cleared;
  const cCarSpec& car = current >= 0 && current < cGarage::kCarMax ? r.garage.cars[current] : cleared;
  car.write(out);
  for (int32_t i = 0; i < cPlayerData::kRecordCount; ++i) {
    uint8_t* t = out + kTimesOffset + 8 * i;
    put16(t, r.taRecords[i].carID);
    t[2] = r.taRecords[i].flags;
    put32(t + 4, r.taRecords[i].time);
  }
  putBattle(out + kNetBattleOffset, r.netBattle);
  putBattle(out + kStoreBattleOffset, r.storeBattle);
  put32(out + kOptionsOffset, options);
  if (r.storyRounds < 0) r.storyRounds = 0;
  if (r.storyRounds > cPlayerData::kStoryRoundsMax) r.storyRounds = cPlayerData::kStoryRoundsMax;
  put16(out + kStoryOffset, static_cast<uint16_t>(r.storyRounds));
  put16(out + kRivalOffset, static_cast<uint16_t>(r.rivalStatus.ulConqueredMask));
  put32(out + kEventWordsOffset, r.eventProgress.ulWords[0]);
  put32(out + kEventWordsOffset + 4, r.eventProgress.ulWords[1]);
  for (int i = 0; i < 3; ++i) {
    uint8_t* t = out + kEventTriplesOffset + 8 * i;
    put32(t, r.eventProgress.triples[i].ulValue);
    put16(t + 4, r.eventProgress.triples[i].usValue);
    put16(t + 6, static_cast<uint16_t>(r.eventProgress.triples[i].ssValue));
  }
  for (int i = 0; i < cNetBattleWinRate::kPairs; ++i) {
    put16(out + kWinRateOffset + 4 * i, r.winRate.counters[i][0]);
    put16(out + kWinRateOffset + 4 * i + 2, r.winRate.counters[i][1]);
  }
}

int32_t cStoreMatchClient::entry(cPlayerData* record, uint32_t options) {
  if (record == nullptr) return 0;
  pktSMServer p;
  p.ulCommand = kSMS_ENTRY;
  p.ulLength = cStoreMatchServer::kEntrySize;
  buildEntry(*record, options, p.aucPayload);
  sendCommand(p);
  return 0;
}

void cStoreMatchClient::calcLatency(const pktSMServer& p) {
  slProbeCountdown = 0;
  // The clocks are the server's words: differences and sums wrap round in 32 bits, as the clocks
  // do, and none overflows.
  const uint32_t local = matchClock();
  const int32_t halfTrip = network::wrappedDifference(local, p.ulMatchClock) / 2;
  const int32_t offset = network::wrappedDifference(local, p.ulServerClock, static_cast<uint32_t>(halfTrip));
  const int32_t magnitude = network::wrappedDistance(offset);
  if (magnitude < slMinOffset) slMinOffset = magnitude;
  slTimeBase = network::wrappedSum(slTimeBase, offset);
}

uint32_t cStoreMatchClient::receiveCommand() {
  if (socket._nDescriptor == -1 || socket.polling() == 0) return 0;
  uint8_t bytes[pktSMServer::kSize + 1];
  cHostEntry from;
  const long n = socket.receiveFrom(&from, bytes, sizeof bytes);
  if (n <= 0) return 0;
  return handleReply(from, bytes, static_cast<size_t>(n));
}

uint32_t cStoreMatchClient::handleReply(const cHostEntry& from, const uint8_t* bytes, size_t size) {
  // Only whole packets of the server count; anything else is consumed and dropped.
  if (from._addr.sin_addr.s_addr != server._addr.sin_addr.s_addr) return 0;
  pktSMServer p;
  if (!p.read(bytes, size)) return 0;
  const uint32_t c = p.ulCommand;
  if (c >= kSMS_LOGIN_OK && c <= kSMS_START_TIME) {
    if (c < ulHighestReply) return kStale;
    ulHighestReply = c;
  }
  switch (c) {
    case kSMS_PING: calcLatency(p); break;
    case kSMS_SERVER_GOING_AWAY: abReply[kFLAG_GOING_AWAY] = true; break;
    case kSMS_LOGIN_OK: abReply[kFLAG_LOGIN_OK] = true; break;
    case kSMS_ENTRY_OK: abReply[kFLAG_ENTRY_OK] = true; break;
    case kSMS_COURSE_SELECT_START: abReply[kFLAG_COURSE_SELECT] = true; break;
    case kSMS_PAIRING:
      if (p.ulLength < cStoreMatchServer::kLoginSize) return 0;
      slPlayerIndex = static_cast<int32_t>(p.payloadWord(cStoreMatchServer::kLoginIndexWord));
      std::memcpy(aucOpponentLogin, p.aucPayload, cStoreMatchServer::kLoginSize);
      abReply[kFLAG_PAIRING] = true;
      break;
    case kSMS_OPPONENT_ENTRY:
      if (p.ulLength < cStoreMatchServer::kEntrySize) return 0;
      std::memcpy(aucOpponentEntry, p.aucPayload, cStoreMatchServer::kEntrySize);
      abReply[kFLAG_MATCHED] = true;
      sendCommand(kSMS_MATCH_OK);
      break;
    case kSMS_COURSE_DECIDED:
      ulCourse = p.payloadWord(0);
      bBoost = p.payloadWord(4) == 1;
      ulThirdValue = p.payloadWord(8);
      abReply[kFLAG_COURSE_DECIDED] = true;
      break;
    case kSMS_START_TIME:
      ulStartTime = p.payloadWord(0);
      abReply[kFLAG_START_TIME] = true;
      break;
    default: break;
  }
  return c;
}

void cStoreMatchClient::checkLatency() {
  if (slMinOffset <= 2) return;
  if (--slProbeCountdown > 0) return;
  slProbeCountdown = kProbeEvery;
  sendCommand(kSMS_PING);
}

void cStoreMatchClient::setOpponentInfo(cPlayerData* record) {
  if (record == nullptr) return;
  playerimage::read(aucOpponentLogin, sizeof aucOpponentLogin, *record);
  cCarSpec car;
  car.read(aucOpponentEntry, cCarSpec::kStoredSize);
  record->garage.add(&car, false);
  getBattle(aucOpponentEntry + kNetBattleOffset, record->netBattle);
  getBattle(aucOpponentEntry + kStoreBattleOffset, record->storeBattle);
  uint16_t rounds = get16(aucOpponentEntry + kStoryOffset);
  if (rounds > cPlayerData::kStoryRoundsMax) rounds = cPlayerData::kStoryRoundsMax;
  record->storyRounds = static_cast<int16_t>(rounds);
  record->rivalStatus.ulConqueredMask = get16(aucOpponentEntry + kRivalOffset);
  record->eventProgress.ulWords[0] = get32(aucOpponentEntry + kEventWordsOffset);
  record->eventProgress.ulWords[1] = get32(aucOpponentEntry + kEventWordsOffset + 4);
  for (int i = 0; i < 3; ++i) {
    const uint8_t* t = aucOpponentEntry + kEventTriplesOffset + 8 * i;
    record->eventProgress.triples[i].ulValue = get32(t);
    record->eventProgress.triples[i].usValue = get16(t + 4);
    record->eventProgress.triples[i].ssValue = static_cast<int16_t>(get16(t + 6));
  }
  for (int i = 0; i < cNetBattleWinRate::kPairs; ++i) {
    record->winRate.counters[i][0] = get16(aucOpponentEntry + kWinRateOffset + 4 * i);
    record->winRate.counters[i][1] = get16(aucOpponentEntry + kWinRateOffset + 4 * i + 2);
  }
  for (int32_t i = 0; i < cPlayerData::kRecordCount; ++i) {
    const uint8_t* t = aucOpponentEntry + kTimesOffset + 8 * i;
    sTimeAttackRecord& ta = record->taRecords[i];
    ta.carID = get16(t);
    ta.flags = t[2];
    ta.time = get32(t + 4);
    ta.sect[0] = ta.sect[1] = ta.sect[2] = 0;
    ta.extra[0] = ta.extra[1] = 0xFFFF;
  }
}
