// The live-cast race description: its reader and writer and the driver records' filling.
#include "game/network/LiveRaceInfo.h"

#include <cstring>

#include "game/app/Actor.h"
#include "game/app/Rival.h"
#include "game/playerdata/Player.h"
#include "game/playerdata/PlayerRecordImage.h"
#include "game/util/LittleEndian.h"

namespace {

using le::put16;
using le::put32;
using le::get16;
using le::get32;


// A text cut to limit bytes and a NUL, inside a field of fieldSize.
void putText(char* field, size_t fieldSize, const char* text, size_t limit) {
  // The whole field is zeroed first, so no earlier bytes follow the text into the record.
  std::memset(field, 0, fieldSize);
  if (text == nullptr) return;
  // The limit must stay below both 256 and fieldSize. The callers pass 30 for fields of 32 and 62
  // for the field of 64, which leaves the terminating NUL in place.
  char bounce[256] = {};
  std::strncpy(bounce, text, sizeof(bounce) - 1);
  bounce[limit] = '\0';
  std::memcpy(field, bounce, std::strlen(bounce));
}

// A received text: whatever arrived, ended with a NUL at its field's end.
void getText(char* field, size_t fieldSize, const uint8_t* bytes) {
  // The last byte is overwritten even when the sender filled the field, so a full 32-byte text
  // loses its final byte and can be read as a C string.
  std::memcpy(field, bytes, fieldSize);
  field[fieldSize - 1] = '\0';
}

// The game's title in full-width Shift-JIS: four characters.
constexpr char kGameTitle[] = "\x82\x75\x82\x60\x82\x6d\x82\x73";

}  // namespace

// Assigning a fresh object makes the member initialisers the one definition of the cleared form,
// frame id 255 included.
void sLiveCharaFields::clear() { *this = sLiveCharaFields(); }

void sLiveCharaFields::write(cLiveCharaInfo& info) const {
  uint8_t* p = info.aucData;
  // Bytes 262, 263 and 427 belong to no field; without this they would carry whatever the record
  // held before.
  std::memset(p, 0, cLiveCharaInfo::kSize);
  std::memcpy(p, driverName, kTextSize);
  std::memcpy(p + 32, teamName, kTextSize);
  std::memcpy(p + 64, thirdText, kThirdTextSize);
  std::memcpy(p + 128, fourthText, kTextSize);
  // The car has the 96 bytes from 160 up to the driver class at 256.
  car.write(p + 160);
  put16(p + 256, driverClass);
  put16(p + 258, issuedStore);
  p[260] = homeArea;
  p[261] = storeArea;
  put16(p + 264, netWinRun);
  put16(p + 266, storeWinRun);
  std::memcpy(p + 268, recordTail, kRecordTailSize);
  put16(p + 424, bodyType);
  p[426] = frameId;
  for (int i = 0; i < kItems; ++i) put32(p + 428 + 4 * i, static_cast<uint32_t>(items[i]));
  put32(p + 456, computer);
}

// The offsets must mirror those in write. A field moved in one and not in the other shifts data
// between cabinets without any error.
void sLiveCharaFields::read(const cLiveCharaInfo& info) {
  const uint8_t* p = info.aucData;
  getText(driverName, kTextSize, p);
  getText(teamName, kTextSize, p + 32);
  getText(thirdText, kThirdTextSize, p + 64);
  getText(fourthText, kTextSize, p + 128);
  car.read(p + 160, cCarSpec::kStoredSize);
  driverClass = get16(p + 256);
  issuedStore = get16(p + 258);
  homeArea = p[260];
  storeArea = p[261];
  netWinRun = get16(p + 264);
  storeWinRun = get16(p + 266);
  std::memcpy(recordTail, p + 268, kRecordTailSize);
  bodyType = get16(p + 424);
  frameId = p[426];
  for (int i = 0; i < kItems; ++i) items[i] = static_cast<int32_t>(get32(p + 428 + 4 * i));
  computer = get32(p + 456);
}

namespace network {

void clearLiveRaceInfo(cNetLiveRaceInfo& info) {
  info.slSessionMode = 0;
  info.slModeFlags = 0;
  info.slActorCount = 0;
  info.slStartBase = 0;
  info.slLocalSlot = 0;
  info.slMusic = 0;
  info.ulCourseKey = 0xFFFF00FFu;
  sLiveCharaFields cleared;
  // The cleared drivers go through the writer because their form is not all zeros.
  for (cLiveCharaInfo& c : info.chara) cleared.write(c);
}

void writeLiveRaceInfo(const cNetLiveRaceInfo& info, uint8_t out[kLiveRaceInfoSize]) {
  put32(out, static_cast<uint32_t>(info.slSessionMode));
  put32(out + 4, static_cast<uint32_t>(info.slModeFlags));
  put32(out + 8, static_cast<uint32_t>(info.slActorCount));
  put32(out + 12, static_cast<uint32_t>(info.slStartBase));
  put32(out + 16, static_cast<uint32_t>(info.slLocalSlot));
  put32(out + 20, static_cast<uint32_t>(info.slMusic));
  put32(out + 24, info.ulCourseKey);
  // Seven words fill bytes 0 to 27; the two 460-byte records follow at 28 and 488 and end at 948.
  std::memcpy(out + kLiveCharaOffset, info.chara[0].aucData, cLiveCharaInfo::kSize);
  std::memcpy(out + kLiveCharaOffset + cLiveCharaInfo::kSize, info.chara[1].aucData, cLiveCharaInfo::kSize);
}

bool readLiveRaceInfo(const uint8_t* bytes, size_t size, cNetLiveRaceInfo& info) {
  // The check comes before the first assignment, which is what keeps info unchanged on failure.
  // Bytes beyond 948 are ignored.
  if (bytes == nullptr || size < kLiveRaceInfoSize) return false;
  info.slSessionMode = static_cast<int32_t>(get32(bytes));
  info.slModeFlags = static_cast<int32_t>(get32(bytes + 4));
  info.slActorCount = static_cast<int32_t>(get32(bytes + 8));
  info.slStartBase = static_cast<int32_t>(get32(bytes + 12));
  info.slLocalSlot = static_cast<int32_t>(get32(bytes + 16));
  info.slMusic = static_cast<int32_t>(get32(bytes + 20));
  info.ulCourseKey = get32(bytes + 24);
  std::memcpy(info.chara[0].aucData, bytes + kLiveCharaOffset, cLiveCharaInfo::kSize);
  std::memcpy(info.chara[1].aucData, bytes + kLiveCharaOffset + cLiveCharaInfo::kSize, cLiveCharaInfo::kSize);
  return true;
}

void setLiveCharaInfo(cLiveCharaInfo& info, const cActor* actor) {
  if (actor == nullptr) return;
  sLiveCharaFields f;
  cCharacter* character = actor->pCharacter;
  // An actor without a character still overwrites the record with the cleared form, whereas a null
  // actor leaves it as it was.
  if (character == nullptr) {
    f.write(info);
    return;
  }
  if (const cCarSpec* car = character->getCurrentCar()) f.car = *car;
  // The kind and the class must both agree. A character whose kind does not match its class ends
  // in the last branch, as an unknown kind does.
  const auto* player = character->slKind == cCharacter::kKIND_PLAYER ? dynamic_cast<const cPlayer*>(character) : nullptr;
  const auto* rival = character->slKind == cRival::kKIND_RIVAL ? dynamic_cast<const cRival*>(character) : nullptr;
  if (player != nullptr) {
    const cPlayerData& d = player->playerData;
    putText(f.driverName, sizeof f.driverName, d.driverName, 30);
    putText(f.teamName, sizeof f.teamName, d.teamName, 30);
    putText(f.thirdText, sizeof f.thirdText, d.storeName, 62);
    putText(f.fourthText, sizeof f.fourthText, d.battleComment, 30);
    const int32_t cls = d.driverClass.classIndex;
    // A class outside 1 to 16 is sent as 0, so 17 does not reach the other cabinet as a class.
    f.driverClass = static_cast<uint16_t>(cls >= 1 && cls <= 16 ? cls : 0);
    f.issuedStore = static_cast<uint16_t>(d.issuedStore);
    f.homeArea = d.homeAreaID;
    f.storeArea = d.storeAreaID;
    f.netWinRun = d.netBattle.curStreak;
    f.storeWinRun = d.storeBattle.curStreak;
    playerimage::writeTail(d.teamSticker, f.recordTail);
    f.bodyType = d.avatar.bodyType;
    f.frameId = d.avatar.frameId;
    for (int i = 0; i < sLiveCharaFields::kItems; ++i) f.items[i] = d.avatar.catalogue.items[i];
    f.computer = 0;
  } else if (rival != nullptr) {
    // A rival's driver class, win runs, body type and items stay 0 and the fourth text stays
    // empty, from the initial values of f.
    putText(f.driverName, sizeof f.driverName, rival->getName(), 30);
    putText(f.teamName, sizeof f.teamName, rival->getTeamName(), 30);
    putText(f.thirdText, sizeof f.thirdText, kGameTitle, 62);
    f.issuedStore = 0xFFFF;
    f.homeArea = rival->getRivalData().uHomeArea;
    f.storeArea = 255;
    // The record's tail is left as the caller's record had it.
    std::memcpy(f.recordTail, info.aucData + 268, sizeof f.recordTail);
    f.frameId = 255;
    f.computer = 1;
  } else {
    // The car was copied before the kind was known, so it has to be cleared again here.
    f.car.clear();
  }
  // write zeroes info before filling it, so anything kept from the old record must already be in f
  // by now.
  f.write(info);
}

}  // namespace network
