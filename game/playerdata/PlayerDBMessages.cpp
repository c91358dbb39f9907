// The player database's message payloads, field by field.
#include "game/playerdata/PlayerDBMessages.h"

#include <algorithm>
#include <cstring>

#include "game/app/GameSession.h"
#include "game/network/VyntNetClient.h"
#include "game/playerdata/PlayerData.h"
#include "game/playerdata/PlayerDataManager.h"
#include "game/playerdata/PrefNameDB.h"
#include "game/playerdata/SectionBlob.h"
#include "game/util/LittleEndian.h"
#include "game/util/Ranker.h"

using le::get16;
using le::get32;
using le::put16;
using le::put32;

namespace playerdb {

// The size comes from the command table, so the writers' buffers and the size test in isReply both
// depend on one source for each type.
int32_t messageSize(int16_t type) { return getCommandSize_DB(type); }

// Gives -1 for null or fewer than two bytes. The word is read as signed, so a type word of 0xFFFF
// also comes out as -1.
int16_t messageType(const uint8_t* bytes, size_t size) {
  if (bytes == nullptr || size < 2) return -1;
  return static_cast<int16_t>(get16(bytes));
}

// Clears the whole message before setting its type, so whatever a writer skips goes out as zero.
// The writers count on this for empty slots, text padding and gaps. The buffer must hold
// messageSize(type) bytes.
void startMessage(uint8_t* out, int16_t type) {
  std::memset(out, 0, static_cast<size_t>(messageSize(type)));
  put16(out, static_cast<uint16_t>(type));
}

// Packs a course key into 0..31: the low byte times 4, plus 2 for bit 28, plus 1 for bit 24. Key
// 0x10000003 gives 4 * 3 + 2 = 14. Bits 20..23 are not part of the index, so callers that need
// them send them in a byte of their own.
uint8_t courseIndexOfKey(uint32_t key) {
  const uint32_t course = key & 0xFFu;
  if (course > 7) return kNoCourseIndex;
  return static_cast<uint8_t>(4 * course + 2 * ((key >> 28) & 1u) + ((key >> 24) & 1u));
}

// The inverse of courseIndexOfKey for indices 0..31: 14 gives course 3 with bit 28, 0x10000003.
// Bits 20..23 of the original key do not come back. The index is not range-checked, so
// kNoCourseIndex must not be passed.
uint32_t courseKeyOfIndex(uint32_t index) {
  return (index >> 2) | (index & 1u) << 24 | ((index >> 1) & 1u) << 28;
}

// Bit 0 travels as bit 2, while bits 1 and 3 keep their places; bit 4 is not sent. Record flags
// 0x0B become 0x0E on the wire.
uint8_t wireFlagsOf(uint8_t f) {
  return static_cast<uint8_t>(((f & 0x02) ? 0x02 : 0) | ((f & 0x01) ? 0x04 : 0) | ((f & 0x08) ? 0x08 : 0));
}

// Replaces bits 0, 1 and 4 with the server's and keeps the rest of f. Bit 3 is sent by wireFlagsOf
// but not read back, so the local one stands: f 0x08 with wire 0x0E gives 0x0B.
uint8_t recordFlagsFrom(uint8_t f, uint8_t wire) {
  f = static_cast<uint8_t>(f & ~0x13);
  return static_cast<uint8_t>(f | ((wire & 0x02) ? 0x02 : 0) | ((wire & 0x04) ? 0x01 : 0) | ((wire & 0x10) ? 0x10 : 0));
}

namespace {

// Yields the area field in bits 6..11, ready to be ORed in. Scope 1 is zero, scope 2 the region
// number of the home area, and 0 and 3 the home area itself: area 13 gives 13 << 6 = 0x0340. The
// mask cuts anything above 63.
uint16_t areaCode(uint32_t scope, uint8_t homeArea) {
  switch (scope & 3u) {
    case 1: return 0;
    case 2: return static_cast<uint16_t>((cPrefNameDB::getRegionNo(homeArea) << 6) & 0x0FC0);
    default: return static_cast<uint16_t>((homeArea << 6) & 0x0FC0);
  }
}

// Copies a text field of width bytes into a field of size bytes, at most size - 1 of them and a
// NUL, ended or not.
void copyName(char* field, int32_t size, const uint8_t* in, int32_t width) {
  // The length limit is fixed before any byte is read, so the input needs no terminator and the
  // field keeps room for one.
  const int32_t n = std::min(width, size - 1);
  int32_t len = 0;
  while (len < n && in[len] != 0) ++len;
  // The whole field is cleared, not just ended, so equal names give equal buffers; the driver name
  // comparison in DBcommon_into_PlayerData covers the full width and needs that.
  std::memset(field, 0, static_cast<size_t>(size));
  std::memcpy(field, in, static_cast<size_t>(len));
}

// A text into a wire field of width bytes, as many bytes as it has up to the width.
void putText(uint8_t* out, const char* text, int32_t width) {
  // A text that fills the width goes out without a NUL; a shorter one is padded only by the zeros
  // startMessage left, so that call must come first.
  const size_t n = strnlen(text, static_cast<size_t>(width));
  std::memcpy(out, text, n);
}

// Three bytes with the highest first, unlike the little-endian 16 and 32 bit fields around them.
// The top byte of v is dropped, so 0xFFFFFF is the largest value that survives.
void put24(uint8_t* p, uint32_t v) {
  p[0] = static_cast<uint8_t>(v >> 16);
  p[1] = static_cast<uint8_t>(v >> 8);
  p[2] = static_cast<uint8_t>(v);
}

// Reads the same high-byte-first order put24 writes.
uint32_t get24(const uint8_t* p) { return static_cast<uint32_t>(p[0]) << 16 | static_cast<uint32_t>(p[1]) << 8 | p[2]; }

}  // namespace

// The top four bits grade the rank: 7 for first, 3 for 2..1000, 1 for all else, including 0. Bits
// 4 and 5 of kind pick the area scope, and its bits 6 and 7 are overwritten by the area field.
// Rank 5, kind 0x01 and area 13 give 0x3001 with 0x0340 put in, so 0x3341.
uint16_t resultSlotCode(uint16_t rank, uint8_t kind, uint8_t homeArea) {
  const uint16_t base = rank == 1 ? 0x7000 : (rank >= 2 && rank <= 1000 ? 0x3000 : 0x1000);
  const uint16_t code = static_cast<uint16_t>(base | kind);
  return static_cast<uint16_t>((code & ~0x0FC0) | areaCode(static_cast<uint32_t>(kind) >> 4, homeArea));
}

// The scope is read from bits 4 and 5, which the rewrite leaves alone, so applying this twice with
// the same area changes nothing more.
uint16_t areaScopedFlags(uint16_t flags, uint8_t homeArea) {
  return static_cast<uint16_t>((flags & ~0x0FC0) | areaCode(static_cast<uint32_t>(flags) >> 4, homeArea));
}

// Works on flags the player already has: kind 0 clears the low 24 bits and keeps the top byte,
// kind 4 trades bit 31 for bit 30, and the other handled kinds only add bits. Kind 0 also clears
// bit 0, which readAvatar sets from the body type, so this has to run before readAvatar.
void applyMembership(uint32_t* flags, uint8_t kind, uint8_t mobile) {
  switch (kind & 0x3F) {
    case 0: *flags &= 0xFF000000u; break;
    case 2:
    case 3: *flags |= 0x20000000u; break;
    case 4: *flags = (*flags & ~0x80000000u) | 0x40000000u; break;
    case 5: *flags |= 0x80000000u; break;
    case 6:
    case 7: *flags |= 0x01000000u; break;
    default: break;
  }
  // The mark is only ever added here; a value other than 1 leaves an earlier one in place.
  if (mobile == 1) *flags |= 0x08000000u;
}

}  // namespace playerdb

// ---- The car record ----

uint16_t Vynt_DB_car::packLevels(uint16_t tune) {
  // The record keeps field 0 in the lowest three bits, the wire in the highest, so the order of
  // the five fields is reversed and bit 15 moves to bit 0. Tune 0x8005 (field 0 at 5, mission bit
  // set) becomes 0xA001.
  uint16_t packed = 0;
  // Engine, body, footwork, exhaust, electrical from the top; the mission bit at the bottom.
  for (int f = 0; f < 5; ++f) packed = static_cast<uint16_t>(packed | ((tune >> (3 * f)) & 7u) << (13 - 3 * f));
  return static_cast<uint16_t>(packed | ((tune >> 15) & 1u));
}

// Undoes packLevels exactly: 0xA001 gives 0x8005. All 16 bits have a place on both sides, so no
// value is lost in a round trip.
uint16_t Vynt_DB_car::unpackLevels(uint16_t packed) {
  uint16_t tune = 0;
  for (int f = 0; f < 5; ++f) tune = static_cast<uint16_t>(tune | ((packed >> (13 - 3 * f)) & 7u) << (3 * f));
  return static_cast<uint16_t>(tune | (packed & 1u) << 15);
}

// Bytes 14 and 15, and the sticker ids when withStickers is false, are not written, so the target
// must already be zeroed. writeUpdate passes false because its message has a separate place for
// the ids.
void Vynt_DB_car::write(uint8_t* out, const cCarSpec& car, bool withStickers) {
  put16(out + 0, car.nCarID);
  put16(out + 2, car.nColorIdx);
  put16(out + 4, packLevels(car.Tune));
  put16(out + 6, car.OptionFlags);
  put32(out + 8, car.CarFlags);
  put16(out + 12, car.uBgtSeqID);
  out[16] = car.plate.idArea;
  out[17] = car.plate.idKana;
  put16(out + 18, static_cast<uint16_t>(car.plate.nSmlNumber));
  put32(out + 20, static_cast<uint32_t>(car.plate.nLrgNumber));
  for (int i = 0; i < cCarSpec::kPartsMax; ++i) put16(out + 24 + 2 * i, car.partsInfo[i]);
  if (withStickers) std::memcpy(out + 88, car.EvStickerID, 4);
}

// An id of 0xFF is an empty slot. Bits 4..7 of OptionFlags mirror which slots are filled, so ids
// and bits must change together: ids 7, 0xFF, 0xFF, 2 set bits 4 and 7 and clear 5 and 6.
void setCarStickers(cCarSpec& car, const uint8_t* ids) {
  for (int i = 0; i < 4; ++i) {
    car.EvStickerID[i] = ids[i];
    const uint16_t bit = static_cast<uint16_t>(0x10u << i);
    car.OptionFlags = static_cast<uint16_t>(ids[i] != 0xFF ? car.OptionFlags | bit : car.OptionFlags & ~bit);
  }
}

void Vynt_DB_car::read(const uint8_t* in, cCarSpec& car, bool withStickers) {
  car.nCarID = get16(in + 0);
  car.nColorIdx = get16(in + 2);
  car.Tune = unpackLevels(get16(in + 4));
  car.OptionFlags = get16(in + 6);
  car.CarFlags = get32(in + 8);
  car.uBgtSeqID = get16(in + 12);
  car.plate.idArea = in[16];
  car.plate.idKana = in[17];
  car.plate.nSmlNumber = static_cast<int16_t>(get16(in + 18));
  car.plate.nLrgNumber = static_cast<int32_t>(get32(in + 20));
  uint16_t parts[cCarSpec::kPartsMax];
  for (int i = 0; i < cCarSpec::kPartsMax; ++i) parts[i] = get16(in + 24 + 2 * i);
  car.setPartsList(parts);
  // Must follow the OptionFlags assignment: the presence bits are worked out from the ids and
  // override bits 4..7 that arrived in the flag word.
  if (withStickers) setCarStickers(car, in + 88);
}

// ---- The user record ----

uint32_t Vynt_DB_down_user_common::userID() const { return get32(bytes + 4); }
int32_t Vynt_DB_down_user_common::teamID() const { return static_cast<int32_t>(get32(bytes + 8)); }
uint32_t Vynt_DB_down_user_common::firstStamp() const { return get32(bytes + 16); }
uint32_t Vynt_DB_down_user_common::secondStamp() const { return get32(bytes + 20); }
// Each car has 128 bytes, 32 slots of four. Neither index is checked, so the caller keeps both in
// range.
uint32_t Vynt_DB_down_user_common::carSlotTime(int32_t car, int32_t slot) const {
  return get32(bytes + 828 + 128 * car + 4 * slot);
}

namespace {

using namespace playerdb;

// Takes 18 bytes in the same order in which writeUpdate sends them. The wire has neither the loss
// marks nor the store battles' no-contest count, so those are reset rather than left from an
// earlier player.
void readBattles(const uint8_t* p, cPlayerData& d) {
  d.netBattle.games = get16(p + 0);
  d.netBattle.wins = get16(p + 2);
  d.netBattle.maxStreak = get16(p + 4);
  d.netBattle.noContest = get16(p + 6);
  d.netBattle.curStreak = get16(p + 8);
  d.netBattle.curStreakIsLoss = 0;
  d.storeBattle.games = get16(p + 10);
  d.storeBattle.wins = get16(p + 12);
  d.storeBattle.noContest = 0;
  d.storeBattle.maxStreak = get16(p + 14);
  d.storeBattle.curStreak = get16(p + 16);
  d.storeBattle.curStreakIsLoss = 0;
}

// The pairs are split on the wire into two runs of 16 half words, the first members and then the
// second ones.
void readWinRate(const uint8_t* first, const uint8_t* second, cPlayerData& d) {
  for (int k = 0; k < 16; ++k) {
    d.winRate.counters[k][0] = get16(first + 2 * k);
    d.winRate.counters[k][1] = get16(second + 2 * k);
  }
}

// Keeps bit 0 of drvFlags equal to "body type is 1". The create, update and version-up messages
// send that bit instead of bodyType, so the two must not drift apart.
void readAvatar(const uint8_t* body, const uint8_t* items, cPlayerData& d) {
  d.avatar.bodyType = *body;
  d.drvFlags = (*body == 1) ? (d.drvFlags | 1u) : (d.drvFlags & ~1u);
  for (int i = 0; i < 7; ++i) d.avatar.catalogue.items[i] = get16(items + 2 * i);
}

// Decides by the low six bits, as applyMembership does. For any other kind the callers wipe the
// comment, the team and the sticker's presence byte together.
bool keepsComment(uint8_t kind) {
  const uint8_t k = kind & 0x3F;
  return k == 5 || k >= 8;
}

// The team sticker's presence byte (byte 4 of its stored form) cleared.
void clearStickerPresence(cPlayerData& d) {
  d.teamSticker.layout = static_cast<uint16_t>(d.teamSticker.layout & 0xFF00u);
}

// Event progress items as the records carry them, onto the progress record: item 6 and 7..9
// are result words 0 and 1..3, item 10 word 4, items 11..13 words 5..7, items 14 and 15 the two
// halves of word 8, item 16 the result byte, item 18 the play count, items 19..21 the three
// words, item 22 the result slots, item 27 byte 2, item 28 the qualified byte, item 29 the
// marked half word.
void setItem15(cEventProgress& e, uint8_t v) { e.ulResult[8] = static_cast<uint32_t>(v) | static_cast<uint32_t>(v) << 16; }
// setItem15 stores the byte in both halves (7 becomes 0x00070007); the upper one is the half that
// is sent.
uint32_t item15(const cEventProgress& e) { return e.ulResult[8] >> 16; }

// The slot's code depends on the home area, so homeAreaID must be right before the slots are read.
// The rank is kept signed, but resultSlotCode gets the unsigned value.
void readResultSlot(const uint8_t* p, cEventProgress::Triple& t, uint8_t homeArea) {
  t.ulValue = get32(p);
  const uint16_t rank = get16(p + 4);
  t.ssValue = static_cast<int16_t>(rank);
  t.usValue = resultSlotCode(rank, p[6], homeArea);
}

// Leaves -1 as the single mark for no team. The server may also send 0, which the readers turn
// into -1 through this.
void clearTeam(cPlayerData& d) {
  d.teamID = -1;
  copyTextField(d.teamName, cPlayerData::kNameSize, "");
}

}  // namespace

// Looks up the session's data manager so that the stamps can be stored. Without a session the
// record is still applied and only the stamps are skipped.
void DBcommon_into_PlayerData(cPlayerData* data, Vynt_DB_down_user_common* rec, bool) {
  cGameSession* session = cGameSession::getInstance();
  DBcommon_into_PlayerData(data, rec, session != nullptr ? session->pPlayerDataManager : nullptr);
}

// The record is not read-only here: the sticker bytes of a player without a team are zeroed in it.
// Two things must be in place beforehand, because the record does not supply them: d.homeAreaID,
// which the result slots' codes use, and the garage's cars, which receive their sticker ids in the
// last step. A null data or rec does nothing.
void DBcommon_into_PlayerData(cPlayerData* data, Vynt_DB_down_user_common* rec, cPlayerDataManager* manager) {
  if (data == nullptr || rec == nullptr) return;
  cPlayerData& d = *data;
  uint8_t* b = rec->bytes;
  // 1. Ids, team, points, class.
  d.userID = static_cast<int32_t>(rec->userID());
  copyName(d.teamName, cPlayerData::kNameSize, b + 1232, 32);
  d.teamID = rec->teamID();
  d.teamFlag = static_cast<uint16_t>(b[3] | b[13] << 8);
  // The word is taken as signed before clamping, so a value of 0x80000000 or more ends at 0, not
  // at the maximum.
  d.drvPoint = std::clamp(static_cast<int32_t>(get32(b + 292)), 0, cPlayerData::kDrvPointMax);
  d.driverClass.classIndex = b[2];
  d.driverClass.points = get16(b + 14);
  // 2. Membership and the mobile mark.
  applyMembership(&d.drvFlags, b[0], b[1]);
  // 3. Extra flags: bits 2 and 3 replace the whole word (the account marks).
  if (b[1448] & 0x01) d.drvFlags |= 0x00010000u;
  // With both bits set the later line wins. Either one also drops the membership bits just
  // applied, bit 31 among them, so the session flag in step 10 is then cleared whatever the record
  // says.
  if (b[1448] & 0x04) d.drvFlags = 0x00400000u;
  if (b[1448] & 0x08) d.drvFlags = 0x00800000u;
  // 4. Driver name.
  char name[cPlayerData::kNameSize];
  copyName(name, cPlayerData::kNameSize, b + 1212, 20);
  // Both buffers are compared at full width, and driverName is written only when the name differs.
  if (std::memcmp(name, d.driverName, cPlayerData::kNameSize) != 0) std::memcpy(d.driverName, name, sizeof name);
  // 5. Team sticker.
  if (d.teamID == 0 || d.teamID == -1) {
    // Has to come before decode, which then sees an all-zero sticker instead of one left in the
    // record.
    std::memset(b + 1296, 0, cUserTeamStickerData::kStoredSize);
    clearTeam(d);
  }
  d.teamSticker.decode(b + 1296);
  // 6. Battle records, win rate, avatar.
  readBattles(b + 296, d);
  readWinRate(b + 24, b + 88, d);
  readAvatar(b + 152, b + 154, d);
  d.avatar.frameId = b[277];
  // 7. Battle comment.
  if (keepsComment(b[0])) {
    copyName(d.battleComment, cPlayerData::kNameSize, b + 1264, 32);
  } else {
    copyTextField(d.battleComment, cPlayerData::kNameSize, "");
    clearTeam(d);
    // The sticker has been decoded by now, so its presence byte is cleared in the decoded layout;
    // the rest of the layout stays.
    clearStickerPresence(d);
  }
  // 8. Time-attack slots.
  for (int32_t i = 0; i < kCourseIndices; ++i) {
    sTimeAttackRecord& r = d.taRecords[i];
    const uint32_t time = get32(b + 316 + 4 * i);
    const uint8_t wire = b[508 + i];
    if (time == 0) {
      // Time 0 means no record, and car 0xFFFF is the mark by which putSlots skips the slot. Bit 4
      // is still taken from the server, and the section times are left as they were.
      r.time = 0;
      r.carID = 0xFFFF;
      r.flags = static_cast<uint8_t>((r.flags & ~0x10) | (wire & 0x10));
    } else {
      r.time = time;
      r.carID = get16(b + 444 + 2 * i);
      r.flags = recordFlagsFrom(r.flags, wire);
      getSection_From_Blob(i, r.sect, b + 540);
    }
  }
  // 9. Stamps.
  if (manager != nullptr) {
    manager->cardUpdateStamp = rec->firstStamp();
    manager->serverUpdateStamp = rec->secondStamp();
  }
  // 10. Event progress.
  cEventProgress& e = d.eventProgress;
  e.ulEventID = get16(b + 176);
  e.ulSubID = get16(b + 178);
  e.ulResult[0] = get32(b + 180);
  // One half word feeds both result word 5 and the play count; writeUpdate sends the count.
  e.ulResult[5] = get16(b + 184);
  e.slPlayCount = get16(b + 184);
  for (int i = 0; i < 3; ++i) e.ulResult[1 + i] = get24(b + 186 + 3 * i);
  e.ulResult[4] = b[195];
  setItem15(e, b[196]);
  // The record has no source for these items, so they are reset to keep an earlier player's values
  // out.
  e.ulResult[6] = 0;
  e.ulResult[7] = 0;
  e.ucResult = 0;
  e.ucQualified = (b[203] & 0x02) ? 1 : 0;
  e.ulWords[2] = get16(b + 204);
  // Fifteen bits of value with a mark in bit 15, set when byte 202 is not zero: value 5 with the
  // mark becomes 0x8005. writeUpdate strips the mark before sending the value and tests it
  // separately.
  e.usHalf2 = static_cast<uint16_t>((get16(b + 206) & 0x7FFF) | (b[202] != 0 ? 0x8000 : 0));
  e.ulWords[0] = b[208];
  e.ulWords[1] = b[209];
  for (int k = 0; k < 8; ++k) readResultSlot(b + 210 + 8 * k, e.triples[k], d.homeAreaID);
  e.ucByte2 = b[276] & 0x01;
  if (cGameSession* session = cGameSession::getInstance(); session != nullptr) {
    // The session bit needs both membership bit 31 and the record's own bit, and is cleared in
    // every other case, so it does not outlive a change of player.
    if ((d.drvFlags & 0x80000000u) != 0 && (b[203] & 0x01) != 0) {
      session->ulFlags2 |= 1u;
    } else {
      session->ulFlags2 &= ~1u;
    }
  }
  // 11. Sticker ids of the garage's cars.
  for (int32_t c = 0; c < std::min<int32_t>(d.garage.count, cGarage::kCarMax); ++c) {
    // Replaces whatever ids the cars had and brings their presence bits in line.
    setCarStickers(d.garage.cars[c], rec->carStickers(c));
  }
  // 12 (the result slots' codes) went with the event progress, which has the home area.
}

namespace playerdb {

// ---- Messages to the server ----

namespace {

void putStock(uint8_t* bounds, uint8_t* ids, const cGarage& g) {
  bounds[0] = g.stockBounds[0];
  bounds[1] = g.stockBounds[1];
  for (int i = 0; i < cGarage::kStockMax; ++i) put16(ids + 2 * i, g.stockIds[i]);
}

// A skipped slot stays zero, which reads back as no record. cars and sects may be null when the
// message has no place for them.
void putSlots(uint8_t* times, uint8_t* cars, uint8_t* flags, uint8_t* sects, const sTimeAttackRecord* slots,
              bool checkSections) {
  for (int32_t i = 0; i < kCourseIndices; ++i) {
    const sTimeAttackRecord& r = slots[i];
    if (r.carID == 0xFFFF || r.time < 1) continue;
    uint32_t time = r.time;
    if (checkSections) {
      // Summed in 64 bits, because three 32 bit times could wrap and slip under the total.
      const uint64_t sum = static_cast<uint64_t>(r.sect[0]) + r.sect[1] + r.sect[2];
      // The first two sections must be there and the sum may not exceed the total: 30000 + 40000 +
      // 35000 against 100000 is 105000, so the slot goes out with kTimeRejected instead of its
      // time. A third section of 0 is accepted.
      if (r.sect[0] == 0 || r.sect[1] == 0 || sum > time) time = kTimeRejected;
    }
    put32(times + 4 * i, time);
    if (cars != nullptr) put16(cars + 2 * i, r.carID);
    flags[i] = wireFlagsOf(r.flags);
    if (sects != nullptr) setSection_Into_Blob(i, r.sect, sects);
  }
}

// The index must lie within both the array and the number of cars held. Null tells writeUpdate to
// leave out the car fields and the car's own records.
const cCarSpec* currentCar(const cPlayerData& d) {
  const cGarage& g = d.garage;
  if (g.current < 0 || g.current >= cGarage::kCarMax || g.current >= g.count) return nullptr;
  return &g.cars[g.current];
}

void putBattleOutcome(uint8_t* out, const sUpdateContext& c) {
  out[10] = c.resultKind == 0 ? 1 : 2;
  out[406] = c.resultKind == 0 ? 1 : 0;
  // raceMark overrides only byte 406; byte 10 still tells the result by resultKind.
  if (c.raceMark != 0) out[406] = 2;
}

void putCourse(uint8_t* out, uint32_t key) {
  out[404] = courseIndexOfKey(key);
  // Bits 20..23 of the key are lost in the course index, so whether any of them is set goes in
  // this byte.
  out[407] = ((key >> 20) & 0xFu) != 0 ? 1 : 0;
}

}  // namespace

// Sends the first car of the garage whatever the current index is, so cars[0] must be filled in
// before the request.
void writeCreate(uint8_t* out, const cPlayerData& d) {
  startMessage(out, kMSG_CREATE);
  putText(out + 2, d.driverName, 22);
  put32(out + 24, d.homeAreaID);
  put32(out + 28, static_cast<uint32_t>(d.cardID));
  Vynt_DB_car::write(out + 36, d.garage.cars[0], false);
  put16(out + 128, d.drvFlags & 1u);
  for (int i = 0; i < 7; ++i) put16(out + 130 + 2 * i, static_cast<uint16_t>(d.avatar.catalogue.items[i]));
}

void writeGet(uint8_t* out, const cPlayerData& d, uint32_t stamp) {
  startMessage(out, kMSG_GET);
  // The local mark for no id, -1, goes out as 0.
  put32(out + 4, d.userID == -1 ? 0u : static_cast<uint32_t>(d.userID));
  put32(out + 8, static_cast<uint32_t>(d.cardID));
  put32(out + 12, static_cast<uint32_t>(d.prevCardID));
  put32(out + 16, stamp);
}

// Builds the whole message from the player and a snapshot of the session. The battle part has
// three forms (sub-mode path, mode 5, neither), and the event part is filled only for an event
// race; what a form leaves out keeps its zero or its explicit "none" value.
void writeUpdate(uint8_t* out, const cPlayerData& d, const sUpdateContext& c) {
  startMessage(out, kMSG_UPDATE);
  const cCarSpec* car = currentCar(d);
  put16(out + 2, d.totalRace);
  put32(out + 4, static_cast<uint32_t>(d.userID));
  out[8] = d.homeAreaID;
  static const uint8_t kSubModeCode[5] = {1, 0, 2, 3, 4};
  const bool subPath = (c.flags & 0x8000u) != 0;
  // Sub-modes 2..6 index the table from 0, so sub-mode 3 sends 0. As 0 is a real code, 255 stands
  // for none.
  out[9] = subPath && c.subMode >= 2 && c.subMode <= 6 ? kSubModeCode[c.subMode - 2] : 255;
  out[11] = c.tempPasswordFlag;
  put32(out + 12, static_cast<uint32_t>(c.tempPassword));
  put32(out + 16, c.sessionID);
  out[20] = static_cast<uint8_t>(d.driverClass.classIndex);
  out[21] = static_cast<uint8_t>(d.garage.current);
  put16(out + 22, static_cast<uint32_t>(d.driverClass.points));
  const uint32_t battles[9] = {d.netBattle.games,     d.netBattle.wins,      d.netBattle.maxStreak,
                               d.netBattle.noContest, d.netBattle.curStreak, d.storeBattle.games,
                               d.storeBattle.wins,    d.storeBattle.maxStreak, d.storeBattle.curStreak};
  for (int i = 0; i < 9; ++i) put16(out + 24 + 2 * i, battles[i]);
  // Without a current car these bytes stay zero, and the event part below names car 0xFFFF.
  if (car != nullptr) {
    Vynt_DB_car::write(out + 44, *car, false);
    std::memcpy(out + 132, car->EvStickerID, 4);
    put16(out + 136, car->uBtlCount);
    put16(out + 138, car->uBtlWin);
  }
  for (int k = 0; k < 16; ++k) {
    put16(out + 140 + 2 * k, d.winRate.counters[k][0]);
    put16(out + 204 + 2 * k, d.winRate.counters[k][1]);
  }
  put32(out + 272, static_cast<uint32_t>(d.drvPoint));
  putStock(out + 276, out + 278, d.garage);
  put16(out + 374, d.drvFlags & 1u);
  for (int i = 0; i < 7; ++i) put16(out + 376 + 2 * i, static_cast<uint16_t>(d.avatar.catalogue.items[i]));
  put16(out + 390, d.avatar.wonItem == -1 ? 0xFFFFu : static_cast<uint32_t>(d.avatar.wonItem));
  // The battle: on the sub-mode path from the session, in an online battle from the race.
  out[404] = kNoCourseIndex;
  // Byte 404 was preset because 0 is a valid course index; only putCourse replaces it. The
  // sub-mode path is tested before mode 5, so it wins when both hold, while a sub-mode of 0 falls
  // through to the mode.
  const int32_t mode = static_cast<int32_t>(c.modeWord & 0xFFu);
  if (subPath && c.subMode != 0) {
    // Counts from 1, so no continue sends 1; the zero left by the other forms cannot be mistaken
    // for it.
    out[468] = static_cast<uint8_t>(c.continueCount + 1);
    // A pending value of -1 means there is no battle to report, and play in the store sends none
    // here either.
    if (c.inStore == 0 && c.pendingBattleValue != -1) {
      put32(out + 392, static_cast<uint32_t>(c.pendingBattleValue));
      putBattleOutcome(out, c);
      putCourse(out, c.sessionCourseKey);
    }
  } else if (mode == 5) {
    putBattleOutcome(out, c);
    put32(out + 392, static_cast<uint32_t>(c.pendingBattleValue));
    if (c.hasRace) {
      putCourse(out, c.raceCourseKey);
      std::memcpy(out + 396, c.raceResult.aucByte, 4);
      put32(out + 400, static_cast<uint32_t>(c.raceResult.slValue));
      // Sent in thousandths with the rest cut off: 83.25 gives 83250. Going through a 64 bit
      // integer keeps a negative or large float from being converted straight to an unsigned 32
      // bit one.
      put32(out + 408, static_cast<uint32_t>(static_cast<int64_t>(c.raceElapsed * 1000.0f)));
      // The twelve values are sent as two separate blocks of six; the eight bytes between them
      // stay zero.
      for (int i = 0; i < 6; ++i) put32(out + 412 + 4 * i, static_cast<uint32_t>(c.raceResult.aslValue[i]));
      for (int i = 0; i < 6; ++i) put32(out + 444 + 4 * i, static_cast<uint32_t>(c.raceResult.aslValue[6 + i]));
    }
  } else {
    out[10] = (c.modeWord & 0x700u) != 0 ? 3 : 255;
  }
  // Anything that does not fit the byte is sent as 255, which therefore cannot be told from a wait
  // of exactly 255.
  out[405] = c.matchingWaitTime < 0 || c.matchingWaitTime > 255 ? 255 : static_cast<uint8_t>(c.matchingWaitTime);
  out[469] = c.avatarChanged ? 1 : 0;
  // Sends one less than the count, so 3 goes out as 2; 0 and 255 both go out as 255, which also
  // keeps 0 from wrapping.
  out[470] = d.powerOffCount == 0 || d.powerOffCount == 255 ? 255 : static_cast<uint8_t>(d.powerOffCount - 1);
  out[471] = d.netCutCount;
  // The event: only for an event race of a player with an event.
  const cEventProgress& e = d.eventProgress;
  const bool eventRace = (c.flags2 & 0x10u) != 0 || (c.flags & (1u << 28)) != 0;
  // The low half is tested as well, because an id read from a server record is only 16 bits wide
  // and its empty value arrives as 0x0000FFFF.
  const bool hasEvent = e.ulEventID != 0xFFFFFFFFu && (e.ulEventID & 0xFFFFu) != 0xFFFFu;
  if (hasEvent && eventRace) {
    put16(out + 472, e.ulEventID & 0xFFFFu);
    put32(out + 476, e.ulResult[0]);
    put16(out + 480, static_cast<uint32_t>(e.slPlayCount));
    for (int i = 0; i < 3; ++i) put24(out + 482 + 3 * i, e.ulResult[1 + i]);
    out[491] = static_cast<uint8_t>(e.ulResult[4]);
    out[492] = static_cast<uint8_t>(item15(e));
    put16(out + 494, car != nullptr ? car->nCarID : 0xFFFFu);
    out[496] = static_cast<uint8_t>(d.garage.current);
    out[499] = (c.flags2 & 0x04u) != 0 ? 1 : 0;
    put16(out + 500, e.ulWords[2]);
    put16(out + 502, e.usHalf2 & 0x7FFFu);
  } else {
    // Marks the event part as empty, as a zeroed id would look like event 0.
    put16(out + 472, 0xFFFF);
  }
  // Outside the event branch on purpose of data flow: it depends on its own flag, the mark in bit
  // 15 and ucByte3, not on whether this was an event race.
  out[584] = (c.flags2 & 0x20u) != 0 && (e.usHalf2 & 0x8000u) == 0 && e.ucByte3 != 0 ? 1 : 0;
  out[585] = d.avatar.frameId;
  out[586] = c.serverEventMark ? e.ucByte0 : 255;
  putSlots(out + 588, out + 716, out + 780, out + 812, d.taRecords, true);
  // A car's own table has no places for car ids or sections, so nothing is checked against the
  // sections. A non-null car also proves that garage.current is a valid index into records.
  if (car != nullptr) putSlots(out + 1100, nullptr, out + 1228, nullptr, d.garage.records[d.garage.current], false);
  out[1260] = static_cast<uint8_t>(d.rivalStatus.ulConqueredMask);
  out[1261] = static_cast<uint8_t>(std::clamp<int32_t>(d.storyRounds, 0, cPlayerData::kStoryRoundsMax));
}

// Returns false with out untouched when there is no result or the battle was in the store, so the
// caller must not send the buffer then. Result 0 puts the player's id first and the opponent's
// second, result 2 puts -1 in both, and any other result puts the opponent first.
bool writeBattleReport(uint8_t* out, const cPlayerData& d, const sUpdateContext& c) {
  if (c.resultKind == -1 || c.inStore != 0) return false;
  startMessage(out, kMSG_BATTLE_REPORT);
  put16(out + 2, courseIndexOfKey(c.sessionCourseKey));
  put32(out + 4, static_cast<uint32_t>(d.userID));
  int32_t first = c.opponentUserID, second = d.userID;
  if (c.resultKind == 0) {
    first = d.userID;
    second = c.opponentUserID;
  } else if (c.resultKind == 2) {
    first = second = -1;
  }
  put32(out + 8, static_cast<uint32_t>(first));
  put32(out + 12, static_cast<uint32_t>(second));
  return true;
}

void writeGetEnemy(uint8_t* out, uint32_t userID, int32_t carIndex) {
  startMessage(out, kMSG_GET_ENEMY);
  // The index is sent unclamped, and the same number has to be given to readEnemy, which uses it
  // to choose the stickers.
  out[2] = static_cast<uint8_t>(carIndex);
  put32(out + 4, userID);
}

void writeInherit(uint8_t* out, uint32_t first, uint32_t second, uint32_t cardID) {
  startMessage(out, kMSG_INHERIT);
  put32(out + 4, first);
  put32(out + 8, second);
  put32(out + 12, cardID);
}

// Serves every request whose only content is one word at offset 4.
void writeWord(uint8_t* out, int16_t type, uint32_t value) {
  startMessage(out, type);
  put32(out + 4, value);
}

void writeGarageUpdate(uint8_t* out, const cPlayerData& d) {
  startMessage(out, kMSG_GARAGE_UPDATE);
  const cGarage& g = d.garage;
  // The count sets how far the car records reach; an unclamped one would run into the stock fields
  // behind them.
  const int32_t count = std::clamp<int32_t>(g.count, 0, cGarage::kCarMax);
  put32(out + 4, static_cast<uint32_t>(d.userID));
  put16(out + 8, static_cast<uint32_t>(count));
  for (int32_t c = 0; c < count; ++c) Vynt_DB_car::write(out + 16 + Vynt_DB_car::kSize * c, g.cars[c], true);
  putStock(out + 292, out + 294, g);
  // The battle counts go out for all kCarMax places, not just for the cars held.
  for (int32_t c = 0; c < cGarage::kCarMax; ++c) {
    put16(out + 390 + 2 * c, g.cars[c].uBtlCount);
    put16(out + 396 + 2 * c, g.cars[c].uBtlWin);
  }
}

void writeReport(uint8_t* out, const sReport& r) {
  startMessage(out, kMSG_REPORT);
  put16(out + 4, r.seat);
  put32(out + 8, r.clockAdjust);
  put32(out + 16, r.serverTime);
  put32(out + 20, 0x05003000u);
  // put32 stores the low byte first, so these bytes lie in the message as P, Z, W, K.
  put32(out + 24, static_cast<uint32_t>('K') << 24 | static_cast<uint32_t>('W') << 16 | 'Z' << 8 | 'P');
  put32(out + 28, 0);
  put32(out + 32, r.prefCode);
  // bookKeeping must point to at least 1184 readable bytes; null leaves the block zero.
  if (r.bookKeeping != nullptr) std::memcpy(out + 104, r.bookKeeping, 1184);
}

// Returns the number of bytes really taken, which may be less than length: more than kBinaryMax is
// cut, and a negative length or null data sends an empty block.
int32_t writeBinary(uint8_t* out, const uint8_t* data, int32_t length) {
  startMessage(out, kMSG_BINARY);
  const int32_t n = data == nullptr ? 0 : std::clamp(length, 0, kBinaryMax);
  put32(out + 4, static_cast<uint32_t>(n));
  if (n > 0) std::memcpy(out + 8, data, static_cast<size_t>(n));
  return n;
}

void writeVersionUp(uint8_t* out, const cPlayerData& d) {
  startMessage(out, kMSG_VERSION_UP);
  const cGarage& g = d.garage;
  const int32_t count = std::clamp<int32_t>(g.count, 0, cGarage::kCarMax);
  put32(out + 4, static_cast<uint32_t>(d.userID));
  put32(out + 8, static_cast<uint32_t>(d.cardID));
  // A name of 20 bytes fills the field with no NUL, since the class byte follows directly.
  putText(out + 12, d.driverName, 20);
  out[32] = static_cast<uint8_t>(d.driverClass.classIndex);
  out[33] = d.homeAreaID;
  put16(out + 34, static_cast<uint32_t>(d.driverClass.points));
  put16(out + 36, static_cast<uint32_t>(count));
  for (int32_t c = 0; c < count; ++c) Vynt_DB_car::write(out + 40 + Vynt_DB_car::kSize * c, g.cars[c], true);
  put16(out + 414, d.drvFlags & 1u);
  for (int i = 0; i < 7; ++i) put16(out + 416 + 2 * i, static_cast<uint16_t>(d.avatar.catalogue.items[i]));
  // Behind the ids the first item-resolution record's layer and variant bytes: the two bytes the
  // avatar record holds there, and nothing beyond the ids.
  out[430] = d.avatar.catalogue.resolved[0].layer;
  out[431] = d.avatar.catalogue.resolved[0].variant;
  put32(out + 432, static_cast<uint32_t>(d.avatar.ownedCount));
  std::memcpy(out + 436, d.avatar.ownedItems, 50);
  put32(out + 488, static_cast<uint32_t>(d.drvPoint));
}

// ---- Replies ----

namespace {

// Every reader passes through this test before using fixed offsets. A short message is refused
// even when its type is right, and a longer one is accepted.
bool isReply(const uint8_t* in, size_t size, int16_t type) {
  return messageType(in, size) == type && size >= static_cast<size_t>(messageSize(type));
}

}  // namespace

// Either pointer may be null when the caller does not want that value; on false neither is
// written.
bool readDone(const uint8_t* in, size_t size, uint32_t* value4, uint32_t* value8) {
  if (!isReply(in, size, kMSG_DONE)) return false;
  if (value4 != nullptr) *value4 = get32(in + 4);
  if (value8 != nullptr) *value8 = get32(in + 8);
  return true;
}

bool readVersionAnswer(const uint8_t* in, size_t size, uint16_t* code) {
  if (!isReply(in, size, kMSG_VERSION_ANSWER)) return false;
  *code = get16(in + 4);
  return true;
}

bool readUserCommon(const uint8_t* in, size_t size, Vynt_DB_down_user_common* rec) {
  const int16_t type = messageType(in, size);
  // isReply is given the message's own type, so this list is what limits the reader to the four
  // replies that hold a user record.
  if (type != kMSG_USER && type != kMSG_USER_GARAGE && type != kMSG_REISSUE_ANSWER && type != kMSG_RECOVER_ANSWER)
    return false;
  if (!isReply(in, size, type)) return false;
  // The record starts four bytes into the message, so an offset in rec->bytes is the message
  // offset minus 4.
  std::memcpy(rec->bytes, in + 4, Vynt_DB_down_user_common::kSize);
  return true;
}

// The two reissue-style replies hold their cars and stock four bytes further on than the garage
// reply and keep the count elsewhere. Cars are added to g, which is not emptied first. The result
// is the count in the message, so it includes cars that g.add refused; 0 also stands for a wrong
// reply.
int32_t readGarageCars(const uint8_t* in, size_t size, int16_t type, cGarage& g, const uint8_t* stickers) {
  if (!isReply(in, size, type)) return 0;
  int32_t countAt = 2, carsAt = 1456, stockAt = 1732, countsAt = 1830, winsAt = 1836;
  if (type == kMSG_REISSUE_ANSWER || type == kMSG_RECOVER_ANSWER) {
    countAt = 1458;
    carsAt = 1460;
    stockAt = 1736;
    countsAt = 1834;
    winsAt = 1840;
  } else if (type != kMSG_USER_GARAGE) {
    return 0;
  }
  // Caps both the cars added and the offsets read, as the reply has room for kCarMax cars.
  const int32_t count = std::min<int32_t>(get16(in + countAt), cGarage::kCarMax);
  uint16_t bought = 0;
  for (int32_t c = 0; c < count; ++c) {
    cCarSpec car;
    const uint8_t* rec = in + carsAt + Vynt_DB_car::kSize * c;
    Vynt_DB_car::read(rec, car, true);
    // When given, the separate ids win over those in the car record.
    if (stickers != nullptr) setCarStickers(car, stickers + 4 * c);
    // Bit 3 is not taken from the wire; readEnemy sets the same bit itself from the team sticker.
    car.OptionFlags = static_cast<uint16_t>(car.OptionFlags & ~0x08u);
    car.uBtlCount = get16(in + countsAt + 2 * c);
    car.uBtlWin = get16(in + winsAt + 2 * c);
    // Keeps the highest sequence number among the cars accepted: 1, 4 and 2 give 4.
    if (g.add(&car, false) >= 0) bought = std::max(bought, car.uBgtSeqID);
  }
  g.carsBought = bought;
  g.stockBounds[0] = in[stockAt];
  g.stockBounds[1] = in[stockAt + 1];
  for (int i = 0; i < cGarage::kStockMax; ++i) g.stockIds[i] = get16(in + stockAt + 2 + 2 * i);
  return count;
}

// Follows the rules of the user record at this reply's own offsets. d is untouched on false. The
// home area is stored early because the result slots and the usFlags rewrite further down depend
// on it.
bool readEnemy(const uint8_t* in, size_t size, cPlayerData& d, int32_t carIndex) {
  if (!isReply(in, size, kMSG_ENEMY)) return false;
  d.driverClass.classIndex = in[2];
  d.userID = static_cast<int32_t>(get32(in + 4));
  d.teamID = static_cast<int32_t>(get32(in + 8));
  d.homeAreaID = in[12];
  d.teamFlag = static_cast<uint16_t>(in[3] | in[15] << 8);
  applyMembership(&d.drvFlags, in[13], in[14]);
  readWinRate(in + 16, in + 80, d);
  readAvatar(in + 144, in + 146, d);
  readBattles(in + 160, d);
  copyName(d.driverName, cPlayerData::kNameSize, in + 272, 20);
  copyName(d.teamName, cPlayerData::kNameSize, in + 292, 32);
  uint8_t sticker[cUserTeamStickerData::kStoredSize];
  // The message is const, so the sticker is cleared for a player without a team in a copy, again
  // before decode.
  std::memcpy(sticker, in + 360, sizeof sticker);
  if (d.teamID == 0 || d.teamID == -1) {
    std::memset(sticker, 0, sizeof sticker);
    clearTeam(d);
  }
  d.teamSticker.decode(sticker);
  if (keepsComment(in[13])) {
    copyName(d.battleComment, cPlayerData::kNameSize, in + 324, 32);
  } else {
    copyTextField(d.battleComment, cPlayerData::kNameSize, "");
    clearTeam(d);
    clearStickerPresence(d);
  }
  d.driverClass.points = get16(in + 356);
  d.rivalStatus.ulConqueredMask = in[358];
  d.storyRounds = std::min<int16_t>(in[359], cPlayerData::kStoryRoundsMax);
  cEventProgress& e = d.eventProgress;
  e.ulEventID = get16(in + 512);
  e.ulSubID = get16(in + 514);
  e.ulResult[0] = get32(in + 516);
  e.ulResult[5] = get16(in + 520);
  e.slPlayCount = get16(in + 520);
  for (int i = 0; i < 3; ++i) e.ulResult[1 + i] = get24(in + 522 + 3 * i);
  setItem15(e, in[532]);
  e.ulResult[6] = e.ulResult[7] = 0;
  e.ucResult = 0;
  e.ulWords[2] = get32(in + 540);
  e.ulWords[0] = in[544];
  e.ulWords[1] = in[545];
  for (int k = 0; k < 8; ++k) readResultSlot(in + 546 + 8 * k, e.triples[k], d.homeAreaID);
  e.usFlags = areaScopedFlags(e.usFlags, d.homeAreaID);
  d.avatar.frameId = in[624];
  // The one car, then its stickers from the block at the requested index.
  cCarSpec car;
  Vynt_DB_car::read(in + 180, car, true);
  // The sticker block has four bytes for each of kCarMax cars, so an index out of range is pulled
  // to the nearest valid one.
  const int32_t index = std::clamp<int32_t>(carIndex, 0, cGarage::kCarMax - 1);
  setCarStickers(car, in + 612 + 4 * index);
  // clearTeam has already turned team 0 into -1, and a player who may not keep a team has lost the
  // presence byte, so this holds only for a sticker to be shown. If none of the low three bits is
  // set, all three are: 0x08 becomes 0x0F.
  if (d.teamID != -1 && (d.teamSticker.layout & 0xFFu) != 0) {
    car.OptionFlags = static_cast<uint16_t>(car.OptionFlags | 0x08u);
    if ((car.OptionFlags & 0x07u) == 0) car.OptionFlags = static_cast<uint16_t>(car.OptionFlags | 0x07u);
  }
  d.garage.add(&car, false);
  d.garage.current = static_cast<int16_t>(d.garage.count < 2 ? d.garage.count - 1 : 0);
  if (d.garage.current < 0) d.garage.current = 0;
  return true;
}

bool readConfig(const uint8_t* in, size_t size, int32_t values[4]) {
  if (!isReply(in, size, kMSG_CONFIG)) return false;
  for (int i = 0; i < 4; ++i) values[i] = static_cast<int32_t>(get32(in + 4 + 4 * i));
  return true;
}

// ---- Rankings ----

void rankerFromWire(cRanker& r, const uint8_t* in, bool carBest) {
  // The car-best row has three split times after the total, so its date, car, marks and name all
  // sit 12 bytes further on than in the ten-best row.
  const int32_t nameAt = carBest ? 32 : 20;
  const int32_t marksAt = carBest ? 26 : 14;
  copyName(r.strName, cRanker::kNameSize, in + nameAt, 20);
  r.ulValue = get32(in + 0);
  r.ulTotal = get32(in + 4);
  r.ulDate = get32(in + (carBest ? 20 : 8));
  r.usCarId = get16(in + (carBest ? 24 : 12));
  r.ucArea = in[marksAt + 2];
  // Bit 7 is set on every row read from the wire. Each mark counts only when its byte is exactly
  // 1.
  r.ucFlags = static_cast<uint8_t>(0x80 | (in[marksAt] == 1 ? 0x01 : 0) | (in[marksAt + 1] == 1 ? 0x02 : 0));
  if (carBest) {
    for (int i = 0; i < 3; ++i) r.ulSplit[i] = get32(in + 8 + 4 * i);
  }
}

void rankerToWire(uint8_t* out, const cRanker& r, bool carBest) {
  const int32_t nameAt = carBest ? 32 : 20;
  const int32_t marksAt = carBest ? 26 : 14;
  put32(out + 0, r.ulValue);
  put32(out + 4, r.ulTotal);
  put32(out + (carBest ? 20 : 8), r.ulDate);
  put16(out + (carBest ? 24 : 12), r.usCarId);
  out[marksAt] = r.ucFlags & 0x01;
  out[marksAt + 1] = (r.ucFlags >> 1) & 0x01;
  out[marksAt + 2] = r.ucArea;
  // Here the wire field is the bounded side: at most 19 bytes of the name and a NUL, with the rest
  // of the 20 cleared.
  copyName(reinterpret_cast<char*>(out + nameAt), 20, reinterpret_cast<const uint8_t*>(r.strName), cRanker::kNameSize);
  if (carBest) {
    for (int i = 0; i < 3; ++i) put32(out + 8 + 4 * i, r.ulSplit[i]);
  }
}

// Fills the first entry only; the space between the fields stays zero from startMessage.
void writeRankCheck(uint8_t* out, const sRankCheck& k) {
  startMessage(out, kMSG_RANK_CHECK);
  put16(out + 2, 1);
  put32(out + 4, k.userID);
  put32(out + 8, k.placeID);
  put16(out + 12, k.carID);
  out[76] = k.missionType;
  out[108] = static_cast<uint8_t>((k.courseKey >> 20) & 0xFu);
  put32(out + 140, k.totalTime);
  for (int i = 0; i < 3; ++i) put32(out + 268 + 4 * i, k.sections[i]);
  out[780] = courseIndexOfKey(k.courseKey);
  put32(out + 812, k.now);
}

void writeStoreRankCheck(uint8_t* out, const sRankCheck& k) {
  startMessage(out, kMSG_STORE_RANK_CHECK);
  put16(out + 2, k.homeArea);
  put32(out + 4, k.firstCardID);
  put16(out + 8, courseIndexOfKey(k.courseKey));
  put16(out + 12, k.carID);
  out[14] = k.missionType;
  // The course index drops bits 20..23 of the key, so they travel here as a number, not just as a
  // yes or no.
  out[15] = static_cast<uint8_t>((k.courseKey >> 20) & 0xFu);
  put32(out + 16, k.totalTime);
  for (int i = 0; i < 3; ++i) put32(out + 20 + 4 * i, k.sections[i]);
  // Copies 20 bytes whatever the text's length, so driverName must point to a buffer of at least
  // that size.
  if (k.driverName != nullptr) std::memcpy(out + 36, k.driverName, 20);
}

bool readRank(const uint8_t* in, size_t size, int32_t* rank) {
  if (!isReply(in, size, kMSG_RANK)) return false;
  *rank = static_cast<int32_t>(get32(in + 4));
  return true;
}

// Does not call startMessage, so the caller zeroes the buffer before the first call. Further calls
// for other seats add to the mask, 1 and then 4 giving 5, while the times are overwritten by the
// latest call.
void writeTableRequest(uint8_t* out, int16_t type, uint16_t seatMask, const uint32_t times[kCourseIndices]) {
  put16(out, static_cast<uint16_t>(type));
  put16(out + 2, static_cast<uint32_t>(get16(out + 2) | seatMask));
  for (int32_t i = 0; i < kCourseIndices; ++i) {
    put16(out + 4 + 2 * i, static_cast<uint32_t>(i));
    put32(out + 132 + 4 * i, times[i]);
  }
}

// The zeros are written out when first is false, so a buffer used for several requests does not
// repeat the player of an earlier one.
void setTenBestPlayer(uint8_t* out, bool first, uint16_t eventID, uint32_t userID) {
  put16(out + 260, first ? 1 : 0);
  put16(out + 262, first ? eventID : 0);
  put32(out + 264, first ? userID : 0);
}

// The header fields are decoded, but the rows are copied as raw wire bytes; rankerFromWire is what
// turns such a row into a cRanker.
void readTenBestTable(const uint8_t* in, sTenBestTable& t) {
  t.courseIndex = get16(in);
  t.seatMask = get16(in + 2);
  for (int i = 0; i < 3; ++i) t.sections[i] = get32(in + 4 + 4 * i);
  std::memcpy(t.records, in + 16, sizeof t.records);
}

void readCarBestTable(const uint8_t* in, sCarBestTable& t) {
  t.courseIndex = get16(in);
  t.seatMask = get16(in + 2);
  std::memcpy(t.records, in + 4, sizeof t.records);
}

void writeTenBestTable(uint8_t* out, const sTenBestTable& t) {
  put16(out, t.courseIndex);
  put16(out + 2, t.seatMask);
  for (int i = 0; i < 3; ++i) put32(out + 4 + 4 * i, t.sections[i]);
  std::memcpy(out + 16, t.records, sizeof t.records);
}

void writeCarBestTable(uint8_t* out, const sCarBestTable& t) {
  put16(out, t.courseIndex);
  put16(out + 2, t.seatMask);
  std::memcpy(out + 4, t.records, sizeof t.records);
}

// Returns -1 for a wrong reply and otherwise the number of tables kept. Tables with a course index
// out of range are dropped and the rest closed up: if the second of three is bad, the first and
// third land in out[0] and out[1] and the result is 2.
int32_t readTenBest(const uint8_t* in, size_t size, sTenBestTable out[kTenBestTables]) {
  if (!isReply(in, size, kMSG_TEN_BEST)) return -1;
  const int32_t n = std::min<int32_t>(get16(in + 2), kTenBestTables);
  int32_t kept = 0;
  for (int32_t t = 0; t < n; ++t) {
    const uint8_t* p = in + 4 + kTenBestTableSize * t;
    if (get16(p) >= kCourseIndices) continue;
    readTenBestTable(p, out[kept++]);
  }
  return kept;
}

// Tells a wrong reply (-1) from a valid one with no usable table (0); out is filled only when the
// result is 1.
int32_t readCarBest(const uint8_t* in, size_t size, sCarBestTable* out) {
  if (!isReply(in, size, kMSG_CAR_BEST)) return -1;
  if (get16(in + 2) == 0 || get16(in + 4) >= kCourseIndices) return 0;
  readCarBestTable(in + 4, *out);
  return 1;
}

// One ten-best table and one car-best table arrive together; on false neither is changed.
bool readMerge(const uint8_t* in, size_t size, sTenBestTable* ten, sCarBestTable* car) {
  if (!isReply(in, size, kMSG_MERGE)) return false;
  readTenBestTable(in + 4, *ten);
  readCarBestTable(in + 424, *car);
  return true;
}

}  // namespace playerdb
