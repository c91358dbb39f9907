// The player database's messages: the payloads the cabinet writes into a game-server client's
// send buffer and the readers of the server's replies. Every message is little-endian, starts
// with its 16-bit type and has the length its type fixes (getCommandSize_DB); fields are written
// and read one by one at their offsets, never by laying a struct over the bytes. Section times
// travel as 24-bit big-endian numbers (SectionBlob.h).
//
// A reply is outside bytes: each reader takes the bytes with their length, refuses a reply
// shorter than its type's length (false, nothing changed) and bounds every count and text it
// takes: at most three cars, three ten-best tables and one car-best table, course indices 0..31,
// names cut to their field and always NUL-terminated.
#pragma once

#include <cstddef>
#include <cstdint>

#include "game/app/Race.h"

struct cCarSpec;
class cGarage;
class cPlayerData;
class cPlayerDataManager;
class cRanker;
class cRecordData;

namespace playerdb {

// The message types.
enum MSG : int16_t {
  kMSG_DONE = 1,
  kMSG_VERSION_ANSWER = 2,
  kMSG_CREATE = 8,
  kMSG_GET = 9,
  kMSG_USER = 10,
  kMSG_UPDATE = 11,
  kMSG_BATTLE_REPORT = 13,
  kMSG_RANK_CHECK = 14,
  kMSG_RANK = 15,
  kMSG_TEN_BEST_REQUEST = 16,
  kMSG_TEN_BEST = 17,
  kMSG_CAR_BEST_REQUEST = 18,
  kMSG_CAR_BEST = 19,
  kMSG_USER_GARAGE = 22,
  kMSG_GET_ENEMY = 23,
  kMSG_ENEMY = 24,
  kMSG_INHERIT = 25,
  kMSG_REISSUE = 26,
  kMSG_REISSUE_CHECK = 27,
  kMSG_REISSUE_ANSWER = 28,
  kMSG_GARAGE_UPDATE = 29,
  kMSG_RECOVER = 30,
  kMSG_RECOVER_ANSWER = 31,
  kMSG_CONFIG_REQUEST = 32,
  kMSG_CONFIG = 33,
  kMSG_REPORT = 34,
  kMSG_BINARY = 35,
  kMSG_VERSION_UP = 36,
  kMSG_VERSION_CHECK = 37,
  kMSG_STORE_RANK_CHECK = 99,
  kMSG_MERGE = 100,
};

// The length of a message of the type (0 unknown).
int32_t messageSize(int16_t type);
// The type at the start of a message; -1 when fewer than two bytes.
int16_t messageType(const uint8_t* bytes, size_t size);
// Zeroes the message's length and writes its type.
void startMessage(uint8_t* out, int16_t type);

constexpr int32_t kCourseIndices = 32;
constexpr uint8_t kNoCourseIndex = 255;
constexpr uint32_t kTimeRejected = 360000;  // a time-attack time whose sections do not add up
constexpr int32_t kBinaryMax = 4088;
constexpr int32_t kTenBestTables = 3;
constexpr int32_t kTenBestTableSize = 416;
constexpr int32_t kCarBestTableSize = 1616;
constexpr int32_t kRankRecordSize = 40;
constexpr int32_t kCarBestRecordSize = 52;
constexpr int32_t kTenBestRows = 10;
constexpr int32_t kCarBestRows = 31;
constexpr int32_t kRankerNameMax = 19;

// Course index 0..31 of a course key: 4 x course number + 2 x direction (bit 28) + weather
// (bit 24); 255 for a course number above 7.
uint8_t courseIndexOfKey(uint32_t key);
// The key of an index: course number, weather to bit 24, direction to bit 28.
uint32_t courseKeyOfIndex(uint32_t index);

// The flag byte of a time-attack slot on the wire (record bit 1 -> 0x02, bit 0 -> 0x04, bit 3
// -> 0x08) and back (0x02 -> bit 1, 0x04 -> bit 0, 0x10 -> bit 4; other record bits kept).
uint8_t wireFlagsOf(uint8_t recordFlags);
uint8_t recordFlagsFrom(uint8_t recordFlags, uint8_t wire);

// The code of an event result slot from its rank and kind byte; the area code in bits 6-11 by
// the kind's bits 4-5 (01 none, 10 the home area's region, else the home area).
uint16_t resultSlotCode(uint16_t rank, uint8_t kind, uint8_t homeArea);
// Bits 6-11 of an area-scoped flags word recomputed from its bits 4-5 by the same rule.
uint16_t areaScopedFlags(uint16_t flags, uint8_t homeArea);

// Applies a membership kind (low 6 bits) to a drvFlags word; mobile 1 also sets 0x08000000.
void applyMembership(uint32_t* flags, uint8_t kind, uint8_t mobile);

}  // namespace playerdb

// One car on the wire: the car record with its levels packed most significant first, in the
// reverse field order of the car's tuning word. Messages that carry one car's record
// alone send its first 88 bytes (without the event sticker ids).
struct Vynt_DB_car {
  static constexpr int32_t kSize = 92;
  static constexpr int32_t kSpecSize = 88;

  static uint16_t packLevels(uint16_t tune);
  static uint16_t unpackLevels(uint16_t packed);
  // Writes kSpecSize bytes, or kSize with the sticker ids.
  static void write(uint8_t* out, const cCarSpec& car, bool withStickers);
  // Builds a car: ids, colour, flags, plate copied, levels unpacked, parts through the car
  // database (setPartsList), and with the sticker ids each sticker's option-flag bit set (id
  // other than 0xFF) or cleared. The battle counters are left as they are.
  static void read(const uint8_t* in, cCarSpec& car, bool withStickers);
};

// The sticker ids of one car with their option-flag bits (0x10 << i for id i other than 0xFF).
void setCarStickers(cCarSpec& car, const uint8_t* ids);

// The server's user record (1452 bytes), as its bytes; read field by field.
struct Vynt_DB_down_user_common {
  static constexpr int32_t kSize = 1452;
  uint8_t bytes[kSize];

  uint8_t kind() const { return bytes[0]; }
  uint8_t status() const { return bytes[1]; }
  uint32_t userID() const;
  int32_t teamID() const;
  uint32_t firstStamp() const;
  uint32_t secondStamp() const;
  uint8_t penaltyLevel() const { return bytes[168]; }
  uint8_t refCount1() const { return bytes[169]; }
  uint8_t refCount2() const { return bytes[170]; }
  uint8_t limit1() const { return bytes[171]; }
  uint8_t limit2() const { return bytes[172]; }
  uint8_t recoverCount() const { return bytes[173]; }
  // The time of car c's slot s.
  uint32_t carSlotTime(int32_t car, int32_t slot) const;
  const uint8_t* carStickers(int32_t car) const { return bytes + 278 + 4 * car; }
};

// Fills data from the user record (the bool is not used); the manager's two update stamps and
// the session's server flag go to the session's player data manager and session, when there
// are.
void DBcommon_into_PlayerData(cPlayerData* data, Vynt_DB_down_user_common* rec, bool);
// The same with the manager named (null: none).
void DBcommon_into_PlayerData(cPlayerData* data, Vynt_DB_down_user_common* rec, cPlayerDataManager* manager);

namespace playerdb {

// What the update message takes of the session and the race besides the player's record.
struct sUpdateContext {
  uint32_t sessionID = 0;
  uint32_t modeWord = 0;
  uint32_t flags = 0;   // the session's flag word
  uint32_t flags2 = 0;  // its second flags word
  uint16_t subMode = 0;
  int32_t continueCount = 0;
  int32_t inStore = 0;
  int32_t resultKind = -1;
  uint32_t sessionCourseKey = 0xFFFF00FFu;
  int32_t pendingBattleValue = -1;
  uint8_t raceMark = 0;
  int32_t matchingWaitTime = -1;
  bool hasRace = false;
  uint32_t raceCourseKey = 0xFFFF00FFu;
  float raceElapsed = 0.0f;
  cRace::sResultRecord raceResult;
  uint8_t tempPasswordFlag = 0;
  int32_t tempPassword = -1;
  bool avatarChanged = false;
  bool serverEventMark = false;  // item 27 of the server copy's event progress
  int32_t opponentUserID = -1;
};

// The messages the cabinet sends, into out (at least the type's length). The record is read
// as it is: the callers clamp what the requests clamp before.
void writeCreate(uint8_t* out, const cPlayerData& data);
void writeGet(uint8_t* out, const cPlayerData& data, uint32_t cardUpdateStamp);
// The avatar's won item is sent as it is (0xFFFF for -1); the caller resets it.
void writeUpdate(uint8_t* out, const cPlayerData& data, const sUpdateContext& ctx);
// False when the session holds no online battle result to report.
bool writeBattleReport(uint8_t* out, const cPlayerData& data, const sUpdateContext& ctx);
void writeGetEnemy(uint8_t* out, uint32_t userID, int32_t carIndex);
void writeInherit(uint8_t* out, uint32_t first, uint32_t second, uint32_t cardID);
void writeWord(uint8_t* out, int16_t type, uint32_t value);  // 26, 27, 30, 37
void writeGarageUpdate(uint8_t* out, const cPlayerData& data);
struct sReport {
  uint16_t seat = 0;
  uint32_t clockAdjust = 0;
  uint32_t serverTime = 0;
  uint32_t prefCode = 0;
  const uint8_t* bookKeeping = nullptr;  // 1184 bytes, or null (zeroes)
};
void writeReport(uint8_t* out, const sReport& report);
// The length sent (at most 4088).
int32_t writeBinary(uint8_t* out, const uint8_t* data, int32_t length);
void writeVersionUp(uint8_t* out, const cPlayerData& data);

// Readers of the replies. Each returns false for a reply of another type or a short one.
bool readDone(const uint8_t* in, size_t size, uint32_t* value4, uint32_t* value8);
bool readVersionAnswer(const uint8_t* in, size_t size, uint16_t* code);
// The user record of messages 10, 22, 28 and 31 (at offset 4), copied out.
bool readUserCommon(const uint8_t* in, size_t size, Vynt_DB_down_user_common* rec);
// The garage part of message 22 (at 1456) or 28/31 (at 1460): the cars of the count (at most
// 3) added with cGarage::add, their counters, the stock; cars bought becomes the largest
// purchase number. stickers: per-car sticker ids replacing the records' own (null: keep
// the records' own). The number of cars the reply named, capped at 3.
int32_t readGarageCars(const uint8_t* in, size_t size, int16_t type, cGarage& garage, const uint8_t* stickers);
// Message 24 into the opponent's record; the car at carIndex of its sticker block.
bool readEnemy(const uint8_t* in, size_t size, cPlayerData& data, int32_t carIndex);
bool readConfig(const uint8_t* in, size_t size, int32_t values[4]);

// ---- Rankings ----

// A ranking record on the wire into a backup record and back.
void rankerFromWire(cRanker& r, const uint8_t* in, bool carBest);
void rankerToWire(uint8_t* out, const cRanker& r, bool carBest);

struct sRankCheck {
  uint32_t userID = 0;
  uint32_t placeID = 0;
  uint16_t carID = 0xFFFF;
  uint8_t missionType = 0;
  uint32_t courseKey = 0;
  uint32_t totalTime = 0;
  uint32_t sections[3] = {};
  uint32_t now = 0;
  uint8_t homeArea = 0;
  uint32_t firstCardID = 0;
  const char* driverName = nullptr;  // 20 bytes copied
};
void writeRankCheck(uint8_t* out, const sRankCheck& check);
void writeStoreRankCheck(uint8_t* out, const sRankCheck& check);
bool readRank(const uint8_t* in, size_t size, int32_t* rank);

// Requests 16 and 18: the 32 course indices and update times, the seat bit.
void writeTableRequest(uint8_t* out, int16_t type, uint16_t seatMask, const uint32_t times[kCourseIndices]);
void setTenBestPlayer(uint8_t* out, bool first, uint16_t eventID, uint32_t userID);

// A ten-best or car-best table copied out of a reply (so that a later exchange on the same
// buffer cannot change it).
struct sTenBestTable {
  uint16_t courseIndex = 0;
  uint16_t seatMask = 0;
  uint32_t sections[3] = {};
  uint8_t records[kTenBestRows][kRankRecordSize] = {};
};
struct sCarBestTable {
  uint16_t courseIndex = 0;
  uint16_t seatMask = 0;
  uint8_t records[kCarBestRows][kCarBestRecordSize] = {};
};
void readTenBestTable(const uint8_t* in, sTenBestTable& t);
void readCarBestTable(const uint8_t* in, sCarBestTable& t);
void writeTenBestTable(uint8_t* out, const sTenBestTable& t);
void writeCarBestTable(uint8_t* out, const sCarBestTable& t);
// Message 17: the tables whose course index is 0..31, in order (at most 3); -1 for another type.
int32_t readTenBest(const uint8_t* in, size_t size, sTenBestTable out[kTenBestTables]);
// Message 19: 1 with a table (course 0..31), 0 without, -1 for another type.
int32_t readCarBest(const uint8_t* in, size_t size, sCarBestTable* out);
// Message 100: both tables; false for another type.
bool readMerge(const uint8_t* in, size_t size, sTenBestTable* ten, sCarBestTable* car);

}  // namespace playerdb
