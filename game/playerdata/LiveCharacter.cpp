// The live opponent as a race character.
#include "game/playerdata/LiveCharacter.h"

#include "game/playerdata/Avatar.h"
#include "game/playerdata/DriverClass.h"
#include "game/playerdata/PlayerRecordImage.h"
#include "game/playerdata/PrefNameDB.h"
#include "game/playerdata/RendererTexture.h"

cLiveCharacter::cLiveCharacter(const cLiveCharaInfo& received) : cReplayCharacterBase(kKIND_LIVE), info(received) {
  fields.read(info);
  playerimage::readTail(fields.recordTail, sizeof fields.recordTail, stickerData);
  stickerData.pTexture = nullptr;
}

cLiveCharacter::~cLiveCharacter() {
  destroyAvatarTexture();
  destoryUserTeamSticker();
}

_sSerial::_sTexture* cLiveCharacter::getTeamStickerTexture() {
  if (pUserTeamSticker == nullptr) return nullptr;
  const cUserTeamStickerData* data = pUserTeamSticker->getData();
  return data != nullptr ? data->pTexture : nullptr;
}

const char* cLiveCharacter::getPrefName() const {
  if (fields.homeArea == kNoHomeArea) return nullptr;
  return cPrefNameDB::getPrefName(fields.homeArea > kLastHomeArea ? kLastHomeArea : fields.homeArea);
}

const char* cLiveCharacter::getDriverClassName() const { return cDriverClass::static_getClassLetter(fields.driverClass); }

void cLiveCharacter::createAvatarTexture() {
  destroyAvatarTexture();
  if (fields.items[0] == 0) return;
  pAvatarTexture = createAvatar(fields.bodyType, fields.items, fields.frameId);
}

void cLiveCharacter::destroyAvatarTexture() { releaseRendererTexture(pAvatarTexture); }

void cLiveCharacter::createUserTeamSticker() {
  destoryUserTeamSticker();
  if (!stickerData.hasSticker()) return;
  pUserTeamSticker = new cUserTeamSticker;
  pUserTeamSticker->setup(&stickerData);
}

void cLiveCharacter::destoryUserTeamSticker() {
  if (pUserTeamSticker == nullptr) return;
  pUserTeamSticker->destroy();
  delete pUserTeamSticker;
  pUserTeamSticker = nullptr;
}
