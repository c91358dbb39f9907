// PLAYERINFO's stored form, field by field.
#include "game/carsim/PlayerInfo.h"

#include <cstring>

#include "game/util/LittleEndian.h"

namespace {

// Converts one driver record to and from a fixed block of 984 bytes, with each field copied at its
// own offset so that struct padding and the host's byte order play no part. encode and decode
// mirror each other line by line, so a change to one needs the same change in the other. Bytes
// without a meaning here travel through aucTextEnd, aucRest and aucReserved, which lets a decoded
// record be encoded again without losing them.
constexpr uint32_t kPrefName = 8;
constexpr uint32_t kStoreName = 16;
constexpr uint32_t kName = 80;
constexpr uint32_t kTeamName = 96;
constexpr uint32_t kDriverClassName = 128;
constexpr uint32_t kBattleComment = 136;
// The items follow the four bytes of body type, frame and has-avatar flag, at 268.
constexpr uint32_t kAvatarItems = PLAYERINFO::kAvatarOffset + 4;
constexpr uint32_t kAvatarRest = kAvatarItems + 4 * kAVATAR_ITEMS;
constexpr uint32_t kReserved = PLAYERINFO::kTeamStickerOffset + cUserTeamStickerData::kStoredSize;

static_assert(kAvatarRest + sizeof(PLAYERINFO::sAvatar::aucRest) == PLAYERINFO::kTeamStickerOffset);
// A change in the sticker's stored size would shift the reserved bytes, and this stops the build
// before files are misread.
static_assert(kReserved + sizeof(PLAYERINFO::aucReserved) == PLAYERINFO::kStoredSize);
static_assert(PLAYERINFO::kCarSpecOffset + cCarSpec::kStoredSize == PLAYERINFO::kAvatarOffset);

// A text and the byte after its last place: the text (which ends before it) and that byte as
// it was read.
template <size_t N>
void putText(uint8_t* at, const char (&text)[N], uint8_t end) {
  // The array's full length less one is copied, so characters behind the terminator are stored as
  // well.
  std::memcpy(at, text, N - 1);
  at[N - 1] = end;
}

// A text of a file ends at its field's last byte at the latest (a writer leaves the last two
// bytes of a field zero), so that a reader of the field never runs past it; the byte itself is
// kept in end.
template <size_t N>
void getText(const uint8_t* at, char (&text)[N], uint8_t& end) {
  std::memcpy(text, at, N - 1);
  text[N - 1] = '\0';
  // If an 8-byte field ends in 'A', the text gets a zero at index 7 while end keeps the 'A' for
  // putText to write back.
  end = at[N - 1];
}

}  // namespace

void PLAYERINFO::clear() {
  ulFlags = 0;
  slWinningCount = 0;
  std::memset(szPrefName, 0, sizeof szPrefName);
  std::memset(szStoreName, 0, sizeof szStoreName);
  std::memset(szName, 0, sizeof szName);
  std::memset(szTeamName, 0, sizeof szTeamName);
  std::memset(szDriverClassName, 0, sizeof szDriverClassName);
  std::memset(szBattleComment, 0, sizeof szBattleComment);
  static const uint8_t kZero[cCarSpec::kStoredSize] = {};
  // The car spec goes through the same read as in decode, here fed with zero bytes.
  carSpec.read(kZero, sizeof kZero);
  avatar = sAvatar();
  teamSticker.clear();
  std::memset(aucTextEnd, 0, sizeof aucTextEnd);
  std::memset(aucReserved, 0, sizeof aucReserved);
}

void PLAYERINFO::encode(uint8_t bytes[kStoredSize]) const {
  // Zeroing first gives a fixed value to any byte the calls below might leave alone.
  std::memset(bytes, 0, kStoredSize);
  le::put32(bytes + 0, ulFlags);
  le::put32(bytes + 4, static_cast<uint32_t>(slWinningCount));
  // The index into aucTextEnd is the field's place in the stored order and has to match the one in
  // decode.
  putText(bytes + kPrefName, szPrefName, aucTextEnd[0]);
  putText(bytes + kStoreName, szStoreName, aucTextEnd[1]);
  putText(bytes + kName, szName, aucTextEnd[2]);
  putText(bytes + kTeamName, szTeamName, aucTextEnd[3]);
  putText(bytes + kDriverClassName, szDriverClassName, aucTextEnd[4]);
  putText(bytes + kBattleComment, szBattleComment, aucTextEnd[5]);
  carSpec.write(bytes + kCarSpecOffset);
  le::put16(bytes + kAvatarOffset, avatar.usBodyType);
  bytes[kAvatarOffset + 2] = avatar.ucFrameId;
  bytes[kAvatarOffset + 3] = avatar.ucHasAvatar;
  for (int32_t i = 0; i < kAVATAR_ITEMS; ++i) {
    le::put32(bytes + kAvatarItems + 4 * static_cast<uint32_t>(i), static_cast<uint32_t>(avatar.aslItems[i]));
  }
  std::memcpy(bytes + kAvatarRest, avatar.aucRest, sizeof avatar.aucRest);
  teamSticker.encode(bytes + kTeamStickerOffset);
  std::memcpy(bytes + kReserved, aucReserved, sizeof aucReserved);
}

// The caller must supply all 984 bytes, since no length is passed or checked. Values are taken as
// they come, without range checks, and no clear is needed beforehand.
void PLAYERINFO::decode(const uint8_t bytes[kStoredSize]) {
  ulFlags = le::get32(bytes + 0);
  slWinningCount = static_cast<int32_t>(le::get32(bytes + 4));
  getText(bytes + kPrefName, szPrefName, aucTextEnd[0]);
  getText(bytes + kStoreName, szStoreName, aucTextEnd[1]);
  getText(bytes + kName, szName, aucTextEnd[2]);
  getText(bytes + kTeamName, szTeamName, aucTextEnd[3]);
  getText(bytes + kDriverClassName, szDriverClassName, aucTextEnd[4]);
  getText(bytes + kBattleComment, szBattleComment, aucTextEnd[5]);
  carSpec.read(bytes + kCarSpecOffset, cCarSpec::kStoredSize);
  avatar.usBodyType = le::get16(bytes + kAvatarOffset);
  avatar.ucFrameId = bytes[kAvatarOffset + 2];
  avatar.ucHasAvatar = bytes[kAvatarOffset + 3];
  for (int32_t i = 0; i < kAVATAR_ITEMS; ++i) {
    // The cast restores the sign: stored bytes FF FF FF FF become -1.
    avatar.aslItems[i] = static_cast<int32_t>(le::get32(bytes + kAvatarItems + 4 * static_cast<uint32_t>(i)));
  }
  std::memcpy(avatar.aucRest, bytes + kAvatarRest, sizeof avatar.aucRest);
  teamSticker.decode(bytes + kTeamStickerOffset);
  std::memcpy(aucReserved, bytes + kReserved, sizeof aucReserved);
}
