// The game session's play: its start, with the objects a play needs, and its end.
#include "game/app/GameDB.h"
#include "game/app/GameSession.h"
#include "game/app/Race.h"
#include "game/app/RivalChallengeInfo.h"
#include "game/app/RivalSceneHelper.h"
#include "game/playerdata/Player.h"
#include "game/playerdata/PlayerDataManager.h"

void cGameSession::initialize() {
  // Every object of an earlier play goes first.
  if (pPlayer != nullptr || pOpponent != nullptr || pRace != nullptr || pPlayerDataManager != nullptr ||
      pGameConfig != nullptr || pRivalSceneHelper != nullptr || pRivalChallengeInfo != nullptr) {
    destroy();
  }
  clear();
  // Two draws in order, combined in 32 bits (the product overflows a signed int).
  const uint32_t high = static_cast<uint32_t>(_pRandom());
  const uint32_t low = static_cast<uint32_t>(_pRandom());
  ulSessionID = high * 65536u + low;

  pPlayer = new cPlayer();
  pPlayerDataManager = new cPlayerDataManager();
  pPlayerDataManager->player = &pPlayer->playerData;
  pPlayerDataManager->player->init();
  pGameConfig = new cGameConfig();
  pGameConfig->init();
  pRivalSceneHelper = new cRivalSceneHelper();
  pRivalChallengeInfo = new cRivalChallengeInfo();
  resetMatchingLostCounter();
}

void cGameSession::destroy() {
  destroySSTextures();
  delete pRivalChallengeInfo;
  pRivalChallengeInfo = nullptr;
  delete pRivalSceneHelper;
  pRivalSceneHelper = nullptr;
  delete pOpponent;
  pOpponent = nullptr;
  delete pGameConfig;
  pGameConfig = nullptr;
  delete pPlayerDataManager;
  pPlayerDataManager = nullptr;
  delete pPlayer;
  pPlayer = nullptr;
  delete pRace;
  pRace = nullptr;
  slLocalSide = 0;
}
