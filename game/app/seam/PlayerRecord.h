// iPlayerRecord: what a ranking record takes from a player's data when it is set from a race:
// the player's name (Shift-JIS), home-area byte and the car id of the current car. The player
// data implements it.
#pragma once

#include <cstdint>

class iPlayerRecord {
public:
  virtual ~iPlayerRecord() = default;

  virtual const char* getName() const = 0;
  virtual uint8_t getArea() const = 0;
  virtual uint16_t getCurrentCarId() const = 0;
};
