// The player data manager's translation between the card record and the player's record, its
// entry checks and the version conversions.
#include <algorithm>
#include <cstring>

#include "game/playerdata/CardIF.h"
#include "game/playerdata/CourseDB.h"
#include "game/playerdata/PlayerDataManager.h"
#include "game/playerdata/PlayerDataManager_local.h"
#include "game/playerdata/PlayerServices.h"
#include "game/playerdata/PrefNameDB.h"

using namespace manager_local;

namespace {

constexpr uint32_t kLowDrvFlags = 0xFFFF;
constexpr uint32_t kConfigFlagsMask = 0xFFFFFF;
constexpr uint32_t kClassNibble = 15;
// The bit initUserTeamSticker sets on each car while the team has a sticker.
constexpr uint16_t kCardCarStickerBit = 0x0008;

// The signed cast comes before the clamp, so a stored 0xFFFFFFFF counts as -1 and gives 0, not the
// maximum.
int32_t clampDrvPoint(uint32_t stored) {
  return std::clamp(static_cast<int32_t>(stored), 0, cPlayerData::kDrvPointMax);
}

// Keeps a value within four bits, so that two can be packed into one byte without running into
// each other: -2 gives 0, 20 gives 15.
uint32_t nibble(int32_t value) { return static_cast<uint32_t>(std::clamp<int32_t>(value, 0, kClassNibble)); }

}  // namespace

// Reading and writing both use this count, so words past it are neither taken from the card nor
// changed on it. Without a course database it is 0 and the card keeps its rival words.
int32_t cPlayerDataManager::rivalWordCount() {
  const cCourseDB* courses = cCourseDB::_pInstance;
  const int32_t n = courses != nullptr ? courses->slCourseCountPositive : 0;
  return std::clamp(n, 0, std::min(cCardRecord::kRivalWords, cRivalBattleStatus::kCourses));
}

// ---- Card to player ----

void cPlayerDataManager::applyCardDataBasicOnly(cPlayerData* data) {
  cPlayerData* d = target(data);
  if (d == nullptr) return;
  const cCardRecord c = card();
  // The card's own value, also one past the table: its name is looked up capped at the unknown
  // area, and the card is written back with what it held.
  d->homeAreaID = static_cast<uint8_t>(c.get(kCF_BASIC_HOME_AREA_ID) & 0xFF);
  char name[cPlayerData::kNameSize];
  c.getText(kCF_BASIC_DRIVER_NAME, name, sizeof name);
  d->setDriverName(name);
  d->userID = static_cast<int32_t>(c.get(kCF_BASIC_USER_ID));
  // Two values in one field, the state in the low four bits and the counter above them: 0x35 gives
  // state 5 and counter 3. syncCardData packs them the same way.
  const uint32_t params = c.get(kCF_BASIC_CLASS_PARAMS);
  d->driverClass.classIndex = static_cast<int32_t>(c.get(kCF_BASIC_CLASS));
  d->driverClass.state = static_cast<int32_t>(params & 0x0F);
  d->driverClass.counter = static_cast<int32_t>(params >> 4);
  d->driverClass.points = static_cast<int32_t>(c.get(kCF_BASIC_CLASS_POINT));
  // Replaces the whole flag word, so bits above the low 16 that were set in memory are lost here.
  d->drvFlags = c.get(kCF_BASIC_DRV_FLAGS) & kLowDrvFlags;
  d->drvPoint = clampDrvPoint(c.get(kCF_BASIC_DRV_POINT));
  d->totalRace = c.get(kCF_BASIC_TOTAL_RACE);
}

// Not confined to the given record: with serverData as the target, the avatar items still go to
// player and the session's options are still replaced by the card's.
void cPlayerDataManager::applyCardDataBasic(cPlayerData* data) {
  cPlayerData* d = target(data);
  if (d == nullptr) return;
  applyCardDataBasicOnly(d);
  const cCardRecord c = card();
  d->firstCardID = static_cast<int32_t>(c.get(kCF_BASIC_FIRST_CARD_ID));
  // The avatar shown is the local player's, whichever record the card goes into.
  if (player != nullptr) {
    // The catalogue is filled first because rebuildAvatar takes its items from there.
    for (int32_t k = 0; k < cCardRecord::kAvatarItems; ++k) player->avatar.catalogue.items[k] = c.getAvatarItem(k);
    rebuildAvatar(*player, static_cast<int32_t>(c.get(kCF_BASIC_AVATAR_TYPE)), 0);
  }
  d->avatarPoint = static_cast<uint16_t>(c.get(kCF_BASIC_AVATAR_POINT));
  setOptionWord(c.get(kCF_BASIC_CONFIG_FLAGS));
}

// Adds the card's cars to the garage as it stands; nothing here empties it first. A slot that
// getCar cannot read is skipped.
void cPlayerDataManager::applyCardCars(cPlayerData& d) {
  cCardRecord c = card();
  for (int32_t s = 0; s < c.getCarCount(); ++s) {
    cCarSpec car;
    if (!c.getCar(s, car)) continue;
    car.OptionFlags = static_cast<uint16_t>(car.OptionFlags & ~kCardCarStickerBit);
    // The cleared sticker bit goes back into the card image too, so card and garage agree until
    // initUserTeamSticker decides about it again.
    c.setCar(s, car);
    d.garage.add(&car, false);
  }
  const int32_t last = d.garage.count - 1;
  // Limits the card's choice to the cars present: 5 with three cars becomes 2. An empty garage
  // gives -1, which writeGarage does not write because it stops at an empty garage.
  d.garage.current = static_cast<int16_t>(std::min(static_cast<int32_t>(c.get(kCF_BASIC_CURRENT_CAR)), last));
}

// Reads the header through applyCardDataBasic, then the progress and the cars, so the card's body
// has to be in the image as well. Section times and the parts stock are left to applyCardDataEx.
void cPlayerDataManager::applyCardData(cPlayerData* data) {
  cPlayerData* d = target(data);
  if (d == nullptr) return;
  applyCardDataBasic(d);
  const cCardRecord c = card();
  d->storyFlag = c.get(kCF_PROGR_STORY_FLAG);
  // Capped before it is narrowed: a damaged 40000 would otherwise turn negative in 16 bits. The
  // counter below is capped for the same reason, since 256 would become 0 in its single byte.
  d->storyRounds = static_cast<int16_t>(std::min<uint32_t>(c.get(kCF_PROGR_STORY_ROUNDS), 99));
  d->rivalChallengeCtr = static_cast<uint8_t>(std::min<uint32_t>(c.get(kCF_PROGR_RIVAL_CHALLENGE_CTR), 99));
  d->rivalStatus.ulConqueredMask = c.get(kCF_PROGR_CONQ_COURSES);
  for (int32_t i = 0; i < rivalWordCount(); ++i) d->rivalStatus.aulStatus[i] = c.get(kCF_PROGR_CONQ_RIVALS, i);
  for (int32_t slot = 0; slot < cCardRecord::kRecordSlots; ++slot) c.getTimeAttack(slot, d->taRecords[slot]);
  c.getBattle(cCardRecord::kBATTLE_NET, d->netBattle);
  c.getBattle(cCardRecord::kBATTLE_STORE, d->storeBattle);
  d->garage.carsBought = static_cast<uint16_t>(c.get(kCF_BASIC_TOTAL_BOUGHT));
  d->shopExecDisparity = static_cast<uint8_t>(c.get(kCF_PROGR_SHOP_EXEC_DISPARITY));
  d->prevShopExecMode = static_cast<uint8_t>(c.get(kCF_PROGR_PREV_SHOP_EXEC_MODE));
  applyCardCars(*d);
}

// Completes the same taRecords entries that applyCardData fills, so a whole record needs both
// calls. Nothing else of the record is touched apart from the parts stock.
void cPlayerDataManager::applyCardDataEx(cPlayerData* data) {
  cPlayerData* d = target(data);
  if (d == nullptr) return;
  const cCardRecord c = card();
  for (int32_t slot = 0; slot < cCardRecord::kRecordSlots; ++slot) c.getTimeAttackSections(slot, d->taRecords[slot]);
  for (int32_t i = 0; i < 2; ++i)
    d->garage.stockBounds[i] = static_cast<uint8_t>(c.get(kCF_EXTRA_PARTS_STOCKER_POS, i));
  for (int32_t i = 0; i < cCardRecord::kStockIds; ++i) {
    d->garage.stockIds[i] = static_cast<uint16_t>(c.get(kCF_EXTRA_PARTS_STOCKER, i));
  }
}

void cPlayerDataManager::applyCardDataSucceed() {
  if (player == nullptr) return;
  applyCardDataBasic(player);
  // Must follow applyCardDataBasic, which has just loaded the card's option word; in the other
  // order the old options would come back.
  resetOptionWord();
  player->garage.carsBought = static_cast<uint16_t>(card().get(kCF_BASIC_TOTAL_BOUGHT));
  applyCardCars(*player);
  // The predecessor card's owned avatar items come over with their count.
  cCardRecord p = plevo();
  const uint8_t* flags = p.bytes(kCF_PLEVO_OWNED_ITEM_FLAGS);
  // Without the flags the cars and basic data already taken over stay, and the owned items are
  // left as they were.
  if (flags == nullptr) return;
  int32_t owned = 0;
  // Each byte that is not zero counts as one owned item whatever its value: 1, 0, 3 gives 2. The
  // count is kept in the predecessor image and in the player's record.
  for (int32_t i = 0; i < cCardRecord::kOwnedItemFlags; ++i) owned += flags[i] != 0 ? 1 : 0;
  p.set(kCF_PLEVO_OWNED_ITEM_COUNT, static_cast<uint32_t>(owned));
  player->avatar.ownedCount = owned;
  // The shorter of the two arrays limits the copy, so neither is overrun if one size changes.
  std::memcpy(player->avatar.ownedItems, flags,
              std::min<size_t>(sizeof player->avatar.ownedItems, cCardRecord::kOwnedItemFlags));
}

// Kept apart from applyCardDataBasic, which takes the first card's id but leaves the previous one
// alone.
void cPlayerDataManager::applyPrevCardID(cPlayerData* data) {
  if (cPlayerData* d = target(data)) d->prevCardID = static_cast<int32_t>(card().get(kCF_BASIC_PREV_CARD_ID));
}

// ---- Player to card ----

void cPlayerDataManager::writeGarage(cPlayerData& p) {
  const int32_t count = std::min<int32_t>(p.garage.count, cGarage::kCarMax);
  // An empty garage writes nothing, so the card keeps its cars, its count and its bought total.
  if (count <= 0) return;
  cCardRecord c = card();
  c.set(kCF_BASIC_TOTAL_BOUGHT, p.garage.carsBought);
  c.set(kCF_BASIC_NUM_CARS, static_cast<uint32_t>(count));
  for (int32_t s = 0; s < count; ++s) c.setCar(s, p.garage.cars[s]);
  // Corrected in the player's record too, so both sides name the same car: -1 becomes 0, and 7
  // with three cars becomes 2.
  p.garage.current = static_cast<int16_t>(std::clamp<int32_t>(p.garage.current, 0, count - 1));
  c.set(kCF_BASIC_CURRENT_CAR, static_cast<uint32_t>(p.garage.current));
}

void cPlayerDataManager::syncCardGarageData() {
  if (player != nullptr) writeGarage(*player);
}

// First compares the record with the card to raise printFlags, then writes it over the card. The
// comparisons have to come first, because after the writes no difference would be left to find. It
// changes only the image in memory; writeCardData puts it on the card. The record changes as well:
// rounds, current car and issuing store may be corrected.
void cPlayerDataManager::syncCardData(uint32_t flags) {
  if (player == nullptr) return;
  cPlayerData& p = *player;
  cCardRecord c = card();

  // What changed on the face since the card was read.
  if (p.homeAreaID != (c.get(kCF_BASIC_HOME_AREA_ID) & 0xFF)) printFlags |= kPRINT_HOME_AREA;
  if (static_cast<uint32_t>(p.driverClass.classIndex) != c.get(kCF_BASIC_CLASS)) printFlags |= kPRINT_CLASS;
  // Only the low 16 bits are compared, so 0x1003F in memory and 0x003F on the card count as the
  // same.
  if ((p.rivalStatus.ulConqueredMask & 0xFFFF) != c.get(kCF_PROGR_CONQ_COURSES)) printFlags |= kPRINT_OCCUPIED;
  // Brought into range before the comparison, so that the value compared is the value written
  // further down.
  p.storyRounds = static_cast<int16_t>(std::clamp<int32_t>(p.storyRounds, 0, cPlayerData::kStoryRoundsMax));
  // The rounds raise the occupied bit too, since fillCardFace hands them to setOccupiedFlag along
  // with the courses.
  if (static_cast<uint32_t>(p.storyRounds) != c.get(kCF_PROGR_STORY_ROUNDS))
    printFlags |= kPRINT_OCCUPIED | kPRINT_LAPS;
  // The card was issued without a login and the cabinet is logged in now, so there is a store to
  // print. This reads the old store value, which the end of this method replaces.
  if (c.get(kCF_BASIC_ISSUED_STORE) == cCardRecord::kStoreNotLoggedIn && player_services::isLoggedIn()) {
    printFlags |= kPRINT_ISSUER;
  }
  bool avatarChanged = p.avatar.changed != 0;
  for (int32_t k = 0; k < cCardRecord::kAvatarItems; ++k) {
    // Only the low 12 bits of an item are compared: 0x1018 matches a stored 0x018 and asks for no
    // new print.
    avatarChanged = avatarChanged || (p.avatar.catalogue.items[k] & 0xFFF) != c.getAvatarItem(k);
  }
  if (avatarChanged) printFlags |= kPRINT_AVATAR;

  // The same flag bit also forces the issuing store to be written at the end.
  if ((flags & 0x02) != 0) c.setVersion(cCardRecord::kVERSION_CURRENT);

  c.set(kCF_BASIC_HOME_AREA_ID, p.homeAreaID);
  c.set(kCF_BASIC_USER_ID, static_cast<uint32_t>(p.userID));
  c.set(kCF_BASIC_CLASS, static_cast<uint32_t>(p.driverClass.classIndex));
  c.set(kCF_BASIC_FIRST_CARD_ID, static_cast<uint32_t>(p.firstCardID));
  const uint32_t oldFlags = c.get(kCF_BASIC_DRV_FLAGS);
  // The region and owned-by-card bits survive from the card even when the record lacks them. The
  // card's other old bits give way to the record's, which is why the old word is read before the
  // write.
  c.set(kCF_BASIC_DRV_FLAGS,
        (oldFlags & cCardRecord::kDrvFlagRegion) | p.drvFlags | (oldFlags & cCardRecord::kDrvFlagOwnedByCard));
  c.set(kCF_BASIC_DRV_POINT, static_cast<uint32_t>(p.drvPoint));
  c.setCapped(kCF_BASIC_TOTAL_RACE, p.totalRace);
  c.setText(kCF_BASIC_DRIVER_NAME, p.driverName);
  // Negative points are raised to 0 first, because the cast would turn -1 into 4294967295 and the
  // cap would then store a very high score.
  c.setCapped(kCF_BASIC_CLASS_POINT, static_cast<uint32_t>(std::max(p.driverClass.points, 0)));
  // Each part is held to 0 to 15 before packing: counter 20 with state 5 gives 0xF5.
  c.set(kCF_BASIC_CLASS_PARAMS, nibble(p.driverClass.counter) << 4 | nibble(p.driverClass.state));
  for (int32_t k = 0; k < cCardRecord::kAvatarItems; ++k) c.setAvatarItem(k, p.avatar.catalogue.items[k]);
  c.set(kCF_BASIC_AVATAR_POINT, p.avatarPoint);
  c.set(kCF_BASIC_AVATAR_TYPE, p.avatar.bodyType);
  // Builds the avatar from the items just written, keeping its frame, so that a later print shows
  // what the card now holds.
  rebuildAvatar(p, p.avatar.bodyType, p.avatar.frameId);
  c.set(kCF_BASIC_TEAM_ID, static_cast<uint32_t>(p.teamID));
  c.setText(kCF_BASIC_TEAM_NAME, p.teamName);
  c.set(kCF_BASIC_TEAM_FLAG, p.teamFlag);
  // Three of the four option bytes fit on the card; the highest is cut off and reads back as 0.
  c.set(kCF_BASIC_CONFIG_FLAGS, optionWord() & kConfigFlagsMask);

  c.set(kCF_PROGR_STORY_FLAG, p.storyFlag);
  c.set(kCF_PROGR_STORY_ROUNDS, static_cast<uint32_t>(p.storyRounds));
  c.set(kCF_PROGR_RIVAL_CHALLENGE_CTR, p.rivalChallengeCtr);
  c.set(kCF_PROGR_CONQ_COURSES, p.rivalStatus.ulConqueredMask);
  for (int32_t i = 0; i < rivalWordCount(); ++i) c.set(kCF_PROGR_CONQ_RIVALS, p.rivalStatus.aulStatus[i], i);
  for (int32_t slot = 0; slot < cCardRecord::kRecordSlots; ++slot) c.setTimeAttack(slot, p.taRecords[slot]);

  c.setBattle(cCardRecord::kBATTLE_NET, p.netBattle);
  c.setBattle(cCardRecord::kBATTLE_STORE, p.storeBattle);

  // Comes after the header and progress, and may correct the record's current car.
  writeGarage(p);

  c.set(kCF_PROGR_SHOP_EXEC_DISPARITY, p.shopExecDisparity);
  c.set(kCF_PROGR_PREV_SHOP_EXEC_MODE, p.prevShopExecMode);
  for (int32_t i = 0; i < 2; ++i) c.set(kCF_EXTRA_PARTS_STOCKER_POS, p.garage.stockBounds[i], i);
  for (int32_t i = 0; i < cCardRecord::kStockIds; ++i) c.set(kCF_EXTRA_PARTS_STOCKER, p.garage.stockIds[i], i);

  // The issuing store is written for a card being issued, on request, and for a card issued
  // while the cabinet was not logged in or without a store name.
  const bool issue = cardState() == cCardIF::kCARD_NEW || (flags & 0x02) != 0 ||
                     c.get(kCF_BASIC_ISSUED_STORE) == cCardRecord::kStoreNotLoggedIn ||
                     c.isTextEmpty(kCF_BASIC_ISSUED_STORE_NAME);
  // Everything above is already written by now; a card with a known store and name keeps its
  // issuer.
  if (!issue) return;
  c.set(kCF_BASIC_ISSUED_STORE, static_cast<uint32_t>(p.issuedStore));
  // Only the low 16 bits decide, whatever stands above them. The cabinet's place id then replaces
  // the mark in the record and on the card, overwriting the value written just before.
  if ((static_cast<uint32_t>(p.issuedStore) & 0xFFFF) == cCardRecord::kStoreNotLoggedIn) {
    p.issuedStore = static_cast<int32_t>(player_services::placeId());
    c.set(kCF_BASIC_ISSUED_STORE, static_cast<uint32_t>(p.issuedStore));
  }
  c.setText(kCF_BASIC_ISSUED_STORE_NAME, p.storeName[0] != '\0' ? p.storeName : player_services::storeName());
}

// ---- Checks ----

int32_t cPlayerDataManager::checkCardData() {
  const int32_t state = cardState();
  if (state == cCardIF::kCARD_REISSUED) return kCHECK_INTERIM;
  if (state == cCardIF::kCARD_NEW) return kCHECK_NEW;
  if (state == cCardIF::kCARD_USED_UP) return kCHECK_USED_UP;
  const cCardRecord c = card();
  const uint16_t version = c.getVersion();
  if (version == cCardRecord::kVERSION_PREVIOUS) return kCHECK_PREVIOUS_VERSION;
  if (version != cCardRecord::kVERSION_CURRENT) return kCHECK_NOT_OURS;
  if (state == cCardIF::kCARD_UNFINISHED) return kCHECK_UNFINISHED;
  const bool regionBit = (c.get(kCF_BASIC_DRV_FLAGS) & cCardRecord::kDrvFlagRegion) != 0;
  // The bit has to agree both ways: a card with it outside the region is turned away just like a
  // card without it inside.
  if (regionBit != player_services::isCardRegion()) return kCHECK_REGION;
  const int32_t left = leftPrints();
  if (c.isOffline()) return left <= 0 ? kCHECK_OFFLINE_NO_PRINTS : kCHECK_OFFLINE;
  // Reached only by online cards, so an offline card leaves the player's ids unchanged.
  if (player != nullptr) {
    player->userID = static_cast<int32_t>(c.get(kCF_BASIC_USER_ID));
    player->cardID = insertedCardID();
  }
  // The lack of prints is reported only when fully online; otherwise such a card still gives
  // kCHECK_ONLINE.
  if (player_services::isFullyOnline() && left <= 0) return kCHECK_ONLINE_NO_PRINTS;
  return kCHECK_ONLINE;
}

// Returns 1 when a new card was set up and 0, with nothing changed, for any other state. Being the
// player's first card, it gives its id to firstCardID too.
int32_t cPlayerDataManager::checkIssuedCard() {
  if (cardState() != cCardIF::kCARD_NEW) return 0;
  card().setupNewRecord();
  if (player != nullptr) {
    player->cardID = insertedCardID();
    player->firstCardID = player->cardID;
    // An assignment, so other driver flags are dropped; outside the region the flags stay as they
    // were.
    if (player_services::isCardRegion()) player->drvFlags = cCardRecord::kDrvFlagRegion;
  }
  return 1;
}

// Like checkIssuedCard, but for a reissued card: firstCardID is left alone, so the record still
// points to the card the player began with.
int32_t cPlayerDataManager::checkInterimCard() {
  if (cardState() != cCardIF::kCARD_REISSUED) return 0;
  card().setupNewRecord();
  if (player != nullptr) {
    player->cardID = insertedCardID();
    if (player_services::isCardRegion()) player->drvFlags = cCardRecord::kDrvFlagRegion;
  }
  return 1;
}

// ---- Versions ----

void cPlayerDataManager::convertOfflineToOnlineCard() {
  if (player == nullptr) return;
  // The record's user id is put on the card, so it has to be known before this is called.
  card().convertOfflineToOnline(player->userID, player_services::placeId(), player_services::storeName());
}

bool cPlayerDataManager::updateCardVersion() {
  cCardRecord c = card();
  switch (c.getVersion()) {
    case cCardRecord::kVERSION_PREVIOUS: {
      const bool regionSet = c.convertFrom5200(player_services::isCardRegion());
      if (player != nullptr) {
        // The player's record is cleared along with the card; otherwise the next syncCardData
        // would write the old battle results and car counts back over the converted record.
        player->netBattle.clear();
        player->storeBattle.clear();
        for (int32_t s = 0; s < player->garage.count && s < cGarage::kCarMax; ++s) {
          cCarSpec& car = player->garage.cars[s];
          car.uBtlCount = 0;
          car.uBtlWin = 0;
          car.nRunCount = 0;
        }
        player->powerOffCount = 0;
        player->netCutCount = 0;
        player->cheatPenalty = 0;
        if (regionSet) player->drvFlags |= cCardRecord::kDrvFlagRegion;
      }
      // The counters are held by the card interface and not in the card image, so converting the
      // image does not reach them.
      if (cCardIF* cardIF = Card()) {
        cardIF->clearCheatCounter0();
        cardIF->clearCheatCounter1();
        cardIF->clearCheatCounter2();
      }
      break;
    }
    case cCardRecord::kVERSION_PREDECESSOR:
      // Draws on the predecessor image, so its header and body must both have been read before.
      // The inserted card's id goes in as well.
      c.convertFrom4109(plevo(), player_services::placeId(), player_services::storeName(),
                        player_services::isCardRegion(), insertedCardID());
      // With the word at 0, the next updateServerData with the card reports 0 for both counters.
      if (cCardIF* cardIF = Card()) cardIF->setPenaltyWord(0);
      break;
    default:
      return false;
  }
  // Shared by both conversions and done last; an unknown version has already returned false with
  // the image unchanged. From here on checkCardData accepts the version.
  c.setVersion(cCardRecord::kVERSION_CURRENT);
  return true;
}
