// The player record's image as the cabinets exchange it (the store match login carries its
// first 1068 bytes): the record laid out field by field in declaration order at the 32-bit
// cabinet's alignment, from the user id to the team sticker's texture word. Pointer and
// table-slot words go out as 0 and are never read back as pointers; the avatar's built flags
// go out as 0. The live cast carries bytes 912-1067: the team sticker's 152 bytes at 912 and
// its texture word at 1064.
#pragma once

#include <cstddef>
#include <cstdint>

class cPlayerData;
class cUserTeamStickerData;

namespace playerimage {

constexpr uint32_t kDriverClassOffset = 216;
constexpr uint32_t kDriverClassIndexOffset = 220;
constexpr uint32_t kAvatarOffset = 232;
constexpr uint32_t kAvatarBuiltOffset = 239;
constexpr uint32_t kAvatarCatalogueOffset = 240;
constexpr uint32_t kAvatarCatalogueSize = 560;
constexpr uint32_t kAvatarResolutionSize = 76;
constexpr uint32_t kAvatarPointerOffsets[3] = {800, 804, 808};
constexpr uint32_t kStickerOffset = 912;
constexpr uint32_t kStickerTextureOffset = 1064;
constexpr uint32_t kImageSize = 1068;
constexpr uint32_t kTailOffset = kStickerOffset;
constexpr uint32_t kTailSize = kImageSize - kTailOffset;  // 156

// The whole image of a record.
void write(const cPlayerData& record, uint8_t out[kImageSize]);
// Decodes an image into a record: the record's own avatar textures and print image are released
// first, the decoded avatar is not built. False (the record unchanged) for fewer than 1068 bytes.
bool read(const uint8_t* bytes, size_t size, cPlayerData& record);

// Bytes 912-1067 of a record whose sticker is this one.
void writeTail(const cUserTeamStickerData& sticker, uint8_t out[kTailSize]);
// The sticker out of bytes 912-1067; its texture pointer is left as it was. False for fewer
// than 156 bytes.
bool readTail(const uint8_t* bytes, size_t size, cUserTeamStickerData& sticker);

}  // namespace playerimage
