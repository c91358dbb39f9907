// PLAYERINFO: one driver as a replay shows it, kept in a ghost's header for each of its cars:
// the driver's flags (bit 0 a story character of the game, bit 1 the race was an online
// battle), the in-store winning run shown, the prefecture and store names, the driver and team
// names, the driver class letters, the battle comment, the car, the avatar and the team
// sticker. The ghost character reads it; its 984-byte stored form is part of the ghost file's
// header (offsets below), read and written field by field by encode and decode.
//
// Stored form (little-endian): u32 flags at 0, i32 winning count at 4, the texts at 8 (8
// bytes), 16 (64), 80 (16), 96 (32), 128 (8), 136 (32), the car at 168 (96 bytes, cCarSpec's
// stored form), the avatar at 264 (564 bytes: u16 body type, u8 frame, u8 has-avatar, seven
// i32 items, the rest of the block kept as read), the team sticker's description at 828 (152
// bytes) and 4 reserved bytes at 980. Bytes that are no field's value (the reserved word, and
// the last byte of each text field, where every text has ended) are kept as read and written
// back unchanged, so that a ghost loaded and rewritten keeps every byte; a block the game fills
// has them 0.
#pragma once

#include <cstddef>
#include <cstdint>

#include "game/playerdata/Avatar.h"
#include "game/playerdata/CarSpec.h"
#include "game/playerdata/TeamSticker.h"

struct PLAYERINFO {
  static constexpr uint32_t kStoryCharacter = 1u << 0;
  static constexpr uint32_t kOnlineBattle = 1u << 1;
  static constexpr uint32_t kStoredSize = 984;
  static constexpr uint32_t kCarSpecOffset = 168;
  static constexpr uint32_t kAvatarOffset = 264;
  static constexpr uint32_t kAvatarSize = 564;
  static constexpr uint32_t kTeamStickerOffset = 828;
  static constexpr uint32_t kTeamStickerSize = 156;  // the description and the old pointer word

  // The avatar as the player record holds it: body type, frame, whether there is one, items.
  struct sAvatar {
    uint16_t usBodyType = 0;
    uint8_t ucFrameId = 0;
    uint8_t ucHasAvatar = 0;
    int32_t aslItems[kAVATAR_ITEMS] = {};
    // The rest of the player record's avatar block, carried unchanged.
    uint8_t aucRest[kAvatarSize - 4 - 4 * kAVATAR_ITEMS] = {};
  };

  // Every field zero (the car spec's zero bytes, not its cleared state).
  void clear();
  // The stored form; decode reads exactly kStoredSize bytes.
  void encode(uint8_t bytes[kStoredSize]) const;
  void decode(const uint8_t bytes[kStoredSize]);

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
  // The last byte of each text field, in field order (prefecture, store, name, team, driver
  // class, battle comment), and the reserved word's bytes, as read.
  uint8_t aucTextEnd[6] = {};
  uint8_t aucReserved[4] = {};
};
