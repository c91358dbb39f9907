// The player-database server: the connection, the request reader and the record handlers.
#include "tools/servers/PlayerDatabase.h"

#include <algorithm>
#include <cstring>
#include <ctime>

#include "game/playerdata/CardRecord.h"
#include "game/playerdata/Garage.h"
#include "game/playerdata/TeamSticker.h"
#include "game/util/LittleEndian.h"

using le::get16;
using le::get32;
using le::put16;
using le::put32;
using namespace playerdb;

namespace servers {

namespace {

// The record body's places (the user-and-garage reply's offsets less its 4-byte head).
constexpr int32_t kCommon = 0;
constexpr int32_t kCars = 1452;
// The garage takes 1452 up to here: 276 bytes, or three slots of 92 (88 for the car, 4 for its
// stickers).
constexpr int32_t kStock = 1728;
constexpr int32_t kCounts = 1826;
constexpr int32_t kWins = 1832;
constexpr int32_t kCarSize = Vynt_DB_car::kSize;
constexpr int32_t kStockSize = 2 + 2 * cGarage::kStockMax;
// In the user record.
constexpr int32_t kName = 1212;
constexpr int32_t kTeamName = 1232;
constexpr int32_t kComment = 1264;
constexpr int32_t kSticker = 1296;
// A second copy of the cars' stickers, 4 bytes a slot, beside the one at the end of each garage
// car; the enemy and re-issue replies read it from here, so both copies have to change together.
constexpr int32_t kStickers = 278;
// The time-attack block is laid end to end for 32 course slots: times 316 + 4 * 32 = 444, cars 444
// + 2 * 32 = 508, flags 508 + 32 = 540, sections 540 + 9 * 32 = 828. Moving one of these offsets
// moves those after it.
constexpr int32_t kTimes = 316;
constexpr int32_t kTimeCars = 444;
constexpr int32_t kTimeFlags = 508;
constexpr int32_t kSections = 540;
// One table of 32 four-byte times for each garage slot, 128 bytes apart: slot 2 begins at 828 +
// 256 = 1084 and ends at 1212, where the name starts.
constexpr int32_t kCarTimes = 828;
constexpr int32_t kSectionBytes = 9;  // three 24-bit times a course
// The membership kind (its low 6 bits) and the race photos' right (bit 0).
constexpr int32_t kMembership = 0;
constexpr uint8_t kMemberOfTheWebService = 5;
constexpr int32_t kPhotoRight = 203;
// The rank checks kept for the log: a run's first ones (a play makes a few).
constexpr size_t kRankAnswersKept = 1024;

uint32_t systemNow() { return static_cast<uint32_t>(std::time(nullptr)); }

uint8_t* common(PlayerRecord& r) { return r.body + kCommon; }

// A text of at most width bytes into a field of width bytes, NUL-padded.
void putName(uint8_t* field, const uint8_t* in, size_t inWidth, size_t width) {
  // The whole field is cleared first, so that a shorter name leaves nothing of a longer one behind
  // it.
  std::memset(field, 0, width);
  size_t n = 0;
  while (n < inWidth && n < width - 1 && in[n] != 0) ++n;
  // At most width - 1 bytes are copied and the last one stays NUL: the 20-byte driver name holds
  // 19 characters, the bound nameOf reads by.
  std::memcpy(field, in, n);
}

std::string nameOf(const PlayerRecord& r) {
  const uint8_t* p = r.body + kCommon + kName;
  size_t n = 0;
  while (n < 19 && p[n] != 0) ++n;
  return std::string(reinterpret_cast<const char*>(p), n);
}

// Reads the second of the two stamps; setStamp writes the same value to both, so they must not be
// set one by one.
uint32_t stampOf(const PlayerRecord& r) { return get32(r.body + kCommon + 20); }

void setStamp(PlayerRecord& r, uint32_t stamp) {
  put32(common(r) + 16, stamp);
  put32(common(r) + 20, stamp);
}

// A car of the wire (88 bytes of the car record, or 92 with its stickers) into garage slot c.
void putCar(PlayerRecord& r, int32_t c, const uint8_t* car, bool withStickers) {
  // No range check here: c has to be below cGarage::kCarMax, which the callers ensure by clamping
  // their count or index.
  uint8_t* slot = r.body + kCars + kCarSize * c;
  std::memcpy(slot, car, Vynt_DB_car::kSpecSize);
  // Without stickers the 4 bytes in both places keep what they held, which in a fresh record is
  // the 0xFF of emptyCarStickers.
  if (withStickers) {
    std::memcpy(slot + Vynt_DB_car::kSpecSize, car + Vynt_DB_car::kSpecSize, 4);
    std::memcpy(common(r) + kStickers + 4 * c, car + Vynt_DB_car::kSpecSize, 4);
  }
}

void emptyCarStickers(PlayerRecord& r) {
  for (int32_t c = 0; c < cGarage::kCarMax; ++c) {
    std::memset(r.body + kCars + kCarSize * c + Vynt_DB_car::kSpecSize, 0xFF, 4);
    std::memset(common(r) + kStickers + 4 * c, 0xFF, 4);
  }
}

// Time-attack slots of the wire onto the record's: only the slots the cabinet holds a time in
// (an empty slot on the card leaves the server's time).
void putSlots(uint8_t* times, uint8_t* cars, uint8_t* flags, uint8_t* sections, const uint8_t* inTimes,
              const uint8_t* inCars, const uint8_t* inFlags, const uint8_t* inSections) {
  // cars and sections may be null, together with their inputs, for a table that has no such
  // columns; times and flags are written without a check and must be there.
  for (int32_t i = 0; i < kCourseIndices; ++i) {
    const uint32_t t = get32(inTimes + 4 * i);
    // Skipping the slot as a whole keeps the stored time together with its own flag, car and
    // sections.
    if (t == 0 || t == kTimeRejected) continue;
    put32(times + 4 * i, t);
    flags[i] = inFlags[i];
    if (cars != nullptr) put16(cars + 2 * i, get16(inCars + 2 * i));
    if (sections != nullptr) std::memcpy(sections + kSectionBytes * i, inSections + kSectionBytes * i, kSectionBytes);
  }
}

// Builds the record in memory only; the caller fills in the rest and saves it. Bytes not set here
// keep what PlayerRecord starts with.
PlayerRecord freshRecord(uint32_t userID, uint32_t cardID, uint32_t stamp) {
  PlayerRecord r;
  // cardID follows the card in use and is changed by get, while firstCardID stays what it was at
  // the record's creation.
  r.cardID = r.firstCardID = cardID;
  uint8_t* c = common(r);
  put32(c + 4, userID);
  put32(c + 8, 0xFFFFFFFFu);  // no team
  setStamp(r, stamp);
  put16(c + 176, 0xFFFF);  // no event
  put16(c + 178, 0xFFFF);
  c[171] = 255;  // the penalty limits: no limit
  c[172] = 255;
  c[173] = 10;  // recoveries left
  emptyCarStickers(r);
  return r;
}

}  // namespace

// The reply has its type's full length, zeroed, so handlers write just the fields that differ from
// zero. A type without a length still gets 4 bytes, enough for the type word.
std::vector<uint8_t> replyOf(int16_t type) {
  std::vector<uint8_t> out(static_cast<size_t>(std::max<int32_t>(messageSize(type), 4)), 0);
  put16(out.data(), static_cast<uint16_t>(type));
  return out;
}

// The meaning of the two values depends on the request: record-saving handlers give the user id
// and the new stamp, the binary upload its size, the plain acknowledgements zeros.
std::vector<uint8_t> doneReply(uint32_t value4, uint32_t value8) {
  std::vector<uint8_t> out = replyOf(kMSG_DONE);
  put32(out.data() + 4, value4);
  put32(out.data() + 8, value8);
  return out;
}

std::vector<uint8_t> userGarageReply(const PlayerRecord& r) {
  std::vector<uint8_t> out = replyOf(kMSG_USER_GARAGE);
  put16(out.data() + 2, r.carCount);
  std::memcpy(out.data() + 4, r.body, PlayerRecord::kBodySize);
  return out;
}

PlayerDatabase::PlayerDatabase(std::string folder) : store_(std::move(folder)), now_(systemNow) {}

// Stopped here, while store_, rankings_ and mutex_ still exist: a connection being served uses
// them, and they are destroyed once this body ends.
PlayerDatabase::~PlayerDatabase() { stop(); }

void PlayerDatabase::setConfig(const int32_t values[4]) { std::copy(values, values + 4, config_); }

// Types outside 0 to 127 have no counter, here as in handle, and read as 0.
int32_t PlayerDatabase::answered(int16_t type) const {
  return type >= 0 && type < 128 ? answered_[type] : 0;
}

std::vector<PlayerDatabase::RankAnswer> PlayerDatabase::rankAnswers() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return rankAnswers_;
}

// Serves one request per connection. Any early return leaves record->completed unset, which tells
// a broken exchange from a finished one.
void PlayerDatabase::serve(int fd, const ConnectionScript& script, ConnectionRecord* record) {
  if (!sendBlock(fd, script, record, Vynt_Crypt::kBlockSize)) return;
  uint8_t answer[Vynt_Crypt::kAnswerSize];
  if (!readExactly(fd, answer, sizeof answer)) return;
  uint8_t first[16];
  if (!readExactly(fd, first, sizeof first)) return;
  // The length depends on the type, so the first block is deciphered alone to learn how much more
  // to read. ECB allows this, as each 16-byte block deciphers without its neighbours.
  std::vector<uint8_t> plain = aesEcb(record->key, first, sizeof first, false);
  const int32_t size = messageSize(messageType(plain.data(), plain.size()));
  if (size <= 0) return;
  // The wire carries whole cipher blocks: a 20-byte message takes 32 bytes, 16 of them already
  // read, and one of 16 bytes or less needs no second read.
  std::vector<uint8_t> wire(static_cast<size_t>((size + 15) / 16 * 16));
  std::memcpy(wire.data(), first, sizeof first);
  if (wire.size() > sizeof first && !readExactly(fd, wire.data() + sizeof first, wire.size() - sizeof first)) return;
  plain = aesEcb(record->key, wire.data(), wire.size(), false);
  // Cuts the cipher padding off, so that the handlers see the message's own length.
  plain.resize(static_cast<size_t>(size));
  std::vector<uint8_t> reply;
  // A request that handle turns down gets no reply at all; the connection just ends.
  if (!handle(plain.data(), plain.size(), &reply)) return;
  // Zero bytes fill the last cipher block, so the reply on the wire may be longer than its type's
  // length.
  reply.resize((reply.size() + 15) / 16 * 16, 0);
  const std::vector<uint8_t> out = aesEcb(record->key, reply.data(), reply.size(), true);
  if (!sendAll(fd, out.data(), out.size())) return;
  waitForClose(fd);
  record->completed = true;
}

// The length test up front is what lets the handlers read fixed offsets of the request without
// bounds checks of their own.
bool PlayerDatabase::handle(const uint8_t* in, size_t size, std::vector<uint8_t>* out) {
  const int16_t type = messageType(in, size);
  const int32_t length = messageSize(type);
  if (length <= 0 || size < static_cast<size_t>(length)) return false;
  // Held over the whole request, so that one connection's load, change and save of a record cannot
  // mix with another's. Handlers must not call rankAnswers or enrolCard, which lock the same
  // non-recursive mutex.
  std::lock_guard<std::mutex> lock(mutex_);
  bool ok = false;
  switch (type) {
    case kMSG_CREATE: ok = create(in, out); break;
    case kMSG_GET: ok = get(in, out); break;
    case kMSG_UPDATE: ok = update(in, out); break;
    case kMSG_GARAGE_UPDATE: ok = garageUpdate(in, out); break;
    case kMSG_RANK_CHECK: ok = rankCheck(in, out); break;
    case kMSG_TEN_BEST_REQUEST: ok = tenBest(in, out); break;
    case kMSG_CAR_BEST_REQUEST: ok = carBest(in, out); break;
    case kMSG_GET_ENEMY: ok = enemy(in, out); break;
    case kMSG_RECOVER:
    case kMSG_REISSUE_CHECK: ok = recovered(type, in, out); break;
    case kMSG_VERSION_UP: ok = versionUp(in, out); break;
    case kMSG_VERSION_CHECK: ok = versionCheck(in, out); break;
    case kMSG_CONFIG_REQUEST:
      *out = replyOf(kMSG_CONFIG);
      for (int i = 0; i < 4; ++i) put32(out->data() + 4 + 4 * i, static_cast<uint32_t>(config_[i]));
      ok = true;
      break;
    // Reports, the battle report, inheritance, re-issue and the binary upload are taken in
    // and acknowledged: the stand-in keeps no store books and no battle table.
    case kMSG_BATTLE_REPORT:
    case kMSG_INHERIT:
    case kMSG_REISSUE:
    case kMSG_REPORT:
      *out = doneReply(0, 0);
      ok = true;
      break;
    case kMSG_BINARY:
      *out = doneReply(std::min<uint32_t>(get32(in + 4), static_cast<uint32_t>(kBinaryMax)), 0);
      ok = true;
      break;
    default: break;
  }
  // A refusal sent as a reply, such as the one for an unknown player, counts as answered too,
  // since its handler returns true.
  if (ok && type >= 0 && type < 128) ++answered_[type];
  return ok;
}

// Puts a player known only from a card on record. A missing or short card, one of another version
// and an offline one give kNoOnlineRecord before the store is touched.
PlayerDatabase::Enrolment PlayerDatabase::enrolCard(uint32_t cardID, const uint8_t* cardRecord, size_t size,
                                                    bool member) {
  if (cardRecord == nullptr || size < cCardRecord::kSize) return Enrolment::kNoOnlineRecord;
  // The view only reads; the card's bytes stay the caller's.
  const cCardRecord card(const_cast<uint8_t*>(cardRecord), cCardRecord::kSize);
  if (card.getVersion() != cCardRecord::kVERSION_CURRENT || card.isOffline()) return Enrolment::kNoOnlineRecord;
  const uint32_t id = card.get(kCF_BASIC_USER_ID);
  std::lock_guard<std::mutex> lock(mutex_);
  PlayerRecord r;
  // A player already on record is left as he is: neither the card's data nor the member flag is
  // applied.
  if (store_.load(id, &r)) return Enrolment::kOnRecord;
  // The oldest stamp: the card's own data counts as the newer copy.
  r = freshRecord(id, cardID, 1);
  // A card without a first card id counts as the first one itself.
  const uint32_t first = card.get(kCF_BASIC_FIRST_CARD_ID);
  r.firstCardID = first != 0 ? first : cardID;
  char name[32] = {};
  card.getText(kCF_BASIC_DRIVER_NAME, name, sizeof name);
  putName(common(r) + kName, reinterpret_cast<const uint8_t*>(name), sizeof name, 20);
  r.homeArea = static_cast<uint8_t>(card.get(kCF_BASIC_HOME_AREA_ID));
  if (member) {
    common(r)[kMembership] = kMemberOfTheWebService;
    common(r)[kPhotoRight] |= 0x01;
  }
  const int32_t cars = std::min<int32_t>(card.getCarCount(), cGarage::kCarMax);
  for (int32_t slot = 0; slot < cars; ++slot) {
    cCarSpec spec;
    // Stopping at the first car that cannot be read keeps the garage without gaps: if slot 1 of
    // three fails, carCount stays 1 and slot 2 is not tried.
    if (!card.getCar(slot, spec)) break;
    uint8_t wire[Vynt_DB_car::kSize];
    Vynt_DB_car::write(wire, spec, false);
    putCar(r, slot, wire, false);
    r.carCount = static_cast<uint16_t>(slot + 1);
  }
  return store_.save(r) ? Enrolment::kOnRecord : Enrolment::kNotStored;
}

bool PlayerDatabase::create(const uint8_t* in, std::vector<uint8_t>* out) {
  // The request carries no user id; the one drawn here reaches the cabinet as the first value of
  // the done reply.
  const uint32_t id = store_.nextUserID();
  PlayerRecord r = freshRecord(id, get32(in + 28), 1);
  uint8_t* c = common(r);
  putName(c + kName, in + 2, 22, 20);
  r.homeArea = static_cast<uint8_t>(get32(in + 24));
  r.carCount = 1;
  putCar(r, 0, in + 36, false);
  // The avatar's first word is narrowed to one byte at 152, and its other 14 bytes start at 154;
  // byte 153 is not written. update and versionUp store it the same way.
  c[152] = static_cast<uint8_t>(get16(in + 128));
  std::memcpy(c + 154, in + 130, 14);
  if (!store_.save(r)) return false;
  *out = doneReply(id, stampOf(r));
  return true;
}

bool PlayerDatabase::get(const uint8_t* in, std::vector<uint8_t>* out) {
  uint32_t id = get32(in + 4);
  const uint32_t card = get32(in + 8);
  // A cabinet that knows only the card sends user id 0, and the player is looked up by the card
  // instead.
  if (id == 0) id = store_.findByCard(card);
  PlayerRecord r;
  if (!store_.load(id, &r)) {
    // No such player: the refusal the cabinet reads from the record's status.
    *out = replyOf(kMSG_USER);
    (*out)[4 + 1] = 2;
    return true;
  }
  // A known player turning up with another card moves to it, so that later searches by card find
  // the new one. A card id of 0 means none was given and changes nothing.
  if (card != 0 && card != r.cardID) {
    r.cardID = card;
    store_.save(r);
  }
  *out = userGarageReply(r);
  return true;
}

bool PlayerDatabase::update(const uint8_t* in, std::vector<uint8_t>* out) {
  PlayerRecord r;
  if (!store_.load(get32(in + 4), &r)) {
    *out = replyOf(kMSG_USER);
    (*out)[4 + 1] = 2;
    return true;
  }
  uint8_t* c = common(r);
  r.homeArea = in[8];
  c[2] = in[20];
  std::memcpy(c + 14, in + 22, 2);
  std::memcpy(c + 296, in + 24, 18);  // the network and store battle counts
  // The index is held to the cars on record: index 5 with two cars becomes 1, and an empty garage
  // gives 0 instead of -1.
  const int32_t current = std::min<int32_t>(in[21], std::max<int32_t>(r.carCount - 1, 0));
  // The current car travels only when the cabinet has one (no car id 0 exists).
  if (get16(in + 44) != 0) {
    // Rebuilds the 92-byte car that putCar expects, with the stickers behind the 88 bytes of the
    // car.
    uint8_t car[Vynt_DB_car::kSize];
    std::memcpy(car, in + 44, Vynt_DB_car::kSpecSize);
    std::memcpy(car + Vynt_DB_car::kSpecSize, in + 132, 4);
    putCar(r, current, car, true);
    std::memcpy(r.body + kCounts + 2 * current, in + 136, 2);
    std::memcpy(r.body + kWins + 2 * current, in + 138, 2);
    // As current was clamped to the existing cars, this raises the count in one case: an empty
    // garage gets its first car and goes from 0 to 1.
    r.carCount = static_cast<uint16_t>(std::max<int32_t>(r.carCount, current + 1));
  }
  std::memcpy(c + 24, in + 140, 64);  // win rates
  std::memcpy(c + 88, in + 204, 64);
  std::memcpy(c + 292, in + 272, 4);  // driver points
  std::memcpy(r.body + kStock, in + 276, kStockSize);
  c[152] = static_cast<uint8_t>(get16(in + 374));
  std::memcpy(c + 154, in + 376, 14);
  c[277] = in[585];
  // The request's columns follow each other as the record's do, but from 588: cars at 588 + 128 =
  // 716, flags at 780, sections at 812, ending at 1100, where the current car's own times begin.
  putSlots(c + kTimes, c + kTimeCars, c + kTimeFlags, c + kSections, in + 588, in + 716, in + 780, in + 812);
  // The record has no place for flags per car, but putSlots writes flags without a null check, so
  // they go into this array and are dropped.
  uint8_t carFlags[kCourseIndices] = {};
  putSlots(c + kCarTimes + 128 * current, nullptr, carFlags, nullptr, in + 1100, nullptr, in + 1228, nullptr);
  r.rivalMask = in[1260];
  r.storyRounds = in[1261];
  // Each saved change raises the stamp by one: a record created with 1 has 2 after its first
  // update. The reply returns the new value.
  const uint32_t stamp = stampOf(r) + 1;
  setStamp(r, stamp);
  if (!store_.save(r)) return false;
  *out = doneReply(get32(in + 4), stamp);
  return true;
}

bool PlayerDatabase::garageUpdate(const uint8_t* in, std::vector<uint8_t>* out) {
  PlayerRecord r;
  // Unlike update, an unknown player gets no refusal record here; the connection closes without a
  // reply.
  if (!store_.load(get32(in + 4), &r)) return false;
  const int32_t count = std::min<int32_t>(get16(in + 8), cGarage::kCarMax);
  // The sent garage replaces the count, which may therefore shrink; slots past it keep their old
  // bytes but no longer count as cars.
  r.carCount = static_cast<uint16_t>(count);
  // Three cars of 92 bytes from 16 end at 292, where the stock begins; its 98 bytes end at 390,
  // where the counts begin.
  for (int32_t car = 0; car < count; ++car) putCar(r, car, in + 16 + kCarSize * car, true);
  std::memcpy(r.body + kStock, in + 292, kStockSize);
  std::memcpy(r.body + kCounts, in + 390, 6);
  std::memcpy(r.body + kWins, in + 396, 6);
  const uint32_t stamp = stampOf(r) + 1;
  setStamp(r, stamp);
  if (!store_.save(r)) return false;
  *out = doneReply(get32(in + 4), stamp);
  return true;
}

bool PlayerDatabase::rankCheck(const uint8_t* in, std::vector<uint8_t>* out) {
  TimeEntry e;
  e.userID = get32(in + 4);
  e.carID = get16(in + 12);
  e.total = get32(in + 140);
  for (int i = 0; i < 3; ++i) e.sections[i] = get32(in + 268 + 4 * i);
  // The later of the cabinet's date and the server's clock, so a cabinet whose clock runs behind
  // cannot date a time before now.
  e.date = std::max<uint32_t>(get32(in + 812), now_());
  PlayerRecord r;
  // A player not on record is still ranked; his entry just goes without the name and home area
  // from the store.
  if (store_.load(e.userID, &r)) {
    e.name = nameOf(r);
    e.area = r.homeArea;
  }
  const int32_t rank = rankings_.check(in[780], e);
  // Once the log is full, later checks are still ranked and answered but not logged.
  if (rankAnswers_.size() < kRankAnswersKept) rankAnswers_.push_back({in[780], e.userID, e.total, rank});
  *out = replyOf(kMSG_RANK);
  // No rank: a value the cabinet reads as none.
  put32(out->data() + 4, rank >= 0 ? static_cast<uint32_t>(rank) : 0xFFFFFFFFu);
  return true;
}

bool PlayerDatabase::tenBest(const uint8_t* in, std::vector<uint8_t>* out) {
  *out = replyOf(kMSG_TEN_BEST);
  int32_t n = 0;
  // i walks the request's slots and n the tables written, so slots without a table leave no gap:
  // if slots 0 and 3 have one, they become tables 0 and 1 and the count is 2.
  for (int32_t i = 0; i < kCourseIndices && n < kTenBestTables; ++i) {
    const uint16_t index = get16(in + 4 + 2 * i);
    // An index out of range marks a slot that asks for nothing; later slots are still looked at.
    if (index >= kCourseIndices) continue;
    sTenBestTable t;
    if (!rankings_.tenBest(static_cast<uint8_t>(index), get32(in + 132 + 4 * i), &t)) continue;
    t.seatMask = get16(in + 2);
    writeTenBestTable(out->data() + 4 + kTenBestTableSize * n, t);
    ++n;
  }
  put16(out->data() + 2, static_cast<uint16_t>(n));
  return true;
}

bool PlayerDatabase::carBest(const uint8_t* in, std::vector<uint8_t>* out) {
  *out = replyOf(kMSG_CAR_BEST);
  for (int32_t i = 0; i < kCourseIndices; ++i) {
    const uint16_t index = get16(in + 4 + 2 * i);
    if (index >= kCourseIndices) continue;
    sCarBestTable t;
    if (!rankings_.carBest(static_cast<uint8_t>(index), get32(in + 132 + 4 * i), &t)) continue;
    t.seatMask = get16(in + 2);
    // The reply holds a single table, so the first slot that has one ends the search; with none
    // found, the count stays at replyOf's 0.
    put16(out->data() + 2, 1);
    writeCarBestTable(out->data() + 4, t);
    break;
  }
  return true;
}

bool PlayerDatabase::enemy(const uint8_t* in, std::vector<uint8_t>* out) {
  PlayerRecord r;
  if (!store_.load(get32(in + 4), &r)) return false;
  const uint8_t* c = r.body + kCommon;
  // The same clamp as in update: an index past the garage shows the last car, and an empty garage
  // shows slot 0 as it is stored.
  const int32_t carIndex = std::min<int32_t>(in[2], std::max<int32_t>(r.carCount - 1, 0));
  *out = replyOf(kMSG_ENEMY);
  uint8_t* o = out->data();
  o[2] = c[2];
  o[3] = c[3];
  std::memcpy(o + 4, c + 4, 8);  // user and team ids
  o[12] = r.homeArea;
  o[13] = c[0];
  o[14] = c[1];
  o[15] = c[13];
  std::memcpy(o + 16, c + 24, 128);  // win rates
  std::memcpy(o + 144, c + 152, 16);  // avatar
  std::memcpy(o + 160, c + 296, 18);  // battle counts
  // Copies all 92 bytes, so the car brings its own stickers; the 12 bytes at 612 are the common
  // record's copy for the three slots.
  std::memcpy(o + 180, r.body + kCars + kCarSize * carIndex, kCarSize);
  std::memcpy(o + 272, c + kName, 20);
  std::memcpy(o + 292, c + kTeamName, 32);
  std::memcpy(o + 324, c + kComment, 32);
  std::memcpy(o + 356, c + 14, 2);
  o[358] = r.rivalMask;
  o[359] = r.storyRounds;
  std::memcpy(o + 360, c + kSticker, cUserTeamStickerData::kStoredSize);
  std::memcpy(o + 512, c + 176, 8);  // event id, sub id, first result
  std::memcpy(o + 520, c + 184, 2);
  std::memcpy(o + 522, c + 186, 9);
  std::memcpy(o + 612, c + kStickers, 12);
  o[624] = c[277];
  return true;
}

// Both requests look the player up by card and share a reply layout up to 1846; they differ in the
// status word, the stickers and the place of the first card id.
bool PlayerDatabase::recovered(int16_t type, const uint8_t* in, std::vector<uint8_t>* out) {
  const bool reissue = type == kMSG_REISSUE_CHECK;
  const uint32_t card = get32(in + 4);
  PlayerRecord r;
  const uint32_t id = store_.findByCard(card);
  if (id == 0 || !store_.load(id, &r)) {
    // An unknown card ends a recovery without a reply, whereas the re-issue check has a status
    // word to say so.
    if (!reissue) return false;
    *out = replyOf(kMSG_REISSUE_ANSWER);
    put16(out->data() + 2, 1);  // no such card
    return true;
  }
  *out = replyOf(reissue ? kMSG_REISSUE_ANSWER : kMSG_RECOVER_ANSWER);
  uint8_t* o = out->data();
  if (reissue) put16(o + 2, 3);
  // The common record fills 4 to 1455; the rival mask, story rounds and car count take the next 4
  // bytes, and the cars start at 1460.
  std::memcpy(o + 4, r.body + kCommon, Vynt_DB_down_user_common::kSize);
  o[1456] = r.rivalMask;
  o[1457] = r.storyRounds;
  put16(o + 1458, r.carCount);
  std::memcpy(o + 1460, r.body + kCars, kCarSize * cGarage::kCarMax);
  std::memcpy(o + 1736, r.body + kStock, kStockSize);
  std::memcpy(o + 1834, r.body + kCounts, 6);
  std::memcpy(o + 1840, r.body + kWins, 6);
  // Only the re-issue answer carries the separate sticker copy, 1846 to 1857, which moves the
  // first card id from 1848 to 1860.
  if (reissue) {
    std::memcpy(o + 1846, r.body + kCommon + kStickers, 12);
    put32(o + 1860, r.firstCardID);
  } else {
    put32(o + 1848, r.firstCardID);
  }
  return true;
}

bool PlayerDatabase::versionUp(const uint8_t* in, std::vector<uint8_t>* out) {
  uint32_t id = get32(in + 4);
  PlayerRecord r;
  // An unknown user id is not kept: the player gets a new one from the store, so the id in the
  // reply may differ from the one sent. A known player keeps both his id and his card ids.
  if (!store_.load(id, &r)) {
    id = store_.nextUserID();
    r = freshRecord(id, get32(in + 8), 1);
  }
  uint8_t* c = common(r);
  putName(c + kName, in + 12, 20, 20);
  c[2] = in[32];
  r.homeArea = in[33];
  std::memcpy(c + 14, in + 34, 2);
  const int32_t count = std::min<int32_t>(get16(in + 36), cGarage::kCarMax);
  r.carCount = static_cast<uint16_t>(count);
  for (int32_t car = 0; car < count; ++car) putCar(r, car, in + 40 + kCarSize * car, true);
  c[152] = static_cast<uint8_t>(get16(in + 414));
  std::memcpy(c + 154, in + 416, 14);
  std::memcpy(c + 292, in + 488, 4);
  // Raised for a new record as well, which is thus first saved with stamp 2, not 1.
  setStamp(r, stampOf(r) + 1);
  if (!store_.save(r)) return false;
  *out = doneReply(id, stampOf(r));
  return true;
}

bool PlayerDatabase::versionCheck(const uint8_t* in, std::vector<uint8_t>* out) {
  PlayerRecord r;
  // The record is loaded just to see whether it exists; nothing in it is compared.
  if (store_.load(get32(in + 4), &r)) {
    *out = doneReply(0, 0);
    return true;
  }
  *out = replyOf(kMSG_VERSION_ANSWER);
  put16(out->data() + 4, 1);  // not on this server: the cabinet's record needs the version up
  return true;
}

}  // namespace servers
