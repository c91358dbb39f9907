// The card record's field table, its field access, its packed values and its conversions.
#include "game/playerdata/CardRecord.h"

#include <algorithm>
#include <cstring>

#include "game/playerdata/Garage.h"
#include "game/playerdata/PlayerData.h"

namespace {

// Reads and writes a card image through one field table. elementOffset turns a field and an index
// into a byte offset or refuses them, and get, set and bytes go through it, so the methods built
// on those three share its bounds checks. The other methods, which touch larger stretches of the
// image, compare against m_Size themselves. The object holds just a pointer and a size, so two
// views may look at the same memory. The conversions depend on their order of steps, and no method
// here computes a CRC word.
constexpr const sCardField* kTable = cCardRecord::kFields;

// The current record's fields follow one another without overlap and end with its last CRC
// word; the predecessor's fields lie past the current record's progress block and inside its
// 1,808 bytes; each CRC word is the last word of its block.
constexpr bool tableIsSound() {
  uint32_t end = 0;
  for (int32_t i = 0; i <= kCF_EXTRA_CRC22; ++i) {
    // Fields must be listed by rising offset. Gaps are allowed, such as byte 0x00B between the
    // avatar type and the previous card id.
    if (kTable[i].offset < end || kTable[i].width == 0 || kTable[i].count == 0) return false;
    if (kTable[i].kind == VANTOR_CARD_KIND_UINT && kTable[i].width > 4) return false;
    end = kTable[i].offset + kTable[i].size();
  }
  if (end != cCardRecord::kSize) return false;
  for (int32_t i = kCF_EXTRA_CRC22 + 1; i < kCARD_FIELD_COUNT; ++i) {
    // These fields overlap the current record's section blob (0x414 to 0x533), so they are left
    // out of the overlap test and have meaning on a predecessor image only.
    if (kTable[i].offset < cCardRecord::kProgressOffset ||
        kTable[i].offset + kTable[i].size() > cCardRecord::kPlevoSize) {
      return false;
    }
  }
  return kTable[kCF_BASIC_CRC01].offset == 2 * 87 && kTable[kCF_PROGR_CRC11].offset == 2 * 232 &&
         kTable[kCF_PROGR_CRC12].offset == 2 * 471 && kTable[kCF_EXTRA_CRC21].offset == 2 * 521 &&
         kTable[kCF_EXTRA_CRC22].offset == 2 * 666 && kTable[kCF_PROGR_CAR_SPEC].width == cCarSpec::kStoredSize;
}
static_assert(tableIsSound(), "the card record's field table");

constexpr uint32_t kOutside = 0xFFFFFFFFu;
constexpr uint32_t kTimeMask = 0xFFFFFF;
// Bits 0 to 4 of the slot byte are taken from the record's flags. Bits 5 and 6 are rebuilt from
// the section times, so stale ones from an earlier read are dropped.
constexpr uint8_t kSlotFlagBits = 0x1F;
constexpr int32_t kSectionBitShift = 4;  // section time i's bit 16 is bit 4 + i of the slot byte
constexpr uint32_t kSectionHighBit = 0x10000;
constexpr uint32_t kNoContestMask = 0x7FFF;
constexpr uint32_t kRunIsLossBit = 0x8000;
// Clears bit 24 and bits 27 to 31. The region bit 0x80 lies in the kept part, so convertFrom4109
// can add it but does not remove it.
constexpr uint32_t kPredecessorFlagsKept = 0x06FFFFFF;

struct BattleFields {
  CARD_FIELD games, wins, nc, run, longest;
};
// Indexed directly by BATTLE_RECORD, so the rows must stay in that enum's order: net, then store.
constexpr BattleFields kBattleFields[2] = {
    {kCF_PROGR_NET_VS_GAMES, kCF_PROGR_NET_WINS, kCF_PROGR_NET_NC, kCF_PROGR_NET_NOW_CNT_WINS,
     kCF_PROGR_NET_CNT_WIN_MAX},
    {kCF_PROGR_STORE_VS_GAMES, kCF_PROGR_STORE_WINS, kCF_PROGR_STORE_NC, kCF_PROGR_STORE_NOW_CNT_WINS,
     kCF_PROGR_STORE_CNT_WIN_MAX},
};

}  // namespace

const sCardField* cCardRecord::findField(const char* name) {
  if (name == nullptr) return nullptr;
  for (const sCardField& f : kFields) {
    if (std::strcmp(f.name, name) == 0) return &f;
  }
  return nullptr;
}

void cCardRecord::clearFrom(uint32_t first) {
  // A null image has size 0, so this test also keeps memset away from a null pointer.
  if (first < m_Size) std::memset(m_pBytes + first, 0, m_Size - first);
}

uint32_t cCardRecord::elementOffset(CARD_FIELD f, int32_t index) const {
  if (f < 0 || f >= kCARD_FIELD_COUNT || index < 0) return kOutside;
  const sCardField& d = kFields[f];
  if (static_cast<uint32_t>(index) >= d.count) return kOutside;
  // Time-attack slot 47 gives 0x270 + 4 * 47 = 0x32C, the last four bytes before the car ids at
  // 0x330.
  const uint32_t offset = d.offset + d.width * static_cast<uint32_t>(index);
  // The whole element has to fit. The view's size is all that is tested, not its version, so the
  // caller must choose fields that belong to the image's layout.
  if (offset + d.width > m_Size) return kOutside;
  return offset;
}

uint32_t cCardRecord::get(CARD_FIELD f, int32_t index) const {
  const uint32_t offset = elementOffset(f, index);
  if (offset == kOutside) return 0;
  const uint32_t width = std::min<uint32_t>(kFields[f].width, 4);
  uint32_t value = 0;
  // Assembling single bytes works for unaligned fields such as the store game count at 0x39E, and
  // on a host of either byte order. Of a field wider than four bytes only the first four are read.
  for (uint32_t i = 0; i < width; ++i) value |= static_cast<uint32_t>(m_pBytes[offset + i]) << (8 * i);
  return value;
}

void cCardRecord::set(CARD_FIELD f, uint32_t value, int32_t index) {
  const uint32_t offset = elementOffset(f, index);
  if (offset == kOutside) return;
  const uint32_t width = std::min<uint32_t>(kFields[f].width, 4);
  // Higher bits are dropped without notice: 0x123 written to a one-byte field becomes 0x23. Use
  // setCapped where a counter should stop at its maximum.
  for (uint32_t i = 0; i < width; ++i) m_pBytes[offset + i] = static_cast<uint8_t>(value >> (8 * i));
}

void cCardRecord::setCapped(CARD_FIELD f, uint64_t value, int32_t index) {
  // Checked here as well as in set, because kFields[f] is read before set is called.
  if (f < 0 || f >= kCARD_FIELD_COUNT) return;
  const uint32_t width = std::min<uint32_t>(kFields[f].width, 4);
  // The 64-bit shift keeps width 4 defined and gives 0xFFFFFFFF; width 3 gives 0xFFFFFF.
  const uint64_t largest = (uint64_t{1} << (8 * width)) - 1;
  set(f, static_cast<uint32_t>(std::min(value, largest)), index);
}

const uint8_t* cCardRecord::bytes(CARD_FIELD f, int32_t index) const {
  const uint32_t offset = elementOffset(f, index);
  return offset == kOutside ? nullptr : m_pBytes + offset;
}

uint8_t* cCardRecord::bytes(CARD_FIELD f, int32_t index) {
  const uint32_t offset = elementOffset(f, index);
  return offset == kOutside ? nullptr : m_pBytes + offset;
}

void cCardRecord::fill(CARD_FIELD f, uint8_t byte) {
  if (f < 0 || f >= kCARD_FIELD_COUNT) return;
  const sCardField& d = kFields[f];
  // Covers all elements of the field or none: a field that is only partly inside the view is left
  // untouched.
  if (d.offset + d.size() > m_Size) return;
  std::memset(m_pBytes + d.offset, byte, d.size());
}

void cCardRecord::getText(CARD_FIELD f, char* out, int32_t outSize) const {
  if (out == nullptr || outSize <= 0) return;
  // Terminated before the field is looked up, so the caller gets an empty string when the field
  // lies outside the view.
  out[0] = '\0';
  const uint8_t* p = bytes(f);
  if (p == nullptr) return;
  // A field without its NUL is cut inside the field.
  const size_t limit = std::min<size_t>(kFields[f].width - 1, static_cast<size_t>(outSize - 1));
  const size_t n = strnlen(reinterpret_cast<const char*>(p), limit);
  std::memcpy(out, p, n);
  out[n] = '\0';
}

void cCardRecord::setText(CARD_FIELD f, const char* text) {
  uint8_t* p = bytes(f);
  if (p == nullptr) return;
  const uint32_t width = kFields[f].width;
  // Zeroing first removes the tail of a longer old text and supplies the NUL. For the same reason
  // text must not point into this field.
  std::memset(p, 0, width);
  if (text == nullptr) return;
  std::memcpy(p, text, strnlen(text, width - 1));
}

bool cCardRecord::isTextEmpty(CARD_FIELD f) const {
  const uint8_t* p = bytes(f);
  return p == nullptr || p[0] == 0;
}

bool cCardRecord::isOffline() const {
  const uint32_t user = get(kCF_BASIC_USER_ID);
  return user == 0 || user == 0xFFFFFFFFu;
}

int32_t cCardRecord::getCarCount() const { return std::min(static_cast<int32_t>(get(kCF_BASIC_NUM_CARS)), kCarCount); }

int32_t cCardRecord::getAvatarItem(int32_t k) const {
  const uint8_t* p = bytes(kCF_BASIC_AVATAR_LAYER_INFO);
  if (p == nullptr || k < 0 || k >= kAvatarItems) return -1;
  // Two ids share three bytes. Ids 0x123 and 0x456 are stored as 23 61 45: the middle byte holds
  // the first id's high nibble below and the second id's low nibble above. Item 6 has no partner
  // and ends in byte 10 of the 12.
  const uint8_t* b = p + 3 * (k / 2);
  if (k % 2 == 0) return b[0] | (b[1] & 0x0F) << 8;
  return (b[1] >> 4) | b[2] << 4;
}

void cCardRecord::setAvatarItem(int32_t k, int32_t id) {
  uint8_t* p = bytes(kCF_BASIC_AVATAR_LAYER_INFO);
  if (p == nullptr || k < 0 || k >= kAvatarItems) return;
  uint8_t* b = p + 3 * (k / 2);
  // An id of -1 is stored as 0xFFF and reads back as 4095, not as -1.
  const uint32_t v = static_cast<uint32_t>(id) & 0xFFF;
  if (k % 2 == 0) {
    b[0] = static_cast<uint8_t>(v);
    // Keeps the upper nibble, which belongs to the next item.
    b[1] = static_cast<uint8_t>((b[1] & 0xF0) | (v >> 8));
  } else {
    b[1] = static_cast<uint8_t>((b[1] & 0x0F) | (v & 0x0F) << 4);
    b[2] = static_cast<uint8_t>(v >> 4);
  }
}

bool cCardRecord::getCar(int32_t slot, cCarSpec& car) const {
  const uint8_t* p = bytes(kCF_PROGR_CAR_SPEC, slot);
  return p != nullptr && car.read(p, cCarSpec::kStoredSize);
}

void cCardRecord::setCar(int32_t slot, const cCarSpec& car) {
  if (uint8_t* p = bytes(kCF_PROGR_CAR_SPEC, slot)) car.write(p);
}

void cCardRecord::getTimeAttack(int32_t slot, sTimeAttackRecord& record) const {
  if (slot < 0 || slot >= kRecordSlots) return;
  const uint32_t pack = get(kCF_PROGR_ATTACK_TIME_PACK, slot);
  record.carID = static_cast<uint16_t>(get(kCF_PROGR_ATTACK_CAR_ID, slot));
  record.flags = static_cast<uint8_t>(pack >> 24);
  record.time = pack & kTimeMask;
  // Call getTimeAttackSections after this method, not before, or the section times are lost here.
  for (uint32_t& s : record.sect) s = 0;
  record.extra[0] = record.extra[1] = 0xFFFF;
}

void cCardRecord::getTimeAttackSections(int32_t slot, sTimeAttackRecord& record) const {
  const uint8_t* blob = bytes(kCF_EXTRA_TA_SECT_BLOB, slot);
  if (blob == nullptr) return;
  const uint32_t slotByte = get(kCF_PROGR_ATTACK_TIME_PACK, slot) >> 24;
  for (int32_t i = 0; i < 3; ++i) {
    // The blob is big-endian, unlike the numbers that get reads. For i = 1, bytes 86 A0 with bit 5
    // set in the slot byte give 0x186A0, or 100000.
    const uint32_t low = static_cast<uint32_t>(blob[2 * i]) << 8 | blob[2 * i + 1];
    const uint32_t high = (slotByte >> (kSectionBitShift + i)) & 1u;
    record.sect[i] = low | high << 16;
  }
}

void cCardRecord::setTimeAttack(int32_t slot, const sTimeAttackRecord& record) {
  uint8_t* blob = bytes(kCF_EXTRA_TA_SECT_BLOB, slot);
  // The blob lies behind the time and car-id fields, so a view that reaches it holds them too, and
  // the slot is written whole or not at all.
  if (blob == nullptr || slot < 0 || slot >= kRecordSlots) return;
  // Without the cap a longer time would spill into the slot byte above bit 23.
  const uint32_t time = std::min<uint32_t>(record.time, kTimeMask);
  uint32_t slotByte = record.flags & kSlotFlagBits;
  std::memset(blob, 0, 6);
  if (time != 0) {
    for (int32_t i = 0; i < 3; ++i) {
      blob[2 * i] = static_cast<uint8_t>(record.sect[i] >> 8);
      blob[2 * i + 1] = static_cast<uint8_t>(record.sect[i]);
      // Section times keep 17 bits, at most 131071; anything above bit 16 is dropped.
      if ((record.sect[i] & kSectionHighBit) != 0) slotByte |= 1u << (kSectionBitShift + i);
    }
  }
  set(kCF_PROGR_ATTACK_TIME_PACK, time | slotByte << 24, slot);
  set(kCF_PROGR_ATTACK_CAR_ID, record.carID, slot);
}

void cCardRecord::getBattle(BATTLE_RECORD kind, sBattleRecord& record) const {
  if (kind != kBATTLE_NET && kind != kBATTLE_STORE) return;
  const BattleFields& f = kBattleFields[kind];
  record.games = get(f.games);
  record.wins = get(f.wins);
  const uint32_t nc = get(f.nc);
  record.noContest = nc & kNoContestMask;
  // A word of 0x8003 means three no-contests and a current streak of losses.
  record.curStreakIsLoss = (nc & kRunIsLossBit) != 0 ? 1 : 0;
  record.curStreak = static_cast<uint16_t>(get(f.run));
  record.maxStreak = static_cast<uint16_t>(get(f.longest));
}

void cCardRecord::setBattle(BATTLE_RECORD kind, const sBattleRecord& record) {
  // An unknown kind must stop here, as it would index past the two rows of kBattleFields.
  if (kind != kBATTLE_NET && kind != kBATTLE_STORE) return;
  const BattleFields& f = kBattleFields[kind];
  set(f.games, record.games);
  set(f.wins, record.wins);
  set(f.nc, (record.noContest & kNoContestMask) | (record.curStreakIsLoss != 0 ? kRunIsLossBit : 0));
  set(f.run, record.curStreak);
  set(f.longest, record.maxStreak);
}

void cCardRecord::copyHeaderFrom(const cCardRecord& other) {
  // Two views on the same image are skipped, since memcpy needs separate memory.
  if (m_Size < kHeaderSize || other.m_Size < kHeaderSize || other.m_pBytes == m_pBytes) return;
  std::memcpy(m_pBytes, other.m_pBytes, kHeaderSize);
}

void cCardRecord::setupEmpty() {
  set(kCF_BASIC_USER_ID, 0xFFFFFFFFu);
  set(kCF_BASIC_PREV_CARD_ID, 0);
  set(kCF_BASIC_FIRST_CARD_ID, 0);
  set(kCF_BASIC_ISSUED_STORE, kStoreNone);
  // Relies on a preceding clear for the rest of the image. Zeroed stock would read as id 0, while
  // the empty state is 0xFFFF for each id and 0xFF for each position.
  fill(kCF_EXTRA_PARTS_STOCKER_POS, 0xFF);
  fill(kCF_EXTRA_PARTS_STOCKER, 0xFF);
}

void cCardRecord::setupNewRecord() {
  if (m_Size < kHeaderSize) return;
  std::memset(m_pBytes, 0, kHeaderSize);
  // Must follow the memset, which wipes the version word. Bytes from kProgressOffset on are left
  // as they were.
  setVersion(kVERSION_CURRENT);
  set(kCF_BASIC_ISSUED_STORE, kStoreNone);
  set(kCF_BASIC_USER_ID, 0xFFFFFFFFu);
  set(kCF_BASIC_PREV_CARD_ID, 0);
  set(kCF_BASIC_FIRST_CARD_ID, 0);
}

void cCardRecord::convertOfflineToOnline(int32_t userID, uint32_t placeId, const char* storeName) {
  set(kCF_BASIC_USER_ID, static_cast<uint32_t>(userID));
  // Only the not-logged-in mark 0xF000 is replaced. A real store, or kStoreNone, stays, but the
  // user id has been written by then in either case.
  if (get(kCF_BASIC_ISSUED_STORE) != kStoreNotLoggedIn) return;
  set(kCF_BASIC_ISSUED_STORE, placeId);
  setText(kCF_BASIC_ISSUED_STORE_NAME, storeName);
}

bool cCardRecord::convertFrom5200(bool cardRegion) {
  setBattle(kBATTLE_NET, sBattleRecord());
  setBattle(kBATTLE_STORE, sBattleRecord());
  for (int32_t s = 0; s < getCarCount(); ++s) {
    cCarSpec car;
    // A slot that cannot be read is not written back.
    if (!getCar(s, car)) continue;
    car.uBtlCount = 0;
    car.uBtlWin = 0;
    car.nRunCount = 0;
    setCar(s, car);
  }
  const uint32_t flags = get(kCF_BASIC_DRV_FLAGS);
  // False does not mean that the conversion failed: the counters above have been reset already.
  if ((flags & kDrvFlagRegion) != 0 || !cardRegion) return false;
  set(kCF_BASIC_DRV_FLAGS, flags | kDrvFlagRegion);
  return true;
}

void cCardRecord::convertFrom4109(const cCardRecord& predecessor, uint32_t placeId, const char* storeName,
                                  bool cardRegion, int32_t insertedCardID) {
  // The header must have been copied in before this call, since the car count, class and driver
  // flags are read from this record and not from predecessor.
  setVersion(kVERSION_CURRENT);
  set(kCF_BASIC_ISSUED_STORE, placeId);
  setText(kCF_BASIC_ISSUED_STORE_NAME, storeName);

  set(kCF_BASIC_TOTAL_BOUGHT, get(kCF_BASIC_NUM_CARS));
  set(kCF_BASIC_AVATAR_POINT, 0);
  set(kCF_BASIC_TOTAL_RACE, 0);
  set(kCF_BASIC_CLASS_POINT, get(kCF_BASIC_CLASS) == 16 ? 5 : 25);
  set(kCF_BASIC_CLASS_PARAMS, 0);
  set(kCF_BASIC_TEAM_ID, 0xFFFFFFFFu);
  set(kCF_BASIC_TEAM_FLAG, 0);
  setText(kCF_BASIC_TEAM_NAME, "");
  set(kCF_BASIC_DRV_POINT, 0);

  uint32_t flags = get(kCF_BASIC_DRV_FLAGS) & kPredecessorFlagsKept;
  if (cardRegion) flags |= kDrvFlagRegion;
  set(kCF_BASIC_DRV_FLAGS, flags);

  // Wipes this record's own cars, so predecessor must be a view on other memory.
  clearFrom(kProgressOffset);
  // Goes through all three slots whatever the car count says, unlike convertFrom5200.
  for (int32_t s = 0; s < kCarCount; ++s) {
    cCarSpec car;
    if (!predecessor.getCar(s, car)) continue;
    car.nRunCount = 0;
    car.uBtlCount = 0;
    car.uBtlWin = 0;
    // Clears bits 4 to 7 only: 0x01F3 becomes 0x0103.
    car.OptionFlags = static_cast<uint16_t>(car.OptionFlags & ~0x00F0u);
    for (uint8_t& id : car.EvStickerID) id = 0xFF;
    car.uBgtSeqID = static_cast<uint16_t>(s + 1);
    setCar(s, car);
  }
  // Has to come after clearFrom, which left the stock at zero.
  fill(kCF_EXTRA_PARTS_STOCKER_POS, 0xFF);
  fill(kCF_EXTRA_PARTS_STOCKER, 0xFF);

  set(kCF_BASIC_PREV_CARD_ID, predecessor.get(kCF_BASIC_PREV_CARD_ID));
  set(kCF_BASIC_FIRST_CARD_ID, static_cast<uint32_t>(insertedCardID));
}
