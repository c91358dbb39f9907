// The replayed ghost as a race character.
#include "game/playerdata/Characters.h"

#include "game/carsim/PlayerInfo.h"
#include "game/playerdata/Avatar.h"
#include "game/playerdata/RendererTexture.h"
#include "game/playerdata/TeamSticker.h"

// Presents a recorded driver's PLAYERINFO to race code. The getters read through pInfo on each
// call, so the info must stay valid as long as they are used, while car is assigned once, here.
// The avatar texture and the team sticker are made on request; each create call first drops the
// earlier one, and the destructor releases both.
cGhostCharacter::cGhostCharacter(const PLAYERINFO* info) : cReplayCharacterBase(kKIND_GHOST), pInfo(info) {
  if (info != nullptr) car = info->carSpec;
}

cGhostCharacter::~cGhostCharacter() {
  destroyAvatarTexture();
  destoryUserTeamSticker();
}

// Null without an info, as with the getters below, so callers must be ready for it.
const char* cGhostCharacter::getName() const { return pInfo != nullptr ? pInfo->szName : nullptr; }
const char* cGhostCharacter::getTeamName() const { return pInfo != nullptr ? pInfo->szTeamName : nullptr; }
const char* cGhostCharacter::getPrefName() const { return pInfo != nullptr ? pInfo->szPrefName : nullptr; }
const char* cGhostCharacter::getStoreName() const { return pInfo != nullptr ? pInfo->szStoreName : nullptr; }
const char* cGhostCharacter::getDriverClassName() const {
  return pInfo != nullptr ? pInfo->szDriverClassName : nullptr;
}
const char* cGhostCharacter::getBattleComment() const { return pInfo != nullptr ? pInfo->szBattleComment : nullptr; }

bool cGhostCharacter::isVantorCharacter() const {
  return pInfo != nullptr && (pInfo->ulFlags & PLAYERINFO::kStoryCharacter) != 0;
}

bool cGhostCharacter::isOstravBattle() const {
  return pInfo != nullptr && (pInfo->ulFlags & PLAYERINFO::kOnlineBattle) != 0;
}

// -1 marks a missing info, which a count of 0 would not show.
int32_t cGhostCharacter::getVSContinuousWinningCount() { return pInfo != nullptr ? pInfo->slWinningCount : -1; }

_sSerial::_sTexture* cGhostCharacter::getTeamStickerTexture() {
  if (pUserTeamSticker == nullptr) return nullptr;
  const cUserTeamStickerData* data = pUserTeamSticker->getData();
  return data != nullptr ? data->pTexture : nullptr;
}

void cGhostCharacter::createAvatarTexture() {
  destroyAvatarTexture();
  // The old texture is gone by now, so a ghost without an avatar ends up with none.
  if (pInfo == nullptr || pInfo->avatar.ucHasAvatar == 0) return;
  pAvatarTexture = createAvatar(pInfo->avatar.usBodyType, pInfo->avatar.aslItems, pInfo->avatar.ucFrameId);
}

void cGhostCharacter::destroyAvatarTexture() { releaseRendererTexture(pAvatarTexture); }

void cGhostCharacter::createUserTeamSticker(cUserTeamStickerData* data) {
  destoryUserTeamSticker();
  // Null data or data without a sticker therefore just removes the current one.
  if (data == nullptr || !data->hasSticker()) return;
  pUserTeamSticker = new cUserTeamSticker;
  pUserTeamSticker->setup(data);
}

void cGhostCharacter::destoryUserTeamSticker() {
  if (pUserTeamSticker == nullptr) return;
  pUserTeamSticker->destroy();
  delete pUserTeamSticker;
  // Lets the next create call or the destructor come here again without a second delete.
  pUserTeamSticker = nullptr;
}
