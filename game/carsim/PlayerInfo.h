// PLAYERINFO: one driver as a replay shows it, kept in a ghost's header for each of its cars:
// the driver's flags (bit 0 a story character of the game, bit 1 the race was an online
// battle), the in-store winning run shown, the prefecture and store names, the driver and team
// names, the driver class letters, the battle comment, the car, the avatar and the team
// sticker. The ghost character reads it; the ghost file's stored form of it belongs to the
// ghost files.
#pragma once

#include <cstdint>

#include "game/playerdata/Avatar.h"
#include "game/playerdata/CarSpec.h"
#include "game/playerdata/TeamSticker.h"

struct PLAYERINFO {
  static constexpr uint32_t kStoryCharacter = 1u << 0;
  static constexpr uint32_t kOnlineBattle = 1u << 1;

  // The avatar as the player record holds it: body type, frame, whether there is one, items.
  struct sAvatar {
    uint16_t usBodyType = 0;
    uint8_t ucFrameId = 0;
    uint8_t ucHasAvatar = 0;
    int32_t aslItems[kAVATAR_ITEMS] = {};
  };

  uint32_t ulFlags = 0;
  int32_t slWinningCount = 0;
  char szPrefName[8] = {};
  char szStoreName[64] = {};
  char szName[16] = {};
  char szTeamName[32] = {};
  char szDriverClassName[8] = {};
  char szBattleComment[32] = {};
  cCarSpec carSpec;
  sAvatar avatar;
  cUserTeamStickerData teamSticker;
};
