// iPlayerRecord: what the rest of the game takes from a player's data: a ranking record set
// from a race (the player's name, Shift-JIS, home-area byte and the car id of the current car);
// the game session's race result and shop counter (the record's second id word, its 16-bit
// value and its shop-use count); and the player data manager's copy of the garage from the
// loaded card image. The player data implements it.
//
// of() finds the record of a character (a cPlayer's player data); the player data installs
// the lookup, and until then, and for characters without one, it is null.
#pragma once

#include <cstdint>

class cCharacter;

class iPlayerRecord {
public:
  virtual ~iPlayerRecord() = default;

  virtual const char* getName() const = 0;
  virtual uint8_t getArea() const = 0;
  virtual uint16_t getCurrentCarId() const = 0;

  virtual int32_t getSecondID() const = 0;
  virtual uint16_t getRecordValue16() const = 0;
  virtual uint8_t getShopUseCount() const = 0;
  virtual void setShopUseCount(uint8_t count) = 0;
  // cPlayerDataManager::syncCardGarageData: the garage from the loaded card image.
  virtual void syncCardGarageData() = 0;

  using Lookup = iPlayerRecord* (*)(cCharacter* character);
  static void installLookup(Lookup lookup) { _lookup = lookup; }
  static iPlayerRecord* of(cCharacter* character) {
    return character != nullptr && _lookup != nullptr ? _lookup(character) : nullptr;
  }

private:
  static inline Lookup _lookup = nullptr;
};
