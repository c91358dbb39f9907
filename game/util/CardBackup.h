// cCardBackup: ten slots in the card-copy region of the battery-backed memory that keep the
// data of a card write that failed (a card-unit fault, a power cut, an unfinished renewal), so
// that it can be written on the player's next visit or handled by the operator. The object
// works directly on the region's working image; callers write it back with cBackup::update.
//
// Stored format (little-endian): a 16-byte signature, then ten slots of 2016 bytes: check-in
// time (wall-clock seconds / 10, 0 free), card id, check-in value, renewal flag, data length
// (0 to 1984, 0 empty), three stored values, 1984 data bytes.
#pragma once

#include <cstdint>

struct sCardResidentsArray {
  uint32_t aulCardId[10];
  uint32_t aulValue[10];
  uint8_t aucSlot[10];  // 255: no slot
  uint8_t aucRenew[10];
};

class cCardBackup {
public:
  static constexpr int32_t kSlots = 10;
  static constexpr uint32_t kSignatureSize = 16;
  static constexpr uint32_t kSlotSize = 2016;
  static constexpr uint32_t kDataSize = 1984;
  static constexpr uint32_t kUsedSize = kSignatureSize + kSlotSize * kSlots;  // 20176
  static const uint8_t kSignature[kSignatureSize];

  cCardBackup() = default;

  // Attaches an image larger than 20176 bytes; empties it when its signature is not ours.
  void initialize(uint8_t* image, uint32_t size);
  bool isAttached() const { return m_pImage != nullptr; }
  void detach() { m_pImage = nullptr; }

  void setDefaultData();
  int32_t checkInAsSaveFailure(uint32_t cardId, uint32_t value, bool renew, uint32_t stored1, uint32_t stored2,
                               uint32_t stored3, const void* data, uint32_t length);
  int32_t searchOldestIndex(bool renew, uint32_t cardId);
  // Copies the slot's data (at most 1984 bytes, whatever length it stores) to destination.
  bool checkOutAsSaveFailure(int32_t slot, uint32_t cardId, void* destination, uint32_t* stored1,
                             uint32_t* stored2, uint32_t* stored3) const;
  bool isResidentAsSaveFailure(int32_t slot, uint32_t* cardId, uint32_t* value, uint32_t* length) const;
  bool changeRenewToSaveFailure(int32_t slot, uint32_t cardId, const void* data, uint32_t length);
  void eraseAsSaveFailure(int32_t slot);
  int32_t getQueryResidentsAsSaveFailure(sCardResidentsArray* out) const;

private:
  uint8_t* slot(int32_t i) const { return m_pImage + kSignatureSize + kSlotSize * static_cast<uint32_t>(i); }
  bool isResident(int32_t i) const;
  void freeSlot(int32_t i);

  uint8_t* m_pImage = nullptr;
};
