// iPlayerRecord: what the game top takes from a player's data. A ranking record set from a
// race takes the player's name (Shift-JIS), home-area byte and the car id of the current car.
// The event code reads the home area (the home prefecture, an index into the prefecture table),
// the racer class, the status word (bit 0 set when the server's player record says so), the
// current garage car, the player's event progress and the player identifier (the record's first
// word); the personal-result job writes the player's copy of the last event. The player data
// implements it; the event members answer as a record without event data until it does (no
// car, no progress, identifier 0, the copy dropped).
#pragma once

#include <cstdint>

struct cCarSpec;
class cEventProgress;
struct sPlayerLastEvent;

class iPlayerRecord {
public:
  virtual ~iPlayerRecord() = default;

  virtual const char* getName() const = 0;
  virtual uint8_t getArea() const = 0;
  virtual uint16_t getCurrentCarId() const = 0;

  virtual int32_t getRacerClass() const { return 0; }
  virtual uint32_t getStatusWord() const { return 0; }
  virtual uint32_t getPlayerId() const { return 0; }
  // The current car of the garage; null when there is none.
  virtual const cCarSpec* getCurrentCar() const { return nullptr; }
  virtual cEventProgress* getEventProgress() { return nullptr; }
  virtual const cEventProgress* getEventProgress() const { return nullptr; }
  virtual void setLastEvent(const sPlayerLastEvent& last) { (void)last; }
};
