// iPlayerRecord: what the rest of the game takes from a player's data: a ranking record set
// from a race (the player's name, Shift-JIS, home-area byte and the car id of the current car);
// the game session's race result and shop counter (the record's second id word, its 16-bit
// value and its shop-use count); and the player data manager's copy of the garage from the
// loaded card image. The player data implements it.
//
// The story and the session's play reach further into the record: the whole record is reset
// to its defaults and copied into another (the rival scene helper keeps a copy of the
// player's); the story reads the gender word, the story counter and the rival battle status
// that lives inside the record; the card penalties read the recover-due count; and a story
// rival that challenges the player is shown through a record of its own, which gets the
// rival's name, team, second id word, 16-bit value, area byte and a garage holding the
// rival's car.
//
// of() finds the record of a character (a cPlayer's player data); the player data installs
// the lookup, and until then, and for characters without one, it is null. The player data also
// installs the two makers: a fresh record with the defaults of a new player, and the player
// data manager bound to a player's record; until then both make nothing.
#pragma once

#include <cstdint>

class cCharacter;
class cRivalBattleStatus;
struct cCarSpec;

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

  // ---- The whole record ----
  // cPlayerData::init: every field back to the defaults of a new player.
  virtual void init() = 0;
  // Every field of other copied into this record.
  virtual void copyFrom(const iPlayerRecord& other) = 0;

  // ---- Story ----
  // Bit 0 set for a female driver.
  virtual uint32_t getGenderWord() const = 0;
  // The story counter as stored (signed 16 bits; the story rules keep it within 0..99).
  virtual int16_t getStoryCounter() const = 0;
  virtual void setStoryCounter(int16_t counter) = 0;
  virtual cRivalBattleStatus& getRivalBattleStatus() = 0;
  virtual const cRivalBattleStatus& getRivalBattleStatus() const = 0;

  // ---- Card penalties ----
  // The bound of the card's recover counter.
  virtual uint8_t getRecoverDueCount() const = 0;

  // ---- A rival shown as a player ----
  // Keeps at most 31 bytes of name.
  virtual void setName(const char* name) = 0;
  virtual const char* getTeamName() const = 0;
  virtual void setTeamName(const char* name) = 0;
  virtual void setSecondID(int32_t id) = 0;
  virtual void setRecordValue16(uint16_t value) = 0;
  virtual void setArea(uint8_t area) = 0;
  // cGarage::init and cGarage::add of the record's garage; add is false when the garage is full.
  virtual void initGarage() = 0;
  virtual bool addGarageCar(const cCarSpec& car, bool flag) = 0;

  using Lookup = iPlayerRecord* (*)(cCharacter* character);
  static void installLookup(Lookup lookup) { _lookup = lookup; }
  static iPlayerRecord* of(cCharacter* character) {
    return character != nullptr && _lookup != nullptr ? _lookup(character) : nullptr;
  }

  struct Makers {
    // A record made as the cPlayerData constructor makes one.
    iPlayerRecord* (*newRecord)();
    // A player data manager bound to the player's record.
    iPlayerRecord* (*newManager)(cCharacter* player);
  };
  static void installMakers(const Makers& makers) { _makers = makers; }
  // Null until the player data installs its makers.
  static iPlayerRecord* create() { return _makers.newRecord != nullptr ? _makers.newRecord() : nullptr; }
  static iPlayerRecord* createManager(cCharacter* player) {
    return _makers.newManager != nullptr ? _makers.newManager(player) : nullptr;
  }

private:
  static inline Lookup _lookup = nullptr;
  static inline Makers _makers = {nullptr, nullptr};
};
