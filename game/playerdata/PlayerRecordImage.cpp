// The player record's image: one writer and one reader, field by field.
#include "game/playerdata/PlayerRecordImage.h"

#include <cstring>

#include "game/playerdata/PlayerData.h"
#include "game/playerdata/TeamSticker.h"

namespace {

// Turns a player record into a fixed 1068-byte little-endian image and back, independent of the
// host's struct layout. A cursor class on each side steps through the bytes, aligning 16- and
// 32-bit values itself, so write and read must visit the same fields in the same order and widths.
// Where the layout has gaps, both jump to absolute offsets. The team sticker at the end goes
// through writeTail and readTail, which also work alone on a 156-byte tail. Textures do not
// travel: their words are zeroed and the built flags cleared.
class cWriter {
public:
  explicit cWriter(uint8_t* out) : p_(out) {}
  void at(uint32_t offset) { o_ = offset; }
  // Rounds up to a multiple of n. After the two area bytes the offset is 14, and (14 + 3) / 4 * 4
  // puts the team id at 16. Skipped bytes are not written.
  void align(uint32_t n) { o_ = (o_ + n - 1) / n * n; }
  void u8(uint8_t v) { p_[o_++] = v; }
  void u16(uint16_t v) {
    align(2);
    p_[o_++] = static_cast<uint8_t>(v);
    p_[o_++] = static_cast<uint8_t>(v >> 8);
  }
  void u32(uint32_t v) {
    align(4);
    for (int i = 0; i < 4; ++i) p_[o_++] = static_cast<uint8_t>(v >> (8 * i));
  }
  void i32(int32_t v) { u32(static_cast<uint32_t>(v)); }
  // Copies at the current offset without aligning, so a following u16 or u32 pads itself.
  void bytes(const void* data, uint32_t n) {
    std::memcpy(p_ + o_, data, n);
    o_ += n;
  }
  uint32_t offset() const { return o_; }

private:
  uint8_t* p_;
  uint32_t o_ = 0;
};

// Counterpart of cWriter with the same alignment rule. It knows no buffer size and checks no
// bounds, so the length has to be verified before the first field is read.
class cReader {
public:
  explicit cReader(const uint8_t* in) : p_(in) {}
  void at(uint32_t offset) { o_ = offset; }
  void align(uint32_t n) { o_ = (o_ + n - 1) / n * n; }
  uint8_t u8() { return p_[o_++]; }
  uint16_t u16() {
    align(2);
    const uint16_t v = static_cast<uint16_t>(p_[o_] | p_[o_ + 1] << 8);
    o_ += 2;
    return v;
  }
  uint32_t u32() {
    align(4);
    // Each byte is widened to unsigned before the shift, since a top byte of 0x80 or more shifted
    // by 24 would not fit a signed int.
    const uint32_t v = static_cast<uint32_t>(p_[o_]) | static_cast<uint32_t>(p_[o_ + 1]) << 8 |
                       static_cast<uint32_t>(p_[o_ + 2]) << 16 | static_cast<uint32_t>(p_[o_ + 3]) << 24;
    o_ += 4;
    return v;
  }
  int32_t i32() { return static_cast<int32_t>(u32()); }
  void bytes(void* data, uint32_t n) {
    std::memcpy(data, p_ + o_, n);
    o_ += n;
  }
  // A received text: ended with a NUL at its field's end.
  void text(char* field, uint32_t n) {
    bytes(field, n);
    field[n - 1] = '\0';
  }

private:
  const uint8_t* p_;
  uint32_t o_ = 0;
};

}  // namespace

namespace playerimage {

void write(const cPlayerData& r, uint8_t out[kImageSize]) {
  // Alignment gaps and the unused end of each avatar entry are skipped by the writer, so this
  // clearing is what makes them 0 instead of leftover memory.
  std::memset(out, 0, kImageSize);
  cWriter w(out);
  w.i32(r.userID);
  w.i32(r.cardID);
  w.i32(r.prevCardID);
  w.u8(r.homeAreaID);
  w.u8(r.storeAreaID);
  w.i32(r.teamID);
  w.i32(r.firstCardID);
  w.i32(r.issuedStore);
  w.u8(r.powerOffCount);
  w.u8(r.netCutCount);
  w.u8(r.recoverCount);
  w.u8(r.cheatPenalty);
  w.bytes(r.driverName, cPlayerData::kNameSize);
  w.bytes(r.teamName, cPlayerData::kNameSize);
  w.bytes(r.storeName, cPlayerData::kStoreNameSize);
  w.bytes(r.battleComment, cPlayerData::kNameSize);
  w.u32(r.drvFlags);
  w.u16(r.teamFlag);
  w.u32(r.totalRace);
  w.i32(r.param150);
  w.i32(r.drvPoint);
  w.u8(r.shopExecDisparity);
  w.u8(r.prevShopExecMode);
  w.u16(r.avatarPoint);
  // The driver class: state, class, points, promotion counter.
  w.i32(r.driverClass.state);
  w.i32(r.driverClass.classIndex);
  w.i32(r.driverClass.points);
  w.i32(r.driverClass.counter);
  // The avatar: its table slot, body type, frame id, built flag (never sent set), catalogue.
  const cAvatarData& a = r.avatar;
  w.u32(0);
  w.u16(a.bodyType);
  w.u8(a.frameId);
  w.u8(0);
  for (int32_t item : a.catalogue.items) w.i32(item);
  for (const AVATAR_RESOLUTION& res : a.catalogue.resolved) {
    // Each entry takes exactly 76 bytes whatever its fields fill, so the cursor is set from the
    // entry's start and not from where the last field ended.
    const uint32_t start = w.offset();
    w.u8(res.layer);
    w.u8(res.variant);
    w.i32(res.offset);
    w.bytes(res.color, sizeof res.color);
    w.bytes(res.placement, sizeof res.placement);
    w.at(start + kAvatarResolutionSize);
  }
  // Plain texture, framed texture, print image: pointers, sent as 0.
  w.u32(0);
  w.u32(0);
  w.u32(0);
  w.bytes(a.ownedItems, sizeof a.ownedItems);
  w.i32(a.ownedCount);
  w.i32(a.wonItem);
  w.bytes(a.slotState, sizeof a.slotState);
  w.i32(a.slotStateValue);
  w.u8(a.changed);
  w.u8(0);  // framed built
  // The sticker's place is fixed at 912. A field added before it must still end by that offset, or
  // the tail overwrites it.
  w.at(kStickerOffset);
  writeTail(r.teamSticker, out + kStickerOffset);
}

bool read(const uint8_t* bytes, size_t size, cPlayerData& r) {
  // Tested before anything is released, so a short or null image leaves the record as it was.
  if (bytes == nullptr || size < kImageSize) return false;
  // The record's own avatar parts go before its fields are replaced.
  r.avatar.destroy();
  cReader in(bytes);
  r.userID = in.i32();
  r.cardID = in.i32();
  r.prevCardID = in.i32();
  r.homeAreaID = in.u8();
  r.storeAreaID = in.u8();
  r.teamID = in.i32();
  r.firstCardID = in.i32();
  r.issuedStore = in.i32();
  r.powerOffCount = in.u8();
  r.netCutCount = in.u8();
  r.recoverCount = in.u8();
  r.cheatPenalty = in.u8();
  in.text(r.driverName, cPlayerData::kNameSize);
  in.text(r.teamName, cPlayerData::kNameSize);
  in.text(r.storeName, cPlayerData::kStoreNameSize);
  in.text(r.battleComment, cPlayerData::kNameSize);
  r.drvFlags = in.u32();
  r.teamFlag = in.u16();
  r.totalRace = in.u32();
  r.param150 = in.i32();
  r.drvPoint = in.i32();
  r.shopExecDisparity = in.u8();
  r.prevShopExecMode = in.u8();
  r.avatarPoint = in.u16();
  r.driverClass.state = in.i32();
  r.driverClass.classIndex = in.i32();
  r.driverClass.points = in.i32();
  r.driverClass.counter = in.i32();
  cAvatarData& a = r.avatar;
  (void)in.u32();  // the sender's table slot
  a.bodyType = in.u16();
  a.frameId = in.u8();
  (void)in.u8();  // built: the textures are this cabinet's to make
  // The sender's flag is dropped: destroy released the old textures, and the decoded avatar has to
  // be built here before it counts as built.
  a.built = 0;
  for (int32_t& item : a.catalogue.items) item = in.i32();
  // The seven item ids take 28 bytes from 240, so entries start at 268, then 344, 420 and so on up
  // to 800, where the pointer words begin.
  uint32_t at = kAvatarCatalogueOffset + 4 * 7;
  for (AVATAR_RESOLUTION& res : a.catalogue.resolved) {
    in.at(at);
    res.layer = in.u8();
    res.variant = in.u8();
    res.offset = in.i32();
    in.bytes(res.color, sizeof res.color);
    in.bytes(res.placement, sizeof res.placement);
    at += kAvatarResolutionSize;
  }
  // The last pointer word is at 808, so reading resumes at 812 with the owned items.
  in.at(kAvatarPointerOffsets[2] + 4);  // the sender's pointers are skipped
  in.bytes(a.ownedItems, sizeof a.ownedItems);
  a.ownedCount = in.i32();
  a.wonItem = in.i32();
  in.bytes(a.slotState, sizeof a.slotState);
  a.slotStateValue = in.i32();
  a.changed = in.u8();
  (void)in.u8();
  a.framedBuilt = 0;
  // The tail is decoded straight from the image and not through the cursor. Its length was covered
  // by the size check at the top.
  readTail(bytes + kStickerOffset, kTailSize, r.teamSticker);
  return true;
}

void writeTail(const cUserTeamStickerData& sticker, uint8_t out[kTailSize]) {
  // Encoding comes first, because the clearing below has to override whatever it leaves in the
  // texture word at 1064 - 912 = 152 of the tail.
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
