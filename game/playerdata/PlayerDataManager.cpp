// The player data manager's housekeeping, its card and print jobs and its player database jobs.
#include "game/playerdata/PlayerDataManager.h"

#include <cstring>

#include "game/app/GameDB.h"
#include "game/app/GameSession.h"
#include "game/playerdata/CardIF.h"
#include "game/playerdata/Player.h"
#include "game/playerdata/PlayerDB.h"
#include "game/playerdata/PlayerDataManager_local.h"
#include "game/playerdata/PlayerServices.h"
#include "game/playerdata/PrefNameDB.h"
#include "game/util/JobDesc.h"

namespace manager_local {

cPlayer* sessionPlayer() {
  const cGameSession* session = cGameSession::_pInstance;
  return session != nullptr ? session->pPlayer : nullptr;
}

// Packs the first four config bytes with the lowest first, so {0x01, 0x02, 0x03, 0x00} reads as
// 0x00030201. Without a session or a config the word is 0, which syncCardData would then write to
// the card as its options.
uint32_t optionWord() {
  const cGameSession* session = cGameSession::_pInstance;
  if (session == nullptr || session->pGameConfig == nullptr) return 0;
  const uint8_t* b = session->pGameConfig->ucData;
  return static_cast<uint32_t>(b[0]) | static_cast<uint32_t>(b[1]) << 8 | static_cast<uint32_t>(b[2]) << 16 |
         static_cast<uint32_t>(b[3]) << 24;
}

// The inverse of optionWord: byte i takes bits 8*i to 8*i+7. It does nothing without a session or
// a config.
void setOptionWord(uint32_t word) {
  cGameSession* session = cGameSession::_pInstance;
  if (session == nullptr || session->pGameConfig == nullptr) return;
  for (int i = 0; i < 4; ++i) session->pGameConfig->ucData[i] = static_cast<uint8_t>(word >> (8 * i));
}

void resetOptionWord() {
  cGameSession* session = cGameSession::_pInstance;
  if (session != nullptr && session->pGameConfig != nullptr) session->pGameConfig->init();
}

void raiseSessionFlags(uint32_t bits) {
  if (cGameSession* session = cGameSession::_pInstance) session->ulFlags |= bits;
}

void raiseServerUpdateNeeded() {
  if (cGameSession* session = cGameSession::_pInstance) session->ucServerUpdateNeeded = 1;
}

// Without a card interface the word is 0, so both counters below then read as 0 and not as unread.
uint32_t penaltyWord() {
  const cCardIF* card = Card();
  return card != nullptr ? card->getPenaltyWord() : 0;
}

// The two counters lie next to each other in the word, this one in bits 24 to 27 and the next in
// bits 19 to 23. 0x03280000 gives 3 here and 5 for the other. Their highest values are 15 and 31,
// which leaves 255 free as updateServerData's mark for unread.
uint8_t powerOffCountOf(uint32_t penalty) { return static_cast<uint8_t>((penalty >> 24) & 0x0F); }
uint8_t netCutCountOf(uint32_t penalty) { return static_cast<uint8_t>((penalty >> 19) & 0x1F); }

int32_t insertedCardID() {
  cCardIF* card = Card();
  return card != nullptr ? card->getCardID() : -1;
}

int32_t cardState() {
  const cCardIF* card = Card();
  return card != nullptr ? card->_card_state.load() : cCardIF::kCARD_NONE;
}

// Without a card interface this is 0, which checkCardData takes as a card with no prints left.
int32_t leftPrints() {
  cCardIF* card = Card();
  return card != nullptr ? card->getLeftCount() : 0;
}

// Takes the items from the record's own catalogue, so a caller with new items must store them
// there first. setup gets a copy of them, so its input stays the same whatever it does with the
// catalogue. Only the lowest bit of bodyType counts: 3 is handled as 1.
void rebuildAvatar(cPlayerData& data, int32_t bodyType, int32_t frameId) {
  int32_t items[kAVATAR_ITEMS];
  std::memcpy(items, data.avatar.catalogue.items, sizeof items);
  data.avatar.frameId = static_cast<uint8_t>(frameId);
  data.avatar.setup(bodyType & 1, items, frameId, kAVATAR_ITEMS);
}

}  // namespace manager_local

using namespace manager_local;

namespace {

// The item ids of the avatar a player without one of his own is shown with.
constexpr int32_t kNobodysItems[kAVATAR_ITEMS] = {24, 141, 179, 225, 368, 0, 0};
constexpr char kSucceedIssuer[] = " (Data will be printed at the next play.)";
// The expiry count goes on the face when fewer prints than this are left: 3 sets it, 4 does not.
constexpr int32_t kExpiryPrints = 4;
// Lies above the 16 flag bits applyCardDataBasicOnly takes from the card, so reading a card into
// the record drops the request.
constexpr uint32_t kExtraPrintRequest = 1u << 16;

// A player database request without a player database: refused as the network would.
void refuse(cJobDesc* job) {
  if (job == nullptr) return;
  job->slResult = cPlayerDB::kRESULT_REFUSED;
  // The result is set in whatever state the job is, but only an idle job is moved to done; one in
  // another state keeps it.
  if (job->getState() == cJobDesc::kSTATE_IDLE) job->setState(cJobDesc::kSTATE_DONE);
}

cPlayerDB* playerDB() { return cPlayerDB::_pInstance; }

// The face setters take writable texts.
struct FaceText {
  // The setters are handed this buffer, so the object has to be a named local that outlives the
  // call.
  char text[cPlayerData::kStoreNameSize] = {};
  explicit FaceText(const char* source) { copyTextField(text, sizeof text, source); }
};

// The face's issuer is the card's issuing store, when it names one; false when it does not.
bool setIssuerFromCard(cCardIF& cardIF, const cCardRecord& c) {
  // The caller learns from false that nothing was set; printCardVerUp5Exp then picks other print
  // flags, while fillCardFace goes on without an issuer.
  if (c.isTextEmpty(kCF_BASIC_ISSUED_STORE_NAME)) return false;
  char issuer[cPlayerData::kStoreNameSize];
  c.getText(kCF_BASIC_ISSUED_STORE_NAME, issuer, sizeof issuer);
  cardIF.setIssuerName(issuer);
  return true;
}

}  // namespace

// ---- Record and image housekeeping ----

void cPlayerDataManager::initialize() {
  // Resets what the manager itself holds; player and the record it points to are left as they are.
  serverData.init();
  slTempPassword = -1;
  ucTempPasswordFlag = 0;
  ucDBValue = 0;
  for (uint32_t& v : aulDBValue) v = 0;
  cardUpdateStamp = 0;
  serverUpdateStamp = 0;
  printFlags = 0;
  ucEventEntry = 0;
  plevo().clear();
  cCardRecord c = card();
  // Cleared first, so that what setupEmpty puts into the record stays.
  c.clear();
  c.setupEmpty();
}

void cPlayerDataManager::setDifferentVerCardData() { card().setVersion(cCardRecord::kVERSION_INHERITING); }

void cPlayerDataManager::setR8VerCardData() { card().setVersion(cCardRecord::kVERSION_CURRENT); }

void cPlayerDataManager::copyBasicCardDataToPlevo() { plevo().copyHeaderFrom(card()); }

void cPlayerDataManager::copyBasicCardDataFromPlevo() { card().copyHeaderFrom(plevo()); }

// Read back through the signed casts of applyCardDataBasicOnly or getServerData, this value is
// user id -1.
void cPlayerDataManager::setInvalidUserIDCardData() { card().set(kCF_BASIC_USER_ID, 0xFFFFFFFFu); }

bool cPlayerDataManager::isOfflineCard() const { return card().isOffline(); }

// True is the error case: the card's record counts no car at all.
bool cPlayerDataManager::checkSucceedError() const { return card().get(kCF_BASIC_NUM_CARS) == 0; }

bool cPlayerDataManager::checkVerUp5ExpError() const { return card().get(kCF_BASIC_NUM_CARS) == 0; }

// A copy onto player itself is turned away, because releasing the target's pictures first would
// take the player's own.
void cPlayerDataManager::copyPlayerData(cPlayerData* dst) const {
  if (dst == nullptr || player == nullptr || dst == player) return;
  // The copy owns no picture: the manager's record keeps its own, the copy's old ones go.
  dst->avatar.destroy();
  dst->copySpans(*player, cPlayerData::kSPAN_ALL, false);
  // Cleared after the spans are copied, so that marks taken over from the source cannot claim
  // pictures the copy does not own.
  dst->avatar.built = 0;
  dst->avatar.framedBuilt = 0;
}

// The region bit is saved before the spans overwrite drvFlags and put back afterwards with an OR.
// A bit the player had therefore survives, and one that src brings stays set as well. src gives up
// its avatar images, so it is not left unchanged.
void cPlayerDataManager::reloadPlayerData(cPlayerData* src) {
  if (src == nullptr || player == nullptr || src == player) return;
  const uint32_t region = player->drvFlags & cCardRecord::kDrvFlagRegion;
  player->copySpans(*src, cPlayerData::kSPAN_ALL, true);
  player->moveAvatarImages(*src);
  player->drvFlags |= region;
}

void cPlayerDataManager::copyUserNameFromDB() {
  if (player != nullptr) player->setDriverName(serverData.driverName);
}

// The items must be in the catalogue before rebuildAvatar runs, since it reads them from there.
// Body type and frame are both 0.
void cPlayerDataManager::setupNobodysAvatar() {
  if (player == nullptr) return;
  std::memcpy(player->avatar.catalogue.items, kNobodysItems, sizeof kNobodysItems);
  rebuildAvatar(*player, 0, 0);
}

// Works on two records that need not be the same: the sticker is created for the session's player,
// the car flags are set on the manager's player. Creation comes first because the loop asks
// whether a sticker exists.
void cPlayerDataManager::initUserTeamSticker() {
  if (cPlayer* p = sessionPlayer()) p->createUserTeamSticker();
  if (player == nullptr) return;
  const bool noTeam = player->teamID == -1 || player->teamID == 0;
  for (int32_t s = 0; s < player->garage.count && s < cGarage::kCarMax; ++s) {
    uint16_t& flags = player->garage.cars[s].OptionFlags;
    if (noTeam) {
      // Without a team all four low bits go, so 0x123F becomes 0x1230 and the upper bits stay.
      flags = static_cast<uint16_t>(flags & ~0x000Fu);
      continue;
    }
    // The three low bits are filled in only when none is set, so an existing choice such as 0x0002
    // is kept. With a sticker, 0x0010 ends as 0x001F.
    if ((flags & 0x0007u) == 0) flags |= 0x0007u;
    if (player->teamSticker.hasSticker()) flags |= 0x0008u;
  }
}

// ---- Card jobs ----

void cPlayerDataManager::readBasicCardData(cJobDesc* job, bool retry) {
  // The job's pArg2 is the place the data is read to, here the start of the card image. Without a
  // card interface the job is left untouched, unlike the database jobs, which refuse ends.
  cCardIF* cardIF = Card();
  if (cardIF == nullptr || job == nullptr) return;
  job->pArg2 = cardImage;
  cardIF->reqRead(job, retry ? kDAR_HEADER_SIDE_CHECK : kDAR_HEADER);
}

void cPlayerDataManager::readProgressExtraCardData(cJobDesc* job) {
  cCardIF* cardIF = Card();
  if (cardIF == nullptr || job == nullptr) return;
  // The body goes in at its offset, so the header read earlier by readBasicCardData stays in the
  // image.
  job->pArg2 = cardImage + cCardRecord::kProgressOffset;
  cardIF->reqRead(job, kDAR_BODY);
}

void cPlayerDataManager::readBasicCardDataPlevo(cJobDesc* job, bool retry) {
  cCardIF* cardIF = Card();
  if (cardIF == nullptr || job == nullptr) return;
  // The id goes in before the job owns the image: the read then brings the card's header.
  plevo().set(kCF_BASIC_PREV_CARD_ID, static_cast<uint32_t>(cardIF->getCardID()));
  job->pArg2 = plevoImage;
  cardIF->reqRead(job, retry ? kDAR_HEADER_SIDE_CHECK : kDAR_HEADER);
}

void cPlayerDataManager::readProgressExtraCardDataPlevo(cJobDesc* job) {
  cCardIF* cardIF = Card();
  if (cardIF == nullptr || job == nullptr) return;
  // Written again because the header read has replaced the id set before it. The body goes in
  // behind the header, so this time the id stays for the conversion in updateCardVersion.
  plevo().set(kCF_BASIC_PREV_CARD_ID, static_cast<uint32_t>(cardIF->getCardID()));
  job->pArg2 = plevoImage + cCardRecord::kProgressOffset;
  cardIF->reqRead(job, kDAR_PLEVO_BODY);
}

void cPlayerDataManager::writeCardData(cJobDesc* job, uint32_t mode) {
  cCardIF* cardIF = Card();
  if (cardIF == nullptr || job == nullptr) return;
  // The stamp must be with the interface before the request is made. The job works on the card
  // image itself and not on a copy, so the image may not change until it is done.
  cardIF->_update_stamp = cardUpdateStamp;
  job->pArg2 = cardImage;
  cardIF->reqWrite(job, mode);
}

int32_t cPlayerDataManager::checkCRC() const { return cCardIF::CheckAllCRC(cardImage); }

// Mixes two sources: class, area, id, name and avatar come from player, but the rounds and
// conquered courses come from the card record. After play syncCardData therefore has to run first,
// or the face shows the old progress.
void cPlayerDataManager::fillCardFace() {
  cCardIF* cardIF = Card();
  if (cardIF == nullptr || player == nullptr) return;
  const cCardRecord c = card();
  cardIF->clearBmp();
  setIssuerFromCard(*cardIF, c);
  cardIF->setClass(player->driverClass.classIndex);
  FaceText area(cPrefNameDB::getPrefName(player->homeAreaID));
  cardIF->setHomeArea(area.text);
  cardIF->setCharaID(player->userID);
  const uint32_t rounds = c.get(kCF_PROGR_STORY_ROUNDS);
  cardIF->setOccupiedFlag(c.get(kCF_PROGR_CONQ_COURSES), static_cast<int>(rounds));
  cardIF->setAroundCounts(static_cast<int>(rounds));
  FaceText name(player->driverName);
  cardIF->setUserName(name.text);
  if (player->avatar.pPrintImage != nullptr) cardIF->setAvatar(player->avatar.pPrintImage);
}

// Prepares the same face as printCard but neither reads nor changes printFlags.
void cPlayerDataManager::sendBufferCard(cJobDesc* job) {
  cCardIF* cardIF = Card();
  if (cardIF == nullptr || player == nullptr) return;
  const int32_t left = cardIF->getLeftCount();
  fillCardFace();
  if (left < kExpiryPrints) cardIF->setExpireCount(left);
  cardIF->reqSendBuffer(job);
}

// Adds to the bits syncCardData has raised for changed parts of the face. printFlags is not
// cleared afterwards, so the bits stay for a later print unless something resets them.
void cPlayerDataManager::printCard(cJobDesc* job) {
  cCardIF* cardIF = Card();
  if (cardIF == nullptr || player == nullptr) return;
  const int32_t left = cardIF->getLeftCount();
  fillCardFace();
  if (left < kExpiryPrints) {
    printFlags |= kPRINT_EXPIRY;
    cardIF->setExpireCount(left);
  }
  if ((player->drvFlags & kExtraPrintRequest) != 0) printFlags |= kPRINT_EXTRA;
  cardIF->reqPrint(job, static_cast<int>(printFlags));
}

void cPlayerDataManager::printCardSucceed(cJobDesc* job) {
  cCardIF* cardIF = Card();
  if (cardIF == nullptr || player == nullptr) return;
  cardIF->clearBmp();
  FaceText issuer(kSucceedIssuer);
  cardIF->setIssuerName(issuer.text);
  FaceText name(player->driverName);
  cardIF->setUserName(name.text);
  // Assigned, not added, so changes noted earlier are dropped. The value holds kPRINT_EXTRA and
  // kPRINT_ISSUER plus bits 0x001 and 0x800, which PRINT_FLAG does not name.
  printFlags = 0x80B;
  cardIF->reqPrint(job, static_cast<int>(printFlags));
}

void cPlayerDataManager::printCardVerUp5Exp(cJobDesc* job) {
  cCardIF* cardIF = Card();
  if (cardIF == nullptr || player == nullptr) return;
  cardIF->clearBmp();
  if (setIssuerFromCard(*cardIF, card())) {
    cardIF->setCharaID(player->userID);
    FaceText area(cPrefNameDB::getPrefName(player->homeAreaID));
    cardIF->setHomeArea(area.text);
    cardIF->setClass(player->driverClass.classIndex);
    // Includes kPRINT_HOME_AREA and kPRINT_ISSUER, matching the fields just set; the other branch
    // has neither bit.
    printFlags = 0x801 | 0x5C;
  } else {
    printFlags = 0x811;
  }
  cardIF->setClass(player->driverClass.classIndex);
  FaceText name(player->driverName);
  cardIF->setUserName(name.text);
  if (player->avatar.pPrintImage != nullptr) cardIF->setAvatar(player->avatar.pPrintImage);
  // Adds kPRINT_EXTRA, kPRINT_CLASS and kPRINT_AVATAR in both cases: 0x85D becomes 0xA7F with an
  // issuer, 0x811 becomes 0xA33 without. The avatar bit is set even when there was no print image
  // to hand over.
  printFlags |= 0x222;
  cardIF->reqPrint(job, static_cast<int>(printFlags));
}

// ---- Player database jobs ----

void cPlayerDataManager::checkUserVersionUpStart(cJobDesc* job) {
  cPlayerDB* db = playerDB();
  if (db == nullptr) return refuse(job);
  db->checkUserVersionUP(job, player);
}

void cPlayerDataManager::updateUserVersion(cJobDesc* job) {
  cPlayerDB* db = playerDB();
  if (db == nullptr) return refuse(job);
  db->updateUserVersion(job, player);
}

void cPlayerDataManager::garageUpdate(cJobDesc* job, cPlayerData* data) {
  cPlayerDB* db = playerDB();
  if (db == nullptr) return refuse(job);
  db->garageUpdate(job, target(data));
}

void cPlayerDataManager::createServerData(cJobDesc* job) {
  cPlayerDB* db = playerDB();
  if (db == nullptr) return refuse(job);
  db->create(job, player);
}

void cPlayerDataManager::updateServerData(cJobDesc* job, bool withCard) {
  // The counters go into the player's record before the database is looked up, so they change even
  // when the job is then refused.
  if (player != nullptr) {
    const uint32_t penalty = penaltyWord();
    // Without the card the server is told that the counters were not read.
    player->powerOffCount = withCard ? powerOffCountOf(penalty) : 255;
    player->netCutCount = withCard ? netCutCountOf(penalty) : 255;
  }
  cPlayerDB* db = playerDB();
  if (db == nullptr) return refuse(job);
  db->update(job, player);
}

// Puts the card's identity and penalty counts into both records and then asks with serverData. The
// database works on that copy, so player keeps the card's values and the two can be merged later.
void cPlayerDataManager::getServerData(cJobDesc* job) {
  const cCardRecord c = card();
  const uint32_t penalty = penaltyWord();
  cPlayerData* records[2] = {player, &serverData};
  // serverData is always there, so the null check matters only for player.
  for (cPlayerData* d : records) {
    if (d == nullptr) continue;
    d->userID = static_cast<int32_t>(c.get(kCF_BASIC_USER_ID));
    d->cardID = insertedCardID();
    d->prevCardID = static_cast<int32_t>(c.get(kCF_BASIC_PREV_CARD_ID));
    d->firstCardID = static_cast<int32_t>(c.get(kCF_BASIC_FIRST_CARD_ID));
    char name[cPlayerData::kNameSize];
    c.getText(kCF_BASIC_DRIVER_NAME, name, sizeof name);
    d->setDriverName(name);
    d->cheatPenalty = 0;
    d->powerOffCount = powerOffCountOf(penalty);
    d->netCutCount = netCutCountOf(penalty);
  }
  cPlayerDB* db = playerDB();
  if (db == nullptr) return refuse(job);
  // Tells the job where the garage belongs; it has to be set before the request starts. A null job
  // skips this step.
  if (job != nullptr) job->pArg2 = &serverData.garage;
  db->get(job, &serverData);
}
