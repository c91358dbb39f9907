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
// The story and the session's play reach further into the record: the whole record is reset
// to its defaults and copied into another (the rival scene helper keeps a copy of the
// player's); the story reads the gender word, the story counter and the rival battle status
// that lives inside the record; the card penalties read the recover-due count; and a story
// rival that challenges the player is shown through a record of its own, which gets the
// rival's name, team, second id word, 16-bit value, area byte and a garage holding the
// rival's car. Until the player data implements them these answer as a record without story
// data (no battle status, counters 0, nothing kept).
//
// of() finds the record of a character (a cPlayer's player data); the player data installs
// the lookup, and until then, and for characters without one, it is null. The player data also
// installs the maker of a fresh record with the defaults of a new player; until then it makes
// nothing. (The game session makes its player and player data manager itself.)
#pragma once

#include <cstdint>

class cCharacter;
class cRivalBattleStatus;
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
  // The count the tips go by: the player's races played (the loading screen's tips show below
  // 50, the card update's below 150).
  virtual int32_t getTipsCount() const { return 0; }

  // ---- The whole record ----
  // cPlayerData::init: every field back to the defaults of a new player.
  virtual void init() {}
  // Every field of other copied into this record.
  virtual void copyFrom(const iPlayerRecord& other) { (void)other; }

  // ---- Story ----
  // Bit 0 set for a female driver.
  virtual uint32_t getGenderWord() const { return 0; }
  // The story counter as stored (signed 16 bits; the story rules keep it within 0..99).
  virtual int16_t getStoryCounter() const { return 0; }
  virtual void setStoryCounter(int16_t counter) { (void)counter; }
  // The battle status inside the record; null for a record without one.
  virtual cRivalBattleStatus* getRivalBattleStatus() { return nullptr; }
  virtual const cRivalBattleStatus* getRivalBattleStatus() const { return nullptr; }

  // ---- Card penalties ----
  // The bound of the card's recover counter.
  virtual uint8_t getRecoverDueCount() const { return 0; }

  // ---- A rival shown as a player ----
  // Keeps at most 31 bytes of name.
  virtual void setName(const char* name) { (void)name; }
  virtual const char* getTeamName() const { return ""; }
  virtual void setTeamName(const char* name) { (void)name; }
  virtual void setSecondID(int32_t id) { (void)id; }
  virtual void setRecordValue16(uint16_t value) { (void)value; }
  virtual void setArea(uint8_t area) { (void)area; }
  // cGarage::init and cGarage::add of the record's garage; add is false when the garage is full.
  virtual void initGarage() {}
  virtual bool addGarageCar(const cCarSpec& car, bool flag) {
    (void)car;
    (void)flag;
    return false;
  }

  using Lookup = iPlayerRecord* (*)(cCharacter* character);
  static void installLookup(Lookup lookup) { _lookup = lookup; }
  static iPlayerRecord* of(cCharacter* character) {
    return character != nullptr && _lookup != nullptr ? _lookup(character) : nullptr;
  }

  struct Makers {
    // A record made as the cPlayerData constructor makes one.
    iPlayerRecord* (*newRecord)();
  };
  static void installMakers(const Makers& makers) { _makers = makers; }
  static const Makers& makers() { return _makers; }
  // Null until the player data installs its makers.
  static iPlayerRecord* create() { return _makers.newRecord != nullptr ? _makers.newRecord() : nullptr; }

private:
  static inline Lookup _lookup = nullptr;
  static inline Makers _makers = {nullptr};
};
