// The game session's record and its simple operations.
#include "game/app/GameSession.h"

#include <cstring>

#include "game/app/GameDB.h"
#include "game/app/Race.h"
#include "game/app/seam/MatchInterface.h"
#include "game/app/seam/PlayerRecord.h"
#include "game/playerdata/CarSpec.h"
#include "game/playerdata/Character.h"
#include "game/playerdata/Player.h"
#include "game/playerdata/PlayerDataManager.h"
#include "game/playerdata/RendererTexture.h"

namespace {

// Sets up, clears and tears down the session and carries out its small operations on rematch
// counters, screenshots, stickers and the player's record. The constructor calls clear for the
// part an abandoned entry also resets, sets the rest itself and publishes the session last.
// backupEventAwardStickerInfo and restoreEventAwardStickerInfo work as a pair through a stored
// copy and a valid flag. Player access is guarded throughout, since a session may have no player.
constexpr uint8_t kEmptySticker = 0xFF;
constexpr int32_t kForegroundLosses = 4;
constexpr int32_t kBackgroundLosses = 2;
constexpr uint16_t kStickerSlotBit = 1u << 4;

}  // namespace

cGameSession::cGameSession()
    : ulSessionID(0),
      pPlayer(nullptr),
      pGameConfig(nullptr),
      pOpponent(nullptr),
      pRivalSceneHelper(nullptr),
      pPlayerDataManager(nullptr),
      ulSpare(0),
      pRace(nullptr),
      pMatchInterface(nullptr),
      pRivalChallengeInfo(nullptr) {
  // clear leaves the last battle result and several counters alone, so they are set below; a new
  // field needs a start value in one of the two places.
  clear();
  ulResultCourseKey = kNoCourseKey;
  slInStore = 0;
  slResult = -1;
  ucCourseResult = 0;
  slOpponentCharaID = -1;
  usSubMode = 0;
  slContinueCount = 0;
  slPendingBattleValue = -1;
  ucServerUpdateNeeded = 0;
  ulFlags2 = 0;
  ucRaceMark = 0;
  slStoreWinCount = 0;
  slStoryRetryCount = 0;
  bRivalChallenge = false;
  ucBoost = 0;
  bNetworkTrouble = false;
  _pInstance = this;
  iGameSessionInfo::install(this);
}

cGameSession::~cGameSession() {
  detachMatchInterface();
  destroy();
  screenshots.shrink_to_fit();
  // Both pointers are withdrawn only while they still name this object, so a session published
  // later stays reachable.
  if (_pInstance == this) _pInstance = nullptr;
  if (iGameSessionInfo::get() == this) iGameSessionInfo::install(nullptr);
}

// Touches no owned pointer and no screenshot, so living objects stay reachable for destroy.
void cGameSession::clear() {
  ulModeWord = 0;
  ulFlags = 0;
  aulSpare[0] = aulSpare[1] = 0;
  slRaceCount = 0;
  ulSpare2 = 0;
  slRivalWord = -1;
  slNewCard = 0;
  aulSpare3[0] = aulSpare3[1] = 0;
  std::memset(aucSpare, 0, sizeof aucSpare);
  slLocalSide = -1;
  slSpare = -1;
  slMatchingLostForeground = 0;
  slMatchingLostBackground = 0;
  ausWord[0] = ausWord[1] = 0;
  bOpponentDisconnected = false;
  bRematchForbidden = false;
  bEventBattle = false;
  bStickerBackupValid = false;
  ulWord = 0;
  std::memset(aucStickerBackup, kEmptySticker, sizeof aucStickerBackup);
  std::memset(szTempGhostPath, 0, sizeof szTempGhostPath);
  ulAwardWord = 0;
  slCardKind = kCARD_NONE;
  ucDatabaseState = 0;
  ucOnlineRecord = 0;
  ucCardMaster = 0;
  ucNewCardIssued = 0;
  ucInterimCard = 0;
  ucVersionUp = 0;
  ulUpdateTime = 0;
  ulEventPlayWord = 0;
  slStraightWinCount = 0;
  ucRivalResultBefore = 0;
  ucBilling = 0;
}

void cGameSession::detachMatchInterface() {
  if (pMatchInterface == nullptr) return;
  // leave needs the live object, so it comes before the delete; the null then makes a repeated
  // call return at once.
  pMatchInterface->leave();
  delete pMatchInterface;
  pMatchInterface = nullptr;
}

bool cGameSession::isIncomingMatch() const {
  return pMatchInterface != nullptr && pMatchInterface->getProgress() == iMatchInterface::kPROGRESS_INCOMING;
}

// The literals match the constants above: the fourth foreground or second background loss ends
// rematching.
bool cGameSession::isEnableRematching() const {
  if (slMatchingLostBackground > 1 || slMatchingLostForeground > 3) return false;
  return !bRematchForbidden;
}

// The test sees the count before the increment: calls one to four return true, the fifth false.
bool cGameSession::incMatchingLostCounterForeground() { return slMatchingLostForeground++ < kForegroundLosses; }

bool cGameSession::incMatchingLostCounterBackground() { return slMatchingLostBackground++ < kBackgroundLosses; }

void cGameSession::resetMatchingLostCounter() {
  slMatchingLostForeground = 0;
  slMatchingLostBackground = 0;
}

_sSerial::_sTexture* cGameSession::createSSTexture(unsigned long width, unsigned long height) {
  _sSerial::_sTexture* texture = makeRendererTexture(width, height);
  // A failed creation is not stored, so indexes count only textures that were made.
  if (texture != nullptr) screenshots.push_back(texture);
  return texture;
}

_sSerial::_sTexture* cGameSession::getSSTexture(unsigned long index) const {
  return index < screenshots.size() ? screenshots[index] : nullptr;
}

void cGameSession::destroySSTextures() {
  for (_sSerial::_sTexture*& texture : screenshots) releaseRendererTexture(texture);
  screenshots.clear();
}

void cGameSession::backupEventAwardStickerInfo() {
  cCarSpec* car = pPlayer != nullptr ? pPlayer->getCurrentCar() : nullptr;
  // Without a current car an earlier backup stays as it was.
  if (car == nullptr) return;
  std::memcpy(aucStickerBackup, car->EvStickerID, sizeof aucStickerBackup);
  bStickerBackupValid = true;
}

// The valid flag is not reset, so the same backup can be restored again until clear drops it.
void cGameSession::restoreEventAwardStickerInfo() {
  if (!bStickerBackupValid) return;
  cCarSpec* car = pPlayer != nullptr ? pPlayer->getCurrentCar() : nullptr;
  if (car != nullptr) {
    for (int32_t k = 0; k < 4; ++k) {
      // Slot k has option bit 4 + k. A backup of {0xFF, 3, 0xFF, 0xFF} clears 0x10, 0x40 and 0x80
      // and sets 0x20.
      const uint16_t bit = static_cast<uint16_t>(kStickerSlotBit << k);
      if (aucStickerBackup[k] == kEmptySticker) {
        car->OptionFlags = static_cast<uint16_t>(car->OptionFlags & ~bit);
      } else {
        car->OptionFlags = static_cast<uint16_t>(car->OptionFlags | bit);
      }
      car->EvStickerID[k] = aucStickerBackup[k];
    }
  }
  if (pPlayerDataManager != nullptr) pPlayerDataManager->syncCardGarageData();
}

void cGameSession::incShopExecDisparity() {
  iPlayerRecord* record = getCurrentPlayerRecord();
  if (record == nullptr) return;
  const uint8_t count = record->getShopUseCount();
  // 254 becomes 255 and stays there; without the test the cast would wrap it to 0.
  if (count != 255) record->setShopUseCount(static_cast<uint8_t>(count + 1));
}

bool cGameSession::hasPlayerWithCard() const { return pPlayer != nullptr && pPlayer->playerData.cardID != 0; }

// The record is part of the player, so the pointer lasts only as long as pPlayer, and it is given
// even when no card was read.
iPlayerRecord* cGameSession::getCurrentPlayerRecord() const {
  return pPlayer != nullptr ? &pPlayer->playerData : nullptr;
}
