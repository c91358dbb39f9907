// The live-cast race description between cabinets: one reader and one writer of the 948-byte
// cNetLiveRaceInfo and of its 460-byte driver records, and the writer the race modules call
// to fill a driver record from an actor (cLiveCharaInfo::set). Everything is little-endian
// and field by field; no pointer of the sender survives the trip.
#pragma once

#include <cstddef>
#include <cstdint>

#include "game/app/NetLiveRaceInfo.h"
#include "game/playerdata/CarSpec.h"

class cActor;

// The fields of one driver record, decoded.
struct sLiveCharaFields {
  static constexpr int32_t kTextSize = 32;
  static constexpr int32_t kThirdTextSize = 64;
  static constexpr int32_t kRecordTailSize = 156;
  static constexpr int32_t kItems = 7;

  char driverName[kTextSize] = {};
  char teamName[kTextSize] = {};
  char thirdText[kThirdTextSize] = {};  // store name; the game's title for a computer rival
  char fourthText[kTextSize] = {};      // battle comment
  cCarSpec car;
  uint16_t driverClass = 0;
  uint16_t issuedStore = 0;
  uint8_t homeArea = 0;
  uint8_t storeArea = 0;
  uint16_t netWinRun = 0;
  uint16_t storeWinRun = 0;
  // The player record's bytes 912-1067: the team sticker's 152 bytes and a zero word.
  uint8_t recordTail[kRecordTailSize] = {};
  uint16_t bodyType = 0;
  uint8_t frameId = 255;
  int32_t items[kItems] = {};
  uint32_t computer = 0;

  // The cleared form: empty texts, the car's cleared form, zeros, frame id 255.
  void clear();
  void read(const cLiveCharaInfo& info);
  void write(cLiveCharaInfo& info) const;
};

namespace network {

constexpr uint32_t kLiveRaceInfoSize = 948;
constexpr uint32_t kLiveCharaOffset = 28;

// The cleared record: the first six words 0, the course 0xFFFF00FF, both drivers cleared.
void clearLiveRaceInfo(cNetLiveRaceInfo& info);
void writeLiveRaceInfo(const cNetLiveRaceInfo& info, uint8_t out[kLiveRaceInfoSize]);
// False (info unchanged) for fewer than 948 bytes. The driver count is taken as sent; readers
// of the drivers clamp it to the two records there are.
bool readLiveRaceInfo(const uint8_t* bytes, size_t size, cNetLiveRaceInfo& info);

// cLiveCharaInfo::set's writer: the actor's character by its kind (3 the player, 2 a computer
// rival, any other cleared). Nothing for a null actor.
void setLiveCharaInfo(cLiveCharaInfo& info, const cActor* actor);

}  // namespace network
