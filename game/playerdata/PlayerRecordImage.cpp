// The tail of the player record's image: the team sticker and its texture word.
#include "game/playerdata/PlayerRecordImage.h"

#include <cstring>

#include "game/playerdata/TeamSticker.h"

namespace playerimage {

void writeTail(const cUserTeamStickerData& sticker, uint8_t out[kTailSize]) {
  sticker.encode(out);
  // The texture pointer's slot: a sender's address means nothing on the other cabinet.
  std::memset(out + (kStickerTextureOffset - kTailOffset), 0, 4);
}

bool readTail(const uint8_t* bytes, size_t size, cUserTeamStickerData& sticker) {
  if (bytes == nullptr || size < kTailSize) return false;
  sticker.decode(bytes);
  return true;
}

}  // namespace playerimage
