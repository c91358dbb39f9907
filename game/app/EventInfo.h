// The event records. Events are tournaments the online event server runs over some days: time
// attack on a course under a regulation of allowed cars, with results per region (the whole
// country, an area or each prefecture), a qualifying round and a final. cEventInfoBase is the
// head every record shares; cEventInfo adds the entry window and the regions' reference results
// with their distributions; cEventResult holds the last event's top ten and the winner's car;
// cEventProgress is the player's standing in the current event, part of every player's data.
//
// Packed dates (16 bits): bits 0-4 the day, 5-8 the month, 9-13 the year less 2000; 33 is
// 1 January 2000. Flags (usFlags): bit 0 graph kind, bit 1 a game setting value kept at entry,
// bit 2 two rounds ((flags & 5) = 5 the qualifying round, (flags & 6) = 6 the final),
// (flags & 9) = 9 one entry per player, bits 4-5 the scale (0x10 national, 0x20 by area, 0x30 by
// prefecture, 0x00 one result set), bits 6-11 a region index, bits 12-15 (the player's copy of
// the last event only) the player's honour level.
#pragma once

#include <cstdint>

#include "game/app/EventDistGraph.h"
#include "game/app/EventNameComposer.h"
#include "game/playerdata/Avatar.h"
#include "game/playerdata/CarSpec.h"

class iPlayerRecord;

namespace event_flags {
constexpr uint16_t kGraphKind = 0x0001;
constexpr uint16_t kKeepSetting = 0x0002;
constexpr uint16_t kTwoRounds = 0x0004;
constexpr uint16_t kQualifying = 0x0005;
constexpr uint16_t kFinal = 0x0006;
constexpr uint16_t kSingleEntry = 0x0009;
constexpr uint16_t kScaleMask = 0x0030;
constexpr uint16_t kScaleSingle = 0x0000;
constexpr uint16_t kScaleNational = 0x0010;
constexpr uint16_t kScaleArea = 0x0020;
constexpr uint16_t kScalePrefecture = 0x0030;
constexpr uint16_t kRegionMask = 0x0FC0;
constexpr int32_t kRegionShift = 6;
constexpr uint16_t kHonourMask = 0xF000;

// The number of region entries a scale writes: 1 national or single, 16 areas, 54 prefectures.
int32_t regionLimit(uint16_t flags);
// The region index of a prefecture (the player's home prefecture, or the cabinet's region
// number) under the event's scale: 0 national, the prefecture's area by area, else the
// prefecture itself.
int32_t regionIndex(uint16_t flags, int32_t prefecture);
// The flags with bits 6-11 replaced by the index, masked to six bits.
uint16_t withRegion(uint16_t flags, int32_t index);
}  // namespace event_flags

// The calendar day of a packed date: day 0 counts as 1, month 0 as January and a month above 12
// as December; local midnight of it with daylight saving off.
uint32_t eventDateMidnight(uint16_t packedDate);
// Whether the cabinet's system time lies on the day of a packed date.
bool eventDateIsToday(uint16_t packedDate);

class cEventInfoBase {
public:
  static constexpr uint32_t kNoEvent = 0xFFFF;
  static constexpr uint32_t kNoGraphBase = 0xFFFF00FF;
  static constexpr uint16_t kNoDate = 33;
  static constexpr uint16_t kFreeText = 0xFF;
  static constexpr uint32_t kTitleSize = 64;
  static constexpr uint32_t kSubTitleSize = 192;
  static constexpr uint32_t kNoteSize = 128;
  static constexpr uint32_t kTitleUTF8Size = 256;
  static constexpr uint32_t kSubTitleUTF8Size = 384;
  static constexpr uint32_t kNoteUTF8Size = 256;

  // Every field to its cleared value but the two hours, which clearing leaves.
  void clearHead();
  bool hasEvent() const { return ulEventID != kNoEvent; }

  uint32_t ulEventID = kNoEvent;
  uint16_t usSubID = 0;
  uint16_t usSubTitleID = 0;
  uint16_t usNoteID = 0;
  uint16_t usFlags = 0;
  sNetEventName name;
  uint32_t ulGraphBase = kNoGraphBase;
  uint64_t ullRegulation = 0;
  uint8_t ucCarCode[4] = {0, 0, 0, 0};  // three codes and a spare byte
  int32_t ulBaseTime = 0;               // seconds; its time of day is the entry window's base
  int32_t slCappedValue = 0;            // at most 100
  int32_t slEntryPoints = 0;
  uint16_t usFirstDay = kNoDate;
  uint16_t usLastDay = kNoDate;
  uint16_t usShowFrom = kNoDate;
  uint16_t usShowTo = kNoDate;
  uint8_t ucHourFrom = 0;
  uint8_t ucHourTo = 0;
  char strTitle[kTitleSize] = {};
  char strSubTitle[kSubTitleSize] = {};
  char strNote[kNoteSize] = {};
  char strTitleUTF8[kTitleUTF8Size] = {};
  char strSubTitleUTF8[kSubTitleUTF8Size] = {};
  char strNoteUTF8[kNoteUTF8Size] = {};
};

// One region's reference results in the unit of the event's ranking (milliseconds in time
// attack), each with its three section values, and the region's distribution.
struct cEventRegion {
  int32_t slRef = 0;
  int32_t slRefSection[3] = {0, 0, 0};
  int32_t slBorder1 = 0;
  int32_t slBorder1Section[3] = {0, 0, 0};
  int32_t slBorder2 = 0;
  int32_t slBorder2Section[3] = {0, 0, 0};
  cEventDistGraph graph;

  void clear();
};

class cEventInfo : public cEventInfoBase {
public:
  static constexpr int32_t kRegions = 54;

  cEventInfo() { clear(); }
  virtual ~cEventInfo() = default;
  cEventInfo(const cEventInfo&) = default;
  cEventInfo& operator=(const cEventInfo&) = default;

  void clear();
  // Whether the system time lies on the event's first (last) day; false without an event.
  bool isFirstDay() const;
  bool isLastDay() const;

  int32_t slDaysLeft = 0;
  uint16_t usOpenMinutes = 0;
  uint16_t usCloseMinutes = 0;
  uint16_t usDate5 = kNoDate;
  cEventRegion region[kRegions];
};

// One ranker of the last event's top ten. The reply sets the names, the two bytes, the two
// values and, of the avatar, its body type, frame byte and seven item values.
struct cEventRanker {
  static constexpr uint32_t kNameSize = 32;

  uint8_t ucReserved[12] = {};
  char strName[kNameSize] = {};
  char strSubName[kNameSize] = {};
  uint8_t ucValue1 = 0;
  uint8_t ucValue2 = 0xFF;
  int16_t ssValue = -1;
  uint32_t ulValue = 0;
  cAvatarData avatar;

  void clear();
  // The fields a reply sets, from another record (the avatar's textures stay this record's).
  void copyFrom(const cEventRanker& other);
};

class cEventResult : public cEventInfoBase {
public:
  static constexpr int32_t kRankers = 10;

  cEventResult();
  virtual ~cEventResult() = default;
  cEventResult(const cEventResult&) = delete;
  cEventResult& operator=(const cEventResult&) = delete;

  // The head as for cEventInfo, every ranker cleared, the winner's car emptied but for its
  // number plate.
  void clear();
  // The head, the rankers' reply fields and the winner's car from another result.
  void copyFrom(const cEventResult& other);

  cEventRanker ranker[kRankers];
  cCarSpec winnerCar;
};

// The player's copy of the last event, written by the personal-result job: the event number,
// the title key, the flags with the player's region index and honour level, and two values of
// the reply.
struct sPlayerLastEvent {
  uint32_t ulEventID = cEventInfoBase::kNoEvent;
  sNetEventName name;
  uint16_t usFlags = 0;
  uint32_t ulValue = 0;
  uint16_t usValue = 0;
};

// The player's standing in the current event; the player data fills most of it from the
// server.
class cEventProgress {
public:
  struct Triple {
    uint32_t ulValue = 0;
    uint16_t usValue = 0;
    int16_t ssValue = -1;
  };

  // The member values are those of init.
  cEventProgress() = default;

  void init();
  // Takes the event's number, sub identifier and flags for the session's current player: the
  // results and play count cleared, the player's region index into bits 6-11 and, for an event
  // with flag bit 1, the game setting value of the player's racer class into result word 4.
  void entry(const cEventInfo* info);

  uint32_t ulEventID = 0xFFFFFFFF;
  uint32_t ulSubID = 0;
  uint16_t usFlags = 0;
  uint8_t ucByte0 = 0xFF;
  uint8_t ucByte1 = 0;
  uint32_t ulResult[9] = {};  // word 4: the game setting value kept at entry
  uint8_t ucResult = 0;
  uint8_t ucAfterResult[3] = {};
  int32_t slPlayCount = 0;  // above 0: the player has played the event
  uint32_t ulWords[3] = {};
  Triple triples[8];
  uint32_t ulWords2[2] = {};
  uint16_t usHalf0 = 0;
  int16_t ssHalf1 = -1;
  uint8_t ucByte2 = 0;
  uint8_t ucQualified = 0;  // the player qualified for the final
  uint16_t usHalf2 = 0;
  uint8_t ucByte3 = 0;
};
