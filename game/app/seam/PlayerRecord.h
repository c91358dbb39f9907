// iPlayerRecord: what the rest of the game takes from a player's data: a ranking record set
// from a race (the player's name, Shift-JIS, home-area byte and the car id of the current car);
// the game session's race result and shop counter (the record's second id word, its 16-bit
// value and its shop-use count); and the player data manager's copy of the garage from the
// loaded card image. The player data implements it.
//
// The event code reads the home area (the home prefecture, an index into the prefecture table),
// the racer class, the status word (bit 0 set when the server's player record says so), the
// current garage car, the player's event progress and the player identifier (the record's first
// word); the personal-result job writes the player's copy of the last event. The player data
// implements it; the event members answer as a record without event data until it does (no
// car, no progress, identifier 0, the copy dropped).
//
// of() finds the record of a character (a cPlayer's player data); the player data installs
// the lookup, and until then, and for characters without one, it is null.
#pragma once

#include <cstdint>

class cCharacter;
struct cCarSpec;
class cEventProgress;
struct sPlayerLastEvent;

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

  virtual int32_t getRacerClass() const { return 0; }
  virtual uint32_t getStatusWord() const { return 0; }
  virtual uint32_t getPlayerId() const { return 0; }
  // The current car of the garage; null when there is none.
  virtual const cCarSpec* getCurrentCar() const { return nullptr; }
  virtual cEventProgress* getEventProgress() { return nullptr; }
  virtual const cEventProgress* getEventProgress() const { return nullptr; }
  virtual void setLastEvent(const sPlayerLastEvent& last) { (void)last; }

  using Lookup = iPlayerRecord* (*)(cCharacter* character);
  static void installLookup(Lookup lookup) { _lookup = lookup; }
  static iPlayerRecord* of(cCharacter* character) {
    return character != nullptr && _lookup != nullptr ? _lookup(character) : nullptr;
  }

private:
  static inline Lookup _lookup = nullptr;
};
