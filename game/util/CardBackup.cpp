// The card-write copies in the battery-backed memory.
#include "game/util/CardBackup.h"

#include "game/util/LittleEndian.h"
#include "game/util/WallClock.h"

#include <cstring>

// initialize compares these bytes with the start of the image; changing even one of them would
// make existing images count as foreign and lose their card copies.
const uint8_t cCardBackup::kSignature[kSignatureSize] = {0x00, 0x00, 0x00, 0x00, 0xFF, 0xFF, 0xFF, 0xFF,
                                                         0xFE, 0xFE, 0xFE, 0xFE, 0x00, 0x00, 0x00, 0x05};

namespace {
// Byte offsets inside one slot: 32 bytes of header words, then the data, so 32 + 1984 fills the
// 2016 bytes. Slot 3, for example, starts at 16 + 3 * 2016 = 6064 in the image.
constexpr uint32_t kTime = 0;
constexpr uint32_t kCardId = 4;
constexpr uint32_t kValue = 8;
constexpr uint32_t kRenew = 12;
constexpr uint32_t kLength = 16;
constexpr uint32_t kStored1 = 20;
constexpr uint32_t kStored2 = 24;
constexpr uint32_t kStored3 = 28;
constexpr uint32_t kData = 32;

uint32_t clampLength(uint32_t length) { return length > cCardBackup::kDataSize ? cCardBackup::kDataSize : length; }
}  // namespace

void cCardBackup::initialize(uint8_t* image, uint32_t size) {
  if (image == nullptr || size <= kUsedSize) return;
  m_pImage = image;
  // setDefaultData writes through m_pImage, so the pointer has to be set before this check.
  if (std::memcmp(m_pImage, kSignature, kSignatureSize) != 0) setDefaultData();
}

void cCardBackup::setDefaultData() {
  if (m_pImage == nullptr) return;
  std::memcpy(m_pImage, kSignature, kSignatureSize);
  // The three stored values keep their old bytes; with length 0, checkOutAsSaveFailure refuses the
  // slot before it reads them.
  for (int32_t i = 0; i < kSlots; ++i) {
    uint8_t* s = slot(i);
    le::put32(s + kTime, 0);
    le::put32(s + kCardId, 0);
    le::put32(s + kValue, 0);
    le::put32(s + kRenew, 0);
    le::put32(s + kLength, 0);
    std::memset(s + kData, 0, kDataSize);
  }
}

bool cCardBackup::isResident(int32_t i) const {
  const uint8_t* s = slot(i);
  return le::get32(s + kTime) != 0 && le::get32(s + kLength) != 0;
}

// Leaves the card id in place, so a later search for the same card finds this slot again by its
// id.
void cCardBackup::freeSlot(int32_t i) {
  le::put32(slot(i) + kTime, 0);
  le::put32(slot(i) + kLength, 0);
}

// Picks the slot for a check-in, in falling preference: a slot flagged for renewal (only when
// renew is set), a slot with this card id, a free slot, the oldest one. It can change the image,
// since the renewal case frees other slots of the card.
int32_t cCardBackup::searchOldestIndex(bool renew, uint32_t cardId) {
  if (m_pImage == nullptr) return -1;
  if (renew) {
    for (int32_t i = 0; i < kSlots; ++i) {
      if (le::get32(slot(i) + kRenew) == 0) continue;
      // One renewal slot per card and no stale copies beside it.
      for (int32_t j = 0; j < kSlots; ++j) {
        if (j != i && isResident(j) && le::get32(slot(j) + kCardId) == cardId) freeSlot(j);
      }
      return i;
    }
  }
  // Id 0 is what empty slots hold, so it is not searched for. Reusing the card's own slot makes a
  // repeated failure replace the earlier copy instead of taking a second slot.
  if (cardId != 0) {
    for (int32_t i = 0; i < kSlots; ++i) {
      if (le::get32(slot(i) + kCardId) == cardId) return i;
    }
  }
  for (int32_t i = 0; i < kSlots; ++i) {
    if (le::get32(slot(i) + kTime) == 0) return i;
  }
  int32_t oldest = -1;
  uint32_t oldestTime = 0xFFFFFFFFu;
  for (int32_t i = 0; i < kSlots; ++i) {
    const uint32_t t = le::get32(slot(i) + kTime);
    // No slot is free here, so the smallest time is the earliest check-in. The strict comparison
    // gives the lowest index on a tie: times 50, 40, 40 choose slot 1.
    if (t < oldestTime) {
      oldestTime = t;
      oldest = i;
    }
  }
  return oldest;
}

int32_t cCardBackup::checkInAsSaveFailure(uint32_t cardId, uint32_t value, bool renew, uint32_t stored1,
                                          uint32_t stored2, uint32_t stored3, const void* data, uint32_t length) {
  if (m_pImage == nullptr) return -1;
  const int32_t i = searchOldestIndex(renew, cardId);
  if (i < 0) return -1;
  uint8_t* s = slot(i);
  const uint32_t n = clampLength(length);
  if (data != nullptr && n > 0) std::memcpy(s + kData, data, n);
  le::put32(s + kCardId, cardId);
  le::put32(s + kValue, value);
  // Without data the length becomes 0, which the readers take as an empty slot; data above 1984
  // bytes is cut to that size.
  le::put32(s + kLength, data != nullptr ? n : 0);
  le::put32(s + kRenew, renew ? 1 : 0);
  le::put32(s + kStored1, stored1);
  le::put32(s + kStored2, stored2);
  le::put32(s + kStored3, stored3);
  le::put32(s + kTime, cWallClock::getSeconds() / 10);
  return i;
}

bool cCardBackup::checkOutAsSaveFailure(int32_t i, uint32_t cardId, void* destination, uint32_t* stored1,
                                        uint32_t* stored2, uint32_t* stored3) const {
  if (m_pImage == nullptr || i < 0 || i >= kSlots) return false;
  const uint8_t* s = slot(i);
  if (le::get32(s + kCardId) != cardId) return false;
  const uint32_t length = le::get32(s + kLength);
  if (length == 0) return false;
  // destination needs room for up to 1984 bytes, as no size is passed in. The clamp keeps a
  // damaged stored length from reading into the next slot.
  if (destination != nullptr) std::memcpy(destination, s + kData, clampLength(length));
  if (stored1 != nullptr) *stored1 = le::get32(s + kStored1);
  if (stored2 != nullptr) *stored2 = le::get32(s + kStored2);
  if (stored3 != nullptr) *stored3 = le::get32(s + kStored3);
  return true;
}

bool cCardBackup::isResidentAsSaveFailure(int32_t i, uint32_t* cardId, uint32_t* value, uint32_t* length) const {
  if (m_pImage == nullptr || i < 0 || i >= kSlots) return false;
  const uint8_t* s = slot(i);
  const uint32_t n = le::get32(s + kLength);
  if (n == 0) return false;
  if (cardId != nullptr) *cardId = le::get32(s + kCardId);
  if (value != nullptr) *value = le::get32(s + kValue);
  if (length != nullptr) *length = n;
  return true;
}

bool cCardBackup::changeRenewToSaveFailure(int32_t i, uint32_t cardId, const void* data, uint32_t length) {
  if (m_pImage == nullptr || i < 0 || i >= kSlots) return false;
  uint8_t* s = slot(i);
  // Only a filled renewal slot can be converted. Its check-in time, value and stored words stay,
  // so it keeps its age when searchOldestIndex looks for the oldest slot.
  if (le::get32(s + kRenew) == 0 || le::get32(s + kLength) == 0) return false;
  const uint32_t n = clampLength(length);
  le::put32(s + kCardId, cardId);
  le::put32(s + kRenew, 0);
  le::put32(s + kLength, data != nullptr ? n : 0);
  if (data != nullptr && n > 0) std::memcpy(s + kData, data, n);
  return true;
}

void cCardBackup::eraseAsSaveFailure(int32_t i) {
  if (m_pImage == nullptr || i < 0 || i >= kSlots) return;
  uint8_t* s = slot(i);
  le::put32(s + kTime, 0);
  // Unlike freeSlot, this drops the card id too, so a later id search no longer matches the slot.
  le::put32(s + kCardId, 0);
  le::put32(s + kLength, 0);
}

int32_t cCardBackup::getQueryResidentsAsSaveFailure(sCardResidentsArray* out) const {
  if (out == nullptr) return 0;
  int32_t count = 0;
  if (m_pImage != nullptr) {
    for (int32_t i = 0; i < kSlots; ++i) {
      if (!isResident(i)) continue;
      const uint8_t* s = slot(i);
      // Entries are packed from the front: residents in slots 2 and 7 give aucSlot 2, 7, then 255
      // eight times, and a count of 2.
      out->aulCardId[count] = le::get32(s + kCardId);
      out->aulValue[count] = le::get32(s + kValue);
      out->aucSlot[count] = static_cast<uint8_t>(i);
      out->aucRenew[count] = le::get32(s + kRenew) != 0 ? 1 : 0;
      ++count;
    }
  }
  for (int32_t i = count; i < kSlots; ++i) {
    out->aulCardId[i] = 0;
    out->aulValue[i] = 0;
    out->aucSlot[i] = 255;
    out->aucRenew[i] = 0;
  }
  return count;
}
