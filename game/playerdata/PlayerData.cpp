// The player record: its defaults, its copies and its answers as the player's record.
#include "game/playerdata/PlayerData.h"

#include <algorithm>
#include <cstring>

#include "game/app/GameSession.h"
#include "game/playerdata/PlayerDataManager.h"
#include "game/playerdata/PlayerServices.h"

namespace {

// "ＰＬＡＹＥＲ" in Shift-JIS, full width.
constexpr char kDefaultDriverName[] = "\x82\x6F\x82\x6B\x82\x60\x82\x78\x82\x64\x82\x71";

// The avatar's plain values; its textures and print image are not values of the record.
void copyAvatarValues(cAvatarData& dst, const cAvatarData& src) {
  // Copied one by one because a plain assignment of the struct would also copy the image pointers,
  // and two records would then own the same images.
  dst.bodyType = src.bodyType;
  dst.frameId = src.frameId;
  dst.built = src.built;
  dst.catalogue = src.catalogue;
  std::memcpy(dst.ownedItems, src.ownedItems, sizeof dst.ownedItems);
  dst.ownedCount = src.ownedCount;
  dst.wonItem = src.wonItem;
  std::memcpy(dst.slotState, src.slotState, sizeof dst.slotState);
  dst.slotStateValue = src.slotStateValue;
  std::memcpy(dst.frameCollection, src.frameCollection, sizeof dst.frameCollection);
  dst.changed = src.changed;
  dst.framedBuilt = src.framedBuilt;
}

// The avatar as a fresh record has it: no items, no frame, nothing built.
void clearAvatarValues(cAvatarData& avatar) {
  avatar.bodyType = 0;
  // 255 stands for no frame, and -1 in wonItem below for no item won; 0 would be a valid value for
  // either.
  avatar.frameId = 255;
  avatar.built = 0;
  avatar.catalogue = AVATAR_CATALOGUE{};
  std::memset(avatar.ownedItems, 0, sizeof avatar.ownedItems);
  avatar.ownedCount = 0;
  avatar.wonItem = -1;
  std::memset(avatar.slotState, 0, sizeof avatar.slotState);
  avatar.slotStateValue = 0;
  std::memset(avatar.frameCollection, 0, sizeof avatar.frameCollection);
  avatar.changed = 0;
  avatar.framedBuilt = 0;
}

}  // namespace

void copyTextField(char* field, int32_t size, const char* text) {
  if (field == nullptr || size <= 0) return;
  // Cleared before the null test, so a null text gives an empty field. The text must not lie
  // inside the field, since it would be wiped before it is copied.
  std::memset(field, 0, static_cast<size_t>(size));
  if (text == nullptr) return;
  // One byte is kept for the NUL: a 32-byte field takes 31 bytes of text. The limit counts bytes,
  // so full-width Shift-JIS names at two bytes each fit up to 15 characters.
  const size_t n = strnlen(text, static_cast<size_t>(size - 1));
  std::memcpy(field, text, n);
}

void cNetBattleWinRate::clear() { std::memset(counters, 0, sizeof counters); }

// Many members have no initialiser of their own and get their first value in init. Being called
// from the constructor, it is this class's init that runs, even if a derived class overrides it.
cPlayerData::cPlayerData() { init(); }

// Images handed over by moveAvatarImages are no longer pointed to here, so they are not released a
// second time.
cPlayerData::~cPlayerData() { avatar.destroy(); }

// Also used to reset a record already in use, so each group is cleared explicitly. A new member
// needs a line here, or it keeps the previous player's value.
void cPlayerData::init() {
  userID = -1;
  cardID = 0;
  prevCardID = 0;
  // The cabinet's area serves as both home and store area until a player's own data replaces it.
  const int32_t area = player_services::areaCode();
  homeAreaID = static_cast<uint8_t>(area);
  storeAreaID = static_cast<uint8_t>(area);
  teamID = -1;
  std::memset(teamLeaderName, 0, sizeof teamLeaderName);
  firstCardID = -1;
  issuedStore = static_cast<int32_t>(player_services::placeId());
  powerOffCount = 0;
  netCutCount = 0;
  recoverCount = 0;
  cheatPenalty = 0;
  setDriverName(kDefaultDriverName);
  setTeamName("");
  setStoreName(player_services::storeName());
  copyTextField(battleComment, kNameSize, "");
  drvFlags = 0;
  teamFlag = 0;
  totalRace = 0;
  param150 = 150;
  drvPoint = 0;
  shopExecDisparity = 2;
  prevShopExecMode = 255;
  avatarPoint = 0;
  driverClass = cDriverClass();
  // The images are released before the plain values are cleared, so that none are left behind when
  // a used record is reset.
  avatar.destroy();
  clearAvatarValues(avatar);
  teamSticker.clear();
  netBattle.clear();
  storeBattle.clear();
  eventBattle.clear();
  storyFlag = 0;
  storyRounds = 0;
  rivalChallengeCtr = 0;
  // A record's flags and extra words keep what they held: only the car and the times reset.
  for (sTimeAttackRecord& r : taRecords) r.reset();
  rivalStatus.init(true);
  garage.init();
  eventProgress.init();
  lastEvent = sPlayerLastEvent();
  winRate.clear();
  eventRecord = sPlayerEventRecord();
}

// Spans are combined as bits: kSPAN_HEAD | kSPAN_GARAGE is 0x09 and copies those two groups only.
// A member added to the record has to be added to one of the groups, or copies will miss it.
void cPlayerData::copySpans(const cPlayerData& src, uint32_t spans, bool withWinRate) {
  if (&src == this) return;
  if ((spans & kSPAN_HEAD) != 0) {
    userID = src.userID;
    cardID = src.cardID;
    prevCardID = src.prevCardID;
    homeAreaID = src.homeAreaID;
    storeAreaID = src.storeAreaID;
    teamID = src.teamID;
    firstCardID = src.firstCardID;
    issuedStore = src.issuedStore;
    powerOffCount = src.powerOffCount;
    netCutCount = src.netCutCount;
    recoverCount = src.recoverCount;
    cheatPenalty = src.cheatPenalty;
    std::memcpy(driverName, src.driverName, sizeof driverName);
    std::memcpy(teamName, src.teamName, sizeof teamName);
    std::memcpy(teamLeaderName, src.teamLeaderName, sizeof teamLeaderName);
    std::memcpy(storeName, src.storeName, sizeof storeName);
    std::memcpy(battleComment, src.battleComment, sizeof battleComment);
    drvFlags = src.drvFlags;
    teamFlag = src.teamFlag;
    totalRace = src.totalRace;
    param150 = src.param150;
    drvPoint = src.drvPoint;
    shopExecDisparity = src.shopExecDisparity;
    prevShopExecMode = src.prevShopExecMode;
    avatarPoint = src.avatarPoint;
    // Travels with the head group, not with kSPAN_EVENT, which covers only the progress and the
    // last event.
    eventRecord = src.eventRecord;
    driverClass = src.driverClass;
    copyAvatarValues(avatar, src.avatar);
    teamSticker = src.teamSticker;  // the description only: the texture stays this record's
  }
  if ((spans & kSPAN_BATTLES) != 0) {
    netBattle = src.netBattle;
    storeBattle = src.storeBattle;
    eventBattle = src.eventBattle;
  }
  if ((spans & kSPAN_STORY) != 0) {
    storyFlag = src.storyFlag;
    storyRounds = src.storyRounds;
    rivalChallengeCtr = src.rivalChallengeCtr;
    std::copy(std::begin(src.taRecords), std::end(src.taRecords), std::begin(taRecords));
    rivalStatus = src.rivalStatus;
  }
  if ((spans & kSPAN_GARAGE) != 0) garage = src.garage;
  if ((spans & kSPAN_EVENT) != 0) {
    eventProgress = src.eventProgress;
    lastEvent = src.lastEvent;
  }
  // Not part of kSPAN_ALL, so a full copy has to ask for it separately, as copyFrom does.
  if (withWinRate) std::memcpy(winRate.counters, src.winRate.counters, sizeof winRate.counters);
}

void cPlayerData::copyFrom(const iPlayerRecord& other) {
  // The cast gives null for a record of another kind, and this record then stays unchanged.
  const auto* src = dynamic_cast<const cPlayerData*>(&other);
  if (src != nullptr) copySpans(*src, kSPAN_ALL, true);
}

void cPlayerData::moveAvatarImages(cPlayerData& src) {
  // Without this test a move onto itself would release the images and then clear the pointers.
  if (&src == this) return;
  avatar.destroy();
  avatar.pTexture = src.avatar.pTexture;
  avatar.pFramedTexture = src.avatar.pFramedTexture;
  avatar.pPrintImage = src.avatar.pPrintImage;
  // The built marks move with the images and are cleared in src, so src does not claim images it
  // has given away.
  avatar.built = src.avatar.built;
  avatar.framedBuilt = src.avatar.framedBuilt;
  src.avatar.pTexture = nullptr;
  src.avatar.pFramedTexture = nullptr;
  src.avatar.pPrintImage = nullptr;
  // src keeps its other avatar values, such as items and frame; only the images and their marks
  // leave it.
  src.avatar.built = 0;
  src.avatar.framedBuilt = 0;
}

void cPlayerData::setDriverName(const char* text) { copyTextField(driverName, kNameSize, text); }
void cPlayerData::setTeamName(const char* text) { copyTextField(teamName, kNameSize, text); }
void cPlayerData::setStoreName(const char* text) { copyTextField(storeName, kStoreNameSize, text); }

cCarSpec* cPlayerData::getGarageCurrentCar() {
  const int32_t current = garage.current;
  // The slot must lie within both the array and the cars held: with two cars, slots 0 and 1 are
  // valid and current = 2 gives null. The pointer leads into this record's garage and is not a
  // copy.
  if (current < 0 || current >= cGarage::kCarMax || current >= garage.count) return nullptr;
  return &garage.cars[current];
}

// The cast only lets the const version share the slot check; nothing is modified, and the result
// is const again.
const cCarSpec* cPlayerData::getCurrentCar() const { return const_cast<cPlayerData*>(this)->getGarageCurrentCar(); }

uint16_t cPlayerData::getCurrentCarId() const {
  const cCarSpec* car = getCurrentCar();
  // With no valid current slot callers get the empty car ID, so they need no null test.
  return car != nullptr ? car->nCarID : cCarSpec::kEmptyCarID;
}

void cPlayerData::syncCardGarageData() {
  const cGameSession* session = cGameSession::_pInstance;
  cPlayerDataManager* manager = session != nullptr ? session->pPlayerDataManager : nullptr;
  // Opponents' records and the manager's second copy also have this method; the comparison keeps
  // them from setting off a write of the card image.
  if (manager != nullptr && manager->player == this) manager->syncCardGarageData();
}
